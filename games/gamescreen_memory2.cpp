/*
 * Runs a game of remembering patterns on an N x N board of two-faced discs: a round turns some
 * tiles over, turns them back, and the player must tap the same ones in any order. Plain functions
 * give the sizes, draw the patterns and judge a round; the scene drives them with timers. Control
 * goes from show to make_patterns and start_round, then through tap_show_pattern, play_pattern,
 * tap_tile and check_round, with pass_round as the way out, and next_round goes on or calls
 * finish. The locks decide which taps count, and round_serial_ keeps one round's timers out of the
 * next.
 */
#include "games/gamescreen_memory2.h"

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

Memory2Level memory2_level(int level) {
  // Each row holds N, then the pattern length of each of the three rounds; level 12, for instance,
  // is a 7 x 7 board with patterns of 8, 9 and 10 tiles.
  static const Memory2Level table[MEMORY2_LEVELS] = {
      {2, {2, 2, 2}},   {3, {3, 3, 3}},    {3, {4, 4, 4}},     {4, {4, 4, 4}},     {4, {5, 5, 5}},
      {4, {6, 6, 6}},   {5, {6, 6, 6}},    {5, {6, 6, 7}},     {5, {8, 8, 8}},     {6, {9, 9, 9}},
      {6, {9, 10, 11}}, {7, {8, 9, 10}},   {7, {9, 11, 13}},   {8, {9, 12, 15}},   {8, {10, 15, 20}},
  };
  if (level < 1 || level > MEMORY2_LEVELS) {
    const int clamped = std::clamp(level, 1, MEMORY2_LEVELS);
    eng::log_line("memory2: level " + std::to_string(level) + " is out of range; using " + std::to_string(clamped));
    level = clamped;
  }
  return table[level - 1];
}

// An N outside 2..8 has no row and gives nullopt, which create must handle before it builds
// anything.
std::optional<Memory2Geometry> memory2_geometry(int N) {
  static const Memory2Geometry table[] = {
      {2, 80, 110, 112, 19, 19, -10},     {3, 60, 72, 71, 15, 15, -10},       {4, 50, 54, 54, 13, 13, -11},
      {5, 40, 43, 43, 10, 9, -10.5},      {6, 30, 35.5, 36, 7.5, 7.5, -10.5}, {7, 25, 30.5, 30.5, 6.5, 6.5, -10.5},
      {8, 20, 27, 27, 5, 5, -10},
  };
  for (const Memory2Geometry& g : table)
    if (g.N == N) return g;
  return std::nullopt;
}

// Centre of the tile at 1-based column c and row r, relative to the board's centre. The grid is
// centred on x = 0 and shifted by offset_y vertically: with N = 2 and a pitch_x of 110 the columns
// lie at -55 and 55.
eng::Point memory2_tile_offset(const Memory2Geometry& g, int c, int r) {
  return {(c - 1) * g.pitch_x + g.pitch_x / 2 - g.N * g.pitch_x / 2,
          (r - 1) * g.pitch_y + g.pitch_y / 2 - g.N * g.pitch_y / 2 + g.offset_y};
}

// Tiles are numbered from 1, row by row. With N = 3, tile 6 gives column 5 % 3 + 1 = 3 and row 5 /
// 3 + 1 = 2.
std::array<int, 2> memory2_column_row(int N, int n) { return {(n - 1) % N + 1, (n - 1) / N + 1}; }

// The inverse of memory2_column_row: column 3, row 2 with N = 3 gives 1 * 3 + 3 = 6.
int memory2_tile_number(int N, int c, int r) { return (r - 1) * N + c; }

// Width and height of the disc; the height is a tenth more and rounded down, so a tile of 25 gives
// 25 x 27.
std::array<double, 2> memory2_disc_size(int tile) { return {static_cast<double>(tile), std::floor(1.1 * tile)}; }

double memory2_shadow_size(int tile) { return std::floor(1.5 * tile); }

std::array<double, 2> memory2_cross_size(int tile) {
  if (tile <= 25) return {18, 16};
  if (tile <= 30) return {27, 24};
  if (tile <= 70) return {36, 32};
  return {45, 40};
}

