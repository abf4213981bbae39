/*
 * Finds the main window's controls, converts and types text, and reads controls of another process
 * by lending memory in that process for each message. It also captures screen pixels and gives the
 * clipboard's contents in a chosen format. PaneRows turns the default GUI font's row height and a
 * pane's client rectangle into screen bands for document rows. ScreenShot copies those bands,
 * Darkest reduces them to the text colour, and ColorName prints it for failure messages.
 * MouseButton reuses the point kept by the last MouseTo, so a button must follow a move.
 */
#include "tests/e2e/view_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "res/resource.h"

namespace tarvo::e2e {

// Walks every descendant, and any later match overwrites an earlier one. Both panes share one
// class and are told apart by control ID, and the input combo by its parent's ID. Parts that are
// not found stay null, which Complete() reports.
MainWindowParts FindParts(HWND frame) {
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

// The first call, with no buffer, returns the needed length in code page 932 and the second fills
// it. Empty input gives 0 there and so an empty string.
std::wstring WideFromSjis(std::string_view sjis) {
  const int n = MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
  std::wstring w(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), w.data(), n);
  return w;
}

// Each UTF-16 unit becomes a key-down and key-up pair, so "say " makes 8 events, all handed over
// in one SendInput call.
void TypeText(std::string_view utf8) {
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

std::optional<std::vector<char>> RemoteCall(HWND window, UINT msg, WPARAM wp, std::size_t bytes,
                                            LRESULT* result, const void* input) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return std::nullopt;
  std::optional<std::vector<char>> out;
  // The message's pointer is read in the target process, so the buffer must live there.
  void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
  SIZE_T written = 0;
  // If input is given but not written in full, the buffer is dropped and no message is sent, so
  // the result is nullopt.
  if (remote && input &&
      !(WriteProcessMemory(process, remote, input, bytes, &written) && written == bytes)) {
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    remote = nullptr;
  }
  if (remote) {
    DWORD_PTR r = 0;
    if (SendMessageTimeoutW(window, msg, wp, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 5000,
                            &r)) {
      std::vector<char> local(bytes);
      SIZE_T read = 0;
      if (ReadProcessMemory(process, remote, local.data(), bytes, &read) && read == bytes) {
        out = std::move(local);
        // The answer is set only when the buffer also came back whole; a timeout after 5000 ms
        // leaves both unset.
        if (result) *result = static_cast<LRESULT>(r);
      }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return out;
}

// The text of one cell of a list view of another process: the item record and its text buffer
// are lent in that process for the call.
std::string ListViewText(HWND list, int row, int column) {
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return {};
  constexpr int kChars = 512;
  const SIZE_T bytes = sizeof(LVITEMW) + kChars * sizeof(wchar_t);
  std::string out;
  // One block holds the LVITEMW and, right after it, room for 512 wide characters that pszText
  // points into.
  auto* remote =
      static_cast<char*>(VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE));
  if (remote) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    DWORD_PTR r = 0;
    if (WriteProcessMemory(process, remote, &item, sizeof item, nullptr) &&
        SendMessageTimeoutW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                            reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 5000, &r)) {
      std::wstring text(kChars, L'\0');
      if (ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(),
                            kChars * sizeof(wchar_t), nullptr)) {
        // wcsnlen caps at kChars, so a buffer with no terminator yields all 512 characters.
        text.resize(wcsnlen(text.c_str(), kChars));
        out = SjisFromWide(text);
      }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return out;
}

std::string StatusPaneText(HWND bar, int pane) {
  auto mem = RemoteCall(bar, SB_GETTEXTW, pane, 512 * sizeof(wchar_t));
  if (!mem) return {};
  const auto* w = reinterpret_cast<const wchar_t*>(mem->data());
  // The length is capped at 511, leaving room in the 512-character buffer for a terminator.
  return SjisFromWide(std::wstring(w, wcsnlen(w, 511)));
}

std::optional<RECT> StatusPaneRect(HWND bar, int pane) {
  auto mem = RemoteCall(bar, SB_GETRECT, pane, sizeof(RECT));
  if (!mem) return std::nullopt;
  RECT r = *reinterpret_cast<const RECT*>(mem->data());
  // Both corners are converted from the bar's client coordinates to the screen.
  MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    const LRESULT len = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    // One extra character holds the terminator. A failed length query gives a 1-character buffer,
    // and a failed text query gives an empty item.
    std::wstring w(len > 0 ? static_cast<std::size_t>(len) + 1 : 1, L'\0');
    const LRESULT got = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                     reinterpret_cast<LPARAM>(w.data()));
    w.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    items.push_back(SjisFromWide(w));
  }
  return items;
}

