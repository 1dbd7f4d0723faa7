#pragma once
// The planning game "gamescreen_slide": a board of track blocks with one gap. The player
// slides blocks next to the gap into it, by a tap or a drag, until the track joins the
// entry left of the top-left cell to the exit right of the bottom-right cell; then a ball
// rolls along it. A paper note shows the moves made over the minimum; undo takes back the
// last move and reset all of them. The pass takes back the player's moves and replays the
// stored solution. Either way the result box follows.
//
// The board model (data/slide) is the one source of truth: a slide changes the model at
// once and its picture follows from a queue of slides, so the path the ball rolls is
// always the model's. The layout rules (level table, cell places, digits, the ball's path)
// are plain functions below, tested without a scene.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/slide.h"
#include "app/game_scene.h"
#include "engine/engine.h"
#include "games/lock_set.h"

namespace sg {

inline constexpr const char* SLIDE_SCENE = "gamescreen_slide";
inline constexpr const char* SLIDE_GAME = "planning";

constexpr double SLIDE_PITCH_X = 55, SLIDE_PITCH_Y = 54;
constexpr double SLIDE_BLOCK = 60;
constexpr double SLIDE_MOVE_MS = 240;
constexpr double SLIDE_MOVING_TILE_MS = 270;
constexpr double SLIDE_MOVED_CLEAR_MS = 25;
constexpr double SLIDE_BUTTON_MS = 250;
constexpr double SLIDE_WIN_DELAY_MS = 500;
constexpr double SLIDE_RESULT_DELAY_MS = 1800;
constexpr double SLIDE_REPLAY_START_MS = 660;
constexpr double SLIDE_REPLAY_GAP_MS = 330;
constexpr double SLIDE_BALL_SPEED = 0.17;  // points per ms

inline constexpr const char* SLIDE_WHOOSH = "sound/184325_whoosh.mp3";
inline constexpr const char* SLIDE_SUCCESS = "sound/success.mp3";
inline constexpr const char* SLIDE_BALL = "graphics/mmind/sphere.sprite.1600.png";
inline constexpr const char* SLIDE_BALL_SHADOW = "graphics/mmind/spheresh_sha.sprite.1600.png";
inline constexpr const char* SLIDE_DIGITS = "graphics/chancery_red.png";
inline constexpr const char* SLIDE_WINROLL = "graphics/slide_winroll.sprite.400.png";
inline constexpr const char* SLIDE_WINROLL_SHADOW = "graphics/slide_winrollsh_sha.sprite.400.png";
inline constexpr const char* SLIDE_BTN_UNDO = "graphics/slide_btn.undo.sprite.500.png";
inline constexpr const char* SLIDE_BTN_RESET = "graphics/slide_btn.reset.sprite.500.png";
inline constexpr const char* SLIDE_BTN_SHADOW = "graphics/slide_btnsh_sha.sprite.500.png";

// ---- rules (no engine objects) ----

struct SlideTuple {
  int w = 3, h = 3, m = 2, d = 0, s = 2;
};
// The level's three tuples (3 x 3, 4 x 3, 4 x 4); levels outside 1..15 take the nearest.
std::vector<SlideTuple> slide_level_tuples(int level);
// The ball's colour at a level ("white" ... "black").
std::string slide_ball_colour(int level);
// The sheet frame of a ball colour (1..10; 10 for an unknown colour).
int slide_ball_frame(const std::string& colour);
// "graphics/slide_tile.<code>.240.png".
std::string slide_tile_image(const std::string& code);
// A cell's centre in the board group.
eng::Point slide_cell_point(int x, int y);
// The board group's place: the middle of cells 1..W x 1..H at the screen centre.
eng::Point slide_board_origin(int w, int h);
// The x of the two digits of a count of 10 to 99, by its tens digit.
std::pair<double, double> slide_two_digit_x(int tens);
// The step time of an undo or reset of n moves: min(240, max(10, 1000 / n)).
double slide_undo_step_ms(int n);
// The points the ball rolls through for the traced cells (entry stub first, exit stub
// last), in the board group's frame, the corners of curves rounded by quarter circles.
std::vector<eng::Point> slide_ball_points(const std::vector<data::Cell>& cells, int w, int h);

// ---- the scene ----

struct SlideBlockObj {
  std::string tile_type;
  int _x = 1, _y = 1;  // its cell, as the model has it
  bool moved = false;
  bool falling = true;  // still dropping into place at the start
  bool isFocus = false;
  double markx = 0, marky = 0;
  int gap_dx = 0, gap_dy = 0;  // the side of the gap found when the drag began (0, 0: none)
  std::shared_ptr<eng::Image> img;
  std::shared_ptr<eng::Image> sh;
  double sh_x = SLIDE_PITCH_X / 33, sh_y = SLIDE_PITCH_Y / 33;
};

class GamescreenSlide : public GameScene {
 public:
  GamescreenSlide();
  ~GamescreenSlide() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // The pass action given to the pass button.
  bool pass();
  // The undo and reset buttons' taps.
  bool tap_undo(bool one);

