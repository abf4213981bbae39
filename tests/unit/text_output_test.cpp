// Where a command's text goes: sent with its escapes expanded when it ends in the send mark,
// otherwise put into the input line as typed.
#include "core/frame/text_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo {
namespace {

struct Recorder : ITextSender, IInputLine {
  std::vector<std::string> events;
  bool delivers = true;
  bool SendText(const std::string& text) override {
    events.push_back("send " + text);
    return delivers;
  }
  void InsertText(const std::string& text) override { events.push_back("insert " + text); }
  void FocusInputLine() override {}
  std::string GetLine() const override { return {}; }
  std::string TakeLine() override { return {}; }
};

TEST(TextOutput, SendMarkSendsExpandedAnythingElseIsInsertedAsTyped) {
  struct Case {
    const char* text;
    std::vector<std::string> events;
  } cases[] = {
      {"/W %j\\r", {"send /W %j\r"}},    {"a\\tb\\r", {"send a\tb\r"}},
      {"/W \\r ", {"insert /W \\r "}},  // the mark only counts at the very end
      {"hello\\n", {"insert hello\\n"}}, {"", {}},
  };
  for (const Case& c : cases) {
    Recorder r;
    TextOutput out(r, r);
    out.SendOrInsert(c.text);
    EXPECT_EQ(r.events, c.events) << c.text;
  }
}

TEST(TextOutput, AnEmptyTextNeedsNoTerminalAndCountsAsSent) {
  Recorder r;
  r.delivers = false;
  TextOutput out(r, r);
  EXPECT_TRUE(out.SendText(""));
  EXPECT_FALSE(out.SendText("x\r"));
  EXPECT_EQ(r.events, (std::vector<std::string>{"send x\r"}));
}

}  // namespace
}  // namespace tarvo
