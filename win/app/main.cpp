// Start-up of the Windows program.
#include <windows.h>

#include "win/app/tarvo_app.h"

namespace {
CTarvoApp theApp;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCmd) {
  return theApp.Run(instance, showCmd);
}
