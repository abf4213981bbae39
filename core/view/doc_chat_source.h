// The chat document seen through the view model's two interfaces, so that the window's view
// passes the document on without logic of its own.
#pragma once

#include "core/chat/tarvo_doc.h"
#include "core/view/chat_rows.h"

namespace tarvo {

class DocChatSource : public IChatRows, public ILineKinds {
 public:
  explicit DocChatSource(const CTarvoDoc& doc) : m_doc(doc) {}

  int GetRowCount() const override { return m_doc.GetRowCount(); }
  std::string_view GetRow(int i) const override { return m_doc.GetRow(i); }
  std::string GetLogicalLine(int i, int* first) const override {
    return m_doc.GetLogicalLine(i, first);
  }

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

 private:
  const CTarvoDoc& m_doc;
};

}  // namespace tarvo
