/*
 * Plays a pair-matching card game, from the deal to the result. deal_cards() builds the sprites
 * and gives the same symbols in the same order to board_, so one index names a card in both. A tap
 * reaches turn_card(), which lets the board decide the outcome and then plays the matching sounds
 * and animations, the later ones through after(). Petals drift on timers of their own and are also
 * stirred by fly_off(). A win and reveal_cards() both end in finish(), which schedules do_win
 * once.
 */
#include "games/gamescreen_concentration.h"

#include <string>

#include "app/app.h"
#include "app/game.h"
#include "app/util.h"
#include "app/winbox.h"
#include "engine/log.h"

namespace sg {

// Frames 1 to 5 are the back, shared by all symbols, and each symbol owns the five after 5 *
// symbol. Symbol 1 plays 1..5 and then 6..10; symbol 12 ends on 65, the last frame of the sheet.
std::vector<int> card_turn_up_frames(int symbol) {
  std::vector<int> f = srange(1, 5);
  for (int k = 1; k <= 5; ++k) f.push_back(5 * symbol + k);
  return f;
}

// The exact reverse of turning up: symbol 2 plays 15 down to 11, then 5 down to 1, and so comes to
// rest on the frame it started from.
std::vector<int> card_turn_back_frames(int symbol) {
  std::vector<int> f;
  for (int k = 5; k >= 1; --k) f.push_back(5 * symbol + k);
  for (int k : srange(5, 1)) f.push_back(k);
  return f;
}

namespace {

// Nine columns by eight rows make 72 cells, of which 65 are used: 5 for the back and 5 for each of
// 12 symbols.
const eng::SpriteSheet CARD_SHEET{CONCENTRATION_CARDS, CONCENTRATION_CELL_W, CONCENTRATION_CELL_H,
                                  CONCENTRATION_CARD_FRAMES, 9 * CONCENTRATION_CELL_W, 8 * CONCENTRATION_CELL_H};
const eng::SpriteSheet SHADOW_SHEET{CONCENTRATION_CARD_SHADOWS, CONCENTRATION_CELL_W, CONCENTRATION_CELL_H,
                                    CONCENTRATION_SHADOW_FRAMES, 5 * CONCENTRATION_CELL_W, 4 * CONCENTRATION_CELL_H};

// The spins have ten frames in CONCENTRATION_TURN_MS, just like a card's turn, so card and shadow
// stay in step. The 500 ms of fade_f match the alpha tween in fly_off().
std::vector<eng::SpriteSequence> shadow_sequences() {
  return {{"spin_f", srange(1, 10), CONCENTRATION_TURN_MS, 1},
          {"spin_r", srange(10, 1), CONCENTRATION_TURN_MS, 1},
          {"fade_f", srange(11, 19), 500, 1}};
}

std::string turn_up_name(int symbol) { return "symbol_f" + std::to_string(symbol); }
std::string turn_back_name(int symbol) { return "symbol_r" + std::to_string(symbol); }

}  // namespace

GamescreenConcentration::GamescreenConcentration() = default;
GamescreenConcentration::~GamescreenConcentration() = default;

void GamescreenConcentration::create(const nlohmann::json&) {
  refresh_settings();
  auto layer = [this](const char* name) {
    auto g = eng::new_group(&view());
    g->name = name;
    return g;
  };
  // A group made later lies above the earlier ones. That is why flying_ follows cards_layer_: a
  // taken card passes over those still on the table.
  floor_ = layer("concentration_floor");
  petals_layer_ = layer("rose_petals");
  table_ = layer("concentration_table");
  shadows_layer_ = layer("concentration_card_shadows");
  cards_layer_ = layer("concentration_cards");
  flying_ = layer("concentration_flying");
  front_ = layer("front");
  build_floor_and_table();
  // Petals and deal draw from the same random source, so swapping the two steps would change the
  // cards that a given random state deals.
  scatter_petals();

  level_ = concentration_level(current_level(CONCENTRATION_GAME));
  deal_cards();

  add_game_buttons(*front_, CONCENTRATION_GAME, [this] { return reveal_cards(); });
}

void GamescreenConcentration::show(eng::Phase phase, const nlohmann::json&) {
  if (phase == eng::Phase::Did) enter_scene(CONCENTRATION_GAME, *front_);
}

void GamescreenConcentration::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

void GamescreenConcentration::build_floor_and_table() {
  // Six tiles of 256 around the centre cover 768 x 512 points.
  for (double dy : {-128.0, 128.0})
    for (double dx : {-256.0, 0.0, 256.0}) {
      auto tile = eng::new_image(floor_.get(), CONCENTRATION_FLOOR, 256, 256);
      tile->x = CX + dx;
      tile->y = CY + dy;
    }
  // Two heaps of petals by the table's corners.
  auto upper = eng::new_image(floor_.get(), CONCENTRATION_PETAL_CLUSTER, 240, 230);
  upper->x = CX + 190;
  upper->y = CY - 95;
  auto lower = eng::new_image(floor_.get(), CONCENTRATION_PETAL_CLUSTER, 240, 230);
  lower->x = CX - 190;
  lower->y = CY + 95;

  auto shadow = eng::new_image(table_.get(), CONCENTRATION_TABLE_SHADOW, 400, 400);
  shadow->x = CX + 30;
  shadow->y = CY + 10;
  shadow->alpha = 0.75;
  auto table = eng::new_image(table_.get(), CONCENTRATION_TABLE, 320, 320);
  table->name = "concentration_cardtable";
  table->x = CX;
  table->y = CY;
}

void GamescreenConcentration::scatter_petals() {
  Random& rng = app().random();
  petals_.clear();
  petals_.reserve(CONCENTRATION_NUM_PETALS);
  for (int i = 0; i < CONCENTRATION_NUM_PETALS; ++i) {
    ConcentrationPetal p;
    // One number picks both the petal and its shadow, so the shapes match; the arrays start at 0,
    // hence k - 1 below.
    const int k = rng.integer(1, 4);
    p.group = eng::new_group(petals_layer_.get());
    p.group->name = "rose_petal";
    // The factor 1.25 spreads the petals from the left edge to a quarter of DW past the right one,
    // so some begin out of view and drift in.
    p.group->x = CX - DW / 2 + 1.25 * rng.integer(1, static_cast<int>(DW));
    p.group->y = CY - 180 + rng.integer(1, 360);
    p.shadow = eng::new_image(p.group.get(), CONCENTRATION_PETAL_SHADOWS[k - 1], 40, 40);
    p.shadow->x = 1;
    p.shadow->y = 1;
    p.shadow->alpha = 0.25;
    p.petal = eng::new_image(p.group.get(), CONCENTRATION_PETALS[k - 1], 40, 40);
    // Negative, so timed drifts go left by 20 to 50 points. With rest at 1 in about four cases of
    // five, roughly every fifth firing moves the petal.
    p.dx = -20 - 30 * rng.uniform();
    p.rest = rng.uniform() < 0.8 ? 1 : 0;
    petals_.push_back(std::move(p));
  }
  // 7000 / 4 = 1750, so first firings fall between 60001 and 61750 ms. Later ones follow at a
  // fixed period, which keeps the petals out of step with each other.
  const int spread = static_cast<int>(CONCENTRATION_DRIFT_MS / 4);
  for (size_t i = 0; i < petals_.size(); ++i)
    schedule_petal(i, CONCENTRATION_PETAL_PERIOD_MS + rng.integer(1, spread));
}

// Each firing acts on the rest value drawn earlier, draws the next one and schedules itself again,
// whether or not the petal moved. The petal is held by index and looked up anew each time; an
// index out of range ends the chain.
void GamescreenConcentration::schedule_petal(size_t petal, double ms) {
  after(ms, [this, petal] {
    if (petal >= petals_.size()) return;
    ConcentrationPetal& p = petals_[petal];
    if (p.rest == 0) drift_petal(petal, p.dx, CONCENTRATION_DRIFT_MS);
    p.rest = app().random().uniform() < 0.8 ? 1 : 0;
    schedule_petal(petal, CONCENTRATION_PETAL_PERIOD_MS);
  });
}

void GamescreenConcentration::drift_petal(size_t petal, double dx, double time) {
  if (petal >= petals_.size()) return;
  ConcentrationPetal& p = petals_[petal];
  Random& rng = app().random();
  eng::Tween move;
  move.x = dx;
  move.delta = true;
  move.time = time;
  move.easing = eng::easing::in_out_expo;
  std::weak_ptr<eng::Group> wg = p.group;
  move.on_complete = [wg] {
    auto g = wg.lock();
    // Tested only when a drift ends: a petal that stopped left of -100 reappears 37 to 136 points
    // beyond the right edge, ready to drift in again.
    if (g && g->x < -100) g->x = CX + DW / 2 + 36 + app().random().integer(1, 100);
  };
  to(p.group, move);
  // The turn ends at 55 to 90 degrees, to the negative side in 95 of 100 drifts. The images turn
  // inside the group, not the group itself, so the shadow keeps its offset of one point right and
  // down.
  const double sign = rng.uniform() < 0.05 ? 1 : -1;
  const double angle = sign * (55 + 35 * rng.uniform());
  for (const auto& img : {p.petal, p.shadow}) {
    eng::Tween turn;
    turn.rotation = angle;
    turn.time = time;
    turn.easing = eng::easing::in_out_expo;
    to(img, turn);
  }
}

void GamescreenConcentration::deal_cards() {
  const std::vector<DealtCard> dealt = deal_concentration(level_, app().random());
  std::vector<int> symbols;
  cards_.clear();
  cards_.reserve(dealt.size());
  std::weak_ptr<int> life = life_;
  for (const DealtCard& d : dealt) {
    ConcentrationCard c;
    c.num = d.num;
    // Keeps the frame lists inside the sheet: symbol 13 would ask for frames 66 to 70. The board
    // receives the limited value too, so cards that look alike also match.
    c.symbol = std::clamp(d.symbol, 1, CONCENTRATION_SYMBOLS);
    c.col = d.col;
    c.row = d.row;
    symbols.push_back(c.symbol);
    const CardCentre at = card_centre(level_, c.col, c.row, CX, CY);
    const double off = level_.shadow_offset;
    c.shadow = eng::new_sprite(shadows_layer_.get(), SHADOW_SHEET, shadow_sequences(), level_.card_w, level_.card_h);
    c.shadow->name = "concentration_card_shadow";
    c.shadow->x = at.x + off;
    c.shadow->y = at.y + off;
    c.shadow->alpha = 0.25;
    c.shadow->set_sequence("spin_f");
    std::vector<eng::SpriteSequence> seqs = {
        {turn_up_name(c.symbol), card_turn_up_frames(c.symbol), CONCENTRATION_TURN_MS, 1},
        {turn_back_name(c.symbol), card_turn_back_frames(c.symbol), CONCENTRATION_TURN_MS, 1}};
    c.sprite = eng::new_sprite(cards_layer_.get(), CARD_SHEET, std::move(seqs), level_.card_w, level_.card_h);
    c.sprite->name = "concentration_card_" + std::to_string(c.num);
    c.sprite->x = at.x;
    c.sprite->y = at.y;
    // The sequence is selected but not played, so the card waits on its back until turn_over()
    // starts it.
    c.sprite->set_sequence(turn_up_name(c.symbol));
    // Used as a position in cards_ and board_, so the deal has to list its cards in the order of
    // their numbers, starting at 1.
    const int index = c.num - 1;
    // A tap turns the card only when its touch began on the card: the card holds the touch
    // and notes when it ended, and the tap of that same ending turns it.
    c.sprite->on_touch = [this, life, index](eng::TouchEvent& ev) {
      if (life.expired()) return true;
      if (ev.phase == "began") {
        engine().set_focus(ev.target);
        // Forgets the last release, so a tap cannot be paired with an ending from an earlier
        // touch.
        released_ = -1;
      } else if (ev.phase == "ended" || ev.phase == "cancelled") {
        // Only the card the touch began on holds it; an ending that reaches a card by
        // hit-testing belongs to a touch that began elsewhere.
        const bool held = engine().focus() == ev.target;
        released_ = ev.phase == "ended" && held ? index : -1;
        released_at_ = ev.time;
      }
      return true;
    };
    c.sprite->on_tap = [this, life, index](eng::TapEvent& ev) {
      if (life.expired()) return true;
      const bool same_touch = released_ == index && ev.time == released_at_;
      // Cleared before the card turns, so one release turns at most one card.
      released_ = -1;
      if (same_touch) turn_card(index);
      return true;
    };
    cards_.push_back(std::move(c));
  }
  board_ = ConcentrationBoard(symbols);
  if (cards_.empty()) eng::log_line("memory: the deal gave no cards");
}

// Only plays the animation; whether a card counts as open is up to board_. An index out of range
// is ignored.
void GamescreenConcentration::turn_over(int index, bool up) {
  if (index < 0 || index >= static_cast<int>(cards_.size())) return;
  ConcentrationCard& c = cards_[static_cast<size_t>(index)];
  c.sprite->set_sequence(up ? turn_up_name(c.symbol) : turn_back_name(c.symbol));
  c.sprite->play();
  c.shadow->set_sequence(up ? "spin_f" : "spin_r");
  c.shadow->play();
}

// The board is asked first, and a tap it ignores makes no sound and moves nothing. Cards in
// turned_down are closed by this same turn, so they flip back now without waiting for a timer.
void GamescreenConcentration::turn_card(int index) {
  const TurnOutcome out = board_.turn(index);
  if (out.kind == TurnKind::Ignored) return;
  app().audio().play(CONCENTRATION_FLIP);
  for (int k : out.turned_down) flip_down(k);
  flip_up(index);
  if (out.kind == TurnKind::Match) {
    const int a = out.first, b = out.second;
    // Starts after 500 ms, twice the length of a turn, so the second face is seen for 250 ms
    // before the pair leaves.
    after(CONCENTRATION_FLY_DELAY_MS, [this, a, b] {
      fly_off(a);
      fly_off(b);
    });
    if (out.won) {
      // The last pair flies from 500 to 1200 ms, the chime sounds at 1000 and do_win follows at
      // 1700, when the table is already empty.
      after(CONCENTRATION_CHIME_MS, [] { app().audio().play(CONCENTRATION_SUCCESS); });
      finish(nlohmann::json{{"gamename", CONCENTRATION_GAME}, {"memory_symbols_missed", board_.misses()}},
             CONCENTRATION_WIN_MS);
    }
  } else if (out.kind == TurnKind::Mismatch) {
    const uint64_t id = out.try_id;
    // The timer carries the id of its own try and flips just the cards that turn_back() returns
    // for it, so it need not know what was tapped in the meantime.
    after(CONCENTRATION_TURN_BACK_MS, [this, id] {
      for (int k : board_.turn_back(id)) flip_down(k);
    });
  }
}

void GamescreenConcentration::fly_off(int index) {
  if (index < 0 || index >= static_cast<int>(cards_.size())) return;
  ConcentrationCard& c = cards_[static_cast<size_t>(index)];
  c.shadow->set_sequence("fade_f");
  c.shadow->play();
  eng::Tween fade;
  fade.alpha = 0;
  fade.time = 500;
  to(c.shadow, fade);
  // A taken card glides over the others: taps go through it to the card beneath.
  c.sprite->on_touch = nullptr;
  c.sprite->on_tap = nullptr;
  // Only the layer changes. cards_ still holds the sprite, so indices stay valid and the card is
  // hidden at the end, not removed.
  flying_->insert(c.sprite);
  eng::Tween glide;
  glide.x = -100;
  glide.y = -320;
  glide.delta = true;
  glide.time = CONCENTRATION_FLY_MS;
  std::weak_ptr<eng::Sprite> ws = c.sprite;
  glide.on_complete = [ws] {
    if (auto s = ws.lock()) s->isVisible = false;  // off the top of the screen
  };
  to(c.sprite, glide);
  Random& rng = app().random();
  // Each petal has about a one in three chance to stir. The distance is drawn afresh, and the
  // petal's own dx, rest and timer stay as they are.
  for (size_t p = 0; p < petals_.size(); ++p)
    if (rng.uniform() < 0.33) drift_petal(p, -20 - 30 * rng.uniform(), CONCENTRATION_DRIFT_MS);
}

bool GamescreenConcentration::reveal_cards() {
  if (board_.over()) return true;
  // Open cards close first. The reveal waits 300 ms, longer than the 250 ms turn, so the remaining
  // cards then open together from their backs.
  for (int k : board_.pass()) flip_down(k);
  after(CONCENTRATION_REVEAL_MS, [this] {
    // ontable is read when the timer fires, so pairs already taken stay off the table.
    for (size_t k = 0; k < cards_.size(); ++k)
      if (board_.cards()[k].ontable) flip_up(static_cast<int>(k));
  });
  after(CONCENTRATION_CHIME_MS, [] { app().audio().play(CONCENTRATION_SUCCESS); });
  // The result box asks every memory result for its miss count and raises an error alert
  // without one; after a pass it reads only "pass".
  finish(nlohmann::json{{"gamename", CONCENTRATION_GAME}, {"pass", true}, {"memory_symbols_missed", board_.misses()}},
         CONCENTRATION_PASS_WIN_MS);
  return true;
}

// The guard lets one result through, whichever call comes first. num_do_win_ rises only when the
// delay is over, so num_wins() is still 0 while the result waits.
void GamescreenConcentration::finish(const nlohmann::json& result, double delay_ms) {
  if (finished_) return;
  finished_ = true;
  mark_game_over(*front_);
  after(delay_ms, [this, result] {
    ++num_do_win_;
    do_win(*front_, result);
  });
}

std::unique_ptr<eng::Scene> make_gamescreen_concentration() { return std::make_unique<GamescreenConcentration>(); }

}  // namespace sg
