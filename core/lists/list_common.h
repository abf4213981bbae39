// Pieces shared by the user, PAGE and SEND list models.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// What a list hands to the helper dialog for the chosen entry; "?" stands for a value the entry
// does not have.
struct HelperInputs {
  std::string job = "?";
  std::string channel = "?";
  std::string id = "?";
  std::string handle = "?";
};

// What the window does when the picker's running state is polled.
enum class QuillonPoll {
  kUnchanged,
  kRefresh,  // the rows changed: show them again
  kRepaint,  // the marks and handles changed: paint the rows again
};

// What the user, PAGE and SEND list windows ask of their models alike. Rows are numbered as the
// window shows them.
class ListWindowModel {
 public:
  // The columns' titles and their widths in the window settings, in column order.
  virtual std::vector<std::string> ColumnTitles() const = 0;
  virtual std::vector<int> ColumnWidths() const = 0;
  // Closing: the widths as the user left them; the missing ones keep their values.
  virtual void SetColumnWidths(const std::vector<int>& widths) = 0;
  virtual std::string CellText(int row, int column) = 0;
  // Whether the ID picker ran at the last look, and the "handle from the picker" check box.
  virtual bool QuillonRunning() const = 0;
  virtual bool QuillonHandle() const = 0;
  virtual void SetQuillonHandle(bool on) = 0;

 protected:
  ~ListWindowModel() = default;
};

// Byte order of Shift-JIS texts with a double-byte character compared as one unit (its two
// bytes as one number), case-sensitive. Negative, zero or positive like strcmp.
int CompareSjis(std::string_view a, std::string_view b);

// The placement section of a list window, which also holds its window settings.
std::string DialogSection(std::string_view caption);

}  // namespace tarvo
