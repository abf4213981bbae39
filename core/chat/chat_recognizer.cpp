/*
 * Compiles each of the ten formats twice, as read and upper-cased, and builds a table from a
 * line's first byte to the formats that could match it. Matching and classifying use that table to
 * skip formats without trying them. The sent-command formats are matched against an upper-cased
 * copy kept in one mutable buffer, and their fields are moved back into the caller's line before
 * returning, since the next call overwrites that buffer.
 */
#include "core/chat/chat_recognizer.h"

#include <bitset>
#include <utility>

#include "core/text/sjis.h"

namespace tarvo {
namespace {

constexpr bool IsSentCommand(ChatFormatIndex k) {
  return k == kFmtSendPage1 || k == kFmtSendPage2 || k == kFmtSendSend;
}

// A field read from the upper-cased copy, as the same bytes of the line itself: upper-casing
// keeps every byte where it was.
std::string_view SameBytesIn(std::string_view line, std::string_view upper,
                             std::string_view field) {
  if (field.empty()) return {};
  // Upper-casing keeps every byte in place, so a field's offset in the copy is its offset in line:
  // a field at offset 8, length 3 in the copy becomes line.substr(8, 3).
  return line.substr(static_cast<std::size_t>(field.data() - upper.data()), field.size());
}

}  // namespace

ChatRecognizer::ChatRecognizer(const IniFile& customFmt, const IStringTable& strings)
    : ChatRecognizer(ReadChatFormats(customFmt, strings)) {}

ChatRecognizer::ChatRecognizer(ChatFormats formats) : m_formats(std::move(formats)) {
  for (int k = 0; k < kChatFormatCount; ++k) {
    m_compiled[k] = CompiledFormat(m_formats.format[k]);
    m_compiledUpper[k] = CompiledFormat(ToUpperSjis(m_formats.format[k]));
    const std::bitset<256> first = m_compiled[k].FirstBytes(m_formats.talkWord);
    for (int b = 0; b < 256; ++b)
      if (first[b]) m_formatsByFirstByte[b] |= static_cast<std::uint16_t>(1u << k);
    if (m_compiled[k].Empty()) m_formatsForEmptyLine |= static_cast<std::uint16_t>(1u << k);
  }
}

// The first byte of the line rules out most formats at once.
[[gnu::always_inline]] inline std::optional<ChatMatch> ChatRecognizer::MatchCompiled(
    ChatFormatIndex k, unsigned candidates, std::string_view line) const {
  if ((candidates >> k & 1u) == 0) return std::nullopt;
  return m_compiled[k].Match(line, m_formats.talkWord, m_formats.scrambleMarker);
}

bool ChatRecognizer::MatchesUpper(ChatFormatIndex k, std::string_view line, bool& upperDone) const {
  // upperDone lets ClassifyPrivate upper-case the line once for all three sent formats.
  if (!upperDone) {
    m_upperLine.assign(line);
    UpperCaseSjisInPlace(m_upperLine);
    upperDone = true;
  }
  return m_compiledUpper[k]
      .Match(m_upperLine, m_formats.talkWord, m_formats.scrambleMarker)
      .has_value();
}

std::optional<ChatMatch> ChatRecognizer::Match(ChatFormatIndex k, std::string_view line) const {
  if (!IsSentCommand(k)) return MatchCompiled(k, Candidates(line), line);
  m_upperLine.assign(line);
  UpperCaseSjisInPlace(m_upperLine);
  std::optional<ChatMatch> m =
      m_compiledUpper[k].Match(m_upperLine, m_formats.talkWord, m_formats.scrambleMarker);
  // The fields point into m_upperLine, which the next call overwrites, so they are moved into
  // line.
  if (m) {
    m->id = SameBytesIn(line, m_upperLine, m->id);
    m->handle = SameBytesIn(line, m_upperLine, m->handle);
  }
  return m;
}

LineKind ChatRecognizer::Classify(std::string_view line) const {
  const unsigned candidates = Candidates(line);
  auto matches = [&](ChatFormatIndex k) { return MatchCompiled(k, candidates, line).has_value(); };
  // The order of the checks decides the kind when several formats match; the first wins.
  if (matches(kFmtMessage)) return LineKind::Talk;
  if (matches(kFmtUser1) || matches(kFmtUser2) || matches(kFmtUser3) || matches(kFmtUser4))
    return LineKind::User;
  return ClassifyPrivate(line);
}

LineKind ChatRecognizer::ClassifyPrivate(std::string_view line) const {
  const unsigned candidates = Candidates(line);
  bool upperDone = false;
  // The sent formats skip the first-byte table: it was built from the formats as read, so a
  // command typed in another case would be ruled out wrongly.
  if (MatchesUpper(kFmtSendPage1, line, upperDone) || MatchesUpper(kFmtSendPage2, line, upperDone))
    return LineKind::SentPage;
  if (MatchCompiled(kFmtRecvPage, candidates, line)) return LineKind::ReceivedPage;
  if (MatchesUpper(kFmtSendSend, line, upperDone)) return LineKind::SentSend;
  if (MatchCompiled(kFmtRecvSend, candidates, line)) return LineKind::ReceivedSend;
  return LineKind::Other;
}

}  // namespace tarvo
