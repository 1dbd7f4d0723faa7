/*
 * Checks the word lists as the loaders return them, not the raw text files. The parameterised
 * suite and several plain tests read the shipped directory, while the loader tests write small bad
 * or unsorted files to a scratch directory and read those. The captured engine log is shared
 * state: a test first calls take_log_capture to drop earlier text, then loads, then takes the log
 * again to see what that load alone reported. Two words are anagrams when their sorted letters are
 * equal, and several tests use that sorted string as a set key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "data/words.h"
#include "data_test_util.h"
#include "engine/log.h"

namespace {

struct ListCase {
  std::string module;
  int length;
  size_t about;       // the size the games were tuned for
  bool used_by_level;  // every letter a to z must then occur
};

std::vector<ListCase> all_lists() {
  return {
      {"condict_4", 4, 600, true},    {"condict_5", 5, 1000, true},   {"condict_6", 6, 2000, true},
      {"condict_7", 7, 2100, true},   {"condict_8", 8, 2500, true},   {"condict_9", 9, 2300, true},
      {"wordlist_3", 3, 50, false},   {"wordlist_4", 4, 200, false},  {"wordlist_5", 5, 1400, true},
      {"wordlist_6", 6, 1600, true},  {"wordlist_7", 7, 1900, true},  {"wordlist_8", 8, 2400, true},
      {"wordlist_9", 9, 2500, true},  {"wordlist_10", 10, 1900, true}, {"wordlist_11", 11, 340, false},
      {"wordlist_12", 12, 210, false}, {"wordlist_13", 13, 80, false}, {"wordlist_14", 14, 20, false},
  };
}

class ShippedWords : public ::testing::TestWithParam<ListCase> {};

TEST_P(ShippedWords, ListHasItsSizeAndForm) {
  const auto& c = GetParam();
  eng::take_log_capture();
  // rfind with position 0 can match only at the start, so this is a prefix test on the module
  // name.
  auto words = c.module.rfind("condict_", 0) == 0 ? sg::data::load_condict(c.length, data_test::shipped_dir())
                                                  : sg::data::load_wordlist(c.length, data_test::shipped_dir());
  EXPECT_EQ(eng::take_log_capture(), "") << "no shipped word is skipped";
  // The size may drift by a tenth either way. Multiplying before dividing keeps the integer bounds
  // exact enough for small lists: 50 allows 45 to 55, and 340 allows 306 to 374.
  EXPECT_GE(words.size(), c.about * 9 / 10);
  EXPECT_LE(words.size(), c.about * 11 / 10);
  std::set<char> letters;
  for (const auto& w : words) {
    ASSERT_EQ(sg::data::word_fault(w, c.length), std::nullopt) << w;
    letters.insert(w.begin(), w.end());
  }
  if (c.used_by_level) {
    // Counting to 26 is enough because word_fault has passed each word first; without that check a
    // stray character could stand in for a missing letter.
    EXPECT_EQ(letters.size(), 26u) << "every letter a to z has its tile";
  }
  if (c.module.rfind("wordlist_", 0) == 0) {
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
    // adjacent_find sees only equal neighbours, so it proves there are no duplicates only when the
    // list is sorted, as the line before expects.
    EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end()) << "each word once";
  } else {
    // Only the exact word wins the words game, so no two words share their letters.
    std::set<std::string> keys;
    // The word is taken by value because its letters are sorted in place. "stars" and "tsars" both
    // become "arsst", so the second insert fails; a word listed twice fails the same way.
    for (auto w : words) {
      std::sort(w.begin(), w.end());
      EXPECT_TRUE(keys.insert(w).second) << "anagrams share the letters " << w;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ShippedWords, ::testing::ValuesIn(all_lists()),
                         [](const auto& info) { return info.param.module; });

// Only the exact word wins the words game: a word whose letters spell another real word
// (a British spelling, a word no list ships) would tell a player who laid out that word
// that it is wrong. Every group below is of real words with the same letters, so none of
// them may be dealt.
TEST(WordsData, WordsGameDealsNoWordWhoseLettersSpellAnother) {
  const std::vector<std::vector<std::string>> groups = {
      {"meter", "metre"},       {"liter", "litre"},         {"theater", "theatre"}, {"centers", "centres"},
      {"meager", "meagre"},     {"split", "spilt"},         {"admits", "amidst"},   {"exists", "sexist"},
      {"carp", "crap"},         {"shower", "whores"},       {"oyster", "storey"},   {"various", "saviour"},
      {"memories", "memorise"}, {"apologies", "apologise"}, {"stars", "tsars"},     {"greedy", "greyed"},
  };
  std::set<std::string> dealt;
  for (int n = sg::data::CONDICT_MIN_LENGTH; n <= sg::data::CONDICT_MAX_LENGTH; ++n)
    for (const auto& w : sg::data::load_condict(n, data_test::shipped_dir())) dealt.insert(w);
  // Both words of a group must be absent, not just one, since dealing either would leave the other
  // as a real but rejected answer.
  for (const auto& group : groups)
    for (const auto& w : group) EXPECT_FALSE(dealt.count(w)) << w << " shares its letters with another word";

  // The whole rule, against the larger list itself where SCOWL is installed.
  const auto files = sg::data::anagram_check_files("/usr/share/dict/scowl");
  // The skip leaves the test here, after the table has been checked, so that part runs on machines
  // without SCOWL too.
  if (files.empty()) GTEST_SKIP() << "SCOWL is not installed: checked against the table only";
  const auto by_letters = sg::data::words_by_letters(files);
  for (const auto& w : dealt) {
    auto it = by_letters.find(sg::data::letters_key(w));
    if (it == by_letters.end()) continue;
    // A word may find itself under its own key, which is fine; a different word there is a
    // failure.
    for (const auto& other : it->second) EXPECT_EQ(other, w) << w << " spells " << other << " too";
  }
}

TEST(WordsData, PlainlyVulgarWordsAreNotShipped) {
  const std::set<std::string> never = {"shit", "fuck", "piss", "crap", "bitch", "whore", "bastard", "damn"};
  for (const auto& c : all_lists())
    for (const auto& w : sg::data::load_word_list(c.module, c.length, data_test::shipped_dir()))
      EXPECT_FALSE(never.count(w)) << c.module << ": " << w;
}

TEST(WordsData, SourceNoticeShipsBesideTheLists) {
  auto path = data_test::shipped_dir() + "/words/scowl_copyright.txt";
  // This has to be an ASSERT: file_size throws when the file doesn't exist.
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 500u);
}

TEST(WordsData, LoadersGiveEveryLengthTheGamesAskFor) {
  auto condicts = sg::data::load_condicts(data_test::shipped_dir());
  auto wordlists = sg::data::load_wordlists(data_test::shipped_dir());
  for (int n = 4; n <= 9; ++n) EXPECT_FALSE(condicts[n].empty()) << n;
  for (int n = 3; n <= 14; ++n) EXPECT_FALSE(wordlists[n].empty()) << n;
  // Lengths 4 to 9 make six lists and 3 to 14 make twelve, so the size checks catch a list of some
  // other length.
  EXPECT_EQ(condicts.size(), 6u);
  EXPECT_EQ(wordlists.size(), 12u);
}

TEST(WordsData, BadLinesAreSkippedWithALogLine) {
  auto dir = data_test::scratch_dir("words_bad");
  data_test::write_file(dir + "/words/condict_5.txt", "apple\nPlant\nmoon\ncafé\n\nbrave\r\nit's\ntable \nzebra\n");
  eng::take_log_capture();
  auto words = sg::data::load_condict(5, dir);
  std::string log = eng::take_log_capture();
  EXPECT_EQ(words, (std::vector<std::string>{"apple", "brave", "zebra"}));
  for (int line : {2, 3, 4, 7, 8}) EXPECT_NE(log.find("line " + std::to_string(line) + " skipped"), std::string::npos) << line << log;
}

TEST(WordsData, MissingEmptyOrAllBadListsFallBackToBuiltInWords) {
  auto dir = data_test::scratch_dir("words_missing");
  data_test::write_file(dir + "/words/condict_6.txt", "");
  // "ABCDEFG" has the right length but is in capitals, so the file exists and has lines, yet
  // yields no word. condict_4 and wordlist_14 get no file at all.
  data_test::write_file(dir + "/words/wordlist_7.txt", "ABCDEFG\n123\n");
  struct Case {
    std::string module;
    int length;
  };
  for (const auto& c : std::vector<Case>{{"condict_4", 4}, {"condict_6", 6}, {"wordlist_7", 7}, {"wordlist_14", 14}}) {
    eng::take_log_capture();
    auto words = sg::data::load_word_list(c.module, c.length, dir);
    EXPECT_NE(eng::take_log_capture().find("using the built-in ones"), std::string::npos) << c.module;
    // fallback_words takes only a length, so both kinds of list fall back to the same words.
    EXPECT_EQ(words, sg::data::fallback_words(c.length)) << c.module;
  }
}

TEST(WordsData, BuiltInWordsHaveTheirLengthAndNoAnagrams) {
  for (int n = sg::data::WORDLIST_MIN_LENGTH; n <= sg::data::WORDLIST_MAX_LENGTH; ++n) {
    auto words = sg::data::fallback_words(n);
    EXPECT_GE(words.size(), 3u) << n;
    std::set<std::string> keys;
    for (auto w : words) {
      EXPECT_EQ(sg::data::word_fault(w, n), std::nullopt) << w;
      std::sort(w.begin(), w.end());
      // The same words stand in for a condict list, where anagrams aren't allowed, so they must
      // keep that rule at each length.
      EXPECT_TRUE(keys.insert(w).second) << w;
    }
  }
}

TEST(WordsData, UnsortedWordlistIsSortedWithEachWordOnce) {
  auto dir = data_test::scratch_dir("words_unsorted");
  // The two zebras aren't neighbours, so removing adjacent repeats before sorting would leave
  // both.
  data_test::write_file(dir + "/words/wordlist_5.txt", "zebra\napple\nzebra\nmango\n");
  eng::take_log_capture();
  EXPECT_EQ(sg::data::load_wordlist(5, dir), (std::vector<std::string>{"apple", "mango", "zebra"}));
  EXPECT_NE(eng::take_log_capture().find("sorting it"), std::string::npos);
}

}  // namespace
