// The chat view model over the real chat document: colours from the document's formats and
// colour settings, and the update hints as the document sends them.
#include <gtest/gtest.h>

#include <string>

#include "core/view/chat_view_model.h"
#include "core/view/doc_chat_source.h"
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
  const LineColors talk{doc->m_clrMessageText, doc->m_clrMessageBack};
  const LineColors page{doc->m_clrReceivePageText, doc->m_clrReceivePageBack};
  const LineColors sent{doc->m_clrSendPageText, doc->m_clrSendPageBack};
  const LineColors other{doc->m_clrDefaultText, doc->m_clrDefaultBack};
  ASSERT_NE(talk, page);
  ASSERT_NE(page, sent);
  ASSERT_NE(page, other);
  const LineColors expected[] = {talk, talk, page, page, other, sent, sent, other};
  ASSERT_EQ(doc->GetRowCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(view.RowColors(i), expected[i]) << i;
  EXPECT_EQ(view.DefaultBack(), doc->m_clrDefaultBack);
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

}  // namespace
}  // namespace tarvo
