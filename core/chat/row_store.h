// The chat's display rows, oldest first, kept in a ring so that dropping the oldest row at the
// limit costs the same as any other append. Slots keep their string capacity when a row leaves,
// so a store that has run full appends without allocating. Each row keeps beside its text the
// time of day it was received (four bytes, never part of the text), which goes with the row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/byte_copy.h"
#include "core/text/line_time.h"

namespace tarvo {

class RowStore {
 public:
  // capacity: the most rows held at once (the document lets one extra row in for the moment
  // between appending and dropping the oldest, so it asks for its limit plus one).
  explicit RowStore(int capacity);

  int Count() const { return m_count; }
  bool Empty() const { return m_count == 0; }
  // i in 0 .. Count() - 1.
  const std::string& At(int i) const { return m_slots[Slot(i)]; }
  const std::string& Back() const { return At(m_count - 1); }
  // The time row i was received with (kNoLineTime when it was given none).
  LineTime TimeAt(int i) const { return m_times[Slot(i)]; }
  // The last row holds no line end (an unfinished line). Kept as rows come and go: every
  // received line asks, and the slot of the last row is then not looked up.
  bool BackIsUnfinished() const { return m_backUnfinished; }
  // A lasting number of row 0: every row keeps its number (FirstId() + its index) while it is
  // held, and a number is never given again, also after Clear.
  std::int64_t FirstId() const { return m_nFirstId; }

  // Appends a row with the time it was received; when the store is full the oldest row is
  // overwritten. Rows are appended once per received line, so the common case stays in this
  // header.
  void PushBack(std::string_view row, LineTime time = kNoLineTime) {
    std::size_t at;
    if (static_cast<std::size_t>(m_count) < m_slots.size()) {
      at = Slot(m_count);
      ++m_count;
    } else {
      at = NextSlotSlow();
    }
    std::string* slot = &m_slots[at];
    m_times[at] = time;
    if (slot->capacity() < kSlotBytes) slot->reserve(kSlotBytes);
    m_backUnfinished = row.empty() || row.back() != '\n';
    SetBytes(*slot, row);
  }
  void PopBack() {
    if (m_count == 0) return;
    m_slots[Slot(m_count - 1)].clear();
    --m_count;
    m_backUnfinished = m_count > 0 && (Back().empty() || Back().back() != '\n');
  }
  void PopFront() {
    if (m_count == 0) return;
    ++m_nFirstId;
    m_slots[m_head].clear();
    m_head = m_head + 1 == m_slots.size() ? 0 : m_head + 1;
    --m_count;
    if (m_count == 0) m_backUnfinished = false;
  }
  void Clear();

  // The whole logical line holding row i: from the row after the last one before it that ends
  // in LF, up to the next row that ends in LF, with that line end. Empty with *first = 0 when i
  // is out of range.
  std::string LogicalLine(int i, int* first) const;
  // The first row of the logical line holding row i (0 <= i < Count()).
  int LogicalLineStart(int i) const;
  // The time of the logical line holding row i: the time its first row was received with.
  // kNoLineTime when i is out of range.
  LineTime LineTimeAt(int i) const {
    return i < 0 || i >= m_count ? kNoLineTime : TimeAt(LogicalLineStart(i));
  }

  // Bytes held by the store: slot array and the strings' own buffers.
  std::size_t MemoryBytes() const;

 private:
  static constexpr std::size_t kGrowStep = 500;
  // Room for the longest row the document makes (81 bytes, CR LF): a slot then never grows
  // again, and the store's memory is fixed by its row limit.
  static constexpr std::size_t kSlotBytes = 84;

  std::size_t Slot(int i) const {
    std::size_t s = m_head + static_cast<std::size_t>(i);
    return s >= m_slots.size() ? s - m_slots.size() : s;
  }
  void Grow();
  // The slot for a new row when every slot is in use: more slots, or the oldest row's.
  std::size_t NextSlotSlow();

  std::size_t m_capacity;
  std::vector<std::string> m_slots;
  std::vector<LineTime> m_times;  // beside m_slots, slot for slot
  std::size_t m_head = 0;
  int m_count = 0;
  std::int64_t m_nFirstId = 0;
  bool m_backUnfinished = false;
};

}  // namespace tarvo
