/*
 * Numbers the bar's visible keys as accessibility children from 1 and names each key's shortcut;
 * visibility comes from the model's last layout.
 */
#include "core/input/function_key_access.h"

namespace tarvo {

int ShownKeyCount(const FunctionKeyModel& model) {
  int count = 0;
  for (int key = 0; key < kFunctionKeyCount; ++key)
    if (model.IsVisible(key)) ++count;
  return count;
}

int KeyOfShownChild(const FunctionKeyModel& model, int child) {
  if (child < 1) return kNoFunctionKey;
  for (int key = 0; key < kFunctionKeyCount; ++key)
    if (model.IsVisible(key) && --child == 0) return key;
  return kNoFunctionKey;
}

std::string KeyShortcut(KeyBank bank, int key) {
  static constexpr const char* kModifiers[kBankCount] = {"", "Shift+", "Ctrl+", "Shift+Ctrl+"};
  return kModifiers[bank] + ("F" + std::to_string(key + 1));
}

}  // namespace tarvo
