/*
 * Checks how the settings and badge files are created, completed, repaired, read and changed. The
 * `ensure_` and `upgrade_` functions write what is lacking and save only if something changed,
 * while the `load_` functions return cleaned values for use. Most tests put raw text into a memory
 * storage, call one of these and compare the result with the file or with the list of saves. Two
 * tests of bad files cover the same repair in memory and on disk.
 */
#include "app/state_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/catalog.h"
#include "engine/log.h"
#include "engine/services_desktop.h"
#include "engine/services_test.h"

namespace {

using nlohmann::json;
using eng::testing::MemoryStorage;

json parse(const std::string& s) { return json::parse(s); }

// Counts the saves of one file, which shows whether a function wrote more often than needed.
size_t count_of(const std::vector<std::string>& v, const std::string& name) {
  return static_cast<size_t>(std::count(v.begin(), v.end(), name));
}

TEST(StateFiles, FirstCreationWritesTheDefaults) {
  MemoryStorage st;
  sg::ensure_general(st, "5.3");
  sg::ensure_notifications(st);
  // The order matters: `ensure_game` returns the stored levels, and `upgrade_game` takes them and
  // adds the games that came later.
  json game = sg::ensure_game(st);
  sg::ensure_badges(st);
  sg::upgrade_game(st, game);

  EXPECT_EQ(parse(st.files["settings_general.json"]),
            parse(R"({"version":"5.3","sound_volume":80,"music_volume":50,"confirm_pass":true,"rated":false,"num_plays":0})"));
  EXPECT_EQ(parse(st.files["settings_notifications.json"]),
            parse(R"({"is_default_notifications":true,"notifications":true,"notifications_hour":18,"notifications_min":0})"));
  json g = parse(st.files["settings_game.json"]);
  ASSERT_EQ(g.size(), 2u);
  for (const char* key : {"wo_diff", "pr_diff"}) {
    ASSERT_EQ(g[key].size(), 11u) << key;
    for (const auto& name : sg::ALL_GAMES) EXPECT_EQ(g[key][name], 3) << key << " " << name;
  }
  json b = parse(st.files["sg_badges.json"]);
  for (const auto& t : sg::BADGE_TYPES) EXPECT_EQ(b[t], 0) << t;
  for (const char* c : {"shapes_count", "patterns_count", "spatial_count", "logic_count", "wordshapes_count",
                        "memory2_count", "planning_count", "sets_count"})
    EXPECT_EQ(b[c], json::array({0, 0, 0})) << c;
  EXPECT_EQ(b["overall_count"], 0);
  EXPECT_FALSE(b.contains("latest"));
  // 13 badge types, 8 count lists and `overall_count` make 22 keys, so an extra or missing key
  // fails here even if the checks above pass.
  EXPECT_EQ(b.size(), 13u + 8u + 1u);
  // One save for the creation and one for each later game.
  EXPECT_EQ(count_of(st.saves, "settings_game.json"), 6u);
  // The badges file follows the same pattern: one save for the creation and five for the
  // additions.
  EXPECT_EQ(count_of(st.saves, "sg_badges.json"), 6u);
  EXPECT_EQ(count_of(st.saves, "settings_general.json"), 1u);
}

TEST(StateFiles, CompleteFilesAreNotSavedAgain) {
  MemoryStorage st;
  sg::ensure_general(st, "5.3");
  sg::ensure_notifications(st);
  sg::upgrade_game(st, sg::ensure_game(st));
  sg::ensure_badges(st);
  st.saves.clear();
  // A different version is passed on purpose. A complete file keeps its stored "5.3", so this call
  // must neither save nor replace it.
  sg::ensure_general(st, "9.9");
  sg::ensure_notifications(st);
  sg::upgrade_game(st, sg::ensure_game(st));
  sg::ensure_badges(st);
  EXPECT_TRUE(st.saves.empty());
  EXPECT_EQ(parse(st.files["settings_general.json"])["version"], "5.3");
}

// One stored game file, the game to look at, and the workout and practice levels expected after
// the upgrade. `name` becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
struct GameUpgradeCase {
  const char* name;
  const char* stored;
  const char* game;
  int wo, pr;
};

class GameUpgrade : public ::testing::TestWithParam<GameUpgradeCase> {};

TEST_P(GameUpgrade, FillsEachMissingEntryAndKeepsValues) {
  const auto& c = GetParam();
  MemoryStorage st;
  st.files["settings_game.json"] = c.stored;
  json up = sg::upgrade_game(st, sg::ensure_game(st));
  json saved = parse(st.files["settings_game.json"]);
  // The returned value and the saved file must agree, since callers go on with the returned one.
  EXPECT_EQ(saved, up);
  EXPECT_EQ(saved["wo_diff"][c.game], c.wo);
  EXPECT_EQ(saved["pr_diff"][c.game], c.pr);
  for (const auto& g : sg::LATER_GAMES) {
    EXPECT_TRUE(saved["wo_diff"].contains(g)) << g;
    EXPECT_TRUE(saved["pr_diff"].contains(g)) << g;
  }
}

// The two maps are completed separately. With "logic" only in `pr_diff` at 9, the result is 3 and
// 9: the workout level gets the default and the practice level stays. A map that is missing
// altogether is created and filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameUpgrade,
    ::testing::Values(
        GameUpgradeCase{"pr_kept_when_wo_lacks", R"({"wo_diff":{"shapes":4},"pr_diff":{"shapes":5,"logic":9}})", "logic", 3, 9},
        GameUpgradeCase{"pr_added_when_wo_has", R"({"wo_diff":{"sets":7},"pr_diff":{"shapes":5}})", "sets", 7, 3},
        GameUpgradeCase{"first_games_untouched", R"({"wo_diff":{"shapes":4},"pr_diff":{"shapes":5}})", "shapes", 4, 5},
        GameUpgradeCase{"both_missing", R"({"wo_diff":{},"pr_diff":{}})", "planning", 3, 3},
        GameUpgradeCase{"map_missing", R"({"wo_diff":{"memory2":2}})", "memory2", 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StateFiles, BadgeUpgradeAddsCountListBesideExistingBadge) {
  MemoryStorage st;
  json b = sg::default_badges();
  // A badge and its count list are also completed separately. "logic" has a badge of 2 and must
  // end up with a list of zeros beside it, while "sets" has a list of [1, 0, 0] that must survive
  // beside a badge of 0.
  b["logic"] = 2;
  b["sets_count"] = json::array({1, 0, 0});
  b["latest"] = json::array({2, "logic"});
  st.files["sg_badges.json"] = b.dump();
  json up = sg::ensure_badges(st);
  EXPECT_EQ(up["logic"], 2);
  EXPECT_EQ(up["logic_count"], json::array({0, 0, 0}));
  EXPECT_EQ(up["sets"], 0);
  EXPECT_EQ(up["sets_count"], json::array({1, 0, 0}));
  EXPECT_EQ(up["latest"], json::array({2, "logic"}));
  EXPECT_EQ(parse(st.files["sg_badges.json"]), up);
}

struct BadFileCase {
  const char* name;
  const char* content;
};

class BadFile : public ::testing::TestWithParam<BadFileCase> {};

// The player's old text must never be lost: it is copied unchanged under a new name before fresh
// defaults take its place.
TEST_P(BadFile, IsKeptAsideLoggedAndRecreated) {
  MemoryStorage st;
  st.files["sg_badges.json"] = GetParam().content;
  // Clears earlier messages, so the ones checked below come from this repair.
  eng::take_log_capture();
  json b = sg::ensure_badges(st);
  std::string log = eng::take_log_capture();
  EXPECT_NE(log.find("sg_badges.json"), std::string::npos);
  EXPECT_NE(log.find("kept as sg_badges.json.bad-"), std::string::npos) << log;
  std::string aside;
  for (const auto& [name, text] : st.files)
    if (name.rfind("sg_badges.json.bad-", 0) == 0) aside = text;
  EXPECT_EQ(aside, GetParam().content);
  EXPECT_EQ(b["overall_count"], 0);
  EXPECT_EQ(b["logic_count"], json::array({0, 0, 0}));
  EXPECT_EQ(parse(st.files["sg_badges.json"]), b);
}

// The cases include text that breaks off in the middle as well as valid JSON of the wrong kind, a
// list and a string. Parsing alone would accept the last two.
INSTANTIATE_TEST_SUITE_P(Cases, BadFile,
                         ::testing::Values(BadFileCase{"truncated", R"({"shapes": 3, "patterns": 2, "overall_c)"},
                                           BadFileCase{"list", "[]"}, BadFileCase{"text", R"("x")"},
                                           BadFileCase{"empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StateFiles, BadFileOnDiskIsKeptBesideIt) {
  auto dir = std::filesystem::temp_directory_path() / ("sg_state_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto st = eng::make_file_storage(dir.string());
  const std::string truncated = R"({"wo_diff": {"shapes": 7, "logic": 9}, "pr_diff": {"sha)";
  { std::ofstream(dir / "settings_game.json") << truncated; }
  // The broken text still shows "shapes" at 7, but nothing is rescued from it: the new file starts
  // at the default of 3.
  json g = sg::upgrade_game(*st, sg::ensure_game(*st));
  EXPECT_EQ(g["wo_diff"]["shapes"], 3);
  int bad = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if (n.rfind("settings_game.json.bad-", 0) == 0) {
      ++bad;
      std::ifstream in(e.path());
      std::stringstream ss;
      ss << in.rdbuf();
      EXPECT_EQ(ss.str(), truncated);
    }
  }
  EXPECT_EQ(bad, 1);
  // Reads the file back through the storage, so the result of the upgrade is known to be on disk
  // and not only in memory.
  EXPECT_EQ(*st->load("settings_game.json"), g);
  std::filesystem::remove_all(dir);
}

// Numbers are rounded and then held between 1 and the game's highest level, so 4.6 gives 5, -4
// gives 1, and 16 gives 15 for "logic" while 11 gives 10 for "shapes". Anything that isn't a
// number, even the string "7" or `true`, gives the default of 3.
TEST(StateFiles, LevelOfReadsTheNearestValidLevel) {
  struct Case {
    json value;
    const char* game;
    int expected;
  };
  const std::vector<Case> cases = {
      {9, "logic", 9},   {0, "logic", 1},     {-4, "shapes", 1},  {16, "logic", 15}, {11, "shapes", 10},
      {4.6, "words", 5}, {"7", "words", 3},   {nullptr, "sets", 3}, {json::array({5}), "sets", 3},
      {true, "memory", 3}, {10, "numbers", 10}, {15, "memory2", 15}};
  for (const auto& c : cases) {
    json map = {{c.game, c.value}};
    EXPECT_EQ(sg::level_of(map, c.game), c.expected) << c.value.dump() << " " << c.game;
  }
  // A missing entry, or a map that isn't an object, also gives 3 and doesn't throw.
  EXPECT_EQ(sg::level_of(json::object(), "logic"), 3);
  EXPECT_EQ(sg::level_of(json("x"), "logic"), 3);
}

TEST(StateFiles, LoadGameGivesAValidLevelForEveryGame) {
  MemoryStorage st;
  // `pr_diff` is a list here, so no practice level can be read and each game gets 3. In `wo_diff`
  // the 40 for "shapes" comes down to 10.
  st.files["settings_game.json"] = R"({"wo_diff":{"shapes":40,"logic":"x"},"pr_diff":[1,2]})";
  json g = sg::load_game(st);
  for (const auto& name : sg::ALL_GAMES) {
    int wo = g["wo_diff"][name], pr = g["pr_diff"][name];
    EXPECT_GE(wo, 1);
    EXPECT_LE(wo, sg::num_diffs_of(name));
    EXPECT_EQ(pr, 3) << name;
  }
  EXPECT_EQ(g["wo_diff"]["shapes"], 10);
  EXPECT_EQ(g["wo_diff"]["logic"], 3);
}

TEST(StateFiles, MissingOrMistypedKeysReadAsDefaults) {
  MemoryStorage st;
  st.files["settings_general.json"] = R"({"sound_volume":"70","music_volume":"loud","confirm_pass":"yes"})";
  json g = sg::load_general(st);
  // Unlike game levels, volumes accept a number written as a string: "70" reads as 70, while
  // "loud" falls back to 50.
  EXPECT_EQ(g["sound_volume"], 70.0);
  EXPECT_EQ(g["music_volume"], 50.0);
  EXPECT_EQ(g["num_plays"], 0);
  // A new file has `true` here, but a value that isn't a boolean reads as `false`.
  EXPECT_EQ(g["confirm_pass"], false);
  EXPECT_EQ(g["rated"], false);

  st.files["settings_notifications.json"] = R"({"notifications":true,"notifications_hour":25})";
  json n = sg::load_notifications(st);
  EXPECT_EQ(n["notifications"], true);
  // An hour past the end of the day is held at 23 instead of going back to the default of 18.
  EXPECT_EQ(n["notifications_hour"], 23);
  EXPECT_EQ(n["notifications_min"], 0);
  // The missing key is left out rather than filled in, so a reader can still tell "absent" from a
  // stored value.
  EXPECT_FALSE(n.contains("is_default_notifications"));

  st.files["settings_notifications.json"] = R"({"notifications_hour":"7"})";
  n = sg::load_notifications(st);
  EXPECT_EQ(n["notifications"], false);  // absent: off
  EXPECT_EQ(n["notifications_hour"], 7);

  st.files["sg_badges.json"] = R"({"shapes":7,"logic_count":[1,2],"latest":[4,"shapes"],"overall_count":"x"})";
  json b = sg::load_badges(st);
  // A badge of 7 is brought down to the top value of 3. A count list with two entries instead of
  // three is replaced by zeros, and `latest` is dropped because its level of 4 is out of range.
  EXPECT_EQ(b["shapes"], 3);
  EXPECT_EQ(b["logic_count"], json::array({0, 0, 0}));
  EXPECT_EQ(b["overall_count"], 0);
  EXPECT_FALSE(b.contains("latest"));
}

TEST(StateFiles, EveryChangeLoadsAndSavesTheWholeFile) {
  MemoryStorage st;
  sg::ensure_general(st, "5.3");
  // Someone else writes the file between two changes: nothing is cached.
  st.files["settings_general.json"] = R"({"version":"5.3","sound_volume":10,"num_plays":4,"num_plays_per_game":{"sets":2}})";
  // The change starts from the file as it is now, so 4 becomes 5 and the volume of 10 written in
  // between survives. `num_plays_per_game`, which isn't among the defaults, must be saved again
  // too.
  ASSERT_TRUE(sg::update_general(st, [](json& g) { g["num_plays"] = g["num_plays"].get<int>() + 1; }));
  json g = parse(st.files["settings_general.json"]);
  EXPECT_EQ(g["num_plays"], 5);
  EXPECT_EQ(g["sound_volume"], 10.0);
  EXPECT_EQ(g["num_plays_per_game"]["sets"], 2);
  EXPECT_EQ(g["version"], "5.3");
}

// Only a real `false` means not reminded, and an absent value counts as reminded. The string
// "true" and the number 1 aren't taken as booleans and get a value of their own, which keeps them
// apart in the analytics.
TEST(StateFiles, DefaultNotificationsParameter) {
  EXPECT_EQ(sg::default_notifications_param(json(false)), "not_reminded");
  EXPECT_EQ(sg::default_notifications_param(json(true)), "is_reminded");
  EXPECT_EQ(sg::default_notifications_param(std::nullopt), "is_reminded");
  EXPECT_EQ(sg::default_notifications_param(json("true")), "reminded_err1");
  EXPECT_EQ(sg::default_notifications_param(json(1)), "reminded_err1");
}

}  // namespace
