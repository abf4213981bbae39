// The short sentences: stock texts from Sentence.txt beside the program, picked from a list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"

namespace tarvo {

class IProfile;

constexpr int kSentenceLineLimit = 100;

// The sentence file in the program's folder (exeFolder ends in a path separator).
std::string SentenceFilePath(std::string_view exeFolder);

struct SentenceFile {
  bool opened = false;             // false: missing or unreadable, the dialog ends as Cancel
  std::vector<std::string> lines;  // non-empty lines among the first 100, in file order
};
SentenceFile ReadSentences(IFileSystem& files, const std::string& path);
// The same rules on a file already open.
std::vector<std::string> ReadSentenceLines(IReadFile& file);

// The line to select at opening: the saved "Index" when it names a line, else line 0; a saved
// negative value selects none, and so does an empty list (-1).
int InitialSentenceSelection(int savedIndex, int lineCount);

// The short-sentence dialog without its window. Its setting "Index" lives in the dialog's
// placement section.
class SentencePicker {
 public:
  // Reads the file and the saved selection; false when the dialog is to end at once as Cancel.
  bool Open(IFileSystem& files, const std::string& path, const IProfile& profile,
            std::string_view section);
  const std::vector<std::string>& Lines() const { return m_lines; }
  int Selection() const { return m_nSelection; }
  void Select(int index);  // -1 for none
  // OK: the selected sentence; false (end as Cancel) when there is none.
  bool Ok(std::string* chosen) const;
  // Closing: "Index" := the selected line, -1 for none.
  void Close(IProfile& profile, std::string_view section) const;

 private:
  std::vector<std::string> m_lines;
  int m_nSelection = -1;
};

}  // namespace tarvo
