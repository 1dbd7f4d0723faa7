/*
 * Runs a puzzle in which pieces cut from a rows x cols board lie in a tray around it and are
 * dragged back until the board is covered. The free functions work out the geometry: the cells, a
 * tray box for each piece, the parting of overlapping boxes and the cell a dropped piece snaps to.
 * In the scene, create builds the cells before the pieces, because fixing and dropping a piece
 * both write its number into the cells' filled lists. Each drop ends in a test of those lists. A
 * full board and the pass button both set lock_ and then call finish, so only the first of them
 * ends the game.
 */
#include "games/gamescreen_tangram.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/audio.h"
#include "app/game.h"
#include "app/util.h"
#include "app/winbox.h"
#include "engine/log.h"

namespace sg {

// ---- layout rules ----

std::vector<TangramCell> tangram_cells(int rows, int cols, double s) {
  // Cells are stored row by row, so the cell in row i and column j (both from 1) has index (i - 1)
  // * cols + (j - 1). The fixing, dropping and passing of pieces rely on this order.
  std::vector<TangramCell> cells;
  if (rows < 1 || cols < 1) return cells;
  cells.reserve(static_cast<size_t>(rows * cols));
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      TangramCell c;
      c.i = i;
      c.j = j;
      // x and y are the cell's centre, and the grid as a whole is centred on CX, CY. With 4
      // columns and s = 30, column 1 lies at CX - 45 and column 4 at CX + 45.
      c.x = CX - cols * s / 2 - s / 2 + j * s;
      c.y = CY - rows * s / 2 - s / 2 + i * s;
      cells.push_back(std::move(c));
    }
  return cells;
}

TangramBounds tangram_bounds(const std::vector<TangramCell>& cells, double s) {
  TangramBounds b;
  if (cells.empty()) return b;
  b.min_x = b.max_x = cells.front().x;
  b.min_y = b.max_y = cells.front().y;
  for (const TangramCell& c : cells) {
    b.min_x = std::min(b.min_x, c.x);
    b.min_y = std::min(b.min_y, c.y);
    b.max_x = std::max(b.max_x, c.x);
    b.max_y = std::max(b.max_y, c.y);
  }
  // The minimum is the first cell's centre, but the maximum is one cell beyond the last centre.
  // That matches a box's x + w, since x is the centre of its top-left cell: a box flush with the
  // right edge has x + w equal to max_x.
  b.max_x += s;
  b.max_y += s;
  return b;
}

// Nine digits for the 3 x 3 neighbourhood of the cell, row by row from the upper left, with 1
// where the piece has a cell. The middle digit is always 1. The left cell of a two-cell horizontal
// piece gives 000011000.
std::string border_code(const Piece& piece, const Cell& cell) {
  std::string code;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      const Cell n{cell[0] + dr, cell[1] + dc};
      const bool same = (dr == 0 && dc == 0) || std::find(piece.begin(), piece.end(), n) != piece.end();
      code += same ? '1' : '0';
    }
  return code;
}

std::string border_image(const std::string& code) { return "graphics/shade/" + code + ".30.png"; }

namespace {

// The distance between the top and bottom rows, not the number of rows: a one-row piece gives 0,
// as an empty one does. It is only used to compare pieces.
int piece_height(const Piece& p) {
  if (p.empty()) return 0;
  int lo = p.front()[0], hi = p.front()[0];
  for (const Cell& c : p) {
    lo = std::min(lo, c[0]);
    hi = std::max(hi, c[0]);
  }
  return hi - lo;
}

}  // namespace

// A selection sort by rising height on a copy, then reversed, so the tallest piece comes first:
// heights 2, 0, 1 become 0, 1, 2 and then 2, 1, 0. The order decides both the piece numbers and
// which tray slot each piece gets.
PieceSet order_pieces_by_height(const PieceSet& set) {
  PieceSet order = copy(set);
  for (size_t i = 0; i < order.size(); ++i) {
    size_t least = i;
    for (size_t k = i + 1; k < order.size(); ++k)
      if (piece_height(order[k]) < piece_height(order[least])) least = k;
    std::swap(order[i], order[least]);
  }
  return reverse(order);
}

