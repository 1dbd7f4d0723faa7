/*
 * Sets up and plays one round of the cube picture puzzle. Plain functions turn a net, colour, slot
 * or letter into image names, positions and sprite frames, and the scene builds its display
 * objects from them. create() draws the setup and then the round from the app's random source, and
 * lays out the net and one tile per choice. A tap finds its tile by index in tiles_ and goes to
 * the right or the wrong handler. These handlers and the pass action share lock_, finished_ and
 * errors_, and both the right tap and the pass finish through end_game().
 */
#include "games/gamescreen_cube.h"

#include <algorithm>
#include <charconv>

#include "app/audio.h"
#include "app/game.h"
#include "app/util.h"
#include "app/winbox.h"
#include "engine/log.h"

namespace sg {

// ---- layout rules ----

namespace {

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// double: 0.98 gives "0.98" and 0 gives "0". The point does not depend on the locale, which
// matters because the text becomes part of a file name. A double needs at most 24 characters, so
// the buffer is long enough.
std::string shortest(double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Keeps the palette lookups in bounds: a negative colour becomes 0 and one too high becomes the
// last entry.
int clamp_color(int color) { return std::clamp(color, 0, CUBE_PALETTE_SIZE - 1); }

// The top-left grid cell {column, row} of a face's 2 x 2 block on a net.
std::array<int, 2> face_block(int net, int face) {
  // Starts above the grid's columns and rows, so the first facelet's cell replaces it. Faces count
  // from 1, hence the index face - 1.
  std::array<int, 2> lo{99, 99};
  for (char f : CUBE_FACES[static_cast<size_t>(face - 1)]) {
    auto cell = net_cell(net, f);
    lo[0] = std::min(lo[0], cell[0]);
    lo[1] = std::min(lo[1], cell[1]);
  }
  return lo;
}

}  // namespace

std::string cube_color_code(int color) {
  const CubeColor& c = CUBE_COLORS[static_cast<size_t>(clamp_color(color))];
  return shortest(c.r) + "_" + shortest(c.g) + "_" + shortest(c.b);
}

// A slot out of range is pulled to the nearest end, so slot 0 names the image of slot 1.
std::string cube_facelet_image(int slot, int color) {
  return "graphics/cube/cube." + std::to_string(std::clamp(slot, 1, CUBE_SLOTS)) + "__" + cube_color_code(color) +
         ".100.png";
}

std::string cube_net_shadow_sheet(int net) {
  return "graphics/cube/cube_flat_sh_" + std::to_string(net == 2 ? 2 : 1) + ".sprite.340.png";
}

// Net 1 has its shadow at (CX - 60, 44) and net 2 at (CX - 62, 44).
eng::Point cube_net_shadow_position(int net) { return {CUBE_NET_X + (net == 2 ? 68 : 70), CUBE_NET_Y + 24}; }

// For the red 0.98, 0, 0.35 this gives 0.8624, 0, 0.308, fully opaque.
eng::Color cube_net_fill(int color) {
  const CubeColor& c = CUBE_COLORS[static_cast<size_t>(clamp_color(color))];
  return {CUBE_NET_SHADE * c.r, CUBE_NET_SHADE * c.g, CUBE_NET_SHADE * c.b, 1};
}

// The group's origin is the centre of cell (0, 0), not its corner: column 2 has its centre at 40
// and spans 30 to 50.
eng::Point cube_square_centre(int net, char facelet) {
  auto cell = net_cell(net, facelet);
  return {CUBE_SQUARE * cell[0], CUBE_SQUARE * cell[1]};
}

std::vector<FoldStrip> cube_fold_strips(int net) {
  static const std::vector<std::array<int, 2>> NET1 = {{1, 4}, {5, 4}, {6, 4}, {3, 4}};
  static const std::vector<std::array<int, 2>> NET2 = {{1, 2}, {2, 3}, {3, 4}, {5, 4}, {6, 5}};
  std::vector<FoldStrip> strips;
  for (const auto& [face, toward] : net == 2 ? NET2 : NET1) {
    const auto a = face_block(net, face), b = face_block(net, toward);
    // Neighbouring blocks lie two cells apart, so halving the difference leaves a unit step: rows
    // 2 and 4 give dy = 1.
    const int dx = (b[0] - a[0]) / 2, dy = (b[1] - a[1]) / 2;  // one of them is +-1
    FoldStrip s;
    s.face = face;
    s.toward = toward;
    // The block's centre, then 15 points towards the edge: the strip is half a square wide.
    s.x = CUBE_SQUARE * a[0] + CUBE_SQUARE / 2 + dx * 0.75 * CUBE_SQUARE;
    // For a block starting at row 2 with dy = 1 this is 40 + 10 + 15 = 65. The strip, 10 points
    // high, then covers 60 to 70 and ends exactly at the block's lower edge.
    s.y = CUBE_SQUARE * a[1] + CUBE_SQUARE / 2 + dy * 0.75 * CUBE_SQUARE;
    // Turns the shaded long side towards the neighbour: down needs no turn, up 180, right a
    // quarter turn anticlockwise, left a quarter turn clockwise.
    s.rotation = dy > 0 ? 0 : dy < 0 ? 180 : dx > 0 ? -90 : 90;
    strips.push_back(s);
  }
  return strips;
}

// Each letter owns two frames, and the frames after them are shared by the letters: 'c' gives k =
// 2, so 5 and 6, then the run from 15 (right) or from 25 (wrong). Letters outside 'a' to 'f' take
// the nearest one.
std::vector<int> cube_label_frames(char letter, bool right) {
  const int k = std::clamp(letter - 'a', 0, 5);
  std::vector<int> frames = {2 * k + 1, 2 * k + 2};
  for (int f : srange(right ? 15 : 25, right ? 22 : 32)) frames.push_back(f);
  return frames;
}

std::vector<eng::SpriteSequence> cube_label_sequences() {
  std::vector<eng::SpriteSequence> seqs;
  for (char l = 'a'; l <= 'f'; ++l) {
    seqs.push_back({std::string(1, l) + "_right", cube_label_frames(l, true), CUBE_LABEL_MS, 1});
    seqs.push_back({std::string(1, l) + "_wrong", cube_label_frames(l, false), CUBE_LABEL_MS, 1});
  }
  seqs.push_back({"shadow", srange(33, 42), CUBE_LABEL_MS, 1});
  return seqs;
}

CubeSetup cube_setup(int level, Random& rng) {
  CubeSetup s;
  const CubeLevel lv = cube_level(level);
  s.level = std::clamp(level, 1, 10);
  s.style = lv.style;
  s.num_false = lv.num_false;
  s.net = draw_cube_net(lv, rng);
  return s;
}

// ---- the scene ----

GamescreenCube::GamescreenCube() = default;
GamescreenCube::~GamescreenCube() = default;

void GamescreenCube::create(const nlohmann::json&) {
  refresh_settings();
  back_ = eng::new_group(&view());
  back_->name = "cube_back";
  bg_ = eng::new_group(back_.get());
  bg_->name = "cube_background";
  board_ = eng::new_group(back_.get());
  board_->name = "cube_board";
  front_ = eng::new_group(&view());
  front_->name = "front";
  build_background();

  Random& rng = app().random();
  // The setup must come before the round: it picks the net the round is made for, and both draw
  // from the same rng, so swapping them would change the puzzle a given seed yields.
  setup_ = cube_setup(current_level(CUBE_GAME), rng);
  round_ = make_cube_round(setup_.style, setup_.net, setup_.num_false, rng);
  draw_net(round_.net, round_.coloring);
  tiles_.reserve(round_.choices.size());
  for (const CubeChoice& c : round_.choices) make_cube_choice(c);
  // The net and the pass button still work with no tiles: reveal_cubes() then has nothing to mark
  // and goes straight to end_game().
  if (tiles_.empty()) eng::log_line("cube: the round has no pictures");

  add_game_buttons(*front_, CUBE_GAME, [this] { return reveal_cubes(); });
}

void GamescreenCube::show(eng::Phase phase, const nlohmann::json&) {
  if (phase == eng::Phase::Did) enter_scene(CUBE_GAME, *front_);
}

void GamescreenCube::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

void GamescreenCube::build_background() {
  const App& a = app();
  auto bg = eng::new_image(bg_.get(), CUBE_BACKGROUND, a.G.bgX, a.G.bgY2);
  bg->name = "cube_background_image";
  bg->x = CX;
  bg->y = CY;
}

void GamescreenCube::draw_net(int net, const CubeColoring& coloring) {
  const eng::Point sp = cube_net_shadow_position(net);
  const int n = CUBE_NET_SHADOW;
  // The sheet is 5 x 5 frames of 340 points, 1700 a side; the sequence uses the first ten.
  net_shadow_ = eng::new_sprite(board_.get(), {cube_net_shadow_sheet(net), n, n, 25, 5 * n, 5 * n},
                                {{"run", srange(1, 10), CUBE_NET_SHADOW_MS, 1}}, CUBE_NET_SHADOW, CUBE_NET_SHADOW);
  net_shadow_->name = "cube_net_shadow";
  net_shadow_->x = sp.x;
  net_shadow_->y = sp.y;
  net_shadow_->set_sequence("run");

  rct_group_ = eng::new_group(board_.get());
  rct_group_->name = "cube_net";
  rct_group_->x = CUBE_NET_X;
  rct_group_->y = CUBE_NET_Y + CUBE_NET_RISE;
  for (int i = 0; i < CUBE_FACELETS; ++i) {
    // Facelet letters and coloring indices run in step: index 0 is 'A', index 2 is 'C'.
    const char f = static_cast<char>('A' + i);
    const eng::Point c = cube_square_centre(net, f);
    auto sq = eng::new_rect(rct_group_.get(), c.x, c.y, CUBE_SQUARE, CUBE_SQUARE);
    sq->name = std::string("cube_square_") + f;
    sq->fill = cube_net_fill(coloring[static_cast<size_t>(i)]);
    // A hairline between the squares, so that a face's four facelets read as four.
    sq->stroke = eng::Color{0.16, 0.11, 0.08, 0.35};
    sq->stroke_width = 0.6;
  }
  for (const FoldStrip& s : cube_fold_strips(net)) {
    auto strip = eng::new_image(rct_group_.get(), CUBE_FOLD_SHADING, 2 * CUBE_SQUARE, CUBE_SQUARE / 2);
    strip->name = "cube_fold_shading";
    strip->x = s.x;
    strip->y = s.y;
    strip->rotation = s.rotation;
    strip->alpha = 0.1;
  }

  // The callback holds the sprite weakly, so waiting for the rise does not keep it alive. The
  // shadow itself stays in place and plays while the squares move up.
  std::weak_ptr<eng::Sprite> shadow = net_shadow_;
  after(CUBE_NET_RISE_DELAY_MS, [this, shadow] {
    eng::Tween up;
    up.y = CUBE_NET_Y;
    up.time = CUBE_NET_RISE_MS;
    up.easing = eng::easing::linear;
    to(rct_group_, up);
    if (auto s = shadow.lock()) s->play();
  });
}

void GamescreenCube::make_cube_choice(const CubeChoice& choice) {
  CubeTile t;
  t.choice = choice;
  t.ltr = choice.letter;
  t.right = choice.right;
  t.group = eng::new_group(board_.get());
  t.group->name = std::string("cube_choice_") + choice.letter;
  t.group->x = CX + choice.dx;
  t.group->y = CY + choice.dy;
  t.group->props["ltr"] = std::string(1, choice.letter);
  t.group->props["tapped"] = false;

  t.shadow = eng::new_image(t.group.get(), CUBE_PICTURE_SHADOW, CUBE_PICTURE, CUBE_PICTURE);
  t.shadow->name = "cube_picture_shadow";
  for (int slot : CUBE_STACK_ORDER) {
    const CubeSlotBox& box = CUBE_SLOT_BOXES[static_cast<size_t>(slot - 1)];
    auto img = eng::new_image(t.group.get(), cube_facelet_image(slot, slot_color(choice.coloring, choice.view, slot)),
                              box.x1 - box.x0, box.y1 - box.y0);
    img->source = eng::DisplayObject::Bounds{double(box.x0), double(box.y0), double(box.x1), double(box.y1)};
    // Moves the box's centre from image points to an offset from the picture's centre. Slot 1,
    // {29, 1, 71, 27}, has its centre at (50, 14) and so lands at (0, -36). Dividing by 2.0 keeps
    // the half points of boxes with an odd width or height.
    img->x = (box.x0 + box.x1) / 2.0 - CUBE_PICTURE / 2;
    img->y = (box.y0 + box.y1) / 2.0 - CUBE_PICTURE / 2;
    img->name = "cube_facelet_" + std::to_string(slot);
    img->props["slot"] = slot;
    t.facelets.push_back(img);
  }

  t.tile = eng::new_group(t.group.get());
  t.tile->name = "cube_label";
  t.tile->y = CUBE_LABEL_Y;
  const eng::SpriteSheet sheet{CUBE_LABEL_SHEET, 100, 100, 42, 700, 600};
  t.shad = eng::new_sprite(t.tile.get(), sheet, cube_label_sequences(), CUBE_LABEL, CUBE_LABEL);
  t.shad->name = "cube_label_shadow";
  t.shad->set_sequence("shadow");
  t.tile_sprite = eng::new_sprite(t.tile.get(), sheet, cube_label_sequences(), CUBE_LABEL, CUBE_LABEL);
  t.tile_sprite->name = "cube_label_letter";
  // A letter's right and wrong sequences begin with the same two frames, so the waiting label does
  // not give the answer away.
  t.tile_sprite->set_sequence(std::string(1, choice.letter) + "_right");

  // The rectangle is placed by its centre: (-46 + 80) / 2 = 17, with a height of 126.
  t.hit = eng::new_rect(t.group.get(), 0, (CUBE_HIT_TOP + CUBE_HIT_BOTTOM) / 2, CUBE_HIT_W, CUBE_HIT_BOTTOM - CUBE_HIT_TOP);
  t.hit->name = "cube_choice_hit";
  t.hit->alpha = 0;
  t.hit->isHitTestable = true;
  // Taken before the push_back, so it is this tile's own position. The handler keeps the index
  // because a reference into tiles_ would dangle if the vector grew.
  const size_t index = tiles_.size();
  std::weak_ptr<int> life = life_;
  t.hit->on_tap = [this, life, index](eng::TapEvent&) {
    if (life.expired() || index >= tiles_.size()) return true;
    CubeTile& tile = tiles_[index];
    return tile.right ? choose_right_cube(tile, false) : choose_wrong_cube(tile, false);
  };
  tiles_.push_back(std::move(t));
}

// The tile sound is the same for both verdicts; the sequence, and for a right picture the later
// chime, tell them apart.
void GamescreenCube::play_label(CubeTile& t, bool right) {
  app().audio().play(CUBE_TILE_SOUND);
  t.tile_sprite->set_sequence(std::string(1, t.ltr) + (right ? "_right" : "_wrong"));
  t.tile_sprite->play();
  t.shad->set_sequence("shadow");
  t.shad->play();
}

bool GamescreenCube::choose_right_cube(CubeTile& t, bool pass_game) {
  if (t.tapped || (lock_ && !pass_game)) return true;
  lock_ = true;
  t.tapped = true;
  t.group->props["tapped"] = true;
  play_label(t, true);
  after(CUBE_CHIME_MS, [] { app().audio().play(CUBE_SUCCESS); });
  // The lock stays on from here. During a pass this is skipped, since reveal_cubes() ends the game
  // itself with a different result and delay.
  if (!pass_game && !finished_) end_game({{"gamename", CUBE_GAME}, {"spatial_num_errors", errors_}}, CUBE_WIN_MS);
  return true;
}

bool GamescreenCube::choose_wrong_cube(CubeTile& t, bool pass_game) {
  if (t.tapped || (lock_ && !pass_game)) return true;
  lock_ = true;
  // This counts pictures resolved by a pass as well, which is why reveal_cubes() saves the count
  // first.
  ++errors_;
  t.tapped = true;
  t.group->props["tapped"] = true;
  play_label(t, false);
  after(CUBE_WRONG_UNLOCK_MS, [this] {
    // Once the game has ended the lock stays on.
    if (!finished_) lock_ = false;
  });
  return true;
}

void GamescreenCube::end_game(nlohmann::json result, double delay_ms) {
  // Set at once, not after the delay, so that a pass pressed while the win is pending does
  // nothing.
  finished_ = true;
  mark_game_over(*front_);
  after(delay_ms, [this, result] {
    ++num_do_win_;
    do_win(*front_, result);
  });
}

bool GamescreenCube::reveal_cubes() {
  // The game ends once: after the right tap, or once a pass has begun, nothing more.
  if (finished_) return true;
  finished_ = true;
  mark_game_over(*front_);
  lock_ = true;
  // With two wrong taps made and two wrong pictures still open, the loop below raises errors_ to
  // 4, but the result reports 2.
  const int errors_before_pass = errors_;
  for (CubeTile& t : tiles_) {
    if (t.tapped) continue;
    if (t.right)
      choose_right_cube(t, true);
    else
      choose_wrong_cube(t, true);
  }
  // The result box wants the error count of every spatial result, a passed one too: without
  // it the box would raise its missing-counter alert and skip the streak's reset.
  end_game({{"gamename", CUBE_GAME}, {"pass", true}, {"spatial_num_errors", errors_before_pass}}, CUBE_PASS_WIN_MS);
  return true;
}

std::unique_ptr<eng::Scene> make_gamescreen_cube() { return std::make_unique<GamescreenCube>(); }

}  // namespace sg
