// How new chat lines are told to a screen reader without drowning it: at most one announcement
// every half second; a line comes with the ones that follow it closely, so a few lines are read
// out together and a burst is summed up as a count, however the window's timer falls between
// its lines. The window adds the lines the setting announces, asks IsDue from its
// timer (MsUntilDue says when to look next) and carries out TakeDue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class IClock;
class IStringTable;

struct Announcement {
  std::vector<std::string> lines;  // the lines' texts, when few enough to be read out
  int count = 0;                   // the lines it tells of
  bool operator==(const Announcement&) const = default;
};

class AnnouncePacer {
 public:
  // Announcements are at least this far apart.
  static constexpr std::int64_t kGapMs = 500;
  // A line waits this long for company, so that the lines of one burst make one announcement.
  static constexpr std::int64_t kQuietMs = 100;
  // More lines than this are summed up.
  static constexpr int kMaxReadLines = 3;

  // The clock's steady count times the lines and the announcements.
  explicit AnnouncePacer(const IClock& clock) : m_clock(clock) {}

  // A new line (without its line end) to tell of.
  void Add(std::string_view line);
  // An announcement is due now.
  bool IsDue() const;
  // Milliseconds from now until one is due (0 when it is); none while no line waits.
  std::optional<std::int64_t> MsUntilDue() const;
  // The announcement due now, its lines then forgotten; none when none is due.
  std::optional<Announcement> TakeDue();
  // The lines waiting are dropped (announcing was turned off).
  void Clear();

 private:
  std::int64_t DueAt() const;

  const IClock& m_clock;
  Announcement m_pending;
  std::int64_t m_firstMs = 0;  // when the first and the latest waiting line came
  std::int64_t m_latestMs = 0;
  std::optional<std::int64_t> m_announcedMs;
};

// What the reader is given (Shift-JIS): the lines one to a line, or the count in the string
// table's summary.
std::string AnnouncementText(const Announcement& announcement, const IStringTable& strings);

}  // namespace tarvo