// Slots are the centres of the pieces' places, not their corners. W and H are half the board's
// width and height, so L, for example, lies 1.65 cells outside the board's left edge. The right
// column moves further out as n grows.
std::vector<eng::Point> tray_slots(int n, int rows, int cols, double s) {
  const double W = cols * s / 2, H = rows * s / 2;
  const double L = CX - 1.65 * s - W;
  const double R1 = CX + 1.65 * s + W, R2 = CX + 1.75 * s + W, R3 = CX + 2 * s + W;
  const eng::Point below{CX, CY + s + H}, above{CX, CY - 1.5 * s - H};
  std::vector<eng::Point> eight = {{L, CY - 1.2 * H},  {L, CY},  {L, CY + 1.2 * H}, {R3, CY - 1.2 * H},
                                   {R3, CY},           {R3, CY + 1.2 * H}, below, above};
  // Nine slots keep the two side columns of the eight and split the single place below the board
  // into two, 2 cells left and right of the middle.
  std::vector<eng::Point> nine(eight.begin(), eight.begin() + 6);
  nine.push_back({CX - 2 * s, CY + s + H});
  nine.push_back({CX + 2 * s, CY + s + H});
  nine.push_back(above);
  switch (n) {
    case 0: return {};
    case 1: return {{L, CY - H}};
    case 2: return {{L, CY - H}, {L, CY + H}};
    case 3: return {{L, CY - H}, {L, CY + H}, {R1, CY}};
    case 4: return {{L, CY - H}, {L, CY + H}, {R1, CY - H}, {R1, CY + H}};
    case 5: return {{L, CY - H}, {L, CY + H}, {R1, CY - H}, {R1, CY + H}, below};
    case 6: return {{L, CY - H}, {L, CY + H}, {R2, CY - H}, {R2, CY + H}, below, above};
    case 7: return {{L, CY - H}, {L, CY + H}, {R2, CY - 1.2 * H}, {R2, CY}, {R2, CY + 1.2 * H}, below, above};
    case 8: return eight;
    case 9: return nine;
    // Ten slots are the most there are. The single place above the board is dropped and replaced
    // by two. A caller with more pieces has to share slots.
    default: {
      std::vector<eng::Point> ten(nine.begin(), nine.begin() + 8);
      ten.push_back({CX - 2 * s, CY - 1.5 * s - H});
      ten.push_back({CX + 2 * s, CY - 1.5 * s - H});
      return ten;
    }
  }
}

// Boxes that merely touch count as overlapping here, so spreading also pushes apart neighbours
// without a gap. boxes_cross is the strict test.
bool boxes_overlap(const TangramBox& a, const TangramBox& b, double s) {
  return a.left(s) <= b.right(s) && b.left(s) <= a.right(s) && a.top(s) <= b.bottom(s) && b.top(s) <= a.bottom(s);
}

// Since x and y are the centre of the top-left cell, the box's edges lie half a cell before them.
// With s = 30, a box beyond the left edge gets x = 20, which puts its left edge at 5; one beyond
// the top gets y = 15, its top edge at 0.
void hold_in_content(TangramBox& box, double s) {
  // The left and top tests look at the box's edge, not at its top-left cell's centre, so
  // that no part of a piece starts beyond the screen.
  if (box.left(s) < 0)
    box.x = s / 2 + 5;
  else if (box.x + box.w >= DW)
    box.x = DW - box.w - 5;
  if (box.top(s) < 0)
    box.y = s / 2;
  else if (box.y + box.h >= DH)
    box.y = DH - box.h + s / 2;
}

