/*
 * Sorts a private line into a page or send kind, sent or received, by asking the document each
 * test in order.
 */
#include "core/view/doc_chat_source.h"

namespace tarvo {

LineKind DocChatSource::ClassifyPrivateLine(std::string_view line) {
  if (m_doc.IsSentPage(line)) return LineKind::SentPage;
  if (m_doc.IsReceivedPage(line)) return LineKind::ReceivedPage;
  if (m_doc.IsSentSend(line)) return LineKind::SentSend;
  if (m_doc.IsReceivedSend(line)) return LineKind::ReceivedSend;
  return LineKind::Other;
}

}  // namespace tarvo
