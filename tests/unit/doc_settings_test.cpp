#include "core/chat/doc_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/settings/profile.h"
#include "tests/support/memory_profile.h"
#include "tests/support/memory_services.h"

namespace tarvo {
namespace {

DocSettings::Defaults TheDefaults() {
  DocSettings::Defaults d;
  d.logFileName = "RT%y%m%d";
  d.logFileExt = "log";
  d.logFolder = "C:\\Tarvo\\";
  d.colors = DefaultChatColors(FixedSystemColors{0x000001, 0xFFFFFF, 0x808080});
  return d;
}

TEST(DocSettings, DefaultColoursFollowTheSystemWhereTheyAreNotFixed) {
  const ChatColors c = DefaultChatColors(FixedSystemColors{0x000001, 0xFFFFFE, 0x808080});
  EXPECT_EQ(c, (ChatColors{0x000001, 0xFFFFFE, 0x008000, 0xFFFFFE, 0xFF0000, 0xFFFFFE, 0x0000FF,
                           0xFFFFFE, 0x800000, 0xFFFFFE, 0x000080, 0xFFFFFE, 0x808080, 0xFFFFFE}));
}

// The line kinds' colours as profiles hold them: each kind's two value names in "Color" and its
// defaults, in the order they are written (which is the colour page's order too). A change to
// the table of line kinds must leave every stored profile reading as before.
TEST(DocSettings, EachLineKindKeepsItsStoredColourNamesDefaultsAndOrder) {
  constexpr std::uint32_t kText = 0x000001, kWindow = 0xFFFFFE, kGray = 0x808080;
  const struct {
    LineKind kind;
    const char* textKey;
    const char* backKey;
    std::uint32_t text;
  } kinds[] = {
      {LineKind::Talk, "Message Text", "Message Back", kText},
      {LineKind::User, "User Text", "User Back", 0x008000},
      {LineKind::SentPage, "Send Page Text", "Send Page Back", 0xFF0000},
      {LineKind::ReceivedPage, "Receive Page Text", "Receive Page Back", 0x0000FF},
      {LineKind::SentSend, "Send Send Text", "Send Send Back", 0x800000},
      {LineKind::ReceivedSend, "Receive Send Text", "Receive Send Back", 0x000080},
      {LineKind::Other, "Default Text", "Default Back", kGray},
  };
  ASSERT_EQ(std::size(kinds), static_cast<std::size_t>(kLineKindCount));
  ASSERT_EQ(kChatColorCount, 14);

  const DocSettings::Defaults defaults = [&] {
    DocSettings::Defaults d = TheDefaults();
    d.colors = DefaultChatColors(FixedSystemColors{kText, kWindow, kGray});
    return d;
  }();
  MemoryProfile stored;
  std::uint32_t value = 0x10;
  for (const auto& k : kinds) {
    const DocSettings fresh = DocSettings::Load(MemoryProfile{}, defaults);
    EXPECT_EQ(fresh.TextColor(k.kind), k.text) << k.textKey;
    EXPECT_EQ(fresh.BackColor(k.kind), kWindow) << k.backKey;
    stored.WriteInt("Color", k.textKey, static_cast<int>(++value));
    stored.WriteInt("Color", k.backKey, static_cast<int>(++value));
  }
  // Each name is read into its own kind's colour.
  const DocSettings read = DocSettings::Load(stored, defaults);
  value = 0x10;
  for (const auto& k : kinds) {
    EXPECT_EQ(read.TextColor(k.kind), ++value) << k.textKey;
    EXPECT_EQ(read.BackColor(k.kind), ++value) << k.backKey;
  }
  // And written under the same names, in the same order, the watch background and the links'
  // colour last.
  MemoryProfile written;
  read.Save(written);
  std::vector<std::string> colourWrites;
  for (const std::string& key : written.WriteLog())
    if (key.starts_with("Color\\")) colourWrites.push_back(key.substr(6));
  std::vector<std::string> expected;
  for (const auto& k : kinds) {
    expected.push_back(k.textKey);
    expected.push_back(k.backKey);
  }
  // The categories that are no kind's own come after the kinds, in the order they were added.
  expected.push_back("Watch Back");
  expected.push_back("Link");
  expected.push_back("Backlog Text");
  expected.push_back("Unread Rule");
  expected.push_back("Line Time");
  EXPECT_EQ(colourWrites, expected);
}

TEST(DocSettings, StoredValuesAreReadAndOddOnesFallBack) {
  const DocSettings::Defaults defaults = TheDefaults();
  struct Case {
    const char* what;
    std::function<void(MemoryProfile&)> store;
    std::function<void(DocSettings&)> expect;  // changes from the defaults
  } cases[] = {
      {"nothing stored", [](MemoryProfile&) {}, [](DocSettings&) {}},
      {"log off", [](MemoryProfile& p) { p.WriteInt("Log File", "Enable", 0); },
       [](DocSettings& s) { s.logEnabled = false; }},
      {"any other number is on", [](MemoryProfile& p) { p.WriteInt("Log File", "Enable", -7); },
       [](DocSettings&) {}},
      {"empty name pattern stays empty",
       [](MemoryProfile& p) { p.WriteString("Log File", "File Name", ""); },
       [](DocSettings& s) { s.logFileName = ""; }},
      {"names",
       [](MemoryProfile& p) {
         p.WriteString("Log File", "File Ext", "txt");
         p.WriteString("Log File", "Folder", "D:\\Logs\\");
       },
       [](DocSettings& s) {
         s.logFileExt = "txt";
         s.logFolder = "D:\\Logs\\";
       }},
      {"backlog lines", [](MemoryProfile& p) { p.WriteInt("Log File", "Backlog Lines", 250); },
       [](DocSettings& s) { s.backlogLines = 250; }},
      {"no backlog", [](MemoryProfile& p) { p.WriteInt("Log File", "Backlog Lines", 0); },
       [](DocSettings& s) { s.backlogLines = 0; }},
      {"line times", [](MemoryProfile& p) { p.WriteInt("Log File", "Line Times", 1); },
       [](DocSettings& s) { s.lineTimes = true; }},
      {"backlog lines below range",
       [](MemoryProfile& p) { p.WriteInt("Log File", "Backlog Lines", -1); }, [](DocSettings&) {}},
      {"backlog lines above range",
       [](MemoryProfile& p) { p.WriteInt("Log File", "Backlog Lines", 1001); },
       [](DocSettings&) {}},
      {"hidden lists end at the first gap",
       [](MemoryProfile& p) {
         p.WriteString("No View", "Handle0", "h1");
         p.WriteString("No View", "Handle2", "h3");
         p.WriteString("No View", "ID0", "ABC12345");
         p.WriteString("No View", "ID1", "");
         p.WriteString("No View", "ID2", "DEF67890");
       },
       [](DocSettings& s) {
         s.hiddenHandles = {"h1"};
         s.hiddenIds = {"ABC12345"};
       }},
      {"plain colours",
       [](MemoryProfile& p) {
         p.WriteInt("Color", "User Back", 0);
         p.WriteInt("Color", "Default Text", 0xFFFFFF);
         p.WriteInt("Color", "Watch Back", 0x00FF00);
         p.WriteInt("Color", "Link", 0x800000);
         p.WriteInt("Color", "Backlog Text", 0x102030);
         p.WriteInt("Color", "Unread Rule", 0x405060);
         p.WriteInt("Color", "Line Time", 0x708090);
       },
       [](DocSettings& s) {
         s.backlogText = 0x102030;
         s.unreadRule = 0x405060;
         s.lineTimeText = 0x708090;
         s.colors[3] = 0;
         s.colors[12] = 0xFFFFFF;
         s.watchBack = 0x00FF00;
         s.linkText = 0x800000;
       }},
      {"no plain colour",
       [](MemoryProfile& p) {
         p.WriteInt("Color", "Message Text", -1);
         p.WriteInt("Color", "Send Page Back", 0x01000003);
         p.WriteInt("Color", "Watch Back", -2);
         p.WriteInt("Color", "Link", 0x02000000);
         p.WriteInt("Color", "Backlog Text", -3);
         p.WriteInt("Color", "Unread Rule", 0x01000000);
         p.WriteInt("Color", "Line Time", -4);
       },
       [](DocSettings&) {}},
  };
  for (const Case& c : cases) {
    MemoryProfile profile;
    c.store(profile);
    DocSettings expected;
    expected.logFileName = defaults.logFileName;
    expected.logFileExt = defaults.logFileExt;
    expected.logFolder = defaults.logFolder;
    expected.colors = defaults.colors;
    c.expect(expected);
    EXPECT_EQ(DocSettings::Load(profile, defaults), expected) << c.what;
  }
}

TEST(DocSettings, WhatIsSavedReadsBackTheSame) {
  DocSettings s = DocSettings::Load(MemoryProfile{}, TheDefaults());
  s.logEnabled = false;
  s.logFileName = "";
  s.hiddenHandles = {"a", "b"};
  s.hiddenIds = {"XYZ99999"};
  s.colors[13] = 0x123456;
  s.watchBack = 0x654321;
  s.backlogLines = 0;
  s.lineTimes = true;
  s.backlogText = 0x111111;
  s.unreadRule = 0x222222;
  s.lineTimeText = 0x333333;
  MemoryProfile profile;
  profile.WriteString("No View", "ID1", "OLD00000");  // a longer list from before
  s.Save(profile);
  DocSettings::Defaults other;
  other.logFileName = "x";
  EXPECT_EQ(DocSettings::Load(profile, other), s);
}

}  // namespace
}  // namespace tarvo
