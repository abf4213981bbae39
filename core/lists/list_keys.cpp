/*
 * Derives three things from one window's key table: the letters the list must leave alone, the
 * buttons that need the picker, and the row a pressed key selects.
 */
#include "core/lists/list_keys.h"

namespace tarvo {

std::string CommandLetters(std::span<const ListKey> keys) {
  std::string letters;
  for (const ListKey& k : keys) {
    // Keys outside 'A' to 'Z', such as Delete, add no letters; 'D' adds "Dd".
    if (k.key < 'A' || k.key > 'Z') continue;
    letters += static_cast<char>(k.key);
    letters += static_cast<char>(k.key - 'A' + 'a');
  }
  return letters;
}

std::vector<unsigned> PickerCommands(std::span<const ListKey> keys) {
  std::vector<unsigned> commands;
  for (const ListKey& k : keys)
    if (k.needsPicker) commands.push_back(k.command);
  return commands;
}

const ListKey* KeyCommand(std::span<const ListKey> keys, unsigned key, bool pickerRunning) {
  for (const ListKey& k : keys) {
    // Only the first row with the key counts. A picker-only match while the picker is stopped
    // gives nullptr rather than a later row.
    if (k.key != key) continue;
    return k.needsPicker && !pickerRunning ? nullptr : &k;
  }
  return nullptr;
}

}  // namespace tarvo
