#include <gtest/gtest.h>

#include <new>
#include <utility>

#include "core/chat/row_store.h"
#include "tests/unit/chat_doc_fixture.h"

namespace tarvo {
namespace {
using testing::Sj;
using V = std::vector<std::string>;

TEST(RowStore, RingKeepsOrderAcrossWrapAndGrowth) {
  RowStore store(3);
  for (const char* r : {"a", "b", "c", "d", "e"}) store.PushBack(r);  // a and b overwritten
  EXPECT_EQ(store.Count(), 3);
  EXPECT_EQ(store.At(0), "c");
  EXPECT_EQ(store.Back(), "e");
  store.PopFront();
  store.PopBack();
  store.PushBack("f");
  store.PushBack("g");
  EXPECT_EQ((V{store.At(0), store.At(1), store.At(2)}), (V{"d", "f", "g"}));

  RowStore big(1200);  // grows in steps across several hundred rows
  for (int i = 0; i < 1300; ++i) big.PushBack(std::to_string(i));
  EXPECT_EQ(big.Count(), 1200);
  EXPECT_EQ(big.At(0), "100");
  EXPECT_EQ(big.At(1199), "1299");
}

// The store keeps whether its last row is unfinished rather than looking; after every kind of
// change the answer must agree with the rows themselves.
TEST(RowStore, KnowsWhetherTheLastRowIsUnfinished) {
  RowStore store(3);
  auto truth = [&] {
    return store.Count() > 0 && (store.Back().empty() || store.Back().back() != '\n');
  };
  // p: push the text after it, b: pop back, f: pop front, c: clear.
  const char* steps[] = {"p", "pa\n", "pb", "b", "b",    "pc\n",  "pd", "pe\n", "pf", "f", "f",
                         "f", "f",    "px", "c", "py\n", "p\r\n", "b",  "pz",   "f",  "f", "b"};
  for (const char* step : steps) {
    const std::string op(step);
    if (op[0] == 'p') store.PushBack(op.substr(1));
    if (op == "b") store.PopBack();
    if (op == "f") store.PopFront();
    if (op == "c") store.Clear();
    EXPECT_EQ(store.BackIsUnfinished(), truth()) << "after " << op;
  }
}

TEST(ChatRows, ReceiveWrapsAtEightyBytesWithoutSplittingCharacters) {
  const std::string a79(79, 'a'), a80(80, 'a');
  const std::string kanji = Sj("漢");
  struct Case {
    std::string received;
    V rows;
  } cases[] = {
      {a80 + "\r\n", {a80 + "\r\n", ""}},
      {a80 + "b\r\n", {a80, "b\r\n", ""}},
      {a79 + kanji + "xy\n", {a79 + kanji, "xy\n", ""}},
      // Double-byte text, a run of single bytes, and a character across the 80th byte.
      {kanji + std::string(77, 'a') + kanji + "b\r\n",
       {kanji + std::string(77, 'a') + kanji, "b\r\n", ""}},
      {kanji + std::string(78, 'a') + kanji + "b\r\n",
       {kanji + std::string(78, 'a'), kanji + "b\r\n", ""}},
      {std::string(160, 'a') + "\r\n", {a80, a80, "\r\n", ""}},
      // A lead byte right before the line end is one byte; it never takes the CR with it.
      {a79 + "b\x82\r\n", {a79 + "b", "\x82\r\n", ""}},
      {a79 + "\x82\r\n", {a79 + "\x82\r\n", ""}},
      {a80 + a79 + "\x82\r\n", {a80, a79 + "\x82", "\r\n", ""}},
      {a80 + a79 + "\x82", {a80, a79 + "\x82", ""}},
      // The unfinished rest is wrapped too, and may end in half a character.
      {a80 + "x\x82", {a80, "x\x82"}},
      {"\n\n", {"\n", "\n", ""}},
  };
  for (auto& c : cases) {
    DocFixture f;
    auto doc = f.MakeDoc();
    std::string buffer = c.received;
    doc->ReceiveText(buffer);
    EXPECT_EQ(Rows(*doc), c.rows) << c.received;
    EXPECT_EQ(buffer, c.received.substr(c.received.rfind('\n') + 1)) << "the rest stays";
  }
}

TEST(ChatRows, UnfinishedLineIsReplacedByItsLongerForm) {
  DocFixture f;
  auto doc = f.MakeDoc();
  std::string buffer = "first\nabc";
  doc->ReceiveText(buffer);
  EXPECT_EQ(Rows(*doc), (V{"first\n", "abc"}));
  buffer += "def\r\nx";
  doc->ReceiveText(buffer);
  EXPECT_EQ(Rows(*doc), (V{"first\n", "abcdef\r\n", "x"}));
  EXPECT_EQ(buffer, "x");
  // A double-byte character cut between two blocks is whole once the second block comes.
  buffer = std::string(79, 'y') + Sj("漢").substr(0, 1);
  doc->ReceiveText(buffer);
  buffer += Sj("漢").substr(1) + "z\n";
  doc->ReceiveText(buffer);
  EXPECT_EQ(Rows(*doc), (V{"first\n", "abcdef\r\n", std::string(79, 'y') + Sj("漢"), "z\n", ""}));
}

// The upload step sends a line to the terminal, which may hand over more text before the call
// returns; it goes into the same buffer and must be taken in order, once.
TEST(ChatRows, TextArrivingDuringTheUploadStepIsTakenInOrder) {
  DocFixture f;
  auto doc = f.MakeDoc();
  std::string linkBuffer = "one\ntwo\n";
  struct Step : IUploadStep {
    CTarvoDoc* doc;
    std::string* buffer;
    int calls = 0;
    void UploadStep() override {
      if (++calls == 1) {
        buffer->append(std::string(200, 'n') + "\nthree\npart");  // may move the buffer
        doc->ReceiveText(*buffer);
      }
    }
  } step;
  step.doc = doc.get();
  step.buffer = &linkBuffer;
  doc->Connect({.uploadStep = &step});
  doc->ReceiveText(linkBuffer);
  EXPECT_EQ(Rows(*doc), (V{"one\n", "two\n", std::string(80, 'n'), std::string(80, 'n'),
                           std::string(40, 'n') + "\n", "three\n", "part"}));
  EXPECT_EQ(linkBuffer, "part");
  EXPECT_EQ(step.calls, 4);

  // The same while a view is being told of the unfinished row.
  struct View : IDocObserver {
    CTarvoDoc* doc;
    std::string* buffer;
    bool done = false;
    void OnDocUpdate(int) override {
      if (done) return;
      done = true;
      buffer->append(std::string(300, 'x') + "\nmore");
      doc->ReceiveText(*buffer);
    }
  } view;
  DocFixture g;
  auto second = g.MakeDoc();
  std::string buffer = "a";
  view.doc = second.get();
  view.buffer = &buffer;
  second->AddObserver(&view);
  second->ReceiveText(buffer);
  EXPECT_EQ(Rows(*second), (V{std::string("a") + std::string(79, 'x'), std::string(80, 'x'),
                              std::string(80, 'x'), std::string(61, 'x') + "\n", "more"}));
  EXPECT_EQ(buffer, "more");
}

// A failure while a line is taken (an allocation in a view, say) leaves the buffer as it was and
// the document able to take it up again: the next block is received, not ignored as if a call
// were still running.
TEST(ChatRows, ReceivingGoesOnAfterAFailureInTheMiddleOfALine) {
  DocFixture f;
  auto doc = f.MakeDoc();
  struct Failing : IUploadStep {
    bool fail = true;
    void UploadStep() override {
      if (std::exchange(fail, false)) throw std::bad_alloc();
    }
  } step;
  doc->Connect({.uploadStep = &step});
  std::string buffer = "one\n";
  EXPECT_THROW(doc->ReceiveText(buffer), std::bad_alloc);
  buffer += "two\n";
  doc->ReceiveText(buffer);
  const V rows = Rows(*doc);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(V(rows.end() - 2, rows.end()), (V{"two\n", ""}));
  EXPECT_EQ(buffer, "");
}

// A line whose end does not come is taken off the buffer as its rows settle: the buffer stays
// small, yet the rows, the log and the lists come out as for the same line received whole.
TEST(ChatRows, LineWithoutEndIsTakenOffTheBufferAsItsRowsSettle) {
  constexpr std::size_t kHeld = 200;
  // Characters, CRs and lead bytes land on every kind of row cut; the handle is recognised.
  std::string line = "(1,han)";
  std::uint32_t seed = 7;
  while (line.size() < 2500) {
    seed = seed * 1103515245u + 12345u;
    const unsigned pick = (seed >> 16) % 7;
    line += pick < 3 ? std::string("a") : pick < 6 ? Sj("漢") : std::string("\r");
  }
  line += "\r\n";
  for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{83}, std::size_t{1000}}) {
    DocFixture f, g;
    auto doc = f.MakeDoc(6, kHeld);
    auto whole = g.MakeDoc(6, 1 << 20);  // gets every prefix whole: nothing is taken
    ListRecorder lists, wholeLists;
    doc->Connect({.lists = &lists});
    whole->Connect({.lists = &wholeLists});
    std::string buffer = "before\n", wholeBuffer = buffer;
    whole->ReceiveText(wholeBuffer);
    for (std::size_t fed = 0; fed < line.size();) {
      const std::size_t n = std::min(block, line.size() - fed);
      buffer.append(line, fed, n);
      fed += n;
      doc->ReceiveText(buffer);
      ASSERT_LE(buffer.size(), kHeld + block) << block;
      wholeBuffer = line.substr(0, fed);
      whole->ReceiveText(wholeBuffer);
      ASSERT_EQ(Rows(*doc), Rows(*whole)) << block << " at " << fed;
      ASSERT_EQ(doc->UnfinishedBytesTaken() + buffer.size(), wholeBuffer.size());
    }
    EXPECT_EQ(lists.calls, (V{"AddHandle han"}));
    EXPECT_EQ(lists.calls, wholeLists.calls);
    doc->Log().End();
    whole->Log().End();
    EXPECT_EQ(f.files.Files(), g.files.Files()) << block;
  }
}

