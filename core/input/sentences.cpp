/*
 * Reads up to 100 non-empty lines from the sentence file and holds the picker's selection. The
 * selection is restored from the profile's "Index" in Open and written back in Close. Ok hands out
 * the selected line only when one is selected.
 */
#include "core/input/sentences.h"

#include "core/settings/profile.h"
#include "core/upload/upload_reader.h"

namespace tarvo {
namespace {
constexpr std::string_view kIndexKey = "Index";
}  // namespace

std::string SentenceFilePath(std::string_view exeFolder) {
  return std::string(exeFolder) + "Sentence.txt";
}

std::vector<std::string> ReadSentenceLines(IReadFile& file) {
  std::vector<std::string> lines;
  TextModeReader reader(file);
  std::string line;
  // The limit counts lines read, empty ones included, so blank lines still use up the 100.
  for (int n = 0; n < kSentenceLineLimit && reader.ReadLine(&line); ++n) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

SentenceFile ReadSentences(IFileSystem& files, const std::string& path) {
  SentenceFile result;
  std::unique_ptr<IReadFile> file = files.OpenRead(path);
  if (!file) return result;
  result.opened = true;
  result.lines = ReadSentenceLines(*file);
  return result;
}

int InitialSentenceSelection(int savedIndex, int lineCount) {
  if (lineCount <= 0 || savedIndex < 0) return -1;
  return savedIndex < lineCount ? savedIndex : 0;
}

bool SentencePicker::Open(IFileSystem& files, const std::string& path, const IProfile& profile,
                          std::string_view section) {
  SentenceFile file = ReadSentences(files, path);
  if (!file.opened) return false;
  m_lines = std::move(file.lines);
  m_nSelection = InitialSentenceSelection(profile.GetInt(section, kIndexKey, 0),
                                          static_cast<int>(m_lines.size()));
  return true;
}

void SentencePicker::Select(int index) {
  // An index outside the list clears the selection instead of being clamped.
  m_nSelection = (index >= 0 && index < static_cast<int>(m_lines.size())) ? index : -1;
}

bool SentencePicker::Ok(std::string* chosen) const {
  if (m_nSelection < 0) return false;
  *chosen = m_lines[m_nSelection];
  return !chosen->empty();
}

void SentencePicker::Close(IProfile& profile, std::string_view section) const {
  // -1 is written as well, so a cleared selection opens with none the next time.
  profile.WriteInt(section, kIndexKey, m_nSelection);
}

}  // namespace tarvo
