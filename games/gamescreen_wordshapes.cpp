/*
 * Runs a game in which a board of words, one per row, is cut into wooden pieces that the player
 * drags back into place. Level rules fix the board size and cell size, words are drawn for the
 * rows, and each piece carries the letters of its home cells. Building goes from background and
 * letters to pieces and tray layout, because each step reads what the one before stored. After
 * that touches drive everything: a drag ends in a release, which snaps the piece, records it in
 * the shared cells and tests for the win. A lock flag, set by a win or a pass, stops further
 * moves, while leaves drift on timers of their own.
 */
#include "games/gamescreen_wordshapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/app.h"
#include "app/audio.h"
#include "app/game.h"
#include "app/util.h"
#include "app/winbox.h"
#include "data/words.h"
#include "engine/log.h"

namespace sg {

// ---- rules ----

WordshapesLevel wordshapes_level(int level) {
  static const WordshapesLevel TABLE[] = {{4, 5, 4}, {5, 5, 4}, {5, 6, 5}, {6, 6, 4}, {6, 7, 4},
                                          {7, 7, 4}, {7, 8, 4}, {8, 8, 4}, {8, 9, 4}, {9, 10, 4}};
  // The clamp keeps the index within the ten entries: level 0 plays as level 1, and level 14 as
  // level 10.
  if (level < 1 || level > 10) {
    eng::log_line("Wordshapes: level " + std::to_string(level) + " is outside 1 to 10; using the nearest");
    level = std::clamp(level, 1, 10);
  }
  return TABLE[level - 1];
}

// Level 3 alone departs from the table: counts below 4 give 5, later ones an even chance of 4 or
// 5. A random number is drawn only in that last case, so the other levels leave the generator's
// sequence untouched.
int wordshapes_min_size(int level, int wordshapes_games, Random& rng) {
  if (level != 3) return wordshapes_level(level).min_size;
  if (wordshapes_games < 4) return 5;
  return rng.uniform() < 0.5 ? 4 : 5;
}

// Both sides must be under a limit to get the larger cell: 7 x 7 gets 30, but 7 x 8 already drops
// to 22.
double wordshapes_cell_size(int rows, int cols) {
  if (rows < 5 && cols < 5) return 40;
  if (rows < 8 && cols < 8) return 30;
  return 22;
}

// The result is both the drawn size and part of the image file name, so a new value here needs
// letter images of that size. Cells of 40, 30 and 22 give 24, 18 and 14.
int wordshapes_letter_size(double s) {
  if (s >= 40) return 24;
  if (s >= 30) return 18;
  if (s >= 20) return 14;
  return 10;
}

// For 'a' and 18 this gives "graphics/wordshapes/ltr_A.18.png". The cast to unsigned char is
// needed because toupper is undefined for negative char values.
std::string wordshapes_letter_image(char letter, int size) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return std::string("graphics/wordshapes/ltr_") + up + "." + std::to_string(size) + ".png";
}

