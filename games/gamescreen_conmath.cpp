/*
 * Runs a three-round number puzzle that timers and touches move forward, on top of plain layout
 * functions. Each round copies its puzzle into board_ns_ with the numbers emptied, then builds
 * boxes before tiles, because tiles read their home positions from the boxes. A drag passes
 * through leave_box, release_tile and enter_box, which keep a tile's emptybox, a box's tile and
 * the number in board_ns_ in step, and a placed tile leads to check_answer. A win and a pass meet
 * in end_number_round, which schedules the next round or the result. lock_, round_over_ and
 * finished_ together decide whether input counts.
 */
#include "games/gamescreen_conmath.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/audio.h"
#include "app/game.h"
#include "app/util.h"
#include "app/winbox.h"
#include "games/gamescreen_tangram.h"
#include "engine/log.h"

namespace sg {

// ---- layout rules ----

double conmath_box_x(int k, int n) { return CX - 50 + CONMATH_BOX_STEP * (k - n); }

// The tables are indexed by tile count minus 3, and the two rows of an entry add up to that count:
// 5 tiles take entry 2, three above and two below. A change to one table needs the matching change
// in the other.
std::vector<eng::Point> conmath_tile_starts(int num_tiles) {
  static const std::vector<std::vector<double>> TOP = {
      {-100, -20}, {-100, -20}, {-100, -20, 60}, {-100, -20, 60}, {-180, -100, -20, 60}, {-180, -100, -20, 60}};
  static const std::vector<std::vector<double>> BOTTOM = {{0}, {-80, 0}, {-80, 0}, {-80, 0, 80}, {-80, 0, 80},
                                                          {-100, -20, 60, 140}};
  const size_t row = static_cast<size_t>(std::clamp(num_tiles, 3, 8) - 3);
  std::vector<eng::Point> pts;
  for (double dx : TOP[row]) pts.push_back({CX + dx, CY - 80});
  for (double dx : BOTTOM[row]) pts.push_back({CX + dx, CY + 80});
  return pts;
}

// Keeps "=" about one box step from the last number box. For n = 3 the last box is at CX + 36 and
// "=" lies 30 left of the group, at CX + 80, a gap of 44; for n = 2 and n = 4 the gaps are 42 and
// 46.
double conmath_answer_x(int n) { return CX + (n <= 2 ? 65 : n == 3 ? 110 : 155); }

std::string conmath_digit_image(int digit) { return "graphics/brush_num_" + std::to_string(digit) + ".50.png"; }

std::string conmath_operator_image(const std::string& op) {
  if (op == "+") return "graphics/brush_plus.30.png";
  if (op == "-") return "graphics/brush_minus.30.png";
  if (op == "*") return "graphics/brush_multiply.30.png";
  if (op == "/") return "graphics/brush_divide.30.png";
  return "";
}

// Digit 3 gives 110 down to 101, then 40 down to 31: twenty frames. Digits 1 to 9 use frames 11 to
// 100, so a digit of 10 would run into the back's own frames; build_tiles clamps to 1..9 before
// calling.
std::vector<int> conmath_flip_frames(int digit) {
  std::vector<int> frames;
  for (int f = 110; f >= 101; --f) frames.push_back(f);
  for (int f = 10 * digit + 10; f >= 10 * digit + 1; --f) frames.push_back(f);
  return frames;
}

// 7 gives {7} and 47 gives {4, 7}, while 0, negatives and 100 give nothing. make_number_round uses
// the empty result to reject a puzzle whose answer has no place on the board.
std::optional<std::vector<int>> conmath_answer_digits(int answer) {
  if (answer < 1 || answer > 99) return std::nullopt;
  if (answer < 10) return std::vector<int>{answer};
  return std::vector<int>{answer / 10, answer % 10};
}

namespace {

bool plus_or_minus(const std::string& op) { return op == "+" || op == "-"; }

// Elements count from 1 here, and an element's op is the operator to its left, so the symbol
// between the first two numbers belongs to element 2. An element out of range yields an empty
// string, which matches no operator; the returned reference is otherwise tied to the numset's
// lifetime.
const std::string& op_of(const Numset& s, int element) {
  static const std::string none;
  return element >= 1 && element <= static_cast<int>(s.elements.size()) ? s.elements[static_cast<size_t>(element - 1)].op
                                                                         : none;
}

}  // namespace

// Works on the operators alone and never evaluates the puzzle. A pair is left out when plain
// left-to-right reading gives the same value, and pairs reaching past the last element are left
// out too.
ConmathBrackets conmath_brackets(const Numset& numset) {
  ConmathBrackets b;
  const int n = static_cast<int>(numset.elements.size());
  // Sized n + 1 so that an element number can be used directly as the index. For n = 2 the last
  // index is 2, which is why the writes to index 3 below first test n >= 3.
  b.symbol_shift.assign(static_cast<size_t>(std::max(n, 1) + 1), 0.0);
  bool has12 = false, has34 = false, has23 = false;
  for (const auto& p : numset.parens) {
    bool drop = false;
    // A leading pair changes nothing when both operators are + or -: (8 - 3) + 2 already reads
    // that way. The later pairs are stricter about the operator in front of them, since a minus
    // there matters: 9 - (3 - 1) is 7, but 9 - 3 - 1 is 5.
    if (p == std::pair{1, 2}) drop = plus_or_minus(op_of(numset, 2)) && plus_or_minus(op_of(numset, 3));
    else if (p == std::pair{3, 4}) drop = op_of(numset, 3) == "+" && plus_or_minus(op_of(numset, 4));
    else if (p == std::pair{2, 3}) drop = op_of(numset, 2) == "+" && plus_or_minus(op_of(numset, 3));
    else drop = true;  // no such pair in any bracketing
    if (p.second > n) drop = true;
    if (drop) continue;
    b.drawn.push_back(p);
    has12 |= p == std::pair{1, 2};
    has34 |= p == std::pair{3, 4};
    has23 |= p == std::pair{2, 3};
  }
  // A symbol with a bracket on one side only steps away from it.
  if (n >= 3 && has12 && !has34) b.symbol_shift[3] = 5;
  if (n >= 3 && has34 && !has12) b.symbol_shift[3] = -5;
  // The opening bracket stands to the right of symbol 2, so the symbol moves left. Index 2 is
  // valid without a test, because a {2, 3} pair gets this far only when n is at least 3.
  if (has23) b.symbol_shift[2] = -5;
  return b;
}

// Element i sits at row position 2i - 1, as the even positions hold operators. For the pair {2, 3}
// with n = 3 the opening bracket lands at CX - 73 and the closing one at CX + 60.
double conmath_paren_open_x(const std::pair<int, int>& pair, int n) { return conmath_box_x(2 * pair.first - 1, n) - 23; }
double conmath_paren_close_x(const std::pair<int, int>& pair, int n) {
  return conmath_box_x(2 * pair.second - 1, n) + 24;
}

// ---- the scene ----

GamescreenConmath::GamescreenConmath() = default;
GamescreenConmath::~GamescreenConmath() = default;

// The four groups are made from back to front, and the caption must exist before the first round
// is built, because build_caption fills it in. round_ counts from 1, so round r uses rounds_[r -
// 1].
void GamescreenConmath::create(const nlohmann::json&) {
  refresh_settings();
  App& a = app();
  bg_ = eng::new_group(&view());
  bg_->name = "conmath_background";
  board_ = eng::new_group(&view());
  board_->name = "conmath_board";
  tiles_layer_ = eng::new_group(&view());
  tiles_layer_->name = "conmath_tiles";
  front_ = eng::new_group(&view());
  front_->name = "front";
  build_background();

  level_ = current_level(CONMATH_GAME);
  rounds_ = numbers_level_rounds(level_, a.random());
  round_ = 1;
  make_number_round(rounds_.front());
  after(CONMATH_INKWELL_MS, [this] { make_inkwell(); });

  add_game_buttons(*front_, CONMATH_GAME, [this] { return pass_number_round(); });
}

void GamescreenConmath::show(eng::Phase phase, const nlohmann::json&) {
  if (phase == eng::Phase::Did) enter_scene(CONMATH_GAME, *front_);
}

void GamescreenConmath::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) {
    // The focus is given up first, so that no tile of a hidden scene goes on receiving the touch.
    drop_focus();
    exit_scene(timers_, transitions_);
  }
}