// Draws one pattern per entry of lens by shuffling all tile numbers and keeping the first len. A
// tile therefore cannot occur twice in a pattern, but different rounds may share tiles.
std::vector<std::vector<int>> make_round_patterns(int N, const std::vector<int>& lens, Random& rng) {
  const int cells = std::max(0, N * N);
  std::vector<std::vector<int>> patterns;
  for (int len : lens) {
    std::vector<int> order = srange(1, cells);
    shuffle(order, rng);
    // The length must be held to 0..cells before the resize below: a longer one would pad the
    // pattern with zeros, which are no tile numbers, and a negative one would turn into a huge
    // size_t.
    if (len > cells || len < 0) {
      eng::log_line("memory2: a pattern of " + std::to_string(len) + " tiles on " + std::to_string(cells) +
                    " tiles; using " + std::to_string(std::clamp(len, 0, cells)));
      len = std::clamp(len, 0, cells);
    }
    order.resize(static_cast<size_t>(len));
    patterns.push_back(std::move(order));
  }
  return patterns;
}

// Compares the two as sets, so the order of the taps does not matter. Chosen {3, 1, 5} against
// pattern {1, 3, 7} gives missed {7} and wrong {5}, a lost round.
Memory2Judgement judge_round(const std::vector<int>& chosen, const std::vector<int>& pattern) {
  Memory2Judgement j;
  std::vector<int> c = chosen, p = pattern;
  // set_difference needs both ranges sorted; the copies leave the caller's vectors in their order.
  std::sort(c.begin(), c.end());
  c.erase(std::unique(c.begin(), c.end()), c.end());
  std::sort(p.begin(), p.end());
  std::set_difference(p.begin(), p.end(), c.begin(), c.end(), std::back_inserter(j.missed));
  std::set_difference(c.begin(), c.end(), p.begin(), p.end(), std::back_inserter(j.wrong));
  // With nothing wrong, the chosen tiles all belong to the pattern, so equal sizes mean that none
  // is missing.
  j.won = j.wrong.empty() && c.size() == p.size();
  return j;
}

std::string memory2_round_caption(int round, int rounds) {
  return "round " + std::to_string(round) + " of " + std::to_string(rounds);
}

nlohmann::json memory2_result(int num_passes, int num_wins, int num_loses, int num_rounds) {
  return nlohmann::json{{"gamename", MEMORY2_GAME},
                        {"num_passes", num_passes},
                        {"num_wins", num_wins},
                        {"num_loses", num_loses},
                        {"num_rounds", num_rounds}};
}

// ---- the scene ----

namespace {

// Frame 8 is the resting face and frame 1 the other one. The spins run through frames 9 to 42 and
// then get a last frame that lands on a face: 8 for "spinrev", 1 for "spinfwd". A new sequence
// must end on the face that the tile's flipped flag claims.
const std::vector<eng::SpriteSequence>& disc_sequences() {
  static const std::vector<eng::SpriteSequence> seqs = [] {
    std::vector<int> spinrev = srange(9, 42), spinfwd = srange(42, 9);
    spinrev.push_back(8);
    spinfwd.push_back(1);
    return std::vector<eng::SpriteSequence>{{"fwd", srange(8, 1), MEMORY2_FLIP_MS, 1},
                                            {"rev", srange(1, 8), MEMORY2_FLIP_MS, 1},
                                            {"spinrev", spinrev, MEMORY2_SPIN_MS, 1},
                                            {"spinfwd", spinfwd, MEMORY2_SPIN_MS, 1}};
  }();
  return seqs;
}

// A sheet of `frames` frames of fw x fh, `columns` to a row.
eng::SpriteSheet sheet_of(const char* path, int fw, int fh, int frames, int columns) {
  // The number of rows is rounded up so that a partly filled last row counts: 42 frames in 8
  // columns would need 6 rows.
  return {path, fw, fh, frames, fw * columns, fh * ((frames + columns - 1) / columns)};
}

}  // namespace

