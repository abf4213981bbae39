#include "core/view/unread_marker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/chat/row_store.h"

namespace tarvo {
namespace {

// Each scenario is a run of steps, each followed by the row the marker is then above (-1: no
// marker), in a store of five rows that trims its oldest row beyond them:
//   line  a received line comes (one row)
//   away  another window in front
//   up    the window active, the live pane scrolled away from the bottom
//   back  the window active, the live pane at the bottom
//   read  the command that marks everything read
//   wait  the short moment at the bottom with the window active went by
//   act   the user scrolled or typed
TEST(UnreadMarker, Rules) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, int>> steps;
  } scenarios[] = {
      {"inactive: set above the first unseen line, not moved by later ones, kept while the user "
       "reads on, gone when they look away",
       {{"line", -1},
        {"away", -1},
        {"line", 1},
        {"line", 1},
        {"back", 1},
        {"line", 1},
        {"away", -1},
        {"line", 4}}},
      {"scrolled away: the same for lines that come below the view",
       {{"up", -1},
        {"line", 0},
        {"line", 0},
        {"away", 0},
        {"up", 0},
        {"back", 0},
        {"up", -1},
        {"line", 2}}},
      {"cleared by the command: the next unseen line begins a new marker",
       {{"away", -1},
        {"line", 0},
        {"read", -1},
        {"line", 1},
        {"back", 1},
        {"read", -1},
        {"line", -1}}},
      {"trimmed: follows its row, goes with it, and no later line puts one up while they are "
       "unread",
       {{"line", -1},
        {"line", -1},
        {"away", -1},
        {"line", 2},
        {"line", 2},
        {"line", 2},
        {"line", 1},  // the first row trimmed
        {"line", 0},
        {"line", -1},  // the marker's own row trimmed
        {"line", -1},
        {"back", -1},
        {"away", -1},
        {"line", 4}}},
      {"seen: kept a short moment at the bottom, then gone; at once when the user acts; a wait "
       "or an act while unread changes nothing",
       {{"away", -1},
        {"line", 0},
        {"wait", 0},
        {"act", 0},
        {"back", 0},
        {"line", 0},
        {"wait", -1},
        {"away", -1},
        {"line", 2},
        {"back", 2},
        {"act", -1},
        {"wait", -1}}},
  };
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.name);
    RowStore rows(5);
    UnreadMarker marker;
    for (std::size_t k = 0; k < s.steps.size(); ++k) {
      const std::string& step = s.steps[k].first;
      if (step == "line") {
        rows.PushBack("line\r\n");
        marker.OnLineArrived(rows.FirstId() + rows.Count() - 1);
      } else if (step == "away") {
        marker.OnSightChanged({.windowActive = false, .liveAtBottom = true});
      } else if (step == "up") {
        marker.OnSightChanged({.windowActive = true, .liveAtBottom = false});
      } else if (step == "back") {
        marker.OnSightChanged({.windowActive = true, .liveAtBottom = true});
      } else if (step == "wait") {
        marker.OnReadAWhile();
      } else if (step == "act") {
        marker.OnUserActed();
      } else {
        ASSERT_EQ(step, "read");
        marker.MarkRead();
      }
      const std::optional<int> row = marker.Row(rows.FirstId(), rows.Count());
      EXPECT_EQ(row.value_or(-1), s.steps[k].second) << "after step " << k + 1 << ", " << step;
      EXPECT_EQ(marker.HasMarker(rows.FirstId(), rows.Count()), row.has_value());
      EXPECT_EQ(marker.WaitsToGo(), marker.GetState() == UnreadMarker::State::kSeen);
    }
  }
}

}  // namespace
}  // namespace tarvo
