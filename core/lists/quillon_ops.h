// The operations Tarvo95 asks of the ID picker, Quillon: which block each one sends, what comes
// back out of the block, and when a call counts as answered. The window side only moves the
// bytes; every choice about them is made here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/lists/personal_record.h"

namespace tarvo {

// The message to Quillon's frame window (WM_USER + 256): wParam = operation, lParam = the
// duplicated handle of the call's block.
constexpr unsigned kQuillonMessage = 1280;
// A call never waits longer than this for Quillon's answer: a hung or slow picker must not freeze
// the chat.
constexpr unsigned kQuillonCallTimeoutMs = 2000;
// After a call has gone unanswered, that picker window counts as not running for this long, so
// that a list asking about every row does not wait once per row.
constexpr std::uint32_t kQuillonRetryAfterMs = 10000;

// The operations used; their numbers are Quillon's.
enum class QuillonOp : int {
  kGetFieldCaptions = 1,
  kRegisterRecord = 10,
  kUpdateRecord = 13,
  kLookupRecord = 14,
  kIsRegistered = 15,
};

enum class QuillonBlock {
  kEmptyRecord,  // a zeroed record-sized block, filled by the answer
  kRecord,       // the ID, handle and memos; dates and count zero
  kIdInRecord,   // a record-sized block with the ID at its start
  kIdText,       // the ID and its terminating zero, nothing more
};

struct QuillonOpRule {
  QuillonOp op;
  QuillonBlock send;
  // The whole record is read back out of the block when the answer is not 0.
  bool readsRecord;
};

const QuillonOpRule& RuleOf(QuillonOp op);
// The rule of an operation code, or null for one Tarvo95 never sends.
const QuillonOpRule* FindQuillonOp(int code);

// The bytes of the block to send; its size is the block's size. `record` supplies the ID (and for
// a record block the handle and memos); texts are cut to their slots.
std::string QuillonRequest(QuillonOp op, const PersonalRecord& record);

// How far a call got.
enum class QuillonStep {
  kNotRunning,  // no picker window, or one that recently left a call unanswered
  kNoBlock,     // the shared block could not be made or handed over: nothing was sent
  kTimedOut,    // sent, but no answer within the bound (or the picker is hung)
  kAnswered,
};

// What the caller sees: the picker's answer when it answered, else 0, as if it were not running.
long QuillonResult(QuillonStep step, long answer);

// The record an answered call hands back: only for an operation that returns one and a result
// that is not 0. `block` is the call's own block as mapped, `size` how much of it may be read;
// each text is read within its slot whatever the picker wrote there, and a double-byte character
// cut off by the end of its slot is dropped.
std::optional<PersonalRecord> QuillonReply(QuillonOp op, long result, const void* block,
                                           std::size_t size);

// Remembers the picker window that last left a call unanswered. Ticks are milliseconds of a
// 32-bit counter that may wrap.
class QuillonHangGuard {
 public:
  explicit QuillonHangGuard(std::uint32_t retryAfterMs = kQuillonRetryAfterMs)
      : m_nRetryAfterMs(retryAfterMs) {}
  // True while calls to `window` are to be skipped.
  bool Blocked(std::uintptr_t window, std::uint32_t now) const;
  void OnTimedOut(std::uintptr_t window, std::uint32_t now);
  void OnAnswered(std::uintptr_t window);

 private:
  std::uint32_t m_nRetryAfterMs;
  std::uintptr_t m_window = 0;
  std::uint32_t m_nSince = 0;
};

}  // namespace tarvo