// A first, rough parting in which each box tries a few fixed places around its slot. The moves add
// up to zero, so a box that finds no free place in five moves is back at its slot. Holding it on
// the screen may bring a new overlap, which part_overlapping_boxes takes care of later.
void spread_boxes(std::vector<TangramBox>& boxes, double s) {
  const double d = 1.4 * s;
  auto overlaps = [&](size_t k) {
    for (size_t o = 0; o < boxes.size(); ++o)
      if (o != k && boxes_overlap(boxes[k], boxes[o], s)) return true;
    return false;
  };
  // Each move is relative to the last: right, far left, back right and down, far up, back.
  const eng::Point moves[] = {{d, 0}, {-2 * d, 0}, {d, d}, {0, -2 * d}, {0, d}};
  for (size_t k = 0; k < boxes.size(); ++k) {
    for (const eng::Point& m : moves) {
      if (!overlaps(k)) break;
      boxes[k].x += m.x;
      boxes[k].y += m.y;
    }
    hold_in_content(boxes[k], s);
  }
}

namespace {

// Slack for rounding: a box placed exactly against an edge must not count as crossing it, or the
// candidate places in nearest_free_place would be rejected.
constexpr double OVERLAP_EPS = 1e-9;

// Sharing an edge is not crossing, and a box without width or height crosses nothing, so the
// placeholder of an empty piece never blocks another.
bool boxes_cross(const TangramBox& a, const TangramBox& b, double s) {
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
  return a.left(s) < b.right(s) - OVERLAP_EPS && b.left(s) < a.right(s) - OVERLAP_EPS &&
         a.top(s) < b.bottom(s) - OVERLAP_EPS && b.top(s) < a.bottom(s) - OVERLAP_EPS;
}

bool crosses_any(const std::vector<TangramBox>& boxes, size_t k, const TangramBox& at, double s) {
  for (size_t o = 0; o < boxes.size(); ++o)
    if (o != k && boxes_cross(at, boxes[o], s)) return true;
  return false;
}

bool inside_content(const TangramBox& b, double s) {
  return b.left(s) >= -OVERLAP_EPS && b.top(s) >= -OVERLAP_EPS && b.right(s) <= DW + OVERLAP_EPS &&
         b.bottom(s) <= DH + OVERLAP_EPS;
}

// The nearest place for box k that is inside the content area and overlaps no other box
// and no area of `keep_out`. The nearest such place has each coordinate either unchanged or
// against an edge of another box, of an area or of the content area, so those are tried.
std::optional<TangramBox> nearest_free_place(const std::vector<TangramBox>& boxes, size_t k, double s,
                                             const std::vector<TangramBox>& keep_out) {
  const TangramBox& b = boxes[k];
  // The unchanged place comes first, then the two places flush with the content area's edges. x
  // and y are combined freely, so a box may slide along one axis only.
  std::vector<double> xs = {b.x, s / 2, DW - b.w + s / 2}, ys = {b.y, s / 2, DH - b.h + s / 2};
  auto add_edges = [&](const TangramBox& o) {
    if (o.w <= 0 || o.h <= 0) return;
    // Half a cell turns an edge into the centre of the box's first cell. If the other box ends at
    // 100 and s = 30, x becomes 115 and this box's left edge lies at 100.
    xs.push_back(o.right(s) + s / 2);
    xs.push_back(o.left(s) - b.w + s / 2);
    ys.push_back(o.bottom(s) + s / 2);
    ys.push_back(o.top(s) - b.h + s / 2);
  };
  for (size_t o = 0; o < boxes.size(); ++o)
    if (o != k) add_edges(boxes[o]);
  for (const TangramBox& area : keep_out) add_edges(area);
  auto in_keep_out = [&](const TangramBox& at) {
    return std::any_of(keep_out.begin(), keep_out.end(), [&](const TangramBox& area) { return boxes_cross(at, area, s); });
  };
  std::optional<TangramBox> best;
  double best_d = 0;
  for (double x : xs)
    for (double y : ys) {
      TangramBox at{x, y, b.w, b.h};
      const double d = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
      // Squared distances are enough for comparing. This cheap test goes before the overlap tests,
      // and of equally near places the first one tried is kept.
      if (best && d >= best_d) continue;
      if (!inside_content(at, s) || crosses_any(boxes, k, at, s) || in_keep_out(at)) continue;
      best = at;
      best_d = d;
    }
  return best;
}

}  // namespace

