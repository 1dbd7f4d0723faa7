// The whole app launched over state files holding wrong types and odd values, driven
// through the menu, the settings panel, the badges and help overlays and a passed shapes
// game. Whatever a file holds: nothing crashes or throws, every bad value is logged, every
// good value comes out of every save as it went in, and the files stay JSON objects.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "menus/instructions.h"
#include "menus/mainmenu_settings.h"
#include "menus/mm_badges.h"
#include "tests/shapes/shapes_fixture.h"

namespace {

using nlohmann::json;
using namespace eng::testing;

// Every name here is checked after each bad run, including the files that were good, so damage
// spreading from one file to another shows.
const std::vector<std::string> FILES = {sg::GENERAL_FILE, sg::NOTIFICATIONS_FILE, sg::GAME_FILE, sg::BADGES_FILE};

// Good files whose values all differ from the defaults, so that a value put back to its
// default shows.
std::map<std::string, json> good_files() {
  json general = sg::default_general("5.3");
  general["sound_volume"] = 37.5;
  general["music_volume"] = 64;
  general["confirm_pass"] = false;
  general["rated"] = true;
  general["num_plays"] = 7;
  json per = json::object();
  // Two plays each; the run plays shapes once, which is why CleanStateFiles expects 3 for it.
  for (const auto& g : sg::ALL_GAMES) per[g] = 2;
  general["num_plays_per_game"] = per;

  json notif{{"is_default_notifications", false}, {"notifications", true}, {"notifications_hour", 7},
             {"notifications_min", 45}};

  json wo = json::object(), pr = json::object();
  // The comma joins both assignments into the loop's one statement, so every game gets 5 in the
  // first table and 4 in the second.
  for (const auto& g : sg::ALL_GAMES) wo[g] = 5, pr[g] = 4;
  json game{{"wo_diff", wo}, {"pr_diff", pr}};

  json badges = json::object();
  for (const auto& t : sg::BADGE_TYPES) badges[t] = 2;
  for (const char* g : {"shapes", "patterns", "spatial", "logic", "wordshapes", "sets", "memory2", "planning"})
    badges[std::string(g) + "_count"] = json::array({4, 5, 6});
  badges["overall_count"] = 11;
  // The pair is a level and a badge type, and agrees with the level 2 given to every type above.
  badges["latest"] = json::array({2, "patterns"});
  return {{sg::GENERAL_FILE, general}, {sg::NOTIFICATIONS_FILE, notif}, {sg::GAME_FILE, game}, {sg::BADGES_FILE, badges}};
}

// What one run leaves behind.
struct RunResult {
  // Taken after the app has shut down, and includes files the app itself added, such as copies
  // kept aside.
  std::map<std::string, std::string> files;  // raw text by name
  // Tells a file the app rewrote from one still holding the text it was launched with.
  std::set<std::string> saved;               // files saved during the run
  std::string log;
  std::string result_line;                   // the result box's line
};

// Launches the app over `files` (raw texts) and uses it as a user would in its first minute.
RunResult run_app(const std::map<std::string, std::string>& files) {
  auto st = std::make_shared<MemoryStorage>();
  st->files = files;
  // Empties the capture before launch, so that what the loaders log at start-up counts as this
  // run's.
  eng::take_log_capture();
  RunResult out;
  {
    // The inner block ends the app's life before the files and the log are collected below. The
    // storage outlives it through the shared pointer.
    shapestest::Shapes s(480, 320, st);
    const size_t saves_at_start = 0;  // start-up saves count too
    // A help page or the like that opened by itself is closed, as the user would.
    auto close_overlay = [&s] {
      // Whether an overlay opened depends on what the files hold, so having none in front is a
      // normal outcome.
      if (s.engine->scenes().overlay_name().empty()) return;
      s.engine->scenes().hide_overlay();
      s.driver->advance(300);
    };
    s.driver->advance(3000);  // the menu's rows, tiles and medal
    close_overlay();

    sg::show_settings();
    s.driver->advance(400);
    // Each switch is flipped twice and so ends where it began: a confirm_pass of false goes to
    // true and back. The settings get changed, yet the final values can still be compared with the
    // good ones.
    for (int k = 0; k < 2; ++k) {
      sg::toggle_reminder();
      s.driver->advance(100);
      sg::toggle_confirm();
      s.driver->advance(100);
    }
    sg::hide_settings();
    s.driver->advance(400);

    eng::SceneOptions o;
    o.effect = eng::Effect::ZoomInOut;
    o.time = 200;
    o.modal = true;
    s.engine->scenes().show_overlay(sg::BADGES_SCENE, o);
    s.driver->advance(500);
    s.engine->scenes().hide_overlay();
    s.driver->advance(100);
    // The same options serve both overlays; the instructions scene is also told which game's help
    // to show.
    o.params = {{"game", "all"}};
    s.engine->scenes().show_overlay(sg::INSTRUCTIONS_SCENE, o);
    s.driver->advance(500);
    s.engine->scenes().hide_overlay();
    s.driver->advance(100);

    // The fixed seed has to be in place before the game scene opens, so that each run draws the
    // same random numbers and its result can be compared with the clean run's.
    s.app->rng = std::make_unique<sg::SeededRandom>(5);
    s.engine->scenes().go_to(sg::TANGRAM_SCENE);
    s.settle(5000);
    s.driver->advance(300);
    // A game the file does not show as played opens its help page first.
    close_overlay();
    // A missing button is skipped rather than failed here; the run then ends without the expected
    // result line, and the caller's comparison reports it.
    if (auto pass = s.in_front("pass_button")) s.tap(pass);
    s.driver->advance(100);
    // The good files switch the question off, but a bad confirm_pass may fall back to a value that
    // asks it. Requiring the question's own front as well keeps a yes button elsewhere from being
    // tapped.
    if (auto yes = s.in_front("yes"); yes && s.in_front("areyousure_front")) s.tap(yes);
    s.driver->advance(2450 + 500);
    out.result_line = s.text_of("winbox_result");
    // Collected before shut_down, so a file written during shutdown alone is not listed as saved,
    // though its text would still be in the files.
    for (size_t k = saves_at_start; k < st->saves.size(); ++k) out.saved.insert(st->saves[k]);
    s.shut_down();
  }
  out.files = st->files;
  out.log = eng::take_log_capture();
  return out;
}

std::map<std::string, std::string> texts_of(const std::map<std::string, json>& files) {
  std::map<std::string, std::string> out;
  for (const auto& [k, v] : files) out[k] = v.dump();
  return out;
}

const RunResult& clean_run() {
  // Run once per process, on first use, and shared by every case as the baseline; it is const so
  // that no case can alter it for the next.
  static const RunResult r = run_app(texts_of(good_files()));
  return r;
}

// The same meaning: numbers by value (37.5 and 37.50, 4 and 4.0), everything else as it is.
bool same_meaning(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  return a == b;
}

// Searching backwards from position 0 can match at the very start and nowhere else, so the rest of
// the string is not scanned.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// One defect, in one of three forms: a bad value at a key, a whole file of other text, or no file
// at all. The fields are filled by position in the table below, so a new one belongs at the end
// with a default.
struct BadValue {
  std::string name;
  std::string file;
  std::string pointer;   // the key that is bad ("" with `raw`: the whole file)
  json value;            // what it holds
  std::string log_has;   // a text the log must hold for it
  // These are JSON pointers too, and each covers what lies under it: /shapes_count also excuses
  // /shapes_count/0. They apply to the bad file and to the badges file.
  std::vector<std::string> may_differ = {};  // keys that follow from the bad one
  std::string raw = {};  // the whole file's text instead of a key's value
};

// Makes the test framework print a case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadValue& b) { return os << b.name; }

// The badge tallies for shapes depend on the level the game was played at, so a bad level in the
// difficulty file may change them in the badges file.
const std::vector<std::string> SHAPES_LEVEL_FOLLOWERS = {"/shapes_count"};
// The `raw` text of a file that is not there at all.
const std::string MISSING = "<missing>";

std::vector<BadValue> bad_values() {
  const std::string G = sg::GENERAL_FILE, N = sg::NOTIFICATIONS_FILE, D = sg::GAME_FILE, B = sg::BADGES_FILE;
  // Values of a wrong type are bad even when they look convertible: the text "7" for the hour must
  // be logged although the good hour is the number 7, and 1 does not pass for true. For a nested
  // key the log text names the game, as in "of shapes".
  std::vector<BadValue> v = {
      // general settings
      {"sound_volume_text", G, "/sound_volume", "loud", "sound_volume"},
      {"sound_volume_numeric_text", G, "/sound_volume", "55", "sound_volume"},
      {"sound_volume_negative", G, "/sound_volume", -20, "sound_volume"},
      {"sound_volume_huge", G, "/sound_volume", 1e308, "sound_volume"},
      {"sound_volume_null", G, "/sound_volume", nullptr, "sound_volume"},
      {"sound_volume_object", G, "/sound_volume", json{{"a", 1}}, "sound_volume"},
      {"sound_volume_nan_text", G, "/sound_volume", "NaN", "sound_volume"},
      {"sound_volume_inf_text", G, "/sound_volume", "-inf", "sound_volume"},
      {"sound_volume_bool", G, "/sound_volume", true, "sound_volume"},
      {"music_volume_big", G, "/music_volume", 250, "music_volume"},
      {"music_volume_list", G, "/music_volume", json::array({1, 2}), "music_volume"},
      {"confirm_pass_text", G, "/confirm_pass", "yes", "confirm_pass"},
      {"confirm_pass_number", G, "/confirm_pass", 1, "confirm_pass"},
      {"rated_number", G, "/rated", 0, "rated"},
      {"rated_null", G, "/rated", nullptr, "rated"},
      {"num_plays_text", G, "/num_plays", "many", "num_plays"},
      {"num_plays_negative", G, "/num_plays", -5, "num_plays"},
      {"num_plays_fraction", G, "/num_plays", 3.7, "num_plays"},
      {"num_plays_huge", G, "/num_plays", 1e20, "num_plays"},
      {"num_plays_object", G, "/num_plays", json{{"n", 1}}, "num_plays"},
      {"plays_per_game_list", G, "/num_plays_per_game", json::array({1, 2}), "num_plays_per_game"},
      {"plays_per_game_text", G, "/num_plays_per_game", "x", "num_plays_per_game"},
      {"plays_per_game_number", G, "/num_plays_per_game", 5, "num_plays_per_game"},
      {"plays_of_shapes_text", G, "/num_plays_per_game/shapes", "x", "play count of shapes"},
      {"plays_of_shapes_negative", G, "/num_plays_per_game/shapes", -3, "play count of shapes"},
      {"plays_of_shapes_huge", G, "/num_plays_per_game/shapes", 1e300, "play count of shapes"},
      // reminder settings
      {"notifications_text", N, "/notifications", "yes", "notifications"},
      {"notifications_number", N, "/notifications", 1, "notifications"},
      {"notifications_null", N, "/notifications", nullptr, "notifications"},
      {"hour_too_big", N, "/notifications_hour", 25, "notifications_hour"},
      {"hour_negative", N, "/notifications_hour", -1, "notifications_hour"},
      {"hour_numeric_text", N, "/notifications_hour", "7", "notifications_hour"},
      {"hour_fraction", N, "/notifications_hour", 7.5, "notifications_hour"},
      {"hour_null", N, "/notifications_hour", nullptr, "notifications_hour"},
      {"minute_too_big", N, "/notifications_min", 60, "notifications_min"},
      {"minute_object", N, "/notifications_min", json{{"m", 1}}, "notifications_min"},
      {"minute_huge", N, "/notifications_min", -1e300, "notifications_min"},
      // difficulty levels
      {"wo_diff_text", D, "/wo_diff", "hard", "wo_diff"},
      {"wo_diff_list", D, "/wo_diff", json::array({3, 3}), "wo_diff"},
      {"pr_diff_number", D, "/pr_diff", 5, "pr_diff", SHAPES_LEVEL_FOLLOWERS},
      {"pr_diff_null", D, "/pr_diff", nullptr, "pr_diff", SHAPES_LEVEL_FOLLOWERS},
      {"shapes_level_0", D, "/pr_diff/shapes", 0, "of shapes", SHAPES_LEVEL_FOLLOWERS},
      {"shapes_level_99", D, "/pr_diff/shapes", 99, "of shapes", SHAPES_LEVEL_FOLLOWERS},
      {"shapes_level_3_7", D, "/pr_diff/shapes", 3.7, "of shapes", SHAPES_LEVEL_FOLLOWERS},
      {"shapes_level_text_5", D, "/pr_diff/shapes", "5", "of shapes", SHAPES_LEVEL_FOLLOWERS},
      {"shapes_level_null", D, "/pr_diff/shapes", nullptr, "of shapes", SHAPES_LEVEL_FOLLOWERS},
      {"shapes_level_object", D, "/pr_diff/shapes", json{{"x", 1}}, "of shapes", SHAPES_LEVEL_FOLLOWERS},
      {"shapes_level_huge", D, "/pr_diff/shapes", -1e300, "of shapes", SHAPES_LEVEL_FOLLOWERS},
      {"patterns_wo_level_text", D, "/wo_diff/patterns", "x", "of patterns"},
      // badges
      {"badge_level_99", B, "/shapes", 99, "shapes"},
      {"badge_level_negative", B, "/shapes", -1, "shapes"},
      {"badge_level_fraction", B, "/memory", 2.7, "memory"},
      {"badge_level_text", B, "/words", "2", "words"},
      {"badge_level_null", B, "/overall", nullptr, "overall"},
      {"badge_level_list", B, "/sets", json::array(), "sets"},
      {"count_list_short", B, "/shapes_count", json::array({1, 2}), "shapes_count"},
      {"count_list_text", B, "/shapes_count", "x", "shapes_count"},
      {"count_list_bad_entry", B, "/patterns_count", json::array({1, "x", 3}), "patterns_count"},
      {"count_list_negative_entry", B, "/patterns_count", json::array({1, -2, 3}), "patterns_count"},
      {"count_list_huge_entry", B, "/logic_count", json::array({1e30, 0, 0}), "logic_count"},
      {"count_list_fraction_entry", B, "/sets_count", json::array({1.5, 2, 3}), "sets_count"},
      {"count_list_null", B, "/planning_count", nullptr, "planning_count"},
      {"overall_count_text", B, "/overall_count", "x", "overall_count"},
      {"overall_count_negative", B, "/overall_count", -4, "overall_count"},
      {"overall_count_huge", B, "/overall_count", 1e300, "overall_count"},
      {"latest_text", B, "/latest", "x", "latest"},
      {"latest_short", B, "/latest", json::array({1}), "latest"},
      {"latest_level_5", B, "/latest", json::array({5, "shapes"}), "latest"},
      {"latest_unknown_type", B, "/latest", json::array({2, "nosuch"}), "latest"},
      {"latest_fraction", B, "/latest", json::array({2.5, "shapes"}), "latest"},
      {"latest_object", B, "/latest", json{{"a", 1}}, "latest"},
  };
  // Whole files that are no object.
  const std::vector<std::pair<std::string, std::string>> raws = {
      {"empty", ""}, {"truncated", "{\"a\": [1, 2"}, {"list", "[1,2]"}, {"null", "null"},
      {"number", "42"}, {"text", "\"text\""}, {"binary", std::string("\x01\xff\xfe{\x00zz", 7)}};
  // Seven texts for each of the four files, 28 cases. The null given as the value is not used,
  // because an empty pointer selects the raw text.
  for (const auto& f : FILES)
    for (const auto& [tag, text] : raws) {
      // The part before the dot is used because the name goes straight into the test's name, where
      // a dot is not allowed.
      std::string stem = f.substr(0, f.find('.'));
      // Without the difficulty file the shapes game runs at the default level.
      std::vector<std::string> follows;
      if (f == sg::GAME_FILE) follows = SHAPES_LEVEL_FOLLOWERS;
      v.push_back({stem + "_whole_" + tag, f, "", nullptr, "it is recreated with its defaults", follows, text});
    }
  // A missing file has its own message in the log and leaves no copy aside, hence a separate loop.
  for (const auto& f : FILES) {
    std::vector<std::string> follows;
    if (f == sg::GAME_FILE) follows = SHAPES_LEVEL_FOLLOWERS;
    v.push_back({f.substr(0, f.find('.')) + "_missing", f, "", nullptr, "creating " + f + " with its defaults", follows,
                 MISSING});
  }
  v.push_back({"plays_of_shapes_object", G, "/num_plays_per_game/shapes", json{{"a", 1}}, "play count of shapes"});
  v.push_back({"latest_type_number", B, "/latest", json::array({2, 5}), "latest"});
  return v;
}

class BadStateFile : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadStateFile, IsLoggedAndCostsNoGoodValue) {
  const BadValue& bad = GetParam();
  const RunResult& clean = clean_run();
  // Without this, a run that stopped short of the result box in both cases would give two empty
  // lines that compare equal.
  ASSERT_FALSE(clean.result_line.empty()) << "the clean run reaches the result box";

