// Links are found in any text a peer sends. Input: one byte that sets the row width (its low
// seven bits) and whether the line has its line end (its high bit), then the line, cut at its
// first LF. The finder must give the links the reference gives, which decodes the line to
// characters first; each must start at a character, lie within the line and be openable; and
// the line wrapped into rows as the document wraps it must show the same links across its rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/links.h"
#include "core/text/sjis.h"
#include "core/view/chat_links.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/link_reference.h"
#include "tests/unit/view_fake_rows.h"

namespace {
using namespace tarvo;

// An earlier line, then `line` cut after each character that fills a row of `width` bytes.
FakeRows Wrapped(std::string_view line, std::size_t width, bool ended) {
  FakeRows rows;
  rows.rows.push_back("earlier\r\n");
  std::size_t start = 0;
  for (std::size_t p = 0; p < line.size();) {
    p += CharLen(line, p);
    if (p - start >= width) {
      rows.rows.emplace_back(line.substr(start, p - start));
      start = p;
    }
  }
  rows.rows.emplace_back(line.substr(start));
  if (ended) rows.rows.back() += "\r\n";
  return rows;
}

void CheckRows(std::string_view line, const std::vector<LinkSpan>& links, std::size_t width,
               bool ended) {
  const FakeRows rows = Wrapped(line, width, ended);
  std::vector<std::size_t> starts(rows.rows.size(), 0);  // of each row of the line, in the line
  for (std::size_t r = 2; r < rows.rows.size(); ++r)
    starts[r] = starts[r - 1] + rows.rows[r - 1].size();
  const auto offset = [&](TextPos p) { return starts[p.row] + static_cast<std::size_t>(p.column); };

  const std::vector<RowLink> found = LinksInLine(rows, rows.GetRowCount() - 1);
  Check(found.size() == links.size());
  for (std::size_t k = 0; k < found.size() && k < links.size(); ++k) {
    const RowLink& link = found[k];
    Check(link.range.begin.row >= 1 && link.range.end.row >= link.range.begin.row);
    Check(offset(link.range.begin) == links[k].offset);
    Check(offset(link.range.end) == links[k].End());
    Check(link.text == line.substr(links[k].offset, links[k].length));
    Check(link.address == LinkAddress(link.text));
    Check(LinkAtPos(rows, link.range.begin) == link);
    Check(LinkNearSelection(rows, link.range.end, link.range.begin) == link);
  }
  // What a pane draws as links, row by row, is every byte of the links and nothing else.
  std::vector<bool> shown(line.size(), false);
  for (int r = 1; r < rows.GetRowCount(); ++r) {
    for (const auto& [b, e] : LinkColumnsInRow(rows, r)) {
      Check(b < e);
      for (int c = b; c < e; ++c) shown[starts[r] + static_cast<std::size_t>(c)] = true;
    }
  }
  std::vector<bool> inLinks(line.size(), false);
  for (const LinkSpan& l : links)
    for (std::size_t i = l.offset; i < l.End(); ++i) inLinks[i] = true;
  Check(shown == inLinks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t width = 1 + (data[0] & 0x7F) % 80;
  const bool ended = (data[0] & 0x80) != 0;
  std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  line = line.substr(0, line.find('\n'));

  const std::vector<LinkSpan> links = FindLinks(line);
  Check(links == testing::ReferenceLinks(line));
  std::size_t previousEnd = 0;
  for (const LinkSpan& link : links) {
    Check(link.length > 0 && link.End() <= line.size());
    Check(CharStartAt(line, link.offset) == link.offset);
    Check(link.offset == 0 || link.offset > previousEnd);  // never two links touching
    previousEnd = link.End();
    Check(IsOpenableLink(LinkAddress(line.substr(link.offset, link.length))));
    Check(LinkAt(line, link.offset) == link && LinkAt(line, link.End() - 1) == link);
    Check(LinkNear(line, link.End(), link.End()) == link);
  }
  CheckRows(line, links, width, ended);
  return 0;
}
