// Command line of the VedeVuvu stand-in.
#pragma once

#include <string>

namespace tarvo::peer {

struct PeerOptions {
  std::wstring recordPath;  // empty: no record
  std::wstring replayPath;  // empty: no replay
  bool echo = false;
  bool ready = true;
  bool loop = false;
  bool help = false;
  unsigned blockMin = 1;
  unsigned blockMax = 64;
  unsigned intervalMs = 100;
  unsigned seed = 1;
  int x = 0, y = 0, width = 480, height = 320;
  bool hasGeometry = false;
  std::wstring error;  // non-empty when the command line could not be read
};

PeerOptions ParseOptions(int argc, wchar_t** argv);

extern const char kHelpText[];

}  // namespace tarvo::peer