// Only boxes that cross another box are moved; one that just lies on a keep_out area stays. A new
// place crosses no other box, so a move never creates a crossing and a box once clear stays clear.
void part_overlapping_boxes(std::vector<TangramBox>& boxes, double s, const std::vector<TangramBox>& keep_out) {
  auto any_crossing = [&] {
    for (size_t k = 0; k < boxes.size(); ++k)
      if (crosses_any(boxes, k, boxes[k], s)) return true;
    return false;
  };
  auto part = [&](const std::vector<TangramBox>& areas) {
    // A box that cannot move gets another chance once the others have moved.
    for (size_t round = 0; round < boxes.size() && any_crossing(); ++round)
      for (size_t k = 0; k < boxes.size(); ++k)
        if (crosses_any(boxes, k, boxes[k], s))
          if (auto to = nearest_free_place(boxes, k, s, areas)) boxes[k] = *to;
  };
  // Every box gets its chances clear of the areas first; lying on an area is better than
  // lying on another box.
  part(keep_out);
  if (!keep_out.empty()) part({});
  // If a crossing is left, the boxes stay as they are and the first one is logged. k + 1 is the
  // piece's number in the scene.
  for (size_t k = 0; k < boxes.size(); ++k)
    if (crosses_any(boxes, k, boxes[k], s)) {
      eng::log_line("Tray: no free place for piece " + std::to_string(k + 1));
      return;
    }
}

// Returns exactly one box per piece, in the same order, because lay_out_pieces matches boxes and
// pieces by index.
std::vector<TangramBox> tray_boxes(const PieceSet& ordered, int rows, int cols, double s) {
  const int n = static_cast<int>(ordered.size());
  const std::vector<eng::Point> slots = tray_slots(n, rows, cols, s);
  std::vector<TangramBox> boxes;
  for (int k = 0; k < n; ++k) {
    const Piece& piece = ordered[static_cast<size_t>(k)];
    // The placeholder keeps the indexes in step.
    if (piece.empty() || slots.empty()) {
      boxes.push_back({});
      continue;
    }
    int minr = piece[0][0], maxr = minr, minc = piece[0][1], maxc = minc;
    for (const Cell& c : piece) {
      minr = std::min(minr, c[0]);
      maxr = std::max(maxr, c[0]);
      minc = std::min(minc, c[1]);
      maxc = std::max(maxc, c[1]);
    }
    const double w = s * (maxc - minc + 1), h = s * (maxr - minr + 1);
    // With more pieces than slots the count starts again at the first slot; the steps below then
    // part the boxes that share one.
    const eng::Point slot = slots[static_cast<size_t>(k % static_cast<int>(slots.size()))];
    // Centres the piece on its slot. Two columns with s = 30 on a slot at x = 100 give w = 60 and
    // x = 85, so the box reaches from 70 to 130.
    TangramBox b{slot.x - w / 2 + s / 2, slot.y - h / 2 + s / 2, w, h};
    hold_in_content(b, s);
    boxes.push_back(b);
  }
  spread_boxes(boxes, s);
  // A piece moved off another is not moved onto the frame (the larger pencil square).
  const double fw = TANGRAM_FRAME_OUTER * cols * s, fh = TANGRAM_FRAME_OUTER * rows * s;
  part_overlapping_boxes(boxes, s, {TangramBox{CX - fw / 2 + s / 2, CY - fh / 2 + s / 2, fw, fh}});
  return boxes;
}

