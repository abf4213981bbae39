// The connection to the ID picker, Quillon: one window message per operation to its frame window,
// with the operation's data in a shared block made for that call alone. The program holds one
// link and hands it to the lists and the personal data dialogs as their registry.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/lists/id_registry.h"
#include "core/lists/quillon_ops.h"

namespace tarvo::win {

constexpr UINT WM_QUILLON = WM_USER + 256;
static_assert(WM_QUILLON == kQuillonMessage);

constexpr wchar_t kQuillonClassName[] = L"QuillonFrameClass";

// Quillon's frame window, or null when it is not running.
HWND FindQuillonWindow();

class QuillonLink : public IIdRegistry {
 public:
  explicit QuillonLink(UINT timeoutMs = kQuillonCallTimeoutMs,
                       DWORD retryAfterMs = kQuillonRetryAfterMs);

  // Quillon's window is there and has not lately left a call unanswered.
  bool IsRunning() override;
  bool IsRegistered(const std::string& id) override;
  std::optional<std::string> LookupHandle(const std::string& id) override;
  std::optional<PersonalRecord> GetFieldCaptions() override;
  std::optional<PersonalRecord> LookupRecord(const std::string& id) override;
  bool RegisterRecord(const PersonalRecord& record) override;
  bool UpdateRecord(const PersonalRecord& record) override;

  // One operation: Quillon's answer, or 0 when it is not running, the block could not be handed
  // over or no answer came within the bound. `reply`, when given, receives the record the
  // operation returns (only when the answer is not 0); `step`, how far the call got.
  long Call(QuillonOp op, const PersonalRecord& data,
            std::optional<PersonalRecord>* reply = nullptr, QuillonStep* step = nullptr);

 private:
  HWND FindAnswering();

  UINT m_nTimeoutMs;
  QuillonHangGuard m_guard;
};

}  // namespace tarvo::win
