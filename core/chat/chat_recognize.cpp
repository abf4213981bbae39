// Line recognition and line colours of the chat document.
#include <algorithm>

#include "core/chat/tarvo_doc.h"

namespace tarvo {

bool CTarvoDoc::MatchFormat(std::string_view format, std::string_view line) {
  return MatchChatFormat(format, line, m_formats.talkWord, m_formats.scrambleMarker, m_fields);
}

bool CTarvoDoc::IsTalkLine(std::string_view line) {
  return MatchFormat(m_formats.format[kFmtMessage], line);
}
bool CTarvoDoc::IsUserHeader(std::string_view line) {
  return MatchFormat(m_formats.format[kFmtUser1], line);
}
bool CTarvoDoc::IsUserRow(std::string_view line) {
  return MatchFormat(m_formats.format[kFmtUser2], line);
}
bool CTarvoDoc::IsUserHeader2(std::string_view line) {
  return MatchFormat(m_formats.format[kFmtUser3], line);
}
bool CTarvoDoc::IsUserRow2(std::string_view line) {
  return MatchFormat(m_formats.format[kFmtUser4], line);
}
bool CTarvoDoc::IsReceivedPage(std::string_view line) {
  return MatchFormat(m_formats.format[kFmtRecvPage], line);
}
bool CTarvoDoc::IsReceivedSend(std::string_view line) {
  return MatchFormat(m_formats.format[kFmtRecvSend], line);
}

// Commands are typed in either case; the formats were upper-cased once when they were read, and
// the line is upper-cased into a buffer that keeps its capacity.
bool CTarvoDoc::IsSentPage(std::string_view line) {
  m_upperLine.assign(line);
  UpperCaseSjisInPlace(m_upperLine);
  return MatchFormat(m_upperFormats[kFmtSendPage1], m_upperLine) ||
         MatchFormat(m_upperFormats[kFmtSendPage2], m_upperLine);
}
bool CTarvoDoc::IsSentSend(std::string_view line) {
  m_upperLine.assign(line);
  UpperCaseSjisInPlace(m_upperLine);
  return MatchFormat(m_upperFormats[kFmtSendSend], m_upperLine);
}

bool CTarvoDoc::IsHidden(const std::vector<std::string>& list, const std::string& value) const {
  return !list.empty() && std::find(list.begin(), list.end(), value) != list.end();
}

void CTarvoDoc::MakeFirstByteTable() {
  m_formatsByFirstByte.fill(0);
  m_formatsForEmptyLine = 0;
  for (int k = 0; k < kChatFormatCount; ++k) {
    const std::bitset<256> first = FormatFirstBytes(m_formats.format[k], m_formats.talkWord);
    for (int b = 0; b < 256; ++b)
      if (first[b]) m_formatsByFirstByte[b] |= static_cast<std::uint16_t>(1u << k);
    if (m_formats.format[k].empty()) m_formatsForEmptyLine |= static_cast<std::uint16_t>(1u << k);
  }
}

// A recognition match starts from empty fields, so that a format without some field hands on
// nothing from an earlier line or from an earlier format that failed half-way.
bool CTarvoDoc::RecognitionMatch(ChatFormatIndex k, unsigned candidates, std::string_view line) {
  if ((candidates >> k & 1u) == 0) return false;
  m_nJob = 0;
  m_nChannel = 0;
  m_bScrambled = 0;
  m_strID.clear();
  m_strHandle.clear();
  return MatchFormat(m_formats.format[k], line);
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
    if (sink && !m_strHandle.empty() && !IsHidden(m_arrHiddenHandles, m_strHandle))
      sink->AddHandle(m_strHandle);
  } else if (RecognitionMatch(kFmtUser2, candidates, line)) {
    if (sink && !m_strID.empty() && !IsHidden(m_arrHiddenIDs, m_strID)) {
      sink->AddUser(m_nJob, m_nChannel, m_bScrambled != 0, m_strID, m_strHandle);
      sink->UpdatePagePartner(m_nJob, m_strID, m_strHandle);
      sink->UpdateSendPartner(m_strID, m_strHandle);
    }
  } else if (RecognitionMatch(kFmtUser4, candidates, line)) {
    if (sink && !m_strID.empty() && !IsHidden(m_arrHiddenIDs, m_strID)) {
      sink->AddIdAndHandle(m_strID, m_strHandle);
      sink->UpdateSendPartner(m_strID, m_strHandle);
    }
  } else if (RecognitionMatch(kFmtRecvPage, candidates, line)) {
    if (sink && !m_strID.empty() && !IsHidden(m_arrHiddenIDs, m_strID))
      sink->AddPagePartner(m_nJob, m_strID, m_strUnknownHandle);
  } else if (RecognitionMatch(kFmtRecvSend, candidates, line)) {
    if (sink && !m_strID.empty() && !IsHidden(m_arrHiddenIDs, m_strID))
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

std::uint32_t CTarvoDoc::TextColor(LineKind kind) const {
  switch (kind) {
    case LineKind::Talk:
      return m_clrMessageText;
    case LineKind::User:
      return m_clrUserText;
    case LineKind::SentPage:
      return m_clrSendPageText;
    case LineKind::ReceivedPage:
      return m_clrReceivePageText;
    case LineKind::SentSend:
      return m_clrSendSendText;
    case LineKind::ReceivedSend:
      return m_clrReceiveSendText;
    case LineKind::Other:
      break;
  }
  return m_clrDefaultText;
}

std::uint32_t CTarvoDoc::BackColor(LineKind kind) const {
  switch (kind) {
    case LineKind::Talk:
      return m_clrMessageBack;
    case LineKind::User:
      return m_clrUserBack;
    case LineKind::SentPage:
      return m_clrSendPageBack;
    case LineKind::ReceivedPage:
      return m_clrReceivePageBack;
    case LineKind::SentSend:
      return m_clrSendSendBack;
    case LineKind::ReceivedSend:
      return m_clrReceiveSendBack;
    case LineKind::Other:
      break;
  }
  return m_clrDefaultBack;
}

}  // namespace tarvo
