// The last-read marker as the document feeds it and the panes draw it: only received lines are
// told, each by its first row, and the rule is drawn along that row's top in its own colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/logs/backlog.h"
#include "core/view/chat_view_model.h"
#include "core/view/doc_chat_source.h"
#include "core/view/unread_marker.h"
#include "res/resource.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {

struct Arrivals : IReceivedLines {
  std::vector<std::int64_t> ids;
  void OnLineReceived(std::int64_t lineId) override { ids.push_back(lineId); }
};

TEST(DocUnread, OnlyReceivedLinesAreToldByTheirFirstRowAndTheRuleIsDrawnAboveIt) {
  DocFixture f;
  f.profile.WriteString("Log File", "Folder", "C:\\Logs\\");
  f.profile.WriteInt("Color", "Unread Rule", 0x2040C0);
  LogSettings settings;
  settings.logFolder = "C:\\Logs\\";
  settings.logFileExt = f.strings.Load(IDS_LOG_FILE_EXT);
  f.files.Files()[TodayLogPath(settings, f.clock.Now(), f.strings)] = "(1,abc)earlier\r\n";
  auto doc = f.MakeDoc();
  Arrivals arrivals;
  doc->Connect({.received = &arrivals});
  DocChatSource source(*doc);
  UnreadMarker marker;
  source.SetUnreadMarker(&marker);
  FixedWidthMeasure measure(6, 14);
  ChatViewModel view(source, source, measure);
  view.OnInitialUpdate();
  view.OnSize(600, 14 * 10);

  doc->ShowBacklog();  // the old line and the rule: not told
  std::string own = "own line\r\n";
  doc->InsertLines(own);  // the program's own: not told
  ASSERT_TRUE(arrivals.ids.empty());
  const int before = doc->GetRowCount();

  marker.OnSightChanged({.windowActive = false});
  // A line of two rows, then one of one row, in blocks that cut the first line.
  std::string text = "(2,def)" + std::string(150, 'x');
  doc->ReceiveText(text);
  text += "\r\n(2,def)short\r\n";
  doc->ReceiveText(text);
  for (std::int64_t id : arrivals.ids) marker.OnLineArrived(id);
  ASSERT_EQ(arrivals.ids, (std::vector<std::int64_t>{doc->RowId(before), doc->RowId(before + 2)}));

  ASSERT_LE(doc->GetRowCount(), view.VisibleRowCount());
  for (int row = 0; row < doc->GetRowCount(); ++row) {
    const RowPaint paint = view.DescribeRow(row - view.Top());
    EXPECT_EQ(paint.ruleAbove.value_or(0), row == before ? 0x2040C0u : 0u) << row;
  }
}

}  // namespace
}  // namespace tarvo
