// A log window's colours: its rows are marked by what the log holds, judged as received lines
// are, never by the chat's marks of rows that happen to have the same numbers.
#include "core/logviews/log_line_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/logviews/log_rows.h"
#include "core/watch/line_watch.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {
using testing::Sj;

WatchSettings Words(std::vector<std::string> words) {
  WatchSettings s;
  s.words = std::move(words);
  s.wordsSet = true;
  return s;
}

TEST(LogLineKinds, TheLogsOwnLinesAreMarkedAndTheChatsMarksStayInTheChat) {
  DocFixture f;
  std::unique_ptr<CTarvoDoc> doc = f.MakeDoc();
  // The chat marks its first rows, and its watch has learnt that the user is "me".
  LineWatch live(doc->Recognizer(), f.clock, Words({"taro", "Log"}));
  doc->Connect({.judge = &live});
  live.NoteTyped("taro here\r");
  std::string chat = "(2,me)taro here\r\n(1,jiro)taro\r\n(1,jiro)taro\r\n(1,jiro)taro\r\n";
  doc->ReceiveText(chat);
  ASSERT_EQ(live.OwnHandle(), "me");
  ASSERT_TRUE(doc->IsMarked(1) && doc->IsMarked(2));

  const std::string log =
      "==== Start Log [2024/01/01 10:00:00] =====\r\n"  // a frame line, though it holds "Log"
      "(1,aki)hello\r\n"
      "(2,me)taro here\r\n"  // the user's own line: not known in a log, so marked
      "(3,ken)" +
      std::string(70, 'x') + "taro across the wrap\r\n" +
      Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－\r\n") +
      "how are you\r\n"  // the message of the PAGE above
      "(4,yui)bye\r\n"
      "==== End Log   [2024/01/01 11:00:00] =====\r\n";
  MemoryReadFile file(log);
  LogRows rows;
  LoadLogRows(file, 0, rows);
  LogLineKinds kinds(*doc);
  kinds.MarkRows(rows, live.Settings());
  std::string marks;
  for (int r = 0; r < rows.GetRowCount(); ++r) marks += kinds.MarkedBack(r) ? '*' : '.';
  EXPECT_EQ(marks, "..*****..");
  EXPECT_EQ(kinds.MarkedBack(2), doc->Settings().watchBack);

  // Nothing watched: nothing marked.
  WatchSettings none = Words({});
  none.privateMessages = false;
  kinds.MarkRows(rows, none);
  for (int r = 0; r < rows.GetRowCount(); ++r) EXPECT_FALSE(kinds.MarkedBack(r)) << r;
  doc->Connect({});
}

}  // namespace
}  // namespace tarvo
