/*
 * Fills the %1 markers of a string-table text with one argument and shows the result in a message
 * box, captioned with the given title or the program's name.
 */
#include "win/platform/message_box.h"

#include "res/resource.h"
#include "win/framework/text_convert.h"

namespace tarvo::win {

std::string ReplaceArg1(std::string_view text, std::string_view arg) {
  std::string out;
  out.reserve(text.size() + arg.size());
  std::size_t pos = 0;
  // The search goes on in text after the marker, never in out, so inserted text is not searched
  // again; for example "a%1b%1" with "x" gives "axbx".
  for (std::size_t hit; (hit = text.find("%1", pos)) != std::string_view::npos; pos = hit + 2) {
    out.append(text.substr(pos, hit - pos));
    out.append(arg);
  }
  out.append(text.substr(pos));
  return out;
}

int ShowMessageWithArg(HWND owner, const std::string& text, const std::string& arg,
                       std::string title, UINT type) {
  if (title.empty()) title = "Tarvo95";
  const std::wstring wideText = ToWide(ReplaceArg1(text, arg));
  const std::wstring caption = ToWide(title);
  return MessageBoxW(owner, wideText.c_str(), caption.c_str(), type);
}

int MessageBoxWithArg(HWND owner, const IStringTable& strings, unsigned stringId,
                      const std::string& arg, UINT type) {
  return ShowMessageWithArg(owner, strings.Load(stringId), arg, strings.Load(IDS_APP_TITLE), type);
}

}  // namespace tarvo::win
