// Line recognition and line colours of the chat document.
#include <algorithm>

#include "core/chat/tarvo_doc.h"
#include "core/text/sjis.h"

namespace tarvo {
namespace {

// Hidden handles and IDs feed no list; the lists are short and usually empty.
[[gnu::always_inline]] inline bool IsHidden(const std::vector<std::string>& list,
                                            const std::string& value) {
  return !list.empty() && std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool CTarvoDoc::MatchFormat(std::string_view format, std::string_view line) {
  return MatchChatFormat(format, line, m_formats.talkWord, m_formats.scrambleMarker, m_fields);
}

bool CTarvoDoc::MatchStored(ChatFormatIndex k, std::string_view line) {
  const unsigned candidates = line.empty()
                                  ? m_formatsForEmptyLine
                                  : m_formatsByFirstByte[static_cast<unsigned char>(line[0])];
  return (candidates >> k & 1u) != 0 &&
         m_compiled[k].Match(line, m_formats.talkWord, m_formats.scrambleMarker, m_fields);
}

bool CTarvoDoc::IsTalkLine(std::string_view line) { return MatchStored(kFmtMessage, line); }
bool CTarvoDoc::IsUserHeader(std::string_view line) { return MatchStored(kFmtUser1, line); }
bool CTarvoDoc::IsUserRow(std::string_view line) { return MatchStored(kFmtUser2, line); }
bool CTarvoDoc::IsUserHeader2(std::string_view line) { return MatchStored(kFmtUser3, line); }
bool CTarvoDoc::IsUserRow2(std::string_view line) { return MatchStored(kFmtUser4, line); }
bool CTarvoDoc::IsReceivedPage(std::string_view line) { return MatchStored(kFmtRecvPage, line); }
bool CTarvoDoc::IsReceivedSend(std::string_view line) { return MatchStored(kFmtRecvSend, line); }

// Commands are typed in either case; the formats were upper-cased once when they were read, and
// the line is upper-cased into a buffer that keeps its capacity.
bool CTarvoDoc::IsSentPage(std::string_view line) {
  m_upperLine.assign(line);
  UpperCaseSjisInPlace(m_upperLine);
  return MatchUpper(kFmtSendPage1) || MatchUpper(kFmtSendPage2);
}
bool CTarvoDoc::IsSentSend(std::string_view line) {
  m_upperLine.assign(line);
  UpperCaseSjisInPlace(m_upperLine);
  return MatchUpper(kFmtSendSend);
}
bool CTarvoDoc::MatchUpper(ChatFormatIndex k) {
  return m_compiledUpper[k].Match(m_upperLine, m_formats.talkWord, m_formats.scrambleMarker,
                                  m_fields);
}

void CTarvoDoc::CompileFormats() {
  m_formatsByFirstByte.fill(0);
  m_formatsForEmptyLine = 0;
  for (int k = 0; k < kChatFormatCount; ++k) {
    m_compiled[k] = CompiledFormat(m_formats.format[k]);
    m_compiledUpper[k] = CompiledFormat(m_upperFormats[k]);
    const std::bitset<256> first = m_compiled[k].FirstBytes(m_formats.talkWord);
    for (int b = 0; b < 256; ++b)
      if (first[b]) m_formatsByFirstByte[b] |= static_cast<std::uint16_t>(1u << k);
    if (m_compiled[k].Empty()) m_formatsForEmptyLine |= static_cast<std::uint16_t>(1u << k);
  }
}

// A recognition match starts from empty fields, so that a format without some field hands on
// nothing from an earlier line or from an earlier format that failed half-way.
[[gnu::always_inline]] inline bool CTarvoDoc::RecognitionMatch(ChatFormatIndex k,
                                                               unsigned candidates,
                                                               std::string_view line) {
  if ((candidates >> k & 1u) == 0) return false;
  m_nJob = 0;
  m_nChannel = 0;
  m_bScrambled = false;
  m_strID.clear();
  m_strHandle.clear();
  return m_compiled[k].Match(line, m_formats.talkWord, m_formats.scrambleMarker, m_fields);
}

void CTarvoDoc::RecognizeLine(std::string_view line) {
  static constexpr unsigned kRecognised = 1u << kFmtMessage | 1u << kFmtUser2 | 1u << kFmtUser4 |
                                          1u << kFmtRecvPage | 1u << kFmtRecvSend;
  // The first byte of the line rules out most formats at once; most lines need one match.
  const unsigned candidates =
      kRecognised & (line.empty() ? m_formatsForEmptyLine
                                  : m_formatsByFirstByte[static_cast<unsigned char>(line[0])]);
  if (candidates == 0) return;
  IChatListSink* sink = m_pListSink;
  // A list is keyed on the handle (handle list) or the ID (the others): without it, no call.
  if (RecognitionMatch(kFmtMessage, candidates, line)) {
    if (sink && !m_strHandle.empty() && !IsHidden(m_settings.hiddenHandles, m_strHandle))
      sink->AddHandle(m_strHandle);
  } else if (RecognitionMatch(kFmtUser2, candidates, line)) {
    if (sink && !m_strID.empty() && !IsHidden(m_settings.hiddenIds, m_strID)) {
      sink->AddUser(m_nJob, m_nChannel, m_bScrambled, m_strID, m_strHandle);
      sink->UpdatePagePartner(m_nJob, m_strID, m_strHandle);
      sink->UpdateSendPartner(m_strID, m_strHandle);
    }
  } else if (RecognitionMatch(kFmtUser4, candidates, line)) {
    if (sink && !m_strID.empty() && !IsHidden(m_settings.hiddenIds, m_strID)) {
      sink->AddIdAndHandle(m_strID, m_strHandle);
      sink->UpdateSendPartner(m_strID, m_strHandle);
    }
  } else if (RecognitionMatch(kFmtRecvPage, candidates, line)) {
    if (sink && !m_strID.empty() && !IsHidden(m_settings.hiddenIds, m_strID))
      sink->AddPagePartner(m_nJob, m_strID, m_strUnknownHandle);
  } else if (RecognitionMatch(kFmtRecvSend, candidates, line)) {
    if (sink && !m_strID.empty() && !IsHidden(m_settings.hiddenIds, m_strID))
      sink->AddSendPartner(m_strID, m_strUnknownHandle);
  }
}

LineKind CTarvoDoc::ClassifyLine(std::string_view line) {
  if (IsTalkLine(line)) return LineKind::Talk;
  if (IsUserHeader(line) || IsUserRow(line) || IsUserHeader2(line) || IsUserRow2(line))
    return LineKind::User;
  if (IsSentPage(line)) return LineKind::SentPage;
  if (IsReceivedPage(line)) return LineKind::ReceivedPage;
  if (IsSentSend(line)) return LineKind::SentSend;
  if (IsReceivedSend(line)) return LineKind::ReceivedSend;
  return LineKind::Other;
}

std::uint32_t CTarvoDoc::TextColor(LineKind kind) const { return m_settings.TextColor(kind); }

std::uint32_t CTarvoDoc::BackColor(LineKind kind) const { return m_settings.BackColor(kind); }

}  // namespace tarvo