// Finds the cell for the top-left corner of a dropped box, or nothing if the box sticks out of the
// board by more than half a cell on some side.
std::optional<size_t> snap_cell(const std::vector<TangramCell>& cells, const TangramBounds& b,
                                const TangramBox& box, double s) {
  const double h = s / 2;
  if (!(box.x >= b.min_x - h && box.y >= b.min_y - h && box.x + box.w <= b.max_x + h && box.y + box.h <= b.max_y + h))
    return std::nullopt;
  // Midway between two cells the earlier one wins, which keeps a box at the right or lower limit
  // on the board. With columns at 100, 130 and 160 and s = 30, a box with w = 60 dropped at x =
  // 145 snaps to 130 and covers the last two.
  for (size_t k = 0; k < cells.size(); ++k)
    if (std::abs(box.x - cells[k].x) <= h && std::abs(box.y - cells[k].y) <= h) return k;
  return std::nullopt;
}

// Exactly one piece per cell is required, so stacked pieces do not count as a full board. The
// check for an empty list is needed because all_of is true for one.
bool board_filled(const std::vector<TangramCell>& cells) {
  if (cells.empty()) return false;
  return std::all_of(cells.begin(), cells.end(), [](const TangramCell& c) { return c.filled.size() == 1; });
}

// ---- the scene ----

GamescreenTangram::GamescreenTangram() = default;
GamescreenTangram::~GamescreenTangram() = default;

// The layers are made from back to front: shadows before pieces, and front_ with the game buttons
// last.
void GamescreenTangram::create(const nlohmann::json&) {
  refresh_settings();
  App& a = app();
  bg_ = eng::new_group(&view());
  bg_->name = "tangram_background";
  frame_ = eng::new_group(&view());
  frame_->name = "tangram_frame";
  shadows_layer_ = eng::new_group(&view());
  shadows_layer_->name = "tangram_shadows";
  pieces_layer_ = eng::new_group(&view());
  pieces_layer_->name = "tangram_pieces";
  front_ = eng::new_group(&view());
  front_->name = "front";
  build_background();

  level_ = current_level(TANGRAM_GAME);
  // Counted before shapes_min_size is called, so the number passed to it includes this game.
  a.G.sgTANGRAM_GAMES += 1;
  const ShapesLevel lv = shapes_level(level_);
  rows_ = lv.rows;
  cols_ = lv.cols;
  num_fixed_ = lv.fixed;
  min_size_ = shapes_min_size(lv, a.G.sgTANGRAM_GAMES, a.random());

  cells_ = tangram_cells(rows_, cols_);
  bounds_ = tangram_bounds(cells_);
  build_frame();

  SceneState& st = a.scene_state;
  piece_set_ = generate_pieces(rows_, cols_, min_size_, a.random(), st.REMEMBER_pieces, st.REMEMBER_pieces_count,
                               st.REMEMBER_pieces_max);
  lay_out_pieces(num_fixed_);

  add_crane();
  add_game_buttons(*front_, TANGRAM_GAME, [this] { return pass(); });
}

void GamescreenTangram::show(eng::Phase phase, const nlohmann::json&) {
  if (phase == eng::Phase::Did) enter_scene(TANGRAM_GAME, *front_);
}

void GamescreenTangram::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

// The three images share one centre and are added from the bottom up: mat, shadow, paper.
void build_paper_on_mat(eng::Group& layer) {
  const App& a = app();
  auto mat = eng::new_image(&layer, "graphics/bamboo_mat.380.jpg", a.G.bgX, a.G.bgY2);
  auto shadow = eng::new_image(&layer, "graphics/paper_shadow.330.png", 484, 330);
  auto paper = eng::new_image(&layer, "graphics/paper_bg.278.jpg", 430, 278);
  for (const auto& o : {mat, shadow, paper}) {
    o->x = CX;
    o->y = CY;
  }
}

