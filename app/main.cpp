// Start-up: builds the app-wide state, makes sure the four state files exist and hold every
// key of this version, sets up audio, analytics and the reminders, and enters the main menu.
#include "app/main.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/audio.h"
#include "app/catalog.h"
#include "app/reminder.h"
#include "app/state_files.h"
#include "engine/asset_dir.h"
#include "engine/cli.h"
#include "engine/log.h"
#include "engine/services_desktop.h"

namespace sg {

namespace {

void step_log(const std::string& text) { eng::log_line("start-up: " + text); }

std::string local_time_text(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

// Resident memory in MB, for the debug readout.
double resident_mb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void add_debug_aids(App& a) {
  if (a.G.sgRELEASE || a.device.isWindowsPhone) return;
  auto readout = eng::new_text(&a.engine.top(), "", a.scene_state.font_HN, 10);
  readout->x = CX;
  readout->y = 8;
  readout->name = "debug_memory";
  std::weak_ptr<eng::Text> weak = readout;
  a.frame_listeners.push_back(a.engine.add_frame_listener([weak](double) {
    if (auto t = weak.lock()) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "memory %.1f MB", resident_mb());
      t->set_text(buf);
    }
  }));
  step_log("debug aids on");
}

}  // namespace

eng::AlertStyle app_alert_style() {
  eng::AlertStyle st;
  // The fonts the start-up chose (before it, the names it will choose on this platform).
  if (has_app() && !app().scene_state.font_HNL.empty()) {
    const SceneState& s = app().scene_state;
    st.title_font = s.font_HNL;
    st.text_font = s.font_HNL;
    st.button_font = s.font_HNUL;
  } else {
    st.title_font = st.text_font = "HelveticaNeue-Light";
    st.button_font = "HelveticaNeue-UltraLight";
  }
  st.title_size = 20;
  st.text_size = 13;
  st.button_size = 18;
  // As the "are you sure?" dialog: brown writing on paper, pink plates.
  st.title_color = eng::Color::rgb255(92, 64, 45);
  st.text_color = eng::Color::rgb255(92, 64, 45);
  st.button_color = eng::Color::rgb255(58, 38, 26);
  st.paper_image = "graphics/paper_bg.360.jpg";
  st.shadow_image = "graphics/paper_shadow.330.png";
  st.button_plates = {"graphics/mainmenu/button_bg3.png", "graphics/mainmenu/button_bg1.png"};
  st.plate_tint = eng::Color::rgb255(255, 196, 206);
  st.plate_alpha = 0.5;
  st.width = 300;
  st.dim_alpha = 0.25;
  return st;
}

void install_in_app_alerts(eng::Engine& engine, eng::Launcher launch) {
  auto alerts = eng::make_in_app_alerts(engine, app_alert_style);
  engine.services().alerts = alerts;
  std::weak_ptr<eng::Alerts> weak = alerts;
  engine.services().links = eng::make_desktop_links(std::move(launch), [weak](const std::string& url) {
    if (auto al = weak.lock()) al->show("Serenigma", std::string(LINK_FAILED_TEXT) + "\n" + url, {"OK"});
  });
}

void tell_files_not_kept(App& a, const std::string& file_name) {
  eng::log_line("state files: " + file_name + " in " + a.storage().folder() + " cannot be kept" +
                (a.told_files_not_kept ? "" : "; telling the player"));
  if (a.told_files_not_kept) return;
  a.told_files_not_kept = true;
  if (auto& alerts = a.services().alerts) alerts->show(FILES_NOT_KEPT_TITLE, FILES_NOT_KEPT_TEXT, {"OK"});
}

namespace {

// How the player calls a state file; the file name for one it does not know.
struct FileLabel {
  std::string text;
  bool plural;
};
FileLabel label_of(const std::string& file_name) {
  static const std::map<std::string, FileLabel> labels = {
      {GENERAL_FILE, {"your settings", true}},
      {NOTIFICATIONS_FILE, {"your reminder settings", true}},
      {GAME_FILE, {"your difficulty levels", true}},
      {BADGES_FILE, {"your badges", true}},
      {eng::NOTIFICATIONS_FILE, {"the reminder schedule", false}},
      {WORDS_REMEMBER_FILE, {"the list of recent words", false}},
  };
  auto it = labels.find(file_name);
  return it != labels.end() ? it->second : FileLabel{file_name, false};
}

}  // namespace

