/*
 * Runs a sliding-block puzzle in which the player moves blocks into a single gap until a track
 * carries a ball from the entry at the upper left to the exit at the lower right. The scene picks
 * a board size in create and loads and builds the puzzle once it is on screen. A move by tap,
 * drag, undo or replay goes through move_block and swap, which change the model at once and queue
 * the picture's slide, so the model may be several slides ahead of the screen. move_block then
 * tests the track, and a complete one starts the ball and the result. Named locks decide which
 * input is accepted meanwhile, and delayed steps refer to blocks by index.
 */
#include "games/gamescreen_slide.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/audio.h"
#include "app/game.h"
#include "app/util.h"
#include "app/winbox.h"
#include "engine/log.h"

namespace sg {

// ---- rules ----

std::vector<SlideTuple> slide_level_tuples(int level) {
  // m becomes the fewest-moves figure the player is measured against; d and s are passed on to the
  // puzzle choice unchanged.
  struct Row {
    int m, d, s;
  };
  // Row i serves level i + 1, and its m, d and s are the same for the three board sizes. Level 11
  // reads {7, 1, 0} and yields {3, 3, 7, 1, 0}, {4, 3, 7, 1, 0} and {4, 4, 7, 1, 0}.
  static const Row TABLE[] = {{2, 0, 2}, {3, 0, 2}, {4, 0, 2}, {5, 0, 0}, {5, 0, 1}, {6, 0, 0}, {6, 0, 1}, {7, 0, 0},
                              {7, 0, 1}, {8, 0, 2}, {7, 1, 0}, {7, 1, 1}, {8, 1, 2}, {7, 2, 2}, {8, 2, 2}};
  if (level < 1 || level > 15) {
    eng::log_line("Planning: level " + std::to_string(level) + " is outside 1 to 15; using the nearest");
    level = std::clamp(level, 1, 15);
  }
  const Row& r = TABLE[level - 1];
  return {{3, 3, r.m, r.d, r.s}, {4, 3, r.m, r.d, r.s}, {4, 4, r.m, r.d, r.s}};
}

// Two levels share a colour, and integer division picks it: levels 3 and 4 both give index 1, red.
// Level 15 has black to itself, index 7. The clamp keeps the index inside the eight entries.
std::string slide_ball_colour(int level) {
  static const char* COLOURS[] = {"white", "red", "yellow", "green", "brown", "blue", "pink", "black"};
  return COLOURS[(std::clamp(level, 1, 15) - 1) / 2];
}

// The position in FRAMES is the frame order of the ball sheet, so the names must not be reordered.
// Frames count from 1; an unknown colour gets frame 10, the same as white.
int slide_ball_frame(const std::string& colour) {
  static const char* FRAMES[] = {"red", "green", "blue", "yellow", "pink", "cyan", "brown", "fern", "black", "white"};
  for (int i = 0; i < 10; ++i)
    if (colour == FRAMES[i]) return i + 1;
  return 10;
}

std::string slide_tile_image(const std::string& code) { return "graphics/slide_tile." + code + ".240.png"; }

// Cells count from 1, so x = 0 and x = w + 1 are the columns just outside the board, where the
// entry and exit stubs go, and y = 0 is the row the blocks fall from.
eng::Point slide_cell_point(int x, int y) { return {SLIDE_PITCH_X * x, SLIDE_PITCH_Y * y}; }

// The half of (w + 1) follows from cells counting from 1: with w = 3 the origin is two pitches
// left of CX, which puts cell 2, the middle column, exactly on CX.
eng::Point slide_board_origin(int w, int h) {
  return {CX - SLIDE_PITCH_X * (w + 1) / 2.0, CY - SLIDE_PITCH_Y * (h + 1) / 2.0};
}

// Returns the x of the tens digit and of the ones digit. The offsets depend on the tens digit
// alone, so 17 and 12 are placed alike.
std::pair<double, double> slide_two_digit_x(int tens) {
  switch (tens) {
    case 1: return {-6, 8};
    case 3:
    case 8:
    case 9: return {-8, 9};
    case 7: return {-6, 9};
    default: return {-7, 9};
  }
}

// Shares about one second among n steps but keeps each between 10 and 240 ms: n = 2 gives 240, n =
// 5 gives 200, n = 200 gives 10. For n of 0 or less it returns the normal move time, which also
// avoids a division by zero.
double slide_undo_step_ms(int n) { return n <= 0 ? SLIDE_MOVE_MS : std::min(240.0, std::max(10.0, 1000.0 / n)); }

// Builds the ball's route in two passes. The first collects the first cell's centre, the midpoint
// of each edge between consecutive cells, and a point just beyond the last cell. The second joins
// them, going straight where two points share an x or a y and replacing other joins by a quarter
// arc. An empty path gives an empty route.
std::vector<eng::Point> slide_ball_points(const std::vector<data::Cell>& cells, int w, int h) {
  if (cells.empty()) return {};
  // The points before rounding, with the orientation of the edge each lies on.
  struct P {
    eng::Point p;
    bool vertical_edge = false;  // on an edge between cells side by side (x differs)
  };
  std::vector<P> raw;
  raw.push_back({slide_cell_point(cells[0].x, cells[0].y), true});
  for (size_t i = 1; i < cells.size(); ++i) {
    const eng::Point a = slide_cell_point(cells[i - 1].x, cells[i - 1].y), b = slide_cell_point(cells[i].x, cells[i].y);
    // The edge midpoint is where the track passes from one block to the next. Its flag is true
    // when the cells differ in x, and the arc code below needs it to tell which corner the track
    // bends around.
    raw.push_back({{(a.x + b.x) / 2, (a.y + b.y) / 2}, cells[i - 1].x != cells[i].x});
  }
  const data::Cell last = cells.back();
  raw.push_back({{SLIDE_PITCH_X * last.x + 6.25, SLIDE_PITCH_Y * last.y}, true});
  (void)w;
  (void)h;

  std::vector<eng::Point> out{raw[0].p};
  for (size_t i = 1; i < raw.size(); ++i) {
    const eng::Point p1 = raw[i - 1].p, p2 = raw[i].p;
    // Points that share an x or a y lie on a straight piece, so the end point alone is enough.
    if (std::abs(p1.x - p2.x) < 1e-9 || std::abs(p1.y - p2.y) < 1e-9) {
      out.push_back(p2);
      continue;
    }
    // Two edges of one curve block: round the corner where they meet.
    const eng::Point corner = raw[i - 1].vertical_edge ? eng::Point{p1.x, p2.y} : eng::Point{p2.x, p1.y};
    // The mean of the squared x and y distances gives the radius, so equal distances of 30 give
    // exactly 30, and unequal ones give a value between the two.
    const double r = std::sqrt(((p1.x - p2.x) * (p1.x - p2.x) + (p1.y - p2.y) * (p1.y - p2.y)) / 2);
    auto unit = [&](eng::Point p) {
      const double dx = p.x - corner.x, dy = p.y - corner.y, n = std::hypot(dx, dy);
      return n > 0 ? eng::Point{dx / n, dy / n} : eng::Point{0, 0};
    };
    const eng::Point u1 = unit(p1), u2 = unit(p2);
    // Five steps of 18 degrees turn from the direction of p1 to that of p2 around the corner. k
    // starts at 1 because p1 is already in the output. Entering cell (2, 1) from the left and
    // leaving it downwards, the centre is that cell's lower left corner.
    for (int k = 1; k <= 5; ++k) {
      const double t = (3.14159265358979323846 / 2) * k / 5;
      out.push_back({corner.x + r * std::cos(t) * u1.x + r * std::sin(t) * u2.x,
                     corner.y + r * std::cos(t) * u1.y + r * std::sin(t) * u2.y});
    }
  }
  return out;
}

// ---- the scene ----

GamescreenSlide::GamescreenSlide() = default;
GamescreenSlide::~GamescreenSlide() = default;

// Gives the index into blocks_, or -1 for a cell without a block, which is how swap recognises the
// gap.
int GamescreenSlide::block_at(int x, int y) const {
  auto it = block_index_.find(data::cell_key(x, y));
  return it == block_index_.end() ? -1 : it->second;
}

void GamescreenSlide::create(const nlohmann::json&) {
  refresh_settings();
  App& a = app();
  // The order of creation is the drawing order: background, shadows, then the board, with the
  // front group and its buttons above them. Keeping the shadows in their own group means that no
  // block's shadow falls on top of another block.
  back_ = eng::new_group(&view());
  back_->name = "slide_back";
  bg_ = eng::new_group(back_.get());
  bg_->name = "slide_background";
  shadows_ = eng::new_group(back_.get());
  shadows_->name = "slide_block_shadows";
  board_group_ = eng::new_group(back_.get());
  board_group_->name = "slide_board";
  front_ = eng::new_group(&view());
  front_->name = "front";

  level_ = current_level(SLIDE_GAME);
  const std::vector<SlideTuple> tuples = slide_level_tuples(level_);
  // pick(3) counts from 1, hence the - 1. The tuple must be chosen before build_background, which
  // takes its sizes from it.
  tuple_ = tuples[static_cast<size_t>(a.random().pick(3) - 1)];
  build_background();
  add_game_buttons(*front_, SLIDE_GAME, [this] { return pass(); });
}

// The puzzle is loaded after the scene has appeared, so the drop-in is seen. started_ keeps a
// later show from dealing a second board over the first.
void GamescreenSlide::show(eng::Phase phase, const nlohmann::json&) {
  if (phase != eng::Phase::Did) return;
  enter_scene(SLIDE_GAME, *front_);
  if (!started_) start_game();
}

void GamescreenSlide::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

// Works from tuple_, since board_ is not filled until start_game.
void GamescreenSlide::build_background() {
  const App& a = app();
  const double W = tuple_.w, H = tuple_.h;
  auto floor = eng::new_image(bg_.get(), "graphics/wood_floor.jpg", a.G.bgX, a.G.bgY2);
  auto carpet = eng::new_image(bg_.get(), "graphics/carpet_cutout.png", 420, 290);
  auto table = eng::new_image(bg_.get(), "graphics/tablesh.500.png", SLIDE_PITCH_X * W * 1.3, SLIDE_PITCH_Y * H * 1.2);
  auto paper = eng::new_image(bg_.get(), "graphics/paper_bg.278.jpg", 56 * W, 55 * H);
  for (const auto& o : {floor, carpet, table, paper}) {
    o->x = CX;
    o->y = CY;
  }
  // The table carries a shadow, so it is shifted a little right and down of the paper it lies
  // under.
  table->x += SLIDE_PITCH_X * W * 0.04;
  table->y += SLIDE_PITCH_Y * H * 0.1;
}

void GamescreenSlide::start_game() {
  started_ = true;
  under_limit_ = true;
  App& a = app();
  // The module is read for this game only; the scene keeps just the picked record.
  std::optional<data::PickedPuzzle> picked;
  std::optional<data::SlideBoard> board;
  {
    const data::SlidePuzzles puzzles = data::load_slide_puzzles(engine().config().asset_dir + "/data");
    auto pick = [&a](int m) { return a.random().pick(m); };
    picked = data::pick_puzzle(puzzles, tuple_.w, tuple_.h, tuple_.m, tuple_.d, tuple_.s, pick);
    if (picked) board = data::decode_slide_record(picked->key.w, picked->key.h, picked->record);
    // Covers both failures: no record for the tuple, and a record that could not be decoded. The
    // built-in puzzles are then tried with the same request.
    if (!board) {
      eng::log_line("Planning: no usable puzzle for " + data::slide_key({tuple_.w, tuple_.h, tuple_.m, tuple_.d}) +
                    "; using a built-in one");
      picked = data::pick_puzzle(data::fallback_slide_puzzles(), tuple_.w, tuple_.h, tuple_.m, tuple_.d, tuple_.s, pick);
      if (picked) board = data::decode_slide_record(picked->key.w, picked->key.h, picked->record);
    }
  }
  if (!board || !picked) {
    eng::log_line("Planning: no puzzle at all; the game cannot start");
    return;
  }
  board_ = std::move(*board);
  // The count comes from the puzzle actually picked, not from the one asked for, and the width and
  // height below likewise follow the decoded board.
  min_moves_ = picked->key.m;
  tuple_.w = board_.w;
  tuple_.h = board_.h;
  gap_ = board_.start_gap;
  // build_board has to come first: it creates the frame and ball groups that build_ball adds its
  // sprites to.
  build_board();
  build_note();
  build_buttons();
  build_ball();
}

void GamescreenSlide::build_board() {
  const int W = board_.w, H = board_.h;
  const eng::Point origin = slide_board_origin(W, H);
  // Both groups get the same origin, so a block and its shadow can use the same local coordinates
  // from slide_cell_point.
  for (eng::Group* g : {shadows_.get(), board_group_.get()}) {
    g->x = origin.x;
    g->y = origin.y;
  }
  // Blocks, front border and ball are separate groups in this order: the front border covers the
  // blocks' lower edge, and the ball rolls above both. sort_blocks reorders within puzzle_ and so
  // cannot disturb this.
  puzzle_ = eng::new_group(board_group_.get());
  puzzle_->name = "slide_puzzle";
  frame_ = eng::new_group(board_group_.get());
  frame_->name = "slide_frame";
  ball_group_ = eng::new_group(board_group_.get());
  ball_group_->name = "slide_ball_group";
  ball_group_->y = -4;

  // The border in two halves around the board's centre: the back half behind the blocks.
  const eng::Point centre{SLIDE_PITCH_X * (W + 1) / 2.0, SLIDE_PITCH_Y * (H + 1) / 2.0};
  const bool three = W == 3;
  const double bw = three ? 284 : 278, up = three ? 72 : (H == 4 ? 70 : 43), down = three ? 68 : (H == 4 ? 66 : 39);
  const std::string base = three ? "graphics/slide_border_3-" : "graphics/slide_border_4-";
  auto back = eng::new_image(puzzle_.get(), base + "0.png", bw, 140);
  back->x = centre.x;
  back->y = centre.y - up;
  auto fore = eng::new_image(frame_.get(), base + "1.png", bw, 140);
  fore->x = centre.x;
  fore->y = centre.y + down;

  // The entry and exit stubs.
  struct Stub {
    const char* code;
    double x, y;
  };
  // The entry is level with row 1 and the exit with row H. The stubs are not entered in blocks_
  // and get no handlers, so they stay fixed and no move can reach them.
  for (const Stub& s : {Stub{"1000", -6.25, SLIDE_PITCH_Y}, Stub{"-1000", SLIDE_PITCH_X * (W + 1) + 6.25, SLIDE_PITCH_Y * H}}) {
    auto sh = eng::new_image(shadows_.get(), "graphics/tablesh.500.png", 75, 75);
    sh->x = s.x + SLIDE_PITCH_X / 33;
    sh->y = s.y + SLIDE_PITCH_Y / 33;
    auto img = eng::new_image(puzzle_.get(), slide_tile_image(s.code), SLIDE_BLOCK, SLIDE_BLOCK);
    img->name = "slide_stub";
    img->x = s.x;
    img->y = s.y;
  }

  blocks_.clear();
  block_index_.clear();
  Random& rng = app().random();
  std::weak_ptr<int> life = life_;
  // Each block starts at y = 0 with an invisible shadow, and is entered in block_index_ under its
  // grid key. That index and puzzle_grid must keep matching keys, because swap looks a cell up in
  // both.
  for (const auto& [key, block] : board_.puzzle_grid) {
    SlideBlockObj b;
    b.tile_type = block.tile_type;
    b._x = block._x;
    b._y = block._y;
    const eng::Point p = slide_cell_point(b._x, b._y);
    b.sh = eng::new_image(shadows_.get(), "graphics/tablesh.500.png", 75, 75);
    b.sh->x = p.x + b.sh_x;
    b.sh->y = 0 + b.sh_y;
    b.sh->alpha = 0;
    b.img = eng::new_image(puzzle_.get(), slide_tile_image(b.tile_type), SLIDE_BLOCK, SLIDE_BLOCK);
    b.img->name = "slide_block";
    b.img->x = p.x;
    b.img->y = 0;
    const int index = static_cast<int>(blocks_.size());
    // The handlers hold an index rather than a reference, since blocks_ may reallocate while it
    // grows. The weak pointer makes them do nothing once the scene's life_ is gone.
    b.img->on_tap = [this, life, index](eng::TapEvent&) {
      if (life.expired()) return true;
      return tap_block(index);
    };
    b.img->on_touch = [this, life, index](eng::TouchEvent& ev) {
      if (life.expired()) return true;
      return drag_block(index, ev);
    };
    block_index_[key] = index;
    blocks_.push_back(std::move(b));
  }
  // The drop-in: every block falls from a row above the board into its place. A block
  // cannot be moved before it has landed.
  for (size_t i = 0; i < blocks_.size(); ++i) {
    SlideBlockObj& b = blocks_[i];
    // The random part makes the blocks land at different moments. The shadow's two tweens share
    // the time, so it arrives and reaches full strength together with its block.
    const double ms = 800 + 400 * rng.uniform();
    const eng::Point p = slide_cell_point(b._x, b._y);
    eng::Tween fall;
    fall.y = p.y;
    fall.time = ms;
    fall.easing = eng::easing::out_bounce;
    const int index = static_cast<int>(i);
    // Opens the block to taps and drags. A slide that cancels this tween clears the flag itself in
    // play_next_slide.
    fall.on_complete = [this, index] { blocks_[static_cast<size_t>(index)].falling = false; };
    to(b.img, fall);
    eng::Tween sfall;
    sfall.y = p.y + b.sh_y;
    sfall.time = ms;
    sfall.easing = eng::easing::out_bounce;
    to(b.sh, sfall);
    eng::Tween fade;
    fade.alpha = 1;
    fade.time = ms;
    fade.easing = eng::easing::in_expo;
    to(b.sh, fade);
  }
  sort_blocks();
}

void GamescreenSlide::build_note() {
  auto note = eng::new_group(back_.get());
  note->name = "paper_group";
  note->x = CX + 160;
  note->y = CY - 75;
  auto sh = eng::new_image(note.get(), "graphics/paper_shadow.330.png", 62, 82);
  sh->rotation = 90;
  sh->x = 1.5;
  sh->y = 2;
  auto paper = eng::new_image(note.get(), "graphics/paper_bg.278.jpg", 56, 74);
  paper->rotation = 90;
  auto line = eng::new_line(note.get(), {{-18, 0}, {18, 0}});
  line->color = eng::Color::rgb255(120, 40, 34);
  line->stroke_width = 1.5;
  std::vector<eng::SpriteSequence> seqs;
  // Frames 1 to 10 hold the digits of style "a", for a count within the minimum, and 11 to 20
  // those of style "b", for one above it: "7b" is frame 18.
  for (int d = 0; d <= 9; ++d) {
    seqs.push_back({std::to_string(d) + "a", {d + 1}, 0, 1});
    seqs.push_back({std::to_string(d) + "b", {d + 11}, 0, 1});
  }
  auto digit = [&](double x, double y, const std::string& seq) {
    auto sp = eng::new_sprite(note.get(), {SLIDE_DIGITS, 20, 24, 20, 400, 24}, seqs, 20, 24);
    sp->x = x;
    sp->y = y;
    sp->set_sequence(seq);
    return sp;
  };
  // There is room for one digit here, hence the clamp to 9. This is the fewest-moves figure; the
  // player's own count stands on the other side of the line.
  auto min = digit(-2, 17, std::to_string(std::clamp(min_moves_, 0, 9)) + "a");
  min->name = "min_txt";
  moves_txt_ = digit(1, -17, "0a");
  moves_txt_->name = "moves_txt";
  // These two replace moves_txt_ once the count reaches 10, and stay hidden until show_move_count
  // places them.
  moves_txt1_ = digit(-7, -17, "0a");
  moves_txt1_->name = "moves_txt1";
  moves_txt1_->isVisible = false;
  moves_txt2_ = digit(9, -17, "0a");
  moves_txt2_->name = "moves_txt2";
  moves_txt2_->isVisible = false;
  shown_count_ = 0;
}

void GamescreenSlide::build_buttons() {
  std::weak_ptr<int> life = life_;
  // Builds a button over its shadow with the same six-frame sequences, "fwd" for pressing and
  // "rev" for releasing, so tap_undo can play both in step. `one` separates undoing a single move
  // from resetting the board.
  auto make = [&](const char* sheet, double y, bool one, std::shared_ptr<eng::Sprite>& btn,
                  std::shared_ptr<eng::Sprite>& sh, const char* name) {
    const std::vector<eng::SpriteSequence> seqs = {{"fwd", {1, 2, 3, 4, 5, 6}, SLIDE_BUTTON_MS, 1},
                                                   {"rev", {6, 5, 4, 3, 2, 1}, SLIDE_BUTTON_MS, 1}};
    sh = eng::new_sprite(back_.get(), {SLIDE_BTN_SHADOW, 424, 194, 6, 1272, 388}, seqs, 424 * 0.16, 194 * 0.16);
    sh->x = CX - 160 + 7;
    sh->y = y + 4;
    sh->set_sequence("fwd");
    btn = eng::new_sprite(back_.get(), {sheet, 352, 224, 6, 1056, 448}, seqs, 352 * 0.16, 224 * 0.16);
    btn->name = name;
    btn->x = CX - 160;
    btn->y = y;
    btn->set_sequence("fwd");
    btn->on_tap = [this, life, one](eng::TapEvent&) {
      if (life.expired()) return true;
      return tap_undo(one);
    };
  };
  make(SLIDE_BTN_UNDO, CY + 35, true, undo_btn_, undo_sh_, "undo_button");
  make(SLIDE_BTN_RESET, CY + 75, false, reset_btn_, reset_sh_, "reset_button");
}

void GamescreenSlide::build_ball() {
  const int W = board_.w, H = board_.h;
  wroll_sh_ = eng::new_sprite(frame_.get(), {SLIDE_WINROLL_SHADOW, 128, 63, 12, 512, 189},
                              {{"fwd", srange(1, 12), 700, 1}}, 128, 63);
  wroll_sh_->x = SLIDE_PITCH_X * (W + 2) - 16;
  wroll_sh_->y = SLIDE_PITCH_Y * H - 2 + 1;
  wroll_sh_->set_sequence("fwd");
  wroll_ = eng::new_sprite(frame_.get(), {SLIDE_WINROLL, 88, 27, 12, 352, 81}, {{"fwd", srange(1, 12), 700, 1}}, 88, 27);
  wroll_->name = "wroll";
  wroll_->x = SLIDE_PITCH_X * (W + 2);
  wroll_->y = SLIDE_PITCH_Y * H - 2;
  wroll_->set_sequence("fwd");

  // The ball and its shadow sit in one group, so roll_to moves them with a single tween. It starts
  // at the entry stub's position.
  ball_ = eng::new_group(ball_group_.get());
  ball_->name = "ball";
  ball_->x = -6.25;
  ball_->y = SLIDE_PITCH_Y;
  ball_shadow_ = eng::new_sprite(ball_.get(), {SLIDE_BALL_SHADOW, 52, 42, 8, 208, 84}, {{"rest", {1}, 0, 1}}, 52, 42);
  ball_shadow_->x = -9;
  ball_shadow_->y = 6;
  ball_shadow_->alpha = 0.7;
  ball_shadow_->set_sequence("rest");
  const std::string colour = slide_ball_colour(level_);
  ball_sprite_ = eng::new_sprite(ball_.get(), {SLIDE_BALL, 28, 28, 10, 112, 84},
                                 {{colour, {slide_ball_frame(colour)}, 0, 1}}, 28, 28);
  ball_sprite_->set_sequence(colour);
}

// Brings the blocks to the front from the top of the board down, so a lower block overlaps the one
// above it. It goes by the pictures' y, not the model's, and the stable sort keeps blocks in one
// row in a fixed order.
void GamescreenSlide::sort_blocks() {
  std::vector<int> order;
  for (size_t i = 0; i < blocks_.size(); ++i) order.push_back(static_cast<int>(i));
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return blocks_[static_cast<size_t>(a)].img->y < blocks_[static_cast<size_t>(b)].img->y;
  });
  for (int i : order) blocks_[static_cast<size_t>(i)].img->to_front();
}

