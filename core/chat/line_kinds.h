// The kinds of chat line, in one table. A row holds all that is the kind's own: the profile
// keys of its text and background colours in "Color", their defaults, the name the colour page
// lists it by (a screen reader describes its lines by the same name, so that what is heard and
// what is seen agree) and the sample lines the page draws in its colours. The number of kinds
// and of colours, the colours' keys and defaults and the colour page's categories and sample
// all follow from the rows; which kind a line is, recognition decides
// (ChatRecognizer::Classify).
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace tarvo {

// In the order of the table's rows. Other is the last kind: the lines no format matches, whose
// background is also the chat's own where no line is.
enum class LineKind { Talk, User, SentPage, ReceivedPage, SentSend, ReceivedSend, Other };

// The platform's colour value: red in bits 0-7, green 8-15, blue 16-23.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

// Links in the chat are drawn underlined in this colour unless the user chose another: the blue
// a browser shows them in.
inline constexpr std::uint32_t kDefaultLinkColor = Rgb(0, 0, 255);
// The time drawn before each line, unless the user chose another colour: a dark teal that no line
// kind's default text has, so that the times read as apart from what was said.
inline constexpr std::uint32_t kDefaultLineTimeColor = Rgb(0, 128, 128);

// A colour a profile without it starts with: a fixed one (0x00BBGGRR), or one of the system's
// colours as they are when the defaults are made.
struct DefaultColor {
  enum Source : std::uint8_t { kFixed, kWindowText, kWindow, kGrayText };
  Source source = kFixed;
  std::uint32_t rgb = 0;  // for kFixed, as Rgb makes it
};

struct LineKindRow {
  LineKind kind;
  // The value names of its colours in the profile's "Color" section.
  std::string_view textKey;
  std::string_view backKey;
  DefaultColor textDefault;
  DefaultColor backDefault;
  // Shift-JIS. The colour page's category of the text colour; the background's category is
  // this followed by kBackgroundSuffix.
  std::string_view name;
  // Shift-JIS lines the colour page draws in the kind's colours.
  std::span<const std::string_view> sample;
};

// 背景, after a kind's name for its background's category.
inline constexpr std::string_view kBackgroundSuffix = "\x94w\x8Ci";

namespace line_kind_samples {
// (1,ﾊﾝﾄﾞﾙ)サンプルです
inline constexpr std::string_view kTalk[] = {
    "(1,\xCA\xDD\xC4\xDE\xD9)\x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",
};
inline constexpr std::string_view kUser[] = {
    " JOB   CH  ID       HANDLE  (Band A)",
    " 123    1  ABC12345 \xCA\xDD\xC4\xDE\xD9",  //  123    1  ABC12345 ﾊﾝﾄﾞﾙ
};
inline constexpr std::string_view kSentPage[] = {
    "/PAGE 123",
    // [PAGE,ﾊﾝﾄﾞﾙ] サンプルです
    "[PAGE,\xCA\xDD\xC4\xDE\xD9] \x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",
};
inline constexpr std::string_view kReceivedPage[] = {
    // － JOB番号123のユーザー(ABC12345)からメッセージです－
    "\x81| JOB\x94\xD4\x8D\x86"
    "123\x82\xCC\x83\x86\x81[\x83U\x81[(ABC12345)\x82\xA9\x82\xE7\x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xC5\x82\xB7\x81|",
    // [PAGE,ﾊﾝﾄﾞﾙ] サンプルです
    "[PAGE,\xCA\xDD\xC4\xDE\xD9] \x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",
};
inline constexpr std::string_view kSentSend[] = {
    "/SEND 456",
    // [SEND,ﾊﾝﾄﾞﾙ] サンプルです
    "[SEND,\xCA\xDD\xC4\xDE\xD9] \x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",
};
inline constexpr std::string_view kReceivedSend[] = {
    // －DEF67890　のユーザーからのメッセージです－
    "\x81|DEF67890\x81@\x82\xCC\x83\x86\x81[\x83U\x81[\x82\xA9\x82\xE7\x82\xCC\x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xC5\x82\xB7\x81|",
    // [SEND,ﾊﾝﾄﾞﾙ] サンプルです
    "[SEND,\xCA\xDD\xC4\xDE\xD9] \x83T\x83\x93\x83v\x83\x8B\x82\xC5\x82\xB7",
};
inline constexpr std::string_view kOther[] = {
    "\x82\xBB\x82\xCC\x91\xBC",  // その他
};
}  // namespace line_kind_samples

inline constexpr LineKindRow kLineKinds[] = {
    {.kind = LineKind::Talk,
     .textKey = "Message Text",
     .backKey = "Message Back",
     .textDefault = {DefaultColor::kWindowText},
     .backDefault = {DefaultColor::kWindow},
     .name = "\x92\xCA\x8F\xED\x82\xCC\xD2\xAF\xBE\xB0\xBC\xDE",  // 通常のﾒｯｾｰｼﾞ
     .sample = line_kind_samples::kTalk},
    {.kind = LineKind::User,
     .textKey = "User Text",
     .backKey = "User Back",
     .textDefault = {DefaultColor::kFixed, Rgb(0, 128, 0)},
     .backDefault = {DefaultColor::kWindow},
     .name = "\xD5\xB0\xBB\xDE\xB0\x88\xEA\x97\x97",  // ﾕｰｻﾞｰ一覧
     .sample = line_kind_samples::kUser},
    {.kind = LineKind::SentPage,
     .textKey = "Send Page Text",
     .backKey = "Send Page Back",
     .textDefault = {DefaultColor::kFixed, Rgb(0, 0, 255)},
     .backDefault = {DefaultColor::kWindow},
     .name = "\x91\x97\x90MPAGE",  // 送信PAGE
     .sample = line_kind_samples::kSentPage},
    {.kind = LineKind::ReceivedPage,
     .textKey = "Receive Page Text",
     .backKey = "Receive Page Back",
     .textDefault = {DefaultColor::kFixed, Rgb(255, 0, 0)},
     .backDefault = {DefaultColor::kWindow},
     .name = "\x8E\xF3\x90MPAGE",  // 受信PAGE
     .sample = line_kind_samples::kReceivedPage},
    {.kind = LineKind::SentSend,
     .textKey = "Send Send Text",
     .backKey = "Send Send Back",
     .textDefault = {DefaultColor::kFixed, Rgb(0, 0, 128)},
     .backDefault = {DefaultColor::kWindow},
     .name = "\x91\x97\x90MSEND",  // 送信SEND
     .sample = line_kind_samples::kSentSend},
    {.kind = LineKind::ReceivedSend,
     .textKey = "Receive Send Text",
     .backKey = "Receive Send Back",
     .textDefault = {DefaultColor::kFixed, Rgb(128, 0, 0)},
     .backDefault = {DefaultColor::kWindow},
     .name = "\x8E\xF3\x90MSEND",  // 受信SEND
     .sample = line_kind_samples::kReceivedSend},
    {.kind = LineKind::Other,
     .textKey = "Default Text",
     .backKey = "Default Back",
     .textDefault = {DefaultColor::kGrayText},
     .backDefault = {DefaultColor::kWindow},
     .name = "\x82\xBB\x82\xCC\x91\xBC\x82\xCC\xD2\xAF\xBE\xB0\xBC\xDE",  // その他のﾒｯｾｰｼﾞ
     .sample = line_kind_samples::kOther},
};

inline constexpr int kLineKindCount = static_cast<int>(std::size(kLineKinds));

// The enum and the rows agree: row k is kind k, and Other is the last.
constexpr bool LineKindRowsInOrder() {
  for (int k = 0; k < kLineKindCount; ++k) {
    if (kLineKinds[k].kind != static_cast<LineKind>(k)) return false;
  }
  return kLineKinds[kLineKindCount - 1].kind == LineKind::Other;
}
static_assert(LineKindRowsInOrder(), "kLineKinds lists every LineKind once, in enum order");

// The row of a kind; a value outside the enum gets Other's.
constexpr const LineKindRow& LineKindOf(LineKind kind) {
  const int k = static_cast<int>(kind);
  return kLineKinds[k >= 0 && k < kLineKindCount ? k : kLineKindCount - 1];
}

}  // namespace tarvo
