// Tarvo95 started in an English locale, where the default GUI font has no Japanese characters,
// still draws Japanese as glyphs rather than boxes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

// Sets a variable of this process's environment, which a program started now inherits, and puts
// the old value back when it goes.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const wchar_t* name, const wchar_t* value) : m_name(name) {
    const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n > 0) {
      std::wstring old(n, L'\0');
      old.resize(GetEnvironmentVariableW(name, old.data(), n));
      m_old = old;
    }
    SetEnvironmentVariableW(name, value);
  }
  ~EnvironmentVariable() { SetEnvironmentVariableW(m_name, m_old ? m_old->c_str() : nullptr); }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const wchar_t* m_name;
  std::optional<std::wstring> m_old;
};

class EnglishLocale : public ChatWindowTest {
 protected:
  void SetUp() override {
    // Wine takes the locale of the programs it starts from these.
    EnvironmentVariable lang(L"LANG", L"en_US.UTF-8");
    EnvironmentVariable all(L"LC_ALL", L"en_US.UTF-8");
    ChatWindowTest::SetUp();
  }
};

// Rows of pixels of a shot, each a whole row across the pane.
using Rows = std::vector<std::vector<COLORREF>>;

Rows RowsOf(const ScreenShot& shot, const RECT& r) {
  Rows rows;
  for (int y = r.top; y < r.bottom; ++y) rows.push_back(shot.In(RECT{r.left, y, r.right, y + 1}));
  return rows;
}

bool Blank(const std::vector<COLORREF>& row, COLORREF background) {
  for (COLORREF p : row) {
    if (p != background) return false;
  }
  return true;
}

// The lines `a` rows apart, each `n` rows long, are alike.
bool Alike(const Rows& rows, int a, int b, int n) {
  if (b + n > static_cast<int>(rows.size())) return false;
  for (int i = 0; i < n; ++i) {
    if (rows[a + i] != rows[b + i]) return false;
  }
  return true;
}

TEST_F(EnglishLocale, JapaneseRowsAreDrawnAsGlyphsNotBoxes) {
  // A character the font lacks is drawn as one box whatever it is, so two rows of different
  // Japanese characters, as many on each, look the same. The first two rows are the same text:
  // the distance at which the second repeats the first is the row height, found without knowing
  // the font. The short third row keeps its ink low, clear of the fourth's top.
  const std::string first = Sj("漢字の表示を確かめる"), other = Sj("国語で書いた文を読む");
  DeliverLines({first, first, ".", other});
  const RECT pane = PaneRows::Of(parts.livePane).client;
  std::optional<ScreenShot> shot;
  int top = -1, height = 0;
  Rows rows;
  // Taken again until the rows show, or the wait is over.
  const bool found = WaitFor([&] {
    shot.emplace(pane);
    rows = RowsOf(*shot, pane);
    if (rows.empty() || rows.front().empty()) return false;
    // The top left corner is within the blank margin.
    const COLORREF background = rows.front().front();
    top = -1;
    for (int y = 0; y < static_cast<int>(rows.size()) && top < 0; ++y) {
      if (!Blank(rows[y], background)) top = y;
    }
    if (top < 0) return false;
    for (height = 4; height < 200; ++height) {
      if (Alike(rows, top, top + height, height)) return true;
    }
    return false;
  });
  if (!found) SaveScreen(folder.File(L"screen.bmp"));
  ASSERT_TRUE(found) << "no row repeats the first one";
  EXPECT_FALSE(Alike(rows, top, top + 3 * height, height))
      << "two rows of different Japanese characters look the same: boxes";
  if (HasFailure()) SaveScreen(folder.File(L"screen.bmp"));
}

}  // namespace
}  // namespace tarvo::e2e
