// What the tests of the chat panes, the input line and the status bar need beyond the common
// harness: the main window's parts, typing text, reading another process's status bar and combo
// box, the clipboard, the pixels on the screen, and a fixture with Tarvo95 placed where nothing
// covers it.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>  // after the platform's types
// clang-format on

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/view/paint_pacer.h"
#include "res/resource.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarvo_fixture.h"

namespace tarvo::e2e {

inline constexpr int kPaneTemporary = 1, kPaneClock = 2, kPaneElapsed = 3;
inline constexpr int kLeftMargin = 8;  // blank strip at the left of every chat row

struct MainWindowParts {
  HWND backPane = nullptr;
  HWND livePane = nullptr;
  HWND inputCombo = nullptr;
  HWND inputEdit = nullptr;
  HWND statusBar = nullptr;
  bool Complete() const { return backPane && livePane && inputCombo && inputEdit && statusBar; }
};

inline MainWindowParts FindParts(HWND frame) {
  MainWindowParts p;
  for (HWND w : Descendants(frame)) {
    const int id = GetDlgCtrlID(w);
    const std::wstring cls = ClassNameOf(w);
    if (cls == L"TarvoChatView" && id == IDW_BACK_SCROLL_PANE) p.backPane = w;
    if (cls == L"TarvoChatView" && id == IDW_LIVE_PANE) p.livePane = w;
    if (cls == L"msctls_statusbar32") p.statusBar = w;
    if (id == IDC_INPUT_LINE && GetDlgCtrlID(GetParent(w)) == IDW_LINE_INPUT_BAR) p.inputCombo = w;
  }
  if (p.inputCombo) p.inputEdit = FindWindowExW(p.inputCombo, nullptr, L"Edit", nullptr);
  return p;
}

inline std::wstring WideFromSjis(std::string_view sjis) {
  const int n = MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
  std::wstring w(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), w.data(), n);
  return w;
}

// Types the text as characters (not keys), so that any character reaches the focus window.
inline void TypeText(std::string_view utf8) {
  std::vector<INPUT> inputs;
  for (wchar_t c : WideFromUtf8(utf8)) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = c;
    in.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(in);
    in.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A message to a control of another process whose answer lands in memory it points to: the
// memory is lent in that process for the call and read back.
inline std::optional<std::vector<char>> RemoteCall(HWND window, UINT msg, WPARAM wp,
                                                   std::size_t bytes, LRESULT* result = nullptr) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return std::nullopt;
  std::optional<std::vector<char>> out;
  void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
  if (remote) {
    DWORD_PTR r = 0;
    if (SendMessageTimeoutW(window, msg, wp, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 5000,
                            &r)) {
      std::vector<char> local(bytes);
      SIZE_T read = 0;
      if (ReadProcessMemory(process, remote, local.data(), bytes, &read) && read == bytes) {
        out = std::move(local);
        if (result) *result = static_cast<LRESULT>(r);
      }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return out;
}

inline std::string StatusPaneText(HWND bar, int pane) {
  auto mem = RemoteCall(bar, SB_GETTEXTW, pane, 512 * sizeof(wchar_t));
  if (!mem) return {};
  const auto* w = reinterpret_cast<const wchar_t*>(mem->data());
  return SjisFromWide(std::wstring(w, wcsnlen(w, 511)));
}

// The pane's rectangle in screen coordinates.
inline std::optional<RECT> StatusPaneRect(HWND bar, int pane) {
  auto mem = RemoteCall(bar, SB_GETRECT, pane, sizeof(RECT));
  if (!mem) return std::nullopt;
  RECT r = *reinterpret_cast<const RECT*>(mem->data());
  MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The list of a combo box. Its text messages are carried across processes by the system, so the
// buffer is our own.
inline std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    const LRESULT len = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring w(len > 0 ? static_cast<std::size_t>(len) + 1 : 1, L'\0');
    const LRESULT got = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                     reinterpret_cast<LPARAM>(w.data()));
    w.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    items.push_back(SjisFromWide(w));
  }
  return items;
}

// The edit control's selection as (start, end), asked through its packed answer.
inline std::pair<int, int> EditSelection(HWND edit) {
  const DWORD packed = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
  return {LOWORD(packed), HIWORD(packed)};
}

// The height of a chat row: the panes draw with the default GUI font unless a face is saved.
inline int ChatRowHeight() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight;
}

