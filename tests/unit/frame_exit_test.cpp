// How the program leaves: the log's end line and every setting are on disk before the terminal
// hears anything, each setting is written exactly once however the end comes about, and the
// terminal is let go last.
#include "core/frame/frame_exit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/chat/tarvo_doc.h"
#include "core/frame/frame_settings.h"
#include "core/lists/chat_lists.h"
#include "core/text/ini_file.h"
#include "tests/support/memory_profile.h"
#include "tests/support/memory_services.h"
#include "tests/support/sjis_conv.h"
#include "tests/unit/fake_id_registry.h"

namespace tarvo {
namespace {

// Counts every write of every value.
class CountingProfile : public MemoryProfile {
 public:
  std::map<std::string, int> writes;
  int total = 0;
  bool WriteInt(std::string_view section, std::string_view key, int value) override {
    Count(section, key);
    return MemoryProfile::WriteInt(section, key, value);
  }
  bool WriteString(std::string_view section, std::string_view key,
                   std::string_view value) override {
    Count(section, key);
    return MemoryProfile::WriteString(section, key, value);
  }

 private:
  void Count(std::string_view section, std::string_view key) {
    ++writes[std::string(section) + "\\" + std::string(key)];
    ++total;
  }
};

// Records what the terminal is told, with what was on disk at that moment.
class RecordingTerminal : public ITerminalFarewell {
 public:
  RecordingTerminal(const CountingProfile& profile, MemoryFileSystem& files)
      : m_profile(profile), m_files(files) {}
  std::vector<std::string> calls;
  int writesWhenFirstTold = -1;
  std::string logWhenFirstTold;

  bool SendText(const std::string& text) override {
    Told("send " + text);
    return true;
  }
  void Unregister() override { Told("unregister"); }

 private:
  void Told(const std::string& call) {
    if (calls.empty()) {
      writesWhenFirstTold = m_profile.total;
      for (const auto& [path, bytes] : m_files.Files()) logWhenFirstTold += bytes;
    }
    calls.push_back(call);
  }
  const CountingProfile& m_profile;
  MemoryFileSystem& m_files;
};

// The main window's own values, as the frame writes them.
struct FrameOwner : ISettingsOwner {
  CountingProfile& profile;
  std::vector<std::string>& saved;
  FrameSettings settings;
  FrameOwner(CountingProfile& p, std::vector<std::string>& s) : profile(p), saved(s) {}
  void SaveSettings() override {
    saved.push_back("frame");
    settings.Save(profile);
  }
};

struct ListsOwner : ISettingsOwner {
  ChatLists& lists;
  std::vector<std::string>& saved;
  ListsOwner(ChatLists& l, std::vector<std::string>& s) : lists(l), saved(s) {}
  void SaveSettings() override {
    saved.push_back("lists");
    lists.SaveSettings();
  }
};

TEST(FrameExit, EverythingIsOnDiskOnceBeforeTheTerminalIsToldAndNothingIsWrittenAfter) {
  CountingProfile profile;
  testing::NativeStringTable strings;
  IniFile customFmt;
  FixedSystemColors colors{0x000001, 0xFFFFFF, 0x808080};
  FixedClock clock;
  MemoryFileSystem files;
  FakeRegistry registry;
  DocServices services{profile, strings, customFmt, colors, clock, files, "C:\\Tarvo\\"};
  auto doc = std::make_unique<CTarvoDoc>(services);
  auto lists = std::make_unique<ChatLists>(profile, strings, customFmt, registry);
  std::vector<std::string> saved;
  FrameOwner frame(profile, saved);
  frame.settings.exitSendText = "/E\\r";
  ListsOwner listsOwner(*lists, saved);
  RecordingTerminal terminal(profile, files);
  std::string line = "the last line\r\n";
  doc->ReceiveText(line);

  FrameExit exit(*doc, terminal);
  exit.Leave(frame.settings.exitSendText, {&frame, &listsOwner});
  // Windows ending the session, then the window's end: the second way out adds nothing.
  exit.Leave(frame.settings.exitSendText, {&frame, &listsOwner});
  lists.reset();
  doc.reset();

  EXPECT_EQ(saved, (std::vector<std::string>{"frame", "lists"})) << "in the order given, once";
  EXPECT_EQ(terminal.calls, (std::vector<std::string>{"send /E\r", "unregister"}));
  EXPECT_EQ(terminal.writesWhenFirstTold, profile.total) << "written after the terminal was told";
  EXPECT_NE(terminal.logWhenFirstTold.find("the last line\r\n==== End Log"), std::string::npos)
      << terminal.logWhenFirstTold;
  for (const char* path :
       {"Log File\\Enable", "Color\\Default Back", "Font\\Size", "Begin & Exit\\Exit Send Text",
        "Handle Settings\\Fixed Handle", "Page Settings\\Prefix", "Send Settings\\Suffix"}) {
    EXPECT_EQ(profile.writes[path], 1) << path;
  }
  for (const auto& [path, count] : profile.writes) EXPECT_EQ(count, 1) << path;
}

}  // namespace
}  // namespace tarvo
