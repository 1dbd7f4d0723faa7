// The logic game's rules, without a scene: levels, codes, scoring, places and sequences.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/app.h"
#include "games/gamescreen_logic.h"

namespace {

using Code = std::vector<std::string>;

// Gold counts balls of the right colour in the right place; silver counts the remaining balls
// whose colour is still unmatched in the code. A code ball is used up once. In the first row the
// leading red is gold, which leaves red and blue in the code against blue and red in the guess, so
// 2 silver. In the second row two blues are gold and the third finds no blue left, so 0 silver.
TEST(LogicScore, GoldAndSilverCoins) {
  struct Case {
    Code code, guess;
    int gold, silver;
  };
  const Case cases[] = {
      {{"red", "red", "blue"}, {"red", "blue", "red"}, 1, 2},
      {{"red", "blue", "blue"}, {"blue", "blue", "blue"}, 2, 0},
      {{"red", "fern", "blue", "yellow"}, {"yellow", "blue", "fern", "red"}, 0, 4},
      {{"red", "fern"}, {"red", "fern"}, 2, 0},
      {{"red", "fern"}, {"fern", "fern"}, 1, 0},  // the exact fern takes the code's only fern
      {{"red", "red"}, {"fern", "fern"}, 0, 0},
      {{"fern", "red", "red"}, {"red", "red", "red"}, 2, 0},
      {{"blue", "red", "red", "red"}, {"red", "blue", "blue", "fern"}, 0, 2},
      {{"black", "white", "pink", "cyan", "brown", "green", "red", "fern"},
       {"fern", "black", "white", "pink", "cyan", "brown", "green", "red"}, 0, 8},
  };
  for (const Case& c : cases) {
    const sg::GuessScore s = sg::score_guess(c.code, c.guess);
    EXPECT_EQ(s.gold(), c.gold) << testing::PrintToString(c.guess);
    EXPECT_EQ(s.silver(), c.silver) << testing::PrintToString(c.guess);
  }
}

// Both arrays are indexed by level - 1. N is the length of the code and K the number of colours it
// draws from. K does not grow steadily: at level 7 it falls from 7 to 6 while N rises from 4 to 5.
TEST(LogicLevels, CodeLengthAndColoursOfEveryLevel) {
  const int n[] = {2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 8};
  const int k[] = {2, 3, 4, 5, 6, 7, 6, 8, 6, 8, 6, 8, 6, 8, 10};
  for (int level = 1; level <= 15; ++level) {
    EXPECT_EQ(sg::logic_level(level).n, n[level - 1]) << level;
    EXPECT_EQ(sg::logic_level(level).k, k[level - 1]) << level;
  }
  // Levels out of range are clamped, not refused: 0 reads as level 1 (N 2) and 99 as level 15 (K
  // 10).
  EXPECT_EQ(sg::logic_level(0).n, 2) << "held to the nearer end";
  EXPECT_EQ(sg::logic_level(99).k, 10);
}

// Two colours in two places make 2 * 2 = 4 codes, and a colour may repeat, so red red and fern
// fern must turn up too. The seeds are fixed at 1 to 60, which keeps the result the same from run
// to run.
TEST(LogicCode, LevelOneDrawsRedAndFernOnlyAndEveryPairOfThem) {
  std::set<Code> seen;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    sg::SeededRandom rng(seed);
    const Code c = sg::make_secret_code(sg::logic_level(1), rng);
    ASSERT_EQ(c.size(), 2u);
    for (const auto& colour : c) EXPECT_TRUE(colour == "red" || colour == "fern") << colour;
    seen.insert(c);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST(LogicCode, HardestLevelDrawsAllTenColours) {
  std::map<std::string, int> count;
  // One generator serves the 200 codes, so its sequence runs on; seeding it afresh for each code
  // would count the same eight colours over and over.
  sg::SeededRandom rng(3);
  for (int g = 0; g < 200; ++g)
    for (const auto& c : sg::make_secret_code(sg::logic_level(15), rng)) ++count[c];
  EXPECT_EQ(count.size(), 10u);
  for (const auto& [c, n] : count) EXPECT_GT(n, 100) << c;  // 1600 draws, about 160 each
}

// The palette order and the frame order on the sheet are separate: fern is second in the palette
// but frame 8. Both lookups count from 1, which leaves 0 to mean an unknown or empty colour.
TEST(LogicColours, ListOrderAndSheetFrames) {
  EXPECT_EQ(sg::logic_colours(),
            (Code{"red", "fern", "blue", "yellow", "black", "white", "pink", "cyan", "brown", "green"}));
  const std::map<std::string, int> frames = {{"red", 1},  {"green", 2}, {"blue", 3}, {"yellow", 4}, {"pink", 5},
                                             {"cyan", 6}, {"brown", 7}, {"fern", 8}, {"black", 9},  {"white", 10}};
  for (const auto& [c, f] : frames) EXPECT_EQ(sg::sphere_frame(c), f) << c;
  EXPECT_EQ(sg::sphere_frame("mauve"), 0);
  EXPECT_EQ(sg::logic_colour_index("black"), 5);
  EXPECT_EQ(sg::logic_colour_index(""), 0);
}

// Offsets are measured from the segment's centre, negative upwards. Two slots sit at -40 and 40;
// six spread over -80 to 80 in steps of 160 / 5 = 32.
TEST(LogicPlaces, SlotsFromTopToBottom) {
  EXPECT_EQ(sg::slot_offsets(2), (std::vector<double>{-40, 40}));
  EXPECT_EQ(sg::slot_offsets(6), (std::vector<double>{-80, -48, -16, 16, 48, 80}));
  const auto seven = sg::slot_offsets(7);
  ASSERT_EQ(seven.size(), 7u);
  EXPECT_DOUBLE_EQ(seven[0], -80);
  // Seven slots need a step of 160 / 6, which does not come out even, so the last place is
  // compared with a tolerance.
  EXPECT_NEAR(seven[6], 80, 1e-3);
  EXPECT_EQ(sg::slot_offsets(8).size(), 8u);
  for (int n = 2; n <= 8; ++n) EXPECT_EQ(sg::slot_offsets(n).size(), static_cast<size_t>(n));
}

// Colours are numbered from 1 here. The rows with bgX 693 pin down that one line on level 15 needs
// both the Apple flag and the wide background; with just one of them the two staggered lines stay,
// at CY + 140 and CY + 122.
TEST(LogicPlaces, PaletteRowsAndTheirStagger) {
  using sg::CX;
  using sg::CY;
  struct Case {
    int level;
    bool apple;
    double bgX;
    int i;
    double x, y;
  };
  const Case cases[] = {
      {1, false, 570, 1, CX - 25, CY + 135},
      {1, false, 570, 2, CX + 25, CY + 135},
      {3, false, 570, 4, CX + 75, CY + 135},
      {6, false, 570, 7, CX + 135, CY + 135},     // K 7 but N 4: one line
      {12, false, 570, 1, CX - 140, CY + 140},    // K 8, N 7: odd colours 18 lower
      {12, false, 570, 2, CX - 100, CY + 122},
      {15, false, 570, 1, CX - 139.5, CY + 140},
      {15, false, 570, 10, CX + 139.5, CY + 122},
      {15, true, 693, 1, CX - 139.5, CY + 119},   // on one line on a wide Apple screen
      {15, true, 570, 1, CX - 139.5, CY + 140},
      {15, false, 693, 2, CX - 108.5, CY + 122},
  };
  for (const Case& c : cases) {
    const eng::Point p = sg::palette_place(sg::logic_level(c.level), c.i, c.apple, c.bgX);
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.level << " " << c.i;
    EXPECT_DOUBLE_EQ(p.y, c.y) << c.level << " " << c.i;
  }
  // Ten colours run from -139.5 to 139.5, nine steps of 31.
  const auto ten = sg::palette_offsets(10);
  for (size_t i = 1; i < ten.size(); ++i) EXPECT_DOUBLE_EQ(ten[i] - ten[i - 1], 31);
  EXPECT_EQ(sg::palette_offsets(9).back(), 140);
}

// The change to small balls follows the code's length: up to 6 slots use large ones. The first
// flag of ball_hit_radius is the large size, the second says that the ball sits in a slot, where
// the radius shrinks (20 to 17, 19 to 13) because neighbours are closer.
TEST(LogicPlaces, BallSizesAndTouchRadii) {
  EXPECT_TRUE(sg::logic_large_balls(6));
  EXPECT_FALSE(sg::logic_large_balls(7));
  EXPECT_EQ(sg::ball_hit_radius(true, false), 20);
  EXPECT_EQ(sg::ball_hit_radius(false, false), 19);
  EXPECT_EQ(sg::ball_hit_radius(true, true), 17);
  EXPECT_EQ(sg::ball_hit_radius(false, true), 13);
  EXPECT_DOUBLE_EQ(sg::ball_shadow_offset(true).x, -13);
  EXPECT_DOUBLE_EQ(sg::ball_shadow_offset(false).y, 6);
}

// The open column reaches 25 to either side of the segment's centre and 100 above and below it,
// with the limits themselves outside. For segment 1 at (240, 145), x 264.9 is in while 265 and 215
// are out, and so are y 45 and y 245. Segment 3 has its centre at 240 + 50 * 2 = 340, so a drop at
// 240 misses it.
TEST(LogicDrop, TheCurrentSegmentsColumnIsOpen) {
  struct Case {
    double bx, by;
    int n;
    bool on;
  };
  // Board at (240, 145): segment n's centre at x 240 + 50 (n - 1).
  const Case cases[] = {
      {240, 145, 1, true},  {264.9, 244.9, 1, true}, {265, 145, 1, false}, {215, 145, 1, false},
      {240, 45, 1, false},  {240, 245, 1, false},    {340, 145, 3, true},  {240, 145, 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(sg::drop_on_segment(c.bx, c.by, 240, 145, c.n), c.on) << c.bx << "," << c.by;
}

TEST(LogicDrop, NearestSlotAndItsTie) {
  const std::vector<eng::Point> slots = {{240, 105}, {240, 185}};
  EXPECT_EQ(sg::nearest_slot(240, 110, slots), 0u);
  EXPECT_EQ(sg::nearest_slot(250, 170, slots), 1u);
  // The point (240, 145) is 40 away from both slots, so the order of the list decides.
  EXPECT_EQ(sg::nearest_slot(240, 145, slots), 0u) << "a tie goes to the upper slot";
  EXPECT_FALSE(sg::nearest_slot(240, 145, {}));
}

// The arguments are the rounds played, the round of the ball and its slot, from 1. The delay is
// 150 ms times (rounds - round + slot): for round 1, slot 4 of 3 rounds that is 150 * (2 + 4) =
// 900.
TEST(LogicWin, TheBounceRunsFromTheNewestGuessBack) {
  EXPECT_DOUBLE_EQ(sg::bounce_delay_ms(3, 3, 1), 150);
  EXPECT_DOUBLE_EQ(sg::bounce_delay_ms(3, 3, 2), 300);
  EXPECT_DOUBLE_EQ(sg::bounce_delay_ms(3, 1, 1), 450);
  EXPECT_DOUBLE_EQ(sg::bounce_delay_ms(3, 1, 4), 900);
}

// A repeated name would overwrite the earlier entry, so the size checks below count distinct
// names. Looking up a missing name with [] gives a default sequence, and the frame comparison then
// fails.
std::map<std::string, eng::SpriteSequence> by_name(const std::vector<eng::SpriteSequence>& v) {
  std::map<std::string, eng::SpriteSequence> m;
  for (const auto& s : v) m[s.name] = s;
  return m;
}

TEST(LogicSequences, FramesOfEverySheet) {
  auto seg = by_name(sg::segment_sequences());
  // One spin and one unspin for each code length from 2 to 8: 7 * 2 = 14.
  EXPECT_EQ(seg.size(), 14u);
  EXPECT_EQ(seg["spin_2"].frames, (std::vector<int>{1, 2, 15, 16}));
  EXPECT_EQ(seg["unspin_2"].frames, (std::vector<int>{16, 15, 2, 1}));
  // An unspin ends on the frame the segment rests on, 1 for two slots and 13 for eight. Flipped
  // frame order here would leave it facing away.
  EXPECT_EQ(seg["unspin_8"].frames, (std::vector<int>{16, 15, 14, 13}));
  EXPECT_EQ(seg["spin_5"].time_ms, 200);
  auto segsh = by_name(sg::segment_shadow_sequences());
  EXPECT_EQ(segsh["spin"].frames, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(segsh["unspin"].frames, (std::vector<int>{1, 2, 3, 4}));
  auto sh = by_name(sg::ball_shadow_sequences());
  EXPECT_EQ(sh["raise"].frames, (std::vector<int>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(sh["drop"].frames, (std::vector<int>{8, 7, 6, 5, 4, 3}));
  EXPECT_EQ(sh["dropslot"].frames, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(sh["winbounce"].frames.size(), 20u);
  EXPECT_EQ(sh["winbounce"].time_ms, 400);
  auto coin = by_name(sg::coin_sequences());
  // One flip and one unflip for each count from 0 to 8: 9 * 2 = 18. The face of count c takes the
  // three frames from 3c + 1, so flip_3 starts at 10 and unflip_8 ends at 25; frames 28 to 30 are
  // shared by the counts.
  EXPECT_EQ(coin.size(), 18u);
  EXPECT_EQ(coin["unflip_0"].frames, (std::vector<int>{30, 29, 28, 3, 2, 1}));
  EXPECT_EQ(coin["unflip_8"].frames, (std::vector<int>{30, 29, 28, 27, 26, 25}));
  EXPECT_EQ(coin["flip_3"].frames, (std::vector<int>{10, 11, 12, 28, 29, 30}));
  auto coinsh = by_name(sg::coin_shadow_sequences());
  EXPECT_EQ(coinsh["unflip"].frames, (std::vector<int>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(coinsh["flip"].frames, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  auto balls = by_name(sg::ball_sequences());
  EXPECT_EQ(balls["fern"].frames, (std::vector<int>{8}));
}

}  // namespace