bool GamescreenSlide::tap_block(int index) {
  if (index < 0 || index >= static_cast<int>(blocks_.size())) return true;
  const SlideBlockObj& b = blocks_[static_cast<size_t>(index)];
  // `moved` stays set for a short while after a drag, so the tap that may come with the release
  // does not move the block a second time.
  if (b.moved || b.falling) return true;
  move_block(index, false);
  return true;
}

// Follows one finger from "began" to its end. The block takes the focus, may move only towards the
// gap, and on release either completes the move through move_block or eases back. The model is
// untouched until then.
bool GamescreenSlide::drag_block(int index, eng::TouchEvent& ev) {
  if (index < 0 || index >= static_cast<int>(blocks_.size())) return true;
  SlideBlockObj& b = blocks_[static_cast<size_t>(index)];
  if (ev.phase == "began") {
    // Any lock refuses a new drag, even "moving_tile", the short one left by the previous drag.
    if (!locks_.locks_free_except() || b.falling) return true;
    engine().set_focus(ev.target);
    b.isFocus = true;
    // The drag starts from the block's cell, where the model has it: a block still sliding
    // there follows the finger once its slide has ended, and one easing back from a short
    // drag stops easing.
    const eng::Point rest = slide_cell_point(b._x, b._y);
    b.markx = rest.x;
    b.marky = rest.y;
    if (!is_sliding(index)) {
      engine().animator().cancel_all_of(b.img.get());
      engine().animator().cancel_all_of(b.sh.get());
      b.img->x = rest.x;
      b.img->y = rest.y;
      b.sh->x = rest.x + b.sh_x;
      b.sh->y = rest.y + b.sh_y;
    }
    b.moved = false;
    b.gap_dx = b.gap_dy = 0;
    // Finds the side on which the gap lies, at most one of the four. If there is none, both values
    // stay 0 and the "moved" phase leaves the block where it is.
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
      const int x = b._x + dx, y = b._y + dy;
      if (x < 1 || y < 1 || x > board_.w || y > board_.h) continue;
      if (gap_ == data::Cell{x, y}) {
        b.gap_dx = dx;
        b.gap_dy = dy;
        break;
      }
    }
    return true;
  }
  if (!b.isFocus) return true;
  if (ev.phase == "moved") {
    if ((b.gap_dx == 0 && b.gap_dy == 0) || is_sliding(index)) return true;
    const double dx = ev.x - ev.xStart, dy = ev.y - ev.yStart;
    // A shift of less than 4 on both axes counts as an unsteady tap, and the block is shown at
    // rest. Beyond that it follows the finger along the gap's axis for less than one pitch; a
    // shift the wrong way or too far leaves it where it last was.
    if (std::abs(dx) < 4 && std::abs(dy) < 4) {
      b.img->x = b.markx;
      b.img->y = b.marky;
    } else if (b.gap_dx == -1 && dx > -SLIDE_PITCH_X && dx < 0) {
      b.img->x = b.markx + dx;
      b.moved = true;
    } else if (b.gap_dx == 1 && dx > 0 && dx < SLIDE_PITCH_X) {
      b.img->x = b.markx + dx;
      b.moved = true;
    } else if (b.gap_dy == -1 && dy > -SLIDE_PITCH_Y && dy < 0) {
      b.img->y = b.marky + dy;
      b.moved = true;
    } else if (b.gap_dy == 1 && dy > 0 && dy < SLIDE_PITCH_Y) {
      b.img->y = b.marky + dy;
      b.moved = true;
    }
    b.sh->x = b.img->x + b.sh_x;
    b.sh->y = b.img->y + b.sh_y;
    return true;
  }
  if (ev.phase == "ended" || ev.phase == "cancelled") {
    b.isFocus = false;
    engine().set_focus(nullptr);
    // A touch that did not drag the block changes nothing here; the tap handler deals with it.
    if (!b.moved) return true;
    after(SLIDE_MOVED_CLEAR_MS, [this, index] { blocks_[static_cast<size_t>(index)].moved = false; });
    // move_block accepts this lock, so the release just below can still finish its move, while new
    // drags and the undo buttons are refused until the lock is cleared.
    locks_.set_lock("moving_tile");
    after(SLIDE_MOVING_TILE_MS, [this] { locks_.clear_lock("moving_tile"); });
    const double ax = std::abs(b.img->x - b.markx), ay = std::abs(b.img->y - b.marky);
    // Past half a pitch the move is completed. The slide takes 8 ms per unit still to go, so with
    // 10 units left it lasts 80 ms, and a block dropped nearly in place does not crawl.
    if (ax > SLIDE_PITCH_X / 2) {
      move_block(index, false, (SLIDE_PITCH_X - ax) * 8);
    } else if (ay > SLIDE_PITCH_Y / 2) {
      move_block(index, false, (SLIDE_PITCH_Y - ay) * 8);
    } else {
      // Not far enough: back to its rest.
      const double ms = std::max(ax, ay) * 8;
      eng::Tween back, sback;
      back.x = b.markx;
      back.y = b.marky;
      back.time = ms;
      sback.x = b.markx + b.sh_x;
      sback.y = b.marky + b.sh_y;
      sback.time = ms;
      to(b.img, back);
      to(b.sh, sback);
    }
  }
  return true;
}

