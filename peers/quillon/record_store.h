// The stand-in's records, held in Shift-JIS as the picker exchanges them, and their file.
//
// The file is UTF-8 text, one line each, fields separated by a TAB; within a field "\t", "\n",
// "\r" and "\\" stand for a tab, a line feed, a carriage return and a backslash. Blank lines and
// lines starting with '#' are skipped. Missing fields at the end of a line are empty (count 0).
//   CAPTIONS <TAB> handle caption <TAB> memo 1 caption ... <TAB> memo 6 caption
//   ID <TAB> handle <TAB> memo 1 ... <TAB> memo 6 <TAB> registered <TAB> updated <TAB> count
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/lists/personal_record.h"

namespace tarvo::quillon {

class RecordStore {
 public:
  RecordStore();

  // False when the file cannot be read (the store is then empty, with the default captions).
  bool Load(const std::wstring& path);
  bool Save(const std::wstring& path) const;

  const PersonalRecord* Find(std::string_view id) const;
  // A new record for a valid ID not kept yet; dated `now`. False otherwise.
  bool Register(const PersonalRecord& record, const std::string& now);
  // The handle and memos of a kept record; its update date and count follow. False when the ID
  // is not kept.
  bool Update(const PersonalRecord& record, const std::string& now);

  // The field names, in the HANDLE and MEMO slots.
  const PersonalRecord& Captions() const { return m_captions; }
  const std::vector<PersonalRecord>& Records() const { return m_records; }
  bool Changed() const { return m_bChanged; }

 private:
  PersonalRecord m_captions;
  std::vector<PersonalRecord> m_records;
  bool m_bChanged = false;
};

}  // namespace tarvo::quillon
