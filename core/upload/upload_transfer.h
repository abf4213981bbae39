// One upload without its dialog: opening the file, one line per step, progress and the end.
// The dialog posts itself a step when it opens and one more for each complete line the chat
// receives; each step sends one line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/file_system.h"
#include "core/upload/upload_reader.h"
#include "res/resource.h"

namespace tarvo {

class IStringTable;

constexpr unsigned kUploadMissingMessage = IDS_UPLOAD_NOT_FOUND;
constexpr unsigned kUploadOpenFailedMessage = IDS_UPLOAD_OPEN_FAILED;

// Name and extension without drive or folder; a trail byte is never taken for a separator.
std::string UploadFileTitle(std::string_view path);
// The dialog's pattern with the file title in place of "%s".
std::string FormatUploadCaption(std::string_view pattern, std::string_view path);
// The open-file dialog's filter list for an upload, as the platform takes it: pairs of a name and
// a pattern, each ended by a zero byte, and one more zero byte at the end. The first pair comes
// from the document string (its fourth field names the filter, its fifth is the extension), the
// second is "all files" with "*.*". A document string without them leaves the first pair out.
std::string UploadFileFilter(std::string_view documentString, std::string_view allFilesName);

enum class UploadState { kOpening, kSending, kEnded };
enum class UploadResult { kNone, kOk, kCancel };

// Progress in bytes: the range is the file size, each line sent counts its length plus one.
class UploadProgress {
 public:
  void SetRange(std::int64_t bytes) { m_range = bytes < 0 ? 0 : bytes; }
  void Advance(std::int64_t bytes) { m_position += bytes; }
  std::int64_t Range() const { return m_range; }
  std::int64_t Position() const { return m_position; }
  // The same, scaled to fit a 32-bit progress bar; the position never exceeds the range.
  int BarRange() const;
  int BarPosition() const;

 private:
  int Shift() const;
  std::int64_t m_range = 0;
  std::int64_t m_position = 0;
};

class UploadTransfer {
 public:
  UploadTransfer(IFileSystem& files, const IStringTable& strings, std::string path);
  // An upload of text held in memory (pasted lines) instead of a file: read with the same rules,
  // sent with the same pace. Path() is empty.
  static UploadTransfer FromText(IFileSystem& files, const IStringTable& strings, std::string text);
  bool FromMemory() const { return m_pText != nullptr; }

  struct OpenOutcome {
    bool opened = false;  // add the path to the recent files and post the first step
    std::string message;  // for the message box when not opened
  };
  // Opening -> Sending, or -> Ended with Cancel for a missing or unopenable file.
  OpenOutcome Open();

  // One step: the next line with CR appended, to be sent; nothing at the end of the file, and
  // the upload has then ended with OK. Steps outside Sending do nothing. A line the terminal did
  // not take comes again at the next step (see Undelivered). Zero bytes, which would end the
  // text early on the terminal's side, are left out.
  std::optional<std::string> NextLine();
  // The line NextLine gave could not be delivered: it is the next step's line again, so the file
  // arrives whole or visibly stops.
  void Undelivered(std::string line);
  bool HasUndelivered() const { return m_undelivered.has_value(); }

  // A complete line was received: whether a step is to be posted.
  bool OnLineReceived() const { return m_state == UploadState::kSending; }

  // Cancel ends the upload like a finished one.
  void Cancel();

  UploadState State() const { return m_state; }
  UploadResult Result() const { return m_result; }
  const std::string& Path() const { return m_strPath; }
  const UploadProgress& Progress() const { return m_progress; }

 private:
  void End(UploadResult result);

  IFileSystem& m_files;
  const IStringTable& m_strings;
  std::string m_strPath;
  std::unique_ptr<std::string> m_pText;  // the source when it is not a file
  std::unique_ptr<IReadFile> m_file;
  std::unique_ptr<TextModeReader> m_reader;
  UploadProgress m_progress;
  std::optional<std::string> m_undelivered;
  UploadState m_state = UploadState::kOpening;
  UploadResult m_result = UploadResult::kNone;
};

}  // namespace tarvo
