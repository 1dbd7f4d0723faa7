/*
 * Launches the whole app on a headless engine and checks what start-up leaves behind: log lines,
 * saved files, audio, analytics and reminder calls, and scene state. Each `Launch` takes a storage
 * that can outlive it, so a test can prepare files beforehand, launch twice over the same files,
 * or read them afterwards. Start-up runs inside the constructor, while the start event that counts
 * a play waits for the first `advance`. The last test uses real SDL audio instead of the fakes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/app.h"
#include "app/audio.h"
#include "app/catalog.h"
#include "app/config.h"
#include "app/main.h"
#include "program/scenes.h"
#include "app/state_files.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/services_desktop.h"
#include "engine/services_test.h"

namespace {

using nlohmann::json;
using namespace eng::testing;

// One launch of the app on a headless engine over the given storage.
class Launch {
 public:
  // Model, platform name and window size are set before the engine is created, since start-up
  // reads them to choose device flags, links and the background.
  explicit Launch(std::shared_ptr<eng::Storage> storage, const std::string& model = "Linux desktop", int window_w = 960,
                  int window_h = 640, const std::string& platform = "Linux") {
    services = make_test_services();
    services.storage = std::move(storage);
    auto plat = std::static_pointer_cast<FakePlatform>(services.platform);
    plat->value.model = model;
    plat->value.platform_name = platform;
    eng::EngineConfig cfg = sg::engine_config_for(sg::content_config());
    cfg.window_w = window_w;
    cfg.window_h = window_h;
    cfg.asset_dir = SERENIGMA_RUNTIME_DIR;
    engine = eng::Engine::create_headless(cfg, services);
    // Drops what was logged before the app starts, so `log` holds start-up lines alone.
    eng::take_log_capture();
    app = &sg::start_app(*engine, sg::register_scenes);
    log = eng::take_log_capture();
  }
  // `reset_app` takes no argument and acts on the one current app. Two launches in a test must
  // therefore not overlap: the first has to be destroyed before the second starts.
  ~Launch() {
    sg::reset_app();
    engine.reset();
  }
  FakeAudio& audio() { return *std::static_pointer_cast<FakeAudio>(services.audio); }
  FakeAnalytics& analytics() { return *std::static_pointer_cast<FakeAnalytics>(services.analytics); }
  FakeNotifications& notes() { return *std::static_pointer_cast<FakeNotifications>(services.notifications); }

  eng::Services services;
  std::unique_ptr<eng::Engine> engine;
  sg::App* app = nullptr;
  std::string log;
};

// Parses a file as it was saved. `at` throws when the file was never written, which fails the test
// instead of adding an empty entry.
json file(MemoryStorage& st, const std::string& name) { return json::parse(st.files.at(name)); }

TEST(StartUp, LogsItsStepsInOrder) {
  auto st = std::make_shared<MemoryStorage>();
  Launch l(st);
  const std::vector<std::string> steps = {
      "start-up: modules loaded",          "start-up: local time ",          "start-up: version 5.3",
      "start-up: background 570x360",      "start-up: platform Linux",       "start-up: idle timer off",
      "start-up: settings files ready",    "start-up: random seeded",        "start-up: framework loaded",
      "start-up: audio mixes",             "start-up: status bar hidden",    "start-up: channels 1-8 reserved",
      "start-up: music stream music/Spa-Day_5m_q6.mp3",                      "start-up: badges file ready",
      "start-up: scene state built",       "start-up: volumes set: sound 80", "start-up: music playing",
      "start-up: analytics started, default_notifications is_reminded",      "start-up: difficulty file ready",
      "start-up: reminders refreshed",     "start-up: system events handled", "start-up: entering mainmenu"};
  // Each search starts after the previous match, so a step logged too early is not found and is
  // reported together with the full log. "start-up: local time " is matched only up to its
  // changing part.
  size_t pos = 0;
  for (const auto& s : steps) {
    size_t at = l.log.find(s, pos);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << s << "\n" << l.log;
    pos = at + s.size();
  }
}

TEST(StartUp, FirstLaunchWritesTheDefaultsAndCountsThePlay) {
  auto st = std::make_shared<MemoryStorage>();
  Launch l(st);
  EXPECT_EQ(file(*st, "settings_general.json"),
            json::parse(R"({"version":"5.3","sound_volume":80,"music_volume":50,"confirm_pass":true,"rated":false,"num_plays":0})"));
  // Compared with the function that makes the defaults, while the general settings above are
  // spelled out value by value.
  EXPECT_EQ(file(*st, "settings_notifications.json"), sg::default_notifications());
  json g = file(*st, "settings_game.json");
  for (const auto& name : sg::ALL_GAMES) {
    EXPECT_EQ(g["wo_diff"][name], 3);
    EXPECT_EQ(g["pr_diff"][name], 3);
  }
  json b = file(*st, "sg_badges.json");
  for (const auto& t : sg::BADGE_TYPES) EXPECT_EQ(b[t], 0);
  EXPECT_EQ(b["overall_count"], 0);
  EXPECT_FALSE(b.contains("latest"));

  // The start event comes with the first frame.
  l.engine->advance(20);
  // Start-up itself saved 0, and the first frame raised it to 1.
  EXPECT_EQ(file(*st, "settings_general.json")["num_plays"], 1);
  EXPECT_EQ(l.engine->scenes().current_name(), "mainmenu");
  // Each return from the background adds one more and resets the menu's prompt counter.
  l.app->G.sgSEEN_MAINMENU = 2;
  l.app->G.sgWORDSHAPES_GAMES = 4;
  // Only the menu counter goes back from 2 to 0. The word shapes counter is set to 4 first to show
  // that a return leaves it alone.
  l.engine->send_system_event("resume");
  EXPECT_EQ(file(*st, "settings_general.json")["num_plays"], 2);
  EXPECT_EQ(l.app->G.sgSEEN_MAINMENU, 0);
  EXPECT_EQ(l.app->G.sgWORDSHAPES_GAMES, 4);
}

TEST(StartUp, SecondLaunchSavesNothingDuringStartUp) {
  auto st = std::make_shared<MemoryStorage>();
  { Launch first(st); first.engine->advance(20); }
  // Forgets the saves of the first launch, so the list below belongs to the second one.
  st->saves.clear();
  Launch second(st);
  EXPECT_TRUE(second.log.find("start-up: entering mainmenu") != std::string::npos);
  EXPECT_TRUE(st->saves.empty());
  second.engine->advance(20);
  // The play count is the single save, made by the start event: 1 from the first launch becomes 2.
  EXPECT_EQ(st->saves, std::vector<std::string>{"settings_general.json"});
  EXPECT_EQ(file(*st, "settings_general.json")["num_plays"], 2);
}

TEST(StartUp, BadBadgesFileOnDiskIsKeptAndTheOthersStay) {
  // The seed and process id in the name keep test runs going on at the same time out of each
  // other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("sg_startup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    auto st = eng::make_file_storage(dir.string());
    // The levels are partly filled: "logic" has a practice level of 9 but no workout level.
    // Start-up must add the missing one as 3 and keep the 9.
    st->save("settings_game.json", json::parse(R"({"wo_diff":{"shapes":8},"pr_diff":{"shapes":9,"logic":9}})"));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // launch reads it. A list is valid JSON but not the object that a badges file must be.
    std::ofstream(dir / "sg_badges.json") << "[]";
    Launch l(st);
    json g = *st->load("settings_game.json");
    EXPECT_EQ(g["pr_diff"]["shapes"], 9);
    EXPECT_EQ(g["pr_diff"]["logic"], 9);
    EXPECT_EQ(g["wo_diff"]["logic"], 3);
    EXPECT_EQ((*st->load("sg_badges.json"))["overall_count"], 0);
    EXPECT_NE(l.log.find("sg_badges.json holds array instead of an object"), std::string::npos) << l.log;
  }
  // The bad file is moved aside under a name with a varying end, so it is found by its prefix.
  // Exactly one copy is expected.
  int bad = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("sg_badges.json.bad-", 0) == 0) ++bad;
  EXPECT_EQ(bad, 1);
  std::filesystem::remove_all(dir);
}

TEST(StartUp, AudioAnalyticsAndReminders) {
  auto st = std::make_shared<MemoryStorage>();
  Launch l(st);
  FakeAudio& a = l.audio();
  EXPECT_EQ(a.reserved, 8);
  EXPECT_TRUE(a.mixing);
  EXPECT_EQ(a.music_path, "music/Spa-Day_5m_q6.mp3");
  EXPECT_EQ(a.music_channel, 1);
  // Volumes are stored as percentages and reach the audio service as fractions. Music at 50 gives
  // channel 1 a volume of 0.5, and sound at 80 gives the checked effect channels 2 and 32 a volume
  // of 0.8.
  EXPECT_DOUBLE_EQ(a.volumes[1], 0.5);
  EXPECT_DOUBLE_EQ(a.volumes[2], 0.8);
  EXPECT_DOUBLE_EQ(a.volumes[32], 0.8);
  FakeAnalytics& an = l.analytics();
  EXPECT_TRUE(an.inited);
  EXPECT_TRUE(an.live);
  EXPECT_FALSE(an.debug);
  EXPECT_EQ(an.test_id, sg::app_settings().analytics_test_id);
  EXPECT_EQ(an.prod_id, sg::app_settings().analytics_prod_id);
  EXPECT_EQ(an.defaults, json({{"default_notifications", "is_reminded"}}));
  // The number depends on the time of day the test runs, so only the lower bound is fixed.
  EXPECT_GE(l.notes().items.size(), 10u);
  EXPECT_EQ(l.notes().badge, 0);
}

TEST(StartUp, NotRemindedWhenTheFileSaysSo) {
  auto st = std::make_shared<MemoryStorage>();
  // The two keys act separately: `is_default_notifications` decides the analytics value and
  // `notifications` whether anything is scheduled.
  st->save("settings_notifications.json", json::parse(R"({"is_default_notifications":false,"notifications":false})"));
  Launch l(st);
  EXPECT_EQ(l.analytics().defaults["default_notifications"], "not_reminded");
  EXPECT_TRUE(l.notes().items.empty());
}

TEST(StartUp, MacDesktopBuildHasNoReminders) {
  auto st = std::make_shared<MemoryStorage>();
  Launch l(st, "MacBook", 960, 640, "Mac OS X");
  EXPECT_TRUE(l.app->G.isMACOSX);
  // Not even the clearing call is made, so on this platform the refresh stops before it touches
  // the notification service.
  EXPECT_EQ(l.notes().cancel_all_calls, 0);
  EXPECT_TRUE(l.notes().items.empty());
  EXPECT_EQ(l.app->G.lvplay_url, sg::app_settings().web_home);
  EXPECT_EQ(l.app->scene_state.font_HNX, "HelveticaNeue-Light");
}

TEST(StartUp, SceneStateAndGlobals) {
  auto st = std::make_shared<MemoryStorage>();
  Launch l(st, "iPad Air");
  const sg::SceneState& s = l.app->scene_state;
  EXPECT_TRUE(l.app->device.is_iPad);
  EXPECT_EQ(s.all_games.size(), 11u);
  EXPECT_EQ(s.num_diffs.at("memory"), 15);
  EXPECT_EQ(s.num_diffs.at("shapes"), 10);
  EXPECT_EQ(s.wo_map.at("planning"), "gamescreen_slide");
  EXPECT_TRUE(s.workout.empty());
  EXPECT_EQ(s.REMEMBER_pieces.size(), 4u);
  EXPECT_EQ(s.REMEMBER_pieces_count, 1);
  EXPECT_EQ(s.REMEMBER_pieces_max, 4);
  // No value at all, which differs from a remembered scroll position of 0.
  EXPECT_FALSE(s.mm_remember_scrollView_y.has_value());
  EXPECT_EQ(s.medal_info.size(), 39u);
  // Each medal has two lines of text. The second is empty when the first says enough, as for
  // "silver_overall2" below.
  EXPECT_EQ(s.medal_info.at("gold_planning")[0], "win with minimal moves");
  EXPECT_EQ(s.medal_info.at("gold_planning")[1], "on a hard level");
  EXPECT_EQ(s.medal_info.at("silver_overall2")[0], "200 daily workouts");
  EXPECT_EQ(s.medal_info.at("silver_overall2")[1], "");
  EXPECT_EQ(s.font_HNUL, "HelveticaNeue-UltraLight");
  EXPECT_EQ(s.font_HNX, "HelveticaNeue-Light");
  EXPECT_EQ(l.app->G.lvplay_url, sg::app_settings().web_apple);
  EXPECT_TRUE(l.app->G.sgRELEASE);
  EXPECT_FALSE(l.app->G.isMACOSX);
  // The font name chosen in the scene state must also lead to a font file the engine knows.
  EXPECT_FALSE(eng::fonts::path_of("HelveticaNeue-Light").empty());
}

TEST(StartUp, WideScreenGetsTheWideBackground) {
  auto st = std::make_shared<MemoryStorage>();
  {
    Launch l(st, "Linux desktop", 1280, 640);  // exactly 2:1
    EXPECT_EQ(l.app->G.bgX, 570);
    EXPECT_EQ(l.app->G.bgY2, 360);
  }
  // 1290 by 640 is about 2.016 to 1, just over the limit, while exactly 2 to 1 above still gets
  // the normal picture. The width grows from 570 to 693 and `bgY2` from 360 to 437, nearly the
  // same ratio, while `bgY` stays 360.
  Launch l(st, "Linux desktop", 1290, 640);
  EXPECT_EQ(l.app->G.bgX, 693);
  EXPECT_EQ(l.app->G.bgY, 360);
  EXPECT_EQ(l.app->G.bgY2, 437);
}

TEST(StartUp, MemoryWarningIsLogged) {
  auto st = std::make_shared<MemoryStorage>();
  Launch l(st);
  // Empties the log so the message found below can only come from the event.
  eng::take_log_capture();
  l.engine->send_system_event("memoryWarning");
  EXPECT_NE(eng::take_log_capture().find("memory warning"), std::string::npos);
  // The warning stays in the log and the player sees no alert.
  EXPECT_TRUE(std::static_pointer_cast<FakeAlerts>(l.services.alerts)->shown.empty());
}

TEST(StartUp, MainMenuStandInShowsItsBackground) {
  auto st = std::make_shared<MemoryStorage>();
  Launch l(st);
  l.engine->advance(100);
  eng::testing::Driver d(*l.engine);
  auto bg = d.find("mainmenu_bg");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->width(), 570);
  EXPECT_EQ(bg->height(), 360);
  // The width and height are the same 570 by 360 that start-up logs for a normal screen, and the
  // picture sits on the horizontal centre.
  EXPECT_EQ(bg->x, sg::CX);
  EXPECT_TRUE(d.screenshot("app_startup_mainmenu.png"));
}

}  // namespace

namespace {

TEST(StartUpMusic, TheMusicFileLoadsAndPlays) {
  // Checked first, so a file that isn't there is told apart from one that can't be decoded.
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(SERENIGMA_RUNTIME_DIR) / sg::MUSIC_PATH));
  eng::take_log_capture();
  auto audio = eng::make_sdl_audio(SERENIGMA_RUNTIME_DIR);
  audio->play_music(sg::MUSIC_PATH, sg::MUSIC_CHANNEL, -1);
  std::string log = eng::take_log_capture();
  // The test judges by the log: neither failure message may appear between the two captures.
  EXPECT_EQ(log.find("could not load the music"), std::string::npos) << log;
  EXPECT_EQ(log.find("could not play the music"), std::string::npos) << log;
}

}  // namespace
