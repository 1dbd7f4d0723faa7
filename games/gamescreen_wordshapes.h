#pragma once
// The wordshapes game "gamescreen_wordshapes": a board of rows x cols letters on a slate,
// every row a word drawn from the word list of its length, cut into wooden pieces by the
// piece generator that the shapes game uses (with the same ring of recent piece sets).
// The pieces carry their letters and lie around the empty board; the player drags them
// back. The game is won when every piece lies where it was cut; a pass glides every piece
// home. Either way the result box follows.
//
// Cells, bounds, border codes, snapping and the board test are the shapes game's layout
// rules at this game's cell size; the rules of this game (levels, cell and letter sizes,
// the tray slots, where the leaves lie) are plain functions below.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/piece_scene.h"
#include "engine/engine.h"
#include "games/gamescreen_tangram.h"
#include "games/pieces.h"

namespace sg {

inline constexpr const char* WORDSHAPES_SCENE = "gamescreen_wordshapes";
inline constexpr const char* WORDSHAPES_GAME = "wordshapes";

constexpr double WORDSHAPES_GLIDE_MS = 650;
constexpr double WORDSHAPES_WIN_DELAY_MS = 2000;
constexpr double WORDSHAPES_PASS_FLASH_MS = 650 + 400;
constexpr double WORDSHAPES_PASS_WIN_MS = 650 + 2000;
constexpr int WORDSHAPES_NUM_LEAVES = 30;
constexpr double WORDSHAPES_LEAF_DRIFT_MS = 7000;
constexpr double WORDSHAPES_LEAF_FIRST_MS = 10000;
constexpr double WORDSHAPES_LEAF_AGAIN_MS = 60000;

inline constexpr const char* WORDSHAPES_WOOD = "graphics/wood36_seamless.jpg";
inline constexpr const char* WORDSHAPES_SLATE = "graphics/slate.1000.png";
inline constexpr const char* WORDSHAPES_GRASS = "graphics/GrassLarge3.jpg";

// ---- rules (no engine objects) ----

struct WordshapesLevel {
  int rows = 4, cols = 5;
  int min_size = 4;   // the level's minimum piece size, before level 3's rule
};
// Levels 1..10 (out of range: the nearest, logged).
WordshapesLevel wordshapes_level(int level);
// Level 3 cuts pieces of at least 5 cells while fewer than four wordshapes games have been
// created since the launch (the count includes the game being made), else 4 or 5 at random.
int wordshapes_min_size(int level, int wordshapes_games, Random& rng);
// The cell size for a board: 40 when rows and cols are below 5, 30 when below 8, else 22.
double wordshapes_cell_size(int rows, int cols);
// The letter size for a cell size: 24, 18, 14 or 10.
int wordshapes_letter_size(double s);
// "graphics/wordshapes/ltr_<LETTER>.<size>.png" for a lower-case letter.
std::string wordshapes_letter_image(char letter, int size);

// The tray slot points for n pieces around a rows x cols board of cells of size s: the
// column left of the board, the column right of it, the row below and the row above
// (22 slots for 22 pieces or more).
std::vector<eng::Point> wordshapes_tray_slots(int n, int rows, int cols, double s);

// Where piece k (from 1) is centred: its slot, 1 + ((k - 1) mod the number of slots); a
// piece that takes a slot again lies half a cell aside per round of the slots, so that no
// two pieces lie exactly on top of each other.
eng::Point wordshapes_piece_spot(const std::vector<eng::Point>& slots, int k, double s);

// Where the leaves lie across the screen: f(u) gathers them towards the left and right
// edges (never between 0.268 and 0.732).
double wordshapes_leaf_spread(double u);

// Word lists by length, loaded once from the data folder and kept.
const std::map<int, std::vector<std::string>>& wordshapes_word_lists(const std::string& data_dir);
// `rows` words of `cols` letters, each drawn uniformly from the list (repeats allowed).
std::vector<std::string> draw_row_words(const std::vector<std::string>& list, int rows, int cols, Random& rng);

// ---- the scene ----

struct WordshapesSegment {
  int r = 0, c = 0;                // offset inside the piece's bounding box, from 0
  int global_r = 1, global_c = 1;  // the board cell it was cut from
  eng::GroupPtr group;
  std::shared_ptr<eng::Image> sbg1;   // the wooden tile
  std::shared_ptr<eng::Rect> flash;   // white, alpha 0 but for the flash
  std::shared_ptr<eng::Image> border;
  std::shared_ptr<eng::Image> letter;
  std::string code;
  char ltr = 'a';
};

struct WordshapesPiece : PieceBase {
  bool correct_position = false;
  std::vector<WordshapesSegment> segments;
  TangramBox box() const { return {x(), y(), _width, _height}; }
};

class GamescreenWordshapes : public PieceScene {
 public:
  GamescreenWordshapes();
  ~GamescreenWordshapes() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // The pass handler given to the pass button.
  bool pass();

  // For the tests and the benchmark.
  int level() const { return level_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  double cell_size() const { return s_; }
  int letter_size() const { return letter_size_; }
  int min_size() const { return min_size_; }
  bool is_locked() const { return lock_; }
  const std::vector<std::string>& words() const { return words_; }
  const std::vector<TangramCell>& cells() const { return cells_; }
  const TangramBounds& bounds() const { return bounds_; }
  std::vector<WordshapesPiece>& pieces() { return pieces_; }
  const PieceSet& piece_set() const { return piece_set_; }
  eng::Group* front() const { return front_.get(); }
  eng::Group* leaves() const { return leaves_.get(); }

 private:
  void make_gameboard(int rows, int cols, int min_size);
  void build_background();
  void build_board();
  void lay_out_pieces();
  void build_piece(WordshapesPiece& p, const Piece& cells);
  void place_shadow(WordshapesPiece& p);
  void make_leaves();
  void drift_leaf(const std::weak_ptr<eng::Group>& leaf, double distance);
  void leaf_timer(const std::weak_ptr<eng::Group>& leaf, double distance, double ms, bool flag);
  bool drag_piece(int index, eng::TouchEvent& ev);
  void release_piece(WordshapesPiece& p);
  void check_pieces_placed();
  void flash();

  int level_ = 1, rows_ = 4, cols_ = 5, min_size_ = 4, letter_size_ = 18;
  double s_ = 30;
  bool lock_ = false;
  std::vector<std::string> words_;
  std::vector<TangramCell> cells_;
  std::vector<char> letters_;  // by cell, row-major
  TangramBounds bounds_;
  PieceSet piece_set_;
  std::vector<WordshapesPiece> pieces_;
  eng::GroupPtr bg_, board_, leaves_, shadows_layer_, pieces_layer_, front_;
};

std::unique_ptr<eng::Scene> make_gamescreen_wordshapes();

}  // namespace sg