// These objects last for the whole game. The blots start invisible and are faded in by
// make_inkwell; the caption is reused by each round.
void GamescreenConmath::build_background() {
  const App& a = app();
  build_paper_on_mat(*bg_);
  struct Blot {
    const char* path;
    double w, h, dx, dy;
  };
  for (const Blot& b : {Blot{"graphics/ink_blot1.120.png", 136, 120, 150, -70},
                        Blot{"graphics/ink_blot2.90.png", 90, 90, -180, 110},
                        Blot{"graphics/ink_blot3.30.png", 36, 30, 100, -120}}) {
    auto img = eng::new_image(bg_.get(), b.path, b.w, b.h);
    img->name = "conmath_blot";
    img->x = CX + b.dx;
    img->y = CY + b.dy;
    img->alpha = 0;
    blots_.push_back(img);
  }
  caption_ = eng::new_text(bg_.get(), "", a.scene_state.font_HNUL, 22);
  caption_->name = "conmath_caption";
  caption_->color = eng::Color::rgb255(150, 150, 150);
  caption_->x = CX;
  caption_->y = CY - 120;
  caption_->alpha = 0;
}

// Input stays locked while the round is being set up. The member order matters: numset_ and the
// two round groups are set before the build functions read them.
void GamescreenConmath::make_number_round(const NumbersRound& entry) {
  App& a = app();
  Random& rng = a.random();
  round_over_ = false;
  lock_ = true;
  std::optional<Numset> made = make_numset(entry.n, entry.plus_minus_only, entry.over_30, rng);
  if (!made) made = make_numset(2, entry.plus_minus_only, entry.over_30, rng);  // never: n comes from the table
  // Two cases land here: no puzzle was made, or its answer lies outside 1..99 and could not be
  // drawn by build_answer.
  if (!made || !conmath_answer_digits(made->answer)) {
    const int bad = made ? made->answer : 0;
    a.services().alerts->show("ERROR", "ERROR txt_ans:" + std::to_string(bad), {"OK"});
    // A puzzle of the same size that can be shown takes its place.
    made = make_numset(std::clamp(entry.n, 2, 4), entry.plus_minus_only, entry.over_30, rng, 0);
  }
  numset_ = *made;
  // The copy keeps the operators, the bracketing and the answer, and loses its numbers. An element
  // without a number stands for an empty box, which is how check_answer tells whether the row is
  // full.
  board_ns_ = numset_;
  for (auto& e : board_ns_.elements) e.number.reset();

  round_board_ = eng::new_group(board_.get());
  round_board_->name = "conmath_round_board";
  round_tiles_ = eng::new_group(tiles_layer_.get());
  round_tiles_->name = "conmath_round_tiles";

  build_boxes();
  build_tiles(draw_decoys(numset_, entry.decoys, rng));
  build_symbols_and_brackets();
  build_caption();
  build_answer();
  // Opens the board at 1700 ms, while the flips that start at 1300 ms and run 500 ms are about to
  // end. The test keeps this timer from reopening a round that is already over.
  after(CONMATH_UNLOCK_MS, [this] {
    if (!round_over_ && !finished_) lock_ = false;
  });
}

