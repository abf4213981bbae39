#include "win/view/gdi_text_measure.h"

#include "core/text/sjis.h"

namespace {
constexpr UINT kShiftJis = 932;
}

GdiTextMeasure::GdiTextMeasure() {
  m_hdc = ::CreateCompatibleDC(nullptr);
  if (m_hdc) m_hOldFont = ::GetCurrentObject(m_hdc, OBJ_FONT);
  SetFont(nullptr);
}

GdiTextMeasure::~GdiTextMeasure() {
  if (!m_hdc) return;
  ::SelectObject(m_hdc, m_hOldFont);
  ::DeleteDC(m_hdc);
}

void GdiTextMeasure::SetFont(HFONT font) {
  if (!m_hdc) return;
  ::SelectObject(m_hdc, font ? static_cast<HGDIOBJ>(font) : m_hOldFont);
  TEXTMETRICW tm{};
  ::GetTextMetricsW(m_hdc, &tm);
  m_nLineHeight = tm.tmHeight;
}

int GdiTextMeasure::TextWidth(std::string_view text) const {
  if (!m_hdc) return 0;
  // Horizontal scrolling goes byte by byte, so a prefix may end with the first byte of a
  // double-byte character: that half character has no width of its own.
  if (!text.empty() && tarvo::IsLeadByte(text.back()) &&
      tarvo::CharStartAt(text, text.size() - 1) == text.size() - 1)
    text.remove_suffix(1);
  if (text.empty()) return 0;
  const int n = static_cast<int>(text.size());
  m_wide.resize(static_cast<size_t>(n));
  const int len = ::MultiByteToWideChar(kShiftJis, 0, text.data(), n, m_wide.data(), n);
  if (len <= 0) return 0;
  const DWORD extent = ::GetTabbedTextExtentW(m_hdc, m_wide.data(), len, 0, nullptr);
  // The width is the low word, a signed 16-bit number.
  return static_cast<short>(LOWORD(extent));
}
