#pragma once
// The logic game "gamescreen_logic": break a secret code of N colours drawn from the
// level's K colours. The player drags balls from the palette at the bottom into the N
// holes of the newest segment of a wooden board lying on a scroll of paper; each full
// guess is scored by two coins above its segment (gold: right colour in the right place,
// silver: right colour in a wrong place) and a new segment slides in from the right. The
// board is a scrolling strip, so the older guesses stay to the left and can be dragged
// into view. The pass button reveals the code.
//
// The rules (levels, code, scoring, palette and slot places, the drop test, the sprite
// sequences) are plain functions below, tested without a scene.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/random.h"
#include "app/game_scene.h"
#include "engine/engine.h"
#include "games/logic_slots.h"
#include "games/scroll_strip.h"

namespace sg {

inline constexpr const char* LOGIC_SCENE = "gamescreen_logic";
inline constexpr const char* LOGIC_GAME = "logic";
constexpr int LOGIC_LEVELS = 15;
constexpr int LOGIC_MAX_SEGMENTS = 30;  // from round 31 on the oldest segment comes back

inline constexpr const char* LOGIC_FLOOR = "graphics/wood_floor.jpg";
inline constexpr const char* LOGIC_SEGMENT = "graphics/mmind/board.sprite.804.png";
inline constexpr const char* LOGIC_SEGMENT_SHADOW = "graphics/mmind/boardsh_sha.sprite.804.png";
inline constexpr const char* LOGIC_BALL_LARGE = "graphics/mmind/sphere.sprite.1600.png";
inline constexpr const char* LOGIC_BALL_SMALL = "graphics/mmind/sphere.sprite.21.png";
inline constexpr const char* LOGIC_BALL_SHADOW_LARGE = "graphics/mmind/spheresh_sha.sprite.1600.png";
inline constexpr const char* LOGIC_BALL_SHADOW_SMALL = "graphics/mmind/sphere_sha.sprite.32.png";
inline constexpr const char* LOGIC_COIN_SILVER = "graphics/mmind/coin_silver.sprite.24.png";
inline constexpr const char* LOGIC_COIN_GOLD = "graphics/mmind/coin_gold.sprite.24.png";
inline constexpr const char* LOGIC_COIN_SHADOW = "graphics/mmind/coin_sha.sprite.32.png";
inline constexpr const char* LOGIC_PLOP = "sound/181907__plop.mp3";
inline constexpr const char* LOGIC_WHOOSH = "sound/air_whoosh.mp3";

constexpr double LOGIC_PITCH = 50;
constexpr double LOGIC_SLIDE_MS = 500;
constexpr double LOGIC_DROP_WAIT_MS = 200;
constexpr double LOGIC_SLOT_MS_PER_POINT = 10;
constexpr double LOGIC_HOME_MS_PER_POINT = 2;
constexpr double LOGIC_FADE_MS = 200;
constexpr double LOGIC_COIN_TURN_DELAY_MS = 600;
constexpr double LOGIC_BOUNCE_DELAY_MS = 800;
constexpr double LOGIC_WIN_MS = 2500;
constexpr double LOGIC_PASS_MS = 2000;
constexpr double LOGIC_BOUNCE_STEP_MS = 150;

// ---- rules (no engine objects) ----

// The colours in the order the levels take them: a level uses the first K.
const std::vector<std::string>& logic_colours();
// 1-based index of a colour in that list; 0 for a name outside it.
int logic_colour_index(const std::string& colour);
// The frame of a colour on the ball sheets ("red" 1, "green" 2, ... "white" 10); 0 for an
// unknown name.
int sphere_frame(const std::string& colour);

struct LogicLevel {
  int n = 2;  // code length
  int k = 2;  // colours
};
// The level's N and K; a level outside 1..15 is held to the nearer end.
LogicLevel logic_level(int level);

// N colours drawn uniformly from the first K, repeats allowed.
std::vector<std::string> make_secret_code(const LogicLevel& lv, Random& rng);

struct GuessScore {
  int exact = 0;    // right colour, right place: the gold coin
  int matches = 0;  // right colour anywhere, each code position counted once
  int gold() const { return exact; }
  int silver() const { return matches - exact; }
};
// Scores a guess against the code, slot by slot: a ball in its code position counts as
// exact; each ball then takes the first unused code position of its colour.
GuessScore score_guess(const std::vector<std::string>& code, const std::vector<std::string>& guess);

// Palette x offsets from CX for k colours (2..10; others held).
std::vector<double> palette_offsets(int k);
// Palette place of colour index i (1-based) for the level on a screen.
eng::Point palette_place(const LogicLevel& lv, int i, bool is_apple, double bgX);

bool logic_large_balls(int n);  // large balls up to N = 6
// The ball's touch radius on and off the board.
double ball_hit_radius(bool large, bool in_slot);
// Where a ball's shadow sits relative to the ball.
eng::Point ball_shadow_offset(bool large);

// A drop at (bx, by) counts on the current segment (the n-th) of a board at (board_x,
// board_y) when it lies strictly inside its column, 50 wide and 200 tall.
bool drop_on_segment(double bx, double by, double board_x, double board_y, int n);
// The slot (0-based) nearest to (bx, by) among slots at the given content points; the
// first one wins a tie. Nothing when there are none.
std::optional<size_t> nearest_slot(double bx, double by, const std::vector<eng::Point>& slots);

// When the wave of the win bounce reaches the ball of slot j (1-based) of round i, the
// current round being `current`.
double bounce_delay_ms(int current, int i, int j);

// Sprite sequences of the sheets.
std::vector<eng::SpriteSequence> segment_sequences();
std::vector<eng::SpriteSequence> segment_shadow_sequences();
std::vector<eng::SpriteSequence> ball_sequences();
std::vector<eng::SpriteSequence> ball_shadow_sequences();
std::vector<eng::SpriteSequence> coin_sequences();
std::vector<eng::SpriteSequence> coin_shadow_sequences();

// ---- the scene ----

struct LogicBall {
  std::string color;  // cleared when the ball is removed
  int color_index = 0;
  bool large = true;
  eng::GroupPtr group;                   // the ball: its sprite and its hit circle
  std::shared_ptr<eng::Sprite> sp;
  std::shared_ptr<eng::Circle> hitarea;  // invisible, takes the touches
  std::shared_ptr<eng::Sprite> sh;
  double orig_x = 0, orig_y = 0;
  std::optional<int> slot;  // 0-based slot of the current segment
  bool LOCK = false;        // while it flies
  bool permaLOCK = false;   // its guess is scored
  bool on_board = false;    // in the board, else in the ball layer
  bool everslot = false;
  bool returning = false;   // flying back to its palette place
  bool removed = false;
  double distance = 0;
  double markx = 0, marky = 0;
  // The wait and the flight of a drop, cancelled when the ball is settled at once.
  eng::TimerHandle wait;
  std::vector<eng::TransitionHandle> flight;
  bool free() const { return !removed && !slot && !(returning && everslot); }
};

struct LogicSlot {
  double x = 0, y = 0;
  std::weak_ptr<LogicBall> ball;
  std::string color;  // of the last ball put there
};

struct LogicSegment {
  eng::GroupPtr group;
  std::shared_ptr<eng::Sprite> segment, coin_silver, coin_gold;
  eng::GroupPtr sh;  // the shadow group, in the board's shadow group
  std::shared_ptr<eng::Sprite> sh_segment, sh_coin_silver, sh_coin_gold;
  double sh_x = -6, sh_y = 3;
  std::vector<LogicSlot> slots;
  int first_round = 0;
};

class GamescreenLogic : public GameScene {
 public:
  GamescreenLogic();
  ~GamescreenLogic() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // The pass handler given to the pass button.
  bool reveal_code();

