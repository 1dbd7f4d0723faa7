#pragma once
// The memory2 game "gamescreen_memory2": an N x N board of two-sided discs. In each of
// three rounds the player taps a paper note to see the round's pattern (some discs turn to
// their other face for three seconds), then taps the same discs; once as many are chosen
// as the pattern has, the round is judged: missed discs are revealed and wrong ones
// crossed. A round may be passed instead. After the third round the result box follows.
//
// The rules (level table, board geometry, patterns, judging) are plain functions below,
// tested without a scene; the scene builds its display objects from them and guards its
// inputs with a lock set.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/random.h"
#include "app/game_scene.h"
#include "engine/engine.h"
#include "games/lock_set.h"

namespace sg {

inline constexpr const char* MEMORY2_SCENE = "gamescreen_memory2";
inline constexpr const char* MEMORY2_GAME = "memory2";
constexpr int MEMORY2_LEVELS = 15;

inline constexpr const char* MEMORY2_DISC_SHEET = "graphics/memory2/reversi.sprite.630.png";
inline constexpr const char* MEMORY2_LARGE_DISC_SHEET = "graphics/memory2/reversi_large.sprite.630.png";
inline constexpr const char* MEMORY2_SHADOW_SHEET = "graphics/memory2/reversish_sha.sprite.630.png";
inline constexpr const char* MEMORY2_CROSS_SHEET = "graphics/xx4.png";
inline constexpr const char* MEMORY2_BOARD = "graphics/memory2/reversi_board.1600.png";
inline constexpr const char* MEMORY2_PAPER = "graphics/memory2/reversi_paper.800.png";
inline constexpr const char* MEMORY2_PAPER_SHADOW = "graphics/memory2/reversi_papersh.800.png";
inline constexpr const char* MEMORY2_FLOOR = "graphics/wood_floor.jpg";
inline constexpr const char* MEMORY2_TABLE_SHADOW = "graphics/tablesh.500.png";
inline constexpr const char* MEMORY2_TILE_SOUND = "sound/tile2.mp3";
inline constexpr const char* MEMORY2_CROSS_SOUND = "sound/paint_stroke.mp3";
inline constexpr const char* MEMORY2_SUCCESS = "sound/success.mp3";

// The sheets' frames in the plain files' pixels (the sprites are drawn at the tile's size).
constexpr int MEMORY2_DISC_FRAME_W = 40, MEMORY2_DISC_FRAME_H = 44;
// Tiles larger than the disc frame take their discs from a sheet of twice the frame size.
constexpr int MEMORY2_LARGE_DISC_FRAME_W = 80, MEMORY2_LARGE_DISC_FRAME_H = 88;
constexpr int MEMORY2_SHADOW_FRAME = 60;
constexpr int MEMORY2_CROSS_FRAME_W = 45, MEMORY2_CROSS_FRAME_H = 40;
constexpr int MEMORY2_SHEET_FRAMES = 48, MEMORY2_SHEET_COLUMNS = 8, MEMORY2_CROSS_FRAMES = 8;

// Timeline of a round (ms).
constexpr double MEMORY2_BUTTON_IN_DELAY = 200;     // after the round starts
constexpr double MEMORY2_BUTTON_FADE = 200;
constexpr double MEMORY2_PLAY_DELAY = 500;          // from the show-pattern tap to the showing
constexpr double MEMORY2_SHOW_AT = 650;             // from the showing's start: the pattern turns up
constexpr double MEMORY2_SHOW_FOR = 3000;           // ... and stays up this long
constexpr double MEMORY2_CAPTION_AT = 600, MEMORY2_CAPTION_FADE = 250, MEMORY2_CAPTION_STAY = 2500;
constexpr double MEMORY2_JUDGE_DELAY = 500;         // from the last choice to the judgement
constexpr double MEMORY2_CROSS_AT = 500, MEMORY2_MISSED_AT = 1000;
constexpr double MEMORY2_CROSS_FADE_AT = 2900, MEMORY2_CROSS_FADE = 200;
constexpr double MEMORY2_ALL_BACK_AT = 3000;
constexpr double MEMORY2_NEXT_WON = 2500, MEMORY2_NEXT_LOST = 3400;
constexpr double MEMORY2_LAST_ROUND_WIN_DELAY = 2500;  // from the last judgement to do_win
constexpr double MEMORY2_PASS_REVEAL_AT = 500, MEMORY2_PASS_BACK_AT = 3000;
constexpr double MEMORY2_PASS_NEXT = 1000, MEMORY2_PASS_WIN_AT = 3500;
constexpr double MEMORY2_FLIP_MS = 260, MEMORY2_SPIN_MS = 2000, MEMORY2_CROSS_MS = 550;

// Lock names.
inline constexpr const char* LOCK_SHOW_PATTERN = "show_pattern";
inline constexpr const char* LOCK_CHECK_FOR_WIN = "check_for_win";
inline constexpr const char* LOCK_PASS = "pass";

// ---- rules (no engine objects) ----

// A level's board size and the pattern size of each round.
struct Memory2Level {
  int N = 3;
  std::vector<int> LEN_PATTERNS = {4, 4, 4};
};
// Level 1..15 (out of range: clamped, logged).
Memory2Level memory2_level(int level);

// The board's geometry for N (points).
struct Memory2Geometry {
  int N = 0;
  int tile = 0;                  // tile size; also selects the art size
  double pitch_x = 0, pitch_y = 0;
  double shadow_dx = 0, shadow_dy = 0;
  double offset_y = 0;           // of the whole grid, from the screen centre
};
// N = 2..8; nothing for any other size.
std::optional<Memory2Geometry> memory2_geometry(int N);
// The centre of the tile in column c and row r (1-based), relative to the screen centre.
eng::Point memory2_tile_offset(const Memory2Geometry& g, int c, int r);
// Tile number n (1..N*N, row by row from the top left) to {column, row}, and back.
std::array<int, 2> memory2_column_row(int N, int n);
int memory2_tile_number(int N, int c, int r);

// Drawn frame sizes for a tile size: the disc (tile x floor(1.1 tile)), its shadow
// (floor(1.5 tile) square) and the cross.
std::array<double, 2> memory2_disc_size(int tile);
// The disc sheet for a tile size: the smallest whose frames are at least the disc's size.
eng::SpriteSheet memory2_disc_sheet(int tile);
double memory2_shadow_size(int tile);
std::array<double, 2> memory2_cross_size(int tile);

// One list of tile numbers per round: the first LEN_PATTERNS[i] numbers of a fresh random
// ordering of 1..N*N (distinct within a round; rounds drawn independently). A length above
// N*N is cut to N*N (logged).
std::vector<std::vector<int>> make_round_patterns(int N, const std::vector<int>& lens, Random& rng);

// The judgement of a round's choice against its pattern. Missed: pattern tiles not chosen;
// wrong: chosen tiles not in the pattern; both in number order. Won: every chosen tile is
// in the pattern and as many were chosen as the pattern has.
struct Memory2Judgement {
  std::vector<int> missed, wrong;
  bool won = false;
};
Memory2Judgement judge_round(const std::vector<int>& chosen, const std::vector<int>& pattern);

// The caption of a shown pattern: "round 2 of 3".
std::string memory2_round_caption(int round, int rounds);

// What the game hands to do_win.
nlohmann::json memory2_result(int num_passes, int num_wins, int num_loses, int num_rounds);

// ---- the scene ----

struct Memory2Tile {
  int n = 0, column = 0, row = 0;
  bool flipped = false;  // true while it shows its other face
  eng::GroupPtr group;
  std::shared_ptr<eng::Sprite> shadow, disc, cross;
  std::shared_ptr<eng::Rect> hit;
};

class GamescreenMemory2 : public GameScene {
 public:
  GamescreenMemory2();
  ~GamescreenMemory2() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // The operations of the game; the tap handlers call them.
  void make_patterns();
  bool tap_show_pattern();
  bool tap_tile(int n);
  bool pass_round();

