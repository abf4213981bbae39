// The ID-picker link against the Quillon stand-in, called from this test process: each
// operation's round trip, a picker that is absent, hidden, slow or answers with damaged records.
#include "win/link/quillon_link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "peers/quillon/quillon_protocol.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/quillon_peer.h"

namespace tarvo::e2e {
namespace {

using win::QuillonLink;

// The stand-in's records: UTF-8 in the file, Shift-JIS on the link.
constexpr char kRecords[] =
    "# test records\n"
    "CAPTIONS\tハンドル\t自己紹介\t住まい\tメモ3\tメモ4\tメモ5\tメモ6\n"
    "ABC12345\tさくら\t猫好き\t\t\t\t\t\t1998/12/01 10:00:00\t1998/12/20 22:00:00\t3\n"
    "DEF67890\tﾀｹｼ\t名古屋から参加\n";

struct Op {
  int code = 0;
  long result = 0;
  std::string rest;  // the ID and what follows it
};

// Starts the stand-in in the test's folder and steers it through its control window.
class QuillonPeer {
 public:
  // `keepRecords`: start from the records file a former run saved.
  void Start(const WorkFolder& folder, std::vector<std::wstring> extraArgs = {},
             bool keepRecords = false) {
    const std::wstring exe = folder.File(L"quillon-peer.exe");
    ASSERT_TRUE(CopyFileW(WindowsPath(TestPaths().quillonExe).c_str(), exe.c_str(), FALSE))
        << "the Quillon stand-in was not given (--quillon=PATH)";
    m_dataPath = folder.File(L"records.txt");
    m_recordPath = folder.File(L"quillon-record.txt");
    if (!keepRecords) {
      ASSERT_TRUE(WriteFileBytes(m_dataPath, kRecords));
    }
    std::vector<std::wstring> args = {L"--data",    m_dataPath,    L"--record",
                                      m_recordPath, L"--geometry", L"700,40,400,300"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    m_process = Process::Start(exe, args, folder.Path());
    m_hControl = m_process.WaitForWindow(L"QuillonPeerControl");
    ASSERT_NE(m_hControl, nullptr);
    ASSERT_NE(m_process.WaitForWindow(win::kQuillonClassName), nullptr);
  }

  LRESULT Control(unsigned long command, std::string_view data) {
    return ControlQuillon(m_hControl, command, data);
  }
  void Hide(bool hide) { Control(quillon::kHide, hide ? "\1" : std::string_view("\0", 1)); }
  void SetDelay(unsigned ms) { Control(quillon::kSetDelay, std::to_string(ms)); }
  void SetDamage(quillon::Damage damage) {
    const char c = static_cast<char>(damage);
    Control(quillon::kSetDamage, std::string_view(&c, 1));
  }

  std::vector<Op> Ops() const {
    std::vector<Op> ops;
    const std::string record = ReadFileBytes(m_recordPath).value_or("");
    std::size_t pos = 0, eol;
    while ((eol = record.find('\n', pos)) != std::string::npos) {
      const std::string line = record.substr(pos, eol - pos);
      pos = eol + 1;
      Op op;
      int used = 0;
      if (std::sscanf(line.c_str(), "OP %d %ld %n", &op.code, &op.result, &used) < 2) continue;
      op.rest = line.substr(used);
      ops.push_back(op);
    }
    return ops;
  }

  Process& Proc() { return m_process; }
  const std::wstring& DataPath() const { return m_dataPath; }

 private:
  Process m_process;
  HWND m_hControl = nullptr;
  std::wstring m_dataPath;
  std::wstring m_recordPath;
};

PersonalRecord Sakura() {
  PersonalRecord r;
  r.id = "ABC12345";
  r.handle = Sj("さくら");
  r.memo[0] = Sj("猫好き");
  r.registDate = "1998/12/01 10:00:00";
  r.updateDate = "1998/12/20 22:00:00";
  r.updateCount = 3;
  return r;
}

// Milliseconds a call took.
template <typename F>
DWORD Timed(F&& call) {
  const DWORD start = GetTickCount();
  call();
  return GetTickCount() - start;
}

class QuillonLinkTest : public ::testing::Test {
 protected:
  WorkFolder folder{false};
  QuillonPeer peer;
  QuillonLink link;
};

TEST_F(QuillonLinkTest, EachOperationRoundTripsAndTheRecordsOutliveThePicker) {
  ASSERT_NO_FATAL_FAILURE(peer.Start(folder));
  EXPECT_TRUE(link.IsRunning());
  EXPECT_TRUE(link.IsRegistered("ABC12345"));
  EXPECT_FALSE(link.IsRegistered("ZZZ00000"));
  EXPECT_EQ(link.LookupRecord("ABC12345"), Sakura());
  EXPECT_EQ(link.LookupHandle("DEF67890"), Sj("ﾀｹｼ"));
  EXPECT_EQ(link.LookupRecord("ZZZ00000"), std::nullopt);
  const auto captions = link.GetFieldCaptions();
  ASSERT_TRUE(captions);
  EXPECT_EQ(captions->handle, Sj("ハンドル"));
  EXPECT_EQ(captions->memo[0], Sj("自己紹介"));
  EXPECT_EQ(captions->memo[5], Sj("メモ6"));

  // A new record: the dates and count are the picker's to fill, so none are sent.
  PersonalRecord yuki;
  yuki.id = "GHI24680";
  yuki.handle = Sj("ゆうき");
  yuki.memo[1] = Sj("札幌在住");
  yuki.registDate = "not to be sent";
  yuki.updateCount = 99;
  EXPECT_TRUE(link.RegisterRecord(yuki));
  EXPECT_FALSE(link.RegisterRecord(yuki)) << "already kept";
  auto kept = link.LookupRecord("GHI24680");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->handle, yuki.handle);
  EXPECT_EQ(kept->memo[1], yuki.memo[1]);
  EXPECT_EQ(kept->updateCount, 0);
  EXPECT_NE(kept->registDate, yuki.registDate);
  const PersonalRecord yukiKept = *kept;

