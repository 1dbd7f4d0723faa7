#pragma once
// The main menu "mainmenu": the hub of the app. The logo, the daily-workout tile, the
// "settings" and "help" buttons and the medal of the latest badge in the left area; the
// scrolling column of game tiles along the right edge of the screen.
//
// The scene is created once and lives as long as the app. Everything it schedules holds
// the scene's view weakly (timers end when the view goes) and is kept in menu_timers and
// menu_transitions, cancelled when the scene is destroyed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/widgets/scroll_view.h"

namespace sg {

inline constexpr const char* MAINMENU_SCENE = "mainmenu";

// Times after each show "did".
inline constexpr double ROW_TIMES_MS[6] = {10, 150, 300, 450, 600, 750};
constexpr double REVEAL_MS = 850;
constexpr double MEDAL_MS = 1200;
constexpr double PROMPT_MS = 1600;
// After hide "will".
constexpr double HIDE_STEP_MS = 1300;
constexpr double LAUNCH_EFFECT_MS = 800;

constexpr double COLUMN_WIDTH = 200;
// The scrolled height of the game column: six rows 100 apart from y 45, with room for the
// last row's label.
constexpr double COLUMN_HEIGHT = 600;

// The place of a game's tile in the column (1-based position in all_games order): two to
// a row, x 50 and 150, row k at y 45 + 100 (k - 1).
eng::Point tile_place(int position);

// What the start-up prompt step asks for.
enum class StartPrompt { None, Help, Rate };
// seen: sgSEEN_MAINMENU before the step; num_plays and rated from settings_general.json.
StartPrompt start_prompt(int seen, int num_plays, bool rated);

// Clamps a remembered column offset to the column's range [min(0, view - content), 0].
double clamp_column_offset(double y, double view_height, double content_height = COLUMN_HEIGHT);

// What the tiles, the workout tile and the workout popup share with the menu.
struct MenuShared {
  eng::Engine* engine = nullptr;
  eng::WeakObj owner;  // the menu's view: a timer ends when it is gone
  std::weak_ptr<MenuShared> self;  // what callbacks hold
  std::weak_ptr<eng::Group> front;  // the menu's front group (the workout popup's home)
  // One launch per showing: locked from create to the first show "did", open from each
  // show "did", locked by an accepted tile or workout tap.
  bool launch_locked = true;
  std::vector<eng::TimerHandle> menu_timers;
  std::vector<eng::TransitionHandle> menu_transitions;

  eng::TimerHandle after(double ms, std::function<void()> fn, int iterations = 1);
  eng::TransitionHandle to(const eng::ObjPtr& obj, eng::Tween tw);
  // Enters a scene with the menu's slide-left of 800 ms.
  void launch(const std::string& scene_name);
};

class MainMenu : public eng::Scene {
 public:
  MainMenu();
  ~MainMenu() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;
  void destroy() override;
  // Escape and Return for the settings panel and its time picker; nothing else of the menu
  // answers keys.
  bool key(const std::string& key) override;

  // The reveal: arms the workout tile and every tile in the column.
  void reveal_tiles();
  void open_help();
  void open_badges();
  // The prompt step; it counts the showing in sgSEEN_MAINMENU and opens a prompt only
  // when `may_open` and the menu is on show.
  void show_start_prompts(bool may_open = true);

  MenuShared& shared() { return *shared_; }
  bool is_shown() const { return shown_; }
  // Parts, for the tests and the benchmark.
  eng::Group* back() const { return back_.get(); }
  eng::Group* front() const { return front_.get(); }
  eng::ScrollView* column() const { return column_.get(); }
  eng::Group* tile(const std::string& game) const;  // null when absent
  eng::Sprite* logo_sprite() const { return logo_sprite_.get(); }
  eng::Group* logo() const { return logo_.get(); }
  eng::Group* workout_tile() const { return gsil_.get(); }
  eng::Group* medal() const { return medal_.get(); }
  eng::Group* settings_button() const { return settings_btn_.get(); }
  eng::Group* help_button() const { return help_btn_.get(); }
  eng::Group* workout_popup() const;
  // The left area's centre x and the bottom line's y.
  double left_centre() const { return c_; }

 private:
  void make_game_column();
  void make_bottom_buttons();
  void make_logo();
  void make_medal_button(const std::string& level_name, const std::string& type);
  void build_row(int row);
  void remove_tiles();
  bool tap_bottom_button(eng::DisplayObject& button, const std::string& label);

  std::shared_ptr<MenuShared> shared_;
  eng::GroupPtr back_, front_;
  std::shared_ptr<eng::ScrollView> column_;
  std::map<std::string, std::weak_ptr<eng::Group>> tiles_;
  eng::GroupPtr logo_;
  std::shared_ptr<eng::Sprite> logo_sprite_;
  eng::GroupPtr gsil_;
  eng::GroupPtr medal_;
  eng::GroupPtr settings_btn_, help_btn_;
  double c_ = 140, bottom_y_ = 304;
  bool shown_ = false;
  int showing_ = 0;  // counts showings; a step scheduled for an earlier one does nothing
};

std::unique_ptr<eng::Scene> make_mainmenu();
// The menu scene when it exists.
MainMenu* find_mainmenu(eng::Engine& e);

}  // namespace sg
