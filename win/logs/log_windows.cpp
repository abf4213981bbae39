#include "win/logs/log_windows.h"

#include <algorithm>

#include "core/chat/tarvo_doc.h"
#include "core/shell/placement.h"
#include "res/resource.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

namespace {
// Where the log windows keep their place: one for all of them.
constexpr char kLogWindowSection[] = "Log Window";
}  // namespace

CLogWindows::CLogWindows(const Services& services)
    : m_services(services), m_kinds(services.doc), m_commands{{ID_FILE_LOG_SEARCH, [this] {
                                                                 OnLogSearch();
                                                               }}} {
  m_services.doc.AddObserver(this);
}

CLogWindows::~CLogWindows() {
  m_services.doc.RemoveObserver(this);
  // The search's worker stops before anything it could reach goes.
  if (m_pSearch) m_pSearch->StopSearch();
}

void CLogWindows::SetChatFont(HFONT font, int dpi) {
  m_hFont = font;
  m_nFontDpi = dpi;
  for (const auto& w : m_windows)
    if (w->IsOpen()) w->SetChatFont(font, dpi);
}

void CLogWindows::OnDocUpdate(int hint) {
  if (hint != tarvo::kHintColorsChanged) return;
  for (const auto& w : m_windows)
    if (w->IsOpen()) w->Repaint();
  if (m_pSearch && m_pSearch->Hwnd()) ::InvalidateRect(m_pSearch->Hwnd(), nullptr, TRUE);
}

void CLogWindows::OnLogSearch() {
  if (m_pSearch && m_pSearch->Hwnd()) {
    // Open already: brought to the front with the text ready to be typed over.
    HWND text = ::GetDlgItem(m_pSearch->Hwnd(), IDC_LOGSEARCH_TEXT);
    ::SetActiveWindow(m_pSearch->Hwnd());
    ::SetFocus(text);
    ::SendMessageW(text, EM_SETSEL, 0, -1);
    return;
  }
  m_pSearch = std::make_unique<CLogSearchDialog>(
      CLogSearchDialog::Services{m_services.profile, m_services.strings, m_kinds, *this,
                                 [this] { return tarvo::LogSettings(m_services.doc.Settings()); },
                                 m_services.files, m_services.logFolder},
      m_hOwner);
  if (!m_pSearch->CreateModeless()) {
    m_pSearch.reset();
    return;
  }
  ::ShowWindow(m_pSearch->Hwnd(), SW_SHOW);
}

tarvo::Rect CLogWindows::PlaceNext() const {
  // A size for about a chat's width of text, from the system's dialog units.
  const LONG units = ::GetDialogBaseUnits();
  const int width = ::MulDiv(400, LOWORD(units), 4), height = ::MulDiv(240, HIWORD(units), 8);
  RECT owner{};
  ::GetWindowRect(m_hOwner, &owner);
  const tarvo::Rect standard{owner.left + 40, owner.top + 40, owner.left + 40 + width,
                             owner.top + 40 + height};
  const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
  tarvo::Rect r = tarvo::PlaceDialog(m_services.profile, kLogWindowSection, standard, true, 0, 0,
                                     screenW, screenH)
                      .screen;
  // Each window already open moves the new one a caption's height down and right, so none
  // hides another.
  const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYSIZEFRAME);
  const int open = static_cast<int>(
      std::count_if(m_windows.begin(), m_windows.end(), [](const auto& w) { return w->IsOpen(); }));
  r = tarvo::Rect{r.left + open * step, r.top + open * step, r.right + open * step,
                  r.bottom + open * step};
  return tarvo::BringOntoScreen(r, screenW, screenH);
}

void CLogWindows::OpenLog(const tarvo::LogPlace& place) {
  // Windows closed since the last one opened are let go now, never from inside their own
  // messages.
  std::erase_if(m_windows, [](const auto& w) { return !w->IsOpen(); });
  const tarvo::Rect rect = PlaceNext();
  auto window = std::make_unique<CLogWindow>(
      CLogWindow::Services{m_services.profile, m_services.strings, m_services.doc, m_services.watch,
                           m_services.files, m_services.output, m_services.links});
  window->SetOnDestroy([this, rect](const tarvo::Rect& closing) {
    tarvo::SaveDialogRect(m_services.profile, kLogWindowSection, rect, closing, true);
  });
  if (!window->Open(m_hOwner, place, rect, m_hFont, m_nFontDpi)) {
    HWND from = m_pSearch && m_pSearch->Hwnd() ? m_pSearch->Hwnd() : m_hOwner;
    tarvo::win::MessageBoxWithArg(from, m_services.strings, IDS_LOGWINDOW_OPEN_FAILED, place.path,
                                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_windows.push_back(std::move(window));
}
