// What the main window does with a function key's text: a "#" macro command, a text sent at once,
// or a text put into the input line.
#pragma once

#include <string_view>

#include "core/lists/list_kind.h"

namespace tarvo {

enum class KeyTextKind {
  kNothing,    // empty text
  kCommand,    // post `command` to the main window
  kResetList,  // clear the list `list`, show status `statusId`
  kSend,       // expand the escapes and send
  kInsert,     // put into the input line at its selection
};

struct KeyTextAction {
  KeyTextKind kind = KeyTextKind::kNothing;
  unsigned command = 0;
  ChatListKind list = ChatListKind::kHandle;  // with kResetList
  unsigned statusId = 0;
};

// A macro is the whole text, compared case-sensitively.
KeyTextAction DecideKeyText(std::string_view text);

// True when the text's last two characters are a backslash and "r". A backslash byte that is the
// second half of a double-byte character does not count.
bool EndsWithSendMark(std::string_view text);

// The rule shared by the commands that give a text: sent at once when it ends with the send
// mark, otherwise inserted; an empty text does nothing.
KeyTextKind SendOrInsertKind(std::string_view text);

}  // namespace tarvo