std::string files_reset_text(const std::vector<std::string>& file_names) {
  std::string list;
  for (size_t k = 0; k < file_names.size(); ++k)
    list += (k == 0 ? "" : k + 1 == file_names.size() ? " and " : ", ") + label_of(file_names[k]).text;
  if (!list.empty()) list[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(list[0])));
  const bool one = file_names.size() == 1;
  const bool plural = !one || (!file_names.empty() && label_of(file_names[0]).plural);
  return list + " could not be read and " + (plural ? "were" : "was") + " reset. A copy of " +
         (one ? "the damaged file" : "each damaged file") + " was kept in the app's data folder.";
}

namespace {

void show_files_reset(App& a) {
  if (a.told_files_reset || a.files_reset.empty()) return;
  a.told_files_reset = true;
  eng::log_line("state files: telling the player what was reset");
  if (auto& alerts = a.services().alerts) alerts->show(FILES_RESET_TITLE, files_reset_text(a.files_reset), {"OK"});
}

}  // namespace

void tell_file_reset(App& a, const std::string& file_name) {
  if (a.told_files_reset) return;
  if (std::find(a.files_reset.begin(), a.files_reset.end(), file_name) == a.files_reset.end())
    a.files_reset.push_back(file_name);
  if (!a.starting) show_files_reset(a);
}

void on_system_event(App& a, const std::string& type) {
  if (type == "start") {
    a.G.sgTANGRAM_GAMES = 0;
    update_general(a.storage(), [](nlohmann::json& g) { g["num_plays"] = g["num_plays"].get<int>() + 1; });
  } else if (type == "resume") {
    refresh_notifications(a);
    update_general(a.storage(), [](nlohmann::json& g) { g["num_plays"] = g["num_plays"].get<int>() + 1; });
    a.G.sgSEEN_MAINMENU = 0;
  } else if (type == "memoryWarning") {
    eng::log_line("memory warning");
    if (!a.G.sgRELEASE && a.services().alerts)
      a.services().alerts->show("memory warning", "memory warning", {"OK", "Cancel"});
  }
}

