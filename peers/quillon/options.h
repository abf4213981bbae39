// Command line of the Quillon stand-in.
#pragma once

#include <string>

namespace tarvo::quillon {

struct PeerOptions {
  std::wstring dataPath;    // the records: loaded at start, saved at exit when changed
  std::wstring recordPath;  // empty: no record of the operations
  unsigned delayMs = 0;
  unsigned char damage = 0;
  bool help = false;
  int x = 0, y = 0, width = 520, height = 360;
  bool hasGeometry = false;
  std::wstring error;  // non-empty when the command line could not be read
};

PeerOptions ParseOptions(int argc, wchar_t** argv);

extern const char kHelpText[];

}  // namespace tarvo::quillon