std::vector<std::string> ListBoxItems(HWND box) {
  const auto ask = [box](UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    DWORD_PTR r = 0;
    // A timeout answers LB_ERR, which is negative, so a hung list box gives an empty count loop or
    // empty items.
    if (!SendMessageTimeoutW(box, msg, wp, lp, SMTO_NORMAL, 5000, &r)) return LRESULT{LB_ERR};
    return static_cast<LRESULT>(r);
  };
  std::vector<std::string> items;
  const LRESULT n = ask(LB_GETCOUNT);
  for (LRESULT i = 0; i < n; ++i) {
    const LRESULT len = ask(LB_GETTEXTLEN, static_cast<WPARAM>(i));
    std::wstring w(len > 0 ? static_cast<std::size_t>(len) + 1 : 1, L'\0');
    const LRESULT got = ask(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(w.data()));
    w.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    items.push_back(SjisFromWide(w));
  }
  return items;
}

std::pair<int, int> EditSelection(HWND edit) {
  // The start is in the low word and the end in the high word, so positions above 65535 do not
  // survive.
  const DWORD packed = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
  return {LOWORD(packed), HIWORD(packed)};
}

int ChatRowHeight() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight;
}

int ChatTextWidth(std::string_view sjis) {
  const std::wstring w = WideFromSjis(sjis);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // The width is in the low word of the answer and the height in the high word.
  const DWORD extent = GetTabbedTextExtentW(dc, w.c_str(), static_cast<int>(w.size()), 0, nullptr);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return static_cast<short>(LOWORD(extent));
}

PaneRows PaneRows::Of(HWND pane, int top) {
  PaneRows r;
  r.pane = pane;
  r.height = ChatRowHeight();
  GetClientRect(pane, &r.client);
  // The height is taken before mapping, because afterwards bottom is a screen coordinate.
  const int h = r.client.bottom;
  MapWindowPoints(pane, nullptr, reinterpret_cast<POINT*>(&r.client), 2);
  r.visible = r.height > 0 ? h / r.height : 0;
  // Rows sit flush with the bottom, and the remainder is the strip above them. For example, a
  // client height of 300 and a row height of 16 give 18 rows and a strip of 12.
  r.topStrip = h - r.visible * r.height;
  r.top = top;
  return r;
}

POINT PaneRows::At(int x, int row) const {
  // With a strip of 12, a height of 16 and top 0, row 2 is centred at client.top + 12 + 32 + 8 =
  // client.top + 52.
  return POINT{client.left + x, client.top + topStrip + (row - top) * height + height / 2};
}

RECT PaneRows::Band(int row) const {
  const int y = client.top + topStrip + (row - top) * height;
  return RECT{client.left + kLeftMargin, y, client.right, y + height};
}

std::vector<RowSpan> SelectionOnScreen(const PaneRows& rows, int count) {
  std::vector<RowSpan> spans;
  const RECT first = rows.Band(rows.top);
  const RECT area{rows.client.left, first.top, rows.client.right, first.top + count * rows.height};
  // One shot covers the count rows from rows.top, and shot x equals client x because the shot
  // starts at client.left.
  const ScreenShot shot(area);
  const int width = area.right - area.left;
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  for (int k = 0; k < count; ++k) {
    int left = width, right = 0;
    for (int y = k * rows.height; y < (k + 1) * rows.height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Only exact matches with the highlight colour count. right is one past the last match, so
        // highlight at x 8..40 gives the span 8 to 41, and rows with none are left out.
        if (shot.Pixels()[static_cast<std::size_t>(y) * width + x] != highlight) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
    }
    if (left < right) spans.push_back({rows.top + k, left, right});
  }
  return spans;
}

namespace {
// Where the test last put the pointer: its buttons go there, whatever place the system has for
// the pointer at that moment.
POINT g_pointer{};
}  // namespace

