// The words game's rules without a scene: word lengths, sheet frames, the rack geometry,
// the slot shifting of a drag, the pass's solution, the scramble, the draw, the whoosh
// channels and the recent-words list and file.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app.h"
#include "app/audio.h"
#include "engine/services_test.h"
#include "games/gamescreen_conundra.h"

namespace {

using sg::RACK_GAP;
using sg::RackSlots;

TEST(WordsRules, WordLengthsOfEveryLevel) {
  const std::vector<std::vector<int>> table = {
      {4, 4, 5}, {4, 5, 5}, {5, 5, 5}, {5, 5, 6}, {5, 6, 6}, {6, 6, 6}, {6, 6, 7}, {6, 7, 7},
      {7, 7, 7}, {7, 7, 8}, {7, 8, 8}, {8, 8, 8}, {8, 8, 9}, {8, 9, 9}, {9, 9, 9}};
  for (int level = 1; level <= 15; ++level) {
    EXPECT_EQ(sg::word_lengths(level), table[static_cast<size_t>(level - 1)]) << "level " << level;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(sg::word_length(level, k), (level + 11 + k) / 3);
  }
}

TEST(WordsRules, SpinRaiseFramesTurnTheBlankTileThenShowTheLetter) {
  struct Case {
    char letter;
    int first_letter_frame;
  };
  for (Case c : {Case{'A', 1}, Case{'B', 11}, Case{'M', 121}, Case{'Y', 241}, Case{'Z', 261}}) {
    std::vector<int> want;
    for (int f = 251; f <= 260; ++f) want.push_back(f);
    for (int f = c.first_letter_frame; f < c.first_letter_frame + 10; ++f) want.push_back(f);
    EXPECT_EQ(sg::spin_raise_frames(c.letter), want) << c.letter;
  }
  EXPECT_TRUE(sg::spin_raise_frames('a').empty());
  EXPECT_TRUE(sg::spin_raise_frames('[').empty());
  EXPECT_EQ(sg::letter_frame('A'), 1);
  EXPECT_EQ(sg::letter_frame('Z'), 26);
  EXPECT_EQ(sg::letter_frame('@'), 0);
}

TEST(WordsRules, RackGeometryForFourToNineLetters) {
  EXPECT_DOUBLE_EQ(sg::rack_line_y(), 140);
  struct Case {
    int n;
    double first, centre;
  };
  // Up to 8 tiles: 25 points right of the screen centre; 9 tiles: centred.
  for (Case c : {Case{4, 190, 265}, Case{5, 165, 265}, Case{8, 90, 265}, Case{9, 40, 240}}) {
    EXPECT_DOUBLE_EQ(sg::rack_first_x(c.n), c.first) << c.n;
    for (int i = 1; i <= c.n; ++i) EXPECT_DOUBLE_EQ(sg::slot_x(c.n, i), c.first + 50 * (i - 1));
    EXPECT_DOUBLE_EQ((sg::slot_x(c.n, 1) + sg::slot_x(c.n, c.n)) / 2, c.centre) << c.n;
    // Whole tiles stay on the content area.
    EXPECT_GE(sg::slot_x(c.n, 1) - 25, 0);
    EXPECT_LE(sg::slot_x(c.n, c.n) + 25, sg::DW);
  }
}

TEST(WordsRules, CaptureRangesAndTheBandAroundTheRackLine) {
  struct Case {
    int n;
    double x, y;
    int slot;
  };
  const Case cases[] = {
      {4, 165, 140, 1},     {4, 214.99, 140, 1}, {4, 215, 140, 2},    {4, 364.99, 140, 4},
      {4, 365, 140, 0},     {4, 164.99, 140, 0}, {4, 240, 90.01, 2},  {4, 240, 90, 0},
      {4, 240, 189.99, 2},  {4, 240, 190, 0},    {9, 15, 140, 1},     {9, 464.99, 140, 9},
      {9, 465, 140, 0},     {9, 240, 160, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(sg::capture_slot(c.n, c.x, c.y), c.slot) << c.n << " " << c.x << "," << c.y;
}

// A rack of "abcde..." tile ids 0..n-1; tile id i carries letters[i].
RackSlots fresh_rack(size_t n) {
  RackSlots r;
  for (size_t i = 0; i < n; ++i) r.push_back(static_cast<int>(i));
  return r;
}

TEST(WordsRules, DraggingALetterShiftsTheTilesBetween) {
  struct Case {
    int from;
    std::vector<int> over;  // the slots the finger passes over, in order
    std::string result;
  };
  const Case cases[] = {
      {1, {5}, "bcdea"},         // one move from slot 1 to over slot 5
      {1, {2, 3, 4, 5}, "bcdea"},  // the same, slot by slot
      {5, {1}, "eabcd"},
      {2, {4}, "acdbe"},
      {3, {1, 5}, "abdec"},      // there and back past its own slot
      {3, {3}, "abcde"},         // over its own slot: nothing moves
      {4, {}, "abcde"},          // picked up and put back
  };
  const std::string letters = "abcde";
  for (const Case& c : cases) {
    RackSlots r = fresh_rack(5);
    const int tile = sg::lift_tile(r, c.from);
    ASSERT_EQ(tile, c.from - 1);
    EXPECT_EQ(sg::gap_slot(r), c.from);
    for (int s : c.over) {
      sg::move_gap(r, s);
      EXPECT_EQ(sg::gap_slot(r), s);
    }
    ASSERT_TRUE(sg::drop_tile(r, tile));
    EXPECT_EQ(sg::rack_word(r, letters), c.result) << "from " << c.from;
    std::vector<int> sorted = r;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, fresh_rack(5)) << "every tile once";
  }
}

TEST(WordsRules, RackMovesThatCannotHappenChangeNothing) {
  RackSlots r = fresh_rack(4);
  EXPECT_FALSE(sg::move_gap(r, 2)) << "no gap";
  EXPECT_FALSE(sg::drop_tile(r, 0)) << "no gap to drop into";
  EXPECT_EQ(sg::lift_tile(r, 0), RACK_GAP);
  EXPECT_EQ(sg::lift_tile(r, 5), RACK_GAP);
  EXPECT_EQ(sg::lift_tile(r, 2), 1);
  EXPECT_EQ(sg::lift_tile(r, 3), RACK_GAP) << "one tile lifted at a time";
  EXPECT_FALSE(sg::move_gap(r, 2)) << "already the gap";
  EXPECT_FALSE(sg::move_gap(r, 0));
  EXPECT_FALSE(sg::move_gap(r, 5));
  EXPECT_EQ(r, (RackSlots{0, RACK_GAP, 2, 3}));
  EXPECT_EQ(sg::rack_word(r, "abcd"), "a_cd");
  EXPECT_FALSE(sg::rack_spells(r, "abcd", "abcd"));
}

TEST(WordsRules, TheRackSpellsTheWordByLettersNotByTiles) {
  // "banana" scrambled as "nbaaan": tiles 0..5 carry n, b, a, a, a, n.
  const std::string letters = "nbaaan", word = "banana";
  EXPECT_TRUE(sg::rack_spells({1, 2, 0, 3, 5, 4}, letters, word));
  EXPECT_TRUE(sg::rack_spells({1, 4, 5, 3, 0, 2}, letters, word)) << "the a's and n's swapped among themselves";
  EXPECT_FALSE(sg::rack_spells({1, 2, 0, 3, 4, 5}, letters, word)) << "bananA-N: another order";
  // Another word of the same letters does not count.
  EXPECT_FALSE(sg::rack_spells({0, 1, 2, 3}, "pots", "stop"));
  EXPECT_TRUE(sg::rack_spells({3, 2, 1, 0}, "pots", "stop"));
}

TEST(WordsRules, SolveRackLaysOutTheWord) {
  struct Case {
    std::string word, letters;
  };
  const Case cases[] = {{"stop", "pots"},         {"banana", "nnaaab"},     {"committee", "eettimmoc"},
                        {"aardvark", "kravdraa"}, {"flower", "flowre"},     {"morning", "gninrom"}};
  for (const Case& c : cases) {
    RackSlots r = fresh_rack(c.letters.size());
    sg::solve_rack(r, c.letters, c.word);
    EXPECT_EQ(sg::rack_word(r, c.letters), c.word);
  }
  // Exchanges only: the first slot that is wrong takes the first fitting tile to its right.
  RackSlots r = fresh_rack(4);
  sg::solve_rack(r, "pots", "stop");  // p o t s -> s o t p -> s t o p
  EXPECT_EQ(r, (RackSlots{3, 2, 1, 0}));
}

TEST(WordsRules, ScrambleNeverGivesTheWord) {
  sg::SeededRandom rng(2301);
  for (const std::string word : {"banana", "committee", "aardvark"}) {
    std::string sorted_word = word;
    std::sort(sorted_word.begin(), sorted_word.end());
    int same = 0, not_a_permutation = 0;
    for (int k = 0; k < 100000; ++k) {
      std::string s = sg::scramble_word(word, rng);
      same += s == word;
      std::sort(s.begin(), s.end());
      not_a_permutation += s != sorted_word;
    }
    EXPECT_EQ(same, 0) << word;
    EXPECT_EQ(not_a_permutation, 0) << word;
  }
}

TEST(WordsRules, ScrambleMendsADrawnPositionThatHoldsItsOwnLetter) {
  // Every exchange draws j = i (nothing moves); position 2 is drawn and still holds "b",
  // so it is exchanged with the first position whose letter differs: the first.
  sg::ScriptedRandom rng({1, 2, 3, 4, 2});
  EXPECT_EQ(sg::scramble_word("abcd", rng), "bacd");
  // A drawn position that already holds another letter is left alone.
  sg::ScriptedRandom moved({2, 2, 3, 4, 1});  // a and b exchanged, then position 1 drawn
  EXPECT_EQ(sg::scramble_word("abcd", moved), "bacd");
  // A repeated letter: "aab", nothing moves, position 1 drawn: the first different is "b".
  sg::ScriptedRandom repeated({1, 2, 3, 1});
  EXPECT_EQ(sg::scramble_word("aab", repeated), "baa");
}

TEST(WordsRules, DrawAvoidsRecentWordsForFourDrawsThenTakesTheFifth) {
  const std::vector<std::string> words = {"tree", "book", "frog", "fish", "bird"};
  const std::vector<std::string> recent = {"tree", "book", "frog", "fish"};
  struct Case {
    std::vector<int> picks;
    bool with_recent;
    std::string word;
    size_t picks_left;
  };
  const Case cases[] = {
      {{1, 5}, false, "tree", 1},         // nothing recent: the first draw
      {{1, 5}, true, "bird", 0},          // a recent word is drawn again
      {{1, 2, 3, 4, 1, 5}, true, "tree", 1},  // five recent draws: the fifth is used
      {{2, 2, 2, 2, 5}, true, "bird", 0},
  };
  for (const Case& c : cases) {
    sg::ScriptedRandom rng(c.picks);
    std::optional<std::vector<std::string>> r;
    if (c.with_recent) r = recent;
    EXPECT_EQ(sg::draw_word(words, r, rng), c.word);
    EXPECT_EQ(rng.ints_left(), c.picks_left);
  }
  sg::ScriptedRandom rng({1});
  EXPECT_EQ(sg::draw_word({}, std::nullopt, rng), "");
}

TEST(WordsRules, RecentWordsListKeepsItsLimit) {
  auto list = [](int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back("w" + std::to_string(i));
    return v;
  };
  struct Case {
    std::optional<std::vector<std::string>> before;
    std::vector<std::string> after;
  };
  auto with_x = [](std::vector<std::string> v) {
    v.push_back("x");
    return v;
  };
  const Case cases[] = {
      {std::nullopt, {"x"}},
      {std::vector<std::string>{}, {"x"}},
      {list(1, 3), with_x(list(1, 3))},
      {list(1, 9), with_x(list(1, 9))},     // ten: still within the limit
      {list(1, 10), with_x(list(5, 10))},   // eleven: the oldest four go, seven remain
      {list(1, 15), with_x(list(10, 15))},  // an overlong list shrinks to seven too
  };
  for (const Case& c : cases) EXPECT_EQ(sg::remembered_words(c.before, "x"), c.after);
  // Many words in a row never take it past ten.
  std::optional<std::vector<std::string>> r;
  for (int i = 0; i < 50; ++i) {
    r = sg::remembered_words(r, "w" + std::to_string(i));
    EXPECT_LE(r->size(), 10u);
    EXPECT_EQ(r->back(), "w" + std::to_string(i));
  }
}

TEST(WordsRules, WhooshChannelsCycleAndRestAtLeast200Ms) {
  sg::WhooshState w;
  EXPECT_EQ(w.channel, sg::UNRESERVED_CHANNEL);
  const std::vector<int> want = {9, 10, 11, 12, 13, 14, 9, 10};
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(sg::next_whoosh(w, 1000 + 300.0 * k), want[k]) << k;
  const double last = w.last_ms;
  EXPECT_FALSE(sg::next_whoosh(w, last + 100));
  EXPECT_FALSE(sg::next_whoosh(w, last + 200)) << "more than 200 ms must have passed";
  EXPECT_EQ(sg::next_whoosh(w, last + 201), 11);
  sg::WhooshState fresh;
  EXPECT_FALSE(sg::next_whoosh(fresh, 150)) << "the last whoosh counts from the app's start";
}

// ---- the recent-words file ----

TEST(WordsFile, AbsentFileIsNoRecentWordsAndTheFirstWordCreatesIt) {
  eng::testing::MemoryStorage st;
  EXPECT_FALSE(sg::load_recent_words(st));
  EXPECT_EQ(sg::remember_word(st, "tree"), std::vector<std::string>{"tree"});
  EXPECT_EQ(nlohmann::json::parse(st.files.at(sg::WORDS_REMEMBER_FILE)), nlohmann::json::array({"tree"}));
  EXPECT_EQ(sg::remember_word(st, "book"), (std::vector<std::string>{"tree", "book"}));
}

TEST(WordsFile, TenWordsAndOneMoreLeaveSeven) {
  eng::testing::MemoryStorage st;
  nlohmann::json ten = nlohmann::json::array();
  for (int i = 1; i <= 10; ++i) ten.push_back("w" + std::string(1, static_cast<char>('a' + i)));
  st.files[sg::WORDS_REMEMBER_FILE] = ten.dump();
  const auto after = sg::remember_word(st, "x");
  ASSERT_EQ(after.size(), 7u);
  EXPECT_EQ(after.front(), ten[4].get<std::string>());
  EXPECT_EQ(after.back(), "x");
  EXPECT_EQ(nlohmann::json::parse(st.files.at(sg::WORDS_REMEMBER_FILE)), nlohmann::json(after));
}

TEST(WordsFile, ABadFileIsKeptAsideReadAsAbsentAndRewritten) {
  const std::vector<std::string> bad = {
      "[\"tree\", \"bo",           // truncated
      "not json at all",
      "{\"words\": [\"tree\"]}",   // an object
      "\"tree\"",                  // a string
      "[\"tree\", 3]",             // a number among the words
      "[\"Tree\"]",                // not lower case
      "[\"tr ee\"]",
      "[\"\"]",
      "[null]",
  };
  for (const std::string& content : bad) {
    eng::testing::MemoryStorage st;
    st.files[sg::WORDS_REMEMBER_FILE] = content;
    st.files["other.json"] = "{}";
    EXPECT_FALSE(sg::load_recent_words(st)) << content;
    int aside = 0;
    for (const auto& [name, text] : st.files)
      if (name.rfind(std::string(sg::WORDS_REMEMBER_FILE) + ".bad-", 0) == 0) {
        ++aside;
        EXPECT_EQ(text, content);
      }
    EXPECT_EQ(aside, 1) << content;
    EXPECT_EQ(st.files.at(sg::WORDS_REMEMBER_FILE), "[]") << "rewritten at once";
    EXPECT_TRUE(sg::load_recent_words(st)) << "and read cleanly from then on";
    EXPECT_EQ(sg::remember_word(st, "frog"), std::vector<std::string>{"frog"}) << content;
    EXPECT_EQ(st.files.at(sg::WORDS_REMEMBER_FILE), "[\"frog\"]");
    EXPECT_EQ(st.files.at("other.json"), "{}") << "no other file is touched";
  }
}

}  // namespace
