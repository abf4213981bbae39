// What the chat document needs from the rest of the program, as small interfaces so that the
// document runs and is tested without a window: what it is built with (DocServices), whom it
// tells of what it takes in (DocListeners, given once) and the views that watch its rows
// (IDocObserver, as many as come and go). The platform's services (files, clock, system colours)
// are core/platform's, since others use them too.
#pragma once

#include <cstdint>
#include <string>

#include "core/logs/log_status.h"
#include "core/platform/clock.h"
#include "core/platform/file_system.h"
#include "core/platform/system_colors.h"

namespace tarvo {

class ILineJudge;
class IProfile;
class IStringTable;
class IniFile;

// The four chat lists, fed by line recognition. The lists live in the main frame; a transcript
// fills them through this interface.
class IChatListSink {
 public:
  virtual ~IChatListSink() = default;
  virtual void AddHandle(const std::string& handle) = 0;
  virtual void AddUser(int job, int channel, bool scrambled, const std::string& id,
                       const std::string& handle) = 0;
  virtual void AddIdAndHandle(const std::string& id, const std::string& handle) = 0;
  virtual void UpdatePagePartner(int job, const std::string& id, const std::string& handle) = 0;
  virtual void AddPagePartner(int job, const std::string& id, const std::string& handle) = 0;
  virtual void UpdateSendPartner(const std::string& id, const std::string& handle) = 0;
  virtual void AddSendPartner(const std::string& id, const std::string& handle) = 0;
};

// Update hints sent to the views.
enum DocHint : int {
  kHintRowAppended = 1,
  kHintFirstRowRemoved = 2,
  // The colours changed, or how the rows are drawn (the lines' times shown or not): every row is
  // drawn anew.
  kHintColorsChanged = 3,
  // The rows were replaced as a whole (a file loaded, a new document): a view shows them afresh
  // from the end, and nothing it knew of the old rows stands.
  kHintReplaced = 4,
};

class IDocObserver {
 public:
  virtual ~IDocObserver() = default;
  virtual void OnDocUpdate(int hint) = 0;
};

// The per-line upload step of the application object, run after each received line.
class IUploadStep {
 public:
  virtual ~IUploadStep() = default;
  virtual void UploadStep() = 0;
};

// Told of each received line once it is whole (not the program's own lines, a loaded file's or
// the backlog's): lineId is the lasting number of the line's first row.
class IReceivedLines {
 public:
  virtual ~IReceivedLines() = default;
  virtual void OnLineReceived(std::int64_t lineId) = 0;
};

// Whom the document tells of what it takes in, given once when the program is wired
// (CTarvoDoc::Connect) and taken back before any of them goes. Each may be null: a test or a tool
// leaves out what it does not need.
struct DocListeners {
  IChatListSink* lists = nullptr;      // fed from each recognised line, received or loaded
  ILineJudge* judge = nullptr;         // asked about each received line (core/chat/line_judge.h)
  IUploadStep* uploadStep = nullptr;   // run after each received line
  ILogStatus* logStatus = nullptr;     // told when the log cannot write, and when it can again
  IReceivedLines* received = nullptr;  // told of each received line (the unread marker)
};

// Everything the document is built with. References must outlive the document.
struct DocServices {
  IProfile& profile;
  const IStringTable& strings;
  const IniFile& customFmt;  // Custom.fmt, empty when the file is missing
  const ISystemColors& colors;
  const IClock& clock;
  IFileSystem& files;
  std::string exeFolder;  // folder of the executable, ending in a path separator
};

}  // namespace tarvo