// The one entry for moves. A forced move, from undo or the replay, ignores the locks and is not
// recorded; a player's move is refused under any lock but "moving_tile". A block that is not
// beside the gap stays where it is.
void GamescreenSlide::move_block(int index, bool forced, double ms) {
  if (index < 0 || index >= static_cast<int>(blocks_.size())) return;
  if (!forced && !locks_.locks_free_except({"moving_tile"})) {
    eng::log_line("Planning: a move refused; locks " + locks_.describe());
    return;
  }
  SlideBlockObj& b = blocks_[static_cast<size_t>(index)];
  const data::Cell from{b._x, b._y};
  // The distances in x and y must add up to 1, which rules out diagonal neighbours.
  const bool beside = std::abs(from.x - gap_.x) + std::abs(from.y - gap_.y) == 1;
  bool moved = false;
  if (beside) moved = swap(from, gap_, ms);
  if (!forced && moved) {
    move_history_.push_back(index);
    const size_t n = move_history_.size();
    // Moving the same block twice running puts it back where it was, so both entries are dropped:
    // [4, 7, 7] becomes [4] and the count falls to 1. The count is thus the length of the history,
    // not the number of taps.
    if (n >= 2 && move_history_[n - 1] == move_history_[n - 2]) move_history_.resize(n - 2);
    const int count = static_cast<int>(move_history_.size());
    show_move_count(count, count > min_moves_ ? "b" : "a");
  }
  sort_blocks();
  // Also tested after forced moves: that is how the replay of the solution ends in the winning
  // roll.
  if (data::trace_path(board_).complete) win_sequence();
}

