#pragma once
// The numbers game "gamescreen_conmath": three arithmetic puzzles in a row on a sheet of
// paper. Each round shows a row of empty number boxes joined by fixed operators, brackets
// where they matter, "=" and the answer; digit tiles (the puzzle's own and a few decoys)
// lie above and below the row. The player drags tiles into the boxes; a full row that
// reaches the answer wins the round. The pass lays the generated solution and counts a
// pass. After the third puzzle the result box follows.
//
// The layout rules (box and tile positions, the answer's place, which brackets are drawn)
// are plain functions below, tested without a scene; the scene builds its display objects
// from them and from the puzzles of games/numbers_puzzle.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_scene.h"
#include "engine/engine.h"
#include "games/numbers_puzzle.h"

namespace sg {

inline constexpr const char* CONMATH_SCENE = "gamescreen_conmath";
inline constexpr const char* CONMATH_GAME = "numbers";
constexpr int CONMATH_ROUNDS = 3;

constexpr double CONMATH_BOX = 40;          // box and tile size
constexpr double CONMATH_BOX_STEP = 43;     // from one box to the next
constexpr double CONMATH_SNAP = 20;         // a tile settles in a box nearer than this on both axes
constexpr double CONMATH_FLIP_FADE_MS = 1000;
constexpr double CONMATH_FLIP_AT_MS = 1300;
constexpr double CONMATH_FLIP_MS = 500;
constexpr double CONMATH_SHADOW_AFTER_MS = 300;
constexpr double CONMATH_SHADOW_FADE_MS = 400;
constexpr double CONMATH_UNLOCK_MS = 1700;
constexpr double CONMATH_INKWELL_MS = 1200;
constexpr double CONMATH_WIN_D1 = 500, CONMATH_WIN_D2 = 1700;
constexpr double CONMATH_PASS_SOLUTION_MS = 500;
constexpr double CONMATH_PASS_D1 = 800, CONMATH_PASS_D2 = 2800;
constexpr double CONMATH_CLEAR_FADE_MS = 1000, CONMATH_CLEAR_REMOVE_MS = 1500, CONMATH_CLEAR_NEXT_MS = 2500;

inline constexpr const char* CONMATH_TILE_SHEET = "graphics/tile_conmath_flip.sprite.40.png";
constexpr int CONMATH_TILE_FRAMES = 110;
constexpr int CONMATH_TILE_BACK = 110;  // the blank back, the same for every digit
inline constexpr const char* CONMATH_PENCIL = "graphics/pencil_square.40.png";
inline constexpr const char* CONMATH_QUESTION = "graphics/question_mark.40.png";
inline constexpr const char* CONMATH_TILE_SHADOW = "graphics/tablesh.500.png";
inline constexpr const char* CONMATH_EQUALS = "graphics/brush_equals.40.png";
inline constexpr const char* CONMATH_PAREN_OPEN = "graphics/brush_paren1.70.png";
inline constexpr const char* CONMATH_PAREN_CLOSE = "graphics/brush_paren2.70.png";
inline constexpr const char* CONMATH_INKWELL = "graphics/inkwell.sprite.200.png";
inline constexpr const char* CONMATH_INKWELL_SHADOW = "graphics/inkwellsh_sha.sprite.200.png";
inline constexpr const char* CONMATH_TAP = "sound/tap2.mp3";
inline constexpr const char* CONMATH_SUCCESS = "sound/success_xylo.mp3";
inline constexpr const char* CONMATH_CLINK = "sound/glass_clink.mp3";

// ---- layout rules (no engine objects) ----

// The centre x of box k (1..2n-1) of a row of n numbers: 43 points apart, the middle box
// at CX - 50.
double conmath_box_x(int k, int n);
// The start points of a round's tiles (3 to 8 of them), before shuffling: the top row at
// CY - 80 first, then the bottom row at CY + 80. Fewer than 3 or more than 8: the nearest.
std::vector<eng::Point> conmath_tile_starts(int num_tiles);
// The x of the answer group ("=" and the digits) for n numbers.
double conmath_answer_x(int n);
// The image of a brush digit 0..9 ("graphics/brush_num_<d>.50.png").
std::string conmath_digit_image(int digit);
// The image of an operator symbol, "" for another operator.
std::string conmath_operator_image(const std::string& op);
// The frames of a digit's flip sequence: the back turning over (110 down to 101), then
// the face with the digit (10d + 10 down to 10d + 1).
std::vector<int> conmath_flip_frames(int digit);
// The answer's digits when it is a whole number of one or two digits (1..99); nothing
// otherwise.
std::optional<std::vector<int>> conmath_answer_digits(int answer);

// The brackets drawn for a numset: the pairs of its bracketing that change the reading
// left to right, with the sideways shift of each operator symbol (element 2..n) that has
// a bracket on one side only.
struct ConmathBrackets {
  NumParens drawn;
  std::vector<double> symbol_shift;  // by element, from 1 (index 0 and 1 unused: 0)
};
ConmathBrackets conmath_brackets(const Numset& numset);
// The x of the opening and the closing bracket of a pair of elements {i, j}.
double conmath_paren_open_x(const std::pair<int, int>& pair, int n);
double conmath_paren_close_x(const std::pair<int, int>& pair, int n);

// ---- the scene ----

struct ConmathBox {
  int n = 1;  // its position in the row, 1..2n-1; odd positions take numbers
  bool available = true;
  int tile = -1;  // index of the tile lying in it, -1: none
  double x = 0, y = 0;
  eng::GroupPtr group;
  std::shared_ptr<eng::Image> pencil, question;
};

struct ConmathTile {
  int num = 1;
  bool fake = false;
  int home_box = -1;  // the index of its solution box (real tiles only)
  double homex = 0, homey = 0;
  int emptybox = -1;  // the index of the box it lies in, -1: none
  bool isFocus = false;
  double markx = 0, marky = 0;
  int markbox = -1;  // the box it was lifted from, -1: none
  eng::GroupPtr group;
  std::shared_ptr<eng::Sprite> rct;
  std::shared_ptr<eng::Image> shadow;
  double x() const { return group ? group->x : 0; }
  double y() const { return group ? group->y : 0; }
};

class GamescreenConmath : public GameScene {
 public:
  GamescreenConmath();
  ~GamescreenConmath() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // The pass action given to the pass button.
  bool pass_number_round();

