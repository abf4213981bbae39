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
  return std::find(list.begin(), list.end(), value) != list.end();
}

void CTarvoDoc::RecognizeLine(std::string_view line) {
  static const std::string kUnknownHandle = "?";
  IChatListSink* sink = m_pListSink;
  if (IsTalkLine(line)) {
    if (sink && !IsHidden(m_arrHiddenHandles, m_strHandle)) sink->AddHandle(m_strHandle);
  } else if (IsUserRow(line)) {
    if (sink && !IsHidden(m_arrHiddenIDs, m_strID)) {
      sink->AddUser(m_nJob, m_nChannel, m_bScrambled != 0, m_strID, m_strHandle);
      sink->UpdatePagePartner(m_nJob, m_strID, m_strHandle);
      sink->UpdateSendPartner(m_strID, m_strHandle);
    }
  } else if (IsUserRow2(line)) {
    if (sink && !IsHidden(m_arrHiddenIDs, m_strID)) {
      sink->AddIdAndHandle(m_strID, m_strHandle);
      sink->UpdateSendPartner(m_strID, m_strHandle);
    }
  } else if (IsReceivedPage(line)) {
    if (sink && !IsHidden(m_arrHiddenIDs, m_strID))
      sink->AddPagePartner(m_nJob, m_strID, kUnknownHandle);
  } else if (IsReceivedSend(line)) {
    if (sink && !IsHidden(m_arrHiddenIDs, m_strID)) sink->AddSendPartner(m_strID, kUnknownHandle);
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
