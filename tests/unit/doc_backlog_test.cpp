// The backlog at the start: today's logged lines shown as rows to look at, and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/chat/line_judge.h"
#include "core/logs/backlog.h"
#include "core/view/chat_view_model.h"
#include "core/view/doc_chat_source.h"
#include "res/resource.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {
using testing::Sj;

struct Judge : ILineJudge {
  std::vector<std::string> asked;
  int alerts = 0;
  bool Idle() const override { return false; }
  WatchVerdict OnReceivedLine(std::string_view line,
                              const std::optional<ChatRecognizer::ListLine>&) override {
    asked.emplace_back(line);
    return {true, true};
  }
  void Alert(std::int64_t) override { ++alerts; }
};

struct Steps : IUploadStep {
  int count = 0;
  void UploadStep() override { ++count; }
};

struct BacklogDoc : DocFixture {
  ListRecorder lists;
  Judge judge;
  Steps steps;
  std::string path;
  std::string logged;

  // Today's log as the log writes it: a period with a user line, a talk line and a PAGE.
  BacklogDoc() {
    profile.WriteString("Log File", "Folder", "C:\\Logs\\");
    LogSettings settings;
    settings.logFolder = "C:\\Logs\\";
    settings.logFileExt = strings.Load(IDS_LOG_FILE_EXT);
    path = TodayLogPath(settings, clock.Now(), strings);
    logged = "==== Start Log [1998/12/31 22:00:00] ==============================\r\n" +
             Sj(" 123    1  ABC12345 ﾊﾝﾄﾞﾙ") + "\r\n" + Sj("(1,abc)こんばんは") + "\r\n" +
             Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－") + "\r\n" +
             "==== End Log   [1998/12/31 23:00:00] ==============================\r\n";
    files.Files()[path] = logged;
  }
  std::unique_ptr<CTarvoDoc> Start(int maxRows = 3000) {
    auto doc = MakeDoc(maxRows);
    doc->Connect({&lists, &judge, &steps, nullptr});
    return doc;
  }
};

TEST(DocBacklog, ShownDimmedRowsReachNeitherTheLogNorTheListsNorTheWatchNorTheUploads) {
  BacklogDoc f;
  auto doc = f.Start();
  HintRecorder hints;
  doc->AddObserver(&hints);
  EXPECT_EQ(doc->ShowBacklog(), 3);

  std::vector<std::string> expected;
  std::size_t from = 0;
  for (std::size_t lf; (lf = f.logged.find('\n', from)) != std::string::npos; from = lf + 1)
    expected.push_back(f.logged.substr(from, lf + 1 - from));
  expected.push_back(Sj("――― ここまで前回のログ (3 行) ―――") + "\r\n");
  EXPECT_EQ(Rows(*doc), expected);
  for (int i = 0; i < doc->GetRowCount(); ++i) EXPECT_TRUE(doc->IsBacklog(i)) << i;
  EXPECT_EQ(hints.hints, std::vector<int>(expected.size(), kHintRowAppended));

  EXPECT_TRUE(f.lists.calls.empty());
  EXPECT_TRUE(f.judge.asked.empty());
  EXPECT_EQ(f.judge.alerts, 0);
  EXPECT_EQ(f.steps.count, 0);
  EXPECT_EQ(f.files.AppendCalls(), 0);
  EXPECT_EQ(f.files.Files()[f.path], f.logged);

  // The first received line is chat as ever, below the backlog, and the log gets it alone.
  std::string line = "(2,def)hi\r\n";
  doc->ReceiveText(line);
  doc->Shutdown();
  // The line's row and the empty row of the line to come.
  ASSERT_EQ(doc->GetRowCount(), static_cast<int>(expected.size()) + 2);
  EXPECT_FALSE(doc->IsBacklog(static_cast<int>(expected.size())));
  EXPECT_EQ(f.judge.asked, std::vector<std::string>{"(2,def)hi"});
  EXPECT_EQ(f.steps.count, 1);
  const std::string& after = f.files.Files()[f.path];
  ASSERT_TRUE(after.starts_with(f.logged));
  const std::string added = after.substr(f.logged.size());
  EXPECT_NE(added.find("(2,def)hi\r\n"), std::string::npos);
  EXPECT_EQ(added.find(Sj("こんばんは")), std::string::npos) << added;
  doc->RemoveObserver(&hints);
}

TEST(DocBacklog, NothingIsShownWhenOffWithoutALogOrWithoutChat) {
  const struct {
    const char* what;
    std::function<void(BacklogDoc&)> set;
  } cases[] = {
      {"count 0", [](BacklogDoc& f) { f.profile.WriteInt("Log File", "Backlog Lines", 0); }},
      {"logging off", [](BacklogDoc& f) { f.profile.WriteInt("Log File", "Enable", 0); }},
      {"no log today", [](BacklogDoc& f) { f.files.Files().clear(); }},
      {"start and end lines only",
       [](BacklogDoc& f) {
         f.files.Files()[f.path] =
             "==== Start Log [1998/12/31 22:00:00] ==============================\r\n";
       }},
  };
  for (const auto& c : cases) {
    BacklogDoc f;
    c.set(f);
    auto doc = f.Start();
    EXPECT_EQ(doc->ShowBacklog(), 0) << c.what;
    EXPECT_EQ(doc->GetRowCount(), 0) << c.what;
  }
}

