/*
 * Checks that the shown children of the function-key bar map one-based onto keys, with key modes
 * 0, 1 and 2 showing 8, 10 and 12 keys. It also checks that KeyShortcut names each bank's
 * modifiers followed by F and the one-based key number.
 */
#include "core/input/function_key_access.h"

#include <gtest/gtest.h>

#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {

TEST(FunctionKeyAccess, TheChildrenAreTheKeysShownInOrder) {
  MemoryProfile profile;
  testing::NativeStringTable strings;
  FunctionKeyModel model(profile, strings);
  struct Case {
    int keyMode, shown;
  } cases[] = {{0, 8}, {1, 10}, {2, 12}};
  for (const Case& c : cases) {
    model.SetKeyMode(c.keyMode);
    model.LayoutKeys(600, 20);
    EXPECT_EQ(ShownKeyCount(model), c.shown) << "mode " << c.keyMode;
    EXPECT_EQ(KeyOfShownChild(model, 1), 0) << "mode " << c.keyMode;
    EXPECT_EQ(KeyOfShownChild(model, c.shown), c.shown - 1) << "mode " << c.keyMode;
    // Past either end there is no key: a child a reader made up presses nothing.
    EXPECT_EQ(KeyOfShownChild(model, 0), kNoFunctionKey) << "mode " << c.keyMode;
    EXPECT_EQ(KeyOfShownChild(model, c.shown + 1), kNoFunctionKey) << "mode " << c.keyMode;
  }
}

TEST(FunctionKeyAccess, TheShortcutNamesTheBanksModifiersAndTheKey) {
  // Key indices are zero-based: index 0 names F1 and index 11 names F12.
  EXPECT_EQ(KeyShortcut(kBankF, 0), "F1");
  EXPECT_EQ(KeyShortcut(kBankB, 2), "Shift+F3");
  EXPECT_EQ(KeyShortcut(kBankC, 9), "Ctrl+F10");
  EXPECT_EQ(KeyShortcut(kBankD, 11), "Shift+Ctrl+F12");
  // BankFor with both Shift and Ctrl set yields a bank whose shortcut carries both modifiers.
  EXPECT_EQ(KeyShortcut(BankFor(true, true), 4), "Shift+Ctrl+F5");
}

}  // namespace
}  // namespace tarvo
