// The log search's worker thread, as its window sees it. The worker gets a copy of the query,
// reads through the program's file system and log folder lister (which are safe on any thread),
// touches no window and only posts what it finds, a batch at a time. Stopping it never
// holds the window's thread for more than a moment: a worker that does not answer in time (a
// file on a network drive that hangs) is left to finish alone, and nothing it finds from then
// on reaches any window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/logs/log_search.h"

namespace tarvo {
class IFileSystem;
class ILogFolder;
}  // namespace tarvo

// Posts WM_LOGSEARCH_BATCH (win/framework/messages.h) to the window with a Batch* it then owns.
class CLogSearchWorker {
 public:
  // What the worker found since its last post.
  struct Batch {
    std::uint64_t search = 0;  // the search it belongs to
    std::size_t filesDone = 0, filesTotal = 0;
    std::vector<tarvo::LogHit> hits;
    std::vector<tarvo::LogFileEntry> unreadable;
    std::vector<std::pair<std::uint64_t, std::string>> periodEnds;
    bool finished = false;  // the last batch of the search
    tarvo::LogSearchEnd end = tarvo::LogSearchEnd::kComplete;
    bool outOfMemory = false;  // it ended for want of memory
  };

  CLogSearchWorker() = default;
  CLogSearchWorker(const CLogSearchWorker&) = delete;
  CLogSearchWorker& operator=(const CLogSearchWorker&) = delete;
  ~CLogSearchWorker() { Stop(nullptr); }

  // Starts a search that posts to `window`, listing the log folder with `folder` and reading the
  // logs with `files`, both used from the worker's thread and kept as long as it runs; one
  // already running is stopped first. Throws std::system_error when no thread can be started,
  // std::bad_alloc when memory runs out.
  void Start(HWND window, const tarvo::LogSearchQuery& query, tarvo::IFileSystem& files,
             tarvo::ILogFolder& folder);
  // Stops the search: it is asked to stop, waited for a moment, and let go if it has not ended
  // by then. Every batch posted to `window` is freed. Safe when none runs.
  void Stop(HWND window);
  // Asks the search to stop at its next piece and goes on without waiting: its last batch comes
  // as always.
  void Cancel();
  // The batch is of the search running now, not of one stopped since.
  bool IsCurrent(const Batch& batch) const;
  // The last batch of the current search came: its thread is at its end and is joined.
  void Finished();

  // Frees the batches posted to `window` and not yet taken.
  static void FreePosted(HWND window);

 private:
  struct Shared;
  class PostingSink;
  static void Run(std::shared_ptr<Shared> shared, tarvo::LogSearchQuery query,
                  tarvo::IFileSystem& files, tarvo::ILogFolder& folder,
                  std::unique_ptr<Batch> first);

  std::shared_ptr<Shared> m_shared;
  std::thread m_thread;
  std::uint64_t m_nSearch = 0;
};
