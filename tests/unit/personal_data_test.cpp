// The picker's answers kept between paints, and the personal data window's rules.
#include "core/lists/personal_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/lists/id_registry_cache.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/fake_id_registry.h"

namespace tarvo {
namespace {
using testing::Sj;

// Counts the questions that reach the picker and keeps what it was handed.
class CountingRegistry : public FakeRegistry {
 public:
  // Raised by each question the cache can pass on, including the IsRegistered call inside
  // LookupRecord; registrations and updates are not counted.
  int asked = 0;
  std::vector<PersonalRecord> registrations;
  bool IsRunning() override {
    ++asked;
    return FakeRegistry::IsRunning();
  }
  bool IsRegistered(const std::string& id) override {
    ++asked;
    return FakeRegistry::IsRegistered(id);
  }
  std::optional<std::string> LookupHandle(const std::string& id) override {
    ++asked;
    return FakeRegistry::LookupHandle(id);
  }
  // Marks the ID registered, so later questions to the picker see the registration.
  bool RegisterRecord(const PersonalRecord& r) override {
    registrations.push_back(r);
    registered.insert(r.id);
    return true;
  }
  // Every registered ID's record holds the same handle, unless the picker cannot be read.
  bool readable = true;
  std::vector<PersonalRecord> updates;
  // A record comes back only for a registered ID while readable is true.
  std::optional<PersonalRecord> LookupRecord(const std::string& id) override {
    if (!readable || !IsRegistered(id)) return std::nullopt;
    PersonalRecord r;
    r.id = id;
    r.handle = Sj("さくら姫");
    return r;
  }
  // Kept so the tests can check that no update was sent.
  bool UpdateRecord(const PersonalRecord& r) override {
    updates.push_back(r);
    return true;
  }
};

TEST(CachedIdRegistry, AsksOncePerRoundUntilForgottenOrOld) {
  CountingRegistry picker;
  picker.registered = {"ABC12345"};
  picker.handles = {{"ABC12345", "kept"}};
  std::uint32_t now = 0xFFFFFF00u;  // the counter wraps during the test
  CachedIdRegistry cache(picker, [&] { return now; });

  for (int paint = 0; paint < 3; ++paint) {
    EXPECT_TRUE(cache.IsRegistered("ABC12345"));
    EXPECT_FALSE(cache.IsRegistered("DEF67890"));
    EXPECT_EQ(cache.LookupHandle("ABC12345"), "kept");
  }
  EXPECT_EQ(picker.asked, 4) << "running once, two IDs, one handle";

  picker.registered.insert("DEF67890");
  // One tick short of kMaxAgeMs the kept false still stands though the picker now says yes; at
  // exactly kMaxAgeMs the picker is asked again.
  now += CachedIdRegistry::kMaxAgeMs - 1;
  EXPECT_FALSE(cache.IsRegistered("DEF67890")) << "still the kept answer";
  now += 1;
  EXPECT_TRUE(cache.IsRegistered("DEF67890")) << "old answers are dropped, across the wrap";

  // After Forget a stopped picker is asked once in all, and every answer, even for the registered
  // ABC12345, is negative.
  picker.running = false;
  cache.Forget();
  picker.asked = 0;
  EXPECT_FALSE(cache.IsRegistered("ABC12345"));
  EXPECT_FALSE(cache.IsRegistered("DEF67890"));
  EXPECT_EQ(cache.LookupHandle("ABC12345"), std::nullopt);
  EXPECT_EQ(picker.asked, 1) << "a picker that is not running is not asked about each ID";

  // A registration changes what the picker would answer.
  picker.running = true;
  // The false kept for GHI24680 must not outlive a registration made through the cache.
  cache.Forget();
  EXPECT_FALSE(cache.IsRegistered("GHI24680"));
  PersonalRecord r;
  r.id = "GHI24680";
  cache.RegisterRecord(r);
  EXPECT_TRUE(cache.IsRegistered("GHI24680"));
}

// FieldsOf puts the handle at index 0 and memo[i] at i + 1; EditedRecord compares what was shown
// with what was typed and gives nullopt when nothing differs.
TEST(PersonalData, OkSendsOnlyAChangeAndCutsEachFieldToItsSlot) {
  PersonalRecord kept;
  kept.id = "ABC12345";
  kept.handle = Sj("さくら");
  kept.memo[0] = Sj("猫好き");
  kept.updateCount = 3;
  const PersonalFields shown = FieldsOf(kept);
  EXPECT_EQ(shown[0], Sj("さくら"));
  EXPECT_EQ(shown[1], Sj("猫好き"));

  EXPECT_EQ(EditedRecord("ABC12345", shown, shown), std::nullopt);

  PersonalFields typed = shown;
  std::string longMemo;
  while (longMemo.size() < 300) longMemo += Sj("猫");
  // Index 6 is memo[5], the last memo slot.
  typed[6] = longMemo;
  auto sent = EditedRecord("ABC12345", shown, typed);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->id, "ABC12345");
  EXPECT_EQ(sent->handle, Sj("さくら"));
  // Each character is two Shift-JIS bytes, so 254 keeps whole characters where the slot's 255
  // would split one.
  EXPECT_EQ(sent->memo[5], longMemo.substr(0, 254)) << "never half a character";
  EXPECT_EQ(sent->updateCount, 0) << "the dates and count are the picker's";