void MouseTo(POINT p) {
  // Kept for MouseButton; before any MouseTo it is (0,0).
  g_pointer = p;
  INPUT in = MouseInputAt(p, 0);
  SendInput(1, &in, sizeof in);
}
void MouseButton(DWORD flag) {
  INPUT in = MouseInputAt(g_pointer, flag);
  SendInput(1, &in, sizeof in);
}

std::optional<std::string> ClipboardBytes(UINT format) {
  std::optional<std::string> out;
  // Retries opening until another holder lets go or the wait ends, and gives nullopt if it never
  // opens.
  if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }, 3000)) return out;
  if (HANDLE h = GetClipboardData(format)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      const std::size_t size = GlobalSize(h);
      std::size_t n = 0;
      // UTF-16 text ends at a pair of zero bytes, checked at even offsets; other formats end at
      // the first zero byte. The scan is needed because GlobalSize can exceed the text, and the
      // bytes are returned unconverted.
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

bool SetClipboardBytes(std::string_view text) {
  if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; }, 3000)) return false;
  EmptyClipboard();
  // One more byte holds the terminator. Once SetClipboardData succeeds, the system owns the
  // memory.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  char* p = static_cast<char*>(GlobalLock(mem));
  memcpy(p, text.data(), text.size());
  p[text.size()] = 0;
  GlobalUnlock(mem);
  const bool ok = SetClipboardData(CF_TEXT, mem) != nullptr;
  CloseClipboard();
  return ok;
}

ScreenShot::ScreenShot(const RECT& r) : m_rect(r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // A zero-sized or inverted rectangle leaves the shot with no pixels.
  if (w <= 0 || h <= 0) return;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  m_pixels.resize(static_cast<std::size_t>(w) * h);
  // Pixels are read once from the memory copy, in rows of w, so later screen changes do not reach
  // the shot.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) m_pixels[static_cast<std::size_t>(y) * w + x] = GetPixel(mem, x, y);
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

std::vector<COLORREF> ScreenShot::In(const RECT& band) const {
  std::vector<COLORREF> out;
  const int w = m_rect.right - m_rect.left;
  // Only the overlap of band and shot is read, converted to the shot's own coordinates; no overlap
  // gives an empty vector.
  for (int y = std::max(band.top, m_rect.top); y < std::min(band.bottom, m_rect.bottom); ++y) {
    for (int x = std::max(band.left, m_rect.left); x < std::min(band.right, m_rect.right); ++x)
      out.push_back(m_pixels[static_cast<std::size_t>(y - m_rect.top) * w + (x - m_rect.left)]);
  }
  return out;
}

bool SaveScreen(const std::wstring& path) {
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
  // A positive height makes a bottom-up DIB, which is the row order a bitmap file stores.
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  // Makes sure the copy has landed in bits before they are read.
  GdiFlush();
  // Rows are padded to 4 bytes; a width of 1366 gives 4098, rounded to 4100.
  const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
  BITMAPFILEHEADER fh{};
  // The bitmap file signature.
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

bool Contains(const std::vector<COLORREF>& pixels, COLORREF c) {
  for (COLORREF p : pixels) {
    if (p == c) return true;
  }
  return false;
}

COLORREF Darkest(const std::vector<COLORREF>& pixels) {
  COLORREF best = RGB(255, 255, 255);
  // Starts above the largest possible sum, so the first pixel always wins. An empty vector gives
  // white, and ties keep the earlier pixel.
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

std::string ColorName(COLORREF c) {
  char s[32];
  // Names colours as text, so that a failed comparison prints readable channels.
  std::snprintf(s, sizeof s, "RGB(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

void SaveScreenshotOncePainted(const wchar_t* name, std::initializer_list<HWND> windows) {
  const wchar_t* dir = _wgetenv(L"TARVO_SCREENSHOTS");
  // Without the variable, the function neither waits nor saves.
  if (!dir) return;
  EXPECT_TRUE(WaitFor([&] {
    for (HWND w : windows) {
      // Null or destroyed windows are skipped rather than failing the wait.
      if (!w || !IsWindow(w)) continue;
      if (PaintPending(w)) return false;
      for (HWND c : Descendants(w))
        if (IsWindowVisible(c) && PaintPending(c)) return false;
    }
    return true;
  })) << "still painting";
  // The screen is saved even when the wait gave up; the failure is only recorded.
  SaveScreen(std::wstring(dir) + L"\\" + name);
}

}  // namespace tarvo::e2e