// Makes 2n - 1 positions, so three numbers give five: numbers at 1, 3, 5 and operators at 2, 4.
// The index in boxes_ is the position minus 1.
void GamescreenConmath::build_boxes() {
  const int n = static_cast<int>(numset_.elements.size());
  boxes_.clear();
  for (int k = 1; k <= 2 * n - 1; ++k) {
    ConmathBox b;
    b.n = k;
    b.x = conmath_box_x(k, n);
    b.y = CY;
    b.group = eng::new_group(round_board_.get());
    b.group->name = "conmath_box_" + std::to_string(k);
    b.group->x = b.x;
    b.group->y = b.y;
    b.pencil = eng::new_image(b.group.get(), CONMATH_PENCIL, CONMATH_BOX, CONMATH_BOX);
    b.pencil->alpha = 0.2;
    b.question = eng::new_image(b.group.get(), CONMATH_QUESTION, CONMATH_BOX, CONMATH_BOX);
    b.question->alpha = 0.99;
    // An operator position is unavailable yet has tile -1. release_tile relies on that pair of
    // values to tell it from a number box that is taken.
    if (k % 2 == 0) {
      b.available = false;
      b.pencil->isVisible = false;
      b.question->isVisible = false;
    }
    boxes_.push_back(std::move(b));
  }
}

