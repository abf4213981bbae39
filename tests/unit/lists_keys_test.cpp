/*
 * Checks the key table helpers against one fixed table: which letters the list windows accept,
 * which commands wait for the picker, and which table row a pressed key selects, depending on
 * whether the picker runs.
 */
#include <gtest/gtest.h>

#include "core/lists/list_keys.h"

namespace tarvo {
namespace {

constexpr unsigned kDelete = 0x2E;  // VK_DELETE
// Rows 1 and 3 set needsPicker, so they are the only ones PickerCommands returns and the only ones
// KeyCommand refuses while the picker is not running.
constexpr ListKey kKeys[] = {
    {kDelete, 10},
    {.key = 'A', .command = 20, .needsPicker = true, .flipsCheck = true},
    {'D', 10},
    {.key = 'E', .command = 30, .needsPicker = true},
};

TEST(ListKeys, TheLettersInBothCasesAndNoOtherKey) {
  // The delete key is no letter and adds nothing; each letter gives its capital and then its small
  // form, in table order.
  EXPECT_EQ(CommandLetters(kKeys), "AaDdEe");
  EXPECT_EQ(CommandLetters({}), "");
}

TEST(ListKeys, TheButtonsThatWaitForThePicker) {
  EXPECT_EQ(PickerCommands(kKeys), (std::vector<unsigned>{20, 30}));
}

TEST(ListKeys, AKeyClicksItsButtonAndAPickerKeyOnlyWhileThePickerRuns) {
  struct Case {
    unsigned key;
    bool running;
    int row;  // index in kKeys, -1 for none
  } cases[] = {
      {kDelete, false, 0}, {'D', false, 2},  {'D', true, 2},  {'A', true, 1},  {'A', false, -1},
      {'E', true, 3},      {'E', false, -1}, {'Z', true, -1}, {'d', true, -1},  // the virtual key
                                                                                // of a letter is
                                                                                // its capital
  };
  for (const Case& c : cases) {
    const ListKey* k = KeyCommand(kKeys, c.key, c.running);
    EXPECT_EQ(k, c.row < 0 ? nullptr : &kKeys[c.row]) << c.key << " " << c.running;
  }
}

}  // namespace
}  // namespace tarvo