  // An edit longer than its slot arrives cut to 255 bytes at a character boundary.
  PersonalRecord edited = Sakura();
  std::string longMemo;
  while (longMemo.size() < 300) longMemo += Sj("猫");
  edited.memo[2] = longMemo;
  EXPECT_TRUE(link.UpdateRecord(edited));
  PersonalRecord unknown;
  unknown.id = "ZZZ00000";
  // Answered with 0, yet delivered: only a call that never reached the picker is a failure.
  EXPECT_TRUE(link.UpdateRecord(unknown));
  kept = link.LookupRecord("ABC12345");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->memo[2], longMemo.substr(0, 254));
  EXPECT_EQ(kept->updateCount, 4);

  std::vector<std::string> seen;
  for (const Op& op : peer.Ops())
    seen.push_back(std::to_string(op.code) + " " + std::to_string(op.result) + " " + op.rest);
  const std::vector<std::string> expected = {"15 1 ABC12345",
                                             "15 0 ZZZ00000",
                                             "14 1 ABC12345",
                                             "14 1 DEF67890",
                                             "14 0 ZZZ00000",
                                             "1 1 ",
                                             "10 1 GHI24680 blank-dates",
                                             "10 0 GHI24680 blank-dates",
                                             "14 1 GHI24680",
                                             "13 1 ABC12345 blank-dates",
                                             "13 0 ZZZ00000 blank-dates",
                                             "14 1 ABC12345"};
  EXPECT_EQ(seen, expected);

