#include "peers/quillon/quillon_window.h"

#include <algorithm>
#include <cstring>

#include "peers/quillon/quillon_protocol.h"
#include "win/framework/shared_memory.h"
#include "win/framework/text_convert.h"

namespace tarvo::quillon {
namespace {

// The picker's message; its number is Quillon's.
constexpr UINT WM_QUILLON = WM_USER + 256;
// These class names are the ones the help text gives.
constexpr wchar_t kFrameClassName[] = L"QuillonFrameClass";
constexpr wchar_t kControlClassName[] = L"QuillonPeerControl";
// Once the log's text is longer than this many characters, it is emptied before the next line is
// added.
constexpr int kLogLimit = 30000;

// Gives local time as "YYYY/MM/DD hh:mm:ss", 19 characters, which fits the 32-byte buffer; this is
// the time passed to Register and Update.
std::string Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char s[32];
  std::snprintf(s, sizeof s, "%04u/%02u/%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond);
  return s;
}

// The ID string of operation 15: up to its zero byte, never beyond the mapping.
std::string IdText(const win::MappedView& view) {
  // The search is bounded by the view's size; with no zero byte the whole view is taken and then
  // cut to kRecordTextSlot.
  const void* zero = std::memchr(view.Data(), 0, view.Size());
  const std::size_t n =
      zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - view.Data()) : view.Size();
  return std::string(view.Data(), std::min<std::size_t>(n, kRecordTextSlot));
}

PersonalRecord ReadRecord(const win::MappedView& view) {
  // A view smaller than a record is unpacked only as far as it reaches.
  return UnpackPersonalRecord(view.Data(), std::min(view.Size(), kPersonalRecordSize));
}

// The bytes a sender leaves unfilled: the dates and the count.
bool DatesBlank(const win::MappedView& view) {
  // A view too small to reach the dates counts as blank.
  if (view.Size() < kPersonalRecordSize) return true;
  for (std::size_t i = kRecordRegistDateOffset; i < kPersonalRecordSize; ++i) {
    if (view.Data()[i]) return false;
  }
  return true;
}

}  // namespace

QuillonWindow::QuillonWindow(const PeerOptions& options, RecordStore& store)
    : m_options(options), m_store(store), m_nDelayMs(options.delayMs), m_nDamage(options.damage) {
  // Opened for binary append, so lines from earlier runs stay and '\n' is written as is; if the
  // open fails, Record writes nothing.
  if (!options.recordPath.empty()) m_pRecord = _wfopen(options.recordPath.c_str(), L"ab");
}

QuillonWindow::~QuillonWindow() {
  if (m_pRecord) fclose(m_pRecord);
}

bool QuillonWindow::Create(HINSTANCE instance) {
  m_hInstance = instance;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // Both classes share this one structure and differ only in name; if either registration fails,
  // Create fails.
  wc.lpfnWndProc = &QuillonWindow::StaticProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFrameClassName;
  if (!RegisterClassExW(&wc)) return false;
  wc.lpszClassName = kControlClassName;
  if (!RegisterClassExW(&wc)) return false;
  // This top-level popup has no size and no WS_VISIBLE, so it is never shown but can still be
  // found by its class.
  m_hControl = CreateWindowExW(0, kControlClassName, L"Quillon control", WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, instance, this);
  if (!m_hControl) return false;
  if (!CreateFrame()) return false;
  Record(kRecordStart);
  return true;
}

bool QuillonWindow::CreateFrame() {
  const bool g = m_options.hasGeometry;
  // The control window's WM_CREATE reaches the same procedure, so this flag marks the one
  // WM_CREATE that should build the frame's children.
  m_bCreatingFrame = true;
  HWND frame =
      CreateWindowExW(0, kFrameClassName, L"Quillon", WS_OVERLAPPEDWINDOW,
                      g ? m_options.x : CW_USEDEFAULT, g ? m_options.y : CW_USEDEFAULT,
                      m_options.width, m_options.height, nullptr, nullptr, m_hInstance, this);
  m_bCreatingFrame = false;
  if (!frame) return false;
  // m_hWnd is set only after creation returns, so until then WindowProc ignores WM_SIZE for this
  // window.
  m_hWnd = frame;
  // Never take the focus from the program that is being driven.
  ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  return true;
}