  // A field the picker sent full, shown and left alone, is no change.
  PersonalFields full = shown;
  // 255 bytes fill the slot up to its zero; left unedited, such a field is no change.
  full[2] = std::string(255, 'x');
  EXPECT_EQ(EditedRecord("ABC12345", full, full), std::nullopt);
}

// Without a record the window's own labels are used; with one, each caption gets " :" appended,
// and an empty caption gives just " :" instead of falling back.
TEST(PersonalData, LabelsAreThePickersNamesOrTheWindowsOwn) {
  const PersonalFields own = {"HANDLE", "MEMO1", "MEMO2", "MEMO3", "MEMO4", "MEMO5", "MEMO6"};
  EXPECT_EQ(FieldLabels(std::nullopt, own), own);
  PersonalRecord captions;
  captions.handle = Sj("ハンドル");
  captions.memo[0] = Sj("自己紹介");
  const PersonalFields labels = FieldLabels(captions, own);
  EXPECT_EQ(labels[0], Sj("ハンドル :"));
  EXPECT_EQ(labels[1], Sj("自己紹介 :"));
  EXPECT_EQ(labels[6], " :");
}

// Each case runs EditPersonalData against a fresh picker: an unregistered ID first asks whether to
// register, a yes registers it, and the window shows only when the picker's record can then be
// read; otherwise the unread callback fires.
TEST(PersonalData, AnUnregisteredIdIsOfferedForRegistrationFirstAndAnUnreadRecordShowsNothing) {
  struct Case {
    bool registered;
    bool answer;
    bool readable;  // the picker still answers when its record is read
    bool shown;
    std::size_t registrations;
  } cases[] = {{true, false, true, true, 0},
               {false, false, true, false, 0},
               {false, true, true, true, 1},
               // Gone, slow or damaged between the question and the window: no empty fields
               // that OK could write over the picker's record.
               {true, false, false, false, 0},
               {false, true, false, false, 1}};
  for (const Case& c : cases) {
    CountingRegistry picker;
    picker.readable = c.readable;
    if (c.registered) picker.registered.insert("ABC12345");
    bool asked = false;
    bool ran = false;
    bool toldUnread = false;
    const bool shown = EditPersonalData(
        picker, "ABC12345", Sj("さくら"),
        [&] {
          asked = true;
          return c.answer;
        },
        [&](const PersonalRecord& record) {
          ran = true;
          EXPECT_TRUE(picker.IsRegistered("ABC12345")) << "registered before the window shows";
          EXPECT_EQ(record.handle, Sj("さくら姫")) << "the window shows the picker's record";
        },
        [&] { toldUnread = true; });
    EXPECT_EQ(asked, !c.registered);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(ran, c.shown);
    // The unread notice comes only when a record was expected, because the ID was or became
    // registered, and could not be read.
    EXPECT_EQ(toldUnread, c.readable == false && (c.registered || c.answer));
    // EditPersonalData sends no update in any case.
    EXPECT_TRUE(picker.updates.empty());
    ASSERT_EQ(picker.registrations.size(), c.registrations);
    if (c.registrations) {
      EXPECT_EQ(picker.registrations[0].id, "ABC12345");
      // The registration carries the handle passed in, not the picker's.
      EXPECT_EQ(picker.registrations[0].handle, Sj("さくら"));
      EXPECT_EQ(picker.registrations[0].memo, PersonalRecord{}.memo);
    }
  }
}

}  // namespace
}  // namespace tarvo
