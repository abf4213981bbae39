#include "win/framework/command.h"

namespace tarvo::win {

CommandState QueryCommandState(const std::vector<CommandTarget*>& route, UINT id) {
  for (CommandTarget* t : route) {
    CommandState st;
    if (t && t->OnUpdateCommand(id, st)) return st;
  }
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
    if (mi.hSubMenu || (mi.fType & MFT_SEPARATOR) || mi.wID == 0) continue;
    CommandState st = QueryCommandState(route, mi.wID);
    ::EnableMenuItem(menu, static_cast<UINT>(i),
                     MF_BYPOSITION | (st.enabled ? MF_ENABLED : MF_GRAYED));
    ::CheckMenuItem(menu, static_cast<UINT>(i),
                    MF_BYPOSITION | (st.check ? MF_CHECKED : MF_UNCHECKED));
  }
}

}  // namespace tarvo::win
