#include "core/input/compose.h"

#include "core/input/escapes.h"
#include "core/text/sjis.h"

namespace tarvo {

namespace {

// Applies one list's triggers to text, removing the blanks a leading-blank trigger takes.
bool ApplyTriggers(std::string& text, const PrivateTriggers& t, bool shiftDown, bool ctrlDown) {
  bool fired = false;
  if (t.topSpace) {
    if (!text.empty() && text[0] == ' ') {
      text.erase(0, 1);
      fired = true;
    }
    if (text.size() >= 2 && text[0] == '\x81' && text[1] == '\x40') {  // full-width blank
      text.erase(0, 2);
      fired = true;
    }
  }
  if (t.shift && shiftDown) fired = true;
  if (t.ctrl && ctrlDown) fired = true;
  return fired;
}

}  // namespace

LineDecision DecideLineTarget(std::string_view line, const PrivateTriggers& page,
                              const PrivateTriggers& send, bool shiftDown, bool ctrlDown) {
  LineDecision d;
  d.text = std::string(line);
  if (line.empty()) return d;
  bool p = ApplyTriggers(d.text, page, shiftDown, ctrlDown);
  bool s = ApplyTriggers(d.text, send, shiftDown, ctrlDown);
  d.target = p ? LineTarget::kPage : (s ? LineTarget::kSend : LineTarget::kPlain);
  return d;
}

std::string_view EchoPart(std::string_view text) {
  // Walk escape pairs the way the expansion does, so that an escaped backslash followed by r
  // (which goes out as the two characters) does not cut the echo, nor does the trail byte of a
  // double-byte character.
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t n = CharLen(text, p);
    if (n == 1 && text[p] == '\\') {
      if (p + 1 < text.size() && text[p + 1] == 'r') return text.substr(0, p);
      if (p + 1 >= text.size()) break;
      p += 1 + CharLen(text, p + 1);
      continue;
    }
    p += n;
  }
  return text;
}

PrivateMessage ComposePrivateMessage(std::string_view command, std::string_view text,
                                     std::string_view prefix, std::string_view suffix) {
  PrivateMessage m;
  std::string cmd(command), pre(prefix), suf(suffix);
  m.echo = cmd + "\r\n" + pre + ExpandEscapes(EchoPart(text)) + suf + "\r\n";
  m.send = cmd + " " + pre + ExpandEscapes(text) + suf + "\r";
  return m;
}

std::string ComposePlainLine(std::string_view line) {
  if (line.empty()) return {};
  return ExpandEscapes(line) + '\r';
}

}  // namespace tarvo