// The width of a text in a chat row, measured as the panes measure it.
inline int ChatTextWidth(std::string_view sjis) {
  const std::wstring w = WideFromSjis(sjis);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  const DWORD extent = GetTabbedTextExtentW(dc, w.c_str(), static_cast<int>(w.size()), 0, nullptr);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return static_cast<short>(LOWORD(extent));
}

// A chat pane's rows on the screen while its first shown row is document row `top`.
struct PaneRows {
  HWND pane = nullptr;
  int height = 0;    // of a row
  int topStrip = 0;  // blank strip above the first row
  int top = 0;       // document row shown first
  int visible = 0;   // whole rows that fit
  RECT client{};     // in screen coordinates

  static PaneRows Of(HWND pane, int top = 0) {
    PaneRows r;
    r.pane = pane;
    r.height = ChatRowHeight();
    GetClientRect(pane, &r.client);
    const int h = r.client.bottom;
    MapWindowPoints(pane, nullptr, reinterpret_cast<POINT*>(&r.client), 2);
    r.visible = r.height > 0 ? h / r.height : 0;
    r.topStrip = h - r.visible * r.height;
    r.top = top;
    return r;
  }
  // Screen point at client x in the middle of document row `row`.
  POINT At(int x, int row) const {
    return POINT{client.left + x, client.top + topStrip + (row - top) * height + height / 2};
  }
  // Screen band of document row `row`, from the left margin to the right edge.
  RECT Band(int row) const {
    const int y = client.top + topStrip + (row - top) * height;
    return RECT{client.left + kLeftMargin, y, client.right, y + height};
  }
};

// Mouse through SendInput, in screen coordinates.
inline void MouseTo(POINT p) {
  SetCursorPos(p.x, p.y);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = 0;
  in.mi.dy = 0;
  in.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &in, sizeof in);
}
inline void MouseButton(DWORD flag) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flag;
  SendInput(1, &in, sizeof in);
}

// The text of one clipboard format, as stored.
inline std::optional<std::string> ClipboardBytes(UINT format) {
  std::optional<std::string> out;
  if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }, 3000)) return out;
  if (HANDLE h = GetClipboardData(format)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      const std::size_t size = GlobalSize(h);
      std::size_t n = 0;
      if (format == CF_UNICODETEXT) {
        while (n + 1 < size && (p[n] || p[n + 1])) n += 2;
      } else {
        while (n < size && p[n]) ++n;
      }
      out = std::string(p, n);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

inline bool SetClipboardBytes(std::string_view text) {
  if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }, 3000)) return false;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  char* p = static_cast<char*>(GlobalLock(mem));
  memcpy(p, text.data(), text.size());
  p[text.size()] = 0;
  GlobalUnlock(mem);
  const bool ok = SetClipboardData(CF_TEXT, mem) != nullptr;
  CloseClipboard();
  return ok;
}

// A copy of part of the screen, taken through the screen's device context.
class ScreenShot {
 public:
  explicit ScreenShot(const RECT& r) : m_rect(r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    m_pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x)
        m_pixels[static_cast<std::size_t>(y) * w + x] = GetPixel(mem, x, y);
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
  }
  const std::vector<COLORREF>& Pixels() const { return m_pixels; }
  // The pixels inside `band` (screen coordinates, clipped to the shot).
  std::vector<COLORREF> In(const RECT& band) const {
    std::vector<COLORREF> out;
    const int w = m_rect.right - m_rect.left;
    for (int y = std::max(band.top, m_rect.top); y < std::min(band.bottom, m_rect.bottom); ++y) {
      for (int x = std::max(band.left, m_rect.left); x < std::min(band.right, m_rect.right); ++x)
        out.push_back(m_pixels[static_cast<std::size_t>(y - m_rect.top) * w + (x - m_rect.left)]);
    }
    return out;
  }
  bool operator==(const ScreenShot& o) const { return m_pixels == o.m_pixels; }

 private:
  RECT m_rect;
  std::vector<COLORREF> m_pixels;
};

// Saves the whole screen as a bitmap file, to look at what a failed check saw.
inline bool SaveScreen(const std::wstring& path) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
  fh.bfSize = fh.bfOffBits + stride * h;
  std::string file(reinterpret_cast<const char*>(&fh), sizeof(fh));
  file.append(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof(bi.bmiHeader));
  file.append(static_cast<const char*>(bits), stride * h);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return WriteFileBytes(path, file);
}

