/*
 * Holds the ring's slow paths: growing the slots in steps up to the capacity, reusing the oldest
 * slot once full, and joining rows back into logical lines.
 */
#include "core/chat/row_store.h"

#include <algorithm>

namespace tarvo {

// A capacity of zero or below is taken as 1.
RowStore::RowStore(int capacity)
    : m_capacity(capacity < 1 ? 1 : static_cast<std::size_t>(capacity)) {}

void RowStore::Grow() {
  // The ring only wraps once it has reached its full size, but keep the order right anyway.
  std::rotate(m_slots.begin(), m_slots.begin() + static_cast<std::ptrdiff_t>(m_head),
              m_slots.end());
  std::rotate(m_times.begin(), m_times.begin() + static_cast<std::ptrdiff_t>(m_head),
              m_times.end());
  m_head = 0;
  // With a capacity of 1201 the slots go 500, 1000, 1201.
  m_slots.resize(std::min(m_capacity, m_slots.size() + kGrowStep));
  m_times.resize(m_slots.size(), kNoLineTime);
}

std::size_t RowStore::NextSlotSlow() {
  // When the store is full, the new row takes the oldest row's slot and FirstId goes up by one, so
  // Count stays the same.
  if (static_cast<std::size_t>(m_count) == m_capacity) {
    const std::size_t slot = m_head;
    ++m_nFirstId;
    m_head = m_head + 1 == m_slots.size() ? 0 : m_head + 1;
    return slot;
  }
  Grow();
  // After Grow the head is 0, so the new row lands in slot m_count.
  return Slot(m_count++);
}

namespace {
bool EndsWithLf(const std::string& s) { return !s.empty() && s.back() == '\n'; }
}  // namespace

int RowStore::LogicalLineStart(int i) const {
  while (i > 0 && !EndsWithLf(At(i - 1))) --i;
  return i;
}

std::string RowStore::LogicalLine(int i, int* first) const {
  if (first) *first = 0;
  if (i < 0 || i >= m_count) return std::string();
  const int from = LogicalLineStart(i);
  if (first) *first = from;
  std::string line;
  // A last line without LF gathers every row to the end and has no line end.
  for (int r = from; r < m_count; ++r) {
    line += At(r);
    if (EndsWithLf(line)) break;
  }
  return line;
}

void RowStore::Clear() {
  // Emptying the document gives the memory back; a new chat grows the store again.
  std::vector<std::string>().swap(m_slots);
  std::vector<LineTime>().swap(m_times);
  m_head = 0;
  // Advancing past the dropped rows keeps ids from repeating: five rows from FirstId 10 leave it
  // at 15.
  m_nFirstId += m_count;
  m_count = 0;
  m_backUnfinished = false;
}

std::size_t RowStore::MemoryBytes() const {
  std::size_t bytes = sizeof(*this) + m_slots.capacity() * sizeof(std::string) +
                      m_times.capacity() * sizeof(LineTime);
  const std::size_t inlineCapacity = std::string().capacity();
  // Text within the inline capacity is already counted in sizeof(std::string); a longer string
  // adds its buffer plus the terminator.
  for (const std::string& s : m_slots)
    if (s.capacity() > inlineCapacity) bytes += s.capacity() + 1;
  return bytes;
}

}  // namespace tarvo