// The puzzle's own digits come before the decoys in tiles_, so an index below n means a real tile.
// Only the start points are shuffled, which hides that order from the player.
void GamescreenConmath::build_tiles(const std::vector<int>& decoys) {
  const int n = static_cast<int>(numset_.elements.size());
  std::vector<eng::Point> starts = conmath_tile_starts(n + static_cast<int>(decoys.size()));
  shuffle(starts, app().random());
  tiles_.clear();
  std::vector<int> digits;
  for (const auto& e : numset_.elements) digits.push_back(e.number.value_or(1));
  for (int d : decoys) digits.push_back(d);
  std::weak_ptr<int> life = life_;
  for (size_t i = 0; i < digits.size() && i < starts.size(); ++i) {
    ConmathTile t;
    t.num = std::clamp(digits[i], 1, 9);
    t.fake = static_cast<int>(i) >= n;
    if (!t.fake) {
      // Number i, counted from 0, belongs to box index 2i: the third number goes to index 4, which
      // is row position 5.
      t.home_box = 2 * static_cast<int>(i);
      t.homex = boxes_[static_cast<size_t>(t.home_box)].x;
      t.homey = boxes_[static_cast<size_t>(t.home_box)].y;
    }
    t.group = eng::new_group(round_tiles_.get());
    t.group->name = "conmath_tile_" + std::to_string(i + 1);
    t.group->x = starts[i].x;
    t.group->y = starts[i].y;
    t.shadow = eng::new_image(t.group.get(), CONMATH_TILE_SHADOW, 36, 36);
    t.shadow->x = 3;
    t.shadow->y = 3;
    t.shadow->alpha = 0;
    const std::string seq = std::to_string(t.num) + "_flip";
    t.rct = eng::new_sprite(t.group.get(), {CONMATH_TILE_SHEET, 40, 40, CONMATH_TILE_FRAMES, 440, 400},
                            {eng::SpriteSequence{seq, conmath_flip_frames(t.num), CONMATH_FLIP_MS, 1}}, CONMATH_BOX,
                            CONMATH_BOX);
    t.rct->set_sequence(seq);
    t.rct->alpha = 0;
    // The handler keeps an index rather than a reference, because tiles_ is still growing here and
    // its elements may move.
    const int index = static_cast<int>(i);
    t.rct->on_touch = [this, life, index](eng::TouchEvent& ev) {
      // Once the life token has expired, the scene must not be touched, so the event ends here.
      if (life.expired()) return true;
      return drag_number_tile(index, ev);
    };
    eng::Tween in;
    in.alpha = 1;
    in.time = CONMATH_FLIP_FADE_MS;
    to(t.rct, in);
    // The timers hold weak pointers, so they neither keep a removed tile alive nor act on one that
    // is gone.
    std::weak_ptr<eng::Sprite> wr = t.rct;
    std::weak_ptr<eng::Image> ws = t.shadow;
    after(CONMATH_FLIP_AT_MS, [wr] {
      if (auto r = wr.lock()) r->play();
    });
    // The shadow begins to show at 1300 + 500 + 300 = 2100 ms, after the tile has finished turning
    // over.
    after(CONMATH_FLIP_AT_MS + CONMATH_FLIP_MS + CONMATH_SHADOW_AFTER_MS, [this, ws] {
      if (auto s = ws.lock()) {
        eng::Tween sh;
        sh.alpha = 0.75;
        sh.time = CONMATH_SHADOW_FADE_MS;
        to(s, sh);
      }
    });
    tiles_.push_back(std::move(t));
  }
}

