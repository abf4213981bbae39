#include "win/app/watch_alerts.h"

#include <mmsystem.h>

#include "core/chat/tarvo_doc.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"

CWatchAlerts::CWatchAlerts(const Services& services)
    : m_services(services),
      m_watch(services.doc.Recognizer(), services.clock,
              tarvo::WatchSettings::Load(services.profile)),
      m_commands{
          {ID_VIEW_NEXT_WATCH, [this] { OnNextWatch(); }, [this] { return Unseen() > 0; }},
          // The pane shows its text only while there are lines to go to.
          {ID_INDICATOR_WATCH, [] {}, [this] { return Unseen() > 0; }},
      } {
  m_watch.SetListener(this);
}

void CWatchAlerts::SaveSettings() { m_watch.Settings().Save(m_services.profile); }

tarvo::Presence CWatchAlerts::WhereIsUser() const {
  HWND front = ::GetForegroundWindow();
  DWORD process = 0;
  if (front) ::GetWindowThreadProcessId(front, &process);
  return tarvo::PresenceOf(!m_hFrame || ::IsIconic(m_hFrame), front && front == m_hFrame,
                           process == ::GetCurrentProcessId());
}

void CWatchAlerts::OnAlertLine(std::int64_t lineId) {
  const tarvo::WatchSettings& s = m_watch.Settings();
  CarryOut(m_state.OnAlertLine(lineId, m_services.clock.SteadyMilliseconds(), WhereIsUser(),
                               {s.taskbar, s.sound}));
}

void CWatchAlerts::OnCameBack() { CarryOut(m_state.OnCameBack()); }

void CWatchAlerts::OnSize(UINT kind) {
  if (kind != SIZE_MINIMIZED && WhereIsUser() != tarvo::Presence::kAway) OnCameBack();
}

void CWatchAlerts::CarryOut(const tarvo::AlertActions& a) {
  if (!m_hFrame) return;
  if (a.titleCount) {
    const std::string title =
        tarvo::TitleWithCount(m_services.strings.Load(IDS_APP_TITLE), *a.titleCount);
    ::SetWindowTextW(m_hFrame, tarvo::win::ToWide(title).c_str());
  }
  if (a.flash || a.stopFlash) {
    // A few flashes, after which the system leaves the button lit until the window is
    // activated: a button that never stops flashing is what such alerts are hated for.
    FLASHWINFO fi{};
    fi.cbSize = sizeof(fi);
    fi.hwnd = m_hFrame;
    fi.dwFlags = a.flash ? FLASHW_TRAY : FLASHW_STOP;
    fi.uCount = a.flash ? tarvo::AlertState::kFlashCount : 0;
    ::FlashWindowEx(&fi);
  }
  if (a.playSound) {
    const std::string& file = m_watch.Settings().soundFile;
    // Without a file the system's own notice sound; a file that cannot be played plays nothing
    // rather than a sound the user did not choose.
    if (file.empty())
      ::MessageBeep(MB_ICONASTERISK);
    else
      ::PlaySoundW(tarvo::win::ToWide(file).c_str(), nullptr,
                   SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
  }
  Unseen();
}

int CWatchAlerts::Unseen() {
  const int n = m_state.UnseenCount(m_services.doc.RowId(0));
  if (n != m_nShownUnseen) {
    m_nShownUnseen = n;
    if (m_services.showUnseen) m_services.showUnseen(n);
  }
  return n;
}

void CWatchAlerts::OnNextWatch() {
  const tarvo::CTarvoDoc& doc = m_services.doc;
  const std::optional<std::int64_t> id = m_state.TakeNextUnseen(doc.RowId(0));
  Unseen();
  if (!id) return;
  const int first = doc.RowOfId(*id);
  if (first < 0) return;
  int last = first;
  while (last + 1 < doc.GetRowCount() && !doc.GetRow(last).ends_with('\n')) ++last;
  if (m_services.showRows) m_services.showRows(first, last);
}
