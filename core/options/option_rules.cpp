/*
 * Implements the option pages' window-free rules: which triggers a page may use given its sibling,
 * a case-folded order, log folder and pattern normalising, and the entry dialogs' checks.
 * HiddenListPage keeps its items sorted by HiddenListLess through construction and Add. It tracks
 * the selection and a modified flag, and Apply returns a copy of the items and clears the flag.
 */
#include "core/options/option_rules.h"

#include <algorithm>

#include "core/lists/personal_record.h"
#include "core/text/sjis.h"
#include "core/text/string_table.h"
#include "res/resource.h"

namespace tarvo {
namespace {

unsigned char Fold(char c) {
  // Compares as unsigned, so bytes from 0x80 up sort after all ASCII instead of before it as
  // signed chars would; only 'a' to 'z' are folded.
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

}  // namespace

std::array<bool, 3> EnabledTriggers(const SendTriggers& sibling) {
  return {!sibling.m_bTopSpaceSend, !sibling.m_bShiftSend, !sibling.m_bCtrlSend};
}

bool HiddenListLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Fold(x) < Fold(y); });
}

HiddenListPage::HiddenListPage(const std::vector<std::string>& stored) : m_items(stored) {
  // A stable sort keeps entries that fold equal, such as "abc" and "ABC", in their stored order.
  std::stable_sort(m_items.begin(), m_items.end(),
                   [](const std::string& a, const std::string& b) { return HiddenListLess(a, b); });
  m_nSelection = m_items.empty() ? -1 : 0;
}

void HiddenListPage::Select(int index) {
  m_nSelection = (index >= 0 && index < static_cast<int>(m_items.size())) ? index : -1;
}

void HiddenListPage::Add(const std::string& entry) {
  // upper_bound places the new entry after any equal ones, matching the stable order. For example,
  // "ABC" added to ["abc", "xyz"] lands at index 1.
  auto at = std::upper_bound(
      m_items.begin(), m_items.end(), entry,
      [](const std::string& a, const std::string& b) { return HiddenListLess(a, b); });
  at = m_items.insert(at, entry);
  m_nSelection = static_cast<int>(at - m_items.begin());
  m_bModified = true;
}

void HiddenListPage::Delete() {
  m_bModified = true;
  if (m_nSelection < 0) return;
  m_items.erase(m_items.begin() + m_nSelection);
  int count = static_cast<int>(m_items.size());
  // Deleting the last entry moves the selection to the new last one. When the list empties, count
  // - 1 is -1, so nothing is selected.
  if (m_nSelection >= count) m_nSelection = count - 1;
}

std::vector<std::string> HiddenListPage::Apply() {
  m_bModified = false;
  return m_items;
}

std::string LogFolderWithSeparator(std::string_view folder) {
  while (!folder.empty() && (folder.front() == ' ' || folder.front() == '\t'))
    folder.remove_prefix(1);
  while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\t'))
    folder.remove_suffix(1);
  std::string result(folder);
  if (result.empty()) return result;
  // Walk by characters: only a separator that is a character of its own counts.
  bool endsInSeparator = false;
  for (std::size_t i = 0; i < result.size();) {
    // A lead byte with a byte after it takes two bytes, so a trail byte of 0x5C is never tested as
    // a separator. The flag keeps only the last character's result.
    std::size_t n = (IsLeadByte(result[i]) && i + 1 < result.size()) ? 2 : 1;
    endsInSeparator = n == 1 && (result[i] == '\\' || result[i] == '/');
    i += n;
  }
  if (!endsInSeparator) result += '\\';
  return result;
}

std::string LogNamePatternOrDefault(std::string_view pattern, std::string_view defaultPattern) {
  return std::string(pattern.empty() ? defaultPattern : pattern);
}

bool AcceptHandleEntry(std::string_view text) { return !text.empty(); }

IdEntryCheck CheckIdEntry(std::string_view typed, const IStringTable& strings) {
  IdEntryCheck check;
  check.id = IdEntryText(typed);
  check.accepted = IsValidId(check.id);
  // The error text is loaded only on rejection; an accepted check carries an empty error.
  if (!check.accepted) check.error = strings.Load(IDS_ID_INPUT_ERROR);
  return check;
}

}  // namespace tarvo
