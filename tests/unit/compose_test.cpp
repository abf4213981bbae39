/*
 * Tests the line-composing helpers in four table- or step-driven cases. DecideLineTarget picks a
 * plain, page or send target from each list's triggers and the Shift and Ctrl state, and drops the
 * leading blanks a trigger takes. ComposePrivateMessage builds the echo shown locally and the line
 * sent. EchoPart cuts the echo at a line-break escape, and ComposePlainLine expands escapes and
 * adds a CR.
 */
#include "core/input/compose.h"

#include <gtest/gtest.h>

#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {
using testing::Sj;

TEST(Compose, TriggersDecideTheTargetAndTakeTheirBlanks) {
  // The braces fill the blank, Shift and Ctrl triggers in that order, as the case names bear out.
  const PrivateTriggers off{};
  const PrivateTriggers blank{true, false, false};
  const PrivateTriggers shift{false, true, false};
  const PrivateTriggers ctrl{false, false, true};
  const std::string wide = Sj("　");
  // When both lists match, page wins, yet a send blank trigger still takes one more blank. That is
  // why "  hi" becomes " hi" with Shift for page and blank for send, and "hi" when both use the
  // blank trigger.
  struct Case {
    const char* name;
    std::string line;
    PrivateTriggers page, send;
    bool shiftDown, ctrlDown;
    LineTarget target;
    std::string text;
  } cases[] = {
      {"plain", "hi", blank, off, false, false, LineTarget::kPlain, "hi"},
      {"half blank", " hi", blank, off, false, false, LineTarget::kPage, "hi"},
      {"half then full blank", " " + wide + "hi", blank, off, false, false, LineTarget::kPage,
       "hi"},
      {"full blank alone", wide + "hi", blank, off, false, false, LineTarget::kPage, "hi"},
      {"two half blanks lose one", "  hi", blank, off, false, false, LineTarget::kPage, " hi"},
      {"both lists, one blank", " hi", blank, blank, false, false, LineTarget::kPage, "hi"},
      {"both lists, two blanks", "  hi", blank, blank, false, false, LineTarget::kPage, "hi"},
      {"blank trigger off", " hi", off, off, false, false, LineTarget::kPlain, " hi"},
      {"send by blank", " hi", off, blank, false, false, LineTarget::kSend, "hi"},
      {"shift", "hi", off, shift, true, false, LineTarget::kSend, "hi"},
      {"shift not down", "hi", off, shift, false, true, LineTarget::kPlain, "hi"},
      {"ctrl for page, shift for send", "hi", ctrl, shift, true, true, LineTarget::kPage, "hi"},
      {"send takes blanks after page", "  hi", shift, blank, true, false, LineTarget::kPage, " hi"},
      {"empty line", "", blank, blank, true, true, LineTarget::kPlain, ""},
  };
  // Each case name goes into the failure message, so a broken table row is named.
  for (const auto& c : cases) {
    LineDecision d = DecideLineTarget(c.line, c.page, c.send, c.shiftDown, c.ctrlDown);
    EXPECT_EQ(d.target, c.target) << c.name;
    EXPECT_EQ(d.text, c.text) << c.name;
  }
}

// The echo puts the command and the message on separate CRLF lines. The sent form joins them with
// one space and ends with a lone CR. Escapes such as \t are expanded only in the message text.
TEST(Compose, PrivateMessageEchoAndSentLine) {
  PrivateMessage m = ComposePrivateMessage("/PAGE 123", "X", "", "");
  EXPECT_EQ(m.echo, "/PAGE 123\r\nX\r\n");
  EXPECT_EQ(m.send, "/PAGE 123 X\r");
  // Prefix and suffix go out unchanged: a backslash in them is no escape.
  m = ComposePrivateMessage("/PAGE 123", "a\\tb", "[PAGE,*] ", "\\n");
  EXPECT_EQ(m.echo, "/PAGE 123\r\n[PAGE,*] a\tb\\n\r\n");
  EXPECT_EQ(m.send, "/PAGE 123 [PAGE,*] a\tb\\n\r");
  // The echo ends where the first sent line ends; the whole text is sent.
  m = ComposePrivateMessage("/SEND ABC12345", "one\\rtwo", "<", ">");
  EXPECT_EQ(m.echo, "/SEND ABC12345\r\n<one>\r\n");
  EXPECT_EQ(m.send, "/SEND ABC12345 <one\rtwo>\r");
}

TEST(Compose, EchoStopsOnlyAtALineBreakEscape) {
  struct Case {
    std::string text, echo;
  } cases[] = {
      {"one\\rtwo", "one"},   {"one\\Rtwo", "one\\Rtwo"},  // upper-case R does not cut the echo
      {"a\\\\rb", "a\\\\rb"},                              // an escaped backslash and a plain r
      {"a\\x\\rb", "a\\x"},   {Sj("ソr\\rx"), Sj("ソr")},  // the trail byte of ソ is no backslash
      {"end\\", "end\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(EchoPart(c.text), c.echo) << c.text;
}

// An empty line yields an empty string, with no CR added.
TEST(Compose, PlainLine) {
  EXPECT_EQ(ComposePlainLine("a\\rb"), "a\rb\r");
  EXPECT_EQ(ComposePlainLine(" x\\\\"), " x\\\r");
  EXPECT_EQ(ComposePlainLine(""), "");
}

}  // namespace
}  // namespace tarvo