// Returns exactly n points for n from 1 to 22 and 22 points beyond that; wordshapes_piece_spot
// then shares them out. Distances are in cells from the board's edge, so the tray scales with s.
// The order is left, right, below, above, and since pieces come tallest first, the tall ones go
// beside the board.
std::vector<eng::Point> wordshapes_tray_slots(int n, int rows, int cols, double s) {
  if (n <= 0) return {};
  struct Row {
    double left_k;
    int left_n;
    double right_k;
    int right_n;
    double below_k;
    std::vector<double> below, above;  // x offsets from CX in cells
  };
  const std::vector<double> B3 = {-2.5, 0, 2.5}, B4 = {-3.5, -1.5, 1.5, 3.5}, B5 = {-4, -2, 0, 2, 4};
  const std::vector<double> A4 = {-3.5, 1.5, -1.5, 3.5}, A5 = {-4, 2, 0, -2, 4};
  const std::vector<Row> TABLE = {
      {1.65, 1, 0, 0, 0, {}, {}},
      {1.65, 2, 0, 0, 0, {}, {}},
      {1.65, 2, 1.65, 1, 0, {}, {}},
      {1.85, 2, 1.85, 2, 0, {}, {}},
      {1.85, 2, 1.85, 2, 1.5, {0}, {}},
      {1.65, 2, 1.75, 2, 1.5, {0}, {0}},
      {1.65, 2, 1.75, 3, 1.5, {0}, {0}},
      {1.65, 3, 2, 3, 1.5, {0}, {0}},
      {1.65, 3, 1.75, 3, 1.25, {-2, 2}, {0}},
      {1.65, 3, 1.75, 3, 1.25, {-2, 2}, {-2, 2}},
      {1.65, 3, 2, 3, 1.25, B3, {-2, 2}},
      {1.65, 3, 2, 3, 1.5, B3, B3},
      {1.65, 3, 2, 4, 1.75, B3, B3},
      {1.65, 4, 2, 4, 1.5, B3, B3},
      {1.65, 4, 2, 5, 1.5, B3, B3},
      {1.65, 5, 2, 5, 1.5, B3, B3},
      {1.65, 5, 2, 5, 1.5, B4, B3},
      {1.65, 5, 2, 5, 1.5, B4, A4},
      {1.65, 5, 2, 5, 1.5, B5, A4},
      {1.65, 5, 2, 5, 1.5, B5, A5},
      {1.65, 6, 2, 5, 1.5, B5, A5},
      {1.65, 6, 2, 6, 1.5, B5, A5},
  };
  // Entry n - 1 serves n pieces, so the four counts of each entry must add up to its place in the
  // table. With n = 5 on a 6 x 6 board of 30-unit cells, W and h are 90: the left slots lie at CX
  // - 145.5, and the one below at CY + 135.
  const Row& row = TABLE[static_cast<size_t>(std::min(n, 22) - 1)];
  const double W = cols * s / 2, h = rows * s / 2;
  auto side = [h](int k, bool left) -> std::vector<double> {
    switch (k) {
      // A single slot on the left is level with the board's top edge, while a single one on the
      // right is level with its middle.
      case 1: return {left ? CY - h : CY};
      case 2: return {CY - h, CY + h};
      case 3: return {CY - 1.2 * h, CY, CY + 1.2 * h};
      case 4: return {CY - 1.2 * h, CY - 0.5 * h, CY + 0.5 * h, CY + 1.2 * h};
      case 5: return {CY - 1.2 * h, CY - 0.5 * h, CY, CY + 0.5 * h, CY + 1.2 * h};
      case 6: return {CY - 1.25 * h, CY - 0.75 * h, CY - 0.25 * h, CY + 0.25 * h, CY + 0.75 * h, CY + 1.25 * h};
      default: return {};
    }
  };
  std::vector<eng::Point> slots;
  for (double y : side(row.left_n, true)) slots.push_back({CX - row.left_k * s - W, y});
  for (double y : side(row.right_n, false)) slots.push_back({CX + row.right_k * s + W, y});
  for (double x : row.below) slots.push_back({CX + x * s, CY + row.below_k * s + h});
  for (double x : row.above) slots.push_back({CX + x * s, CY - 1.5 * s - h});
  return slots;
}

// k counts from 1, and the guard must come before the subtraction, since k - 1 would wrap round as
// an unsigned number. Pieces beyond the last slot start again at the first, half a cell further
// right and down per round: with 22 slots and s = 30, piece 23 lies at slot 1 plus 15 both ways.
eng::Point wordshapes_piece_spot(const std::vector<eng::Point>& slots, int k, double s) {
  if (slots.empty() || k < 1) return {CX, CY};
  const size_t n = slots.size(), i = static_cast<size_t>(k - 1);
  const double aside = 0.5 * s * static_cast<double>(i / n);
  return {slots[i % n].x + aside, slots[i % n].y + aside};
}

double wordshapes_leaf_spread(double u) { return u <= 0.5 ? std::pow(u, 1.9) : 1 - std::pow(u - 0.5, 1.9); }

