#include "core/frame/key_text.h"

#include "core/text/sjis.h"

namespace tarvo {

namespace {
struct Macro {
  std::string_view text;
  unsigned command;
  int list;
  unsigned statusId;
};
constexpr Macro kMacros[] = {
    {"#Log", 40000, -1, 0},
    {"#Upload", 40010, -1, 0},
    {"#Exit", 57665, -1, 0},
    {"#Sentence", 40110, -1, 0},
    {"#BackScroll", 40200, -1, 0},
    {"#HandleList", 40210, -1, 0},
    {"#UserList", 40211, -1, 0},
    {"#PageList", 40212, -1, 0},
    {"#SendList", 40213, -1, 0},
    {"#Help", 57667, -1, 0},
    {"#ResetHandleList", 0, 0, 52010},
    {"#ResetUserList", 0, 1, 52011},
    {"#ResetPageList", 0, 2, 52012},
    {"#ResetSendList", 0, 3, 52013},
};
}  // namespace

bool EndsWithSendMark(std::string_view text) {
  if (text.size() < 2 || text.back() != 'r') return false;
  std::size_t backslash = text.size() - 2;
  return text[backslash] == '\\' && CharStartAt(text, backslash) == backslash;
}

KeyTextKind SendOrInsertKind(std::string_view text) {
  if (text.empty()) return KeyTextKind::kNothing;
  return EndsWithSendMark(text) ? KeyTextKind::kSend : KeyTextKind::kInsert;
}

KeyTextAction DecideKeyText(std::string_view text) {
  KeyTextAction a;
  for (const Macro& m : kMacros) {
    if (text != m.text) continue;
    a.kind = m.list >= 0 ? KeyTextKind::kResetList : KeyTextKind::kCommand;
    a.command = m.command;
    a.list = m.list;
    a.statusId = m.statusId;
    return a;
  }
  a.kind = SendOrInsertKind(text);
  return a;
}

}  // namespace tarvo