// Walks the even row positions: position k carries the operator of element k / 2 + 1, so position
// 4 shows the one before the third number.
void GamescreenConmath::build_symbols_and_brackets() {
  const int n = static_cast<int>(numset_.elements.size());
  const ConmathBrackets br = conmath_brackets(numset_);
  symbol_images_.clear();
  paren_images_.clear();
  for (int k = 2; k <= 2 * n - 2; k += 2) {
    const int element = k / 2 + 1;
    const std::string path = conmath_operator_image(op_of(numset_, element));
    // An operator without an image is logged and skipped, so symbol_images_ can hold fewer than n
    // - 1 entries and its index is not a reliable element number.
    if (path.empty()) {
      eng::log_line("Numbers: no symbol for the operator \"" + op_of(numset_, element) + "\"");
      continue;
    }
    auto img = eng::new_image(round_board_.get(), path, 30, 30);
    img->name = "conmath_symbol_" + std::to_string(element);
    img->x = conmath_box_x(k, n) + br.symbol_shift[static_cast<size_t>(element)];
    img->y = CY;
    symbol_images_.push_back(img);
  }
  for (const auto& p : br.drawn) {
    auto open = eng::new_image(round_board_.get(), CONMATH_PAREN_OPEN, 13, 70);
    open->name = "conmath_paren_open";
    open->x = conmath_paren_open_x(p, n);
    open->y = CY;
    auto close = eng::new_image(round_board_.get(), CONMATH_PAREN_CLOSE, 13, 70);
    close->name = "conmath_paren_close";
    close->x = conmath_paren_close_x(p, n);
    close->y = CY;
    paren_images_.push_back(open);
    paren_images_.push_back(close);
  }
}

void GamescreenConmath::build_caption() {
  show_round_caption(caption_, round_, CONMATH_ROUNDS, true);
}

void GamescreenConmath::build_answer() {
  const int n = static_cast<int>(numset_.elements.size());
  answer_ = eng::new_group(round_board_.get());
  answer_->name = "conmath_answer";
  answer_->x = conmath_answer_x(n);
  answer_->y = CY;
  auto eq = eng::new_image(answer_.get(), CONMATH_EQUALS, 30, 40);
  eq->x = -30;
  // An answer that cannot be split into digits leaves "=" standing alone. Otherwise the digits are
  // placed 30 apart, the first at the group's origin.
  const std::vector<int> digits = conmath_answer_digits(numset_.answer).value_or(std::vector<int>{});
  for (size_t i = 0; i < digits.size(); ++i) {
    auto d = eng::new_image(answer_.get(), conmath_digit_image(digits[i]), 50, 50);
    d->name = "conmath_answer_digit";
    d->x = 30.0 * static_cast<double>(i);
  }
}

// Undoes enter_box: frees the box, forgets the tile and empties the matching number in board_ns_.
// Calling it for a tile that lies in no box is harmless.
void GamescreenConmath::leave_box(ConmathTile& t) {
  if (t.emptybox < 0 || t.emptybox >= static_cast<int>(boxes_.size())) {
    t.emptybox = -1;
    return;
  }
  ConmathBox& b = boxes_[static_cast<size_t>(t.emptybox)];
  b.available = true;
  b.tile = -1;
  // Turns an odd row position into an element index from 0: positions 1, 3, 5 become 0, 1, 2.
  const size_t element = static_cast<size_t>((b.n + 1) / 2 - 1);
  if (element < board_ns_.elements.size()) board_ns_.elements[element].number.reset();
  t.emptybox = -1;
}

// Ends a running drag without placing the tile, which stays where it is and belongs to no box,
// since lifting it already released its box. The engine's focus is cleared only when this tile's
// sprite holds it.
void GamescreenConmath::drop_focus() {
  for (ConmathTile& t : tiles_) {
    if (!t.isFocus) continue;
    t.isFocus = false;
    if (engine().focus() == t.rct.get()) engine().set_focus(nullptr);
  }
}

