// Links in the chat as the user meets them: drawn in the link colour, opened whole by the
// system's handler of web addresses on a double-click, and anything but a web address never
// opened.
#include <windows.h>
// (windows.h first)
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/tarvo_fixture.h"
#include "tests/e2e/view_harness.h"

namespace tarvo::e2e {
namespace {

constexpr COLORREF kLinkBlue = RGB(0, 0, 255);

// Makes the recorder beside this test program the handler of http and https addresses while it
// lives, where the system looks for a protocol's handler, and puts back what was there before.
class WebOpener {
 public:
  WebOpener() {
    const std::wstring exe = BesideTestProgram(L"open-recorder.exe");
    for (const wchar_t* scheme : {L"http", L"https"}) {
      const std::wstring command = std::wstring(scheme) + L"\\shell\\open\\command";
      m_old.push_back({command, ClassesRootValue(command)});
      SetClassesRootValue(scheme, L"URL Protocol", L"");
      SetClassesRootValue(command, nullptr, L"\"" + exe + L"\" \"%1\"");
    }
  }
  ~WebOpener() {
    for (const auto& [key, value] : m_old) {
      if (value)
        SetClassesRootValue(key, nullptr, *value);
      else
        RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    }
  }
  WebOpener(const WebOpener&) = delete;
  WebOpener& operator=(const WebOpener&) = delete;

 private:
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> m_old;
};

class Links : public ChatWindowTest {
 protected:
  void SetUp() override {
    // The program, and the recorder it starts, take the record's name from the environment
    // they start with.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    record = std::wstring(temp) + L"tarvo-links-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(GetTickCount()) + L".txt";
    SetEnvironmentVariableW(L"TARVO_OPEN_RECORD", record.c_str());
    ChatWindowTest::SetUp();
  }
  void TearDown() override {
    ChatWindowTest::TearDown();
    SetEnvironmentVariableW(L"TARVO_OPEN_RECORD", nullptr);
    DeleteFileW(record.c_str());
  }
  // The command lines the recorder was started with, one a link opened.
  std::vector<std::string> Opened() const {
    std::vector<std::string> lines;
    const std::string text = ReadFileBytes(record).value_or("");
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(text.substr(at, end - at));
    return lines;
  }
  // The screen x of the first pixel of the link colour in document row `row` of the live pane,
  // waited for until it is drawn.
  std::optional<LONG> LinkStart(const PaneRows& rows, int row) const {
    std::optional<LONG> x;
    const RECT band = rows.Band(row);
    WaitFor([&] {
      const ScreenShot shot(band);
      const auto& pixels = shot.Pixels();
      const LONG width = band.right - band.left;
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == kLinkBlue) {
          const LONG column = static_cast<LONG>(i % static_cast<std::size_t>(width));
          if (!x || band.left + column < *x) x = band.left + column;
        }
      }
      return x.has_value();
    });
    return x;
  }
  void DoubleClick(POINT p) const {
    MouseTo(p);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
  }

  std::wstring record;
  WebOpener opener;
};

TEST_F(Links, ALinkIsDrawnInTheLinkColourAndADoubleClickOpensItWhole) {
  const std::string address = "https://example.test/path?q=a&r=%41#top";
  DeliverLines({Sj("(1,ﾊﾝﾄﾞﾙ)「") + address + Sj("」を参照"), Sj("(1,ﾊﾝﾄﾞﾙ)リンクのない行")});
  const PaneRows rows = PaneRows::Of(parts.livePane);
  const auto x = LinkStart(rows, 0);
  ASSERT_TRUE(x) << "no pixel of the link colour in the row";
  // A line without a link has none, and the link's row keeps its text colour around the link.
  EXPECT_FALSE(Contains(ScreenShot(rows.Band(1)).Pixels(), kLinkBlue));
  EXPECT_EQ(ColorName(Darkest(ScreenShot(rows.Band(1)).Pixels())),
            ColorName(GetSysColor(COLOR_WINDOWTEXT)));
  SaveScreenshotOncePainted(L"links.png", {frame});

  DoubleClick(rows.At(*x - rows.client.left + 4, 0));
  ASSERT_TRUE(WaitFor([&] { return !Opened().empty(); })) << "the handler was not started";
  const auto opened = Opened();
  ASSERT_EQ(opened.size(), 1u);
  // The address stands whole as the handler's one argument.
  EXPECT_TRUE(opened[0].ends_with("\"" + address + "\"")) << opened[0];
}

TEST_F(Links, AnythingButAWebAddressOpensNothing) {
  DeliverLines({"file:///C:/windows/system32/notepad.exe", "javascript:alert(1)",
                "\\\\server\\share\\run.exe", "http://example.test/barrier"});
  const PaneRows rows = PaneRows::Of(parts.livePane);
  const auto barrier = LinkStart(rows, 3);
  ASSERT_TRUE(barrier);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(Contains(ScreenShot(rows.Band(row)).Pixels(), kLinkBlue));
    DoubleClick(rows.At(12, row));
  }
  // The barrier: a web link opened after them is the first the handler is started with.
  DoubleClick(rows.At(*barrier - rows.client.left + 4, 3));
  ASSERT_TRUE(WaitFor([&] { return !Opened().empty(); })) << "the barrier link was not opened";
  EXPECT_TRUE(Opened()[0].ends_with("\"http://example.test/barrier\"")) << Opened()[0];
}

}  // namespace
}  // namespace tarvo::e2e