// Picks the smaller sheet whenever the disc fits into its frame in both directions, and the large
// one otherwise.
eng::SpriteSheet memory2_disc_sheet(int tile) {
  const auto disc = memory2_disc_size(tile);
  if (disc[0] <= MEMORY2_DISC_FRAME_W && disc[1] <= MEMORY2_DISC_FRAME_H)
    return sheet_of(MEMORY2_DISC_SHEET, MEMORY2_DISC_FRAME_W, MEMORY2_DISC_FRAME_H, MEMORY2_SHEET_FRAMES, MEMORY2_SHEET_COLUMNS);
  return sheet_of(MEMORY2_LARGE_DISC_SHEET, MEMORY2_LARGE_DISC_FRAME_W, MEMORY2_LARGE_DISC_FRAME_H, MEMORY2_SHEET_FRAMES,
                  MEMORY2_SHEET_COLUMNS);
}

namespace {

// The resting disc's face lies a little below the middle of its frame (the rim shows under it).
constexpr double FACE_DROP = 0.05;

}  // namespace

GamescreenMemory2::GamescreenMemory2() = default;
GamescreenMemory2::~GamescreenMemory2() = default;

// A timer bound to the current round: it remembers round_serial_ and does nothing if start_round
// has raised it since. Work that must outlive the change of round belongs in after_any.
eng::TimerHandle GamescreenMemory2::after(double ms, std::function<void()> fn) {
  const int serial = round_serial_;
  return after_any(ms, [this, serial, fn = std::move(fn)] {
    if (serial == round_serial_) fn();
  });
}

eng::TimerHandle GamescreenMemory2::after_any(double ms, std::function<void()> fn) {
  return GameScene::after(ms, std::move(fn));
}

// Takes the 1-based tile number and returns null outside the board. The pointer leads into tiles_,
// so it is good until build_board fills that vector again.
Memory2Tile* GamescreenMemory2::tile(int n) {
  if (n < 1 || n > static_cast<int>(tiles_.size())) return nullptr;
  return &tiles_[static_cast<size_t>(n - 1)];
}

void GamescreenMemory2::create(const nlohmann::json&) {
  refresh_settings();
  level_ = current_level(MEMORY2_GAME);
  Memory2Level lv = memory2_level(level_);
  auto g = memory2_geometry(lv.N);
  if (!g) {  // never with the level table
    eng::log_line("memory2: no board of " + std::to_string(lv.N) + " x " + std::to_string(lv.N) + "; using level 3");
    lv = memory2_level(3);
    g = memory2_geometry(lv.N);
  }
  // These must be set before the build calls below, since the background picks its grid image by
  // N_ and the board is laid out from geom_.
  N_ = lv.N;
  len_patterns_ = lv.LEN_PATTERNS;
  geom_ = *g;

  back_ = eng::new_group(&view());
  back_->name = "memory2_back";
  bg_ = eng::new_group(back_.get());
  bg_->name = "memory2_background";
  board_ = eng::new_group(back_.get());
  board_->name = "memory2_board";
  front_ = eng::new_group(&view());
  front_->name = "front";
  build_background();
  build_board();
  build_button();

  add_game_buttons(*front_, MEMORY2_GAME, [this] { return pass_round(); });
}

void GamescreenMemory2::show(eng::Phase phase, const nlohmann::json&) {
  if (phase != eng::Phase::Did) return;
  enter_scene(MEMORY2_GAME, *front_);
  // The patterns are drawn on the first showing; coming back to the scene must not restart a game
  // under way.
  if (!started_) make_patterns();
}

void GamescreenMemory2::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

