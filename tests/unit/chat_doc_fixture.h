// A chat document over in-memory services, with recorders for what it tells the outside.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/chat/tarvo_doc.h"
#include "core/settings/profile.h"
#include "core/text/ini_file.h"
#include "tests/support/memory_profile.h"
#include "tests/support/memory_services.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {

// Keeps every hint the document sends, in order, so a test can compare the whole sequence.
struct HintRecorder : IDocObserver {
  std::vector<int> hints;
  void OnDocUpdate(int hint) override { hints.push_back(hint); }
};

// Every list call as one readable line, e.g. "AddUser 123 1 0 ABC12345 name".
struct ListRecorder : IChatListSink {
  // One line per call, in the order the document made them; the scrambled flag prints as 1 or 0.
  std::vector<std::string> calls;
  void AddHandle(const std::string& h) override { calls.push_back("AddHandle " + h); }
  void AddUser(int job, int ch, bool scr, const std::string& id, const std::string& h) override {
    calls.push_back("AddUser " + std::to_string(job) + " " + std::to_string(ch) + " " +
                    (scr ? "1 " : "0 ") + id + " " + h);
  }
  void AddIdAndHandle(const std::string& id, const std::string& h) override {
    calls.push_back("AddIdAndHandle " + id + " " + h);
  }
  void UpdatePagePartner(int job, const std::string& id, const std::string& h) override {
    calls.push_back("UpdatePagePartner " + std::to_string(job) + " " + id + " " + h);
  }
  void AddPagePartner(int job, const std::string& id, const std::string& h) override {
    calls.push_back("AddPagePartner " + std::to_string(job) + " " + id + " " + h);
  }
  void UpdateSendPartner(const std::string& id, const std::string& h) override {
    calls.push_back("UpdateSendPartner " + id + " " + h);
  }
  void AddSendPartner(const std::string& id, const std::string& h) override {
    calls.push_back("AddSendPartner " + id + " " + h);
  }
};

// The in-memory services a test fills before MakeDoc and inspects afterwards: profile writes, log
// files, clock.
struct DocFixture {
  MemoryProfile profile;
  testing::NativeStringTable strings;
  IniFile customFmt;
  // These are the default text and background colours that the colour tests expect for talk lines
  // and other lines.
  FixedSystemColors colors{0x000001, 0xFFFFFF, 0x808080};
  FixedClock clock;
  MemoryFileSystem files;

  // The clock is fixed at 1998-12-31 23:59:58. The log tests derive the file name RT981231 and
  // their start-line time from it.
  DocFixture() {
    LocalTime t;
    t.year = 1998;
    t.month = 12;
    t.day = 31;
    t.hour = 23;
    t.minute = 59;
    t.second = 58;
    clock.Set(t);
  }

  DocServices Services() {
    return DocServices{profile, strings, customFmt, colors, clock, files, "C:\\Tarvo\\"};
  }
  std::unique_ptr<CTarvoDoc> MakeDoc(int maxRows = 3000,
                                     std::size_t heldLineBytes = CTarvoDoc::kHeldLineBytes) {
    // The services are kept in a member so they outlive this call while the document holds a
    // reference to them.
    m_services = std::make_unique<DocServices>(Services());
    return std::make_unique<CTarvoDoc>(*m_services, maxRows, heldLineBytes);
  }

 private:
  std::unique_ptr<DocServices> m_services;
};

// All rows of a document, for comparing with a list of expected rows.
inline std::vector<std::string> Rows(const CTarvoDoc& doc) {
  // Walks rows 0 to GetRowCount() - 1; an empty document gives an empty list.
  std::vector<std::string> rows;
  for (int i = 0; i < doc.GetRowCount(); ++i) rows.push_back(doc.GetRow(i));
  return rows;
}

}  // namespace tarvo