LRESULT CALLBACK QuillonWindow::StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // The object pointer comes from the last argument of CreateWindowExW. Messages that arrive
    // before WM_NCCREATE find no pointer and go to DefWindowProcW.
    auto* self = static_cast<QuillonWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<QuillonWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->WindowProc(hwnd, msg, wp, lp);
}

LRESULT QuillonWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      if (m_bCreatingFrame) OnCreate(hwnd);
      return 0;
    case WM_SIZE:
      if (hwnd == m_hWnd) OnSize(LOWORD(lp), HIWORD(lp));
      return 0;
    case WM_QUILLON:
      // Both windows answer this message and WM_COPYDATA; lp carries the handle of the caller's
      // block.
      return OnOperation(wp, reinterpret_cast<HANDLE>(lp));
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_CLOSE:
      // Closing the picker, or the control window while it is hidden, ends the program.
      PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      // Only the frame's destruction clears these handles, which makes ShowRecords and Log do
      // nothing while the frame is hidden.
      if (hwnd == m_hWnd) {
        m_hWnd = nullptr;
        m_hList = nullptr;
        m_hLog = nullptr;
      }
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void QuillonWindow::OnCreate(HWND frame) {
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  // The children are created with zero size; OnSize places them.
  m_hList = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT,
                            0, 0, 0, 0, frame, nullptr, nullptr, nullptr);
  m_hLog = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 0, 0,
      frame, nullptr, nullptr, nullptr);
  SendMessageW(m_hList, WM_SETFONT, font, FALSE);
  SendMessageW(m_hLog, WM_SETFONT, font, FALSE);
  // A 2000-pixel extent lets long record lines scroll sideways.
  SendMessageW(m_hList, LB_SETHORIZONTALEXTENT, 2000, 0);
  ShowRecords();
}

void QuillonWindow::OnSize(int width, int height) {
  // The list takes the top two-thirds: a height of 360 gives a 240-pixel list and a 120-pixel log.
  const int listHeight = height * 2 / 3;
  if (m_hList) MoveWindow(m_hList, 0, 0, width, listHeight, TRUE);
  if (m_hLog) MoveWindow(m_hLog, 0, listHeight, width, height - listHeight, TRUE);
}

LRESULT QuillonWindow::OnOperation(WPARAM code, HANDLE block) {
  // The wait comes before the block is mapped, so the caller blocks for the whole delay.
  if (m_nDelayMs) Sleep(m_nDelayMs);
  win::MappedView view = win::MappedView::Map(block);
  if (!view) {
    // A value we cannot vouch for is not closed: it could name one of our own handles.
    Record("BADBLOCK " + std::to_string(code));
    return 0;
  }
  // The duplicate was made for this one message; the view keeps the block while we use it.
  CloseHandle(block);
  LRESULT result = 0;
  std::string id;
  std::string dates;
  switch (code) {
    case 1:
      WriteAnswer(view, m_store.Captions());
      result = 1;
      break;
    case 10:
    case 13: {
      const PersonalRecord r = ReadRecord(view);
      id = r.id;
      dates = DatesBlank(view) ? " blank-dates" : " filled-dates";
      // The store's result goes back to the caller unchanged, and the list is redrawn only when it
      // is nonzero.
      result = code == 10 ? m_store.Register(r, Now()) : m_store.Update(r, Now());
      if (result) ShowRecords();
      break;
    }
    case 14:
      id = ReadRecord(view).id;
      // When the ID is not found, the block is left untouched and the result is 0.
      if (const PersonalRecord* r = m_store.Find(id)) {
        WriteAnswer(view, *r);
        result = 1;
      }
      break;
    case 15:
      // For this operation the block holds a bare ID string, not a record.
      id = IdText(view);
      result = m_store.Find(id) ? 1 : 0;
      break;
    // An unknown code gets 0 and a line with an empty ID.
    default:
      break;
  }
  // This gives, for example, "OP 10 1 ABC blank-dates"; for code 1 the ID is empty, so the line
  // ends in a space.
  const std::string line = std::string(kRecordOp) + " " + std::to_string(code) + " " +
                           std::to_string(result) + " " + id + dates;
  Record(line);
  Log(line);
  return result;
}

