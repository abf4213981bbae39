// The function key bar as a screen reader reads it: a child for each key the bar shows, in order
// from 1, each with the keyboard shortcut that presses it in the bank shown.
#pragma once

#include <string>

#include "core/input/function_keys.h"

namespace tarvo {

int ShownKeyCount(const FunctionKeyModel& model);
// The key of a child (1 for the first key shown); kNoFunctionKey for a child the bar lacks.
int KeyOfShownChild(const FunctionKeyModel& model, int child);
// "F3", "Shift+F3", "Ctrl+F3", "Shift+Ctrl+F3": the modifiers of the bank as the key pages name
// the banks.
std::string KeyShortcut(KeyBank bank, int key);

}  // namespace tarvo
