/*
 * Keeps personal records in memory in code page 932 and reads and writes them as UTF-8 text lines.
 * Load splits each line on tabs, unescapes and converts each field, and cuts texts with FitSlot.
 * Save converts each field back, escapes it and joins the fields with tabs, doing the inverse
 * steps in reverse order. Register and Update set m_bChanged, while Load and Save leave it as it
 * is.
 */
#include "peers/quillon/record_store.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "core/text/sjis.h"

namespace tarvo::quillon {
namespace {

constexpr char kCaptionsKey[] = "CAPTIONS";

// Goes through UTF-16, and each step measures first and then fills. Empty input or a failed
// measure gives an empty string.
std::string Convert(std::string_view text, UINT from, UINT to) {
  if (text.empty()) return {};
  const int n = static_cast<int>(text.size());
  const int wn = MultiByteToWideChar(from, 0, text.data(), n, nullptr, 0);
  if (wn <= 0) return {};
  std::wstring wide(wn, L'\0');
  MultiByteToWideChar(from, 0, text.data(), n, wide.data(), wn);
  const int bn = WideCharToMultiByte(to, 0, wide.data(), wn, nullptr, 0, nullptr, nullptr);
  if (bn <= 0) return {};
  std::string out(bn, '\0');
  WideCharToMultiByte(to, 0, wide.data(), wn, out.data(), bn, nullptr, nullptr);
  return out;
}

std::string SjisFromUtf8(std::string_view utf8) { return Convert(utf8, CP_UTF8, 932); }
std::string Utf8FromSjis(std::string_view sjis) { return Convert(sjis, 932, CP_UTF8); }

// A backslash takes the next character: t, n and r become control characters, and any other
// character stands for itself. A lone backslash at the end is kept.
std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char c = field[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// Adjacent tabs give empty fields, so A TAB TAB B gives A, empty and B. When no tab is left,
// substr takes the rest of the line.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(SjisFromUtf8(Unescape(line.substr(start, tab - start))));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Texts longer than a slot would be cut on the way out anyway: keep them as they will be seen.
std::string FitSlot(const std::string& s, std::size_t slot) {
  return s.substr(0, FloorCharBoundary(s, slot - 1));
}

}  // namespace

RecordStore::RecordStore() {
  m_captions.handle = SjisFromUtf8("ハンドル");
  for (int i = 0; i < kRecordMemoCount; ++i)
    m_captions.memo[i] = SjisFromUtf8("メモ") + std::to_string(i + 1);
}

bool RecordStore::Load(const std::wstring& path) {
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return false;
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  // Drops a UTF-8 byte order mark so that it does not stick to the first ID.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string_view line(text.data() + pos, eol - pos);
    pos = eol + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> f = SplitFields(line);
    // Short lines are padded with empty fields so that fields 0 to 10 exist, and an empty count
    // reads as 0.
    f.resize(11);
    PersonalRecord r;
    r.id = f[0];
    r.handle = FitSlot(f[1], kRecordTextSlot);
    for (int i = 0; i < kRecordMemoCount; ++i) r.memo[i] = FitSlot(f[2 + i], kRecordTextSlot);
    // A CAPTIONS line keeps only its handle and memos, and a later one replaces an earlier one.
    if (r.id == kCaptionsKey) {
      m_captions = r;
      continue;
    }
    r.registDate = FitSlot(f[8], kRecordDateSlot);
    r.updateDate = FitSlot(f[9], kRecordDateSlot);
    r.updateCount = static_cast<std::int32_t>(std::strtol(f[10].c_str(), nullptr, 10));
    // Records are added to those kept already. An invalid or repeated ID is skipped, so the first
    // line for an ID wins.
    if (!IsValidId(r.id) || Find(r.id)) continue;
    m_records.push_back(std::move(r));
  }
  return true;
}

// The captions come first, then the records in stored order. Load skips the '#' line.
bool RecordStore::Save(const std::wstring& path) const {
  std::string out =
      "# Records of the Quillon stand-in: ID, handle, six memos, registered, updated, count\n";
  auto addLine = [&out](const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i) out += '\t';
      out += Escape(Utf8FromSjis(fields[i]));
    }
    out += '\n';
  };
  std::vector<std::string> captions = {kCaptionsKey, m_captions.handle};
  captions.insert(captions.end(), m_captions.memo.begin(), m_captions.memo.end());
  addLine(captions);
  for (const PersonalRecord& r : m_records) {
    std::vector<std::string> fields = {r.id, r.handle};
    fields.insert(fields.end(), r.memo.begin(), r.memo.end());
    fields.insert(fields.end(), {r.registDate, r.updateDate, std::to_string(r.updateCount)});
    addLine(fields);
  }
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  // Returns false on a failed open, a short write or a failed close. Opening the file truncates
  // it.
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

// The pointer goes into m_records, so adding a record may invalidate it.
const PersonalRecord* RecordStore::Find(std::string_view id) const {
  for (const PersonalRecord& r : m_records) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// The dates come from now and the count is 0, whatever the caller passed.
bool RecordStore::Register(const PersonalRecord& record, const std::string& now) {
  if (!IsValidId(record.id) || Find(record.id)) return false;
  PersonalRecord r = record;
  r.registDate = r.updateDate = now;
  r.updateCount = 0;
  m_records.push_back(std::move(r));
  m_bChanged = true;
  return true;
}

// The registration date stays, and the count grows by one with each call.
bool RecordStore::Update(const PersonalRecord& record, const std::string& now) {
  for (PersonalRecord& r : m_records) {
    if (r.id != record.id) continue;
    r.handle = record.handle;
    r.memo = record.memo;
    r.updateDate = now;
    ++r.updateCount;
    m_bChanged = true;
    return true;
  }
  return false;
}

}  // namespace tarvo::quillon