void QuillonWindow::WriteAnswer(const win::MappedView& view, const PersonalRecord& record) {
  const auto block = PackWholePersonalRecord(record);
  char* out = view.Data();
  // Never writes beyond the view, even when the view is smaller than a record.
  const std::size_t n = std::min(view.Size(), kPersonalRecordSize);
  if (m_nDamage == kShort) {
    const std::size_t cut = std::min<std::size_t>(n, kShortAnswerBytes);
    std::memcpy(out, block.data(), cut);
    // Every zero byte from the handle slot up to the cut becomes 'Q'; when the handle offset is at
    // or past the cut, nothing changes.
    for (std::size_t i = kRecordHandleOffset; i < cut; ++i) {
      if (!out[i]) out[i] = 'Q';
    }
    return;
  }
  std::memcpy(out, block.data(), n);
  if (m_nDamage != kUnterminated) return;
  // Only zero bytes inside a slot are replaced, and never at or past n.
  auto fill = [&](std::size_t offset, std::size_t slot) {
    for (std::size_t i = offset; i < offset + slot && i < n; ++i) {
      if (!out[i]) out[i] = 'Q';
    }
  };
  fill(kRecordIdOffset, kRecordTextSlot);
  fill(kRecordHandleOffset, kRecordTextSlot);
  for (int i = 0; i < kRecordMemoCount; ++i)
    fill(kRecordMemoOffset + i * kRecordTextSlot, kRecordTextSlot);
  fill(kRecordRegistDateOffset, kRecordDateSlot);
  fill(kRecordUpdateDateOffset, kRecordDateSlot);
  // The view's bytes after the record are filled with 'Q' as well.
  if (view.Size() > n) std::memset(out + n, 'Q', view.Size() - n);
}

LRESULT QuillonWindow::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data) return 0;
  const std::string bytes(static_cast<const char*>(data->lpData), data->cbData);
  // The command's argument is the first byte of the data, or 0 when no data was sent.
  const unsigned char arg = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
  switch (data->dwData) {
    case kHide:
      SetHidden(arg != 0);
      return 1;
    case kSetDelay:
      // strtoul reads the leading digits up to the first zero byte or non-digit; with no digits
      // the delay becomes 0.
      m_nDelayMs = static_cast<unsigned>(std::strtoul(bytes.c_str(), nullptr, 10));
      return 1;
    case kSetDamage:
      // The byte is stored as sent; WriteAnswer treats any value other than 1 and 2 as intact.
      m_nDamage = arg;
      return 1;
  }
  return 0;
}

void QuillonWindow::SetHidden(bool hidden) {
  // Asking for the current state does nothing, so no second frame is made and no repeated HIDDEN
  // or SHOWN line is written.
  if (hidden == m_bHidden) return;
  m_bHidden = hidden;
  if (hidden) {
    // The picker looks ended to anyone searching for it, while the process goes on.
    if (m_hWnd) DestroyWindow(m_hWnd);
    Record("HIDDEN");
  } else {
    // The new frame gets fresh children, and OnCreate fills its list again from the store.
    CreateFrame();
    Record("SHOWN");
  }
}

void QuillonWindow::ShowRecords() {
  if (!m_hList) return;
  // The list is rebuilt from scratch: one line per record of ID, handle, the non-empty memos and
  // the update count in brackets.
  SendMessageW(m_hList, LB_RESETCONTENT, 0, 0);
  for (const PersonalRecord& r : m_store.Records()) {
    std::string line = r.id + "  " + r.handle;
    for (const std::string& m : r.memo) {
      if (!m.empty()) line += "  " + m;
    }
    line += "  (" + std::to_string(r.updateCount) + ")";
    const std::wstring w = win::ToWide(line);
    SendMessageW(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
}

void QuillonWindow::Log(const std::string& sjisLine) {
  if (!m_hLog) return;
  std::wstring shown;
  // CR, LF and zero characters become spaces, so each entry stays one line in the log.
  for (wchar_t c : win::ToWide(sjisLine)) shown += (c == L'\r' || c == L'\n' || !c) ? L' ' : c;
  shown += L"\r\n";
  if (GetWindowTextLengthW(m_hLog) > kLogLimit) SetWindowTextW(m_hLog, L"");
  const int end = GetWindowTextLengthW(m_hLog);
  SendMessageW(m_hLog, EM_SETSEL, end, end);
  SendMessageW(m_hLog, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(shown.c_str()));
}

void QuillonWindow::Record(const std::string& line) {
  if (!m_pRecord) return;
  std::fputs(line.c_str(), m_pRecord);
  std::fputc('\n', m_pRecord);
  // Flushing after each line lets another process read every line while this one is still running.
  std::fflush(m_pRecord);
}

}  // namespace tarvo::quillon
