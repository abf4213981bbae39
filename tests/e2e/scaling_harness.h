// What the scaling suites share: the screen DPI of the worker's prefix set for the programs
// started after it, the controls of a dialog that overlap, and a length checked against its
// 96-DPI length times the scaling.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {

// The text and background of talk lines, a colour nothing else on the window has: the height of
// a chat row is the height of the band its text paints.
inline constexpr COLORREF kRowMarker = RGB(255, 0, 255);
inline constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// The screen DPI of this worker's prefix, put back as it was at the end: the suites that run
// after this one on the same worker start at the scaling they always had.
class ScreenDpi {
 public:
  ScreenDpi() {
    DWORD value = 0, size = sizeof(value), type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, &type, &value,
                     &size) == ERROR_SUCCESS)
      m_previous = value;
  }
  ~ScreenDpi() {
    if (m_previous) {
      Set(static_cast<int>(*m_previous));
    } else {
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, L"LogPixels");
        RegCloseKey(key);
      }
    }
  }
  static void Set(int dpi) {
    const DWORD value = static_cast<DWORD>(dpi);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &value,
                              sizeof(value)),
              ERROR_SUCCESS);
  }

 private:
  std::optional<DWORD> m_previous;
};

// Any two controls of a dialog that overlap (group boxes hold others and are left out, and an
// up-down control sits on the edge of the box it steps).
inline bool Paired(HWND a, HWND b) {
  auto steps = [](HWND updown, HWND buddy) {
    return ClassNameOf(updown) == UPDOWN_CLASSW &&
           reinterpret_cast<HWND>(SendMessageW(updown, UDM_GETBUDDY, 0, 0)) == buddy;
  };
  return steps(a, b) || steps(b, a);
}

inline std::vector<std::string> Overlaps(HWND dialog) {
  std::vector<std::pair<HWND, RECT>> controls;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    if (ClassNameOf(c) == L"Button" && (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
      continue;
    controls.emplace_back(c, WindowRect(c));
  }
  std::vector<std::string> found;
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      RECT both{};
      if (IntersectRect(&both, &controls[i].second, &controls[j].second) &&
          !Paired(controls[i].first, controls[j].first))
        found.push_back(std::to_string(GetDlgCtrlID(controls[i].first)) + " and " +
                        std::to_string(GetDlgCtrlID(controls[j].first)));
    }
  return found;
}

// Within two pixels of the 96-DPI height times the scaling.
inline void ExpectScaled(int measured, int at96, int dpi, const char* what) {
  const int wanted = at96 * dpi / 96;
  EXPECT_LE(std::abs(measured - wanted), 2)
      << what << " is " << measured << " at " << dpi << " DPI, " << at96 << " at 96";
}

}  // namespace tarvo::e2e