void GamescreenTangram::build_background() { build_paper_on_mat(*bg_); }

void GamescreenTangram::build_frame() {
  const double s = TANGRAM_S, w = cols_ * s, h = rows_ * s;
  auto grey = eng::new_rect(frame_.get(), CX, CY, w, h);
  grey->name = "tangram_frame_fill";
  grey->fill = eng::Color::rgb255(100, 100, 100);
  grey->alpha = 0;
  // The grey fill starts after 1000 ms, just when the pencil squares, which fade in from 500 to
  // 1000 ms, are complete.
  eng::Tween fade;
  fade.alpha = 0.1;
  fade.time = 500;
  fade.delay = 1000;
  to(grey, fade);
  for (double k : {1.0, TANGRAM_FRAME_OUTER}) {
    auto pencil = eng::new_image(frame_.get(), TANGRAM_PENCIL, w * k, h * k);
    pencil->name = "tangram_frame_pencil";
    pencil->x = CX;
    pencil->y = CY;
    pencil->alpha = 0;
    eng::Tween in;
    in.alpha = 1;
    in.time = 500;
    in.delay = 500;
    to(pencil, in);
  }
}

// p.num must be set before the call, since the touch handler finds the piece by its index num - 1.
// p.start goes first because the segments need its groups and its minr and minc.
void GamescreenTangram::build_piece(TangramPiece& p, const Piece& cells) {
  const double s = TANGRAM_S;
  p.start(cells, s, *pieces_layer_, *shadows_layer_, "tangram");

  const int index = p.num - 1;
  // The handler holds a bare this, so it also carries a weak pointer to life_ and returns before
  // using the scene once that has expired.
  std::weak_ptr<int> life = life_;
  for (const Cell& c : cells) {
    TangramSegment seg;
    // The offset from the piece's top-left cell, counted from 0. In a piece whose minr is 2 and
    // minc is 4, the cell (3, 4) gets r = 1 and c = 0 and is drawn one cell below the group's
    // origin.
    seg.r = c[0] - p.minr;
    seg.c = c[1] - p.minc;
    const double ox = s * seg.c, oy = s * seg.r;
    seg.group = eng::new_group(p.group.get());
    seg.group->name = "tangram_segment";
    seg.group->x = ox;
    seg.group->y = oy;
    seg.sbg1 = eng::new_image(seg.group.get(), TANGRAM_JADE, s, s);
    seg.sbg1b = eng::new_image(seg.group.get(), TANGRAM_IVORY, s, s);
    // The second face lies hidden over the first; fix_piece swaps the two to show that the piece
    // cannot be moved.
    seg.sbg1b->isVisible = false;
    seg.flash = eng::new_rect(seg.group.get(), 0, 0, s, s);
    seg.flash->name = "tangram_flash";
    seg.flash->fill = eng::Color{1, 1, 1, 1};
    seg.flash->alpha = 0;
    seg.code = border_code(cells, c);
    seg.border = eng::new_image(seg.group.get(), border_image(seg.code), s, s);
    seg.group->on_touch = [this, life, index](eng::TouchEvent& ev) {
      if (life.expired()) return true;
      return drag_piece(index, ev);
    };
    auto sh = eng::new_image(p.shadow.get(), TANGRAM_SHADOW, s + 8, s + 8);
    sh->x = ox;
    sh->y = oy;
    p.segments.push_back(std::move(seg));
  }
}

// The shadow sits in a layer of its own and does not follow the piece's group, so this is needed
// after every direct change of the group's place.
void GamescreenTangram::place_shadow(TangramPiece& p) {
  p.shadow->x = p.group->x + 1.5;
  p.shadow->y = p.group->y + 1.5;
}