  std::map<std::string, json> files = good_files();
  std::map<std::string, std::string> texts = texts_of(files);
  // The missing case has to be tested first: its pointer is empty as well, and the next branch
  // would write the marker into the file as text.
  if (bad.raw == MISSING) {
    texts.erase(bad.file);
  } else if (bad.pointer.empty()) {
    texts[bad.file] = bad.raw;
  } else {
    // Replaces the value at that path and leaves its neighbours alone: /num_plays_per_game/shapes
    // changes one count and keeps the other games' 2.
    files[bad.file][json::json_pointer(bad.pointer)] = bad.value;
    texts[bad.file] = files[bad.file].dump();
  }

  RunResult r;
  try {
    r = run_app(texts);
  } catch (const std::exception& e) {
    FAIL() << "exception escaped: " << e.what();
  }
  EXPECT_EQ(r.result_line, clean.result_line) << "the shapes game still ends in its result box";
  EXPECT_NE(r.log.find(bad.log_has), std::string::npos) << "no log line naming \"" << bad.log_has << "\"";

  // A file that could not be read is kept aside as it was.
  if (bad.pointer.empty() && bad.raw != MISSING) {
    bool kept = false;
    // The end of the copy's name is left open, so the test looks for the prefix and demands the
    // same bytes, zero bytes included.
    for (const auto& [name, text] : r.files) kept = kept || (starts_with(name, bad.file + ".bad-") && text == bad.raw);
    EXPECT_TRUE(kept) << "no copy of the unreadable " << bad.file;
  }

