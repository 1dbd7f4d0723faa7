#pragma once
// The shapes game "gamescreen_tangram": an empty frame of rows x columns cells on a sheet
// of paper, with jade pieces (a piece set of the piece generator) lying on tray slots
// around it. The player drags the pieces into the frame until every cell is covered once;
// on some levels one ivory piece already lies in the frame and cannot be moved. A pass
// glides every piece home. Either way the result box follows.
//
// The layout rules (cell centres, tray slots, spreading, snapping, border codes) are plain
// functions below, tested without a scene; the scene builds its display objects from them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/piece_scene.h"
#include "engine/engine.h"
#include "games/pieces.h"

namespace sg {

inline constexpr const char* TANGRAM_SCENE = "gamescreen_tangram";
inline constexpr const char* TANGRAM_GAME = "shapes";

constexpr double TANGRAM_S = 30;  // cell size, at every level
constexpr double TANGRAM_SPREAD = 1.4 * TANGRAM_S;
constexpr double TANGRAM_FRAME_OUTER = 1.02;  // the larger pencil square, against the frame
constexpr double TANGRAM_GLIDE_MS = 650;
constexpr double TANGRAM_WIN_DELAY_MS = 1500;
constexpr double TANGRAM_PASS_FLASH_MS = 650 + 400;
constexpr double TANGRAM_PASS_WIN_MS = 650 + 1800;
constexpr double TANGRAM_FLASH_FADE_MS = 100;
constexpr int TANGRAM_FLASH_MAX_WAIT_MS = 300;

inline constexpr const char* TANGRAM_JADE = "graphics/jade.30.png";
inline constexpr const char* TANGRAM_IVORY = "graphics/jade_ivory.30.png";
inline constexpr const char* TANGRAM_SHADOW = "graphics/tablesh.38.png";
inline constexpr const char* TANGRAM_PENCIL = "graphics/pencil_square.1004.png";
inline constexpr const char* TANGRAM_PLOP = "sound/181907__plop2.mp3";
inline constexpr const char* TANGRAM_SUCCESS = "sound/success.mp3";

// ---- layout rules (no engine objects) ----

// A cell of the frame: row i and column j from 1, its centre, and the numbers of the
// pieces lying on it.
struct TangramCell {
  int i = 1, j = 1;
  double x = 0, y = 0;
  std::vector<int> filled;
};

// The smallest cell centres and the largest cell centres plus a cell: the frame's edges
// are these less half a cell.
struct TangramBounds {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// The cells of a rows x cols frame centred on (CX, CY), in row-major order.
std::vector<TangramCell> tangram_cells(int rows, int cols, double s = TANGRAM_S);
TangramBounds tangram_bounds(const std::vector<TangramCell>& cells, double s = TANGRAM_S);

// The nine-digit border code of a piece's cell: its 3 x 3 neighbourhood in reading order,
// 1 where the neighbour belongs to the same piece.
std::string border_code(const Piece& piece, const Cell& cell);
// "graphics/shade/<code>.30.png".
std::string border_image(const std::string& code);

// The piece set ordered tallest first: a selection sort by height (rows spanned) ascending,
// then reversed.
PieceSet order_pieces_by_height(const PieceSet& set);

// The tray slot points for n pieces around a rows x cols frame (10 slots for n >= 10).
std::vector<eng::Point> tray_slots(int n, int rows, int cols, double s = TANGRAM_S);

// A piece's position is the centre of the top-left cell of its bounding box (w x h).
struct TangramBox {
  double x = 0, y = 0, w = 0, h = 0;
  double left(double s = TANGRAM_S) const { return x - s / 2; }
  double top(double s = TANGRAM_S) const { return y - s / 2; }
  double right(double s = TANGRAM_S) const { return x - s / 2 + w; }
  double bottom(double s = TANGRAM_S) const { return y - s / 2 + h; }
};
// Boxes that touch count as overlapping.
bool boxes_overlap(const TangramBox& a, const TangramBox& b, double s = TANGRAM_S);

// Holds a laid-out piece wholly inside the content area (which the visible screen always
// contains): a box beyond the left or top edge is brought in, one reaching the right or
// bottom edge is moved back.
void hold_in_content(TangramBox& box, double s = TANGRAM_S);

// Moves each box in turn off the others: right by d, else left, else down, else up, else
// back where it was; each box is then held in the content area.
void spread_boxes(std::vector<TangramBox>& boxes, double s = TANGRAM_S);

// Moves apart the boxes that still overlap after spreading (touching is allowed): each box
// that overlaps another goes to the nearest place, inside the content area, where it
// overlaps none. Boxes of no size are left alone. A box that moves keeps off the areas of
// `keep_out` (a board, say) unless no other place is free.
void part_overlapping_boxes(std::vector<TangramBox>& boxes, double s = TANGRAM_S,
                            const std::vector<TangramBox>& keep_out = {});

// Where the pieces of a set (tallest first) lie at the start: each box centred on its tray
// slot and held in the content area, then spread, and then parted where two still overlap.
// An empty piece gets a box of no size.
std::vector<TangramBox> tray_boxes(const PieceSet& ordered, int rows, int cols, double s = TANGRAM_S);

// The index (0-based) of the first cell, in row-major order, that takes a piece dropped
// with its box at (x, y): the box inside the frame widened by half a cell, and its top-left
// cell within half a cell of that cell's centre. Nothing when no cell takes it.
std::optional<size_t> snap_cell(const std::vector<TangramCell>& cells, const TangramBounds& b,
                                const TangramBox& box, double s = TANGRAM_S);

// True when every cell holds exactly one piece.
bool board_filled(const std::vector<TangramCell>& cells);

// The sheet of paper on the bamboo mat that the shapes and numbers games are played on,
// centred in `layer`.
void build_paper_on_mat(eng::Group& layer);

// ---- the scene ----

struct TangramSegment {
  int r = 0, c = 0;  // offset inside the piece's bounding box, from 0
  eng::GroupPtr group;
  std::shared_ptr<eng::Image> sbg1;   // jade
  std::shared_ptr<eng::Image> sbg1b;  // ivory (fixed pieces)
  std::shared_ptr<eng::Rect> flash;   // white, alpha 0 but for the flash
  std::shared_ptr<eng::Image> border;
  std::string code;
};

struct TangramPiece : PieceBase {
  bool fixed = false;
  std::vector<TangramSegment> segments;
  TangramBox box() const { return {x(), y(), _width, _height}; }
};

class GamescreenTangram : public PieceScene {
 public:
  GamescreenTangram();
  ~GamescreenTangram() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // The pass handler given to the pass button.
  bool pass();