// Each directory is read once and kept for the life of the program, so later changes to its files
// go unnoticed. The returned reference stays valid because a std::map does not move its entries
// when others are added.
const std::map<int, std::vector<std::string>>& wordshapes_word_lists(const std::string& data_dir) {
  static std::map<std::string, std::map<int, std::vector<std::string>>> loaded;
  auto it = loaded.find(data_dir);
  if (it == loaded.end()) it = loaded.emplace(data_dir, data::load_wordlists(data_dir)).first;
  return it->second;
}

// Draws with replacement, so the same word can stand in several rows. An empty list is allowed and
// leads to the built-in words.
std::vector<std::string> draw_row_words(const std::vector<std::string>& list, int rows, int cols, Random& rng) {
  std::vector<std::string> good;
  for (const auto& w : list)
    if (!data::word_fault(w, cols)) good.push_back(w);
  if (good.empty()) {
    eng::log_line("Wordshapes: no words of " + std::to_string(cols) + " letters; using built-in ones");
    good = data::fallback_words(cols);
  }
  std::vector<std::string> words;
  // pick counts from 1, hence the subtraction.
  for (int r = 0; r < rows; ++r) words.push_back(good[static_cast<size_t>(rng.pick(static_cast<int>(good.size())) - 1)]);
  return words;
}

// ---- the scene ----

GamescreenWordshapes::GamescreenWordshapes() = default;
GamescreenWordshapes::~GamescreenWordshapes() = default;

void GamescreenWordshapes::create(const nlohmann::json&) {
  refresh_settings();
  App& a = app();
  // The groups are made from back to front: leaves lie over the board but under the pieces, and
  // all shadows share one layer so that no piece's shadow falls on top of another piece.
  bg_ = eng::new_group(&view());
  bg_->name = "wordshapes_background";
  board_ = eng::new_group(&view());
  board_->name = "wordshapes_board";
  leaves_ = eng::new_group(&view());
  leaves_->name = "wordshapes_leaves";
  shadows_layer_ = eng::new_group(&view());
  shadows_layer_->name = "wordshapes_shadows";
  pieces_layer_ = eng::new_group(&view());
  pieces_layer_->name = "wordshapes_pieces";
  front_ = eng::new_group(&view());
  front_->name = "front";

  // Counted before the board is made, so the number passed to wordshapes_min_size includes the
  // game now starting.
  a.G.sgWORDSHAPES_GAMES += 1;
  level_ = current_level(WORDSHAPES_GAME);
  const WordshapesLevel lv = wordshapes_level(level_);
  make_gameboard(lv.rows, lv.cols, wordshapes_min_size(level_, a.G.sgWORDSHAPES_GAMES, a.random()));
  make_leaves();

  add_game_buttons(*front_, WORDSHAPES_GAME, [this] { return pass(); });
}

void GamescreenWordshapes::show(eng::Phase phase, const nlohmann::json&) {
  if (phase == eng::Phase::Did) enter_scene(WORDSHAPES_GAME, *front_);
}

void GamescreenWordshapes::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

// The order matters: the cell size comes first because everything is measured in it, and letters_
// must be full before lay_out_pieces, since build_piece copies letters from it.
void GamescreenWordshapes::make_gameboard(int rows, int cols, int min_size) {
  App& a = app();
  rows_ = rows;
  cols_ = cols;
  min_size_ = min_size;
  s_ = wordshapes_cell_size(rows, cols);
  letter_size_ = wordshapes_letter_size(s_);
  build_background();

  const auto& lists = wordshapes_word_lists(engine().config().asset_dir + "/data");
  auto list = lists.find(cols);
  // A missing list for this width is passed on as an empty one, which makes draw_row_words fall
  // back instead of failing here.
  words_ = draw_row_words(list == lists.end() ? std::vector<std::string>{} : list->second, rows, cols, a.random());
  cells_ = tangram_cells(rows, cols, s_);
  bounds_ = tangram_bounds(cells_, s_);
  letters_.clear();
  // letters_ runs parallel to cells_, row by row: with 6 columns, row 2 column 3 is entry 8. Every
  // word must therefore have at least cols letters.
  for (const TangramCell& c : cells_) letters_.push_back(words_[static_cast<size_t>(c.i - 1)][static_cast<size_t>(c.j - 1)]);
  build_board();

  SceneState& st = a.scene_state;
  piece_set_ = generate_pieces(rows, cols, min_size, a.random(), st.REMEMBER_pieces, st.REMEMBER_pieces_count,
                               st.REMEMBER_pieces_max);
  lay_out_pieces();
}

