// The keys of a list window's list that stand for the window's buttons. Each window gives a table
// of them; from it follow the letters the list leaves to the window, the buttons that wait for
// the ID picker, and what a key does.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace tarvo {

struct ListKey {
  unsigned key;              // the virtual key: a capital letter, or another key such as Delete
  unsigned command;          // the button it clicks
  bool needsPicker = false;  // only while the ID picker runs; the button is greyed otherwise
  bool flipsCheck = false;   // the button is a check box: the key turns it over before the click
};

// The table's letters in both cases ("DdHh..."): the list drops their characters, whose search by
// first letter would move the selection before the command acts on it.
std::string CommandLetters(std::span<const ListKey> keys);

// The buttons that work only while the ID picker runs.
std::vector<unsigned> PickerCommands(std::span<const ListKey> keys);

// The table's row for a key, or nothing: not one of the window's keys, or one that waits for the
// picker while it does not run.
const ListKey* KeyCommand(std::span<const ListKey> keys, unsigned key, bool pickerRunning);

}  // namespace tarvo
