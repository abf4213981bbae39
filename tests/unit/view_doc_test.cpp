// The chat view model over the real chat document: colours from the document's formats and
// colour settings, and the update hints as the document sends them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/view/chat_view_model.h"
#include "core/view/doc_chat_source.h"
#include "core/view/scroll_batch.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {
using testing::Sj;

struct ViewObserver : IDocObserver {
  explicit ViewObserver(ChatViewModel& v) : view(v) {}
  void OnDocUpdate(int hint) override { view.OnUpdate(hint); }
  ChatViewModel& view;
};

void Receive(CTarvoDoc& doc, std::string text) { doc.ReceiveText(text); }

TEST(ViewOverDoc, RowsTakeTheColoursOfTheirLineKind) {
  DocFixture f;
  auto doc = f.MakeDoc();
  DocChatSource source(*doc);
  FixedWidthMeasure measure(6, 14);
  ChatViewModel view(source, source, measure);
  view.OnInitialUpdate();
  view.OnSize(600, 300);

  Receive(*doc, "(1,abc)" + std::string(100, 't') + "\r\n");                            // rows 0-1
  Receive(*doc, Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－") + "\r\n");  // 2
  Receive(*doc, "hello there\r\n");                                                     // 3
  Receive(*doc, "plain\r\n");                                                           // 4
  Receive(*doc, "/page 123\r\nlower case command\r\nunfinished");                       // 5-7
  const DocSettings& s = doc->Settings();
  const LineColors talk{s.TextColor(LineKind::Talk), s.BackColor(LineKind::Talk)};
  const LineColors page{s.TextColor(LineKind::ReceivedPage), s.BackColor(LineKind::ReceivedPage)};
  const LineColors sent{s.TextColor(LineKind::SentPage), s.BackColor(LineKind::SentPage)};
  const LineColors other{s.TextColor(LineKind::Other), s.BackColor(LineKind::Other)};
  ASSERT_NE(talk, page);
  ASSERT_NE(page, sent);
  ASSERT_NE(page, other);
  const LineColors expected[] = {talk, talk, page, page, other, sent, sent, other};
  ASSERT_EQ(doc->GetRowCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(view.RowColors(i), expected[i]) << i;
  EXPECT_EQ(view.DefaultBack(), s.BackColor(LineKind::Other));
}

TEST(ViewOverDoc, PanesStayInStepWithAFullStore) {
  DocFixture f;
  auto doc = f.MakeDoc(30);
  DocChatSource source(*doc);
  FixedWidthMeasure measure(6, 14);
  ChatViewModel live(source, source, measure), back(source, source, measure);
  live.SetSelectable(false);
  live.SetScrollBar(false);
  back.SetAutoFollow(false);
  ViewObserver liveObserver(live), backObserver(back);
  doc->AddObserver(&liveObserver);
  doc->AddObserver(&backObserver);
  for (ChatViewModel* v : {&live, &back}) {
    v->OnInitialUpdate();
    v->OnSize(600, 300);
  }
  for (int i = 0; i < 29; ++i) Receive(*doc, "line" + std::to_string(i) + "\r\n");
  back.ScrollToEnd();
  back.OnVScroll(ScrollRequest::ThumbTrack, 4);
  const std::string shown = back.DescribeRow(0).text;
  ASSERT_EQ(shown, "line4 ");

  // Each line now appends a row and drops the first: the back-scroll pane keeps its text in
  // place while it can, the live pane keeps the newest rows at the bottom.
  for (int i = 29; i < 32; ++i) {
    Receive(*doc, "line" + std::to_string(i) + "\r\n");
    EXPECT_EQ(back.DescribeRow(0).text, shown);
    EXPECT_EQ(live.Top(), doc->GetRowCount() - 21);
    EXPECT_EQ(live.Last(), doc->GetRowCount() - 1);
    EXPECT_EQ(live.Caret(), live.EndOfText());
  }
  EXPECT_EQ(back.Top(), 1);
  EXPECT_EQ(back.Last(), 29);
  doc->RemoveObserver(&liveObserver);
  doc->RemoveObserver(&backObserver);
}

// The pane's pixels, one entry per screen row, changed only the way the window changes them:
// gathered moves of the text area and repaints of the rows the model names. A row moved in from
// below without being repainted shows as "?".
struct SimulatedPane : IDocObserver {
  explicit SimulatedPane(ChatViewModel& v) : view(v) {}
  void OnDocUpdate(int hint) override { Take(view.OnUpdate(hint)); }
  void Take(const ViewActions& a) {
    if (a.invalidateAll) {
      all = true;
      batch.Clear();
    } else if (!all) {
      batch.Add(a, view.LineHeight());
    }
  }
  std::string Draw(int r) {
    const RowPaint p = view.DescribeRow(r);
    return p.text + "|" + std::to_string(p.colors.text) + "/" + std::to_string(p.colors.back);
  }
  void Paint() {
    const int page = view.VisibleRowCount();
    screen.resize(page, "?");
    const ScrollBatch::Step step = batch.Take();
    if (all || step.all) {
      for (int r = 0; r < page; ++r) screen[r] = Draw(r);
      all = false;
      return;
    }
    const int rows = step.dy / view.LineHeight();
    ASSERT_EQ(step.dy % view.LineHeight(), 0);
    if (rows > 0) {
      ASSERT_EQ(step.area, view.TextArea());
      screen.erase(screen.begin(), screen.begin() + rows);
      screen.resize(page, "?");
    }
    if (step.band) {
      const auto [first, end] = view.ScreenRowsBetween(step.band->top, step.band->bottom);
      for (int r = first; r < end; ++r) screen[r] = Draw(r);
    }
  }
  ChatViewModel& view;
  ScrollBatch batch;
  bool all = true;
  std::vector<std::string> screen;
};

// A lead byte alone at the end of a row is a character of its own until its trail byte comes and
// the row is made again; a selection that ended after it now ends at the character's start.
TEST(ViewOverDoc, SelectionEndInsideACharacterOfARowMadeAgainGoesToItsStart) {
  DocFixture f;
  auto doc = f.MakeDoc();
  DocChatSource source(*doc);
  FixedWidthMeasure measure(6, 14);
  ChatViewModel view(source, source, measure);
  view.SetAutoFollow(false);
  ViewObserver observer(view);
  doc->AddObserver(&observer);
  view.OnInitialUpdate();
  view.OnSize(600, 300);
  const std::string kanji = Sj("漢");
  std::string buffer = "before\n" + std::string(79, 'a') + kanji.substr(0, 1);
  doc->ReceiveText(buffer);
  view.OnLButtonDown({view.LeftMargin() + 1, view.TopOffset() + 14 + 1});
  view.OnMouseMove({view.LeftMargin() + 80 * 6 + 1, view.TopOffset() + 14 + 1});
  view.OnLButtonUp({view.LeftMargin() + 80 * 6 + 1, view.TopOffset() + 14 + 1});
  ASSERT_EQ(view.GetSelectedText(false), std::string(79, 'a') + kanji.substr(0, 1));
  buffer += kanji.substr(1) + "z";
  doc->ReceiveText(buffer);
  ASSERT_EQ(doc->GetRow(1), std::string(79, 'a') + kanji);
  EXPECT_EQ(view.End().column, 79);
  EXPECT_EQ(view.GetSelectedText(false), std::string(79, 'a'));
}

TEST(ViewOverDoc, AFloodShowsTheSameRowsAsRepaintingEverything) {
  // Lines of every kind, some wrapping over several rows with double-byte characters across the
  // wrap column, delivered in blocks cut anywhere, into a full store of 40 rows; the pane is
  // painted after every block, or only after several.
  const std::string talkTail = Sj("、まだ続きます");
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) {
    switch (i % 6) {
      case 0:
        lines.push_back("(1,abc)" + std::string(i % 7, 'x') + " #" + std::to_string(i));
        break;
      case 1: {
        std::string l = "(2,def)";
        for (int k = 0; k < i % 17; ++k) l += talkTail;
        lines.push_back(l);
        break;
      }
      case 2:
        lines.push_back(Sj("－ JOB番号123のユーザー(ABC12345)からメッセージです－"));
        break;
      case 3:
        lines.push_back("message text " + std::to_string(i));
        break;
      default:
        lines.push_back(std::string(i % 200, 'a' + i % 26));
        break;
    }
  }
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";

  for (int paintEvery : {1, 3}) {
    DocFixture f;
    auto doc = f.MakeDoc(40);
    DocChatSource source(*doc);
    FixedWidthMeasure measure(6, 14);
    ChatViewModel live(source, source, measure);
    live.SetSelectable(false);
    live.SetScrollBar(false);
    SimulatedPane pane(live);
    doc->AddObserver(&pane);
    live.OnInitialUpdate();
    pane.Take(live.OnSize(600, 300));
    std::string buffer;
    std::size_t pos = 0;
    unsigned state = 12345;
    for (int block = 0; pos < text.size(); ++block) {
      state = state * 1103515245 + 12345;
      const std::size_t n = std::min<std::size_t>(1 + (state >> 8) % 400, text.size() - pos);
      buffer.append(text, pos, n);
      pos += n;
      doc->ReceiveText(buffer);
      if (block % paintEvery != 0) continue;
      pane.Paint();
      for (int r = 0; r < live.VisibleRowCount(); ++r) {
        ASSERT_EQ(pane.screen[r], pane.Draw(r))
            << "screen row " << r << ", block " << block << ", paint every " << paintEvery;
      }
    }
    doc->RemoveObserver(&pane);
  }
}

// A file loaded or a new document replaces the rows as a whole: both panes start over at the end
// of the new rows, whatever they showed or had selected, and nothing of the old rows stays on
// the screen.
TEST(ViewOverDoc, PanesStartOverAtTheEndOfRowsThatReplacedTheirs) {
  DocFixture f;
  std::string file;
  for (int i = 0; i < 40; ++i) file += "file" + std::to_string(i) + "\r\n";
  f.files.Files()["old.txt"] = file;
  auto doc = f.MakeDoc();
  DocChatSource source(*doc);
  FixedWidthMeasure measure(6, 14);
  ChatViewModel live(source, source, measure), back(source, source, measure);
  live.SetSelectable(false);
  live.SetScrollBar(false);
  back.SetAutoFollow(false);
  SimulatedPane livePane(live), backPane(back);
  doc->AddObserver(&livePane);
  doc->AddObserver(&backPane);
  for (SimulatedPane* p : {&livePane, &backPane}) {
    p->view.OnInitialUpdate();
    p->Take(p->view.OnSize(600, 10 * 14));
  }
  for (int i = 0; i < 30; ++i) Receive(*doc, "line" + std::to_string(i) + "\r\n");
  back.OnVScroll(ScrollRequest::ThumbTrack, 3);
  back.SelectRange({0, 3}, {2, 5});
  for (SimulatedPane* p : {&livePane, &backPane}) p->Paint();

  auto startedOver = [&](SimulatedPane& p, const char* what) {
    ChatViewModel& v = p.view;
    EXPECT_EQ(v.Last(), std::max(0, doc->GetRowCount() - 1)) << what;
    EXPECT_EQ(v.Top(), std::max(0, doc->GetRowCount() - v.VisibleRowCount())) << what;
    EXPECT_EQ(v.Caret(), v.EndOfText()) << what;
    EXPECT_FALSE(v.HasSelection()) << what;
    p.Paint();
    for (int r = 0; r < v.VisibleRowCount(); ++r) EXPECT_EQ(p.screen[r], p.Draw(r)) << what << r;
  };
  ASSERT_TRUE(doc->LoadFile("old.txt"));
  ASSERT_EQ(doc->GetRow(doc->GetRowCount() - 2), "file39\r\n");
  startedOver(livePane, "live, file loaded");
  startedOver(backPane, "back-scroll, file loaded");

  back.SelectRange({0, 1}, {3, 2});
  doc->DeleteContents();
  startedOver(livePane, "live, new document");
  startedOver(backPane, "back-scroll, new document");
  doc->RemoveObserver(&livePane);
  doc->RemoveObserver(&backPane);
}

}  // namespace
}  // namespace tarvo
