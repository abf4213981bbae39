/*
 * Converts between Shift-JIS bytes and UTF-16 with the platform's two-pass calls: each first asks
 * for the output length, then fills a buffer of exactly that size. Empty input returns at once,
 * before any call is made. ToSjisExact rejects text the code page cannot hold exactly. The window
 * text helpers read a control through the W call and convert from there.
 */
#include "win/framework/text_convert.h"

#include <windows.h>

namespace tarvo::win {

namespace {
constexpr UINT kShiftJis = 932;
}

std::wstring ToWide(std::string_view sjis) {
  if (sjis.empty()) return {};
  int n = MultiByteToWideChar(kShiftJis, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
  // A failed length query (n of zero) gives an empty string rather than a negative size.
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(kShiftJis, 0, sjis.data(), static_cast<int>(sjis.size()), out.data(), n);
  return out;
}

std::string ToSjis(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(kShiftJis, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(kShiftJis, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

std::optional<std::string> ToSjisExact(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  // Without the flag a character that merely looks like one of Shift-JIS (an accented letter, a
  // symbol of another script) would become that one unannounced, and the text would find what
  // the user did not type.
  constexpr DWORD kFlags = WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  const int n = WideCharToMultiByte(kShiftJis, kFlags, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, &defaulted);
  // defaulted is set when any character had no exact form, so the length pass alone already turns
  // such text away.
  if (n <= 0 || defaulted) return std::nullopt;
  std::string out(static_cast<size_t>(n), '\0');
  // The filling pass is checked again: a short write or a default there also gives nothing.
  if (WideCharToMultiByte(kShiftJis, kFlags, wide.data(), static_cast<int>(wide.size()), out.data(),
                          n, nullptr, &defaulted) != n ||
      defaulted)
    return std::nullopt;
  return out;
}

std::wstring WindowTextWide(HWND window) {
  const int n = ::GetWindowTextLengthW(window);
  if (n <= 0) return {};
  // One extra slot for the terminator that GetWindowTextW writes; the resize then keeps only what
  // was copied, which may be less than the length first reported.
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  const int got = ::GetWindowTextW(window, w.data(), n + 1);
  w.resize(static_cast<size_t>(got > 0 ? got : 0));
  return w;
}

std::string WindowTextSjis(HWND window) { return ToSjis(WindowTextWide(window)); }

}  // namespace tarvo::win