void GamescreenMemory2::build_background() {
  const App& a = app();
  auto floor = eng::new_image(bg_.get(), MEMORY2_FLOOR, a.G.bgX, a.G.bgY2);
  floor->x = CX;
  floor->y = CY;
  // A touch that begins anywhere but on a tile reaches the floor: it lifted no tile.
  std::weak_ptr<int> life = life_;
  // The handler captures a bare this, so it checks the life token before touching any member. The
  // handlers of the tiles and of the button do the same.
  floor->on_touch = [this, life](eng::TouchEvent& ev) {
    if (!life.expired() && ev.phase == "began") pressed_tile_ = 0;
    return false;
  };
  auto table = eng::new_image(bg_.get(), MEMORY2_TABLE_SHADOW, 352, 384);
  table->x = CX + 20;
  table->y = CY + 24;
  const std::string grid_path = "graphics/memory2/reversi_board_" + std::to_string(N_) + "x" + std::to_string(N_) + ".1600.png";
  for (const std::string& path : {std::string(MEMORY2_BOARD), grid_path}) {
    auto im = eng::new_image(bg_.get(), path, 293.125, 330);
    im->x = CX;
    im->y = CY + 4;
    im->name = path == grid_path ? "memory2_grid" : "memory2_board_art";
  }
  caption_ = eng::new_text(bg_.get(), "", a.scene_state.font_HNUL, 17);
  caption_->name = "puzzle_num";
  caption_->color = eng::Color::rgb255(190, 190, 190);
  caption_->x = CX + 80;
  caption_->y = CY + 137;
  caption_->alpha = 0;
}

void GamescreenMemory2::build_board() {
  const int size = geom_.tile;
  const auto disc = memory2_disc_size(size);
  const double sh = memory2_shadow_size(size);
  const auto cross = memory2_cross_size(size);
  const eng::SpriteSheet disc_sheet = memory2_disc_sheet(size);
  const eng::SpriteSheet shadow_sheet = sheet_of(MEMORY2_SHADOW_SHEET, MEMORY2_SHADOW_FRAME, MEMORY2_SHADOW_FRAME,
                                                  MEMORY2_SHEET_FRAMES, MEMORY2_SHEET_COLUMNS);
  const eng::SpriteSheet cross_sheet = sheet_of(MEMORY2_CROSS_SHEET, MEMORY2_CROSS_FRAME_W, MEMORY2_CROSS_FRAME_H,
                                                 MEMORY2_CROSS_FRAMES, MEMORY2_CROSS_FRAMES);
  const std::vector<eng::SpriteSequence> cross_seqs = {{"fwd", srange(1, 8), MEMORY2_CROSS_MS, 1}};

  tiles_.clear();
  // The vector gets its full size before the loop, so the references taken in it stay valid while
  // tiles are added to the board.
  tiles_.resize(static_cast<size_t>(N_ * N_));
  std::weak_ptr<int> life = life_;
  for (int n = 1; n <= N_ * N_; ++n) {
    Memory2Tile& t = tiles_[static_cast<size_t>(n - 1)];
    t.n = n;
    const auto [c, r] = memory2_column_row(N_, n);
    t.column = c;
    t.row = r;
    const eng::Point at = memory2_tile_offset(geom_, c, r);
    t.group = eng::new_group(board_.get());
    t.group->name = "memory2_tile_" + std::to_string(n);
    t.group->x = CX + at.x;
    t.group->y = CY + at.y;
    t.shadow = eng::new_sprite(t.group.get(), shadow_sheet, disc_sequences(), sh, sh);
    t.shadow->x = geom_.shadow_dx;
    t.shadow->y = geom_.shadow_dy;
    t.shadow->set_sequence("fwd");  // at rest on the first face: frame 8
    t.disc = eng::new_sprite(t.group.get(), disc_sheet, disc_sequences(), disc[0], disc[1]);
    t.disc->name = "memory2_disc";
    t.disc->set_sequence("fwd");
    // The cross and the hit area are both shifted down to the centre of the visible face: 2.5
    // points for a tile of 50.
    const double face_y = FACE_DROP * size;
    t.cross = eng::new_sprite(t.group.get(), cross_sheet, cross_seqs, cross[0], cross[1]);
    t.cross->name = "memory2_cross";
    t.cross->y = face_y;
    t.cross->alpha = 0;
    t.hit = eng::new_rect(t.group.get(), 0, face_y, 0.9 * size, 0.9 * size);
    t.hit->name = "memory2_hit";
    t.hit->isVisible = false;
    // The rectangle is not drawn, so it has to be marked hit testable to receive touches.
    t.hit->isHitTestable = true;
    t.hit->on_touch = [this, life, n](eng::TouchEvent& ev) {
      if (life.expired()) return true;
      if (ev.phase == "began") pressed_tile_ = n;
      return true;
    };
    // The tap counts if the touch also began on this tile; pressed_tile_ is cleared either way so
    // that it cannot match a later tap.
    t.hit->on_tap = [this, life, n](eng::TapEvent&) {
      if (life.expired()) return true;
      // Only the tile that the touch began on acts on its end.
      const bool same = pressed_tile_ == n;
      pressed_tile_ = 0;
      if (same) tap_tile(n);
      return true;
    };
  }
}