App& start_app(eng::Engine& engine, const SceneList& scene_list) {
  // 1. Modules: storage, device flags, analytics, scenes, utilities.
  App& a = make_app(engine);
  a.settings = app_settings();
  eng::PlatformInfo info = engine.services().platform ? engine.services().platform->info() : eng::PlatformInfo{};
  a.device = device_from(info);
  for (const auto& [name, file] : a.settings.fonts) {
    if (!std::filesystem::exists(file)) eng::log_line("start-up: font file " + file + " of " + name + " is missing");
    eng::fonts::register_font(name, file);
  }
  if (!engine.scenes().is_registered("mainmenu")) {
    if (scene_list)
      scene_list(engine.scenes());
    else
      step_log("no scene list given");
  }
  step_log("modules loaded");

  // 2. Local date, time and time zone.
  std::string tz = engine.services().platform ? engine.services().platform->timezone_name() : "unknown";
  step_log("local time " + local_time_text(engine.wall_time()) + ", time zone " + tz);

  // 3. App-wide globals and the version.
  Globals& G = a.G;
  G.sgRELEASE = a.settings.release;
  G.sgTANGRAM_GAMES = G.sgWORDSHAPES_GAMES = G.sgSEEN_MAINMENU = 0;
  G.app_version = info.app_version;
  step_log("version " + G.app_version);

  // 4. Background sizes and platform facts.
  SceneState& s = a.scene_state;
  s.mm_remember_scrollView_y.reset();
  BackgroundSizes bg = background_sizes(engine.actual_content_width(), engine.actual_content_height());
  G.bgX = bg.bgX;
  G.bgY = bg.bgY;
  G.bgY2 = bg.bgY2;
  // A window of any shape shows no more than the backgrounds cover; past that it stays black.
  engine.set_screen_limit(G.bgX, G.bgY);
  G.sgAMAZON = info.target_store == "amazon";
  G.sgIOS_APP_ID = a.settings.ios_app_id;
  G.environment = info.environment;
  G.platformName = info.platform_name;
  G.isMACOSX = G.environment == "device" && G.platformName == "Mac OS X";
  step_log("background " + std::to_string(static_cast<int>(G.bgX)) + "x" + std::to_string(static_cast<int>(G.bgY)) +
           " (" + std::to_string(static_cast<int>(G.bgY2)) + ")");

  // 5. Fonts and the maker's page.
  choose_fonts_and_page(a.device, a.settings, G, s);
  step_log("platform " + G.platformName + ", environment " + G.environment + ", model " + info.model +
           ", store " + info.target_store + (a.device.isApple ? ", Apple" : "") + (a.device.is_iPad ? ", iPad" : "") +
           (a.device.isAndroid ? ", Android" : "") + (a.device.isWindowsPhone ? ", Windows Phone" : "") +
           (G.isMACOSX ? ", desktop build" : ""));

  // 6. The screen stays on.
  if (auto& p = engine.services().platform) p->set_idle_timer(false);
  step_log("idle timer off");

  // 7. The general, reminder and difficulty files. What interrupted saves left behind goes
  //    first, and the player hears once when a file cannot be read or saved.
  eng::Storage& storage = a.storage();
  storage.remove_temporaries(
      {GENERAL_FILE, NOTIFICATIONS_FILE, GAME_FILE, BADGES_FILE, eng::NOTIFICATIONS_FILE, WORDS_REMEMBER_FILE});
  a.starting = true;
  {
    App* ap = &a;
    eng::set_state_notice_hook([ap](eng::StateNotice kind, const std::string& file) {
      if (kind == eng::StateNotice::Reset)
        tell_file_reset(*ap, file);
      else
        tell_files_not_kept(*ap, file);
    });
  }
  ensure_general(storage, G.app_version);
  nlohmann::json notif = ensure_notifications(storage);
  nlohmann::json game = ensure_game(storage);
  step_log("settings files ready");

  // 8. Random source from the clock, in whole seconds.
  a.rng = std::make_unique<SeededRandom>(static_cast<uint64_t>(engine.wall_time()));
  step_log("random seeded");

  // 9. The framework; it brings the notification service except on the desktop Mac build.
  a.has_notifications = !G.isMACOSX && engine.services().notifications != nullptr;
  step_log(std::string("framework loaded, reminders ") + (a.has_notifications ? "available" : "not available"));

  // 10-13. Audio session, status bar, reserved channels, music stream.
  eng::Audio* audio = engine.services().audio.get();
  if (audio) audio->set_mix_with_others(true);
  step_log("audio mixes with other programs");
  if (auto& p = engine.services().platform) p->set_status_bar_hidden(true);
  step_log("status bar hidden");
  if (audio) audio->reserve_channels(UNRESERVED_CHANNEL - 1);
  step_log("channels 1-8 reserved");
  step_log(std::string("music stream ") + MUSIC_PATH);

  // 14. The badges file.
  ensure_badges(storage);
  step_log("badges file ready");

  // 15. The shared scene state.
  s.REMEMBER_pieces.assign(4, PieceSet{});
  s.REMEMBER_pieces_count = 1;
  s.REMEMBER_pieces_max = 4;
  s.all_games = ALL_GAMES;
  s.num_diffs = NUM_DIFFS;
  s.workout.clear();
  s.wo_map = WO_MAP;
  s.wo_diff = nlohmann::json::object();
  s.pr_diff = nlohmann::json::object();
  s.medal_info = make_medal_info();
  step_log("scene state built");

  // 16-17. Volumes and the music.
  nlohmann::json general = load_general(storage);
  if (audio) {
    apply_volumes(*audio, general);
    step_log("volumes set: sound " + general["sound_volume"].dump() + ", music " + general["music_volume"].dump());
    audio->play_music(MUSIC_PATH, MUSIC_CHANNEL, -1);
  }
  step_log("music playing");

  // 18. Analytics.
  std::optional<nlohmann::json> is_default;
  if (notif.contains("is_default_notifications")) is_default = notif["is_default_notifications"];
  std::string param = default_notifications_param(is_default);
  if (auto& an = engine.services().analytics)
    an->init(G.sgRELEASE, a.settings.analytics_test_id, a.settings.analytics_prod_id, !G.sgRELEASE,
             nlohmann::json{{"default_notifications", param}});
  step_log("analytics started, default_notifications " + param);

  // 19. Difficulty entries of later games.
  upgrade_game(storage, game);
  step_log("difficulty file ready");

  // 20. Reminders.
  refresh_notifications(a);
  step_log("reminders refreshed");

  // 21. System events and the memory warning.
  App* ap = &a;
  a.system_listeners.push_back(engine.add_system_listener([ap](const std::string& type) { on_system_event(*ap, type); }));
  step_log("system events handled");

  // 22. Debug aids (off in the shipped build).
  add_debug_aids(a);

  // 23. The main menu.
  step_log("entering mainmenu");
  eng::SceneOptions opts;
  opts.effect = eng::Effect::None;
  engine.scenes().go_to("mainmenu", opts);
  // What start-up found damaged and replaced, told once over the menu.
  a.starting = false;
  show_files_reset(a);
  return a;
}

