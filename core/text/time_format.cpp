/*
 * Formats a LocalTime with strftime-like conversions, converts between LocalTime and a count of
 * seconds from 1970-01-01, and makes formatted names usable as file names. FormatTime walks the
 * pattern by Shift-JIS character and hands each '%' conversion to Convert. Convert clamps the
 * fields it uses to index the name tables, and %c calls Convert again for its parts. The serial
 * conversions share one civil-date algorithm: DaysFromCivil counts days, and FromSerialSeconds
 * runs the same steps backwards.
 */
#include "core/text/time_format.h"

#include <array>
#include <cctype>

#include "core/text/sjis.h"

namespace tarvo {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March so that the leap day ends the year; 2024-02-10 counts as the last
  // month of year 2023.
  y -= m <= 2;
  // Floor division for negative years (y = -1 gives era -1, not 0), so yoe stays within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day within the March-based year. For 1970-01-01 it is (153*10+2)/5 = 306, and with era 4 and
  // yoe 369 the result comes to 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Zeros go after the sign up to width, so -5 at width 2 gives "-05"; noPad (the '#' flag) gives
// the bare digits.
void AppendNumber(std::string& out, int value, int width, bool noPad) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  if (!noPad)
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}

int WeekOfYear(const LocalTime& t, int firstWeekday) {
  // Weeks that begin on firstWeekday (0 Sunday, 1 Monday); days before the first such day are
  // week 0, as the C library counts them.
  int wd = (t.weekday - firstWeekday + 7) % 7;
  // Example: yearDay 0 on a Wednesday with Monday weeks gives wd = (3-1+7)%7 = 2 and (0+7-2)/7 =
  // 0; if January 1 is a Monday, wd is 0 and the week is 1.
  return (t.yearDay + 7 - wd) / 7;
}

// Appends the conversion c; false when c is not a valid conversion.
bool Convert(std::string& out, char c, bool alt, const LocalTime& in) {
  // Works on a copy so clamping leaves the caller's value alone; only month, weekday and yearDay
  // are clamped (they index tables or feed %j), while day, hour, minute and second print as given.
  LocalTime t = in;
  t.month = Clamp(t.month, 1, 12);
  t.weekday = Clamp(t.weekday, 0, 6);
  t.yearDay = Clamp(t.yearDay, 0, 365);
  // Hours 0 and 12 both show as 12 for %I, and 13 shows as 1.
  int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  switch (c) {
    case 'a':
      out += kDayShort[t.weekday];
      return true;
    case 'A':
      out += kDayLong[t.weekday];
      return true;
    case 'b':
      out += kMonShort[t.month - 1];
      return true;
    case 'B':
      out += kMonLong[t.month - 1];
      return true;
    case 'c':
      // %#c gives the long date, and its time goes through %#X as well, e.g. "Tuesday, March 5,
      // 2024 9:7:3".
      if (alt) {
        out += kDayLong[t.weekday];
        out += ", ";
        out += kMonLong[t.month - 1];
        out += ' ';
        AppendNumber(out, t.day, 2, true);
        out += ", ";
        AppendNumber(out, t.year, 4, true);
        out += ' ';
      } else {
        // Plain %c is %x, a space and %X, e.g. "03/05/24 09:07:03".
        Convert(out, 'x', false, t);
        out += ' ';
      }
      Convert(out, 'X', alt, t);
      return true;
    case 'd':
      AppendNumber(out, t.day, 2, alt);
      return true;
    case 'H':
      AppendNumber(out, t.hour, 2, alt);
      return true;
    case 'I':
      AppendNumber(out, hour12, 2, alt);
      return true;
    case 'j':
      // %j counts from 1, so yearDay 0 prints "001".
      AppendNumber(out, t.yearDay + 1, 3, alt);
      return true;
    case 'm':
      AppendNumber(out, t.month, 2, alt);
      return true;
    case 'M':
      AppendNumber(out, t.minute, 2, alt);
      return true;
    case 'p':
      out += t.hour < 12 ? "AM" : "PM";
      return true;
    case 'S':
      AppendNumber(out, t.second, 2, alt);
      return true;
    case 'U':
      AppendNumber(out, WeekOfYear(t, 0), 2, alt);
      return true;
    case 'w':
      AppendNumber(out, t.weekday, 1, alt);
      return true;
    case 'W':
      AppendNumber(out, WeekOfYear(t, 1), 2, alt);
      return true;
    case 'x':
      AppendNumber(out, t.month, 2, alt);
      out += '/';
      AppendNumber(out, t.day, 2, alt);
      out += '/';
      // Keeps two digits for negative years too: -5 gives (-5 + 100) % 100 = 95.
      AppendNumber(out, ((t.year % 100) + 100) % 100, 2, alt);
      return true;
    case 'X':
      AppendNumber(out, t.hour, 2, alt);
      out += ':';
      AppendNumber(out, t.minute, 2, alt);
      out += ':';
      AppendNumber(out, t.second, 2, alt);
      return true;
    case 'y':
      AppendNumber(out, ((t.year % 100) + 100) % 100, 2, alt);
      return true;
    case 'Y':
      AppendNumber(out, t.year, 4, alt);
      return true;
    // Valid but empty, so "%z" is not copied into the result as literal text.
    case 'z':
    case 'Z':
      return true;
    case '%':
      out += '%';
      return true;
    default:
      return false;
  }
}

}  // namespace

