/*
 * Runs a code-breaking game with coloured balls. Plain functions give the levels, the scoring, the
 * layout and the sprite sequences, and the scene applies them. show() slides in the first segment;
 * from then on a touch goes through drag_ball() to release_ball(), which seats the ball in a hole
 * or sends it home. A full row goes to score_current(), which starts the next round or the win,
 * while reveal_code() replaces the row with the code. Holes refer to balls weakly and balls_ keeps
 * them alive, so delayed callbacks check the removed flag as well as the pointer.
 */
#include "games/gamescreen_logic.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/game.h"
#include "app/util.h"
#include "app/winbox.h"
#include "engine/log.h"

namespace sg {

// ---- rules ----

const std::vector<std::string>& logic_colours() {
  // The order is a rule of the game: a level with k colours uses the first k entries, both for the
  // secret code and for the palette. With k = 3 these are red, fern and blue.
  static const std::vector<std::string> c = {"red",   "fern",  "blue", "yellow", "black",
                                             "white", "pink",  "cyan", "brown",  "green"};
  return c;
}

// Counts from 1, so that 0 can mean an unknown colour: "blue" gives 3.
int logic_colour_index(const std::string& colour) {
  const auto& c = logic_colours();
  auto it = std::find(c.begin(), c.end(), colour);
  return it == c.end() ? 0 : static_cast<int>(it - c.begin()) + 1;
}

// The sheet has its own order, so a colour's index cannot serve as its frame: fern is the second
// colour but the eighth frame. Returns 0 for a colour without a picture.
int sphere_frame(const std::string& colour) {
  static const std::vector<std::string> frames = {"red",  "green", "blue", "yellow", "pink",
                                                  "cyan", "brown", "fern", "black",  "white"};
  auto it = std::find(frames.begin(), frames.end(), colour);
  return it == frames.end() ? 0 : static_cast<int>(it - frames.begin()) + 1;
}

// Each row holds the number of holes n, then the number of colours k: level 4 has 4 holes and 5
// colours. A level below 1 gets the first row, one above the range the last.
LogicLevel logic_level(int level) {
  static const LogicLevel table[LOGIC_LEVELS] = {{2, 2}, {3, 3}, {3, 4}, {4, 5}, {4, 6}, {4, 7}, {5, 6}, {5, 8},
                                                 {6, 6}, {6, 8}, {7, 6}, {7, 8}, {8, 6}, {8, 8}, {8, 10}};
  return table[std::clamp(level, 1, LOGIC_LEVELS) - 1];
}

std::vector<std::string> make_secret_code(const LogicLevel& lv, Random& rng) {
  std::vector<std::string> code;
  const int k = std::clamp(lv.k, 1, static_cast<int>(logic_colours().size()));
  // Every hole is drawn independently, so a colour can occur more than once. k was clamped to the
  // list's size to keep the index in bounds.
  for (int i = 0; i < lv.n; ++i) code.push_back(logic_colours()[static_cast<size_t>(rng.integer(1, k) - 1)]);
  return code;
}

// matches counts shared colours wherever they stand, the exact hits included. For the code red,
// red, blue and the guess red, blue, fern, exact is 1 and matches is 2, which show_coins() turns
// into one gold and one silver.
GuessScore score_guess(const std::vector<std::string>& code, const std::vector<std::string>& guess) {
  GuessScore s;
  std::vector<bool> used(code.size(), false);
  for (size_t i = 0; i < guess.size(); ++i) {
    if (i < code.size() && guess[i] == code[i]) ++s.exact;
    for (size_t j = 0; j < code.size(); ++j)
      if (!used[j] && code[j] == guess[i]) {
        // Each code entry can be matched once: a guess of three reds against red, fern, blue
        // scores one match, not three.
        used[j] = true;
        ++s.matches;
        break;
      }
  }
  return s;
}

std::vector<double> palette_offsets(int k) {
  k = std::clamp(k, 2, 10);
  auto run = [k](double from, double step) {
    std::vector<double> v;
    for (int i = 0; i < k; ++i) v.push_back(from + step * i);
    return v;
  };
  // Up to six colours stand 50 points apart around the centre: k = 4 gives -75, -25, 25, 75.
  // Larger counts use smaller steps so that the row stays within 140 points of the centre; k = 10
  // runs from -139.5 to 139.5.
  switch (k) {
    case 7: return run(-135, 45);
    case 8: return run(-140, 40);
    case 9: return run(-140, 35);
    case 10: return run(-139.5, 31);
    default: return run(-25.0 * (k - 1), 50);
  }
}

eng::Point palette_place(const LogicLevel& lv, int i, bool is_apple, double bgX) {
  // i counts from 1, as the colour index does. The row is staggered only when both counts exceed
  // 6: odd places then lie at CY + 140 and even ones at CY + 122. The wide Apple screen is tested
  // first and keeps a straight row.
  const std::vector<double> off = palette_offsets(lv.k);
  const int at = std::clamp(i, 1, static_cast<int>(off.size()));
  double y = CY + 135;
  if (is_apple && bgX > 570)
    y = CY + 119;
  else if (lv.k > 6 && lv.n > 6)
    y = CY + 122 + 18 * (i % 2);
  return {CX + off[static_cast<size_t>(at - 1)], y};
}

bool logic_large_balls(int n) { return n <= 6; }

// The touch circle is wider than the ball in the palette: a small ball is 21 points across but can
// be grabbed 19 points from its centre. In a hole the circle shrinks.
double ball_hit_radius(bool large, bool in_slot) {
  if (in_slot) return large ? 17 : 13;
  return large ? 20 : 19;
}

eng::Point ball_shadow_offset(bool large) { return large ? eng::Point{-13, 8} : eng::Point{-9, 6}; }

bool drop_on_segment(double bx, double by, double board_x, double board_y, int n) {
  // Segment n rests n - 1 pitches right of the board's origin. The drop zone around it is 50
  // points wide and 200 high, with its edges excluded.
  const double cx = board_x + LOGIC_PITCH * (n - 1);
  return bx > cx - 25 && bx < cx + 25 && by > board_y - 100 && by < board_y + 100;
}

std::optional<size_t> nearest_slot(double bx, double by, const std::vector<eng::Point>& slots) {
  std::optional<size_t> best;
  double best_d = 0;
  for (size_t s = 0; s < slots.size(); ++s) {
    const double d = std::hypot(bx - slots[s].x, by - slots[s].y);
    // With no slots the result stays empty. The strict comparison lets the earlier slot win a tie.
    if (!best || d < best_d) {
      best = s;
      best_d = d;
    }
  }
  return best;
}

// The newest row starts first and the wave runs back through the older ones. With current = 3 and
// j = 1, row 3 waits one step and row 1 three steps.
double bounce_delay_ms(int current, int i, int j) {
  return LOGIC_BOUNCE_STEP_MS * (current - i) + LOGIC_BOUNCE_STEP_MS * j;
}

std::vector<eng::SpriteSequence> segment_sequences() {
  std::vector<eng::SpriteSequence> s;
  for (int n = 2; n <= 8; ++n) {
    // Each hole count owns two frames, 1 and 2 for n = 2 up to 13 and 14 for n = 8; frames 15 and
    // 16 are shared. "unspin" is the same list backwards and ends on the first of the pair.
    s.push_back({"spin_" + std::to_string(n), {2 * n - 3, 2 * n - 2, 15, 16}, 200, 1});
    s.push_back({"unspin_" + std::to_string(n), {16, 15, 2 * n - 2, 2 * n - 3}, 200, 1});
  }
  return s;
}

std::vector<eng::SpriteSequence> segment_shadow_sequences() {
  return {{"spin", {4, 3, 2, 1}, 200, 1}, {"unspin", {1, 2, 3, 4}, 200, 1}};
}

std::vector<eng::SpriteSequence> ball_sequences() {
  std::vector<eng::SpriteSequence> s;
  // One still frame per colour, with the colour as the sequence's name, so make_ball() can select
  // it directly.
  for (const std::string& c : logic_colours()) s.push_back({c, {sphere_frame(c)}, 0, 1});
  return s;
}

// "drop" ends on frame 3 and "dropslot" goes on from there to 1, so the two join without a jump
// when a ball lands in its hole.
std::vector<eng::SpriteSequence> ball_shadow_sequences() {
  return {{"raise", srange(3, 8), 200, 1},
          {"drop", srange(8, 3), 200, 1},
          {"dropslot", {3, 2, 1}, 200, 1},
          {"winbounce", {1, 2, 3, 4, 5, 6, 7, 7, 8, 8, 8, 8, 7, 7, 6, 5, 4, 3, 2, 1}, 400, 1}};
}

std::vector<eng::SpriteSequence> coin_sequences() {
  std::vector<eng::SpriteSequence> s;
  for (int k = 0; k <= 8; ++k) {
    // Each count owns three frames, 1 to 3 for k = 0 up to 25 to 27 for k = 8, and 28 to 30 are
    // shared. "unflip" ends on 3k + 1.
    const std::vector<int> unflip = {30, 29, 28, 3 * k + 3, 3 * k + 2, 3 * k + 1};
    s.push_back({"unflip_" + std::to_string(k), unflip, 200, 1});
    s.push_back({"flip_" + std::to_string(k), reverse(unflip), 200, 1});
  }
  return s;
}

std::vector<eng::SpriteSequence> coin_shadow_sequences() {
  return {{"unflip", srange(6, 1), 200, 1}, {"flip", srange(1, 6), 200, 1}};
}

// ---- the scene ----

namespace {

// The numbers are the frame's width and height, the frame count, then the whole sheet's size: 276
// / 69 and 804 / 201 give 4 x 4 = 16 frames.
const eng::SpriteSheet SEGMENT_SHEET{LOGIC_SEGMENT, 69, 201, 16, 276, 804};
const eng::SpriteSheet SEGMENT_SHADOW_SHEET{LOGIC_SEGMENT_SHADOW, 72, 204, 4, 288, 204};
// Four across and three down: the planning game draws its ball from the same sheet.
const eng::SpriteSheet BALL_LARGE_SHEET{LOGIC_BALL_LARGE, 28, 28, 10, 112, 84};
const eng::SpriteSheet BALL_SMALL_SHEET{LOGIC_BALL_SMALL, 21, 21, 10, 105, 42};
const eng::SpriteSheet BALL_SHADOW_LARGE_SHEET{LOGIC_BALL_SHADOW_LARGE, 52, 42, 8, 208, 84};
const eng::SpriteSheet BALL_SHADOW_SMALL_SHEET{LOGIC_BALL_SHADOW_SMALL, 40, 32, 8, 160, 64};
const eng::SpriteSheet COIN_SILVER_SHEET{LOGIC_COIN_SILVER, 22, 24, 30, 132, 120};
const eng::SpriteSheet COIN_GOLD_SHEET{LOGIC_COIN_GOLD, 22, 24, 30, 132, 120};
const eng::SpriteSheet COIN_SHADOW_SHEET{LOGIC_COIN_SHADOW, 30, 32, 6, 90, 64};

// A null sprite is ignored.
void play_sequence(eng::Sprite* sp, const std::string& name) {
  if (!sp) return;
  sp->set_sequence(name);
  sp->play();
}

}  // namespace

GamescreenLogic::GamescreenLogic() = default;
GamescreenLogic::~GamescreenLogic() = default;

void GamescreenLogic::play(const char* sound) { app().audio().play(sound); }

void GamescreenLogic::create(const nlohmann::json&) {
  refresh_settings();
  // The order of these groups is the stacking order: loose balls lie over their shadows, and both
  // over the board.
  bg_ = eng::new_group(&view());
  bg_->name = "logic_background";
  board_layer_ = eng::new_group(&view());
  board_layer_->name = "logic_board_layer";
  ball_shadow_layer_ = eng::new_group(&view());
  ball_shadow_layer_->name = "logic_ball_shadows";
  ball_layer_ = eng::new_group(&view());
  ball_layer_->name = "logic_balls";
  front_ = eng::new_group(&view());
  front_->name = "front";

  level_ = current_level(LOGIC_GAME);
  lv_ = logic_level(level_);
  round_ = 1;
  passed_ = won_ = false;
  balls_.clear();
  made_.clear();
  rounds_.clear();
  // Needs lv_, so the level must be read first.
  code_ = make_secret_code(lv_, app().random());

  build_background();
  build_board();
  // One ball for each colour in play; i serves both as colour index and as palette place.
  for (int i = 1; i <= lv_.k; ++i) make_ball(logic_colours()[static_cast<size_t>(i - 1)], i);

  add_game_buttons(*front_, LOGIC_GAME, [this] { return reveal_code(); });
  if (!app().G.sgRELEASE) {
    auto outline = eng::new_rect(front_.get(), CX, CY, DW, DH);
    outline->name = "logic_content_outline";
    outline->fill.reset();
    outline->stroke = eng::Color::rgb255(255, 230, 0);
    outline->stroke_width = 1;
  }
}

void GamescreenLogic::show(eng::Phase phase, const nlohmann::json&) {
  if (phase != eng::Phase::Did) return;
  enter_scene(LOGIC_GAME, *front_);
  board_->fade_in(STRIP_FADE_MS);
  // The first segment is started here rather than in create(), so that it slides in once the scene
  // has appeared.
  next_segment(1);
}

void GamescreenLogic::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

// A code of the wrong length or with an unknown colour is logged and dropped as a whole, and the
// current code stays in force.
void GamescreenLogic::set_code(std::vector<std::string> code) {
  if (static_cast<int>(code.size()) != lv_.n) {
    eng::log_line("Logic: a code of " + std::to_string(code.size()) + " colours for a board of " +
                  std::to_string(lv_.n) + " holes is not used");
    return;
  }
  for (const std::string& c : code)
    if (logic_colour_index(c) == 0) {
      eng::log_line("Logic: unknown colour \"" + c + "\" in a code is not used");
      return;
    }
  code_ = std::move(code);
}

void GamescreenLogic::build_background() {
  const App& a = app();
  auto floor = eng::new_image(bg_.get(), LOGIC_FLOOR, a.G.bgX, a.G.bgY2);
  floor->x = CX;
  floor->y = CY;
}

void GamescreenLogic::build_board() {
  std::weak_ptr<int> life = life_;
  board_ = std::make_unique<ScrollStrip>(engine(), logic_board_form(), *board_layer_, *bg_,
                                         [this](const eng::ObjPtr& o, eng::Tween t) { return to(o, std::move(t)); });
  board_->group().name = "boardg";
  // Inside the board: the segments, then the shadows of the balls in their holes, then
  // those balls, so that no shadow falls across a ball.
  board_segments_ = eng::new_group(&board_->group());
  board_segments_->name = "logic_segments";
  board_ball_shadows_ = eng::new_group(&board_->group());
  board_ball_shadows_->name = "logic_board_ball_shadows";
  board_balls_ = eng::new_group(&board_->group());
  board_balls_->name = "logic_board_balls";
}

// Rounds count from 1, and a round not yet begun gives null. Two rounds can share one segment,
// because next_segment() reuses old ones.
LogicSegment* GamescreenLogic::segment_of(int r) {
  if (r < 1 || r > static_cast<int>(rounds_.size())) return nullptr;
  return rounds_[static_cast<size_t>(r - 1)].get();
}

eng::Point GamescreenLogic::slot_point(int s) {
  const LogicSegment* seg = current_segment();
  if (!seg || s < 0 || s >= static_cast<int>(seg->slots.size())) return {0, 0};
  const LogicSlot& slot = seg->slots[static_cast<size_t>(s)];
  // Uses the segment's resting place, not its present x, so the result holds even while the
  // segment is still sliding in. A bad index gives {0, 0}.
  return board_->group().local_to_content({LOGIC_PITCH * (round_ - 1) + slot.x, slot.y});
}

LogicBall* GamescreenLogic::free_ball(const std::string& colour) {
  for (const auto& b : balls_)
    if (b->free() && b->color == colour) return b.get();
  return nullptr;
}

// ---- balls ----

std::shared_ptr<LogicBall> GamescreenLogic::make_ball(const std::string& colour, int index,
                                                      std::optional<eng::Point> at) {
  auto ball = std::make_shared<LogicBall>();
  ball->color = colour;
  ball->color_index = index;
  ball->large = logic_large_balls(lv_.n);
  const App& a = app();
  // With a given point the ball appears there, as the revealed code's balls do; otherwise it goes
  // to its palette place. Either way the point becomes its home for fly_home().
  const eng::Point p = at ? *at : palette_place(lv_, index, a.device.isApple, a.G.bgX);
  ball->orig_x = p.x;
  ball->orig_y = p.y;

  ball->group = eng::new_group(ball_layer_.get());
  ball->group->name = "logic_ball_" + colour;
  ball->group->x = p.x;
  ball->group->y = p.y;
  const double size = ball->large ? 28 : 21;
  ball->sp = eng::new_sprite(ball->group.get(), ball->large ? BALL_LARGE_SHEET : BALL_SMALL_SHEET, ball_sequences(),
                             size, size);
  if (sphere_frame(colour) == 0) eng::log_line("Logic: no ball picture for colour \"" + colour + "\"");
  // A colour without a picture shows the first colour's ball, as there is no sequence of its name
  // to select.
  ball->sp->set_sequence(sphere_frame(colour) ? colour : logic_colours().front());
  ball->hitarea = eng::new_circle(ball->group.get(), 0, 0, ball_hit_radius(ball->large, false));
  ball->hitarea->name = "logic_ball_hit";
  ball->hitarea->fill.reset();
  ball->hitarea->alpha = 0;
  ball->hitarea->isHitTestable = true;
  std::weak_ptr<int> life = life_;
  // Weak because the handler is stored in the ball's own hitarea: a shared pointer here would form
  // a cycle and the ball would never be freed.
  std::weak_ptr<LogicBall> wb = ball;
  ball->hitarea->on_touch = [this, life, wb](eng::TouchEvent& ev) {
    auto b = wb.lock();
    if (life.expired() || !b) return true;
    return drag_ball(b, ev);
  };

  const eng::SpriteSheet& shs = ball->large ? BALL_SHADOW_LARGE_SHEET : BALL_SHADOW_SMALL_SHEET;
  // The shadow lives in a layer of its own and does not follow the ball's group, so code that
  // moves the ball must move the shadow too.
  ball->sh = eng::new_sprite(ball_shadow_layer_.get(), shs, ball_shadow_sequences(), shs.frame_w, shs.frame_h);
  ball->sh->name = "logic_ball_shadow";
  ball->sh->set_sequence("raise");
  place_ball_shadow(*ball);
  if (at) play_sequence(ball->sh.get(), "dropslot");

  ball->group->alpha = 0;
  ball->sh->alpha = 0;
  eng::Tween in;
  in.alpha = 1;
  in.time = LOGIC_FADE_MS;
  to(ball->group, in);
  to(ball->sh, in);
  balls_.push_back(ball);
  return ball;
}

void GamescreenLogic::place_ball_shadow(LogicBall& ball) {
  const eng::Point o = ball_shadow_offset(ball.large);
  // Simply adds to the ball's coordinates, so ball and shadow must sit in groups with a common
  // origin. move_ball() changes both parents together for that reason.
  ball.sh->x = ball.group->x + o.x;
  ball.sh->y = ball.group->y + o.y;
}

void GamescreenLogic::move_ball(LogicBall& ball, eng::Group& balls, eng::Group& shadows) {
  // The content point is read before the change of parent and converted back afterwards, so the
  // ball stays where it is on the screen.
  const eng::Point p = ball.group->local_to_content({0, 0});
  balls.insert(ball.group);
  const eng::Point l = balls.content_to_local(p);
  ball.group->x = l.x;
  ball.group->y = l.y;
  shadows.insert(ball.sh);
  place_ball_shadow(ball);
}

void GamescreenLogic::to_board(LogicBall& ball) {
  move_ball(ball, *board_balls_, *board_ball_shadows_);
  ball.on_board = true;
}

void GamescreenLogic::to_screen(LogicBall& ball) {
  move_ball(ball, *ball_layer_, *ball_shadow_layer_);
  ball.on_board = false;
}

// Call this before placing a ball by hand; a pending wait or a running flight would otherwise move
// it again.
void GamescreenLogic::stop_ball(LogicBall& ball) {
  if (ball.wait) engine().cancel(ball.wait);
  for (const auto& h : ball.flight) engine().cancel(h);
  ball.wait = {};
  ball.flight.clear();
}

void GamescreenLogic::remove_ball(LogicBall& ball) {
  stop_ball(ball);
  if (auto h = held_.lock(); h.get() == &ball) {
    held_.reset();
    engine().set_focus(nullptr);
  }
  // The object remains in balls_, so weak pointers to it do not expire: callbacks have to check
  // this flag, and owners of a hole must reset its pointer themselves. Clearing the colour keeps
  // free_ball() from finding it by name.
  ball.removed = true;
  ball.color.clear();
  ball.slot.reset();
  ball.group->remove_self();
  ball.sh->remove_self();
}

bool GamescreenLogic::drag_ball(const std::shared_ptr<LogicBall>& ball, eng::TouchEvent& ev) {
  if (ball->removed) return true;
  const bool holding = held_.lock() == ball;
  if (ev.phase == "began") {
    // One ball can be held at a time; a ball in flight or already scored, or one touched after the
    // pass, does not start a drag.
    if (passed_ || ball->LOCK || ball->permaLOCK || held_.lock()) return true;
    held_ = ball;
    engine().set_focus(ev.target);
    // Must precede the marks below, which are in the screen layer's coordinates, as are the moves.
    if (ball->on_board) to_screen(*ball);
    ball->markx = ball->group->x;
    ball->marky = ball->group->y;
    ball->sh->to_front();
    ball->group->to_front();
    play_sequence(ball->sh.get(), "raise");
  } else if (holding && ev.phase == "moved") {
    const eng::Point start = ball_layer_->content_to_local({ev.xStart, ev.yStart});
    const eng::Point now = ball_layer_->content_to_local({ev.x, ev.y});
    // Adds the finger's travel to the starting place, so the ball does not jump to the finger:
    // from 100 to 130 moves it 30 points. The clamp keeps its centre within 480 x 320 points
    // around the middle.
    ball->group->x = std::clamp(ball->markx + (now.x - start.x), CX - 240, CX + 240);
    ball->group->y = std::clamp(ball->marky + (now.y - start.y), CY - 160, CY + 160);
    place_ball_shadow(*ball);
  } else if (holding && (ev.phase == "ended" || ev.phase == "cancelled")) {
    held_.reset();
    engine().set_focus(nullptr);
    release_ball(ball);
  }
  return true;
}

void GamescreenLogic::release_ball(const std::shared_ptr<LogicBall>& ball) {
  LogicSegment* seg = current_segment();
  if (ball->slot && seg && *ball->slot < static_cast<int>(seg->slots.size())) {
    LogicSlot& was = seg->slots[static_cast<size_t>(*ball->slot)];
    // Empties the old hole only if it still refers to this ball. Without this the ball could not
    // return to the same hole, which would look taken.
    if (was.ball.lock() == ball) was.ball.reset();
  }
  ball->slot.reset();

  const int n = board_->count();
  const eng::Point b = ball->group->local_to_content({0, 0});
  const eng::Point board = board_->group().local_to_content({0, 0});
  std::optional<size_t> take;
  // Balls are accepted only once the board's count has reached the current round; until then a
  // drop sends the ball home.
  if (seg && n == round_ && drop_on_segment(b.x, b.y, board.x, board.y, n)) {
    std::vector<eng::Point> points;
    for (size_t s = 0; s < seg->slots.size(); ++s) points.push_back(slot_point(static_cast<int>(s)));
    if (auto s = nearest_slot(b.x, b.y, points)) {
      ball->distance = std::hypot(b.x - points[*s].x, b.y - points[*s].y);
      // Only the nearest hole is considered: if it is taken, the ball goes home rather than to the
      // next one.
      if (seg->slots[*s].ball.expired()) take = s;
    }
  }

  if (take) {
    LogicSlot& slot = seg->slots[*take];
    slot.ball = ball;
    slot.color = ball->color;
    ball->slot = static_cast<int>(*take);
    ball->everslot = true;
    // Locked so that it cannot be grabbed in flight; fly() unlocks it on arrival.
    ball->LOCK = true;
    // Before the flight starts, because fly_into_slot() gives its target in the board's
    // coordinates.
    to_board(*ball);
    play_sequence(ball->sh.get(), "drop");
    fly_into_slot(ball, slot);
    // The palette always offers one free ball of every colour.
    if (!free_ball(ball->color)) make_ball(ball->color, ball->color_index);
    const bool full = std::all_of(seg->slots.begin(), seg->slots.end(),
                                  [](const LogicSlot& s) { return !s.ball.expired(); });
    // Scoring happens while the last ball is still on its way. score_current() sets permaLOCK,
    // which stops the landing from unlocking that ball.
    if (full) score_current();
  } else {
    ball->LOCK = true;
    play_sequence(ball->sh.get(), "drop");
    fly_home(ball);
  }
  place_ball_shadow(*ball);
}

void GamescreenLogic::fly(const std::shared_ptr<LogicBall>& ball, std::function<eng::Point(const LogicBall&)> target,
                          std::function<double(const LogicBall&, eng::Point)> ms,
                          std::function<void(LogicBall&)> arrive) {
  std::weak_ptr<LogicBall> wb = ball;
  // Target and duration are worked out after the wait, from where the ball is then. The handle is
  // kept so that stop_ball() can cancel it.
  ball->wait = after(LOGIC_DROP_WAIT_MS, [this, wb, target, ms, arrive] {
    auto b = wb.lock();
    if (!b || b->removed) return;
    b->wait = {};
    const eng::Point to_pt = target(*b), o = ball_shadow_offset(b->large);
    eng::Tween t, s;
    t.x = to_pt.x;
    t.y = to_pt.y;
    s.x = to_pt.x + o.x;
    s.y = to_pt.y + o.y;
    // Ball and shadow share one duration, so they arrive together; the ball's tween alone carries
    // the completion.
    t.time = s.time = ms(*b, to_pt);
    t.on_complete = [wb, arrive] {
      auto b2 = wb.lock();
      if (!b2 || b2->removed) return;
      b2->flight.clear();
      if (!b2->permaLOCK) b2->LOCK = false;
      arrive(*b2);
    };
    b->flight.push_back(to(b->sh, s));
    b->flight.push_back(to(b->group, t));
  });
}

void GamescreenLogic::fly_into_slot(const std::shared_ptr<LogicBall>& ball, const LogicSlot& slot) {
  // Worked out now and captured by value: if this ball fills the row, score_current() raises
  // round_ before the wait is over, and a later calculation would point one segment too far.
  const eng::Point at{LOGIC_PITCH * (round_ - 1) + slot.x, slot.y};
  fly(
      ball, [at](const LogicBall&) { return at; },
      [](const LogicBall& b, eng::Point) { return b.distance * LOGIC_SLOT_MS_PER_POINT; },
      [this](LogicBall& b) {
        play_sequence(b.sh.get(), "dropslot");
        b.hitarea->radius = ball_hit_radius(b.large, true);
        play(LOGIC_PLOP);
      });
}

void GamescreenLogic::fly_home(const std::shared_ptr<LogicBall>& ball) {
  // A ball that has been in a hole is removed when it gets home, since release_ball() made its
  // replacement; one that never was stays as the palette's ball.
  ball->returning = true;
  fly(
      ball, [](const LogicBall& b) { return eng::Point{b.orig_x, b.orig_y}; },
      [](const LogicBall& b, eng::Point p) {
        return std::hypot(b.group->x - p.x, b.group->y - p.y) * LOGIC_HOME_MS_PER_POINT;
      },
      [this](LogicBall& b) {
        b.returning = false;
        b.hitarea->radius = ball_hit_radius(b.large, false);
        // Its colour's replacement already waits in the palette.
        if (b.everslot) remove_ball(b);
      });
}

void GamescreenLogic::settle_in_slot(LogicBall& ball, const LogicSlot& slot) {
  stop_ball(ball);
  if (!ball.on_board) to_board(ball);
  ball.group->x = LOGIC_PITCH * (round_ - 1) + slot.x;
  ball.group->y = slot.y;
  place_ball_shadow(ball);
  ball.sh->set_sequence("dropslot");
  // The third frame of "dropslot" is its last, so the shadow shows the landed state without
  // playing.
  ball.sh->set_frame(3);
  ball.hitarea->radius = ball_hit_radius(ball.large, true);
  if (!ball.permaLOCK) ball.LOCK = false;
}

// ---- segments and rounds ----

std::shared_ptr<LogicSegment> GamescreenLogic::make_segment(int r) {
  auto seg = std::make_shared<LogicSegment>();
  seg->first_round = r;
  // The segment starts one screen width to the right of its resting place, LOGIC_PITCH * (r - 1).
  const double x0 = DW + LOGIC_PITCH * (r - 1);
  seg->group = eng::new_group(board_segments_.get());
  seg->group->name = "logic_segment";
  seg->group->x = x0;
  seg->group->y = 0;
  seg->segment = eng::new_sprite(seg->group.get(), SEGMENT_SHEET, segment_sequences(), 69, 201);
  seg->segment->name = "logic_segment_sprite";
  // Sequences exist for 2 to 8 holes, hence the clamp.
  seg->segment->set_sequence("unspin_" + std::to_string(std::clamp(lv_.n, 2, 8)));
  seg->coin_silver = eng::new_sprite(seg->group.get(), COIN_SILVER_SHEET, coin_sequences(), 22, 24);
  seg->coin_silver->name = "coin_silver";
  seg->coin_silver->x = 10;
  seg->coin_silver->y = -115;
  seg->coin_gold = eng::new_sprite(seg->group.get(), COIN_GOLD_SHEET, coin_sequences(), 22, 24);
  seg->coin_gold->name = "coin_gold";
  seg->coin_gold->x = -10;
  seg->coin_gold->y = -127;

  // The shadow belongs to the board's shadow group, not to the segment, so next_segment() slides
  // it with a tween of its own.
  seg->sh = eng::new_group(&board_->shadow());
  seg->sh->name = "logic_segment_shadow";
  seg->sh->x = x0;
  seg->sh->y = 0;
  seg->sh_segment = eng::new_sprite(seg->sh.get(), SEGMENT_SHADOW_SHEET, segment_shadow_sequences(), 72, 204);
  seg->sh_segment->set_sequence("spin");
  // The coin shadows lie 3 points below their coins.
  for (auto [coin, shadow] : {std::pair{seg->coin_silver, &seg->sh_coin_silver}, std::pair{seg->coin_gold, &seg->sh_coin_gold}}) {
    *shadow = eng::new_sprite(seg->sh.get(), COIN_SHADOW_SHEET, coin_shadow_sequences(), 30, 32);
    (*shadow)->x = coin->x - seg->sh_x;
    (*shadow)->y = coin->y + 3 - seg->sh_y;
    (*shadow)->set_sequence("unflip");
    (*shadow)->alpha = 0;
    // The coins wait unseen until show_coins() sets their counts and fades them in.
    coin->set_sequence("unflip_0");
    coin->alpha = 0;
  }
  for (double y : slot_offsets(lv_.n)) seg->slots.push_back({0, y, {}, ""});
  made_.push_back(seg);
  return seg;
}

void GamescreenLogic::next_segment(int r) {
  board_->clear_build_lock();
  // Held while the segment slides in. Every path must reach one let_go(): the shadow's completion
  // does it, or the last line if no tween was started.
  board_->hold();
  if (r > 1) board_->shift(-LOGIC_PITCH, LOGIC_SLIDE_MS);

  std::shared_ptr<LogicSegment> seg;
  if (r <= LOGIC_MAX_SEGMENTS) {
    seg = make_segment(r);
  } else {
    // The oldest segment not yet reused comes back: the first round past the limit takes
    // rounds_[0], the next one rounds_[1].
    seg = rounds_[static_cast<size_t>(r - LOGIC_MAX_SEGMENTS - 1)];
    for (LogicSlot& slot : seg->slots) {
      if (auto b = slot.ball.lock()) remove_ball(*b);
      // The reset is needed although the ball was removed: balls_ still owns it, so the pointer
      // would not expire and the hole would count as taken.
      slot.ball.reset();
    }
    seg->group->x = DW + LOGIC_PITCH * r;
    seg->sh->x = DW + LOGIC_PITCH * r;
    for (auto* o : {seg->coin_silver.get(), seg->coin_gold.get(), seg->sh_coin_silver.get(), seg->sh_coin_gold.get()})
      o->alpha = 0;
    // It comes in edge-on and turns to face the player, as a new one does.
    seg->segment->set_sequence("unspin_" + std::to_string(std::clamp(lv_.n, 2, 8)));
    seg->sh_segment->set_sequence("spin");
  }
  // Appended once per round, so that round r is found at index r - 1.
  rounds_.push_back(seg);
  board_->segments.push_back(seg->group);

  const double rest = LOGIC_PITCH * (r - 1);
  std::weak_ptr<LogicSegment> ws = seg;
  eng::Tween in;
  in.x = rest;
  in.y = 0;
  in.time = LOGIC_SLIDE_MS;
  const int n = std::clamp(lv_.n, 2, 8);
  in.on_complete = [this, ws, n] {
    auto s = ws.lock();
    if (!s) return;
    play(LOGIC_WHOOSH);
    play_sequence(s->segment.get(), "unspin_" + std::to_string(n));
  };
  to(seg->group, in);
  eng::Tween sh_in;
  sh_in.x = rest + seg->sh_x;
  sh_in.y = seg->sh_y;
  sh_in.time = LOGIC_SLIDE_MS;
  sh_in.on_complete = [this, ws] {
    auto s = ws.lock();
    if (s) play_sequence(s->sh_segment.get(), "spin");
    board_->let_go();
  };
  if (!to(seg->sh, sh_in)) board_->let_go();
}

void GamescreenLogic::score_current() {
  LogicSegment* seg = current_segment();
  if (!seg) return;
  std::vector<std::string> guess;
  for (LogicSlot& slot : seg->slots) {
    auto b = slot.ball.lock();
    if (!b) return;  // never: scored only when every slot holds a ball
    b->LOCK = true;
    // Outlasts the landing of a ball still in flight, which clears only LOCK.
    b->permaLOCK = true;
    // Dragging a scored ball drags the board.
    b->hitarea->on_touch = board_->touch_handler();
    guess.push_back(b->color);
  }
  const GuessScore s = score_guess(code_, guess);
  show_coins(*seg, s.matches, s.exact);
  if (s.exact == lv_.n) {
    finish_win();
  } else {
    // Raised before the call, so that round_ and the new segment agree when the next drop is
    // tested.
    ++round_;
    next_segment(round_);
  }
}

void GamescreenLogic::show_coins(LogicSegment& seg, int matches, int exact) {
  // Silver shows right colours in wrong places: matches 3 and exact 1 give two silver and one
  // gold. The clamp matches the sequences, which cover 0 to 8.
  const int silver = std::clamp(matches - exact, 0, 8), gold = std::clamp(exact, 0, 8);
  seg.coin_silver->set_sequence("unflip_" + std::to_string(silver));
  seg.coin_gold->set_sequence("unflip_" + std::to_string(gold));
  seg.sh_coin_silver->set_sequence("unflip");
  seg.sh_coin_gold->set_sequence("unflip");
  std::vector<std::weak_ptr<eng::Sprite>> four;
  for (const auto& o : {seg.coin_silver, seg.coin_gold, seg.sh_coin_silver, seg.sh_coin_gold}) {
    eng::Tween in;
    in.alpha = 1;
    in.time = LOGIC_FADE_MS;
    to(o, in);
    four.push_back(o);
  }
  // The coins fade in first and turn over after the delay. The sprites are held weakly and skipped
  // if they have gone.
  after(LOGIC_COIN_TURN_DELAY_MS, [four] {
    for (const auto& w : four)
      if (auto sp = w.lock()) sp->play();
  });
}

void GamescreenLogic::finish_win() {
  if (won_ || passed_) return;
  // Blocks a pass during the delay before do_win(), so a game reports a single result.
  won_ = true;
  mark_game_over(*front_);
  after(LOGIC_BOUNCE_DELAY_MS, [this] { bounce_balls(); });
  const nlohmann::json result{{"gamename", LOGIC_GAME}, {"num_rounds", round_}};
  after(LOGIC_WIN_MS, [this, result] {
    ++num_do_win_;
    do_win(*front_, result);
  });
}

void GamescreenLogic::bounce_balls() {
  for (int i = round_; i >= 1; --i) {
    LogicSegment* seg = segment_of(i);
    if (!seg) continue;
    for (size_t j = 0; j < seg->slots.size(); ++j) {
      std::weak_ptr<LogicBall> wb = seg->slots[j].ball;
      // Each ball gets its own timer. It animates the shadow and plays a sound; the ball itself
      // does not move.
      after(bounce_delay_ms(round_, i, static_cast<int>(j) + 1), [this, wb] {
        auto b = wb.lock();
        if (!b || b->removed) return;
        play_sequence(b->sh.get(), "winbounce");
        play(LOGIC_PLOP);
      });
    }
  }
}

bool GamescreenLogic::reveal_code() {
  if (passed_ || won_) return true;
  passed_ = true;
  mark_game_over(*front_);
  LogicSegment* seg = current_segment();
  if (!seg) return true;
  // A ball still held by the finger goes back to its palette place first, and a ball
  // still flying into its hole lands at once: nothing of theirs runs afterwards.
  if (auto h = held_.lock()) {
    held_.reset();
    engine().set_focus(nullptr);
    stop_ball(*h);
    // A ball lifted out of a hole keeps its slot until release, so it is not sent home here but
    // removed with the row below.
    if (!h->slot) {
      if (h->on_board) to_screen(*h);
      h->group->x = h->orig_x;
      h->group->y = h->orig_y;
      place_ball_shadow(*h);
      h->LOCK = false;
      h->hitarea->radius = ball_hit_radius(h->large, false);
      if (h->everslot) remove_ball(*h);
    }
  }
  for (LogicSlot& slot : seg->slots)
    if (auto b = slot.ball.lock(); b && b->LOCK) settle_in_slot(*b, slot);
  for (LogicSlot& slot : seg->slots) {
    if (auto b = slot.ball.lock()) remove_ball(*b);
    slot.ball.reset();
  }
  for (size_t i = 0; i < seg->slots.size() && i < code_.size(); ++i) {
    LogicSlot& slot = seg->slots[i];
    const std::string& c = code_[i];
    // Created at the hole's screen position, then moved into the segment, where the hole's own
    // coordinates apply. Passing a point also plays the landing shadow.
    auto b = make_ball(c, logic_colour_index(c), seg->group->local_to_content({slot.x, slot.y}));
    // Into the segment itself, so that the row rides with it should it still be sliding in.
    seg->group->insert(b->sh);
    seg->group->insert(b->group);
    b->group->x = slot.x;
    b->group->y = slot.y;
    place_ball_shadow(*b);
    b->on_board = true;
    b->slot = static_cast<int>(i);
    b->everslot = true;
    // The answer's balls cannot be picked up; dragging one moves the board, as with scored balls.
    b->LOCK = b->permaLOCK = true;
    b->hitarea->radius = ball_hit_radius(b->large, true);
    b->hitarea->on_touch = board_->touch_handler();
    slot.ball = b;
    slot.color = c;
  }
  // Equal counts leave no silver and show n gold, as a solved row does.
  show_coins(*seg, lv_.n, lv_.n);
  // num_rounds counts the round in which the player passed. The result is built now and copied
  // into the timer.
  const nlohmann::json result{{"gamename", LOGIC_GAME}, {"pass", true}, {"num_rounds", round_}};
  after(LOGIC_PASS_MS, [this, result] {
    ++num_do_win_;
    do_win(*front_, result);
  });
  return true;
}

std::unique_ptr<eng::Scene> make_gamescreen_logic() { return std::make_unique<GamescreenLogic>(); }

}  // namespace sg