void GamescreenTangram::lay_out_pieces(int num_fixed) {
  const PieceSet order = order_pieces_by_height(piece_set_);
  const int n = static_cast<int>(order.size());
  pieces_.clear();
  pieces_.resize(order.size());
  for (int k = 1; k <= n; ++k) {
    TangramPiece& p = pieces_[static_cast<size_t>(k - 1)];
    p.num = k;
    // An empty piece still gets both groups, because the placing loop below uses them without a
    // check. It has no segments, so it can be neither dragged nor fixed.
    if (order[static_cast<size_t>(k - 1)].empty()) {
      eng::log_line("Shapes: an empty piece in the piece set");
      p.group = eng::new_group(pieces_layer_.get());
      p.shadow = eng::new_group(shadows_layer_.get());
      continue;
    }
    build_piece(p, order[static_cast<size_t>(k - 1)]);
  }
  const std::vector<TangramBox> boxes = tray_boxes(order, rows_, cols_);
  for (size_t k = 0; k < pieces_.size(); ++k) {
    pieces_[k].group->x = boxes[k].x;
    pieces_[k].group->y = boxes[k].y;
    place_shadow(pieces_[k]);
  }
  // Fixes the pieces lying furthest to the upper right of the tray, so the boxes must be placed
  // first. The largest x - y wins: a piece at (400, 50) scores 350, one at (100, 50) only 50. The
  // loop ends early when no movable piece is left.
  for (int f = 0; f < num_fixed; ++f) {
    TangramPiece* best = nullptr;
    for (TangramPiece& p : pieces_)
      if (!p.fixed && !p.cells.empty() && (!best || p.x() - p.y() > best->x() - best->y())) best = &p;
    if (!best) break;
    fix_piece(*best);
  }
}

// A piece's cells hold their board rows and columns from 1, so its top-left cell gives its home.
// With 5 columns, minr 2 and minc 3 give index 1 * 5 + 2 = 7.
void GamescreenTangram::fix_piece(TangramPiece& p) {
  const TangramCell& home = cells_[static_cast<size_t>((p.minr - 1) * cols_ + (p.minc - 1))];
  p.group->x = home.x;
  p.group->y = home.y;
  place_shadow(p);
  p.fixed = true;
  for (TangramSegment& seg : p.segments) {
    seg.group->on_touch = [](eng::TouchEvent& e) { return do_nothing(e); };
    seg.sbg1->isVisible = false;
    seg.sbg1b->isVisible = true;
  }
  // The fixed piece counts towards the full board just like a dropped one.
  for (const Cell& c : p.cells) cells_[static_cast<size_t>((c[0] - 1) * cols_ + (c[1] - 1))].filled.push_back(p.num);
}

void GamescreenTangram::add_crane() {
  auto crane = eng::new_group(pieces_layer_.get());
  crane->name = "tangram_crane";
  // Beneath the pieces: the upper right tray slot reaches into the crane's frame on most
  // levels, and a decoration must not hide a piece.
  crane->to_back();
  crane->x = CX + 180;
  crane->y = CY - 120;
  const std::vector<int> frames = srange(1, 31);
  eng::SpriteSequence rock{"rock", frames, 1000, 1};
  crane_shadow_ = eng::new_sprite(crane.get(), {"graphics/cranesh_sha.sprite.200.png", 119, 98, 31, 833, 490}, {rock},
                                  119, 98);
  crane_shadow_->x = -6;
  crane_shadow_->y = 25;
  crane_shadow_->set_sequence("rock");
  crane_ = eng::new_sprite(crane.get(), {"graphics/crane.sprite.200.png", 129, 107, 31, 903, 535}, {rock}, 129, 107);
  crane_->name = "tangram_crane_sprite";
  crane_->set_sequence("rock");
  std::weak_ptr<int> life = life_;
  // Both sprites are restarted together so that the shadow stays in step with the crane.
  crane_->on_tap = [this, life](eng::TapEvent&) {
    if (life.expired()) return true;
    for (eng::Sprite* sp : {crane_.get(), crane_shadow_.get()}) {
      sp->set_sequence("rock");
      sp->play();
    }
    return true;
  };
}