  // Parts, for the tests and the benchmark.
  int level() const { return level_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int min_size() const { return min_size_; }
  int num_fixed() const { return num_fixed_; }
  bool is_locked() const { return lock_; }
  int num_wins() const { return num_do_win(); }
  const std::vector<TangramCell>& cells() const { return cells_; }
  const TangramBounds& bounds() const { return bounds_; }
  std::vector<TangramPiece>& pieces() { return pieces_; }
  const PieceSet& piece_set() const { return piece_set_; }
  eng::Group* front() const { return front_.get(); }
  eng::Group* pieces_layer() const { return pieces_layer_.get(); }
  eng::Sprite* crane() const { return crane_.get(); }
  eng::Sprite* crane_shadow() const { return crane_shadow_.get(); }

 private:
  void build_background();
  void build_frame();
  void lay_out_pieces(int num_fixed);
  void build_piece(TangramPiece& p, const Piece& cells);
  void place_shadow(TangramPiece& p);
  void fix_piece(TangramPiece& p);
  void add_crane();
  bool drag_piece(int index, eng::TouchEvent& ev);
  void release_piece(TangramPiece& p);
  void check_board_filled();
  void flash();

  int level_ = 1, rows_ = 3, cols_ = 3, num_fixed_ = 0, min_size_ = 4;
  bool lock_ = false;
  std::vector<TangramCell> cells_;
  TangramBounds bounds_;
  PieceSet piece_set_;
  std::vector<TangramPiece> pieces_;
  eng::GroupPtr bg_, frame_, shadows_layer_, pieces_layer_, front_;
  std::shared_ptr<eng::Sprite> crane_, crane_shadow_;
};

std::unique_ptr<eng::Scene> make_gamescreen_tangram();

}  // namespace sg
