#include "core/logs/log_name_rule.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/logs/chat_log.h"
#include "core/text/sjis.h"

namespace tarvo {
namespace {

enum class Field {
  None,
  Year,
  Year2,
  Month,
  Day,
  Hour,
  Hour12,
  Minute,
  Second,
  YearDay,
  Weekday,        // 1 for Sunday, from a day's name
  WeekdayNumber,  // 0 for Sunday
  WeekSun,        // the week of the year, weeks from Sunday
  WeekMon,        // and from Monday
  AmPm,           // 1 before noon, 2 after
  kCount
};

struct Token {
  std::string literal;  // a literal byte or character when field is None and names is empty
  Field field = Field::None;
  int minDigits = 0, maxDigits = 0;
  std::vector<std::string> names;  // the texts a name conversion can give
};

struct Fields {
  std::array<int, static_cast<int>(Field::kCount)> value{};
  std::array<bool, static_cast<int>(Field::kCount)> known{};
  bool Known(Field f) const { return known[static_cast<int>(f)]; }
  int Value(Field f) const { return value[static_cast<int>(f)]; }
  // False when the field was read before as another value: one time made the whole name, so
  // such a reading is no reading at all (and trying it would cost more with every repeat).
  bool Set(Field f, int v) {
    if (f == Field::None) return true;
    if (Known(f)) return Value(f) == v;
    value[static_cast<int>(f)] = v;
    known[static_cast<int>(f)] = true;
    return true;
  }
};

// The pattern as the time formatting reads it: a conversion (its letter and the '#' flag) or a
// literal character; a percent sign that starts no conversion is a literal of its own, and what
// follows it is read afresh.
struct Piece {
  bool conversion = false;
  char c = 0;
  bool alt = false;
  std::size_t next = 0;  // where the next piece starts
};

bool IsConversion(char c) {
  return c != '\0' && std::string_view("aAbBcdHIjmMpSUwWxXyYzZ%").find(c) != std::string_view::npos;
}

Piece PieceAt(std::string_view pattern, std::size_t p) {
  const std::size_t n = CharLen(pattern, p);
  if (n == 2 || pattern[p] != '%') return {false, 0, false, p + n};
  std::size_t q = p + 1;
  const bool alt = q < pattern.size() && pattern[q] == '#';
  if (alt) ++q;
  if (q < pattern.size() && CharLen(pattern, q) == 1 && IsConversion(pattern[q]))
    return {true, pattern[q], alt, q + 1};
  return {false, 0, false, p + 1};
}

// The composite conversions written out as the simple ones they are made of.
std::string Expand(std::string_view pattern) {
  std::string out;
  for (std::size_t p = 0; p < pattern.size();) {
    const Piece piece = PieceAt(pattern, p);
    const std::string a = piece.alt ? "%#" : "%";
    if (piece.conversion && piece.c == 'x')
      out += a + "m/" + a + "d/" + a + "y";
    else if (piece.conversion && piece.c == 'X')
      out += a + "H:" + a + "M:" + a + "S";
    else if (piece.conversion && piece.c == 'c' && piece.alt)
      out += "%A, %B %#d, %#Y %#H:%#M:%#S";
    else if (piece.conversion && piece.c == 'c')
      out += "%m/%d/%y %H:%M:%S";
    else
      out += pattern.substr(p, piece.next - p);
    p = piece.next;
  }
  return out;
}

std::vector<Token> Tokens(std::string_view pattern) {
  std::vector<Token> out;
  for (std::size_t p = 0; p < pattern.size();) {
    const Piece piece = PieceAt(pattern, p);
    Token t;
    if (!piece.conversion) {
      t.literal = std::string(pattern.substr(p, piece.next - p));
      p = piece.next;
      out.push_back(t);
      continue;
    }
    const bool alt = piece.alt;
    const char c = piece.c;
    p = piece.next;
    auto number = [&](Field f, int digits) {
      t.field = f;
      t.maxDigits = digits;
      t.minDigits = alt ? 1 : digits;
    };
    auto names = [&](const auto& list) { t.names.assign(list.begin(), list.end()); };
    switch (c) {
      case 'd':
        number(Field::Day, 2);
        break;
      case 'H':
        number(Field::Hour, 2);
        break;
      case 'I':
        number(Field::Hour12, 2);
        break;
      case 'j':
        number(Field::YearDay, 3);
        break;
      case 'm':
        number(Field::Month, 2);
        break;
      case 'M':
        number(Field::Minute, 2);
        break;
      case 'S':
        number(Field::Second, 2);
        break;
      case 'U':
        number(Field::WeekSun, 2);
        break;
      case 'W':
        number(Field::WeekMon, 2);
        break;
      case 'w':
        number(Field::WeekdayNumber, 1);
        break;
      case 'y':
        number(Field::Year2, 2);
        break;
      case 'Y':
        number(Field::Year, 4);
        break;
      case 'a':
        names(kDayShort);
        t.field = Field::Weekday;
        break;
      case 'A':
        names(kDayLong);
        t.field = Field::Weekday;
        break;
      case 'b':
        names(kMonShort);
        t.field = Field::Month;
        break;
      case 'B':
        names(kMonLong);
        t.field = Field::Month;
        break;
      case 'p':
        t.names = {"AM", "PM"};
        t.field = Field::AmPm;
        break;
      case 'z':
      case 'Z':
        continue;  // gives nothing
      default:     // '%'
        t.literal = "%";
        break;
    }
    out.push_back(t);
  }
  return out;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// As file names compare: single-byte letters without regard to case, a two-byte character as it
// is. A trail byte may be a letter's byte (ア and ヂ differ only there), so the walk goes by
// character.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size();) {
    const std::size_t n = CharLen(a, k);
    if (n == 2 ? a.substr(k, 2) != b.substr(k, 2) : Lower(a[k]) != Lower(b[k])) return false;
    k += n;
  }
  return true;
}

// Reads the name against the tokens, trying every split the variable widths allow; each way
// that reads to the end is checked by formatting it again.
bool Read(const std::vector<Token>& tokens, std::size_t ti, std::string_view name, std::size_t ni,
          Fields fields, const std::function<bool(const Fields&)>& accept, int& budget) {
  // A pattern of many variable-width numbers could take very long to try every way; a name
  // that needs so many tries is taken as not made by it.
  if (--budget < 0) return false;
  if (ti == tokens.size()) return ni == name.size() && accept(fields);
  const Token& t = tokens[ti];
  if (!t.names.empty()) {
    for (std::size_t k = 0; k < t.names.size(); ++k) {
      const std::string& n = t.names[k];
      if (name.size() - ni < n.size() || !SameName(name.substr(ni, n.size()), n)) continue;
      Fields next = fields;
      if (!next.Set(t.field, static_cast<int>(k) + 1)) continue;
      if (Read(tokens, ti + 1, name, ni + n.size(), next, accept, budget)) return true;
    }
    return false;
  }
  if (t.field != Field::None) {
    int value = 0;
    for (int digits = 1; digits <= t.maxDigits && ni + digits <= name.size(); ++digits) {
      const char c = name[ni + digits - 1];
      if (c < '0' || c > '9') break;
      // Without its leading zeros a number never starts with 0 but for 0 itself.
      if (digits > 1 && name[ni] == '0' && t.minDigits < t.maxDigits) break;
      value = value * 10 + (c - '0');
      if (digits < t.minDigits) continue;
      Fields next = fields;
      if (!next.Set(t.field, value)) continue;
      if (Read(tokens, ti + 1, name, ni + digits, next, accept, budget)) return true;
    }
    return false;
  }
  // A literal: as written, or as the file name made it safe.
  const std::string& lit = t.literal;
  if (name.size() - ni < lit.size()) return false;
  if (!SameName(name.substr(ni, lit.size()), lit)) {
    if (name[ni] != '_') return false;
    return Read(tokens, ti + 1, name, ni + 1, fields, accept, budget);
  }
  return Read(tokens, ti + 1, name, ni + lit.size(), fields, accept, budget);
}

// A time of day from the fields; nothing when the name gives one that cannot be.
std::optional<LocalTime> TimeOfDay(const Fields& f) {
  LocalTime t;
  const bool pm = f.Known(Field::AmPm) && f.Value(Field::AmPm) == 2;
  t.hour = f.Known(Field::Hour)     ? f.Value(Field::Hour)
           : f.Known(Field::Hour12) ? f.Value(Field::Hour12) % 12 + (pm ? 12 : 0)
                                    : (pm ? 12 : 0);
  t.minute = f.Known(Field::Minute) ? f.Value(Field::Minute) : 0;
  t.second = f.Known(Field::Second) ? f.Value(Field::Second) : 0;
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

// The week of the year as the formatting counts it: days before the first firstWeekday (0 for
// Sunday) are week 0.
int WeekOfYear(const LocalTime& t, int firstWeekday) {
  const int wd = (t.weekday - firstWeekday + 7) % 7;
  return (t.yearDay + 7 - wd) / 7;
}

// The day agrees with what the name says of it besides its year, month and day.
bool Agrees(const Fields& f, const LocalTime& d) {
  auto is = [&f](Field field, int v) { return !f.Known(field) || f.Value(field) == v; };
  return is(Field::Weekday, d.weekday + 1) && is(Field::WeekdayNumber, d.weekday) &&
         is(Field::YearDay, d.yearDay + 1) && is(Field::WeekSun, WeekOfYear(d, 0)) &&
         is(Field::WeekMon, WeekOfYear(d, 1));
}

// Calls `day` with each day the fields allow, until it answers true; `steps` bounds the days
// tried. Fields that name no year leave it to the years 2000 to 2027, whose calendars hold every
// weekday on every date; fields that name no day leave it to every day of the year.
bool ForEachDay(const Fields& f, const LocalTime& time, int& steps,
                const std::function<bool(const LocalTime&)>& day) {
  const bool month = f.Known(Field::Month), dayOfMonth = f.Known(Field::Day);
  const bool byYearDay = f.Known(Field::YearDay) && !(month && dayOfMonth);
  const bool yearTold = f.Known(Field::Year) || f.Known(Field::Year2);
  const bool calendar = f.Known(Field::Weekday) || f.Known(Field::WeekdayNumber) ||
                        f.Known(Field::WeekSun) || f.Known(Field::WeekMon) ||
                        f.Known(Field::YearDay);
  int firstYear = 2000, lastYear = yearTold || !calendar ? 2000 : 2027;
  if (f.Known(Field::Year)) {
    firstYear = lastYear = f.Value(Field::Year);
  } else if (f.Known(Field::Year2)) {
    const int y2 = f.Value(Field::Year2);
    firstYear = lastYear = (y2 >= 70 ? 1900 : 2000) + y2;
  }
  const int days = byYearDay || (month && dayOfMonth) ? 1 : month ? 31 : dayOfMonth ? 12 : 366;
  for (int year = firstYear; year <= lastYear; ++year) {
    for (int k = 0; k < days; ++k) {
      if (--steps < 0) return false;
      LocalTime d = time;
      d.year = year;
      d.month = month ? f.Value(Field::Month) : byYearDay ? 1 : dayOfMonth ? k + 1 : 1;
      d.day = dayOfMonth && !byYearDay ? f.Value(Field::Day) : 1;
      if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
      int after = 0;  // days after that date
      if (byYearDay) {
        d.month = 1;
        after = f.Value(Field::YearDay) - 1;
      } else if (!month && !dayOfMonth) {
        after = k;
      } else if (!dayOfMonth) {
        d.day = k + 1;
      }
      const LocalTime made =
          FromSerialSeconds(ToSerialSeconds(d) + static_cast<std::int64_t>(after) * 86400);
      // 31 February moves into March, day 366 into the next year: no such day.
      if (made.year != year || (month && made.month != f.Value(Field::Month)) ||
          (dayOfMonth && made.day != f.Value(Field::Day)) || !Agrees(f, made))
        continue;
      if (day(made)) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<LogNameDate> ParseLogFileName(std::string_view namePattern, std::string_view ext,
                                            std::string_view fileName) {
  std::string pattern = Expand(namePattern);
  std::vector<Token> tokens = Tokens(pattern);
  std::string suffix;
  if (!ext.empty()) suffix = (ext[0] == '.' ? "" : ".") + std::string(ext);
  for (std::size_t p = 0; p < suffix.size(); p += CharLen(suffix, p)) {
    Token t;
    t.literal = suffix.substr(p, CharLen(suffix, p));
    tokens.push_back(t);
  }
  std::optional<LogNameDate> result;
  // Tries of a reading and of a day, past which a name is taken as not made by the pattern: a
  // pattern of many variable-width numbers could otherwise take very long.
  int budget = 20000, steps = 1 << 20;
  // A reading of the name is the log's when a time it allows is formatted back into the name.
  auto accept = [&](const Fields& f) {
    const std::optional<LocalTime> time = TimeOfDay(f);
    if (!time) return false;
    return ForEachDay(f, *time, steps, [&](const LocalTime& t) {
      if (--budget < 0) return true;  // given up: nothing more is tried
      if (!SameName(LogFileName(namePattern, ext, t), fileName)) return false;
      LogNameDate date;
      date.time = t;
      date.hasDate = (f.Known(Field::Year) || f.Known(Field::Year2)) &&
                     ((f.Known(Field::Month) && f.Known(Field::Day)) || f.Known(Field::YearDay));
      result = date;
      return true;
    });
  };
  // A device name or a name of dots gets a guard character in front.
  if (!Read(tokens, 0, fileName, 0, Fields{}, accept, budget) && !result && !fileName.empty() &&
      fileName[0] == '_')
    Read(tokens, 0, fileName.substr(1), 0, Fields{}, accept, budget);
  return result;
}

}  // namespace tarvo
