/*
 * Every registry operation goes through Call. Call finds Quillon's window and skips it while the
 * hang guard blocks it. It then writes the request into a shared block made for that call alone,
 * duplicates the block into Quillon's process and sends one message with a bounded wait.
 * QuillonResult turns the answer into the result. When a record is wanted, QuillonReply reads it
 * back from the same view. The guard is keyed by the window value and is told of every time-out
 * and every answer, so a window that left a call unanswered counts as absent while the guard
 * blocks it.
 */
#include "win/link/quillon_link.h"

#include <algorithm>
#include <cstring>

#include "win/framework/shared_memory.h"

namespace tarvo::win {
namespace {

PersonalRecord IdOnly(const std::string& id) {
  PersonalRecord r;
  r.id = id;
  return r;
}

// The hang guard knows windows only by the integer value of their handle.
std::uintptr_t Key(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

}  // namespace

HWND FindQuillonWindow() { return FindWindowW(kQuillonClassName, nullptr); }

QuillonLink::QuillonLink(UINT timeoutMs, DWORD retryAfterMs)
    : m_nTimeoutMs(timeoutMs), m_guard(retryAfterMs) {}

HWND QuillonLink::FindAnswering() {
  HWND window = FindQuillonWindow();
  // While the guard still blocks this window after a time-out, it counts as not running, so no
  // call waits on it again until the guard lets it through.
  if (!window || m_guard.Blocked(Key(window), GetTickCount())) return nullptr;
  return window;
}

bool QuillonLink::IsRunning() { return FindAnswering() != nullptr; }

bool QuillonLink::IsRegistered(const std::string& id) {
  return Call(QuillonOp::kIsRegistered, IdOnly(id)) != 0;
}

std::optional<std::string> QuillonLink::LookupHandle(const std::string& id) {
  if (auto record = LookupRecord(id)) return record->handle;
  return std::nullopt;
}

std::optional<PersonalRecord> QuillonLink::GetFieldCaptions() {
  std::optional<PersonalRecord> reply;
  Call(QuillonOp::kGetFieldCaptions, {}, &reply);
  return reply;
}

std::optional<PersonalRecord> QuillonLink::LookupRecord(const std::string& id) {
  std::optional<PersonalRecord> reply;
  Call(QuillonOp::kLookupRecord, IdOnly(id), &reply);
  return reply;
}

bool QuillonLink::RegisterRecord(const PersonalRecord& record) {
  return Call(QuillonOp::kRegisterRecord, record) != 0;
}

bool QuillonLink::UpdateRecord(const PersonalRecord& record) {
  // Success here is that Quillon answered at all, whatever number it returned, unlike
  // RegisterRecord, which tests the result itself.
  QuillonStep step = QuillonStep::kNotRunning;
  Call(QuillonOp::kUpdateRecord, record, nullptr, &step);
  return step == QuillonStep::kAnswered;
}

long QuillonLink::Call(QuillonOp op, const PersonalRecord& data,
                       std::optional<PersonalRecord>* reply, QuillonStep* step) {
  // Emptied first so that every early return below leaves the caller with no record.
  if (reply) reply->reset();
  QuillonStep ignored;
  // Either the caller's step or a local, so each later assignment need not test for null.
  QuillonStep& reached = step ? *step : ignored;
  reached = QuillonStep::kNotRunning;
  HWND window = FindAnswering();
  if (!window) return QuillonResult(reached, 0);
  const std::string request = QuillonRequest(op, data);
  MappingHandle mapping = CreateSharedBlock(request.size());
  MappedView view = MappedView::Map(mapping.Get());
  // From here on, a failure means the block could not be made, filled or handed over.
  reached = QuillonStep::kNoBlock;
  if (!view || view.Size() < request.size()) return QuillonResult(reached, 0);
  std::memcpy(view.Data(), request.data(), request.size());
  HANDLE remote = DuplicateIntoWindowProcess(mapping.Get(), window);
  if (!remote) return QuillonResult(reached, 0);

  // The duplicate is Quillon's to close, also when its answer comes too late for us: the block
  // then lives on in its process alone.
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, WM_QUILLON, static_cast<WPARAM>(op),
                           reinterpret_cast<LPARAM>(remote), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                           m_nTimeoutMs, &answer)) {
    // The time-out is recorded with its tick count, so that FindAnswering treats this window as
    // not there on later calls.
    m_guard.OnTimedOut(Key(window), GetTickCount());
    reached = QuillonStep::kTimedOut;
    return QuillonResult(reached, 0);
  }
  m_guard.OnAnswered(Key(window));
  reached = QuillonStep::kAnswered;
  const long result = QuillonResult(reached, static_cast<long>(answer));
  // Read no further than the block this call made, whatever the view's page size allows.
  if (reply) *reply = QuillonReply(op, result, view.Data(), std::min(view.Size(), request.size()));
  return result;
}

}  // namespace tarvo::win
