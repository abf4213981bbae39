#include "win/options/entry_dialogs.h"

#include <functional>

#include "core/options/option_rules.h"
#include "core/text/string_table.h"
#include "core/watch/watch_settings.h"
#include "res/resource.h"
#include "win/framework/dialog.h"
#include "win/framework/text_convert.h"
#include "win/platform/message_box.h"

namespace {

class CEntryDialog : public tarvo::win::Dialog {
 public:
  // Without strings the entry is checked by accept alone, and a refused one keeps the dialog
  // open without a word.
  CEntryDialog(UINT templateId, UINT editId, HWND parent, const tarvo::IStringTable* strings,
               std::function<bool(std::string_view)> accept = tarvo::AcceptHandleEntry)
      : Dialog(templateId, parent), m_nEdit(editId), m_pStrings(strings), m_accept(accept) {}
  // The entry is looked for in the chat's Shift-JIS text: one holding a character that has no
  // Shift-JIS form is refused with this message of strings, never kept with a question mark in
  // the character's place. The entry is then checked by accept alone.
  void RefuseNonSjis(const tarvo::IStringTable& strings, unsigned messageId) {
    m_pNonSjisStrings = &strings;
    m_nNonSjisMessage = messageId;
  }
  std::string m_strEntry;

 protected:
  void DoDataExchange(tarvo::win::DataExchange& dx) override { dx.Text(m_nEdit, m_strEntry); }
  void OnOK() override {
    if (!UpdateData(true)) return;
    if (m_pNonSjisStrings) {
      if (!tarvo::win::ToSjisExact(tarvo::win::WindowTextWide(Item(m_nEdit)))) {
        Refuse(m_pNonSjisStrings->Load(m_nNonSjisMessage), m_pNonSjisStrings->Load(IDS_APP_TITLE));
        return;
      }
    }
    if (!m_pStrings) {
      if (!m_accept(m_strEntry)) {
        ::SetFocus(Item(m_nEdit));
        return;
      }
    } else {
      tarvo::IdEntryCheck check = tarvo::CheckIdEntry(m_strEntry, *m_pStrings);
      if (!check.accepted) {
        Refuse(check.error, m_pStrings->Load(IDS_APP_TITLE));
        return;
      }
      m_strEntry = check.id;
    }
    EndDialog(IDOK);
  }

 private:
  // Captioned with the program's name, as its other boxes are; the entry is selected to be typed
  // again.
  void Refuse(const std::string& message, const std::string& title) {
    tarvo::win::ShowMessageWithArg(m_hWnd, message, "", title, MB_OK | MB_ICONEXCLAMATION);
    ::SetFocus(Item(m_nEdit));
    ::SendMessageW(Item(m_nEdit), EM_SETSEL, 0, -1);
  }

  UINT m_nEdit;
  const tarvo::IStringTable* m_pStrings;
  std::function<bool(std::string_view)> m_accept;
  const tarvo::IStringTable* m_pNonSjisStrings = nullptr;
  unsigned m_nNonSjisMessage = 0;
};

}  // namespace

std::optional<std::string> AskHandleEntry(HWND parent) {
  CEntryDialog dlg(IDD_ADD_HANDLE, IDC_ADD_HANDLE_TEXT, parent, nullptr);
  if (dlg.DoModal() != IDOK) return std::nullopt;
  return dlg.m_strEntry;
}

std::optional<std::string> AskIdEntry(HWND parent, const tarvo::IStringTable& strings) {
  CEntryDialog dlg(IDD_ADD_ID, IDC_ADD_ID_TEXT, parent, &strings);
  if (dlg.DoModal() != IDOK) return std::nullopt;
  return dlg.m_strEntry;
}

std::optional<std::string> AskWatchWordEntry(HWND parent, const tarvo::IStringTable& strings) {
  CEntryDialog dlg(IDD_ADD_WATCH_WORD, IDC_ADD_WATCH_WORD_TEXT, parent, nullptr,
                   tarvo::IsUsableWatchWord);
  dlg.RefuseNonSjis(strings, IDS_WATCH_WORD_NOT_SJIS);
  if (dlg.DoModal() != IDOK) return std::nullopt;
  return dlg.m_strEntry;
}