TEST(DocBacklog, CountTakesTheNewestLinesAndTheFlagFollowsTrimmedRows) {
  BacklogDoc f;
  f.profile.WriteInt("Log File", "Backlog Lines", 2);
  auto doc = f.Start(/*maxRows=*/4);
  // The PAGE's head and the end line, then the rule.
  EXPECT_EQ(doc->ShowBacklog(), 1);
  ASSERT_EQ(doc->GetRowCount(), 3);
  EXPECT_EQ(
      doc->GetRow(0),
      f.files.Files()[f.path].substr(f.logged.find(Sj("－ JOB"))).substr(0, doc->GetRow(0).size()));
  std::string lines = "one\r\n";
  doc->ReceiveText(lines);
  // Four rows held: the first backlog row went, the others keep their flag; the line's row and
  // the empty row of the next line have none.
  ASSERT_EQ(doc->GetRowCount(), 4);
  EXPECT_TRUE(doc->IsBacklog(0));
  EXPECT_TRUE(doc->IsBacklog(1));
  EXPECT_FALSE(doc->IsBacklog(2));
  EXPECT_FALSE(doc->IsBacklog(3));
  EXPECT_FALSE(doc->IsBacklog(4));
  EXPECT_FALSE(doc->IsBacklog(-1));
}

// Today's log written with a time before each chat line: the rows show the lines without their
// times, each of its own kind.
TEST(DocBacklog, LinesLoggedWithTimesAreShownWithoutThemAndKeepThem) {
  BacklogDoc f;
  f.profile.WriteInt("Color", "Message Back", 0x00FFFF);
  std::string timed;
  std::vector<std::string> expected;
  std::size_t from = 0;
  for (std::size_t lf; (lf = f.logged.find('\n', from)) != std::string::npos; from = lf + 1) {
    const std::string line = f.logged.substr(from, lf + 1 - from);
    timed += (line.starts_with("====") ? "" : "22:30:05\t") + line;
    expected.push_back(line);
  }
  expected.push_back(Sj("――― ここまで前回のログ (3 行) ―――") + "\r\n");
  f.files.Files()[f.path] = timed;
  auto doc = f.MakeDoc();
  DocChatSource source(*doc);
  FixedWidthMeasure measure(6, 14);
  ChatViewModel view(source, source, measure);
  view.OnInitialUpdate();
  EXPECT_EQ(doc->ShowBacklog(), 3);
  EXPECT_EQ(Rows(*doc), expected);
  const DocSettings& s = doc->Settings();
  EXPECT_EQ(view.RowColors(1).back, s.BackColor(LineKind::User));
  EXPECT_EQ(view.RowColors(2).back, 0x00FFFFu);
  // Each logged line keeps its own time for the screen; the start and end lines and the rule
  // have none.
  const LineTime logged = 22 * 3600 + 30 * 60 + 5;
  for (int row = 0; row < doc->GetRowCount(); ++row) {
    const bool framing = expected[static_cast<std::size_t>(row)].starts_with("====") ||
                         row == static_cast<int>(expected.size()) - 1;
    EXPECT_EQ(doc->GetLineTime(row), framing ? kNoLineTime : logged) << row;
  }
}

// Dimmed: the backlog's own text colour on the background of each row's kind.
TEST(DocBacklog, RowsAreDrawnInTheBacklogTextOnTheirKindsBackground) {
  BacklogDoc f;
  f.profile.WriteInt("Color", "Backlog Text", 0x123456);
  f.profile.WriteInt("Color", "Message Back", 0x00FFFF);
  auto doc = f.MakeDoc();  // no watch: the received line keeps its kind's background
  DocChatSource source(*doc);
  FixedWidthMeasure measure(6, 14);
  ChatViewModel view(source, source, measure);
  view.OnInitialUpdate();
  doc->ShowBacklog();
  std::string line = "(2,def)hi\r\n";
  doc->ReceiveText(line);
  const DocSettings& s = doc->Settings();
  // Row 2 is the talk line of the backlog, row 6 the received one.
  EXPECT_EQ(view.RowColors(2), (LineColors{0x123456, 0x00FFFF}));
  EXPECT_EQ(view.RowColors(1), (LineColors{0x123456, s.BackColor(LineKind::User)}));
  EXPECT_EQ(view.RowColors(6), (LineColors{s.TextColor(LineKind::Talk), 0x00FFFF}));
}

}  // namespace
}  // namespace tarvo