// Exchanges the contents of two cells, either of which may be empty, in the grid, the block list
// and the index together. Returns whether a block moved. The cells come by value, so changing gap_
// inside does not alter b when the caller passed gap_.
bool GamescreenSlide::swap(data::Cell a, data::Cell b, double ms) {
  if (a == b) return false;
  const std::string ka = data::cell_key(a.x, a.y), kb = data::cell_key(b.x, b.y);
  const int ia = block_at(a.x, a.y), ib = block_at(b.x, b.y);
  // The model first: the grid, the blocks' cells and the gap change at once.
  auto ga = board_.puzzle_grid.find(ka), gb = board_.puzzle_grid.find(kb);
  // The blocks are copied out before the erasing below, which makes the iterators invalid.
  std::optional<data::SlideBlock> block_a, block_b;
  if (ga != board_.puzzle_grid.end()) block_a = ga->second;
  if (gb != board_.puzzle_grid.end()) block_b = gb->second;
  board_.puzzle_grid.erase(ka);
  board_.puzzle_grid.erase(kb);
  block_index_.erase(ka);
  block_index_.erase(kb);
  if (block_a) {
    block_a->_x = b.x;
    block_a->_y = b.y;
    board_.puzzle_grid[kb] = *block_a;
  }
  if (block_b) {
    block_b->_x = a.x;
    block_b->_y = a.y;
    board_.puzzle_grid[ka] = *block_b;
  }
  if (ia >= 0) {
    blocks_[static_cast<size_t>(ia)]._x = b.x;
    blocks_[static_cast<size_t>(ia)]._y = b.y;
    block_index_[kb] = ia;
  }
  if (ib >= 0) {
    blocks_[static_cast<size_t>(ib)]._x = a.x;
    blocks_[static_cast<size_t>(ib)]._y = a.y;
    block_index_[ka] = ib;
  }
  // move_block passes the block's cell as a and the gap as b, so ib is -1 and the gap takes over
  // the cell the block has left.
  if (ia < 0) gap_ = b;  // never: the gap is one of the two cells
  else if (ib < 0) gap_ = a;
  // Then the picture, from the queue.
  if (ia >= 0) queue_slide(ia, ms);
  if (ib >= 0) queue_slide(ib, ms);
  return ia >= 0 || ib >= 0;
}

