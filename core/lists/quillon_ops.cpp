/*
 * Holds the table of the five picker operations and derives from it the bytes each call sends and
 * the record read back from an answer. QuillonRequest chooses the block by the operation's rule.
 * QuillonReply unpacks the answer only when the rule says a record comes back and the result is
 * nonzero, then trims any character split at a slot's end. QuillonHangGuard remembers the one
 * window that last timed out and the tick at which it did.
 */
#include "core/lists/quillon_ops.h"

#include <algorithm>
#include <array>

#include "core/text/sjis.h"

namespace tarvo {
namespace {

// The block each operation sends and whether a record is read back; FindQuillonOp searches this
// table in order by code.
constexpr std::array<QuillonOpRule, 5> kRules{{
    {QuillonOp::kGetFieldCaptions, QuillonBlock::kEmptyRecord, true},
    {QuillonOp::kRegisterRecord, QuillonBlock::kRecord, false},
    {QuillonOp::kUpdateRecord, QuillonBlock::kRecord, false},
    {QuillonOp::kLookupRecord, QuillonBlock::kIdInRecord, true},
    {QuillonOp::kIsRegistered, QuillonBlock::kIdText, false},
}};

// A text that ends in a lead byte whose trail byte lay beyond the slot.
void DropCutCharacter(std::string& s) {
  std::size_t p = 0;
  while (p < s.size() && p + CharLen(s, p) < s.size()) p += CharLen(s, p);
  if (p + 1 == s.size() && IsLeadByte(s[p])) s.pop_back();
}

}  // namespace

const QuillonOpRule* FindQuillonOp(int code) {
  for (const QuillonOpRule& r : kRules) {
    if (static_cast<int>(r.op) == code) return &r;
  }
  return nullptr;
}

const QuillonOpRule& RuleOf(QuillonOp op) { return *FindQuillonOp(static_cast<int>(op)); }

std::string QuillonRequest(QuillonOp op, const PersonalRecord& record) {
  auto asString = [](const std::array<unsigned char, kPersonalRecordSize>& block) {
    return std::string(reinterpret_cast<const char*>(block.data()), block.size());
  };
  switch (RuleOf(op).send) {
    case QuillonBlock::kEmptyRecord:
      return std::string(kPersonalRecordSize, '\0');
    case QuillonBlock::kRecord:
      return asString(PackPersonalRecord(record));
    case QuillonBlock::kIdInRecord: {
      PersonalRecord idOnly;
      idOnly.id = record.id;
      return asString(PackPersonalRecord(idOnly));
    }
    case QuillonBlock::kIdText:
      break;
  }
  // kIdText sends the ID up to any embedded zero plus one terminating zero, so "ABC12345" sends 9
  // bytes.
  std::string id = record.id.substr(0, record.id.find('\0'));
  id += '\0';
  return id;
}

long QuillonResult(QuillonStep step, long answer) {
  return step == QuillonStep::kAnswered ? answer : 0;
}

std::optional<PersonalRecord> QuillonReply(QuillonOp op, long result, const void* block,
                                           std::size_t size) {
  if (result == 0 || !RuleOf(op).readsRecord || !block) return std::nullopt;
  // Reading is bounded by both the mapped size and the record size, so a larger mapping is never
  // read past 2116 bytes.
  PersonalRecord r = UnpackPersonalRecord(block, std::min(size, kPersonalRecordSize));
  for (std::string* s : {&r.id, &r.handle, &r.registDate, &r.updateDate}) DropCutCharacter(*s);
  for (std::string& m : r.memo) DropCutCharacter(m);
  return r;
}

bool QuillonHangGuard::Blocked(std::uintptr_t window, std::uint32_t now) const {
  // m_window 0 means no window is remembered. Unsigned subtraction keeps the elapsed time right
  // across a counter wrap: since 0xFFFFFF00 and now 0x100 give 512 ms.
  return m_window != 0 && window == m_window && now - m_nSince < m_nRetryAfterMs;
}

void QuillonHangGuard::OnTimedOut(std::uintptr_t window, std::uint32_t now) {
  m_window = window;
  m_nSince = now;
}

void QuillonHangGuard::OnAnswered(std::uintptr_t window) {
  // Only an answer from the remembered window clears it; an answer from another window leaves the
  // block in place.
  if (window == m_window) m_window = 0;
}

}  // namespace tarvo
