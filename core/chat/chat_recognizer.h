// Recognition of chat lines: the ten formats of Custom.fmt (or the string table's) with the talk
// word and the scramble marker, compiled once into the tables the matching runs on, and the
// questions asked of a line: does format k match it and with which fields, which line of a list
// is it (for the chat lists), and which kind is it (for its colours). A match is a value that
// points into the line; nothing is kept between calls and nothing is allocated per line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/chat/chat_format.h"
#include "core/chat/line_kinds.h"

namespace tarvo {

class IniFile;
class IStringTable;

class ChatRecognizer {
 public:
  // Reads the "View Format" section of Custom.fmt; a missing key takes the string table's text.
  ChatRecognizer(const IniFile& customFmt, const IStringTable& strings);
  explicit ChatRecognizer(ChatFormats formats);

  const std::string& TalkWord() const { return m_formats.talkWord; }
  const std::string& ScrambleMarker() const { return m_formats.scrambleMarker; }
  const std::string& Format(ChatFormatIndex k) const { return m_formats.format[k]; }

  // Format k against a line (line end removed). The sent-command formats (kFmtSendPage1,
  // kFmtSendPage2, kFmtSendSend) compare letters upper-cased, full-width ones included, as
  // commands are typed in either case; the fields still point into line as it is.
  std::optional<ChatMatch> Match(ChatFormatIndex k, std::string_view line) const;

  // A line that feeds a list: the first of talk line, user list row, second user list row,
  // received PAGE header and received SEND header that matches it, with that match.
  struct ListLine {
    ChatFormatIndex format;
    ChatMatch match;
  };
  // Inline: the receive path asks it for every line.
  std::optional<ListLine> MatchListLine(std::string_view line) const {
    static constexpr unsigned kListFormats = 1u << kFmtMessage | 1u << kFmtUser2 | 1u << kFmtUser4 |
                                             1u << kFmtRecvPage | 1u << kFmtRecvSend;
    // Most lines need one match, or none. The match is made in the value returned, each format
    // starting from fresh fields.
    std::optional<ListLine> out;
    const unsigned candidates = kListFormats & Candidates(line);
    if (candidates == 0) return out;
    out.emplace();
    for (ChatFormatIndex k : {kFmtMessage, kFmtUser2, kFmtUser4, kFmtRecvPage, kFmtRecvSend}) {
      if ((candidates >> k & 1u) == 0) continue;
      out->match = ChatMatch();
      if (m_compiled[k].MatchInto(line, m_formats.talkWord, m_formats.scrambleMarker, out->match)) {
        out->format = k;
        return out;
      }
    }
    out.reset();
    return out;
  }

  // The kind of a logical line (line end removed) for its colours: the first of talk, user list
  // (any of the four user formats), sent PAGE, received PAGE, sent SEND, received SEND that
  // matches it; Other when none.
  LineKind Classify(std::string_view line) const;
  // The same, trying only the four PAGE and SEND kinds in that order (the view's look-back to a
  // message header on the line before).
  LineKind ClassifyPrivate(std::string_view line) const;

 private:
  // Bit k: format k may match a line that begins as this one does.
  unsigned Candidates(std::string_view line) const {
    return line.empty() ? m_formatsForEmptyLine
                        : m_formatsByFirstByte[static_cast<unsigned char>(line[0])];
  }
  std::optional<ChatMatch> MatchCompiled(ChatFormatIndex k, unsigned candidates,
                                         std::string_view line) const;
  // Format k upper-cased against line upper-cased (in m_upperLine, once per line).
  bool MatchesUpper(ChatFormatIndex k, std::string_view line, bool& upperDone) const;

  ChatFormats m_formats;
  std::array<CompiledFormat, kChatFormatCount> m_compiled;
  std::array<CompiledFormat, kChatFormatCount> m_compiledUpper;
  // Bit k of entry b: format k may match a line that begins with byte b.
  std::array<std::uint16_t, 256> m_formatsByFirstByte{};
  std::uint16_t m_formatsForEmptyLine = 0;
  // The line upper-cased for the sent-command formats: a buffer that keeps its capacity from
  // line to line, holding nothing between calls.
  mutable std::string m_upperLine;
};

}  // namespace tarvo