// Slides play one after another. The queue lets undo_moves change the whole model in one go while
// the player still sees each block move.
void GamescreenSlide::queue_slide(int index, double ms) {
  slide_queue_.push_back({index, ms});
  if (!slide_playing_) play_next_slide();
}

// The slide being played stays at the front of the queue until it completes, so it counts as well
// as the waiting ones.
bool GamescreenSlide::is_sliding(int index) const {
  return std::any_of(slide_queue_.begin(), slide_queue_.end(), [index](const Slide& s) { return s.block == index; });
}

// Plays the front slide and calls itself on completion until the queue is empty. Then it frees the
// "animation" lock set by undo_moves and starts a ball roll that was waiting for the last slide.
void GamescreenSlide::play_next_slide() {
  if (slide_queue_.empty()) {
    slide_playing_ = false;
    locks_.clear_lock("animation");
    if (roll_waiting_) {
      roll_waiting_ = false;
      roll_ball();
    }
    return;
  }
  slide_playing_ = true;
  const Slide s = slide_queue_.front();
  SlideBlockObj& b = blocks_[static_cast<size_t>(s.block)];
  app().audio().play(SLIDE_WHOOSH);
  // A block still falling into place lands at once: the picture follows the model.
  engine().animator().cancel_all_of(b.img.get());
  engine().animator().cancel_all_of(b.sh.get());
  b.falling = false;
  b.sh->alpha = 1;
  // The target is read from the model now, not when the slide was queued. A block queued twice
  // therefore goes to its latest cell in its first slide.
  const eng::Point p = slide_cell_point(b._x, b._y);
  eng::Tween go, sgo;
  go.x = p.x;
  go.y = p.y;
  go.time = s.ms;
  sgo.x = p.x + b.sh_x;
  sgo.y = p.y + b.sh_y;
  sgo.time = s.ms;
  go.on_complete = [this] {
    // The picture's y is final at this point, so the overlap order can be set for the new row.
    sort_blocks();
    if (!slide_queue_.empty()) slide_queue_.pop_front();
    play_next_slide();
  };
  to(b.sh, sgo);
  if (!to(b.img, go)) {
    // Never started: the queue must not stall.
    if (!slide_queue_.empty()) slide_queue_.pop_front();
    play_next_slide();
  }
}

