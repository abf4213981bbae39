// Tab completion of handles in the input line: the word before the caret, the candidates and
// their order, the cycle both ways, and what a completion at the start of the line adds.
#include "core/input/handle_completion.h"

#include <gtest/gtest.h>

#include "tests/support/memory_profile.h"
#include "tests/support/sjis_conv.h"

namespace tarvo {
namespace {

using Lines = std::vector<std::string>;
using testing::Sj;
using testing::Utf8;

// The handles a test offers from (given in UTF-8), kept in place for the views of the sources.
class Seen {
 public:
  explicit Seen(std::initializer_list<const char*> spoken,
                std::initializer_list<const char*> listed = {},
                std::initializer_list<const char*> hidden = {}, const char* own = "")
      : m_spoken(Convert(spoken)),
        m_listed(Convert(listed)),
        m_hidden(Convert(hidden)),
        m_own(Sj(own)),
        m_ranked(RankSeenHandles(m_spoken, m_listed)) {}
  Seen(const Seen&) = delete;
  Seen& operator=(const Seen&) = delete;

  CompletionSources Sources() const { return {m_ranked, m_hidden, m_own}; }

 private:
  static Lines Convert(std::initializer_list<const char*> utf8) {
    Lines lines;
    for (const char* s : utf8) lines.push_back(Sj(s));
    return lines;
  }

