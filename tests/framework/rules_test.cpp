// Badge rules, the workout counter and the slider's arithmetic: plain functions.
#include <gtest/gtest.h>

#include "app/slider.h"
#include "app/state_files.h"
#include "app/winbox.h"

namespace {

using nlohmann::json;

// The pairs sit on both sides of each step: 3 gives badge 1 and 4 gives 2, 7 gives 2 and 8 gives
// 3. Above 8 the badge stays at 3, checked up to level 15.
TEST(BadgeLevel, FromThePracticeLevel) {
  const std::vector<std::pair<int, int>> cases = {{1, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {10, 3}, {15, 3}};
  for (auto [level, badge] : cases) EXPECT_EQ(sg::badge_level_of(level), badge) << level;
}

// The count array is indexed by level minus one, so wins at level 2 land in the middle slot. The
// third win brings that slot to 3, which sets the badge to 2 and writes latest as the pair of
// level and game.
TEST(BadgeRules, ThreeShapesWinsAtSilverRaiseTheBadge) {
  json b = sg::default_badges();
  for (int i = 0; i < 3; ++i) sg::apply_game_result(b, "shapes", {{"gamename", "shapes"}}, 2);
  EXPECT_EQ(b["shapes_count"], json::array({0, 3, 0}));
  EXPECT_EQ(b["shapes"], 2);
  EXPECT_EQ(b["latest"], json::array({2, "shapes"}));
  // A different value is planted here so that a rewrite of latest would show. The fourth win still
  // counts, 3 to 4, but the badge already stands at 2, so latest must be left alone.
  b["latest"] = json::array({1, "words"});
  sg::apply_game_result(b, "shapes", {{"gamename", "shapes"}}, 2);
  EXPECT_EQ(b["shapes_count"], json::array({0, 4, 0}));
  EXPECT_EQ(b["shapes"], 2);
  EXPECT_EQ(b["latest"], json::array({1, "words"}));  // nothing new was raised
}

// Four wins at level 1 pass the streak of three, yet the badge must not drop from 3 to 1. The
// count keeps growing even though it can no longer change the badge.
TEST(BadgeRules, GoldStaysGoldWhileABronzeStreakCountsUp) {
  json b = sg::default_badges();
  b["shapes"] = 3;
  b["latest"] = json::array({3, "shapes"});
  for (int i = 0; i < 4; ++i) sg::apply_game_result(b, "shapes", {{"gamename", "shapes"}}, 1);
  EXPECT_EQ(b["shapes_count"], json::array({4, 0, 0}));
  EXPECT_EQ(b["shapes"], 3);
  EXPECT_EQ(b["latest"], json::array({3, "shapes"}));
}

// The two level 1 wins must survive a pass at level 2, because each level keeps its own streak.
// Two wins are also one short of a badge, so shapes stays at 0.
TEST(BadgeRules, APassResetsOnlyItsOwnLevel) {
  json b = sg::default_badges();
  sg::apply_game_result(b, "shapes", {{"gamename", "shapes"}}, 1);
  sg::apply_game_result(b, "shapes", {{"gamename", "shapes"}}, 1);
  auto o = sg::apply_game_result(b, "shapes", {{"gamename", "shapes"}, {"pass", true}}, 2);
  EXPECT_EQ(o.line, "you passed on the game");
  EXPECT_EQ(b["shapes_count"], json::array({2, 0, 0}));
  EXPECT_EQ(b["shapes"], 0);
  // The latest key does not exist until some badge is raised, so the check is for its absence and
  // not for an empty value.
  EXPECT_FALSE(b.contains("latest"));
}

TEST(BadgeRules, SpatialErrorBreaksTheStreakLikeAPass) {
  json b = sg::default_badges();
  // Two wins are seeded so that the error has a streak to clear. The clean game that follows must
  // restart at 1; had the error been ignored, the slot would have reached 3.
  b["spatial_count"] = json::array({0, 2, 0});
  auto o = sg::apply_game_result(b, "spatial", {{"gamename", "spatial"}, {"spatial_num_errors", 1}}, 2);
  EXPECT_EQ(o.line, "you made one error");
  EXPECT_EQ(b["spatial_count"], json::array({0, 0, 0}));
  sg::apply_game_result(b, "spatial", {{"gamename", "spatial"}, {"spatial_num_errors", 0}}, 2);
  EXPECT_EQ(b["spatial_count"], json::array({0, 1, 0}));
}

// These games need no streak: one perfect result at level 3 sets the badge straight to 3. A pass
// flag cancels the badge for numbers and planning even when their own figures are perfect, while
// memory2 goes by its passes and loses alone.
TEST(BadgeRules, NoStreakGamesRaiseOnOnePerfectGame) {
  struct Case {
    std::string game;
    json result;
    bool raised;
  };
  const std::vector<Case> cases = {
      {"words", {{"words_num_passes", 0}}, true},
      {"words", {{"words_num_passes", 1}}, false},
      {"numbers", {{"numbers_num_passes", 0}}, true},
      {"numbers", {{"numbers_num_passes", 0}, {"pass", true}}, false},
      {"memory", {{"memory_symbols_missed", 0}}, true},
      {"memory", {{"memory_symbols_missed", 2}}, false},
      {"memory2", {{"num_passes", 0}, {"num_loses", 0}, {"num_rounds", 3}, {"pass", true}}, true},  // pass unread
      {"memory2", {{"num_passes", 0}, {"num_loses", 1}, {"num_rounds", 3}}, false},
      {"planning", {{"under_limit", true}}, true},
      {"planning", {{"under_limit", false}}, false},
      {"planning", {{"under_limit", true}, {"pass", true}}, false},
  };
  for (const auto& c : cases) {
    json b = sg::default_badges();
    sg::apply_game_result(b, c.game, c.result, 3);
    // Reading with a default of 0 copes with a game that has no entry yet. Plain indexing on this
    // non-const object would insert a null entry under that name.
    EXPECT_EQ(b.value(c.game, 0), c.raised ? 3 : 0) << c.game << " " << c.result.dump();
    EXPECT_EQ(b.contains("latest"), c.raised) << c.game << " " << c.result.dump();
  }
}

// The rows cover each change of wording: singular against plural rounds, small numbers spelled out
// against larger ones in digits, and once or twice against 4 times. For memory2, passes and loses
// are added, so 1 and 1 read as 2 rounds.
TEST(ResultLines, EveryGamesWording) {
  struct Case {
    std::string game;
    json result;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"shapes", json::object(), "you won!"},
      {"patterns", {{"pass", true}}, "you passed on the game"},
      {"logic", {{"num_rounds", 1}}, "you won after 1 round!"},
      {"logic", {{"num_rounds", 6}}, "you won after 6 rounds!"},
      {"logic", {{"num_rounds", 1}, {"pass", true}}, "you passed after 1 round"},
      {"logic", {{"num_rounds", 3}, {"pass", true}}, "you passed after 3 rounds"},
      {"spatial", {{"spatial_num_errors", 0}}, "you got it first time!"},
      {"spatial", {{"spatial_num_errors", 2}}, "you made two errors"},
      {"spatial", {{"spatial_num_errors", 3}}, "you made three errors"},
      {"spatial", {{"spatial_num_errors", 7}}, "you made 7 errors"},
      {"memory", {{"memory_symbols_missed", 0}}, "you didn't make any mistakes!"},
      {"memory", {{"memory_symbols_missed", 1}}, "you missed a card once"},
      {"memory", {{"memory_symbols_missed", 2}}, "you missed a card twice"},
      {"memory", {{"memory_symbols_missed", 4}}, "you missed a card 4 times"},
      {"words", {{"words_num_passes", 0}}, "you got all the words!"},
      {"words", {{"words_num_passes", 3}}, "you passed on three words"},
      {"words", {{"words_num_passes", 5}}, "you passed on 5 words"},
      {"numbers", {{"numbers_num_passes", 0}}, "you got all the number puzzles!"},
      {"numbers", {{"numbers_num_passes", 1}}, "you passed on one puzzle"},
      {"numbers", {{"numbers_num_passes", 4}}, "you passed on 4 number puzzles"},
      {"memory2", {{"num_passes", 0}, {"num_loses", 1}, {"num_rounds", 3}}, "you missed on 1 rounds"},
      {"memory2", {{"num_passes", 1}, {"num_loses", 1}, {"num_rounds", 3}}, "you missed on 2 rounds"},
      {"memory2", {{"num_passes", 0}, {"num_loses", 0}, {"num_rounds", 3}}, "you won all 3 rounds!"},
      {"planning", {{"under_limit", true}}, "you won with minimal moves!"},
      {"planning", {{"under_limit", false}}, "you won!"},
      {"planning", {{"pass", true}, {"under_limit", true}}, "you passed on the game"},
  };
  for (const auto& c : cases) {
    json b = sg::default_badges();
    json r = c.result;
    // The rows leave out gamename, so it is filled in from the same string that is passed as the
    // game.
    r["gamename"] = c.game;
    auto o = sg::apply_game_result(b, c.game, r, 1);
    EXPECT_EQ(o.line, c.line) << c.game << " " << r.dump();
    EXPECT_FALSE(o.alert_title) << c.game;
  }
}

// A counter of the wrong type, such as the text "many", is reported as nil just like an absent
// one. A pass does not excuse a missing spatial count, and an unknown game is named in the alert
// text, even when the name is empty.
TEST(ResultLines, MissingCountersAndUnknownGamesAlertAndChangeNoBadge) {
  struct Case {
    std::string game;
    json result;
    std::string title, text;
  };
  const std::vector<Case> cases = {
      {"memory", json::object(), "memory_symbols_missed nil", "nil"},
      {"words", {{"words_num_passes", "many"}}, "words_num_passes nil", "nil"},
      {"numbers", json::object(), "numbers_num_passes nil", "nil"},
      {"spatial", {{"pass", true}}, "spatial_num_errors nil", "nil"},
      {"memory2", {{"num_loses", 0}}, "memory2 num_passes nil", "nil"},
      {"chess", json::object(), "ERROR", "Missing gamename: chess"},
      {"", json::object(), "ERROR", "Missing gamename: "},
  };
  for (const auto& c : cases) {
    json b = sg::default_badges();
    // Each slot starts above zero so that a reset would be visible. The spatial row carries a pass
    // at level 1 and would turn the first 1 into 0 if the streak were touched before the counter
    // was checked.
    b["spatial_count"] = json::array({1, 1, 1});
    const json before = b;
    auto o = sg::apply_game_result(b, c.game, c.result, 1);
    // The assertion has to stop the test here, because the next line dereferences the optional
    // title.
    ASSERT_TRUE(o.alert_title) << c.game;
    EXPECT_EQ(*o.alert_title, c.title);
    EXPECT_EQ(o.alert_text.value_or(""), c.text);
    EXPECT_EQ(b, before) << c.game;
  }
}

// The rungs are at 5, 25 and 50 workouts for overall, then 100, 200 and 365 for overall2. The
// before value is one less than the count being tested, so 4 becomes 5 and raises overall to 1,
// while 3 and 5 become 4 and 6 and raise nothing.
TEST(WorkoutCounter, EachRungAtItsCount) {
  struct Case {
    int before;
    std::string type;
    int level;  // 0: nothing raised
  };
  const std::vector<Case> cases = {{0, "", 0},          {3, "", 0},          {4, "overall", 1},  {5, "overall", 0},
                                   {24, "overall", 2},  {49, "overall", 3},  {99, "overall2", 1},
                                   {199, "overall2", 2}, {364, "overall2", 3}, {365, "", 0}};
  for (const auto& c : cases) {
    json b = sg::default_badges();
    b["overall_count"] = c.before;
    // Badges of every earlier rung are already held (each rung is reached at its count).
    if (c.before >= 5) b["overall"] = c.before >= 50 ? 3 : (c.before >= 25 ? 2 : 1);
    // A start of 199 holds overall 3 and overall2 1, which leaves reaching 200 as the one new rung
    // for this call.
    if (c.before >= 100) b["overall2"] = c.before >= 365 ? 3 : (c.before >= 200 ? 2 : 1);
    const json before = b;
    EXPECT_EQ(sg::count_workout(b), c.before + 1);
    EXPECT_EQ(b["overall_count"], c.before + 1);
    if (c.level == 0) {
      EXPECT_FALSE(b.contains("latest")) << c.before;
      // Indexing a const json requires the key to exist, so default_badges has to supply both
      // overall and overall2 for these comparisons.
      EXPECT_EQ(b["overall"], before["overall"]);
      EXPECT_EQ(b["overall2"], before["overall2"]);
    } else {
      EXPECT_EQ(b[c.type], c.level) << c.before;
      EXPECT_EQ(b["latest"], json::array({c.level, c.type})) << c.before;
    }
  }
}

TEST(WorkoutCounter, CountLine) {
  EXPECT_EQ(sg::workout_count_line(1), "1 workout");
  EXPECT_EQ(sg::workout_count_line(2), "2 workouts");
  EXPECT_EQ(sg::workout_count_line(365), "365 workouts");
}

// Pucks are 20 apart, from -90 for level 1 to 90 for level 10. The nine segments between them are
// 22 apart, and -88 + 8 * 22 = 88 puts the last as far right as the first is left.
TEST(SliderGeometry, TenLevels) {
  EXPECT_EQ(sg::slider_segment_width(10), 22);
  for (int v = 1; v <= 10; ++v) EXPECT_DOUBLE_EQ(sg::slider_puck_x(10, v), -110 + 20 * v) << v;
  EXPECT_DOUBLE_EQ(sg::slider_segment_x(10, 1), -88);
  EXPECT_DOUBLE_EQ(sg::slider_segment_x(10, 9), 88);
  // The first change of level is at -82 and the rest follow every 20 units, so the ninth falls at
  // 78. The boundary itself belongs to the higher level. Positions beyond the ends are held to 1
  // and 10.
  const std::vector<std::pair<double, int>> at = {{-100, 1}, {-82.01, 1}, {-82, 2},  {-81, 2}, {-62.01, 2},
                                                  {-62, 3},  {77.99, 9},  {78, 10}, {100, 10}, {250, 10},
                                                  {-250, 1}};
  for (auto [x, v] : at) EXPECT_EQ(sg::slider_level_at(10, x), v) << x;
}

// With fifteen levels the puck spacing is 200 / 15 = 40 / 3, and the last puck stands half a
// spacing before 100. Thirds have no exact double value, hence the tolerance.
TEST(SliderGeometry, FifteenLevels) {
  EXPECT_EQ(sg::slider_segment_width(15), 14);
  EXPECT_NEAR(sg::slider_puck_x(15, 2) - sg::slider_puck_x(15, 1), 40.0 / 3, 1e-9);
  EXPECT_NEAR(sg::slider_puck_x(15, 15), 100 - 20.0 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(sg::slider_segment_x(15, 1), -91);
  EXPECT_DOUBLE_EQ(sg::slider_segment_x(15, 14), 91);
  // Placing the puck for a level and reading that position back must give the same level, or a
  // slider would shift when it is released.
  for (int v = 1; v <= 15; ++v) EXPECT_EQ(sg::slider_level_at(15, sg::slider_puck_x(15, v)), v);
}

// The value comes first and the segment second. A segment is filled when its number is below the
// value: at 4, segment 3 is filled and segment 4 is not, and at 1 even the first is empty.
TEST(SliderGeometry, DisplayRule) {
  EXPECT_FALSE(sg::slider_segment_filled(1, 1));
  EXPECT_TRUE(sg::slider_segment_filled(10, 9));
  EXPECT_TRUE(sg::slider_segment_filled(4, 3));
  EXPECT_FALSE(sg::slider_segment_filled(4, 4));
}

}  // namespace
