/*
 * Runs the program's message loop. It does idle work whenever the queue empties and passes each
 * message through the windows' pre-translate chain before dispatching it.
 */
#include "win/framework/app.h"

#include "win/framework/window.h"

namespace tarvo::win {

Application::Application() = default;
Application::~Application() = default;

std::string Application::LoadString(unsigned id) const {
  return m_pStrings ? m_pStrings->Load(id) : std::string();
}

bool Application::OnIdle(long count) {
  // Only the first idle call after a burst of messages brings the main window's bars up to date,
  // and returning false ends the idle work until the next trigger.
  if (count == 0) {
    // Idle work of the windows: the main window brings its bars up to date.
    if (m_pMainWnd && m_pMainWnd->Hwnd()) m_pMainWnd->OnIdleUpdate();
  }
  return false;
}

bool Application::PreTranslateMessage(MSG& msg) { return PreTranslateThroughWindows(msg); }

int Application::Run(HINSTANCE instance, int showCmd) {
  m_hInstance = instance;
  m_nShowCmd = showCmd;
  if (!InitInstance()) return ExitInstance();
  MSG msg{};
  bool idle = true;
  long idleCount = 0;
  for (;;) {
    // Idle work runs while no message is waiting and OnIdle asks for more. The count restarts only
    // after a message that IsIdleTrigger accepts.
    while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // 0 means WM_QUIT and -1 an error; the wParam of WM_QUIT becomes the exit code.
    if (got == 0 || got == -1) break;
    if (!PreTranslateMessage(msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (IsIdleTrigger(msg)) {
      idle = true;
      idleCount = 0;
    }
  }
  m_nExitCode = static_cast<int>(msg.wParam);
  return ExitInstance();
}

}  // namespace tarvo::win