void GamescreenSlide::show_move_count(int n, const std::string& style) {
  // The style also decides what the result reports: "a" means within the minimum. An undo that
  // brings the count back under it restores the flag.
  under_limit_ = style == "a";
  if (n < 10) {
    moves_txt_->isVisible = true;
    moves_txt_->set_sequence(std::to_string(std::max(n, 0)) + style);
    moves_txt1_->isVisible = false;
    moves_txt2_->isVisible = false;
  } else if (n <= 99) {
    moves_txt_->isVisible = false;
    const int tens = n / 10, ones = n % 10;
    const auto [x1, x2] = slide_two_digit_x(tens);
    moves_txt1_->isVisible = true;
    moves_txt2_->isVisible = true;
    moves_txt1_->x = x1;
    moves_txt2_->x = x2;
    moves_txt1_->set_sequence(std::to_string(tens) + style);
    moves_txt2_->set_sequence(std::to_string(ones) + style);
  }
  shown_count_ = n;
}

// Takes moves off the end of the list and makes them again, which reverses them: the block moved
// last is the one beside the gap, so the order matters. Returns the time the caller should wait;
// ms serves just as that answer when the list is empty.
double GamescreenSlide::undo_moves(std::vector<int>& list, double ms, bool one) {
  if (list.empty()) return ms;
  locks_.set_lock("animation");
  // Computed before the list shrinks. Resetting 5 moves takes 200 ms a step, 1000 ms in total, and
  // undoing one of 10 slides it in 100 ms.
  const double dt = slide_undo_step_ms(static_cast<int>(list.size()));
  double total = 0;
  if (one) {
    const int b = list.back();
    list.pop_back();
    move_block(b, true, dt);
    total = SLIDE_MOVE_MS;
  } else {
    int n = 0;
    while (!list.empty()) {
      const int b = list.back();
      list.pop_back();
      move_block(b, true, dt);
      ++n;
    }
    total = dt * n;
  }
  const size_t len = list.size();
  // The board model is already unwound here; the counter follows one step per dt, so it falls
  // along with the slides.
  after(dt, [this, len, dt] { count_down(len, dt); });
  return total;
}