  // Parts, for the tests and the benchmark.
  int level() const { return level_; }
  int N() const { return N_; }
  const std::vector<int>& LEN_PATTERNS() const { return len_patterns_; }
  const Memory2Geometry& geometry() const { return geom_; }
  const std::vector<std::vector<int>>& round_patterns() const { return round_patterns_; }
  int round_num() const { return round_num_; }
  const std::vector<int>& chosen() const { return chosen_; }
  int num_passes() const { return num_passes_; }
  int num_wins() const { return num_wins_; }
  int num_loses() const { return num_loses_; }
  int num_do_win() const { return num_do_win_; }
  const LockSet& locks() const { return locks_; }
  std::vector<Memory2Tile>& tiles() { return tiles_; }
  Memory2Tile* tile(int n);
  eng::Group* front() const { return front_.get(); }
  eng::Group* show_pattern_button() const { return button_.get(); }
  eng::Text* puzzle_num() const { return caption_.get(); }

 private:
  void build_background();
  void build_board();
  void build_button();
  void start_round();
  void play_pattern(int r);
  void check_round(int r);
  void next_round(double delay);
  void finish(double delay);
  // Turns a tile to its other face (true) or back to its first face; nothing when it
  // already shows that face. Returns whether it turned.
  bool flip_tile(Memory2Tile& t, bool to_other, bool sound);
  void spin_tile(Memory2Tile& t);
  // Turns the numbered tiles to the given face, the tile sound with the first turn only.
  void turn_tiles(const std::vector<int>& numbers, bool to_other);
  void flip_all_back();
  void fade_button(double alpha, double delay);
  // A timer of the round under way: it does nothing once another round has started.
  eng::TimerHandle after(double ms, std::function<void()> fn);
  // A timer that may act in a later round (the start of the next round, the result box).
  eng::TimerHandle after_any(double ms, std::function<void()> fn);

  int level_ = 3, N_ = 3;
  std::vector<int> len_patterns_;
  Memory2Geometry geom_;
  std::vector<std::vector<int>> round_patterns_;
  int round_num_ = 0;
  int round_serial_ = 0;  // counts the rounds started
  bool started_ = false;  // the patterns are drawn
  std::vector<int> chosen_;
  int num_passes_ = 0, num_wins_ = 0, num_loses_ = 0;
  LockSet locks_;
  bool pattern_asked_ = false;  // the show-pattern note was tapped (or the round passed)
  bool finished_ = false;       // do_win is scheduled or done
  int num_do_win_ = 0;
  int pressed_tile_ = 0;        // the tile the touch under way began on
  std::vector<Memory2Tile> tiles_;
  eng::GroupPtr back_, bg_, board_, front_, button_;
  std::shared_ptr<eng::Text> caption_;
  eng::TransitionHandle button_fade_;
  // The showing's pending steps (a pass cancels them).
  std::vector<eng::TimerHandle> showing_;
};

std::unique_ptr<eng::Scene> make_gamescreen_memory2();

}  // namespace sg