TEST(ChatRows, HintsAndTheRowLimit) {
  DocFixture f;
  auto doc = f.MakeDoc(3);
  HintRecorder hints;
  doc->AddObserver(&hints);
  std::string buffer = "1\n2\n";
  doc->ReceiveText(buffer);  // rows 1, 2, "" after hints for "1", "2", ""
  EXPECT_EQ(hints.hints, (std::vector<int>{1, 1, 1}));
  hints.hints.clear();
  buffer = "3\n";
  doc->ReceiveText(buffer);  // the empty row goes without a hint; the new empty row pushes "1" out
  EXPECT_EQ(hints.hints, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(Rows(*doc), (V{"2\n", "3\n", ""}));
  doc->RemoveObserver(&hints);
  buffer = "4\n";
  doc->ReceiveText(buffer);
  EXPECT_EQ(hints.hints.size(), 3u);
  EXPECT_EQ(doc->GetRowCount(), 3);
}

TEST(ChatRows, LogicalLinesAndRowAccess) {
  DocFixture f;
  auto doc = f.MakeDoc();
  std::string longLine = std::string(170, 'q') + "\r\n";
  std::string buffer = "short\n" + longLine + "tail";
  doc->ReceiveText(buffer);
  ASSERT_EQ(doc->GetRowCount(), 5);
  int first = -1;
  EXPECT_EQ(doc->GetLogicalLine(3, &first), longLine);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(doc->GetLogicalLine(0, &first), "short\n");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(doc->GetLogicalLine(4, &first), "tail");
  EXPECT_EQ(first, 4);
  EXPECT_EQ(doc->GetLogicalLine(5, &first), "");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(doc->GetRow(-1), "");
  EXPECT_EQ(doc->GetRow(5), "");
}

TEST(ChatRows, InsertedLinesGoAboveTheUnfinishedLineAndAreLogged) {
  DocFixture f;
  auto doc = f.MakeDoc();
  std::string buffer = "old\n" + std::string(85, 'u');
  doc->ReceiveText(buffer);
  std::string own = "[PAGE,1] hi\r\n[SEND,ABC12345] yo\r\nrest";
  doc->InsertLines(own);
  EXPECT_EQ(own, "rest");
  EXPECT_EQ(Rows(*doc), (V{"old\n", "[PAGE,1] hi\r\n", "[SEND,ABC12345] yo\r\n",
                           std::string(80, 'u'), "uuuuu"}));
  doc->Log().End();
  const std::string& log = f.files.Files()["C:\\Tarvo\\RT981231.log"];
  EXPECT_NE(log.find("old\r\n[PAGE,1] hi\r\n[SEND,ABC12345] yo\r\n==== End"), std::string::npos)
      << log;

  // With no rows at all, the inserted line is followed by an empty unfinished row.
  DocFixture g;
  auto empty = g.MakeDoc();
  own = "x\n";
  empty->InsertLines(own);
  EXPECT_EQ(Rows(*empty), (V{"x\n", ""}));
}

TEST(ChatRows, LoadFileReplacesRowsAndRecognisesWithoutLogAndThenTellsTheViews) {
  DocFixture f;
  // A line that crosses the 255-byte read blocks, a zero byte that ends its block's text, and
  // more lines than the limit.
  std::string text = "(1,han)hello\r\n" + std::string(300, 'w') + "\n";
  std::string block(255 - (text.size() % 255), 'z');
  block[3] = '\0';  // "zzz" stays, the rest of this block is cut
  text += block + "\nline a\nline b\nend";
  f.files.Files()["chat.txt"] = text;
  auto doc = f.MakeDoc(6);
  ListRecorder lists;
  HintRecorder hints;
  doc->Connect({.lists = &lists});
  doc->AddObserver(&hints);
  std::string before = "gone\n";
  doc->ReceiveText(before);
  hints.hints.clear();
  const std::size_t logged = doc->Log().UnwrittenBytes();

  EXPECT_FALSE(doc->LoadFile("missing.txt"));
  EXPECT_EQ(doc->GetRowCount(), 2);  // kept when the file does not open
  EXPECT_TRUE(hints.hints.empty());

  ASSERT_TRUE(doc->LoadFile("chat.txt"));
  EXPECT_EQ(Rows(*doc), (V{std::string(80, 'w'), std::string(60, 'w') + "\n", "zzz\n", "line a\n",
                           "line b\n", "end"}));
  EXPECT_EQ(lists.calls, (V{"AddHandle han"}));
  // Once, when the rows are all in: no hint for each row.
  EXPECT_EQ(hints.hints, std::vector<int>{kHintReplaced});
  EXPECT_EQ(doc->Log().UnwrittenBytes(), logged);

  // A new document empties the rows and tells the views the same.
  doc->DeleteContents();
  EXPECT_EQ(doc->GetRowCount(), 0);
  EXPECT_EQ(hints.hints, (std::vector<int>{kHintReplaced, kHintReplaced}));
  doc->RemoveObserver(&hints);
}

}  // namespace
}  // namespace tarvo