  for (const auto& name : FILES) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(r.files.count(name)) << "the file is gone";
    // With exceptions turned off, text that does not parse gives a discarded value, which is no
    // object, so the next line reports it with the file's content.
    json now = json::parse(r.files.at(name), nullptr, false);
    ASSERT_TRUE(now.is_object()) << "not a JSON object: " << r.files.at(name);
    // Its values are now defaults, which the good ones were chosen to differ from. That the file
    // exists and is an object has been checked by this point.
    if (name == bad.file && bad.pointer.empty()) continue;  // a whole bad file starts anew
    // The comparison is with the files after the clean run, not with the good files themselves, so
    // changes the run makes anyway, such as the play count of shapes going from 2 to 3, do not
    // count as differences.
    json before = json::parse(clean.files.at(name));
    // Flattening gives one entry per leaf, keyed by its path, such as /latest/1. These keys have
    // the same form as the pointers in the table and can be compared as strings.
    const json flat_before = before.flatten(), flat_now = now.flatten();
    for (const auto& [key, value] : flat_before.items()) {
      // The slash added to the prefix limits it to what lies inside the bad key. With /shapes bad,
      // /shapes_count/0 is still compared.
      if (name == bad.file && (key == bad.pointer || starts_with(key, bad.pointer + "/"))) continue;
      bool follows = false;
      for (const auto& f : bad.may_differ) follows = follows || key == f || starts_with(key, f + "/");
      if (name == bad.file && follows) continue;
      // Covers effects that cross files: a bad /pr_diff/shapes in the difficulty file excuses
      // /shapes_count/2 here.
      if (name == sg::BADGES_FILE && follows) continue;
      // The walk goes over the clean run's keys, so a lost value fails, while an additional key in
      // this run's file goes unnoticed.
      ASSERT_TRUE(flat_now.contains(key)) << key << " was lost";
      EXPECT_TRUE(same_meaning(flat_now[key], value)) << key << " is " << flat_now[key] << ", not " << value;
    }
    // A saved file holds a sound value where the bad one was: loading it again changes
    // nothing there.
    if (name == bad.file && r.saved.count(name) && now.contains(json::json_pointer(bad.pointer))) {
      // A new storage holding just this file, so the loader sees the saved text alone. A file that
      // was not saved is left out, as it would still hold the bad value.
      auto st = std::make_shared<MemoryStorage>();
      st->files[name] = r.files.at(name);
      // Each file has its own loader, picked by name; the badges loader is what remains after the
      // other three.
      json reread = name == sg::GENERAL_FILE         ? sg::load_general(*st)
                    : name == sg::NOTIFICATIONS_FILE ? sg::load_notifications(*st)
                    : name == sg::GAME_FILE          ? sg::load_game(*st)
                                                     : sg::load_badges(*st);
      // The loader may leave the key out, and then there is nothing to compare.
      if (reread.contains(json::json_pointer(bad.pointer))) {
        EXPECT_TRUE(same_meaning(reread[json::json_pointer(bad.pointer)], now[json::json_pointer(bad.pointer)]))
            << "saved " << now[json::json_pointer(bad.pointer)] << " still reads as bad";
      }
    }
  }
}

