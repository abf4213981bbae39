// What the VedeVuvu stand-in understands besides the terminal link itself: the commands of its
// control channel (WM_COPYDATA, dwData = command, to its hidden top-level window of class
// "VedeVuvuPeerControl", which stays while the frame is hidden) that tests use to make it
// deliver chosen blocks, and the lines of its record file.
#pragma once

namespace tarvo::peer {

enum ControlCommand : unsigned long {
  // Deliver the data as received text in a mapping of size + 1 bytes ending in a zero byte.
  kDeliverText = 1,
  // Deliver the data in a mapping of exactly its size, with no zero byte added.
  kDeliverRaw = 2,
  // Deliver a handle that is no readable mapping; data[0] is a BadHandleKind.
  kDeliverBadHandle = 3,
  // data[0] = 0 or 1: the answer to the ready query.
  kSetReady = 4,
  // data[0] = 0 or 1: echo sent lines back as received text.
  kSetEcho = 5,
  // data[0] = ReplayAction.
  kReplay = 6,
  // data[0] = 1: close the frame so that it can no longer be found (the terminal looks closed,
  // but the process, its registered windows and its record go on); 0: open it again.
  kHide = 7,
  // data = the milliseconds (4 bytes, least significant first) for which the stand-in stops
  // answering messages, as a hung terminal does; the command itself is answered first.
  kHang = 8,
  // data = milliseconds as for kHang: the next ready query is answered, and then the stand-in
  // stops answering for that long, as a terminal busy at once after saying it is ready.
  kHangAfterReady = 9,
  // data = the name of an event (UTF-16, no terminating zero): the stand-in stops answering
  // messages until the event is set, as kHang does, but for as long as the test decides (a
  // minute at most); the command itself is answered first.
  kHangUntilSet = 10,
};

enum BadHandleKind : unsigned char {
  kEventHandle = 0,        // a valid handle of another kind
  kBogusValue = 1,         // a value that names no handle
  kUnmappableMapping = 2,  // a mapping duplicated without any right to map it
  kReservedOnly = 3,       // a mapping of 64 KiB of reserved pages, none committed
  kHugeNoZero = 4,         // a mapping of 16 MiB of text with no zero byte
  kGivenValue = 5,         // data[1..4]: a handle value passed on as it is (one of the receiver's)
};

enum ReplayAction : unsigned char { kReplayStop = 0, kReplayStart = 1, kReplayRestart = 2 };

// The control command's result (the WM_COPYDATA result) is the number of registered windows the
// block was delivered to, or 1 for the settings commands.

// Record file, one event per line (text after the keyword as shown):
//   START                           the frame is there: texts can be sent from now on
//   REGISTER <hwnd in hex>          a WM_HT_REGISTER was received (every one, repeats included)
//   REGISTER-AGAIN <hwnd in hex>    ... for a window registered already: a fault of the sender
//   UNREGISTER <hwnd in hex>
//   SENDTEXT <wParam> <n>           followed by a line of exactly n raw bytes (the text as taken)
//   BADSEND <wParam>                a sent handle that could not be mapped
//   REPLAY-END                      the transcript has been delivered to its end
//   HIDDEN / SHOWN                  (hidden, it forgets the registered windows)
//   HANG / AWAKE                    a hang asked for by kHang, kHangAfterReady or kHangUntilSet
//                                   began / ended
constexpr char kRecordStart[] = "START";
constexpr char kRecordRegister[] = "REGISTER";
constexpr char kRecordRegisterAgain[] = "REGISTER-AGAIN";
constexpr char kRecordBadSend[] = "BADSEND";
constexpr char kRecordUnregister[] = "UNREGISTER";
constexpr char kRecordSendText[] = "SENDTEXT";
constexpr char kRecordReplayEnd[] = "REPLAY-END";

}  // namespace tarvo::peer