  const Lines m_spoken;  // oldest first, as the handle list keeps them
  const Lines m_listed;  // in order of arrival, as the user list keeps them
  const Lines m_hidden;
  const std::string m_own;
  const std::vector<SeenHandle> m_ranked;
};

// The bytes a word covers as "start-end", "none" without one, for readable failures.
std::string Span(const std::optional<CompletionWord>& word) {
  return word ? std::to_string(word->start) + "-" + std::to_string(word->end) : "none";
}

TEST(HandleCompletion, TheWordIsTheLongestEndAfterTheLastBreakThatBeginsAHandle) {
  const Seen seen({"たろう", "ろうそく", "うたこ", "ｲﾀ", "Taro", "タロウ", "ガク"});
  struct Case {
    const char* text;  // UTF-8; a '|' marks the caret, otherwise it is at the end
    int start;         // bytes of Shift-JIS before the word; -1: nothing to complete
  } cases[] = {
      {"こんにちはたろ", 10},  // no blank between words
      {"たろ", 0},             // "たろ" rather than the shorter "ろ" of ろうそく
      {"了解、た", 6},
      {"a た", 2},
      {"a\tた", 2},
      {"a　た", 3},
      {"a。た", 3},
      {"a「た", 3},
      {"a」た", 3},
      {"a『た", 3},
      {"a』た", 3},
      {"a（た", 3},
      {"a）た", 3},
      {"a！た", 3},
      {"a？た", 3},
      {"a!た", 2},
      {"a?た", 2},
      {"a(た", 2},
      {"a)た", 2},
      {"a,た", 2},
      {"a.た", 2},
      {"a､た", 2},  // the half-width forms of 、。「」
      {"a｡た", 2},
      {"a｢た", 2},
      {"a｣た", 2},
      {"うた", 0},     // the second byte of う is the byte of ､, not a break
      {"ごﾀ", 2},      // not "ｲﾀ" from the second byte of ご: ﾀ begins タロウ
      {"ta", 0},       // case ignored
      {"ﾀﾛ", 0},       // width ignored
      {"ｶﾞ", 0},       // a half-width kana and its voiced mark are one character
      {"たろ|う", 0},  // the caret ends the word
      {"こんにちは", -1},
      {"たろ、", -1},  // nothing after the break
      {"たろ ", -1},
      {"", -1},
      {"|たろ", -1},
  };
  for (const Case& c : cases) {
    const std::string_view utf8 = c.text;
    const std::size_t bar = utf8.find('|');
    const std::string text =
        Sj(std::string(utf8.substr(0, bar))
               .append(bar == std::string_view::npos ? "" : utf8.substr(bar + 1)));
    const std::size_t caret =
        bar == std::string_view::npos ? text.size() : Sj(std::string(utf8.substr(0, bar))).size();
    const std::string expected =
        c.start < 0 ? "none" : std::to_string(c.start) + "-" + std::to_string(caret);
    EXPECT_EQ(Span(FindCompletionWord(text, caret, seen.Sources())), expected) << c.text;
  }
  // Full-width letters take twice the bytes of the ASCII handle they begin.
  const Seen ascii({"Taro"});
  EXPECT_EQ(Span(FindCompletionWord(Sj("ｔａｒｏ"), 8, ascii.Sources())), "0-8");
}

TEST(HandleCompletion, ACaretInsideADoubleByteCharacterEndsTheWordBeforeIt) {
  const Seen seen({"たろう"});
  const std::string text = Sj("たろう");
  EXPECT_EQ(Span(FindCompletionWord(text, 3, seen.Sources())), "0-2");
  EXPECT_EQ(Span(FindCompletionWord(text, 1, seen.Sources())), "none");
  EXPECT_EQ(Span(FindCompletionWord(text, 99, seen.Sources())), "0-6");
  HandleCompletion completion;
  const auto step = completion.Step(text, 3, CompletionDirection::kNext, seen.Sources());
  ASSERT_TRUE(step);
  EXPECT_EQ(step->end, 2u);
  EXPECT_EQ(Utf8(step->text), "たろう ろう");
}

TEST(HandleCompletion, CandidatesComeMostRecentFirstOnceTheOwnLastTheHiddenNever) {
  const Seen seen({"たけし", "たろう", "Taro", "taro", "たまこ", "はな"},
                  {"たなか", "たろう", "たいち", ""}, {"たまこ"}, "たけし");
  // Speakers by when they last spoke, then the handles only listed, the latest listed first.
  EXPECT_EQ(CompletionCandidates(Sj("た"), seen.Sources()),
            (Lines{Sj("たろう"), Sj("たいち"), Sj("たなか"), Sj("たけし")}));
  EXPECT_EQ(CompletionCandidates("T", seen.Sources()), (Lines{"taro", "Taro"}));
  EXPECT_EQ(CompletionCandidates(Sj("たま"), seen.Sources()), Lines{});
  EXPECT_FALSE(FindCompletionWord(Sj("たま"), 4, seen.Sources()));  // so Tab keeps its meaning
  EXPECT_EQ(CompletionCandidates(Sj("たけ"), seen.Sources()), Lines{Sj("たけし")});

  // The window may rank by times of its own; equal orders keep the order given.
  const SeenHandle timed[] = {{"ab", 5}, {"ac", 9}, {"ad", 5}, {"ab", 9}};
  EXPECT_EQ(CompletionCandidates("a", {timed, {}, {}}), (Lines{"ac", "ab", "ad"}));
}

TEST(HandleCompletion, TabCyclesForwardAndShiftTabBackRoundTheEnds) {
  const Seen seen({"たなか", "たけし", "たろう"}, {}, {}, "たけし");  // たろう spoke last
  HandleCompletion completion;
  std::string text = Sj("了解、たです");
  std::size_t caret = Sj("了解、た").size();
  auto press = [&](CompletionDirection direction) {
    const auto step = completion.Step(text, caret, direction, seen.Sources());
    if (!step) return std::string("(nothing)");
    // The step is one replacement of whole characters that makes the line it reports.
    EXPECT_EQ(std::string(text).replace(step->start, step->end - step->start, step->replacement),
              step->text);
    EXPECT_EQ(step->caret, step->start + step->replacement.size());
    EXPECT_EQ(Utf8(step->typed), "た");
    text = step->text;
    caret = step->caret;
    return Utf8(text.substr(0, caret)) + "|" + Utf8(text.substr(caret));
  };
  const auto kNext = CompletionDirection::kNext;
  const auto kBack = CompletionDirection::kPrevious;
  EXPECT_EQ(press(kNext), "了解、たろう|です");
  EXPECT_TRUE(completion.Cycling());
  EXPECT_EQ(completion.CandidateCount(), 3u);
  EXPECT_EQ(press(kNext), "了解、たなか|です");
  EXPECT_EQ(press(kNext), "了解、たけし|です");  // the user's own handle last
  EXPECT_EQ(completion.CurrentIndex(), 2u);
  EXPECT_EQ(press(kNext), "了解、たろう|です");
  EXPECT_EQ(press(kBack), "了解、たけし|です");
  EXPECT_EQ(press(kBack), "了解、たなか|です");

  // Any other key ends the cycle: the completed handle is then the word, and only it begins
  // with all of it.
  completion.End();
  EXPECT_FALSE(completion.Cycling());
  EXPECT_EQ(completion.CandidateCount(), 0u);
  EXPECT_TRUE(completion.Step(text, caret, kNext, seen.Sources()));
  EXPECT_EQ(completion.Candidates(), Lines{Sj("たなか")});

  // A line changed behind the model's back begins a new cycle too, here going back first.
  text = Sj("ok た");
  caret = text.size();
  completion.Step(Sj("了解、た"), Sj("了解、た").size(), kNext, seen.Sources());
  EXPECT_EQ(press(kBack), "ok たけし|");
  EXPECT_EQ(press(kNext), "ok たろう|");

  text = Sj("こんにちは");
  caret = text.size();
  EXPECT_EQ(press(kNext), "(nothing)");
  EXPECT_FALSE(completion.Cycling());
}

TEST(HandleCompletion, AtTheStartOfTheLineTheSuffixAndABlankFollow) {
  const Seen seen({"たなか", "たろう"});
  struct Case {
    const char* suffix;
    const char* text;  // the caret after the first "た"
    const char* first;
    const char* second;
  } cases[] = {
      {"", "た", "たろう |", "たなか |"},
      {"さん", "た", "たろうさん |", "たなかさん |"},
      {"さん", "た元気?", "たろうさん |元気?", "たなかさん |元気?"},
      {"さん", "了解、た", "了解、たろう|", "了解、たなか|"},  // not at the start: nothing added
  };
  for (const Case& c : cases) {
    HandleCompletion completion(CompletionSettings{Sj(c.suffix)});
    std::string text = Sj(c.text);
    std::size_t caret =
        Sj(std::string(c.text).substr(0, std::string(c.text).find("た") + 3)).size();
    std::vector<std::string> shown;
    for (int i = 0; i < 2; ++i) {
      const auto step = completion.Step(text, caret, CompletionDirection::kNext, seen.Sources());
      ASSERT_TRUE(step) << c.text;
      text = step->text;
      caret = step->caret;
      shown.push_back(Utf8(text.substr(0, caret)) + "|" + Utf8(text.substr(caret)));
      // The line now ends its word in a blank, yet Tab still belongs to the cycle.
      EXPECT_TRUE(completion.WantsTab(text, caret, seen.Sources())) << c.text;
    }
    EXPECT_EQ(shown, (Lines{c.first, c.second})) << c.suffix << " " << c.text;
  }
}

TEST(HandleCompletion, TabIsWantedOnlyWithAWordToCompleteOrACycleToGoOn) {
  const Seen seen({"たろう"});
  HandleCompletion completion;
  EXPECT_FALSE(completion.WantsTab("", 0, seen.Sources()));
  EXPECT_FALSE(completion.WantsTab(Sj("こんにちは"), 10, seen.Sources()));
  EXPECT_TRUE(completion.WantsTab(Sj("た"), 2, seen.Sources()));
  const auto step = completion.Step(Sj("た"), 2, CompletionDirection::kNext, seen.Sources());
  ASSERT_TRUE(step);
  EXPECT_TRUE(completion.WantsTab(step->text, step->caret, seen.Sources()));
  EXPECT_FALSE(completion.WantsTab(step->text, 0, seen.Sources()));  // the caret moved
  completion.End();
  EXPECT_FALSE(completion.WantsTab(step->text, step->caret, seen.Sources()));
}

TEST(CompletionSettings, TheSuffixIsReadAndOddValuesGiveTheDefault) {
  struct Case {
    std::string stored;
    std::string loaded;
  } cases[] = {
      {Sj("さん"), Sj("さん")},
      {"", ""},
      {std::string(CompletionSettings::kMaxSuffixBytes, 'x'),
       std::string(CompletionSettings::kMaxSuffixBytes, 'x')},
      {std::string(CompletionSettings::kMaxSuffixBytes + 1, 'x'), ""},
      {"san\r\n", ""},
      {Sj("さ") + "\x82", ""},  // half a character
  };
  EXPECT_EQ(CompletionSettings::Load(MemoryProfile{}), CompletionSettings{});
  for (const Case& c : cases) {
    MemoryProfile profile;
    profile.WriteString("Handle Settings", "Completion Suffix", c.stored);
    EXPECT_EQ(CompletionSettings::Load(profile).suffix, c.loaded) << c.stored;
  }
}

// What the options' box hands over is made usable before it is applied and saved, so that the
// next start reads what this run used.
TEST(CompletionSettings, AnAppliedSuffixLosesControlCharactersAndStopsAtTheLimit) {
  struct Case {
    std::string typed;
    std::string applied;
  } cases[] = {
      {Sj("さん"), Sj("さん")},
      {"\t" + Sj("さ") + "\r\n" + Sj("ん"), Sj("さん")},
      {std::string(CompletionSettings::kMaxSuffixBytes - 1, 'x') + Sj("さ"),
       std::string(CompletionSettings::kMaxSuffixBytes - 1, 'x')},  // no half character
      {Sj("さ") + "\x82", Sj("さ")},
  };
  for (const Case& c : cases) {
    HandleCompletion completion;
    completion.ApplySettings(CompletionSettings{c.typed});
    EXPECT_EQ(completion.Settings().suffix, c.applied) << c.typed;
    MemoryProfile profile;
    completion.Settings().Save(profile);
    EXPECT_EQ(CompletionSettings::Load(profile), completion.Settings()) << c.typed;
  }
}

TEST(CompletionSettings, TheSuffixIsWrittenAndReadsBack) {
  const CompletionSettings s{Sj("さん")};
  MemoryProfile profile;
  s.Save(profile);
  EXPECT_EQ(profile.WriteLog(), Lines{"Handle Settings\\Completion Suffix"});
  EXPECT_EQ(CompletionSettings::Load(profile), s);
}

}  // namespace
}  // namespace tarvo