// Names are used as they stand, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadStateFile, ::testing::ValuesIn(bad_values()),
                         [](const ::testing::TestParamInfo<BadValue>& i) { return i.param.name; });

// The clean run itself: every good value survives every save.
TEST(CleanStateFiles, KeepEveryValue) {
  // The bad cases compare with this run, so a value lost in both would go unseen there. Here the
  // results are held against the good values themselves.
  const RunResult& r = clean_run();
  auto good = good_files();
  EXPECT_EQ(r.result_line, "you passed on the game");
  EXPECT_TRUE(r.saved.count(sg::GENERAL_FILE));
  EXPECT_TRUE(r.saved.count(sg::NOTIFICATIONS_FILE));
  EXPECT_TRUE(r.saved.count(sg::BADGES_FILE));
  json n = json::parse(r.files.at(sg::NOTIFICATIONS_FILE));
  EXPECT_EQ(n["notifications_hour"], 7);
  EXPECT_EQ(n["notifications_min"], 45);
  EXPECT_EQ(n["notifications"], true);
  json g = json::parse(r.files.at(sg::GENERAL_FILE));
  EXPECT_EQ(g["sound_volume"], 37.5);
  EXPECT_EQ(g["music_volume"], 64);
  EXPECT_EQ(g["rated"], true);
  // 2 from the file and one more for the game of shapes just played.
  EXPECT_EQ(g["num_plays_per_game"]["shapes"], 3);
  json b = json::parse(r.files.at(sg::BADGES_FILE));
  // Passing on a game earns nothing: the levels, the latest badge and the overall count stay as
  // they were in the file.
  for (const auto& t : sg::BADGE_TYPES) EXPECT_EQ(b[t], 2) << t;
  EXPECT_EQ(b["latest"], json::array({2, "patterns"}));
  EXPECT_EQ(b["overall_count"], 11);
  // Compared whole, since passing must leave the difficulty levels of every game unchanged.
  EXPECT_EQ(json::parse(r.files.at(sg::GAME_FILE)), good[sg::GAME_FILE]);
}

}  // namespace