bool GamescreenTangram::drag_piece(int index, eng::TouchEvent& ev) {
  if (index < 0 || index >= static_cast<int>(pieces_.size())) return true;
  TangramPiece& p = pieces_[static_cast<size_t>(index)];
  // Only the start of a drag is refused. Later phases of the touch still go to drag_with_touch,
  // even if the lock has been set meanwhile.
  if (ev.phase == "began" && (lock_ || p.fixed)) return true;
  return drag_with_touch(p, ev, TANGRAM_S, cells_, [this](auto& q) { place_shadow(q); }, [this](auto& q) { release_piece(q); });
}

// Without a matching cell the piece stays where it was let go and enters no filled list. The
// full-board test comes last, after the lists have been updated.
void GamescreenTangram::release_piece(TangramPiece& p) {
  if (auto k = snap_cell(cells_, bounds_, p.box())) {
    const TangramCell& cell = cells_[*k];
    p.group->x = cell.x;
    p.group->y = cell.y;
    app().audio().play(TANGRAM_PLOP);
    for (const TangramSegment& seg : p.segments) {
      // The snapped cell plus the segment's offset: dropped at row 2, column 3, a segment with r =
      // 1 and c = 0 fills the cell (3, 3).
      const int i = cell.i + seg.r, j = cell.j + seg.c;
      if (i < 1 || i > rows_ || j < 1 || j > cols_) continue;  // never: the box lies inside the frame
      cells_[static_cast<size_t>((i - 1) * cols_ + (j - 1))].filled.push_back(p.num);
    }
  }
  place_shadow(p);
  check_board_filled();
}

// Any arrangement that covers each cell once wins; pieces need not lie in their home cells. The
// lock comes before finish so that neither a further drop nor the pass button can end the game
// again.
void GamescreenTangram::check_board_filled() {
  if (lock_ || !board_filled(cells_)) return;
  lock_ = true;
  flash();
  finish(TANGRAM_GAME, *front_, false, TANGRAM_WIN_DELAY_MS);
}

void GamescreenTangram::flash() {
  // One list per piece, holding weak pointers so that the flash does not keep the squares alive.
  std::vector<std::vector<std::weak_ptr<eng::Rect>>> squares;
  for (const TangramPiece& p : pieces_) {
    squares.emplace_back();
    for (const TangramSegment& seg : p.segments) squares.back().push_back(seg.flash);
  }
  PieceScene::flash(squares);
}

// Sends every movable piece home from wherever it lies. The filled lists are not touched: the end
// is scheduled directly, without the full-board test.
bool GamescreenTangram::pass() {
  if (lock_) return true;
  lock_ = true;
  for (TangramPiece& p : pieces_) {
    if (p.fixed || p.cells.empty()) continue;
    p.group->to_front();
    const TangramCell& home = cells_[static_cast<size_t>((p.minr - 1) * cols_ + (p.minc - 1))];
    eng::Tween gx, gy, sx, sy;
    gx.x = home.x;
    gy.y = home.y;
    // The shadow needs its own glide, and its target uses the same 1.5 offset as place_shadow, so
    // it ends up where that would put it.
    sx.x = home.x + 1.5;
    sy.y = home.y + 1.5;
    for (eng::Tween* t : {&gx, &gy, &sx, &sy}) t->time = TANGRAM_GLIDE_MS;
    to(p.group, gx);
    to(p.group, gy);
    to(p.shadow, sx);
    to(p.shadow, sy);
  }
  after(TANGRAM_PASS_FLASH_MS, [this] { flash(); });
  finish(TANGRAM_GAME, *front_, true, TANGRAM_PASS_WIN_MS);
  return true;
}

std::unique_ptr<eng::Scene> make_gamescreen_tangram() { return std::make_unique<GamescreenTangram>(); }

}  // namespace sg
