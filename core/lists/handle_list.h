// The handles seen in talk during this run, and what the handle list window shows and returns.
// The window only draws these lines and forwards the user's choices here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/lists/handle_settings.h"

namespace tarvo {

class IProfile;
class IStringTable;

// Window caption in Shift-JIS; its placement is kept under "Dialog " + caption.
inline constexpr char kHandleListCaption[] = "\xCA\xDD\xC4\xDE\xD9\xD8\xBD\xC4";

class HandleList {
 public:
  // Reads the settings; SaveSettings writes them back.
  HandleList(IProfile& profile, const IStringTable& strings);
  HandleList(const HandleList&) = delete;
  HandleList& operator=(const HandleList&) = delete;

  void SaveSettings() const;

  // Moves a handle that is listed already to the end, so the list stays most recent last.
  void AddHandle(const std::string& handle);
  void ClearHandles();
  const std::vector<std::string>& Handles() const { return m_arrHandles; }

  const HandleSettings& Settings() const { return m_settings; }
  // The options' handle page hands its edited copy here on apply; the window shows the change at
  // its next opening.
  void ApplySettings(const HandleSettings& settings) { m_settings = settings; }

  // --- The window ---
  // Called when the window opens: the stored handles, then the fixed handle when it is set. The
  // window keeps showing these lines while it is open; handles that arrive meanwhile appear at
  // the next opening.
  const std::vector<std::string>& OpenLines();
  const std::vector<std::string>& Lines() const { return m_arrLines; }
  // The line to select at opening, -1 for none.
  int InitialSelection() const;
  bool IsFixedLine(int line) const;
  // Deletes a stored handle's line; the fixed handle line cannot be deleted. Returns false when
  // nothing was deleted, so the window keeps its box as it is.
  bool DeleteLine(int line);
  // Clear all: empties the handles; the window then shows only the fixed handle line, if any,
  // and selects the last line.
  void ClearAll();
  // The text to insert for the chosen line; nothing when no line is chosen (the window ends as
  // cancelled).
  std::optional<std::string> Choose(int line) const;

 private:
  IProfile& m_profile;
  HandleSettings m_settings;
  std::vector<std::string> m_arrHandles;
  std::vector<std::string> m_arrLines;
  // How many lines at the top of the shown lines are stored handles; the fixed handle line, if
  // any, follows them.
  int m_nShownHandles = 0;
};

}  // namespace tarvo