inline bool Contains(const std::vector<COLORREF>& pixels, COLORREF c) {
  for (COLORREF p : pixels) {
    if (p == c) return true;
  }
  return false;
}

// The darkest pixel (least sum of the three channels): the full text colour where text is drawn
// on a light background, whatever the edges of the glyphs are smoothed into.
inline COLORREF Darkest(const std::vector<COLORREF>& pixels) {
  COLORREF best = RGB(255, 255, 255);
  int bestSum = 3 * 255 + 1;
  for (COLORREF p : pixels) {
    const int sum = GetRValue(p) + GetGValue(p) + GetBValue(p);
    if (sum < bestSum) {
      bestSum = sum;
      best = p;
    }
  }
  return best;
}

inline std::string ColorName(COLORREF c) {
  char s[32];
  std::snprintf(s, sizeof s, "RGB(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

// A running Tarvo95 beside the terminal stand-in, in front, with the main window's parts found.
class RunningTarvoTest : public TarvoTest {
 protected:
  void SetUp() override {
    TarvoTest::SetUp();
    StartPeer();
    ASSERT_TRUE(StartTarvo());
    ASSERT_TRUE(WaitForRegistrations(1));
    parts = FindParts(frame);
    ASSERT_TRUE(parts.Complete());
    ASSERT_TRUE(MakeForeground(frame));
  }

  MainWindowParts parts;
};

// The same, its window placed where nothing covers it, with chat lines delivered and the panes at
// hand.
class ChatWindowTest : public RunningTarvoTest {
 protected:
  void SetUp() override {
    RunningTarvoTest::SetUp();
    if (HasFatalFailure()) return;
    // Left of the stand-in's window, which sits at x = 700.
    SetWindowPos(frame, HWND_TOP, 0, 0, 690, 700, SWP_NOACTIVATE);
    // Brought to the front again where it now stands, so that clicks reach it there.
    ASSERT_TRUE(MakeForeground(frame));
    ASSERT_TRUE(WaitFor([&] { return FocusOfThread(frame) == parts.inputEdit; }));
    sentAtStart = peer.SentTexts().size();
  }

  // Delivers the lines, each ended by CR LF, in one block and waits for them to be painted.
  void DeliverLines(const std::vector<std::string>& lines) {
    std::string block;
    for (const auto& l : lines) block += l + "\r\n";
    ASSERT_EQ(peer.Deliver(block), 1);
    Settle();
  }
  // Waits until the chat panes have painted what the program has taken so far: a delivered
  // block (the stand-in hands it over before it answers) or input whose handling a check has
  // seen. New rows soon after a paint are painted when the pane's paint pacer lets them, at most
  // its gap after they came, through a timer whose message is taken only when nothing else waits.
  // So once the gap has passed since the window answered, neither pane waits to be painted and the
  // window has answered again, the painting is over. Checks of what a pane shows still wait for
  // it: this cannot see the timer's message taken.
  void Settle() const {
    ASSERT_TRUE(RoundTrip(frame)) << "the main window does not answer";
    // The tick count may move in steps of a few milliseconds.
    const ULONGLONG turn = GetTickCount64() + PaintPacer::kGapMs + 20;
    WaitFor([&] { return GetTickCount64() >= turn; });
    EXPECT_TRUE(WaitFor([&] {
      return RoundTrip(frame) && !PaintPending(parts.backPane) && !PaintPending(parts.livePane) &&
             RoundTrip(frame);
    })) << "the chat panes did not finish painting";
  }
  std::vector<std::string> SentSinceStart() const {
    const auto all = peer.SentTexts();
    return std::vector<std::string>(all.begin() + std::min(sentAtStart, all.size()), all.end());
  }
  HWND Focus() const { return FocusOfThread(frame); }

  // Opens the back-scroll pane, which takes the focus.
  void OpenBackScroll() {
    PostMessageW(frame, WM_COMMAND, ID_VIEW_BACKSCROLL, 0);
    ASSERT_TRUE(WaitFor([&] {
      RECT r{};
      GetClientRect(parts.backPane, &r);
      return r.bottom > 0 && Focus() == parts.backPane;
    })) << "the back-scroll pane did not open with the focus";
    Settle();
  }

  std::size_t sentAtStart = 0;
};

}  // namespace tarvo::e2e
