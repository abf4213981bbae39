#include "core/text/line_time.h"

namespace tarvo {
namespace {

void TwoDigits(unsigned v, char* out) {
  out[0] = static_cast<char>('0' + v / 10 % 10);
  out[1] = static_cast<char>('0' + v % 10);
}

// The value of two ASCII digits, or -1.
int ReadTwo(std::string_view s, std::size_t at) {
  const char a = s[at];
  const char b = s[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

std::string FormatLineTime(LineTime t, bool withSeconds) {
  if (t == kNoLineTime) return {};
  // The log's prefix is the time with its seconds; the minutes alone are its first five bytes.
  char buf[kLogTimePrefixBytes];
  WriteLogTimePrefix(t, buf);
  return std::string(buf, withSeconds ? 8 : 5);
}

void WriteLogTimePrefix(LineTime t, char* out) {
  if (t == kNoLineTime) t = 0;
  TwoDigits(t / 3600 % 24, out);
  out[2] = ':';
  TwoDigits(t / 60 % 60, out + 3);
  out[5] = ':';
  TwoDigits(t % 60, out + 6);
  out[8] = '\t';
}

LineTime SplitLogLineTime(std::string_view line, std::string_view* text) {
  *text = line;
  if (line.size() < kLogTimePrefixBytes || line[2] != ':' || line[5] != ':' || line[8] != '\t') {
    return kNoLineTime;
  }
  const int h = ReadTwo(line, 0);
  const int m = ReadTwo(line, 3);
  const int s = ReadTwo(line, 6);
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return kNoLineTime;
  *text = line.substr(kLogTimePrefixBytes);
  return static_cast<LineTime>(h * 3600 + m * 60 + s);
}

}  // namespace tarvo
