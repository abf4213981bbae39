// The frame's list of parts, run for real in a frame of the test's own: the command route and a
// change of DPI follow the order the parts were added in, a part whose commands act on the focus
// comes first only while the focus is in its window, and a part without commands is passed over.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/text/string_table.h"
#include "win/framework/command.h"
#include "win/framework/frame.h"
#include "win/framework/frame_part.h"
#include "win/framework/window.h"

namespace tarvo::e2e {
namespace {

using tarvo::win::CommandTable;
using tarvo::win::CommandTarget;
using tarvo::win::FramePart;
using tarvo::win::FrameWindow;
using tarvo::win::Window;

constexpr UINT kShared = 0xE101;  // a command every part answers

// A part with one command that says who ran it, and the DPIs it was told.
class Part : public FramePart {
 public:
  Part(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {
    m_commands.Add({kShared, [this] { m_log.push_back(m_name); }});
  }
  CommandTarget* Commands() override { return &m_commands; }
  void SetDpi(int dpi) override { m_log.push_back(m_name + " " + std::to_string(dpi)); }

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
  CommandTable m_commands;
};

// A part whose commands act in its own window, a child of the frame that can take the focus.
class FocusPart : public Part {
 public:
  using Part::Part;
  const Window* CommandFocus() const override { return &window; }
  Window window;
};

// A part with nothing to say on the route.
class Silent : public FramePart {};

class NoStrings : public IStringTable {
 public:
  std::string Load(unsigned) const override { return {}; }
};

TEST(FrameParts, TheRouteAndTheDpiFollowTheOrderOfTheParts) {
  WNDCLASSEXW wc{};
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"TarvoTestPartsFrame";
  ASSERT_TRUE(Window::RegisterWindowClass(wc));
  WNDCLASSEXW child = wc;
  child.lpszClassName = L"TarvoTestPartsChild";
  ASSERT_TRUE(Window::RegisterWindowClass(child));

  NoStrings strings;
  FrameWindow frame(strings);
  std::vector<std::string> log;
  FocusPart input("input", log);
  Part first("first", log);
  Silent silent;
  Part second("second", log);
  // The focus part is added first, yet comes after the others while the focus is elsewhere.
  frame.AddPart(input);
  frame.AddPart(first);
  frame.AddPart(silent);
  frame.AddPart(second);
  ASSERT_TRUE(frame.LoadFrame(0, wc.lpszClassName, L"parts", WS_OVERLAPPEDWINDOW));
  ShowWindow(frame.Hwnd(), SW_SHOWNORMAL);
  const RECT r{0, 0, 50, 20};
  ASSERT_TRUE(input.window.CreateEx(0, child.lpszClassName, L"", WS_CHILD | WS_VISIBLE, r,
                                    frame.Hwnd(), 1));
  SetFocus(frame.Hwnd());

  const std::vector<CommandTarget*> away = frame.CommandRoute();
  ASSERT_EQ(away.size(), 4u) << "the frame and three parts with commands";
  EXPECT_EQ(away[0], &frame);
  EXPECT_EQ(away[1], first.Commands());
  EXPECT_EQ(away[2], second.Commands());
  EXPECT_EQ(away[3], input.Commands());
  EXPECT_TRUE(frame.ExecuteCommand(kShared));

  SetFocus(input.window.Hwnd());
  ASSERT_EQ(GetFocus(), input.window.Hwnd());
  const std::vector<CommandTarget*> focused = frame.CommandRoute();
  ASSERT_EQ(focused.size(), 4u);
  EXPECT_EQ(focused[0], input.Commands());
  EXPECT_EQ(focused[1], &frame);
  EXPECT_EQ(focused[2], first.Commands());
  EXPECT_EQ(focused[3], second.Commands());
  EXPECT_TRUE(frame.ExecuteCommand(kShared));

  // Windows tells a window of a new DPI with the rectangle it suggests.
  RECT suggested{};
  GetWindowRect(frame.Hwnd(), &suggested);
  SendMessageW(frame.Hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(frame.Dpi(), 144);

  EXPECT_EQ(log,
            (std::vector<std::string>{"first", "input", "input 144", "first 144", "second 144"}));
  DestroyWindow(frame.Hwnd());
}

}  // namespace
}  // namespace tarvo::e2e