  // For the tests and the benchmark.
  int level() const { return level_; }
  int round() const { return round_; }
  const std::vector<NumbersRound>& rounds() const { return rounds_; }
  const Numset& numset() const { return numset_; }
  const Numset& board_numset() const { return board_ns_; }
  std::vector<ConmathBox>& boxes() { return boxes_; }
  std::vector<ConmathTile>& tiles() { return tiles_; }
  eng::Group* answer_group() const { return answer_.get(); }
  const std::vector<std::shared_ptr<eng::Image>>& bracket_images() const { return paren_images_; }
  const std::vector<std::shared_ptr<eng::Image>>& symbol_images() const { return symbol_images_; }
  eng::Text* caption() const { return caption_.get(); }
  eng::Sprite* inkwell() const { return inkwell_.get(); }
  bool is_locked() const { return lock_; }
  int num_passes() const { return num_passes_; }
  int num_do_win() const { return num_do_win_; }
  eng::Group* front() const { return front_.get(); }

 private:
  void build_background();
  void make_number_round(const NumbersRound& entry);
  void build_boxes();
  void build_tiles(const std::vector<int>& decoys);
  void build_symbols_and_brackets();
  void build_answer();
  void build_caption();
  bool drag_number_tile(int index, eng::TouchEvent& ev);
  void release_tile(ConmathTile& t);
  void enter_box(ConmathTile& t, size_t box);
  void leave_box(ConmathTile& t);
  void drop_focus();
  void check_answer();
  void end_number_round(double d1, double d2);
  void hop_tiles();
  void clear_number_round(double fade_ms, double remove_ms, double next_ms);
  void show_numset_solution(double time_ms);
  void make_inkwell();

  int level_ = 1;
  int round_ = 1;
  std::vector<NumbersRound> rounds_;
  Numset numset_, board_ns_;
  std::vector<ConmathBox> boxes_;
  std::vector<ConmathTile> tiles_;
  std::vector<std::shared_ptr<eng::Image>> symbol_images_, paren_images_;
  int num_passes_ = 0;
  bool lock_ = true;
  bool round_over_ = false;  // won or passed: nothing may open the board again this round
  bool finished_ = false;    // do_win is scheduled or done
  int num_do_win_ = 0;
  eng::GroupPtr bg_, board_, tiles_layer_, front_;
  eng::GroupPtr round_board_, round_tiles_;  // this round's board objects and tiles
  eng::GroupPtr answer_;
  std::shared_ptr<eng::Text> caption_;
  std::shared_ptr<eng::Sprite> inkwell_, inkwell_shadow_;
  std::vector<std::shared_ptr<eng::Image>> blots_;
};

std::unique_ptr<eng::Scene> make_gamescreen_conmath();

}  // namespace sg
