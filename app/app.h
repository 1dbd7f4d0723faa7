#pragma once
// The app context: the app-wide globals, the shared scene state, the device flags, the
// build settings and the engine with its services. One app per process, made by the
// start-up (app/main.h); scenes reach it through sg::app().
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/config.h"
#include "app/device.h"
#include "app/random.h"
#include "engine/engine.h"

namespace sg {

// The content area, in content points.
constexpr double DW = 480;
constexpr double DH = 320;
constexpr double CX = DW / 2;
constexpr double CY = DH / 2;

// App-wide fields, kept in memory only.
struct Globals {
  bool sgRELEASE = true;
  int sgTANGRAM_GAMES = 0;
  int sgWORDSHAPES_GAMES = 0;
  int sgSEEN_MAINMENU = 0;
  double bgX = 570, bgY = 360, bgY2 = 360;
  bool sgAMAZON = false;
  std::string sgIOS_APP_ID;
  std::string environment;
  std::string platformName;
  bool isMACOSX = false;
  std::string lvplay_url;
  std::string app_version;  // the platform's version text
};

// A piece: its board cells {row, column}; a piece set covers a board exactly once.
using Cell = std::array<int, 2>;
using Piece = std::vector<Cell>;
using PieceSet = std::vector<Piece>;

struct SceneState {
  std::vector<std::string> all_games;
  std::map<std::string, int> num_diffs;
  std::map<std::string, std::string> wo_map;
  nlohmann::json wo_diff = nlohmann::json::object();  // game -> level (from settings_game.json)
  nlohmann::json pr_diff = nlohmann::json::object();
  std::vector<std::string> workout;         // empty: practice
  std::vector<std::string> stored_workout;  // set by the daily-workout start
  int wo_game_num = 0;                      // 1-based position in `workout`
  // "bronze_shapes" -> the two caption lines under the medal.
  std::map<std::string, std::array<std::string, 2>> medal_info;
  std::vector<PieceSet> REMEMBER_pieces;
  int REMEMBER_pieces_count = 1;  // the next slot to write, from 1
  int REMEMBER_pieces_max = 4;
  std::string font_HNUL, font_HNL, font_HN, font_HNX;
  std::optional<double> mm_remember_scrollView_y;
};

class App {
 public:
  explicit App(eng::Engine& engine);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  eng::Engine& engine;
  Globals G;
  SceneState scene_state;
  Device device;
  AppSettings settings;
  // The random source every scene draws from (seeded from the clock at start-up; tests
  // may replace it).
  std::unique_ptr<Random> rng;
  // False on a build without reminders (the Mac desktop build) or without the service.
  bool has_notifications = false;
  // The player has been told in this session that settings and badges cannot be kept.
  bool told_files_not_kept = false;
  // What damaged state files were replaced (their names), and whether the
  // player has been told in this session. During start-up they are gathered, to be told
  // in one notice at its end.
  std::vector<std::string> files_reset;
  bool told_files_reset = false;
  bool starting = false;

  eng::Services& services() { return engine.services(); }
  eng::Storage& storage() { return *engine.services().storage; }
  eng::Audio& audio() { return *engine.services().audio; }
  Random& random() { return *rng; }
  // Callbacks that may run after the app is gone (alert buttons) hold this weakly.
  std::weak_ptr<int> life() const { return life_; }
  // Listener ids installed on the engine, removed with the app.
  std::vector<int> system_listeners, frame_listeners;

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The current app; only valid between start_app and reset_app.
App& app();
bool has_app();
// Makes a new app for the engine (the previous one is destroyed first).
App& make_app(eng::Engine& engine);
// Destroys the current app (before its engine goes away).
void reset_app();

// Background sizes for the whole screen in content units: more than twice as wide as high
// gives 693 x 360 (437), else 570 x 360 (360).
struct BackgroundSizes {
  double bgX, bgY, bgY2;
};
BackgroundSizes background_sizes(double actual_w, double actual_h);

// font_HNUL/HNL/HN by platform, then font_HNX and lvplay_url (desktop build first).
void choose_fonts_and_page(const Device& device, const AppSettings& settings, Globals& G, SceneState& s);

// The badge captions: "bronze_shapes" -> {"3 in a row", "on an easy level"}, ...
std::map<std::string, std::array<std::string, 2>> make_medal_info();

}  // namespace sg