// A touch that begins while the board is closed never sets isFocus, so its later moves and its
// release are ignored as well.
bool GamescreenConmath::drag_number_tile(int index, eng::TouchEvent& ev) {
  if (index < 0 || index >= static_cast<int>(tiles_.size())) return true;
  ConmathTile& t = tiles_[static_cast<size_t>(index)];
  if (ev.phase == "began") {
    if (lock_ || round_over_ || finished_) return true;
    drop_focus();
    t.markx = t.group->x;
    t.marky = t.group->y;
    // The box must be remembered before leave_box below resets emptybox; release_tile needs it to
    // send the tile back.
    t.markbox = t.emptybox;
    t.isFocus = true;
    engine().set_focus(ev.target);
    t.group->to_front();
    leave_box(t);
  } else if (t.isFocus && ev.phase == "moved") {
    eng::Engine& e = engine();
    const double half = CONMATH_BOX / 2;
    const double left = e.screen_origin_x(), top = e.screen_origin_y();
    // The tile follows the finger's displacement from the place where it was lifted, so it does
    // not jump when grabbed off centre. The clamp keeps the whole tile on the screen, its centre
    // at least 20 from each edge.
    double x = t.markx + (ev.x - ev.xStart), y = t.marky + (ev.y - ev.yStart);
    x = std::clamp(x, left + half, left + e.actual_content_width() - half);
    y = std::clamp(y, top + half, top + e.actual_content_height() - half);
    t.group->x = x;
    t.group->y = y;
  } else if (t.isFocus && (ev.phase == "ended" || ev.phase == "cancelled")) {
    // A cancelled touch (the window lost the focus) drops the tile where it is, as a
    // release does: a tile that looks placed is counted.
    t.isFocus = false;
    engine().set_focus(nullptr);
    release_tile(t);
  }
  return true;
}

// The caller checks that the box is free. The tile must be an element of tiles_, because its index
// is worked out from its address.
void GamescreenConmath::enter_box(ConmathTile& t, size_t box) {
  ConmathBox& b = boxes_[box];
  t.group->x = b.x;
  t.group->y = b.y;
  t.emptybox = static_cast<int>(box);
  b.available = false;
  b.tile = static_cast<int>(&t - tiles_.data());
  const size_t element = static_cast<size_t>((b.n + 1) / 2 - 1);
  if (element < board_ns_.elements.size()) board_ns_.elements[element].number = t.num;
}

// A tile dropped away from the boxes just stays there. Snapping reaches less than 20 to each side
// and boxes are 43 apart, so at most one box can match and the search order does not matter.
void GamescreenConmath::release_tile(ConmathTile& t) {
  if (round_over_ || finished_) return;
  for (size_t k = 0; k < boxes_.size(); ++k) {
    ConmathBox& b = boxes_[k];
    if (std::abs(t.x() - b.x) >= CONMATH_SNAP || std::abs(t.y() - b.y) >= CONMATH_SNAP) continue;
    if (b.available) {
      enter_box(t, k);
      app().audio().play(CONMATH_TAP);
      check_answer();
      return;
    }
    if (b.tile < 0) continue;  // an operator position: the tile stays where it was dropped
    // A box that holds a tile takes no other: the dropped tile goes back to where it was
    // lifted, into its own box when it came from one, so that no tile hides another.
    t.group->x = t.markx;
    t.group->y = t.marky;
    // Lifting the tile freed its old box, so it can be entered again. No check of the answer
    // follows, because the row is back to what it was before the lift.
    if (t.markbox >= 0 && t.markbox < static_cast<int>(boxes_.size()) && boxes_[static_cast<size_t>(t.markbox)].available)
      enter_box(t, static_cast<size_t>(t.markbox));
    return;
  }
}

// Judges the value and not the arrangement: with 2 + 3 = 5, laying 3 and then 2 wins too, and so
// does a fitting decoy. On a win it returns with lock_ still set; a row that is incomplete or
// wrong, or has no value, opens the board again.
void GamescreenConmath::check_answer() {
  if (round_over_ || finished_) return;
  lock_ = true;
  const bool full = std::all_of(board_ns_.elements.begin(), board_ns_.elements.end(),
                                [](const NumElement& e) { return e.number.has_value(); });
  if (full) {
    const auto value = calc_numset(board_ns_, board_ns_.parens, false);
    if (value && std::abs(*value - board_ns_.answer) < NUMSET_TOLERANCE) {
      drop_focus();
      end_number_round(CONMATH_WIN_D1, CONMATH_WIN_D2);
      return;
    }
  }
  lock_ = false;
}

