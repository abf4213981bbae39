// Chat line formats: the small placeholder language in which the service's line layouts are
// written (%j JOB, %c channel, %i ID, %h handle, %* rest, %% a percent sign), the ten formats
// of Custom.fmt with the talk word and the scramble marker.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class IniFile;
class IStringTable;

// The formats in the order the document keeps them.
enum ChatFormatIndex : int {
  kFmtMessage,    // talk line
  kFmtUser1,      // user list header
  kFmtUser2,      // user list row
  kFmtUser3,      // second user list header
  kFmtUser4,      // second user list row
  kFmtSendPage1,  // sent PAGE command
  kFmtSendPage2,  // sent PAGE command, second form
  kFmtSendSend,   // sent SEND command
  kFmtRecvPage,   // received PAGE header
  kFmtRecvSend,   // received SEND header
  kChatFormatCount
};

struct ChatFormats {
  std::array<std::string, kChatFormatCount> format;
  std::string talkWord;        // at most 4 bytes
  std::string scrambleMarker;  // only its first byte counts
};

// Reads the "View Format" section; a missing key takes its text from the string table.
ChatFormats ReadChatFormats(const IniFile& customFmt, const IStringTable& strings);

// The fields a format read from a line: what a successful match returns. A field the format
// does not hold is 0, false or empty. id and handle point into the matched line, so a match
// copies and allocates nothing; they are valid as long as the line's bytes are.
struct ChatMatch {
  int job = 0;
  int channel = 0;  // -1 for the talk word
  bool scrambled = false;
  std::string_view id;
  std::string_view handle;

  bool operator==(const ChatMatch&) const = default;  // the fields' values, wherever they lie
};

// Matches format against the front of line (bytes of the line after the format's end are
// ignored). Allocates nothing. Never reads past either string: a format or line ending in a lone
// lead byte fails there.
std::optional<ChatMatch> MatchChatFormat(std::string_view format, std::string_view line,
                                         std::string_view talkWord,
                                         std::string_view scrambleMarker);

// A format taken apart once into its steps (runs of literal bytes, fields, the rest of the line),
// for matching many lines without reading the format again. Matches exactly as MatchChatFormat.
class CompiledFormat {
 public:
  CompiledFormat() = default;
  explicit CompiledFormat(std::string_view format);

  std::optional<ChatMatch> Match(std::string_view line, std::string_view talkWord,
                                 std::string_view scrambleMarker) const;
  // The same into fields the caller holds and has made fresh (for recognition, which tries one
  // format after another on the receive path). On false the fields may hold what was read
  // before the format failed.
  bool MatchInto(std::string_view line, std::string_view talkWord, std::string_view scrambleMarker,
                 ChatMatch& fields) const {
    if (m_shape)
      return m_shape(m_steps.data(), m_format.data(), line, talkWord, scrambleMarker, fields);
    return MatchSteps(line, talkWord, scrambleMarker, fields);
  }
  // The bytes a line may begin with for the format to match it: a line that begins with any
  // other byte fails at once. An empty line is matched by an empty format only.
  std::bitset<256> FirstBytes(std::string_view talkWord) const;
  bool Empty() const { return m_format.empty(); }

  enum class Kind : std::uint8_t { kLiteral, kJob, kChannel, kId, kHandle, kRest, kNever };
  struct Step {
    Kind kind;
    std::uint32_t pos;  // the literal bytes, or the handle's terminator, in the format
    std::uint32_t len;
  };
  // Runs the steps of one shape (the kinds fixed in its code) over a line. Each field goes
  // into fields as soon as it is read, so a match that fails half-way may leave some set.
  using ShapeMatcher = bool (*)(const Step* steps, const char* format, std::string_view line,
                                std::string_view talkWord, std::string_view scrambleMarker,
                                ChatMatch& fields);

 private:
  // MatchInto for steps of no common shape.
  bool MatchSteps(std::string_view line, std::string_view talkWord, std::string_view scrambleMarker,
                  ChatMatch& fields) const;

  std::string m_format;
  std::vector<Step> m_steps;
  ShapeMatcher m_shape = nullptr;  // for steps of a common shape; null for others
};

}  // namespace tarvo
