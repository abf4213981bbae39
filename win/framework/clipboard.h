// Copying text to the clipboard. Another program may have the clipboard open for a moment
// (clipboard viewers and managers read it whenever it changes): a copy asks for it again for a
// short while before it gives up, where the system's own copy of an edit control tries once and
// fails without a word.
#pragma once

#include <windows.h>

#include <string>

namespace tarvo::win {

// The clipboard held for one copy, from construction to destruction.
class ClipboardWriter {
 public:
  explicit ClipboardWriter(HWND owner);
  ~ClipboardWriter();
  ClipboardWriter(const ClipboardWriter&) = delete;
  ClipboardWriter& operator=(const ClipboardWriter&) = delete;

  bool IsOpen() const { return m_bOpen; }
  // Replaces what the clipboard holds with the text: Shift-JIS for programs that read the old
  // format, UTF-16 for every other, and the locale that says how to read the bytes, so that
  // pasting works on a Windows of any language.
  void PutText(const std::string& sjis, const std::wstring& wide);

 private:
  bool m_bOpen = false;
};

// Copies the edit control's selection; false, with a beep, when the clipboard could not be had.
bool CopyEditSelection(HWND edit);

}  // namespace tarvo::win