// Shared ending for a win and a pass. The first delay leads to the sound and the hop, the second
// to the next round or the result: 500 and 1700 ms after a win, 800 and 2800 ms after a pass.
void GamescreenConmath::end_number_round(double d1, double d2) {
  round_over_ = true;
  lock_ = true;
  if (round_ >= CONMATH_ROUNDS) mark_game_over(*front_);
  after(d1, [this] {
    app().audio().play(CONMATH_SUCCESS);
    hop_tiles();
  });
  after(d2, [this] {
    if (finished_) return;
    if (round_ < CONMATH_ROUNDS) {
      // The counter moves on before the clearing starts, because the last timer of
      // clear_number_round picks the next puzzle by it: after round 1 it becomes 2 and selects
      // rounds_[1].
      ++round_;
      clear_number_round(CONMATH_CLEAR_FADE_MS, CONMATH_CLEAR_REMOVE_MS, CONMATH_CLEAR_NEXT_MS);
      if (auto pass = child_named(*front_, "pass_button")) pass->props["locked"] = false;
    } else {
      // Set before do_win, so timers and touches that arrive later find the game closed.
      finished_ = true;
      ++num_do_win_;
      do_win(*front_, nlohmann::json{{"gamename", CONMATH_GAME}, {"numbers_num_passes", num_passes_}});
    }
  });
}

// Takes the tiles by box and not by their order in tiles_, so the wave runs along the row. Each
// hop starts 100 ms after the one before and lasts 90 ms up and 90 ms down.
void GamescreenConmath::hop_tiles() {
  // The tiles in the number boxes, left to right.
  std::vector<std::weak_ptr<eng::Group>> row;
  for (const ConmathBox& b : boxes_)
    if (b.n % 2 == 1 && b.tile >= 0 && b.tile < static_cast<int>(tiles_.size()))
      row.push_back(tiles_[static_cast<size_t>(b.tile)].group);
  for (size_t i = 0; i < row.size(); ++i) {
    auto g = row[i].lock();
    if (!g) continue;
    eng::Tween up;
    up.x = -5;
    up.y = -5;
    // Both halves are relative moves that cancel out, -5 and then +5, so the tile ends where it
    // began. Changing one offset alone would leave the tiles shifted.
    up.delta = true;
    up.time = 90;
    up.delay = 100.0 * static_cast<double>(i);
    up.easing = eng::easing::out_quad;
    std::weak_ptr<eng::Group> wg = g;
    up.on_complete = [this, wg] {
      if (auto t = wg.lock()) {
        eng::Tween down;
        down.x = 5;
        down.y = 5;
        down.delta = true;
        down.time = 90;
        down.easing = eng::easing::in_quad;
        to(t, down);
      }
    };
    to(g, up);
  }
}

// The times all count from the call: the fade takes 1000 ms, removal comes at 1500 ms and the next
// round at 2500 ms. The old groups are captured here, because the next round puts new ones into
// the same members.
void GamescreenConmath::clear_number_round(double fade_ms, double remove_ms, double next_ms) {
  std::weak_ptr<eng::Group> wb = round_board_, wt = round_tiles_;
  for (const auto& g : {round_board_, round_tiles_}) {
    if (!g) continue;
    eng::Tween out;
    out.alpha = 0;
    out.time = fade_ms;
    to(g, out);
  }
  after(remove_ms, [wb, wt] {
    if (auto b = wb.lock()) b->remove_self();
    if (auto t = wt.lock()) t->remove_self();
  });
  after(next_ms, [this] {
    if (finished_ || round_ < 1 || round_ > static_cast<int>(rounds_.size())) return;
    make_number_round(rounds_[static_cast<size_t>(round_ - 1)]);
  });
}