// Lowers the shown count by one each dt until it equals the length left in the history. During the
// replay show_move_count is driven by the steps instead, so it stops at once.
void GamescreenSlide::count_down(size_t len, double dt) {
  if (is_showing_solution_) return;
  if (shown_count_ <= static_cast<int>(len)) return;
  const int n = shown_count_ - 1;
  show_move_count(n, n > min_moves_ ? "b" : "a");
  after(dt, [this, len, dt] { count_down(len, dt); });
}

bool GamescreenSlide::tap_undo(bool one) {
  // Needs every lock free, so a second press waits until the slides and the button's own return
  // are done.
  if (!started_ || !locks_.locks_free_except()) return true;
  locks_.set_lock("tap_undo");
  eng::Sprite* btn = one ? undo_btn_.get() : reset_btn_.get();
  eng::Sprite* sh = one ? undo_sh_.get() : reset_sh_.get();
  for (eng::Sprite* s : {btn, sh}) {
    s->set_sequence("fwd");
    s->play();
  }
  // With no moves to undo this returns the button time, so the button still goes down and comes up
  // again.
  const double t = undo_moves(move_history_, SLIDE_BUTTON_MS, one);
  std::weak_ptr<eng::Sprite> wb = one ? undo_btn_ : reset_btn_, ws = one ? undo_sh_ : reset_sh_;
  after(t, [this, wb, ws] {
    for (const auto& w : {wb, ws})
      if (auto s = w.lock()) {
        s->set_sequence("rev");
        s->play();
      }
    locks_.clear_lock("tap_undo");
  });
  return true;
}

