#include "win/logs/log_search_worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

#include "win/framework/messages.h"

namespace {
// The worker posts what it has at least this often, and at once when this many lines wait.
constexpr DWORD kPostEveryMs = 100;
constexpr std::size_t kPostHits = 64;
// How long a stop waits for the worker on the window's thread before letting it go.
constexpr auto kStopWait = std::chrono::milliseconds(250);
}  // namespace

// What the window and the worker share; the worker holds it until it ends, however long after
// the window let it go.
struct CLogSearchWorker::Shared {
  HWND window = nullptr;
  std::uint64_t search = 0;
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  std::condition_variable ended;
  bool abandoned = false;  // the window let it go: nothing more is posted
  bool done = false;       // its last batch is posted (or dropped)
};

// The worker's sink: gathers what the search reports and posts it to the window now and then.
// A batch the window's queue does not take stays and goes with the next post.
class CLogSearchWorker::PostingSink : public tarvo::ILogSearchSink {
 public:
  PostingSink(Shared& shared, std::unique_ptr<Batch> first)
      : m_shared(shared), m_pending(std::move(first)) {}

  void OnFileStarted(std::size_t index, std::size_t count) override {
    m_pending->filesDone = index;
    m_pending->filesTotal = count;
    PostSometimes(false);
  }
  void OnHits(std::vector<tarvo::LogHit> hits) override {
    for (tarvo::LogHit& h : hits) m_pending->hits.push_back(std::move(h));
    PostSometimes(false);
  }
  void OnUnreadable(const tarvo::LogFileEntry& file) override {
    m_pending->unreadable.push_back(file);
    PostSometimes(true);
  }
  void OnPeriodEnd(std::uint64_t period, const std::string& endTime) override {
    m_pending->periodEnds.emplace_back(period, endTime);
    PostSometimes(false);
  }

  // The last batch: tried until it goes, or the search is let go or cancelled (the window then
  // frees what it was posted and takes nothing more, so the batch is freed here). It allocates
  // nothing, so that it also ends a search that ran out of memory.
  void Finish(std::size_t filesTotal, tarvo::LogSearchEnd end, bool outOfMemory) {
    Batch& last = *m_pending;
    if (end == tarvo::LogSearchEnd::kComplete && !outOfMemory) last.filesDone = filesTotal;
    last.filesTotal = filesTotal;
    last.finished = true;
    last.end = end;
    last.outOfMemory = outOfMemory;
    while (!Post(nullptr) && !m_shared.cancel.load()) ::Sleep(20);
    std::lock_guard<std::mutex> lock(m_shared.mutex);
    m_shared.done = true;
    m_shared.ended.notify_all();
  }

 private:
  void PostSometimes(bool now) {
    if (!now && m_pending->hits.size() < kPostHits && ::GetTickCount() - m_nLastPost < kPostEveryMs)
      return;
    // The next batch is made first: without memory for it nothing is lost, the search ends.
    auto next = std::make_unique<Batch>();
    next->search = m_shared.search;
    Post(std::move(next));
  }
  // Hands the pending batch over and makes `next` the pending one; false when the window's
  // queue did not take it (it stays pending). A search let go drops what it found: nothing
  // reaches any window.
  bool Post(std::unique_ptr<Batch> next) {
    std::lock_guard<std::mutex> lock(m_shared.mutex);
    const std::size_t done = m_pending->filesDone, total = m_pending->filesTotal;
    if (!m_shared.abandoned) {
      if (!::PostMessageW(m_shared.window, tarvo::win::WM_LOGSEARCH_BATCH, 0,
                          reinterpret_cast<LPARAM>(m_pending.get())))
        return false;
      m_pending.release();
    }
    if (next) {
      next->filesDone = done;
      next->filesTotal = total;
      m_pending = std::move(next);
    }
    m_nLastPost = ::GetTickCount();
    return true;
  }

  Shared& m_shared;
  std::unique_ptr<Batch> m_pending;
  DWORD m_nLastPost = 0;
};

void CLogSearchWorker::Run(std::shared_ptr<Shared> shared, tarvo::LogSearchQuery query,
                           tarvo::IFileSystem& files, tarvo::ILogFolder& folder,
                           std::unique_ptr<Batch> first) {
  PostingSink sink(*shared, std::move(first));
  std::size_t total = 0;
  tarvo::LogSearchEnd end = tarvo::LogSearchEnd::kCancelled;
  bool outOfMemory = false;
  try {
    const std::vector<tarvo::LogFileEntry> list = tarvo::LogFilesToSearch(query, folder);
    total = list.size();
    tarvo::LogSearch search(query, files, sink, shared->cancel);
    end = search.Run(list);
  } catch (const std::exception&) {
    // What the search can throw is a failed allocation (a string or a list that cannot grow):
    // the search ends and says so, the program goes on.
    outOfMemory = true;
  }
  sink.Finish(total, end, outOfMemory);
}

void CLogSearchWorker::Start(HWND window, const tarvo::LogSearchQuery& query,
                             tarvo::IFileSystem& files, tarvo::ILogFolder& folder) {
  Stop(window);
  auto shared = std::make_shared<Shared>();
  shared->window = window;
  shared->search = ++m_nSearch;
  // Made here, so that a worker that starts has a batch to tell its end in.
  auto first = std::make_unique<Batch>();
  first->search = shared->search;
  m_thread = std::thread(&CLogSearchWorker::Run, shared, query, std::ref(files), std::ref(folder),
                         std::move(first));
  m_shared = std::move(shared);
}

void CLogSearchWorker::Stop(HWND window) {
  if (m_shared) {
    m_shared->cancel = true;
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    const bool done = m_shared->ended.wait_for(lock, kStopWait, [this] { return m_shared->done; });
    // Let go under the lock: the worker posts nothing after this.
    if (!done) m_shared->abandoned = true;
    lock.unlock();
    if (done)
      m_thread.join();
    else
      m_thread.detach();
    m_shared.reset();
  }
  if (window) FreePosted(window);
}

void CLogSearchWorker::Cancel() {
  if (m_shared) m_shared->cancel = true;
}

bool CLogSearchWorker::IsCurrent(const Batch& batch) const {
  return m_shared && batch.search == m_shared->search;
}

void CLogSearchWorker::Finished() {
  if (!m_shared) return;
  m_thread.join();
  m_shared.reset();
}

void CLogSearchWorker::FreePosted(HWND window) {
  MSG msg;
  while (::PeekMessageW(&msg, window, tarvo::win::WM_LOGSEARCH_BATCH,
                        tarvo::win::WM_LOGSEARCH_BATCH, PM_REMOVE))
    delete reinterpret_cast<Batch*>(msg.lParam);
}