void GamescreenMemory2::build_button() {
  button_ = eng::new_group(front_.get());
  button_->name = "show_pattern_button";
  button_->x = CX;
  button_->y = CY - 15;
  button_->alpha = 0;
  auto shadow = eng::new_image(button_.get(), MEMORY2_PAPER_SHADOW, 222, 63);
  shadow->x = 16;
  shadow->y = 16;
  eng::new_image(button_.get(), MEMORY2_PAPER, 205, 58);
  std::weak_ptr<int> life = life_;
  button_->on_tap = [this, life](eng::TapEvent&) {
    if (life.expired()) return true;
    return tap_show_pattern();
  };
}

// Cancels the fade before it, which may still be waiting out its delay. Otherwise the late fade-in
// from start_round could bring the note back after a tap or a pass has hidden it.
void GamescreenMemory2::fade_button(double alpha, double delay) {
  if (button_fade_) engine().cancel(button_fade_);
  eng::Tween tw;
  tw.alpha = alpha;
  tw.time = MEMORY2_BUTTON_FADE;
  tw.delay = delay;
  button_fade_ = to(button_, tw);
}

// Turns one tile to the wanted face and tells whether it had to move. The flipped flag changes at
// once, not when the animation ends, so callers can rely on it straight away.
bool GamescreenMemory2::flip_tile(Memory2Tile& t, bool to_other, bool sound) {
  if (t.flipped == to_other) return false;
  t.flipped = to_other;
  for (eng::Sprite* sp : {t.disc.get(), t.shadow.get()}) {
    sp->set_sequence(to_other ? "fwd" : "rev");
    sp->play();
  }
  if (sound) app().audio().play(MEMORY2_TILE_SOUND);
  return true;
}

// Turns the tile to its opposite face with the long spin. The winning tiles are face up, so they
// end at rest and flip_all_back later finds nothing to do for them.
void GamescreenMemory2::spin_tile(Memory2Tile& t) {
  const char* seq = t.flipped ? "spinrev" : "spinfwd";
  t.flipped = !t.flipped;
  for (eng::Sprite* sp : {t.disc.get(), t.shadow.get()}) {
    sp->set_sequence(seq);
    sp->play();
  }
}

// The sound goes with the first tile that really turns, so a group makes one sound. If tile 2 of
// {2, 5} already shows the wanted face, tile 5 carries it.
void GamescreenMemory2::turn_tiles(const std::vector<int>& numbers, bool to_other) {
  bool first = true;
  for (int n : numbers)
    if (Memory2Tile* t = tile(n); t && flip_tile(*t, to_other, first)) first = false;
}

void GamescreenMemory2::flip_all_back() {
  std::vector<int> up;
  for (const Memory2Tile& t : tiles_)
    if (t.flipped) up.push_back(t.n);
  turn_tiles(up, false);
}

void GamescreenMemory2::make_patterns() {
  started_ = true;
  round_patterns_ = make_round_patterns(N_, len_patterns_, app().random());
  num_passes_ = num_wins_ = num_loses_ = 0;
  chosen_.clear();
  round_num_ = 1;
  start_round();
}

void GamescreenMemory2::start_round() {
  // Raising the serial disables whatever the last round's timers have not yet done, including a
  // closing turn, so the delays before a new round must be long enough for the tiles to be back.
  ++round_serial_;
  showing_.clear();
  pattern_asked_ = false;
  locks_.clear_locks();
  // This lock keeps tap_tile shut until the pattern has been shown; the note and the pass button
  // make an exception for it.
  locks_.set_lock(LOCK_SHOW_PATTERN);
  fade_button(1, MEMORY2_BUTTON_IN_DELAY);
}

