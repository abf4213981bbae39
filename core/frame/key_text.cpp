/*
 * Turns a function key's text into an action. A whole-text match against a fixed macro table gives
 * either a command or a list reset with its status text; any other text is sent or inserted by the
 * send-mark rule.
 */
#include "core/frame/key_text.h"

#include <optional>

#include "core/text/sjis.h"
#include "res/resource.h"

namespace tarvo {

namespace {
struct Macro {
  std::string_view text;
  unsigned command;
  std::optional<ChatListKind> list;  // a "#Reset...List" macro
  unsigned statusId;
};
// Command macros carry 0 as statusId and no list; reset macros carry 0 as command, a list kind and
// the status text shown after clearing.
constexpr Macro kMacros[] = {
    {"#Log", ID_FILE_LOG, {}, 0},
    {"#Upload", ID_FILE_UPLOAD, {}, 0},
    {"#Exit", ID_APP_EXIT, {}, 0},
    {"#Sentence", ID_EDIT_SENTENCE, {}, 0},
    {"#BackScroll", ID_VIEW_BACKSCROLL, {}, 0},
    {"#HandleList", ID_VIEW_HANDLE_LIST, {}, 0},
    {"#UserList", ID_VIEW_USER_LIST, {}, 0},
    {"#PageList", ID_VIEW_PAGE_LIST, {}, 0},
    {"#SendList", ID_VIEW_SEND_LIST, {}, 0},
    {"#Help", ID_HELP_FINDER, {}, 0},
    {"#ResetHandleList", 0, ChatListKind::kHandle, IDS_HANDLE_LIST_CLEARED},
    {"#ResetUserList", 0, ChatListKind::kUser, IDS_USER_LIST_CLEARED},
    {"#ResetPageList", 0, ChatListKind::kPage, IDS_PAGE_LIST_CLEARED},
    {"#ResetSendList", 0, ChatListKind::kSend, IDS_SEND_LIST_CLEARED},
};
}  // namespace

bool EndsWithSendMark(std::string_view text) {
  if (text.size() < 2 || text.back() != 'r') return false;
  std::size_t backslash = text.size() - 2;
  // The backslash must begin its own character, so a double-byte character whose trail byte is a
  // backslash, followed by "r", is not taken as the send mark.
  return text[backslash] == '\\' && CharStartAt(text, backslash) == backslash;
}

KeyTextKind SendOrInsertKind(std::string_view text) {
  if (text.empty()) return KeyTextKind::kNothing;
  return EndsWithSendMark(text) ? KeyTextKind::kSend : KeyTextKind::kInsert;
}

KeyTextAction DecideKeyText(std::string_view text) {
  KeyTextAction a;
  for (const Macro& m : kMacros) {
    if (text != m.text) continue;
    // E.g. "#ResetUserList" gives kResetList with kUser and IDS_USER_LIST_CLEARED, while "#log"
    // matches no macro and is inserted.
    a.kind = m.list ? KeyTextKind::kResetList : KeyTextKind::kCommand;
    a.command = m.command;
    if (m.list) a.list = *m.list;
    a.statusId = m.statusId;
    return a;
  }
  a.kind = SendOrInsertKind(text);
  return a;
}

}  // namespace tarvo