int run_app(int argc, char** argv, const SceneList& scene_list) {
  eng::LaunchOptions lo;
  std::string message;
  if (!eng::parse_launch_options(argc, argv, lo, &message)) {
    if (lo.help_requested || lo.version_requested) {
      std::cout << message;
      return 0;
    }
    std::cerr << message << "\n";
    return 2;
  }
  eng::DesktopOptions dopts;
  dopts.data_dir = lo.data_dir.empty() ? eng::default_data_dir() : lo.data_dir;
  dopts.model = lo.model;
  dopts.app_name = app_settings().display_name.empty() ? "Serenigma" : app_settings().display_name;
  std::error_code ec;
  std::filesystem::create_directories(dopts.data_dir, ec);
  eng::set_log_file(dopts.data_dir + "/serenigma.log");
  // Without its pictures the app would open a black window: it stops and says where it looked.
  const std::vector<std::string> looked_in = eng::asset_dir_candidates(eng::program_dir());
  const std::vector<std::string> needed = {"graphics", "sound", "music", "data"};
  dopts.program_dir = eng::find_asset_dir(looked_in, needed);
  if (dopts.program_dir.empty()) {
    // One log line a folder: a log line never holds a line break of its own.
    std::istringstream lines(eng::missing_assets_message(looked_in, needed));
    for (std::string line; std::getline(lines, line);) eng::log_line(line);
    return 1;
  }

  eng::EngineConfig cfg = engine_config_for(content_config());
  cfg.asset_dir = dopts.program_dir;
  cfg.title = dopts.app_name;
  cfg.window_w = lo.window_w;
  cfg.window_h = lo.window_h;
  cfg.fullscreen = lo.fullscreen;
  cfg.renderer = lo.renderer;
  double scale = static_cast<double>(lo.window_w) / cfg.content_w;
  if (static_cast<double>(lo.window_h) / cfg.content_h < scale) scale = static_cast<double>(lo.window_h) / cfg.content_h;
  eng::Services services = eng::make_desktop_services(dopts, scale);

  int rc = 0;
  if (lo.headless) {
    auto engine = eng::Engine::create_headless(cfg, services, std::time(nullptr));
    install_in_app_alerts(*engine);
    start_app(*engine, scene_list);
    rc = eng::render_screenshot(*engine, lo);
    reset_app();
  } else {
    auto engine = eng::Engine::create_window(cfg, services);
    if (!engine) return 1;
    install_in_app_alerts(*engine);
    start_app(*engine, scene_list);
    rc = engine->run();
    reset_app();
  }
  return rc;
}

}  // namespace sg
