/*
 * Dispatches command ids to their owners and reports their states. A CommandTable looks through
 * its rows in the order they were added, and the first row whose id range covers the id and whose
 * `owns` holds answers both for running the command and for its state. QueryCommandState and
 * RouteCommand ask a route of targets in order. RouteCommand asks for the state before it runs
 * anything, and UpdateMenuStates writes that same state onto each item of a popup menu.
 */
#include "win/framework/command.h"

namespace tarvo::win {

// A single command's callbacks take no id, so each one is wrapped in a function that ignores the
// id. An empty callback stays empty, so the row still counts as always enabled or as having
// nothing to run.
CommandRow::CommandRow(UINT id, std::function<void()> run, std::function<bool()> enabled,
                       std::function<bool()> checked)
    : first(id),
      last(id),
      run(run ? std::function<void(UINT)>([run = std::move(run)](UINT) { run(); }) : nullptr),
      enabled(enabled ? std::function<bool(UINT)>(
                            [enabled = std::move(enabled)](UINT) { return enabled(); })
                      : nullptr),
      checked(std::move(checked)) {}

CommandRow CommandRow::Range(UINT first, UINT last, std::function<void(UINT)> run,
                             std::function<bool(UINT)> enabled) {
  CommandRow row;
  row.first = first;
  row.last = last;
  row.run = std::move(run);
  row.enabled = std::move(enabled);
  return row;
}

CommandRow&& CommandRow::While(std::function<bool()> condition) && {
  owns = std::move(condition);
  return std::move(*this);
}

const CommandRow* CommandTable::Find(UINT id) const {
  for (const CommandRow& row : m_rows) {
    // Rows are checked in the order they were added. A row that does not own the command right now
    // lets a later row with an overlapping range answer for the same id.
    if (id < row.first || id > row.last) continue;
    if (row.owns && !row.owns()) continue;
    return &row;
  }
  return nullptr;
}

bool CommandTable::OnCommand(UINT id) {
  const CommandRow* row = Find(id);
  if (!row) return false;
  if (row->run) row->run(id);
  return true;
}

bool CommandTable::OnUpdateCommand(UINT id, CommandState& state) {
  const CommandRow* row = Find(id);
  if (!row) return false;
  // A row with no `enabled` function is enabled, and a row with no `checked` function is
  // unchecked.
  state.enabled = !row->enabled || row->enabled(id);
  state.checked = row->checked && row->checked();
  return true;
}

CommandState QueryCommandState(const std::vector<CommandTarget*>& route, UINT id) {
  for (CommandTarget* t : route) {
    CommandState st;
    if (t && t->OnUpdateCommand(id, st)) return st;
  }
  // No target in the route claimed the id, so the command is reported disabled rather than left at
  // the default enabled state.
  CommandState none;
  none.enabled = false;
  return none;
}

bool RouteCommand(const std::vector<CommandTarget*>& route, UINT id) {
  // A command that its state says is disabled is not carried out, also when it comes from an
  // accelerator: the keys then agree with the menu.
  if (!QueryCommandState(route, id).enabled) return false;
  for (CommandTarget* t : route) {
    if (t && t->OnCommand(id)) return true;
  }
  return false;
}

void UpdateMenuStates(HMENU menu, const std::vector<CommandTarget*>& route) {
  int n = ::GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mi)) continue;
    // Submenus, separators and items with id 0 have no command to ask about, so their state is
    // left as it is.
    if (mi.hSubMenu || (mi.fType & MFT_SEPARATOR) || mi.wID == 0) continue;
    CommandState st = QueryCommandState(route, mi.wID);
    ::EnableMenuItem(menu, static_cast<UINT>(i),
                     MF_BYPOSITION | (st.enabled ? MF_ENABLED : MF_GRAYED));
    ::CheckMenuItem(menu, static_cast<UINT>(i),
                    MF_BYPOSITION | (st.checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

}  // namespace tarvo::win
