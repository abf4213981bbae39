// Chat formats come from a user's file and lines from the service: both are any bytes. The
// input is a format, a zero byte, and a line. The line is matched against the format directly,
// then by a recognizer whose formats are all that format, then recognised into the lists by a
// document with those formats.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/chat/chat_format.h"
#include "core/chat/chat_recognizer.h"
#include "core/chat/tarvo_doc.h"
#include "core/text/ini_file.h"
#include "core/text/sjis.h"
#include "fuzz/fuzz_support.h"

namespace {
using namespace tarvo;

bool IsId(const std::string& id) {
  if (id.size() != 8) return false;
  for (int k = 0; k < 3; ++k)
    if (!((id[k] >= 'A' && id[k] <= 'Z') || (id[k] >= 'a' && id[k] <= 'z'))) return false;
  for (int k = 3; k < 8; ++k)
    if (id[k] < '0' || id[k] > '9') return false;
  return true;
}

// What a successful match may hand on: fields the lists can rely on.
struct CheckingSink : IChatListSink {
  std::string_view line;
  void Handle(const std::string& h) const { Check(h.size() <= line.size()); }
  void AddHandle(const std::string& h) override { Handle(h); }
  void AddUser(int job, int ch, bool, const std::string& id, const std::string& h) override {
    Check(job >= 0 && ch >= -1 && IsId(id));
    Handle(h);
  }
  void AddIdAndHandle(const std::string& id, const std::string& h) override {
    Check(IsId(id));
    Handle(h);
  }
  void UpdatePagePartner(int job, const std::string& id, const std::string& h) override {
    Check(job >= 0 && IsId(id));
    Handle(h);
  }
  void AddPagePartner(int job, const std::string& id, const std::string& h) override {
    Check(job >= 0 && IsId(id) && h == "?");
  }
  void UpdateSendPartner(const std::string& id, const std::string& h) override {
    Check(IsId(id));
    Handle(h);
  }
  void AddSendPartner(const std::string& id, const std::string& h) override {
    Check(IsId(id) && h == "?");
  }
};

// The format language read the plain way: one character of the format at a time, each field
// read by walking the line character by character. The matchers of the program take the format
// apart beforehand, run common shapes as fixed code and search for terminators without walking;
// they must agree with this on every format and line.
struct Fields {
  int job = 0, channel = 0;
  bool scrambled = false;
  std::string id, handle;
  bool operator==(const Fields&) const = default;
};

bool Blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool ReferenceMatch(std::string_view f, std::string_view s, std::string_view talk,
                    std::string_view marker, Fields& out) {
  talk = talk.substr(0, 4);
  std::size_t i = 0, p = 0;
  auto skipBlanks = [&] {
    while (p < s.size() && Blank(s[p])) ++p;
  };
  auto number = [&](bool fullWidth, int& value) {
    const std::size_t start = p;
    long long v = 0;
    while (p < s.size()) {
      int d = -1;
      if (Digit(s[p])) {
        d = s[p] - '0';
      } else if (fullWidth && p + 1 < s.size() && static_cast<unsigned char>(s[p]) == 0x82 &&
                 static_cast<unsigned char>(s[p + 1]) >= 0x4F &&
                 static_cast<unsigned char>(s[p + 1]) <= 0x58) {
        d = static_cast<unsigned char>(s[p + 1]) - 0x4F;
      }
      if (d < 0) break;
      v = v * 10 + d;
      if (v > 2147483647LL) return false;
      p += Digit(s[p]) ? 1 : 2;
    }
    value = static_cast<int>(v);
    return p > start;
  };
  while (i < f.size()) {
    if (f[i] != '%') {
      const std::size_t len = IsLeadByte(f[i]) ? 2 : 1;
      if (i + len > f.size()) return false;  // a lone lead byte at the end
      if (s.substr(p, len) != f.substr(i, len)) return false;
      i += len;
      p += len;
      continue;
    }
    if (i + 1 >= f.size()) return false;
    const char k = f[i + 1];
    i += 2;
    switch (k) {
      case '*':
        return p < s.size();
      case '%':
        if (p >= s.size() || s[p] != '%') return false;
        ++p;
        break;
      case 'j':
      case 'J':
        skipBlanks();
        if (!number(true, out.job)) return false;
        break;
      case 'c':
      case 'C': {
        if (p >= s.size()) return false;
        skipBlanks();
        const std::size_t word = std::min<std::size_t>(4, s.size() - p);
        if (word == talk.size() && s.substr(p, word) == talk) {
          out.channel = -1;
          out.scrambled = false;
          p += word;
          break;
        }
        if (!number(false, out.channel)) return false;
        out.scrambled = !marker.empty() && p < s.size() && s[p] == marker[0];
        p += out.scrambled ? 1 : 0;
        break;
      }
      case 'i':
      case 'I':
        skipBlanks();
        if (s.size() - p < 8) return false;
        for (int n = 0; n < 8; ++n)
          if (!(n < 3 ? Letter(s[p + n]) : Digit(s[p + n]))) return false;
        out.id = std::string(s.substr(p, 8));
        p += 8;
        break;
      case 'h':
      case 'H': {
        if (p >= s.size()) return false;
        skipBlanks();
        const std::size_t start = p;
        if (i >= f.size()) {
          p = s.size();
        } else {
          const std::string_view term = f.substr(i, CharLen(f, i));
          while (p < s.size() && s.substr(p, CharLen(s, p)) != term) p += CharLen(s, p);
          if (p >= s.size()) return false;
        }
        out.handle = std::string(s.substr(start, p - start));
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DocEnv env;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.find('\0') == std::string_view::npos) return 0;
  const std::string format(fuzz::Take(input));
  const std::string line(input);

  std::string ini = "[View Format]\n";
  if (format.find_first_of("\r\n") == std::string::npos) {
    for (const char* key : {"Message", "User1", "User2", "User3", "User4", "Send Page1",
                            "Send Page2", "Send Send", "Recv Page", "Recv Send"})
      ini += std::string(key) + "=" + format + "\n";
    ini += "Talk=" + line.substr(0, line.find_first_of("\r\n")).substr(0, 5) + "\n";
  }
  IniFile customFmt = IniFile::Parse(ini);
  const ChatRecognizer recognizer(customFmt, env.strings);
  const std::string& talk = recognizer.TalkWord();
  const std::string& marker = recognizer.ScrambleMarker();

  const std::optional<ChatMatch> match = MatchChatFormat(format, line, talk, marker);
  const bool matched = match.has_value();
  // The fields are bytes of the line itself.
  auto within = [](std::string_view field, std::string_view text) {
    return field.empty() || (field.data() >= text.data() &&
                             field.data() + field.size() <= text.data() + text.size());
  };
  if (matched) Check(within(match->id, line) && within(match->handle, line));
  // The matcher and the plain reading agree.
  Fields expected;
  Check(ReferenceMatch(format, line, talk, marker, expected) == matched);
  auto fieldsOf = [](const ChatMatch& m) {
    return Fields{m.job, m.channel, m.scrambled, std::string(m.id), std::string(m.handle)};
  };
  if (matched) Check(fieldsOf(*match) == expected);
  // The same through the format taken apart once, as recognition runs it.
  const CompiledFormat compiled(format);
  const std::optional<ChatMatch> got = compiled.Match(line, talk, marker);
  Check(got.has_value() == matched);
  if (matched) {
    Check(*got == *match);
    // The first byte of a line the format matches is among those it may begin with, which
    // recognition relies on to leave the format untried.
    Check(line.empty() || compiled.FirstBytes(talk)[static_cast<unsigned char>(line[0])]);
  }

  // Recognition, whose formats are all this one when the file could hold it: the same match,
  // and for the sent commands the match of both upper-cased, its fields at the same places of
  // the line as they are.
  if (recognizer.Format(kFmtMessage) == format) {
    const std::string upperFormat = ToUpperSjis(format);
    const std::string upperLine = ToUpperSjis(line);
    const std::optional<ChatMatch> upper = MatchChatFormat(upperFormat, upperLine, talk, marker);
    auto offset = [](std::string_view field, std::string_view text) {
      return field.empty() ? std::string_view::npos
                           : static_cast<std::size_t>(field.data() - text.data());
    };
    for (int k = 0; k < kChatFormatCount; ++k) {
      const auto index = static_cast<ChatFormatIndex>(k);
      const std::optional<ChatMatch> m = recognizer.Match(index, line);
      if (index == kFmtSendPage1 || index == kFmtSendPage2 || index == kFmtSendSend) {
        Check(m.has_value() == upper.has_value());
        if (!m) continue;
        Check(within(m->id, line) && within(m->handle, line));
        Check(offset(m->id, line) == offset(upper->id, upperLine));
        Check(offset(m->handle, line) == offset(upper->handle, upperLine));
        Check(m->id.size() == upper->id.size() && m->handle.size() == upper->handle.size());
      } else {
        Check(m.has_value() == matched);
        if (m) Check(*m == *match);
      }
    }
    const std::optional<ChatRecognizer::ListLine> listLine = recognizer.MatchListLine(line);
    Check(listLine.has_value() == matched);
    if (listLine) Check(listLine->format == kFmtMessage && listLine->match == *match);
  }
  const LineKind kind = recognizer.Classify(line);
  Check(static_cast<int>(kind) >= 0 && static_cast<int>(kind) <= static_cast<int>(LineKind::Other));

  // The document feeds the lists only what they can rely on.
  const DocServices services = env.Services(customFmt);
  CTarvoDoc doc(services, 10);
  doc.OnLog();  // logging off
  CheckingSink sink;
  sink.line = line;
  doc.Connect({.lists = &sink});
  doc.RecognizeLine(line);
  return 0;
}