// Expects the caller to hold the lock, so that no drag can start while the tiles slide. The boxes
// and board_ns_ are updated at once, ahead of the movement on the screen.
void GamescreenConmath::show_numset_solution(double time_ms) {
  if (!lock_)
    app().services().alerts->show("AssertionError: LOCK is false", "AssertionError: LOCK is false", {"OK"});
  drop_focus();
  for (ConmathBox& b : boxes_) {
    // Just the number positions are freed; operator positions must remain unavailable or a tile
    // could snap onto them.
    if (b.n % 2 == 1) b.available = true;
    b.tile = -1;
  }
  for (size_t i = 0; i < tiles_.size(); ++i) {
    ConmathTile& t = tiles_[i];
    // A movement still running on the group would compete with the slide that is started below.
    engine().animator().cancel_all_of(t.group.get());
    t.emptybox = -1;
    if (t.fake) {
      eng::Tween out;
      out.alpha = 0;
      out.time = 200;
      to(t.group, out);
      continue;
    }
    if (t.home_box < 0 || t.home_box >= static_cast<int>(boxes_.size())) continue;
    ConmathBox& home = boxes_[static_cast<size_t>(t.home_box)];
    // Each real tile has its own home box, so two tiles with the same digit never claim the same
    // place.
    home.available = false;
    home.tile = static_cast<int>(i);
    t.emptybox = t.home_box;
    const size_t element = static_cast<size_t>((home.n + 1) / 2 - 1);
    if (element < board_ns_.elements.size()) board_ns_.elements[element].number = t.num;
    t.group->to_front();
    eng::Tween go;
    go.x = t.homex;
    go.y = t.homey;
    go.time = time_ms;
    to(t.group, go);
  }
}

// Ignored while the board is locked or the round is over, so a double press counts one pass. The
// lock is taken before the solution is laid, which requires it, and the boxes are filled before
// end_number_round, whose hop reads them. The slide ends at 500 ms, before the hop at 800 ms.
bool GamescreenConmath::pass_number_round() {
  if (lock_ || round_over_ || finished_) return true;
  lock_ = true;
  ++num_passes_;
  show_numset_solution(CONMATH_PASS_SOLUTION_MS);
  end_number_round(CONMATH_PASS_D1, CONMATH_PASS_D2);
  return true;
}

// The inkwell hangs on the lasting board group and not on the round's group, so it stays when a
// round is cleared.
void GamescreenConmath::make_inkwell() {
  auto well = eng::new_group(board_.get());
  well->name = "conmath_inkwell";
  well->x = CX + 174;
  well->y = CY - 110;
  well->alpha = 0;
  // Both sheets are 5 by 5 frames, 570 / 114 by 550 / 110 and 1000 / 200 by 685 / 137, so one
  // sequence of 25 frames serves the inkwell and its shadow.
  eng::SpriteSequence rock{"rock", srange(1, 25), 1000, 1};
  inkwell_shadow_ =
      eng::new_sprite(well.get(), {CONMATH_INKWELL_SHADOW, 200, 137, 25, 1000, 685}, {rock}, 200, 137);
  inkwell_shadow_->x = -18;
  inkwell_shadow_->y = -11;
  inkwell_shadow_->set_sequence("rock");
  inkwell_ = eng::new_sprite(well.get(), {CONMATH_INKWELL, 114, 110, 25, 570, 550}, {rock}, 114, 110);
  inkwell_->name = "conmath_inkwell_sprite";
  inkwell_->set_sequence("rock");
  std::weak_ptr<int> life = life_;
  inkwell_->on_tap = [this, life](eng::TapEvent&) {
    if (life.expired()) return true;
    // Both sprites are restarted together, so that the shadow keeps step with the inkwell even
    // when a tap comes in the middle of the rocking.
    for (eng::Sprite* sp : {inkwell_.get(), inkwell_shadow_.get()}) {
      sp->set_sequence("rock");
      sp->play();
    }
    app().audio().play(CONMATH_CLINK, SFX_CHANNEL);
    return true;
  };
  eng::Tween in;
  in.alpha = 1;
  in.time = 350;
  to(well, in);
  for (const auto& b : blots_) {
    eng::Tween bin;
    bin.alpha = 1;
    bin.time = 350;
    // The blots wait out the inkwell's own 350 ms fade and then appear together.
    bin.delay = 350;
    to(b, bin);
  }
}

std::unique_ptr<eng::Scene> make_gamescreen_conmath() { return std::make_unique<GamescreenConmath>(); }

}  // namespace sg
