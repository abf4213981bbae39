// What the Quillon stand-in understands besides the picker's own message: the commands of its
// control channel (WM_COPYDATA, dwData = command, to its hidden top-level window of class
// "QuillonPeerControl", which stays while the frame is hidden) and the lines of its record file.
#pragma once

namespace tarvo::quillon {

enum ControlCommand : unsigned long {
  // data[0] = 1: close the frame so that it can no longer be found (the picker looks ended, but
  // the process, its records and its record file go on); 0: open it again.
  kHide = 1,
  // data = milliseconds in decimal: wait this long before answering each operation.
  kSetDelay = 2,
  // data[0] = Damage: how the records returned by operations 1 and 14 are written.
  kSetDamage = 3,
};

enum Damage : unsigned char {
  kIntact = 0,
  // Every text and date slot is filled to its end with no zero byte, and so is the rest of the
  // block's memory after the record.
  kUnterminated = 1,
  // Only the first kShortAnswerBytes of the record are written, the handle slot among them with
  // no zero byte; the rest of the block stays as the caller sent it.
  kShort = 2,
};
constexpr unsigned kShortAnswerBytes = 300;

// The control command's result is 1 when it was understood.

// Record file, one event per line:
//   START                                 the frame is there
//   OP <code> <result> <id>               an operation, written once it has been answered; <id>
//                                         is the ID as read from the block (empty for 1)
//   OP <code> <result> <id> <dates>       operations 10 and 13 add "blank-dates" when bytes
//                                         2048-2115 of the block were zero, else "filled-dates"
//   BADBLOCK <code>                       the handle sent could not be mapped
//   HIDDEN / SHOWN
constexpr char kRecordStart[] = "START";
constexpr char kRecordOp[] = "OP";

}  // namespace tarvo::quillon
