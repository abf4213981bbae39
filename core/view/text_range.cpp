#include "core/view/text_range.h"

#include <algorithm>
#include <string_view>

#include "core/text/line_end.h"
#include "core/text/sjis.h"

namespace tarvo {
namespace {

TextUnit Supported(TextUnit unit) {
  switch (unit) {
    case TextUnit::Format:
      return TextUnit::Word;
    case TextUnit::Paragraph:
      return TextUnit::Line;
    case TextUnit::Page:
      return TextUnit::Document;
    default:
      return unit;
  }
}

// What kind of word a character belongs to: a word is a run of one kind, with the blanks after
// it. Japanese is written without blanks, so a change of script starts a word too.
enum class CharKind { Blank, Letter, Hiragana, Katakana, Kanji, Other };

CharKind KindAt(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (!IsDoubleByteAt(text, i)) {
    if (c == ' ' || c == '\t') return CharKind::Blank;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
      return CharKind::Letter;
    if (c >= 0xA6 && c <= 0xDF) return CharKind::Katakana;  // half-width
    return CharKind::Other;
  }
  const unsigned code = c << 8 | static_cast<unsigned char>(text[i + 1]);
  if (code == 0x8140) return CharKind::Blank;  // the full-width blank
  if (code >= 0x824F && code <= 0x829A) return CharKind::Letter;
  if (code >= 0x829F && code <= 0x82F1) return CharKind::Hiragana;
  if ((code >= 0x8340 && code <= 0x8396) || code == 0x815B) return CharKind::Katakana;
  if (code >= 0x889F || code == 0x8158) return CharKind::Kanji;
  return CharKind::Other;
}

}  // namespace

LineText::LineText(const IChatRows& rows) : m_rows(rows) {
  int count = rows.GetRowCount();
  // The empty row the received chat ends in, where the next line will begin, is no line.
  if (count > 0 && rows.GetRow(count - 1).empty()) --count;
  int first = 0;
  std::string text;
  for (int r = 0; r < count; ++r) {
    const std::string_view row = rows.GetRow(r);
    text += WithoutLineEnd(row);
    if (row.ends_with('\n') || r == count - 1) {
      m_lines.push_back({std::move(text), first, r});
      text.clear();
      first = r + 1;
    }
  }
}

TextPoint LineText::End() const {
  if (m_lines.empty()) return {};
  return {LineCount() - 1, static_cast<int>(m_lines.back().text.size())};
}

TextPoint LineText::Clamp(TextPoint p) const {
  if (m_lines.empty() || p < Start()) return {};
  if (p > End()) return End();
  const std::string& text = m_lines[static_cast<std::size_t>(p.line)].text;
  p.offset = static_cast<int>(
      FloorCharBoundary(text, static_cast<std::size_t>(std::clamp<int>(p.offset, 0, text.size()))));
  return p;
}

std::optional<TextPoint> LineText::NextChar(TextPoint p) const {
  if (m_lines.empty() || p >= End()) return std::nullopt;
  const std::string& text = m_lines[static_cast<std::size_t>(p.line)].text;
  if (p.offset < static_cast<int>(text.size()))
    return TextPoint{p.line, p.offset + static_cast<int>(CharLen(text, p.offset))};
  return TextPoint{p.line + 1, 0};
}

std::optional<TextPoint> LineText::PreviousChar(TextPoint p) const {
  if (m_lines.empty() || p <= Start()) return std::nullopt;
  if (p.offset > 0) {
    const std::string& text = m_lines[static_cast<std::size_t>(p.line)].text;
    return TextPoint{p.line, static_cast<int>(CharStartAt(text, p.offset - 1))};
  }
  return TextPoint{p.line - 1, static_cast<int>(m_lines[p.line - 1].text.size())};
}

bool LineText::IsWordStart(TextPoint p) const {
  if (p.offset == 0) return true;
  const std::string& text = m_lines[static_cast<std::size_t>(p.line)].text;
  // The line end goes with the line's last word.
  if (p.offset >= static_cast<int>(text.size())) return false;
  const CharKind kind = KindAt(text, p.offset);
  return kind != CharKind::Blank && kind != KindAt(text, CharStartAt(text, p.offset - 1));
}

std::optional<TextPoint> LineText::Next(TextPoint p, TextUnit unit) const {
  p = Clamp(p);
  if (p >= End()) return std::nullopt;
  switch (Supported(unit)) {
    case TextUnit::Character:
      return NextChar(p);
    case TextUnit::Word: {
      std::optional<TextPoint> q = NextChar(p);
      while (q && *q < End() && !IsWordStart(*q)) q = NextChar(*q);
      return q;
    }
    case TextUnit::Line:
      return p.line + 1 < LineCount() ? TextPoint{p.line + 1, 0} : End();
    default:
      return End();
  }
}

std::optional<TextPoint> LineText::Previous(TextPoint p, TextUnit unit) const {
  p = Clamp(p);
  if (p <= Start()) return std::nullopt;
  switch (Supported(unit)) {
    case TextUnit::Character:
      return PreviousChar(p);
    case TextUnit::Word: {
      std::optional<TextPoint> q = PreviousChar(p);
      while (q && *q > Start() && !IsWordStart(*q)) q = PreviousChar(*q);
      return q;
    }
    case TextUnit::Line:
      return TextPoint{p.offset > 0 ? p.line : p.line - 1, 0};
    default:
      return Start();
  }
}

TextPoint LineText::UnitStart(TextPoint p, TextUnit unit) const {
  p = Clamp(p);
  if (p == End() || p == Start()) return p;
  switch (Supported(unit)) {
    case TextUnit::Character:
      return p;
    case TextUnit::Word:
      if (IsWordStart(p)) return p;
      break;
    case TextUnit::Line:
      if (p.offset == 0) return p;
      break;
    default:
      break;
  }
  return Previous(p, unit).value_or(Start());
}

TextSpan LineText::Enclosing(TextSpan range, TextUnit unit) const {
  TextPoint start = UnitStart(range.start, unit);
  // At the very end the last unit encloses it.
  if (start == End() && start != Start()) start = Previous(start, unit).value_or(Start());
  return {start, Next(start, unit).value_or(End())};
}

int LineText::MoveEndpoint(TextPoint& p, TextUnit unit, int count) const {
  p = Clamp(p);
  int moved = 0;
  for (; count > 0 && moved < count; ++moved) {
    const std::optional<TextPoint> q = Next(p, unit);
    if (!q) break;
    p = *q;
  }
  for (; count < 0 && moved > count; --moved) {
    const std::optional<TextPoint> q = Previous(p, unit);
    if (!q) break;
    p = *q;
  }
  return moved;
}

int LineText::Move(TextSpan& range, TextUnit unit, int count) const {
  const bool empty = Clamp(range.start) == Clamp(range.end);
  TextPoint p = empty ? Clamp(range.start) : UnitStart(range.start, unit);
  int moved = MoveEndpoint(p, unit, count);
  // The end of the text begins no unit: a move by words or lines stops at the last one. Only a
  // place moving by characters may stand after the last character.
  if (moved > 0 && p == End() && p != Start() && !(empty && unit == TextUnit::Character)) {
    p = Previous(p, unit).value_or(Start());
    --moved;
  }
  range = empty ? TextSpan{p, p} : TextSpan{p, Next(p, unit).value_or(End())};
  return moved;
}

std::string LineText::Text(TextSpan range) const {
  const TextPoint s = Clamp(range.start), e = Clamp(range.end);
  std::string out;
  for (int line = s.line; s < e && line <= e.line; ++line) {
    const std::string& text = m_lines[static_cast<std::size_t>(line)].text;
    const int from = line == s.line ? s.offset : 0;
    const int to = line == e.line ? e.offset : static_cast<int>(text.size());
    if (line > s.line) out += "\r\n";
    out.append(text, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  return out;
}

TextPoint LineText::PointOf(TextPos pos) const {
  const auto it = std::find_if(m_lines.begin(), m_lines.end(),
                               [&](const TextLine& l) { return pos.row <= l.last; });
  if (it == m_lines.end() || pos.row < 0) return pos.row < 0 ? Start() : End();
  int offset = 0;
  for (int r = it->first; r < pos.row; ++r)
    offset += static_cast<int>(WithoutLineEnd(m_rows.GetRow(r)).size());
  const int own = static_cast<int>(WithoutLineEnd(m_rows.GetRow(pos.row)).size());
  return Clamp({static_cast<int>(it - m_lines.begin()), offset + std::clamp(pos.column, 0, own)});
}

TextPos LineText::PosOf(TextPoint p) const {
  p = Clamp(p);
  if (m_lines.empty()) return {};
  const TextLine& line = m_lines[static_cast<std::size_t>(p.line)];
  int before = 0;
  for (int r = line.first; r <= line.last; ++r) {
    const int own = static_cast<int>(WithoutLineEnd(m_rows.GetRow(r)).size());
    // A place where one row ends and the next begins is the next row's start.
    if (p.offset < before + own || r == line.last) return {p.offset - before, r};
    before += own;
  }
  return {0, line.first};
}

}  // namespace tarvo
