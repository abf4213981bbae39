// Commands and their states. A command target answers two questions for a command id: carry it
// out (OnCommand), and what state it is in (OnUpdateCommand). Menus, tool bar buttons and status
// panes all ask the second question, so they never disagree about a command.
//
// An owner declares its commands once, as rows of a CommandTable: the id (or a range of ids),
// what it does, and its enable and check state. The table is the owner's command target.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace tarvo::win {

struct CommandState {
  bool enabled = true;
  bool checked = false;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // True when the command was handled here.
  virtual bool OnCommand(UINT id) {
    (void)id;
    return false;
  }
  // True when this target owns the command and filled in its state.
  virtual bool OnUpdateCommand(UINT id, CommandState& state) {
    (void)id;
    (void)state;
    return false;
  }
};

// One command of an owner. `run` carries it out; `enabled` and `checked` give its state, and a
// row without them is always enabled and never checked. A row whose `owns` says no is passed
// over, so that an owner can answer for a command only while it is in a certain state (the
// input line only while it has the focus).
struct CommandRow {
  UINT first = 0;
  UINT last = 0;  // the same as first for a single command
  std::function<void(UINT id)> run;
  std::function<bool(UINT id)> enabled;
  std::function<bool()> checked;
  std::function<bool()> owns;

  CommandRow(UINT id, std::function<void()> run, std::function<bool()> enabled = {},
             std::function<bool()> checked = {});
  // A range of ids handled by one function, which is told which id it got.
  static CommandRow Range(UINT first, UINT last, std::function<void(UINT)> run,
                          std::function<bool(UINT)> enabled = {});
  // Only while `condition` holds does this row answer for its command.
  CommandRow&& While(std::function<bool()> condition) &&;

 private:
  CommandRow() = default;
};

class CommandTable : public CommandTarget {
 public:
  CommandTable() = default;
  CommandTable(std::initializer_list<CommandRow> rows) : m_rows(rows) {}
  void Add(CommandRow row) { m_rows.push_back(std::move(row)); }

  bool OnCommand(UINT id) override;
  bool OnUpdateCommand(UINT id, CommandState& state) override;

 private:
  const CommandRow* Find(UINT id) const;
  std::vector<CommandRow> m_rows;
};

// Asks the targets in order; the first that knows the command decides. A command nobody knows is
// shown disabled, so a menu item whose feature is missing cannot be chosen.
CommandState QueryCommandState(const std::vector<CommandTarget*>& route, UINT id);
bool RouteCommand(const std::vector<CommandTarget*>& route, UINT id);

// Applies the states to every command item of a popup menu that is about to open.
void UpdateMenuStates(HMENU menu, const std::vector<CommandTarget*>& route);

}  // namespace tarvo::win
