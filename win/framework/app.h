// The application object: owns the message loop with its pre-translate chain and idle work, the
// settings store and the string table that every window uses.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "win/framework/command.h"

namespace tarvo::win {

class Window;

class Application : public CommandTarget {
 public:
  Application();
  ~Application() override;

  // Runs the program: InitInstance, the message loop while it has a main window, ExitInstance.
  int Run(HINSTANCE instance, int showCmd);

  HINSTANCE Instance() const { return m_hInstance; }
  int ShowCmd() const { return m_nShowCmd; }

  IProfile& Profile() { return *m_pProfile; }
  const IStringTable& Strings() const { return *m_pStrings; }
  // A string-table text in Shift-JIS, empty when the table has no such id.
  std::string LoadString(unsigned id) const;

  void SetMainWindow(Window* w) { m_pMainWnd = w; }

 protected:
  virtual bool InitInstance() = 0;
  // Returns the process exit code; by default the code the loop ended with.
  virtual int ExitInstance() { return m_nExitCode; }
  // Idle work after the queue has emptied; return true to be called again before waiting.
  virtual bool OnIdle(long count);
  // The chain every message passes before it is dispatched: the windows from the target up to
  // its top-level window, each given the chance to use the message.
  virtual bool PreTranslateMessage(MSG& msg);

  void SetProfile(std::unique_ptr<IProfile> p) { m_pProfile = std::move(p); }
  void SetStrings(std::unique_ptr<IStringTable> s) { m_pStrings = std::move(s); }

 private:
  HINSTANCE m_hInstance = nullptr;
  int m_nShowCmd = SW_SHOWNORMAL;
  std::unique_ptr<IProfile> m_pProfile;
  std::unique_ptr<IStringTable> m_pStrings;
  Window* m_pMainWnd = nullptr;
  int m_nExitCode = 0;
};

}  // namespace tarvo::win
