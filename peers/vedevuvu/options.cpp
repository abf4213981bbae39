/*
 * Turns the command line into PeerOptions and holds the help text that main prints. ParseOptions
 * walks the arguments once, left to right. A later option overwrites an earlier one's value.
 * o.error keeps the last problem found, and parsing goes on after it.
 */
#include "peers/vedevuvu/options.h"

#include <cwchar>
#include <cwctype>

namespace tarvo::peer {

const char kHelpText[] =
    "vedevuvu-peer: stands in for the terminal program VedeVuvu (window class\n"
    "VedeVuvuFrameClass). It keeps the windows that register with it, answers the ready\n"
    "query, takes sent texts, and delivers received text through shared memory.\n"
    "\n"
    "Options:\n"
    "  --record FILE        append every event and every sent text (byte-exact) to FILE\n"
    "  --echo               echo each sent line back as received text (CR becomes CR LF)\n"
    "  --not-ready          answer the ready query with 0, so that nothing can be sent\n"
    "  --replay FILE        deliver FILE (Shift-JIS) to the registered windows in blocks\n"
    "  --block MIN-MAX      replay block sizes in bytes, cut anywhere (default 1-64)\n"
    "  --interval MS        time between replay blocks (default 100)\n"
    "  --seed N             seed of the block sizes (default 1)\n"
    "  --loop               start the replay again when it reaches the end\n"
    "  --geometry X,Y,W,H   place the window\n"
    "  --help               show this text\n"
    "\n"
    "Control channel: WM_COPYDATA to the hidden window of class VedeVuvuPeerControl,\n"
    "dwData = command:\n"
    "  1 deliver the data as text (a zero byte is added), 2 deliver it as a mapping of\n"
    "  exactly its size, 3 deliver a bad handle (data[0]: 0 event, 1 bogus value,\n"
    "  2 unmappable mapping), 4 ready on/off, 5 echo on/off, 6 replay (0 stop, 1 start,\n"
    "  2 restart), 7 close (1) or open again (0) the frame, the process going on,\n"
    "  8 hang: answer no message for the milliseconds in data (4 bytes, little-endian),\n"
    "  9 answer the next ready query and then hang as 8 does, 10 hang until the event\n"
    "  named in data (UTF-16) is set, a minute at most.\n"
    "\n"
    "It is strict where a real terminal could be: a window registered twice is recorded as\n"
    "REGISTER-AGAIN, a sent handle it cannot map as BADSEND.\n";

namespace {

// Accepts only digits, at least one and no sign. Values above 0x7FFFFFFF fail, and out is
// untouched on failure.
bool ParseUnsigned(const wchar_t* s, unsigned* out) {
  if (!s || !*s) return false;
  unsigned long long v = 0;
  for (; *s; ++s) {
    if (!std::iswdigit(*s)) return false;
    // v is checked after each digit, so an over-long number fails before it can overflow.
    v = v * 10 + static_cast<unsigned>(*s - L'0');
    if (v > 0x7FFFFFFF) return false;
  }
  *out = static_cast<unsigned>(v);
  return true;
}

}  // namespace

PeerOptions ParseOptions(int argc, wchar_t** argv) {
  PeerOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::wstring a = argv[i];
    // needValue always consumes the following argument, even one starting with --, so --record
    // --echo records to a file named --echo. With no argument left, it sets the error and i
    // reaches argc, which ends the loop.
    const wchar_t* next = i + 1 < argc ? argv[i + 1] : nullptr;
    auto needValue = [&]() -> const wchar_t* {
      if (!next) o.error = L"missing value after " + a;
      ++i;
      return next;
    };
    // Help only sets a flag, and the remaining arguments are still parsed.
    if (a == L"--help" || a == L"-h" || a == L"/?") {
      o.help = true;
    } else if (a == L"--echo") {
      o.echo = true;
    } else if (a == L"--not-ready") {
      o.ready = false;
    } else if (a == L"--loop") {
      o.loop = true;
    } else if (a == L"--record") {
      if (const wchar_t* v = needValue()) o.recordPath = v;
    } else if (a == L"--replay") {
      if (const wchar_t* v = needValue()) o.replayPath = v;
    } else if (a == L"--interval") {
      const wchar_t* v = needValue();
      // An interval of 0 is accepted here; StartReplay uses 1 ms instead.
      if (v && !ParseUnsigned(v, &o.intervalMs)) o.error = L"bad --interval";
    } else if (a == L"--seed") {
      const wchar_t* v = needValue();
      if (v && !ParseUnsigned(v, &o.seed)) o.error = L"bad --seed";
    } else if (a == L"--block") {
      const wchar_t* v = needValue();
      if (!v) continue;
      std::wstring s = v;
      const auto dash = s.find(L'-');
      unsigned lo = 0, hi = 0;
      // A single number N means N-N, and 3-10 gives 3 to 10. A part that fails to parse (an empty
      // side as in -5), a MIN of 0 or a MIN above MAX all lead to the error and leave the
      // defaults.
      if (dash == std::wstring::npos) {
        if (!ParseUnsigned(s.c_str(), &lo)) lo = 0;
        hi = lo;
      } else if (!ParseUnsigned(s.substr(0, dash).c_str(), &lo) ||
                 !ParseUnsigned(s.substr(dash + 1).c_str(), &hi)) {
        lo = 0;
      }
      if (lo == 0 || hi < lo) {
        o.error = L"bad --block (MIN-MAX, 1 <= MIN <= MAX)";
      } else {
        o.blockMin = lo;
        o.blockMax = hi;
      }
    } else if (a == L"--geometry") {
      const wchar_t* v = needValue();
      // All four numbers must be read. Text after the fourth is ignored, and negative values are
      // accepted.
      if (v && std::swscanf(v, L"%d,%d,%d,%d", &o.x, &o.y, &o.width, &o.height) == 4) {
        o.hasGeometry = true;
      } else if (v) {
        o.error = L"bad --geometry (X,Y,W,H)";
      }
    } else {
      // Anything else, a stray value included, is an error, but parsing goes on.
      o.error = L"unknown option " + a;
    }
  }
  return o;
}

}  // namespace tarvo::peer