// Reached from move_block when the track is complete. The "win" lock set here is not cleared
// again, so moves and undo stay refused while the ball rolls.
void GamescreenSlide::win_sequence() {
  if (won_) return;
  won_ = true;
  mark_game_over(*front_);
  locks_.set_lock("win");
  // Taken from the model, which is final even when the pictures are still catching up.
  ball_points_ = slide_ball_points(data::trace_path(board_).cells, board_.w, board_.h);
  after(SLIDE_WIN_DELAY_MS, [this] {
    // The ball waits for every queued slide: it rolls along the track the player sees.
    if (slide_playing_ || !slide_queue_.empty()) {
      roll_waiting_ = true;
      return;
    }
    roll_ball();
  });
}

// May be called by the win timer or by the end of the slide queue; the flag lets the ball start
// once.
void GamescreenSlide::roll_ball() {
  if (ball_rolling_) return;
  ball_rolling_ = true;
  app().audio().play(SLIDE_SUCCESS, QUIET5_CHANNEL);
  roll_to(0);
}

// Moves the ball to point i and calls itself for the next one. After the last point the roll
// sprites play, and the result follows after a delay, once.
void GamescreenSlide::roll_to(size_t i) {
  if (i >= ball_points_.size()) {
    for (eng::Sprite* s : {wroll_.get(), wroll_sh_.get()}) {
      s->set_sequence("fwd");
      s->play();
    }
    after(SLIDE_RESULT_DELAY_MS, [this] {
      if (finished_) return;
      finished_ = true;
      ++num_do_win_;
      do_win(*front_, nlohmann::json{{"gamename", SLIDE_GAME}, {"pass", is_showing_solution_}, {"under_limit", under_limit_}});
    });
    return;
  }
  const eng::Point p = ball_points_[i];
  const double len = std::hypot(p.x - ball_->x, p.y - ball_->y);
  eng::Tween leg;
  leg.x = p.x;
  leg.y = p.y;
  // Time is distance over speed, so the ball keeps one pace over long straights and the short
  // pieces of an arc.
  leg.time = len / SLIDE_BALL_SPEED;
  leg.on_complete = [this, i] { roll_to(i + 1); };
  if (!to(ball_, leg)) roll_to(i + 1);
}

// Gives up the game: takes back the player's moves, then plays the stored solution from the
// starting position. It does nothing before the start, after a win or on a second press, since the
// last two hold the "win" lock.
bool GamescreenSlide::pass() {
  if (!started_ || locks_.is_on("win")) return true;
  mark_game_over(*front_);
  locks_.set_lock("win");
  locks_.set_lock("show_solution");
  for (SlideBlockObj& b : blocks_)
    if (b.isFocus) {
      // A block held by the finger goes back to its rest; the replay owns the board now.
      b.isFocus = false;
      engine().set_focus(nullptr);
      const eng::Point p = slide_cell_point(b._x, b._y);
      b.img->x = p.x;
      b.img->y = p.y;
      b.sh->x = p.x + b.sh_x;
      b.sh->y = p.y + b.sh_y;
    }
  // The stored moves are counted from the starting gap, so the whole history has to be undone
  // before the first step.
  const double t = undo_moves(move_history_, SLIDE_MOVE_MS, false);
  const data::Cell start{board_.start_gap.x, board_.start_gap.y};
  after(t + SLIDE_REPLAY_START_MS, [this, start] {
    // Set after the undoing and not before, because count_down stops as soon as it is true. It is
    // also what the result reports as a pass.
    is_showing_solution_ = true;
    replay_step(start, 1, SLIDE_MOVE_MS);
  });
  return true;
}

// Plays step k, counted from 1, of the stored solution. Each step is an index from 0 to 3 into the
// offsets leading from the gap to the block that moves. With the gap at (2, 3) and an offset of
// (0, -1), the block at (2, 2) moves and (2, 2) is the gap of the next step.
void GamescreenSlide::replay_step(data::Cell gap, int k, double ms) {
  if (k < 1 || k > static_cast<int>(board_.mv.size())) return;
  const int mvn = board_.mv[static_cast<size_t>(k - 1)];
  if (mvn < 0 || mvn > 3) return;
  const data::Cell cell{gap.x + data::SLIDE_MOVES[static_cast<size_t>(mvn)].x,
                        gap.y + data::SLIDE_MOVES[static_cast<size_t>(mvn)].y};
  const int b = block_at(cell.x, cell.y);
  if (b < 0) {
    eng::log_line("Planning: the stored solution's step " + std::to_string(k) + " finds no block");
    return;
  }
  // A list of its own lets undo_moves make the forced move without touching move_history_.
  std::vector<int> one{b};
  undo_moves(one, ms, true);
  // Style "a" whatever the count, so a shown solution does not appear as over the minimum.
  show_move_count(k, "a");
  if (k < static_cast<int>(board_.mv.size()))
    after(ms + SLIDE_REPLAY_GAP_MS, [this, cell, k, ms] { replay_step(cell, k + 1, ms); });
}

std::unique_ptr<eng::Scene> make_gamescreen_slide() { return std::make_unique<GamescreenSlide>(); }

}  // namespace sg
