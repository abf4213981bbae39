// The chat document seen through the view model's two interfaces, so that the window's view
// passes the document on without logic of its own.
#pragma once

#include "core/chat/tarvo_doc.h"
#include "core/view/chat_rows.h"
#include "core/view/unread_marker.h"

namespace tarvo {

class DocChatSource : public IChatRows, public ILineKinds {
 public:
  explicit DocChatSource(const CTarvoDoc& doc) : m_doc(doc) {}
  // The marker whose rule the rows show; none in a pane that shows no marker.
  void SetUnreadMarker(const UnreadMarker* marker) { m_pMarker = marker; }

  int GetRowCount() const override { return m_doc.GetRowCount(); }
  std::string_view GetRow(int i) const override { return m_doc.GetRow(i); }
  std::string GetLogicalLine(int i, int* first) const override {
    return m_doc.GetLogicalLine(i, first);
  }
  LineTime GetLineTime(int i) const override { return m_doc.GetLineTime(i); }

  LineKind ClassifyLine(std::string_view line) const override {
    return m_doc.Recognizer().Classify(line);
  }
  LineKind ClassifyPrivateLine(std::string_view line) const override {
    return m_doc.Recognizer().ClassifyPrivate(line);
  }
  LineColors ColorsOf(LineKind kind) const override {
    return {m_doc.Settings().TextColor(kind), m_doc.Settings().BackColor(kind)};
  }
  std::optional<std::uint32_t> MarkedBack(int row) const override {
    if (!m_doc.IsMarked(row)) return std::nullopt;
    return m_doc.Settings().watchBack;
  }
  std::uint32_t LinkColor() const override { return m_doc.Settings().linkText; }
  std::uint32_t LineTimeColor() const override { return m_doc.Settings().lineTimeText; }
  std::optional<std::uint32_t> DimmedText(int row) const override {
    if (!m_doc.IsBacklog(row)) return std::nullopt;
    return m_doc.Settings().backlogText;
  }
  std::optional<std::uint32_t> RuleAbove(int row) const override {
    if (!m_pMarker || m_pMarker->Row(m_doc.RowId(0), m_doc.GetRowCount()) != row)
      return std::nullopt;
    return m_doc.Settings().unreadRule;
  }

 private:
  const CTarvoDoc& m_doc;
  const UnreadMarker* m_pMarker = nullptr;
};

}  // namespace tarvo