void GamescreenWordshapes::build_background() {
  const App& a = app();
  // Leaves a margin of 15 on each side of the cells.
  const double w = s_ * cols_ + 30, h = s_ * rows_ + 30;
  auto grass = eng::new_image(bg_.get(), WORDSHAPES_GRASS, a.G.bgX, a.G.bgY2);
  grass->x = CX;
  grass->y = CY;
  auto shadow = eng::new_image(bg_.get(), "graphics/tablesh.500.png", w * 1.3, h * 1.3);
  shadow->x = CX + 1;
  shadow->y = CY;
  auto slate = eng::new_image(bg_.get(), WORDSHAPES_SLATE, w, h);
  slate->name = "wordshapes_slate";
  slate->x = CX;
  slate->y = CY;
}

void GamescreenWordshapes::build_board() {
  const double s = s_;
  for (const TangramCell& c : cells_) {
    auto sq = eng::new_rect(board_.get(), c.x, c.y, s, s);
    const bool light = (c.i + c.j) % 2 == 0;
    sq->fill = light ? eng::Color{1, 1, 1, 1} : eng::Color{0.2, 0.2, 0.2, 1};
    sq->alpha = light ? 0.21 : 0.71;
  }
  // A ring of frame tiles one cell outside the board.
  auto ring = eng::new_group(board_.get());
  ring->name = "wordshapes_ring";
  ring->alpha = 0.7;
  auto tile = [&](double x, double y, const char* code) {
    auto img = eng::new_image(ring.get(), border_image(code), s, s);
    img->x = x;
    img->y = y;
  };
  // The bounds are uneven: the minima are centres of the first cells, but the maxima already lie
  // one cell past the last centres. So only left and top need a cell taken off to reach the ring's
  // tile centres.
  const double left = bounds_.min_x - s, right = bounds_.max_x, top = bounds_.min_y - s, bottom = bounds_.max_y;
  for (int j = 1; j <= cols_; ++j) {
    const double x = bounds_.min_x + (j - 1) * s;
    // The codes are read as in border_code, with 0 where the tile meets the board. Here the eighth
    // digit, the neighbour below, is 0; the top left corner tile has only its ninth, the diagonal
    // one.
    tile(x, top, "111111101");
    tile(x, bottom, "101111111");
  }
  for (int i = 1; i <= rows_; ++i) {
    const double y = bounds_.min_y + (i - 1) * s;
    tile(left, y, "111110111");
    tile(right, y, "011011111");
  }
  tile(left, top, "111111110");
  tile(right, top, "111111011");
  tile(left, bottom, "110111111");
  tile(right, bottom, "011111111");
}