bool GamescreenMemory2::tap_show_pattern() {
  if (round_num_ < 1 || pattern_asked_ || !locks_.locks_free_except({LOCK_SHOW_PATTERN})) return true;
  pattern_asked_ = true;  // a second tap while the note fades out plays nothing more
  fade_button(0, 0);
  const int r = round_num_;
  // The timers of a showing are kept in showing_ so that pass_round can cancel them.
  showing_.push_back(after(MEMORY2_PLAY_DELAY, [this, r] { play_pattern(r); }));
  return true;
}

void GamescreenMemory2::play_pattern(int r) {
  if (r < 1 || r > static_cast<int>(round_patterns_.size())) return;
  // A copy, because the timers below use it after this call has returned.
  const std::vector<int> pattern = round_patterns_[static_cast<size_t>(r - 1)];
  caption_->set_text(memory2_round_caption(r, static_cast<int>(len_patterns_.size())));
  eng::Tween in, out;
  in.alpha = 1;
  in.time = MEMORY2_CAPTION_FADE;
  in.delay = MEMORY2_CAPTION_AT;
  out.alpha = 0;
  out.time = MEMORY2_CAPTION_FADE;
  // The fade-out waits for the fade-in to end and for the caption's stay, so the two never work on
  // alpha at the same time.
  out.delay = MEMORY2_CAPTION_AT + MEMORY2_CAPTION_FADE + MEMORY2_CAPTION_STAY;
  to(caption_, in);
  to(caption_, out);
  showing_.push_back(after(MEMORY2_SHOW_AT, [this, pattern] { turn_tiles(pattern, true); }));
  showing_.push_back(after(MEMORY2_SHOW_AT + MEMORY2_SHOW_FOR, [this, pattern] {
    turn_tiles(pattern, false);
    // Tiles can be tapped from the moment the pattern starts to turn back. By then turn_tiles has
    // cleared the flipped flags; a flag left set would make the first tap count as taking a choice
    // back.
    locks_.clear_lock(LOCK_SHOW_PATTERN);
  }));
}

// Chooses a tile, or takes the choice back on a second tap. With a pattern of 3, the taps 4, 7, 4,
// 9, 2 leave {7, 9, 2}, and the last one starts the judging.
bool GamescreenMemory2::tap_tile(int n) {
  if (!locks_.locks_free_except()) return true;
  Memory2Tile* t = tile(n);
  if (!t || round_num_ < 1 || round_num_ > static_cast<int>(round_patterns_.size())) return true;
  const size_t len = round_patterns_[static_cast<size_t>(round_num_ - 1)].size();
  if (!t->flipped) {
    if (chosen_.size() >= len) return true;
    flip_tile(*t, true, true);
    chosen_.push_back(n);
  } else {
    flip_tile(*t, false, true);
    std::erase(chosen_, n);
  }
  if (chosen_.size() == len) {
    // The choice is final here: the lock stops further taps and the pass button, and holds until
    // start_round clears it.
    locks_.set_lock(LOCK_CHECK_FOR_WIN);
    const int r = round_num_;
    after(MEMORY2_JUDGE_DELAY, [this, r] { check_round(r); });
  }
  return true;
}