  // The picker keeps what it was given across a restart.
  ASSERT_TRUE(peer.Proc().Close());
  const std::string saved = ReadFileBytes(peer.DataPath()).value_or("");
  EXPECT_NE(saved.find("GHI24680\tゆうき\t\t札幌在住"), std::string::npos) << saved;
  QuillonPeer again;
  ASSERT_NO_FATAL_FAILURE(again.Start(folder, {}, true));
  EXPECT_EQ(link.LookupRecord("GHI24680"), yukiKept);
  EXPECT_EQ(link.LookupRecord("ABC12345"), kept);
}

TEST_F(QuillonLinkTest, AnAbsentOrHiddenPickerIsAskedNothingAndAnswersNo) {
  auto expectNo = [&] {
    EXPECT_FALSE(link.IsRunning());
    EXPECT_FALSE(link.IsRegistered("ABC12345"));
    EXPECT_EQ(link.LookupRecord("ABC12345"), std::nullopt);
    EXPECT_EQ(link.LookupHandle("ABC12345"), std::nullopt);
    EXPECT_EQ(link.GetFieldCaptions(), std::nullopt);
    EXPECT_FALSE(link.RegisterRecord(Sakura()));
    EXPECT_FALSE(link.UpdateRecord(Sakura()));
  };
  ASSERT_EQ(win::FindQuillonWindow(), nullptr) << "another picker window is in the way";
  expectNo();

  ASSERT_NO_FATAL_FAILURE(peer.Start(folder));
  peer.Hide(true);
  expectNo();
  peer.Hide(false);
  ASSERT_TRUE(WaitFor([] { return win::FindQuillonWindow() != nullptr; }));
  EXPECT_TRUE(link.IsRegistered("ABC12345"));
  // That question is the first and only one the picker ever got.
  const auto ops = peer.Ops();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].code, 15);
}

TEST_F(QuillonLinkTest, ASlowPickerCostsOneBoundedWaitAndCountsAsNotRunning) {
  ASSERT_NO_FATAL_FAILURE(peer.Start(folder));
  // Slow but within the bound: answered.
  peer.SetDelay(300);
  EXPECT_TRUE(link.IsRegistered("ABC12345"));

  peer.SetDelay(kQuillonCallTimeoutMs * 2);
  bool registered = true;
  const DWORD waited = Timed([&] { registered = link.IsRegistered("ABC12345"); });
  EXPECT_FALSE(registered);
  EXPECT_GE(waited + 100, kQuillonCallTimeoutMs);
  EXPECT_LT(waited, kQuillonCallTimeoutMs + 1500) << "the call must not wait for the answer";
  // From now on the picker counts as not running, without another wait.
  const DWORD next = Timed([&] {
    EXPECT_FALSE(link.IsRunning());
    EXPECT_EQ(link.LookupRecord("ABC12345"), std::nullopt);
  });
  EXPECT_LT(next, 500u);

  // The late answer still came; the picker got nothing after the question it was slow with.
  ASSERT_TRUE(WaitFor([&] { return peer.Ops().size() == 2; }, 15000));
  peer.SetDelay(0);
  EXPECT_EQ(peer.Ops().size(), 2u);
  // A link that has not seen it hang asks it again.
  QuillonLink fresh;
  EXPECT_TRUE(fresh.IsRegistered("ABC12345"));
}

TEST_F(QuillonLinkTest, DamagedRecordsAreReadWithinTheirSlots) {
  ASSERT_NO_FATAL_FAILURE(peer.Start(folder, {L"--damage", L"unterminated"}));
  // No slot holds a zero byte, nor does the memory after the record: each text is its slot.
  auto r = link.LookupRecord("ABC12345");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, "ABC12345" + std::string(248, 'Q'));
  EXPECT_EQ(r->handle, Sj("さくら") + std::string(250, 'Q'));
  EXPECT_EQ(r->memo[5], std::string(256, 'Q'));
  EXPECT_EQ(r->registDate, "1998/12/01 10:00:00" + std::string(13, 'Q'));
  EXPECT_EQ(r->updateDate, "1998/12/20 22:00:00" + std::string(13, 'Q'));
  EXPECT_EQ(r->updateCount, 3);
  const auto captions = link.GetFieldCaptions();
  ASSERT_TRUE(captions);
  EXPECT_EQ(captions->memo[0], Sj("自己紹介") + std::string(248, 'Q'));

  // A record cut short: what was not written stays as the call sent it.
  peer.SetDamage(quillon::kShort);
  r = link.LookupRecord("ABC12345");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, "ABC12345");
  EXPECT_EQ(r->handle, Sj("さくら") + std::string(quillon::kShortAnswerBytes - 256 - 6, 'Q'));
  EXPECT_EQ(r->memo[0], "");
  EXPECT_EQ(r->registDate, "");
  EXPECT_EQ(r->updateCount, 0);
  EXPECT_TRUE(link.IsRegistered("ABC12345"));
}

}  // namespace
}  // namespace tarvo::e2e