  // For the tests and the benchmark.
  int level() const { return level_; }
  const SlideTuple& tuple() const { return tuple_; }
  bool started() const { return started_; }
  const data::SlideBoard& board() const { return board_; }
  int min_moves() const { return min_moves_; }
  int shown_count() const { return shown_count_; }
  bool under_limit() const { return under_limit_; }
  bool is_showing_solution() const { return is_showing_solution_; }
  const std::vector<int>& move_history() const { return move_history_; }
  const LockSet& locks() const { return locks_; }
  size_t queued_slides() const { return slide_queue_.size(); }
  int num_do_win() const { return num_do_win_; }
  bool ball_rolling() const { return ball_rolling_; }
  std::vector<SlideBlockObj>& blocks() { return blocks_; }
  // The block at a cell, -1 for the gap or a cell off the board.
  int block_at(int x, int y) const;
  data::Cell gap() const { return gap_; }
  eng::Group* board_group() const { return board_group_.get(); }
  eng::Group* ball() const { return ball_.get(); }
  eng::Sprite* moves_txt() const { return moves_txt_.get(); }
  eng::Sprite* moves_txt1() const { return moves_txt1_.get(); }
  eng::Sprite* moves_txt2() const { return moves_txt2_.get(); }
  eng::Sprite* undo_button() const { return undo_btn_.get(); }
  eng::Sprite* reset_button() const { return reset_btn_.get(); }
  eng::Group* front() const { return front_.get(); }

  // A block's move, as a tap makes it (not forced) or the game makes it (forced).
  void move_block(int index, bool forced, double ms = SLIDE_MOVE_MS);

 private:
  void build_background();
  void start_game();
  void build_board();
  void build_note();
  void build_buttons();
  void build_ball();
  void sort_blocks();
  bool tap_block(int index);
  bool drag_block(int index, eng::TouchEvent& ev);
  bool swap(data::Cell a, data::Cell b, double ms);
  void queue_slide(int index, double ms);
  void play_next_slide();
  // True while a slide of the block is playing or waits in the queue.
  bool is_sliding(int index) const;
  void show_move_count(int n, const std::string& style);
  double undo_moves(std::vector<int>& list, double ms, bool one);
  void count_down(size_t len, double dt);
  void win_sequence();
  void roll_ball();
  void roll_to(size_t i);
  void replay_step(data::Cell gap, int k, double ms);

  int level_ = 1;
  SlideTuple tuple_;
  bool started_ = false;
  data::SlideBoard board_;
  int min_moves_ = 0;
  data::Cell gap_;
  std::map<std::string, int> block_index_;  // cell "x_y" to the block lying there
  std::vector<SlideBlockObj> blocks_;
  std::vector<int> move_history_;
  int shown_count_ = 0;
  bool under_limit_ = true;
  bool is_showing_solution_ = false;
  bool won_ = false;           // the path is complete: the win sequence has begun
  bool roll_waiting_ = false;  // the ball waits for the queued slides to end
  bool ball_rolling_ = false;
  bool finished_ = false;      // do_win is scheduled or done
  int num_do_win_ = 0;
  LockSet locks_;
  struct Slide {
    int block;
    double ms;
  };
  std::deque<Slide> slide_queue_;
  bool slide_playing_ = false;
  std::vector<eng::Point> ball_points_;
  eng::GroupPtr back_, bg_, shadows_, board_group_, puzzle_, frame_, ball_group_, front_;
  eng::GroupPtr ball_;
  std::shared_ptr<eng::Sprite> ball_sprite_, ball_shadow_, wroll_, wroll_sh_;
  std::shared_ptr<eng::Sprite> moves_txt_, moves_txt1_, moves_txt2_;
  std::shared_ptr<eng::Sprite> undo_btn_, undo_sh_, reset_btn_, reset_sh_;
};

std::unique_ptr<eng::Scene> make_gamescreen_slide();

}  // namespace sg