// Judges the round and lays out its ending as timers counted from now: missed tiles turn up, wrong
// ones get a cross, and everything turns back before the next round.
void GamescreenMemory2::check_round(int r) {
  const std::vector<int>& pattern = round_patterns_[static_cast<size_t>(r - 1)];
  const Memory2Judgement j = judge_round(chosen_, pattern);
  if (!j.missed.empty())
    after(MEMORY2_MISSED_AT, [this, missed = j.missed] {
      for (int n : missed)
        if (Memory2Tile* t = tile(n)) flip_tile(*t, true, true);
    });
  if (!j.wrong.empty()) {
    std::vector<std::weak_ptr<eng::Sprite>> crosses;
    for (int n : j.wrong)
      if (Memory2Tile* t = tile(n)) {
        crosses.push_back(t->cross);
        eng::Tween fade;
        fade.alpha = 0;
        fade.time = MEMORY2_CROSS_FADE;
        fade.delay = MEMORY2_CROSS_FADE_AT;
        to(t->cross, fade);
      }
    // The sprites are held weakly, so a cross that is gone by then is skipped, and the first one
    // left plays the sound.
    after(MEMORY2_CROSS_AT, [crosses] {
      bool first = true;
      for (const auto& w : crosses)
        if (auto c = w.lock()) {
          c->alpha = 1;
          c->set_sequence("fwd");
          c->play();
          if (first) app().audio().play(MEMORY2_CROSS_SOUND);
          first = false;
        }
    });
  }
  after(MEMORY2_ALL_BACK_AT, [this] { flip_all_back(); });
  if (j.won) {
    ++num_wins_;
    app().audio().play(MEMORY2_SUCCESS, QUIET5_CHANNEL);
    // This loop must come before next_round, which empties chosen_.
    for (int n : chosen_)
      if (Memory2Tile* t = tile(n)) spin_tile(*t);
    next_round(MEMORY2_NEXT_WON);
  } else {
    ++num_loses_;
    next_round(MEMORY2_NEXT_LOST);
  }
}

// Leaves the finished round. round_num_ moves on when the delay is over, and until then the lock
// set by the judging or the pass still refuses taps.
void GamescreenMemory2::next_round(double delay) {
  chosen_.clear();
  if (round_num_ >= static_cast<int>(len_patterns_.size())) {
    finish(MEMORY2_LAST_ROUND_WIN_DELAY);
    return;
  }
  after_any(delay, [this] {
    ++round_num_;
    start_round();
  });
}

// Gives up the current round, also before or during the showing, but not while a round is being
// judged or another pass runs. It counts as a pass, neither as a win nor as a loss.
bool GamescreenMemory2::pass_round() {
  if (round_num_ < 1 || finished_ || !locks_.locks_free_except({LOCK_SHOW_PATTERN})) return true;
  locks_.set_lock(LOCK_PASS);
  ++num_passes_;
  pattern_asked_ = true;
  fade_button(0, 0);
  // A showing under way stops where it is: the reveal below and the closing turn take the
  // pattern's tiles over, and nothing of it is left to act in the next round.
  for (eng::TimerHandle h : showing_) engine().cancel(h);
  showing_.clear();
  const int r = round_num_;
  after(MEMORY2_PASS_REVEAL_AT, [this, r] {
    const std::vector<int>& pattern = round_patterns_[static_cast<size_t>(r - 1)];
    bool first = true;
    // Brings every tile to its place in the solution: pattern tiles turn up, wrongly chosen ones
    // turn down, and those already right stay still.
    for (Memory2Tile& t : tiles_) {
      const bool in_pattern = contains(pattern, t.n);
      if (in_pattern != t.flipped && flip_tile(t, in_pattern, first)) first = false;
    }
  });
  if (r >= static_cast<int>(len_patterns_.size())) {
    after(MEMORY2_PASS_BACK_AT, [this] { flip_all_back(); });
    finish(MEMORY2_PASS_WIN_AT);
  } else {
    // next_round is called from inside the timer, so its delay starts after the tiles have begun
    // to turn back.
    after(MEMORY2_PASS_BACK_AT, [this] {
      flip_all_back();
      next_round(MEMORY2_PASS_NEXT);
    });
  }
  return true;
}

// Ends the game once; later calls return at the flag. The game is marked as over immediately,
// while the result is put together when the delay ends, so the counters must be up to date by
// then.
void GamescreenMemory2::finish(double delay) {
  if (finished_) return;
  finished_ = true;
  mark_game_over(*front_);
  after_any(delay, [this] {
    ++num_do_win_;
    do_win(*front_, memory2_result(num_passes_, num_wins_, num_loses_, static_cast<int>(len_patterns_.size())));
  });
}

std::unique_ptr<eng::Scene> make_gamescreen_memory2() { return std::make_unique<GamescreenMemory2>(); }

}  // namespace sg
