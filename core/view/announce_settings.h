// Which new chat lines are told to a screen reader ("Display"): every line, only the lines meant
// for the user (a received PAGE or SEND, a watched line), or none. A busy channel read out line
// by line would drown the reader, so the lines meant for the user are the default. The options
// page edits a copy and hands it to the owner on apply.
#pragma once

#include "core/chat/line_kinds.h"

namespace tarvo {

class IProfile;

// The values are the ones kept in the profile.
enum class AnnounceLines : int {
  kAll = 0,
  kForUser = 1,  // a received PAGE or SEND (its header and its message) and the watched lines
  kOff = 2,
};

struct AnnounceSettings {
  AnnounceLines lines = AnnounceLines::kForUser;

  // A missing value, or one that names no choice, takes the default.
  static AnnounceSettings Load(const IProfile& profile);
  void Save(IProfile& profile) const;

  bool operator==(const AnnounceSettings&) const = default;
};

// Whether a new line of this kind (as the pane colours it) is told to the reader. watched: the
// watch marked the line.
bool IsAnnounced(AnnounceLines which, LineKind kind, bool watched);

}  // namespace tarvo
