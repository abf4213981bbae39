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
  Weekday,
  Other
};

struct Token {
  std::string literal;  // a literal byte or character when field is None and names is empty
  Field field = Field::None;
  int minDigits = 0, maxDigits = 0;
  std::vector<std::string> names;  // the texts a name conversion can give
};

struct Fields {
  std::array<int, 12> value{};
  std::array<bool, 12> known{};
};

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDaysLong[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthsLong[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// The composite conversions written out as the simple ones they are made of.
std::string Expand(std::string_view pattern) {
  std::string out;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] != '%' || p + 1 >= pattern.size()) {
      out += pattern[p];
      continue;
    }
    const bool alt = pattern[p + 1] == '#' && p + 2 < pattern.size();
    const char c = pattern[p + (alt ? 2 : 1)];
    const std::string a = alt ? "%#" : "%";
    if (c == 'x')
      out += a + "m/" + a + "d/" + a + "y";
    else if (c == 'X')
      out += a + "H:" + a + "M:" + a + "S";
    else if (c == 'c' && alt)
      out += "%A, %B %#d, %#Y %#H:%#M:%#S";
    else if (c == 'c')
      out += "%m/%d/%y %H:%M:%S";
    else
      out += std::string(pattern.substr(p, alt ? 3 : 2));
    p += alt ? 2 : 1;
  }
  return out;
}

std::vector<Token> Tokens(std::string_view pattern) {
  std::vector<Token> out;
  for (std::size_t p = 0; p < pattern.size();) {
    Token t;
    if (pattern[p] != '%' || p + 1 >= pattern.size()) {
      const std::size_t n = CharLen(pattern, p);
      t.literal = std::string(pattern.substr(p, n));
      p += n;
      out.push_back(t);
      continue;
    }
    const bool alt = pattern[p + 1] == '#' && p + 2 < pattern.size();
    const char c = pattern[p + (alt ? 2 : 1)];
    p += alt ? 3 : 2;
    auto number = [&](Field f, int digits) {
      t.field = f;
      t.maxDigits = digits;
      t.minDigits = alt ? 1 : digits;
    };
    auto names = [&](const char* const* list, int n) { t.names.assign(list, list + n); };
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
      case 'W':
        number(Field::Other, 2);
        break;
      case 'w':
        number(Field::Other, 1);
        break;
      case 'y':
        number(Field::Year2, 2);
        break;
      case 'Y':
        number(Field::Year, 4);
        break;
      case 'a':
        names(kDays, 7);
        t.field = Field::Weekday;
        break;
      case 'A':
        names(kDaysLong, 7);
        t.field = Field::Weekday;
        break;
      case 'b':
        names(kMonths, 12);
        t.field = Field::Month;
        break;
      case 'B':
        names(kMonthsLong, 12);
        t.field = Field::Month;
        break;
      case 'p':
        t.names = {"AM", "PM"};
        break;
      case 'z':
      case 'Z':
        continue;  // gives nothing
      case '%':
        t.literal = "%";
        break;
      default:
        t.literal = std::string("%") + (alt ? "#" : "") + c;
        break;  // kept as written
    }
    out.push_back(t);
  }
  return out;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (Lower(a[k]) != Lower(b[k])) return false;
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
      if (t.field != Field::None) {
        next.value[static_cast<int>(t.field)] = static_cast<int>(k) + 1;
        next.known[static_cast<int>(t.field)] = true;
      }
      if (Read(tokens, ti + 1, name, ni + n.size(), next, accept, budget)) return true;
    }
    return false;
  }
  if (t.field != Field::None) {
    int value = 0;
    for (int digits = 1; digits <= t.maxDigits && ni + digits <= name.size(); ++digits) {
      const char c = name[ni + digits - 1];
      if (c < '0' || c > '9') break;
      value = value * 10 + (c - '0');
      if (digits < t.minDigits) continue;
      Fields next = fields;
      next.value[static_cast<int>(t.field)] = value;
      next.known[static_cast<int>(t.field)] = true;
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
  auto accept = [&](const Fields& f) {
    auto get = [&](Field field, int fallback) {
      return f.known[static_cast<int>(field)] ? f.value[static_cast<int>(field)] : fallback;
    };
    LocalTime t;
    t.year = f.known[static_cast<int>(Field::Year)] ? get(Field::Year, 1970)
             : f.known[static_cast<int>(Field::Year2)]
                 ? (get(Field::Year2, 70) >= 70 ? 1900 : 2000) + get(Field::Year2, 70)
                 : 2000;
    t.month = get(Field::Month, 1);
    // Without a day in the name, a day of the week it names: 2000-01-02 was a Sunday.
    t.day =
        get(Field::Day, f.known[static_cast<int>(Field::Weekday)] ? get(Field::Weekday, 1) + 1 : 1);
    if (!f.known[static_cast<int>(Field::Month)] && f.known[static_cast<int>(Field::YearDay)]) {
      t.month = 1;
      t.day = get(Field::YearDay, 1);
    }
    t.hour =
        get(Field::Hour, f.known[static_cast<int>(Field::Hour12)] ? get(Field::Hour12, 0) % 12 : 0);
    t.minute = get(Field::Minute, 0);
    t.second = get(Field::Second, 0);
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 366 || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
      return false;
    t = FromSerialSeconds(ToSerialSeconds(t));
    // The hour of a 12-hour pattern: the afternoon is told only by %p.
    for (int pm = 0; pm < 2; ++pm) {
      LocalTime u = t;
      if (pm) {
        if (!f.known[static_cast<int>(Field::Hour12)] || t.hour >= 12) break;
        u.hour += 12;
      }
      if (SameName(LogFileName(namePattern, ext, u), fileName)) {
        LogNameDate date;
        date.time = u;
        date.hasDate =
            (f.known[static_cast<int>(Field::Year)] || f.known[static_cast<int>(Field::Year2)]) &&
            ((f.known[static_cast<int>(Field::Month)] && f.known[static_cast<int>(Field::Day)]) ||
             f.known[static_cast<int>(Field::YearDay)]);
        result = date;
        return true;
      }
    }
    return false;
  };
  // A device name or a name of dots gets a guard character in front.
  int budget = 20000;
  if (!Read(tokens, 0, fileName, 0, Fields{}, accept, budget) && !fileName.empty() &&
      fileName[0] == '_')
    Read(tokens, 0, fileName.substr(1), 0, Fields{}, accept, budget);
  return result;
}

}  // namespace tarvo
