// Start-up of the Windows program; the application object comes with the shell.
#include <windows.h>

#include "core/input/escapes.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return tarvo::ExpandEscapes("\\r").size() == 1 ? 0 : 1;
}
