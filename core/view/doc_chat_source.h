// The chat document seen through the view model's two interfaces, so that the window's view
// passes the document on without logic of its own.
#pragma once

#include "core/chat/tarvo_doc.h"
#include "core/view/chat_rows.h"

namespace tarvo {

class DocChatSource : public IChatRows, public ILineKinds {
 public:
  explicit DocChatSource(CTarvoDoc& doc) : m_doc(doc) {}

  int GetRowCount() const override { return m_doc.GetRowCount(); }
  std::string_view GetRow(int i) const override { return m_doc.GetRow(i); }
  std::string GetLogicalLine(int i, int* first) const override {
    return m_doc.GetLogicalLine(i, first);
  }

  LineKind ClassifyLine(std::string_view line) override { return m_doc.ClassifyLine(line); }
  LineKind ClassifyPrivateLine(std::string_view line) override;
  LineColors ColorsOf(LineKind kind) const override {
    return {m_doc.TextColor(kind), m_doc.BackColor(kind)};
  }

 private:
  CTarvoDoc& m_doc;
};

}  // namespace tarvo
