// How a link in the chat is opened with the mouse ("Display"): a click with Ctrl held, a
// double-click, or either. A plain click only places the caret, so that a link is never opened
// by accident while text is being selected. The options page edits a copy and hands it to the
// owner on apply.
#pragma once

namespace tarvo {

class IProfile;

// The values are the ones kept in the profile, and the order of the options page's choices.
enum class LinkOpen : int {
  kCtrlClick = 0,
  kDoubleClick = 1,
  kBoth = 2,
};

struct LinkSettings {
  LinkOpen open = LinkOpen::kBoth;

  // A missing value, or one that names no choice, takes the default.
  static LinkSettings Load(const IProfile& profile);
  void Save(IProfile& profile) const;

  bool operator==(const LinkSettings&) const = default;
};

// Whether a press of the left button on a link opens it: ctrl, Ctrl was held; doubleClick, the
// press is the second of a double-click.
bool OpensLink(LinkOpen how, bool ctrl, bool doubleClick);

}  // namespace tarvo