// Needs p.num set and pieces_ at its final size, because the touch handlers find the piece by
// index. start must run first: the groups and the minr and minc used below come from it.
void GamescreenWordshapes::build_piece(WordshapesPiece& p, const Piece& cells) {
  const double s = s_;
  p.start(cells, s, *pieces_layer_, *shadows_layer_, "wordshapes");

  const int index = p.num - 1;
  std::weak_ptr<int> life = life_;
  for (const Cell& c : cells) {
    WordshapesSegment seg;
    seg.r = c[0] - p.minr;
    seg.c = c[1] - p.minc;
    seg.global_r = c[0];
    seg.global_c = c[1];
    // Cells count from 1, letters_ from 0. The letter belongs to the home cell and travels with
    // the piece, so the words read correctly again once the pieces are home.
    const size_t cell = static_cast<size_t>((c[0] - 1) * cols_ + (c[1] - 1));
    seg.ltr = cell < letters_.size() ? letters_[cell] : 'a';
    const double ox = s * seg.c, oy = s * seg.r;
    seg.group = eng::new_group(p.group.get());
    seg.group->name = "wordshapes_segment";
    seg.group->x = ox;
    seg.group->y = oy;
    seg.sbg1 = eng::new_image(seg.group.get(), WORDSHAPES_WOOD, s, s);
    // Lies over the wood but under the border and letter made after it, so a flash whitens the
    // tile without hiding the letter.
    seg.flash = eng::new_rect(seg.group.get(), 0, 0, s, s);
    seg.flash->name = "wordshapes_flash";
    seg.flash->fill = eng::Color{1, 1, 1, 1};
    seg.flash->alpha = 0;
    seg.code = border_code(cells, c);
    seg.border = eng::new_image(seg.group.get(), border_image(seg.code), s, s);
    seg.letter = eng::new_image(seg.group.get(), wordshapes_letter_image(seg.ltr, letter_size_), letter_size_,
                                letter_size_);
    seg.letter->name = "wordshapes_letter";
    // The handler holds only a weak mark of the scene's life and checks it before using this, so a
    // touch arriving after the scene is gone does nothing.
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

void GamescreenWordshapes::place_shadow(WordshapesPiece& p) {
  p.shadow->x = p.group->x + 1.5;
  p.shadow->y = p.group->y + 1.5;
}

// Numbers the pieces by height order, not by their order in piece_set_; these numbers are what the
// cells' filled lists hold.
void GamescreenWordshapes::lay_out_pieces() {
  const PieceSet order = order_pieces_by_height(piece_set_);
  const int n = static_cast<int>(order.size());
  pieces_.clear();
  pieces_.resize(order.size());
  const std::vector<eng::Point> slots = wordshapes_tray_slots(n, rows_, cols_, s_);
  const double top = engine().screen_origin_y();
  for (int k = 1; k <= n; ++k) {
    WordshapesPiece& p = pieces_[static_cast<size_t>(k - 1)];
    p.num = k;
    if (order[static_cast<size_t>(k - 1)].empty() || slots.empty()) {
      eng::log_line("Wordshapes: an empty piece in the piece set");
      // An empty piece still gets its groups and keeps its number, so indexes stay in step and
      // pass can go over it without meeting a null group.
      p.group = eng::new_group(pieces_layer_.get());
      p.shadow = eng::new_group(shadows_layer_.get());
      continue;
    }
    build_piece(p, order[static_cast<size_t>(k - 1)]);
    const eng::Point spot = wordshapes_piece_spot(slots, k, s_);
    // A piece's position is the centre of its top left cell, so centring its box on the slot takes
    // half a cell back: a piece 90 wide with s = 30 goes to spot.x - 30.
    const double x = spot.x - p._width / 2 + s_ / 2;
    double y = spot.y - p._height / 2 + s_ / 2;
    if (y - s_ / 2 < top)
      y = top + s_ / 2;
    else if (y + p._height >= DH - top)
      y = DH - top - p._height + s_ / 2;
    p.group->x = x;
    p.group->y = y;
  }
  // Pieces that lie on each other move apart by the shapes game's rule, off the board's
  // cells where there is room.
  std::vector<TangramBox> boxes;
  // Empty pieces add a box of no size to keep boxes and pieces_ aligned for the copy back below.
  for (const WordshapesPiece& p : pieces_) boxes.push_back(p.cells.empty() ? TangramBox{} : p.box());
  part_overlapping_boxes(boxes, s_, {TangramBox{bounds_.min_x, bounds_.min_y, s_ * cols_, s_ * rows_}});
  for (size_t k = 0; k < pieces_.size(); ++k) {
    WordshapesPiece& p = pieces_[k];
    if (p.cells.empty()) continue;
    p.group->x = boxes[k].x;
    p.group->y = boxes[k].y;
    // Shadows are placed only now, after the last move of the layout.
    place_shadow(p);
  }
}

void GamescreenWordshapes::make_leaves() {
  Random& rng = app().random();
  struct Kind {
    const char *shadow, *leaf;
    double sw, sh, lw, lh;
  };
  static const Kind KINDS[] = {{"graphics/leaf5_sha.44.png", "graphics/leaf5.40.png", 33, 44, 30, 40},
                               {"graphics/leaf7_sha.44.png", "graphics/leaf7.40.png", 39, 44, 35, 40},
                               {"graphics/leaf6_sha.png", "graphics/leaf6.png", 33, 44, 30, 40},
                               {"graphics/leaf1_sha.44.png", "graphics/leaf1.40.png", 44, 44, 40, 40}};
  auto petals = eng::new_group(leaves_.get());
  petals->name = "rose_petals";
  for (int n = 0; n < WORDSHAPES_NUM_LEAVES; ++n) {
    const Kind& k = KINDS[rng.pick(4) - 1];
    auto leaf = eng::new_group(petals.get());
    leaf->name = "wordshapes_leaf";
    const double turn = rng.uniform() * 360;
    auto sh = eng::new_image(leaf.get(), k.shadow, k.sw, k.sh);
    sh->x = 1;
    sh->y = 1;
    sh->alpha = 0.25;
    // The random turn is given to the two images, not to the group. The group's own rotation stays
    // free for drift_leaf, and the shadow's offset keeps the same direction whatever the turn.
    sh->rotation = turn;
    auto img = eng::new_image(leaf.get(), k.leaf, k.lw, k.lh);
    img->rotation = turn;
    leaf->x = CX - DW / 2 + DW * wordshapes_leaf_spread(rng.uniform());
    // The factor 1.25 lets leaves start up to a quarter of the height below the content area, from
    // where they can drift up into view.
    leaf->y = CY - DH / 2 + 1.25 * rng.integer(1, static_cast<int>(DH));
    const double distance = 20 + 30 * rng.uniform();
    // The random part staggers the leaves so that they do not all move at once.
    const double first = WORDSHAPES_LEAF_FIRST_MS + rng.integer(1, static_cast<int>(WORDSHAPES_LEAF_DRIFT_MS / 4));
    leaf_timer(leaf, distance, first, rng.uniform() < 0.8);
  }
}

// A true flag means rest: about four ticks in five only set the next timer. The chain has no end
// of its own and runs as long as the scene's timers do. The weak pointer keeps a waiting timer
// from holding the leaf alive.
void GamescreenWordshapes::leaf_timer(const std::weak_ptr<eng::Group>& leaf, double distance, double ms, bool flag) {
  after(ms, [this, leaf, distance, flag] {
    if (!flag) drift_leaf(leaf, distance);
    leaf_timer(leaf, distance, WORDSHAPES_LEAF_AGAIN_MS, app().random().uniform() < 0.8);
  });
}

void GamescreenWordshapes::drift_leaf(const std::weak_ptr<eng::Group>& leaf, double distance) {
  auto g = leaf.lock();
  if (!g) return;
  Random& rng = app().random();
  // Turns to between 55 and 90 degrees, to the negative side in about 95 of 100 drifts. The target
  // y is worked out from where the leaf is now, so successive drifts add up and carry it upwards.
  double angle = 55 + 35 * rng.uniform();
  if (rng.uniform() >= 0.05) angle = -angle;
  eng::Tween tw;
  tw.y = g->y - distance;
  tw.rotation = angle;
  tw.time = WORDSHAPES_LEAF_DRIFT_MS;
  tw.easing = eng::easing::in_out_expo;
  to(g, tw);
}

bool GamescreenWordshapes::drag_piece(int index, eng::TouchEvent& ev) {
  if (index < 0 || index >= static_cast<int>(pieces_.size())) return true;
  WordshapesPiece& p = pieces_[static_cast<size_t>(index)];
  // Only the start of a drag is refused once the game is locked. Lifting a piece clears its mark
  // at once, so one taken from its home no longer counts until it is dropped there again.
  if (ev.phase == "began") {
    if (lock_ || finished()) return true;
    p.correct_position = false;
  }
  return drag_with_touch(p, ev, s_, cells_, [this](auto& q) { place_shadow(q); }, [this](auto& q) { release_piece(q); });
}

// A piece that no cell takes stays where it was dropped, with its mark still cleared and no cell
// filled.
void GamescreenWordshapes::release_piece(WordshapesPiece& p) {
  if (lock_ || finished()) return;
  if (auto k = snap_cell(cells_, bounds_, p.box(), s_)) {
    const TangramCell& cell = cells_[*k];
    p.group->x = cell.x;
    p.group->y = cell.y;
    // Fitting is not enough: the piece must lie on its own home cell, so two pieces of equal shape
    // that have changed places both stay wrong.
    p.correct_position = cell.i == p.minr && cell.j == p.minc;
    app().audio().play(TANGRAM_PLOP);
    for (const WordshapesSegment& seg : p.segments) {
      const int i = cell.i + seg.r, j = cell.j + seg.c;
      if (i < 1 || i > rows_ || j < 1 || j > cols_) continue;  // never: the box lies inside the board
      // For a piece snapped to row 2, column 3 with 6 columns, a segment one row down lands on row
      // 3, column 3, entry 14.
      cells_[static_cast<size_t>((i - 1) * cols_ + (j - 1))].filled.push_back(p.num);
    }
  }
  place_shadow(p);
  check_pieces_placed();
}

// A full board is necessary but not sufficient, since shapes can cover it in other ways with the
// letters out of place. The lock is set before the flash and result so that no drag can start
// during the delay.
void GamescreenWordshapes::check_pieces_placed() {
  if (lock_ || finished() || !board_filled(cells_)) return;
  for (const WordshapesPiece& p : pieces_)
    if (!p.cells.empty() && !p.correct_position) return;
  lock_ = true;
  flash();
  finish(WORDSHAPES_GAME, *front_, false, WORDSHAPES_WIN_DELAY_MS);
}

void GamescreenWordshapes::flash() {
  std::vector<std::vector<std::weak_ptr<eng::Rect>>> squares;
  for (const WordshapesPiece& p : pieces_) {
    squares.emplace_back();
    // Weak pointers let a flash outlast its squares without keeping them alive.
    for (const WordshapesSegment& seg : p.segments) squares.back().push_back(seg.flash);
  }
  PieceScene::flash(squares);
}

// Returns true even when a win or an earlier pass has locked the game, and then does nothing. It
// leaves the cells and the correct marks untouched, so the end is started directly here and not
// through check_pieces_placed.
bool GamescreenWordshapes::pass() {
  if (lock_ || finished()) return true;
  lock_ = true;
  // A piece held by the finger lets go first: the glide owns it from now on.
  for (WordshapesPiece& p : pieces_) {
    if (p.isFocus) engine().set_focus(nullptr);
    p.isFocus = false;
    if (p.cells.empty()) continue;
    p.group->to_front();
    // Rows and columns count from 1, so column 1 gives min_x itself and column 3 with s = 30 gives
    // min_x + 60.
    const double hx = bounds_.min_x - s_ + p.minc * s_, hy = bounds_.min_y - s_ + p.minr * s_;
    eng::Tween g, sh;
    g.x = hx;
    g.y = hy;
    // The shadow has a glide of its own to the same offset place_shadow uses, as that method is
    // not called while the pieces glide.
    sh.x = hx + 1.5;
    sh.y = hy + 1.5;
    g.time = sh.time = WORDSHAPES_GLIDE_MS;
    to(p.group, g);
    to(p.shadow, sh);
  }
  after(WORDSHAPES_PASS_FLASH_MS, [this] { flash(); });
  finish(WORDSHAPES_GAME, *front_, true, WORDSHAPES_PASS_WIN_MS);
  return true;
}

std::unique_ptr<eng::Scene> make_gamescreen_wordshapes() { return std::make_unique<GamescreenWordshapes>(); }

}  // namespace sg
