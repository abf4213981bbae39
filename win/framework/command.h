// Commands and their states. A command target answers two questions for a command id: carry it
// out (OnCommand), and what state it is in (OnUpdateCommand). Menus, tool bar buttons and status
// panes all ask the second question, so they never disagree about a command.
#pragma once

#include <windows.h>

#include <vector>

namespace tarvo::win {

struct CommandState {
  bool enabled = true;
  int check = 0;  // 0 off, 1 checked
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // True when the command was handled here.
  virtual bool OnCommand(UINT id) { (void)id; return false; }
  // True when this target owns the command and filled in its state.
  virtual bool OnUpdateCommand(UINT id, CommandState& state) {
    (void)id;
    (void)state;
    return false;
  }
};

// Asks the targets in order; the first that knows the command decides. A command nobody knows is
// shown disabled, so a menu item whose feature is missing cannot be chosen.
CommandState QueryCommandState(const std::vector<CommandTarget*>& route, UINT id);
bool RouteCommand(const std::vector<CommandTarget*>& route, UINT id);

// Applies the states to every command item of a popup menu that is about to open.
void UpdateMenuStates(HMENU menu, const std::vector<CommandTarget*>& route);

}  // namespace tarvo::win