// Only month and day are clamped. Hour, minute and second are added as given, so out-of-range
// values roll over into another day.
std::int64_t ToSerialSeconds(const LocalTime& t) {
  std::int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(Clamp(t.month, 1, 12)),
                                    static_cast<unsigned>(Clamp(t.day, 1, 31)));
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalTime FromSerialSeconds(std::int64_t s) {
  // Floor division so a negative s falls on the earlier day: s = -1 gives days -1 and rem 86399,
  // which is 23:59:59 on 1969-12-31.
  std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  std::int64_t rem = s - days * 86400;
  LocalTime t;
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  // days % 7 lies in -6..0 for negative days; adding 11 (7 plus Thursday's 4) keeps the value
  // positive before the final % 7.
  t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // Civil date from days (inverse of DaysFromCivil).
  std::int64_t z = days + 719468;
  // Splits the March-based day count into 400-year eras of 146097 days, with floor division as in
  // DaysFromCivil.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  t.year = static_cast<int>(y + (m <= 2));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  // yearDay is the distance to January 1 of the computed year: 1970-02-01 (days 31) gives 31.
  t.yearDay = static_cast<int>(days - DaysFromCivil(t.year, 1, 1));
  return t;
}

// A double-byte character is copied whole even when its trail byte is '%'. An unknown conversion
// keeps its '%' and goes on at the next byte, so "%q" and "%#q" come out unchanged, and a '%' at
// the end stays.
std::string FormatTime(std::string_view pattern, const LocalTime& t) {
  std::string out;
  std::size_t p = 0;
  while (p < pattern.size()) {
    std::size_t n = CharLen(pattern, p);
    if (n == 2 || pattern[p] != '%') {
      out.append(pattern.substr(p, n));
      p += n;
      continue;
    }
    std::size_t q = p + 1;
    bool alt = q < pattern.size() && pattern[q] == '#';
    if (alt) ++q;
    // The CharLen test keeps a lead byte after '%' from being taken as a conversion letter.
    if (q < pattern.size() && CharLen(pattern, q) == 1 && Convert(out, pattern[q], alt, t)) {
      p = q + 1;
    } else {
      out += '%';  // not a conversion: keep the percent sign and go on after it
      p += 1;
    }
  }
  return out;
}

// Double-byte characters are copied whole and single-byte ones are filtered. Copying stops before
// any character that would pass 200 bytes, so the cut never splits a pair.
std::string SafeFileName(std::string_view name) {
  constexpr std::size_t kMaxName = 200;
  std::string out;
  std::size_t p = 0;
  while (p < name.size()) {
    std::size_t n = CharLen(name, p);
    if (out.size() + n > kMaxName) break;
    if (n == 2) {
      out.append(name.substr(p, 2));
    } else {
      auto c = static_cast<unsigned char>(name[p]);
      bool bad = c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' ||
                 c == '?' || c == '"' || c == '<' || c == '>' || c == '|' || IsLeadByte(c);
      out += bad ? '_' : static_cast<char>(c);
    }
    p += n;
  }
  // A guard character in front must not take the name past the cap.
  auto guarded = [&](std::string name) {
    // Cuts at a character boundary of at most 199 bytes, so the name with its '_' stays within
    // 200.
    return "_" + name.substr(0, FloorCharBoundary(name, kMaxName - 1));
  };
  // A name that is empty or made only of dots and spaces gets a '_' in front; an empty name
  // becomes "_".
  if (out.find_first_not_of(". ") == std::string::npos) return guarded(out);
  // Device names reach a device, not a file, whatever extension follows them.
  std::string base = out.substr(0, out.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::string upper;
  for (char c : base) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr const char* kDevices[] = {"CON",    "PRN",     "AUX",   "NUL",
                                             "CONIN$", "CONOUT$", "CLOCK$"};
  bool device = false;
  for (const char* d : kDevices) device = device || upper == d;
  // COM or LPT followed by exactly one digit, as in "lpt1.log".
  if (upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) &&
      upper[3] >= '0' && upper[3] <= '9')
    device = true;
  return device ? guarded(out) : out;
}

}  // namespace tarvo
