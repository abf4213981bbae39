#include "peers/quillon/options.h"

#include <cwchar>
#include <cwctype>

#include "peers/quillon/quillon_protocol.h"

namespace tarvo::quillon {

// The numbers given here must agree with WM_QUILLON (WM_USER + 256, which is 1280) and with the
// ControlCommand and Damage values.
const char kHelpText[] =
    "quillon-peer: stands in for the ID picker Quillon (window class QuillonFrameClass,\n"
    "message 1280). It answers operations 1 (field captions), 10 (register), 13 (update),\n"
    "14 (look up) and 15 (is registered) from the records it keeps.\n"
    "\n"
    "Options:\n"
    "  --data FILE          the records (UTF-8, one per line, see record_store.h); read at\n"
    "                       start, written back at exit when they changed\n"
    "  --record FILE        append every operation and its answer to FILE\n"
    "  --delay MS           wait MS milliseconds before answering each operation\n"
    "  --damage KIND        intact (default), unterminated or short: how records are returned\n"
    "  --geometry X,Y,W,H   place the window\n"
    "  --help               show this text\n"
    "\n"
    "Control channel: WM_COPYDATA to the hidden window of class QuillonPeerControl,\n"
    "dwData = command: 1 close (data 1) or open again (data 0) the frame, the process going\n"
    "on; 2 the delay in milliseconds (decimal text); 3 the damage (0 intact, 1 unterminated,\n"
    "2 short).\n";

namespace {

// Accepts only a non-empty run of digits, with no sign or spaces, up to 0x7FFFFFFF; on failure
// *out is left as it was.
bool ParseUnsigned(const wchar_t* s, unsigned* out) {
  if (!s || !*s) return false;
  unsigned long long v = 0;
  for (; *s; ++s) {
    if (!std::iswdigit(*s)) return false;
    v = v * 10 + static_cast<unsigned>(*s - L'0');
    // Checking after every digit keeps v from growing without bound; "2147483648" fails on its
    // last digit.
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
    const wchar_t* next = i + 1 < argc ? argv[i + 1] : nullptr;
    // Steps past the value even when there is none: i then reaches argc and the loop ends. The
    // null return lets each branch skip the value, and the error names the option.
    auto needValue = [&]() -> const wchar_t* {
      if (!next) o.error = L"missing value after " + a;
      ++i;
      return next;
    };
    if (a == L"--help" || a == L"-h" || a == L"/?") {
      o.help = true;
    } else if (a == L"--data") {
      if (const wchar_t* v = needValue()) o.dataPath = v;
    } else if (a == L"--record") {
      if (const wchar_t* v = needValue()) o.recordPath = v;
    } else if (a == L"--delay") {
      const wchar_t* v = needValue();
      // On failure delayMs keeps its earlier value, which is 0 unless an earlier --delay set it.
      if (v && !ParseUnsigned(v, &o.delayMs)) o.error = L"bad --delay";
    } else if (a == L"--damage") {
      const wchar_t* v = needValue();
      // A missing value already set the error in needValue.
      if (!v) continue;
      const std::wstring kind = v;
      if (kind == L"intact") {
        o.damage = kIntact;
      } else if (kind == L"unterminated") {
        o.damage = kUnterminated;
      } else if (kind == L"short") {
        o.damage = kShort;
      } else {
        o.error = L"bad --damage (intact, unterminated or short)";
      }
    } else if (a == L"--geometry") {
      const wchar_t* v = needValue();
      // All four numbers are required, and text after the fourth is ignored. A partial match such
      // as "10,20" may still have written x and y before the error is set.
      if (v && std::swscanf(v, L"%d,%d,%d,%d", &o.x, &o.y, &o.width, &o.height) == 4) {
        o.hasGeometry = true;
      } else if (v) {
        o.error = L"bad --geometry (X,Y,W,H)";
      }
    } else {
      // A plain argument with no leading dash also lands here.
      o.error = L"unknown option " + a;
    }
  }
  return o;
}

}  // namespace tarvo::quillon
