// Handle completion in the input line: the core decides in Shift-JIS bytes, the edit control
// counts UTF-16 units, and each step is carried out as one undoable edit.
#include <windows.h>

#include <algorithm>
#include <string>

#include "core/settings/profile.h"
#include "core/text/string_table.h"
#include "res/resource.h"
#include "win/framework/frame.h"
#include "win/framework/text_convert.h"
#include "win/input/line_input_bar.h"

namespace {

// One character of the line: a surrogate pair is one, and so it is one Shift-JIS character (a
// question mark) too.
std::size_t CharUnits(std::wstring_view text, std::size_t at) {
  if (at + 1 < text.size() && IS_HIGH_SURROGATE(text[at]) && IS_LOW_SURROGATE(text[at + 1]))
    return 2;
  return 1;
}

// The Shift-JIS bytes before a position of the edit, as GetText makes them.
std::size_t BytesBefore(std::wstring_view text, std::size_t units) {
  return tarvo::win::ToSjis(text.substr(0, std::min(units, text.size()))).size();
}

// The edit's position of a Shift-JIS byte offset, walking the line character by character so that
// characters Shift-JIS lacks keep their place.
std::size_t UnitsBefore(std::wstring_view text, std::size_t bytes) {
  std::size_t units = 0, seen = 0;
  while (units < text.size() && seen < bytes) {
    const std::size_t n = CharUnits(text, units);
    seen += tarvo::win::ToSjis(text.substr(units, n)).size();
    units += n;
  }
  return units;
}

}  // namespace

bool CLineInputBar::CanComplete() const {
  if (!m_pSources || !m_wndEdit.Hwnd() || IsListDropped()) return false;
  const tarvo::EditSelection sel = m_wndEdit.GetSelection();
  // The input method holds characters not yet confirmed: its keys, Tab among them, are its own.
  return sel.start == sel.end && !m_inputMethod.IsComposing();
}

bool CLineInputBar::WantsTab() {
  if (!CanComplete()) return false;
  const std::wstring line = tarvo::win::WindowTextWide(m_wndEdit.Hwnd());
  const std::size_t caret = BytesBefore(line, m_wndEdit.GetSelection().end);
  return m_completion.WantsTab(tarvo::win::ToSjis(line), caret, m_pSources->Sources());
}

bool CLineInputBar::OnTab(bool back) {
  if (!CanComplete()) return false;
  const std::wstring line = tarvo::win::WindowTextWide(m_wndEdit.Hwnd());
  const std::size_t caret = BytesBefore(line, m_wndEdit.GetSelection().end);
  const std::optional<tarvo::CompletionStep> step = m_completion.Step(
      tarvo::win::ToSjis(line), caret,
      back ? tarvo::CompletionDirection::kPrevious : tarvo::CompletionDirection::kNext,
      m_pSources->Sources());
  if (!step) return false;
  HWND edit = m_wndEdit.Hwnd();
  const int start = static_cast<int>(UnitsBefore(line, step->start));
  int end = static_cast<int>(UnitsBefore(line, step->end));
  // The edit undoes only its last change: a later step first puts back what was typed, without
  // undo, so that the one undoable change goes from the typed word to the candidate.
  const std::wstring typed = tarvo::win::ToWide(step->typed);
  if (line.compare(start, end - start, typed) != 0) {
    m_wndEdit.SetSelection({start, end});
    ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(typed.c_str()));
    end = start + static_cast<int>(typed.size());
  }
  m_wndEdit.SetSelection({start, end});
  const std::wstring replacement = tarvo::win::ToWide(step->replacement);
  ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(replacement.c_str()));
  const std::wstring after = tarvo::win::WindowTextWide(edit);
  const int caretUnits = static_cast<int>(UnitsBefore(after, step->caret));
  m_wndEdit.SetSelection({caretUnits, caretUnits});
  m_wndEdit.ScrollCaret();
  ShowCompletionCount();
  return true;
}

void CLineInputBar::ShowCompletionCount() {
  if (!m_pFrame || !m_pStrings || !m_completion.Cycling()) return;
  const std::string count = std::to_string(m_completion.CurrentIndex() + 1) + "/" +
                            std::to_string(m_completion.CandidateCount());
  m_pFrame->SetMessageTextSjis(
      tarvo::FormatMessage1(m_pStrings->Load(IDS_COMPLETION_COUNT), count));
}

void CLineInputBar::EndCompletion() {
  if (!m_completion.Cycling()) return;
  m_completion.End();
  if (m_pFrame) m_pFrame->SetIdleMessage();
}

void CLineInputBar::SaveSettings() { m_completion.Settings().Save(m_profile); }