  // Parts, for the tests and the benchmark.
  int level() const { return level_; }
  const LogicLevel& level_info() const { return lv_; }
  int round() const { return round_; }
  bool passed() const { return passed_; }
  bool won() const { return won_; }
  int num_do_win() const { return num_do_win_; }
  const std::vector<std::string>& code() const { return code_; }
  void set_code(std::vector<std::string> code);  // tests: a chosen code
  ScrollStrip& board() { return *board_; }
  // The segment of round r (from 1); null outside the rounds so far.
  LogicSegment* segment_of(int r);
  LogicSegment* current_segment() { return segment_of(round_); }
  int num_segments_made() const { return static_cast<int>(made_.size()); }
  const std::vector<std::shared_ptr<LogicBall>>& balls() const { return balls_; }
  // The free ball of a colour (the palette's), or null.
  LogicBall* free_ball(const std::string& colour);
  eng::Group* front() const { return front_.get(); }
  // Content point of slot s (0-based) of the current segment once it has slid in.
  eng::Point slot_point(int s);

 private:
  void build_background();
  void build_board();
  std::shared_ptr<LogicBall> make_ball(const std::string& colour, int index, std::optional<eng::Point> at = {});
  bool drag_ball(const std::shared_ptr<LogicBall>& ball, eng::TouchEvent& ev);
  void release_ball(const std::shared_ptr<LogicBall>& ball);
  // After the drop's wait, the ball and its shadow fly to the target in the given time;
  // on arrival the ball is unlocked (unless its guess is scored) and `arrive` runs.
  void fly(const std::shared_ptr<LogicBall>& ball, std::function<eng::Point(const LogicBall&)> target,
           std::function<double(const LogicBall&, eng::Point)> ms, std::function<void(LogicBall&)> arrive);
  void fly_into_slot(const std::shared_ptr<LogicBall>& ball, const LogicSlot& slot);
  void fly_home(const std::shared_ptr<LogicBall>& ball);
  void settle_in_slot(LogicBall& ball, const LogicSlot& slot);
  // Moves a ball and its shadow into other groups, keeping their place on the screen.
  void move_ball(LogicBall& ball, eng::Group& balls, eng::Group& shadows);
  void to_board(LogicBall& ball);
  void to_screen(LogicBall& ball);
  void place_ball_shadow(LogicBall& ball);
  void remove_ball(LogicBall& ball);
  void stop_ball(LogicBall& ball);
  std::shared_ptr<LogicSegment> make_segment(int r);
  void next_segment(int r);
  void score_current();
  void show_coins(LogicSegment& seg, int matches, int exact);
  void finish_win();
  void bounce_balls();
  void play(const char* sound);

  int level_ = 1;
  LogicLevel lv_;
  int round_ = 1;
  bool passed_ = false, won_ = false;
  int num_do_win_ = 0;
  std::vector<std::string> code_;
  std::vector<std::shared_ptr<LogicBall>> balls_;
  std::weak_ptr<LogicBall> held_;
  std::vector<std::shared_ptr<LogicSegment>> made_;    // at most 30
  std::vector<std::shared_ptr<LogicSegment>> rounds_;  // entry r - 1: the segment of round r
  eng::GroupPtr bg_, board_layer_, ball_shadow_layer_, ball_layer_, front_;
  eng::GroupPtr board_segments_, board_ball_shadows_, board_balls_;  // inside the board
  std::unique_ptr<ScrollStrip> board_;
};

std::unique_ptr<eng::Scene> make_gamescreen_logic();

}  // namespace sg
