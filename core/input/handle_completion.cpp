#include "core/input/handle_completion.h"

#include <algorithm>
#include <array>

#include "core/text/matcher.h"
#include "core/text/sjis.h"

namespace tarvo {
namespace {

constexpr MatchOptions kMatch{};  // case and width ignored, as the find bar's default

// A blank or a punctuation mark ends the text a word can start in. The one-byte forms are the
// ASCII blanks and marks and the half-width forms of 、。「」.
constexpr std::string_view kOneByteBreaks = " \t!?(),.\xA1\xA2\xA3\xA4";
constexpr std::array<std::uint16_t, 11> kDoubleByteBreaks = {
    0x8140,                          // full-width blank
    0x8141, 0x8142,                  // 、。
    0x8175, 0x8176, 0x8177, 0x8178,  // 「」『』
    0x8169, 0x816A,                  // （）
    0x8149, 0x8148,                  // ！？
};

bool IsBreakAt(std::string_view text, std::size_t p, std::size_t length) {
  if (IsDoubleByteAt(text, p)) {
    const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(text[p]) << 8 |
                                                 static_cast<unsigned char>(text[p + 1]));
    return std::find(kDoubleByteBreaks.begin(), kDoubleByteBreaks.end(), code) !=
           kDoubleByteBreaks.end();
  }
  // A half-width kana joined with its voiced mark is one letter, never a break.
  return length == 1 && kOneByteBreaks.find(text[p]) != std::string_view::npos;
}

// True when handle begins with word, character by character as the matcher folds them.
bool BeginsWith(std::string_view handle, std::string_view word) {
  std::size_t h = 0;
  for (std::size_t w = 0; w < word.size();) {
    if (h >= handle.size()) return false;
    const MatchUnit a = ReadMatchUnit(handle, h, kMatch);
    const MatchUnit b = ReadMatchUnit(word, w, kMatch);
    if (a.key != b.key) return false;
    h += a.length;
    w += b.length;
  }
  return true;
}

bool IsHidden(std::string_view handle, std::span<const std::string> hidden) {
  return std::find(hidden.begin(), hidden.end(), handle) != hidden.end();
}

bool IsOffered(std::string_view handle, std::string_view word, const CompletionSources& sources) {
  return !handle.empty() && BeginsWith(handle, word) && !IsHidden(handle, sources.hidden);
}

}  // namespace

std::vector<SeenHandle> RankSeenHandles(std::span<const std::string> spoken,
                                        std::span<const std::string> listed) {
  std::vector<SeenHandle> seen;
  seen.reserve(spoken.size() + listed.size());
  std::uint64_t order = 0;
  for (const std::string& handle : listed) seen.push_back({handle, ++order});
  for (const std::string& handle : spoken) seen.push_back({handle, ++order});
  return seen;
}

std::vector<std::string> CompletionCandidates(std::string_view word,
                                              const CompletionSources& sources) {
  std::vector<SeenHandle> offered;
  for (const SeenHandle& s : sources.seen)
    if (IsOffered(s.handle, word, sources)) offered.push_back(s);
  // The most recent first and the own handle after every other, whatever its order; of equal
  // handles the most recent comes first and is the one kept.
  std::stable_sort(offered.begin(), offered.end(), [&](const SeenHandle& a, const SeenHandle& b) {
    const bool aOwn = !sources.ownHandle.empty() && a.handle == sources.ownHandle;
    const bool bOwn = !sources.ownHandle.empty() && b.handle == sources.ownHandle;
    if (aOwn != bOwn) return bOwn;
    return a.order > b.order;
  });
  std::vector<std::string> candidates;
  for (const SeenHandle& s : offered)
    if (std::find(candidates.begin(), candidates.end(), s.handle) == candidates.end())
      candidates.emplace_back(s.handle);
  return candidates;
}

std::optional<CompletionWord> FindCompletionWord(std::string_view text, std::size_t caret,
                                                 const CompletionSources& sources) {
  const std::size_t end = FloorCharBoundary(text, std::min(caret, text.size()));
  const std::string_view before = text.substr(0, end);
  // The character starts after the last break, in order: the first that begins a handle gives
  // the longest word.
  std::vector<std::size_t> starts;
  for (std::size_t p = 0; p < before.size();) {
    const std::size_t length = ReadMatchUnit(before, p, kMatch).length;
    if (IsBreakAt(before, p, length))
      starts.clear();
    else
      starts.push_back(p);
    p += length;
  }
  // A character of a word takes at most two bytes and the one it matches in a handle at least
  // one, so a word more than twice as long as every handle begins none: a long line without a
  // break costs no more than its last few characters.
  std::size_t longest = 0;
  for (const SeenHandle& s : sources.seen) longest = std::max(longest, s.handle.size());
  for (const std::size_t start : starts) {
    if (end - start > 2 * longest) continue;
    const std::string_view word = before.substr(start);
    for (const SeenHandle& s : sources.seen)
      if (IsOffered(s.handle, word, sources)) return CompletionWord{start, end};
  }
  return std::nullopt;
}

bool HandleCompletion::WantsTab(std::string_view text, std::size_t caret,
                                const CompletionSources& sources) const {
  return Continues(text, caret) || FindCompletionWord(text, caret, sources).has_value();
}

bool HandleCompletion::Continues(std::string_view text, std::size_t caret) const {
  return m_bCycling && caret == m_nLastCaret && text == m_strLastText;
}

std::optional<CompletionStep> HandleCompletion::Step(std::string_view text, std::size_t caret,
                                                     CompletionDirection direction,
                                                     const CompletionSources& sources) {
  const bool back = direction == CompletionDirection::kPrevious;
  if (Continues(text, caret)) {
    const std::size_t n = m_candidates.size();
    m_nCurrent = back ? (m_nCurrent + n - 1) % n : (m_nCurrent + 1) % n;
    return Apply(text, m_nStart, m_nStart + m_nReplaced);
  }
  End();
  const std::optional<CompletionWord> word = FindCompletionWord(text, caret, sources);
  if (!word) return std::nullopt;
  m_strTyped.assign(text.substr(word->start, word->end - word->start));
  m_candidates = CompletionCandidates(m_strTyped, sources);
  if (m_candidates.empty()) return std::nullopt;  // the word was found among these very handles
  m_bCycling = true;
  m_nStart = word->start;
  m_nCurrent = back ? m_candidates.size() - 1 : 0;
  return Apply(text, word->start, word->end);
}

CompletionStep HandleCompletion::Apply(std::string_view text, std::size_t start, std::size_t end) {
  CompletionStep step;
  step.start = start;
  step.end = end;
  step.replacement = m_candidates[m_nCurrent];
  // A handle that starts the line addresses someone: the honorific and a blank before the
  // message.
  if (start == 0) step.replacement.append(m_settings.suffix).push_back(' ');
  step.text.reserve(text.size() - (end - start) + step.replacement.size());
  step.text.append(text.substr(0, start)).append(step.replacement).append(text.substr(end));
  step.caret = start + step.replacement.size();
  step.typed = m_strTyped;
  m_nReplaced = step.replacement.size();
  m_strLastText = step.text;
  m_nLastCaret = step.caret;
  return step;
}

void HandleCompletion::End() {
  m_bCycling = false;
  m_candidates.clear();
  m_nCurrent = 0;
  m_strTyped.clear();
  m_strLastText.clear();
}

}  // namespace tarvo
