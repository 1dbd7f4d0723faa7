/*
 * Runs a card game in which the player picks out sets of three from a dealt grid. Free functions
 * work out card places, sprite frames, symbol sizes and set keys, while SetsSelection decides
 * which cards go up or down without touching the display. A tap goes through try_tap_card,
 * tap_card and SetsSelection::tap; apply moves the cards the returned Step names, and a third card
 * leads to judge. Delayed releases are tied to their judgement by a generation number. The last
 * set found, a pass and a failed deal all end in finish_sets, whose end_lock_ shuts out further
 * taps and a second ending.
 */
#include "games/gamescreen_sets.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/app.h"
#include "app/audio.h"
#include "app/game.h"
#include "app/util.h"
#include "app/winbox.h"
#include "engine/log.h"

namespace sg {

// ---- layout and faces ----

SetsCell sets_cell(int rows) { return rows >= 4 ? SetsCell{45, 63} : SetsCell{50, 70}; }

// Cards are numbered from 1 down each column, then on to the next column. With 3 rows, card 4 is
// in column (4 + 2) / 3 = 2 and row 3 % 3 + 1 = 1; with 4 columns of 50 x 70 cells its centre is
// (CX + 25, CY - 80). The grid as a whole is centred on (CX + 50, CY - 10).
eng::Point sets_card_place(int k, int rows, int columns) {
  // Keeps the division and the remainder below from dividing by zero.
  rows = std::max(rows, 1);
  const SetsCell c = sets_cell(rows);
  const int column = (k + rows - 1) / rows, row = (k - 1) % rows + 1;
  return {CX + 50 - c.w * (columns + 1) / 2 + column * c.w, CY - 10 - (c.h * rows / 2 + c.h / 2) + row * c.h};
}

int sets_symbol_frame(const Card& card) {
  // The deck lists shapes square, circle, triangle; the sheet numbers them square 0,
  // triangle 1, circle 2.
  static const int SHEET_SHAPE[] = {0, 2, 1};
  // Frames count from 1, with the fill changing fastest, then the colour, then the shape. A circle
  // (shp 1) with col 2 and fil 0 gives 1 + 0 + 6 + 18 = 25. Only the shape is clamped, because it
  // indexes the table.
  return 1 + card.fil + 3 * card.col + 9 * SHEET_SHAPE[std::clamp(card.shp, 0, 2)];
}

// Three initials: shape, colour, fill. Each symbol sprite is built with a single sequence under
// this name, so the name need only match between building the sprite and setting its sequence.
std::string sets_symbol_name(const Card& card) {
  return std::string{card.shp_name()[0], card.col_name()[0], card.fil_name()[0]};
}

// The more copies a card carries, the smaller each is drawn, so that they fit side by side. Counts
// outside 1..3 use the nearest entry.
double sets_copy_size(int copies, int rows) {
  static const double THREE_ROWS[] = {30, 20, 17}, FOUR_ROWS[] = {27, 18, 16};
  const size_t i = static_cast<size_t>(std::clamp(copies, 1, 3) - 1);
  return rows >= 4 ? FOUR_ROWS[i] : THREE_ROWS[i];
}

std::vector<eng::Point> sets_copy_offsets(int copies, double h) {
  // The offsets are written for a cell 70 high and scale with it: at 63, k is 0.9 and the second
  // of two copies sits at (7.2, 10.8).
  const double k = h / 70;
  switch (copies) {
    case 2: return {{-8 * k, -12 * k}, {8 * k, 12 * k}};
    case 3: return {{0, -11 * k}, {-10 * k, 13 * k}, {10 * k, 13 * k}};
    default: return {{0, 0}};
  }
}

double sets_small_copy_size(int copies) {
  static const double SIZES[] = {14, 9, 7};
  return SIZES[static_cast<size_t>(std::clamp(copies, 1, 3) - 1)];
}

// Fixed offsets for the found-set rows, whose height does not depend on the number of card rows.
std::vector<eng::Point> sets_small_copy_offsets(int copies) {
  switch (copies) {
    case 2: return {{-3.2, -4.8}, {3.2, 4.8}};
    case 3: return {{0, -4.4}, {-4.2, 5.2}, {4.2, 5.2}};
    default: return {{0, 0}};
  }
}

std::string sets_opening_message(int target) {
  if (target == 1) return "Find the only set";
  if (target == 2) return "Find both sets";
  return "Find all " + std::to_string(target) + " sets";
}

std::string sets_caption(int target) { return std::to_string(target) + (target == 1 ? " set" : " sets"); }

// Splits a key such as "3_7_12" into {3, 7, 12}. It checks the form only: a position such as 0 or
// one beyond the deal gets through, so the caller has to check the range.
std::optional<std::array<int, 3>> sets_key_positions(const std::string& key) {
  std::array<int, 3> p{};
  size_t from = 0;
  for (size_t i = 0; i < 3; ++i) {
    const size_t bar = key.find('_', from);
    const std::string part = key.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    // At most three digits a part, so stoi can neither throw nor overflow.
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit)) return std::nullopt;
    p[i] = std::stoi(part);
    // The first two parts must be followed by a bar and the third must not: "1_2" fails at its
    // second part and "1_2_3_4" at its third.
    if ((i < 2) == (bar == std::string::npos)) return std::nullopt;
    from = bar + 1;
  }
  return p;
}

// Lists a set whose cards differ in number by rising number, so cards with num 2, 0, 1 at
// positions 4, 7, 9 come out as 7, 9, 4. Positions outside the deal are returned unchanged.
std::array<int, 3> sets_pass_order(const std::array<int, 3>& positions, const std::vector<Card>& deal) {
  auto card = [&](int pos) -> const Card* {
    return pos >= 1 && pos <= static_cast<int>(deal.size()) ? &deal[static_cast<size_t>(pos - 1)] : nullptr;
  };
  const Card *a = card(positions[0]), *b = card(positions[1]);
  // Comparing two cards is enough: in a set the numbers are either all equal or all different.
  if (!a || !b || !card(positions[2]) || a->num == b->num) return positions;
  std::array<int, 3> order = positions;
  std::sort(order.begin(), order.end(), [&](int x, int y) { return card(x)->num < card(y)->num; });
  return order;
}

// Rows appear one step apart from time 0, so the result comes at least a second plus one step
// after the last of them, and never before SETS_FINISH_MS.
double sets_pass_finish_ms(int listed) { return std::max(SETS_FINISH_MS, 1000.0 + SETS_PASS_STEP_MS * listed); }

std::optional<SetsDeal> sets_deal_for(const SetsLevel& level, Random& rng, const AlertFn& on_alert, int tries) {
  bool alerted = false;
  // Shared by all the tries, so repeated failures raise one alert at most.
  const AlertFn once = [&](const std::string& title, const std::string& text) {
    if (!alerted && on_alert) on_alert(title, text);
    alerted = true;
  };
  for (int t = 1; t <= tries; ++t) {
    auto deal = create_symbols(level.rows * level.columns, level.minimum, level.maximum, rng, once);
    if (deal) return deal;
    eng::log_line("Sets: no deal of " + std::to_string(level.rows * level.columns) + " cards with " +
                  std::to_string(level.minimum) + " to " + std::to_string(level.maximum) + " sets (try " +
                  std::to_string(t) + " of " + std::to_string(tries) + ")");
  }
  return std::nullopt;
}

// ---- the selection ----

bool SetsSelection::is_raised(int c) const {
  // A card is up while it is selected, and also while it belongs to a found set that is still
  // waiting to drop.
  if (std::find(selected_.begin(), selected_.end(), c) != selected_.end()) return true;
  return std::any_of(dropping_.begin(), dropping_.end(), [c](const auto& d) { return d.first == c; });
}

std::vector<int> SetsSelection::dropping() const {
  std::vector<int> out;
  for (const auto& d : dropping_) out.push_back(d.first);
  return out;
}

// Changes only the selection's own state; the caller must carry out the returned Step. When the
// Step holds a judged triple, the caller must also report the verdict through judged() before the
// next tap, since the three cards stay selected until then.
SetsSelection::Step SetsSelection::tap(int c) {
  Step step;
  auto in_selection = std::find(selected_.begin(), selected_.end(), c);
  if (in_selection != selected_.end()) {
    // Tapped again while raised: it leaves the selection, whatever the judging was doing.
    selected_.erase(in_selection);
    step.lower.push_back(c);
    judged_non_set_ = false;
    // The release timer of an earlier verdict now carries an old number, so it cannot drop the two
    // cards that stay selected, even if a new third card makes another non-set before it fires.
    ++generation_;
    return step;
  }
  bool already_up = false;
  auto drop = std::find_if(dropping_.begin(), dropping_.end(), [c](const auto& d) { return d.first == c; });
  if (drop != dropping_.end()) {
    // A card of a set just found, still up: it starts the player's next selection.
    dropping_.erase(drop);
    // Taken off the dropping list, the card is no longer lowered by its old set's release, and it
    // needs no second raise. This also keeps a card from being in both lists at once.
    already_up = true;
  }
  if (judged_non_set_) {
    // Three cards of a non-set are still up: they drop at once and this card starts anew.
    for (int o : selected_) step.lower.push_back(o);
    selected_.clear();
    judged_non_set_ = false;
    ++generation_;
  }
  selected_.push_back(c);
  if (!already_up) step.raise.push_back(c);
  if (selected_.size() == 3) step.judged = std::array<int, 3>{selected_[0], selected_[1], selected_[2]};
  return step;
}

// Records the verdict and returns the number to hand to release() later. Cards of a set move to
// the dropping list under that number, which empties the selection at once, so the player can go
// on while they are still up. Cards of a non-set stay selected.
int SetsSelection::judged(bool is_set) {
  ++generation_;
  if (is_set) {
    for (int c : selected_) dropping_.push_back({c, generation_});
    selected_.clear();
    judged_non_set_ = false;
  } else {
    judged_non_set_ = selected_.size() == 3;
  }
  return generation_;
}

// Lowers what the judgement with this number left up. A set's cards carry their own number and
// drop even if later verdicts have come: after a set numbered 5 and a non-set numbered 6,
// release(5) lowers only the set.
SetsSelection::Step SetsSelection::release(int generation) {
  Step step;
  for (auto it = dropping_.begin(); it != dropping_.end();) {
    if (it->second == generation) {
      step.lower.push_back(it->first);
      it = dropping_.erase(it);
    } else {
      ++it;
    }
  }
  // A non-set drops only if nothing has changed the generation since its verdict.
  if (judged_non_set_ && generation_ == generation) {
    for (int c : selected_) step.lower.push_back(c);
    selected_.clear();
    judged_non_set_ = false;
  }
  return step;
}

// Lowers everything that is up and empties both lists. The new generation leaves releases still
// pending with nothing to match.
SetsSelection::Step SetsSelection::clear() {
  Step step;
  step.lower = selected_;
  for (const auto& d : dropping_) step.lower.push_back(d.first);
  selected_.clear();
  dropping_.clear();
  judged_non_set_ = false;
  ++generation_;
  return step;
}

// ---- the scene ----

GamescreenSets::GamescreenSets() = default;
GamescreenSets::~GamescreenSets() = default;

void GamescreenSets::create(const nlohmann::json&) {
  refresh_settings();
  App& a = app();
  bg_ = eng::new_group(&view());
  bg_->name = "sets_background";
  column_layer_ = eng::new_group(&view());
  column_layer_->name = "sets_column";
  shadows_ = eng::new_group(&view());
  shadows_->name = "sets_card_shadows";
  cards_layer_ = eng::new_group(&view());
  cards_layer_->name = "sets_cards";
  front_ = eng::new_group(&view());
  front_->name = "front";
  build_background();

  column_ = std::make_unique<ScrollStrip>(engine(), sets_column_form(), *column_layer_, *bg_,
                                          [this](const eng::ObjPtr& o, eng::Tween t) { return to(o, std::move(t)); });
  column_->fade_in();
  build_messages();
  column_->clear_build_lock();

  level_ = current_level(SETS_GAME);
  const SetsLevel lv = sets_level(level_);
  rows_ = lv.rows;
  columns_ = lv.columns;
  auto deal = sets_deal_for(lv, a.random(), [&a](const std::string& title, const std::string& text) {
    a.services().alerts->show(title, text, {"OK"});
  });
  // Added before the deal is checked, so front_ has its buttons on the failed path as well. There
  // finish_sets sets end_lock_, which makes the pass handler return at once.
  add_game_buttons(*front_, SETS_GAME, [this] { return reveal_sets(); });
  if (!deal) {
    // No deal could be made: the game cannot be played, so it ends as passed.
    has_deal_ = false;
    eng::log_line("Sets: no deal; the game ends as passed");
    finish_sets(true);
    return;
  }
  has_deal_ = true;
  deal_ = deal->cards;
  ans_sets_ = deal->ans_sets;
  target_ = deal->count;
  caption_->set_text(sets_caption(target_));
  // Needs rows_ and columns_ set above, as the places and sizes of the cards come from them.
  build_cards(deal_);
  show_message(sets_opening_message(target_));
}

void GamescreenSets::show(eng::Phase phase, const nlohmann::json&) {
  if (phase == eng::Phase::Did) enter_scene(SETS_GAME, *front_);
}

void GamescreenSets::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

void GamescreenSets::build_background() {
  const App& a = app();
  auto bamboo = eng::new_image(bg_.get(), SETS_BAMBOO, a.G.bgX, a.G.bgY2);
  bamboo->x = CX;
  bamboo->y = CY;
  auto big = eng::new_image(bg_.get(), SETS_BLOSSOM, 100, 100);
  big->x = CX + 232;
  big->y = CY - 140;
  auto small = eng::new_image(bg_.get(), SETS_BLOSSOM, 50, 50);
  small->x = CX + 242;
  small->y = CY - 60;
  small->rotation = -30;
  caption_ = eng::new_text(bg_.get(), "", a.scene_state.font_HNUL, 22);
  caption_->name = "target";
  caption_->color = eng::Color{0.93, 0.9, 0.84, 1};
  caption_->x = CX + 50;
  caption_->y = CY + 140;
}

void GamescreenSets::build_messages() {
  const App& a = app();
  // Makes a hidden box and hands its text object back through the reference. Both boxes share one
  // place and stay at alpha 0 until show_in fades them in.
  auto box = [&](double w, double h, double size, std::shared_ptr<eng::Text>& text, const char* name) {
    auto g = eng::new_group(front_.get());
    g->name = name;
    g->x = CX + 50;
    g->y = CY;
    g->alpha = 0;
    auto r = eng::new_rect(g.get(), 0, 0, w, h);
    r->fill = eng::Color{0.1, 0.1, 0.1, 1};
    r->alpha = 0.75;
    r->corner_radius = 4;
    text = eng::new_text(g.get(), "", a.scene_state.font_HNUL, size);
    text->color = eng::Color{1, 1, 1, 1};
    return g;
  };
  message_ = box(320, 60, 24, message_text_, "message");
  small_message_ = box(240, 28, 20, small_text_, "small_message");
}

void GamescreenSets::build_cards(const std::vector<Card>& deal) {
  const SetsCell cell = sets_cell(rows_);
  // The height of the cell, from which the shadow is sized: 70 gives 52.5 x 73.5. It has to follow
  // the same row rule as sets_cell.
  const double s = rows_ >= 4 ? 63 : 70;
  const eng::Point shadow_off = rows_ >= 4 ? eng::Point{0.25, 0.125} : eng::Point{1, 0.5};
  cards_.clear();
  std::weak_ptr<int> life = life_;
  for (size_t i = 0; i < deal.size(); ++i) {
    SetsCardObj c;
    c.n = static_cast<int>(i) + 1;
    // The same numbering as in sets_card_place; finish_sets uses column and row to time its wave.
    c.column = (c.n + rows_ - 1) / rows_;
    c.row = (c.n - 1) % rows_ + 1;
    c.symbol = deal[i];
    const eng::Point p = sets_card_place(c.n, rows_, columns_);
    // The resting place, which raise_card and lower_card take as their base.
    c.origx = p.x;
    c.origy = p.y;
    // The shadow lives in its own layer, outside the card's group, so it stays put when the card
    // is raised.
    c.cardsh = eng::new_sprite(shadows_.get(),
                               {SETS_CARD_SHADOW, SETS_SHADOW_FRAME_W, SETS_SHADOW_FRAME_H, 20, 5 * SETS_SHADOW_FRAME_W,
                                4 * SETS_SHADOW_FRAME_H},
                               {eng::SpriteSequence{"card", {1}, 0, 1}}, 0.75 * s, 1.05 * s);
    c.cardsh->set_sequence("card");
    c.cardsh->x = p.x - shadow_off.x;
    c.cardsh->y = p.y - shadow_off.y;
    c.cardsh->alpha = 0.75;
    c.group = eng::new_group(cards_layer_.get());
    c.group->name = "sets_card_" + std::to_string(c.n);
    c.group->x = p.x;
    c.group->y = p.y;
    c.blank = eng::new_image(c.group.get(), SETS_CARD_BLANK, cell.w - 2, cell.h - 2);
    c.symbols = eng::new_group(c.group.get());
    // num counts from 0, so num 2 means three copies.
    const int copies = c.symbol.num + 1;
    const double size = sets_copy_size(copies, rows_);
    const std::string seq = sets_symbol_name(c.symbol);
    for (const eng::Point& o : sets_copy_offsets(copies, cell.h)) {
      auto sym = eng::new_sprite(c.symbols.get(),
                                 {SETS_ICONS_LARGE, SETS_ICON_LARGE_PX, SETS_ICON_LARGE_PX, 27, 6 * SETS_ICON_LARGE_PX,
                                  5 * SETS_ICON_LARGE_PX},
                                 {eng::SpriteSequence{seq, {sets_symbol_frame(c.symbol)}, 0, 1}}, size, size);
      sym->set_sequence(seq);
      sym->x = o.x;
      sym->y = o.y;
    }
    const int index = static_cast<int>(i);
    c.blank->on_tap = [this, life, index](eng::TapEvent&) {
      // Checked before anything uses this, since the handler may run after the scene's life token
      // has gone.
      if (life.expired()) return true;
      return try_tap_card(index);
    };
    cards_.push_back(std::move(c));
  }
}

// Keeps exceptions from reaching the engine's tap handling.
bool GamescreenSets::try_tap_card(int index) {
  try {
    tap_card(index);
  } catch (const std::exception& e) {
    // A tap that fails leaves no selection behind.
    eng::log_line(std::string("Sets: a tap failed: ") + e.what());
    recovery_lock_ = true;
    apply(selection_.clear());
    // If the failure came before the unlock timer was set, nothing else would release this lock.
    tap_lock_ = false;
    recovery_lock_ = false;
  }
  return true;
}

// Taps are ignored once the game has ended, during the short lock after an accepted tap, and
// during recovery. The Step is applied before judging, so the third card starts to rise whatever
// the verdict.
void GamescreenSets::tap_card(int index) {
  if (end_lock_ || tap_lock_ || recovery_lock_) return;
  if (index < 0 || index >= static_cast<int>(cards_.size())) return;
  tap_lock_ = true;
  after(SETS_TAP_LOCK_MS, [this] { tap_lock_ = false; });
  const SetsSelection::Step step = selection_.tap(index);
  apply(step);
  if (step.judged) judge(*step.judged);
}

void GamescreenSets::apply(const SetsSelection::Step& step) {
  for (int c : step.lower) lower_card(c);
  for (int c : step.raise) raise_card(c);
}

void GamescreenSets::raise_card(int index) {
  if (index < 0 || index >= static_cast<int>(cards_.size())) return;
  SetsCardObj& c = cards_[static_cast<size_t>(index)];
  c.tapped = true;
  // A card may still be moving from an earlier tap; without this, two tweens would pull it to
  // different places.
  engine().animator().cancel_all_of(c.group.get());
  eng::Tween up;
  // Measured from the resting place, not from the current one, so repeated raises cannot make the
  // card drift.
  up.x = c.origx - 3;
  up.y = c.origy - 3;
  up.time = SETS_RAISE_MS;
  up.easing = eng::easing::out_sine;
  to(c.group, up);
}

void GamescreenSets::lower_card(int index) {
  if (index < 0 || index >= static_cast<int>(cards_.size())) return;
  SetsCardObj& c = cards_[static_cast<size_t>(index)];
  c.tapped = false;
  engine().animator().cancel_all_of(c.group.get());
  eng::Tween down;
  down.x = c.origx;
  down.y = c.origy;
  down.time = SETS_RAISE_MS;
  down.easing = eng::easing::in_sine;
  to(c.group, down);
}

// The triple holds 0-based indices in tap order, whereas set keys use the 1-based card numbers.
void GamescreenSets::judge(const std::array<int, 3>& triple) {
  const Card& a = cards_[static_cast<size_t>(triple[0])].symbol;
  const Card& b = cards_[static_cast<size_t>(triple[1])].symbol;
  const Card& c = cards_[static_cast<size_t>(triple[2])].symbol;
  const bool found_set = is_set(a, b, c);
  const int generation = selection_.judged(found_set);
  if (found_set) {
    app().audio().play(SETS_PLOP);
    std::array<int, 3> pos{cards_[static_cast<size_t>(triple[0])].n, cards_[static_cast<size_t>(triple[1])].n,
                           cards_[static_cast<size_t>(triple[2])].n};
    // One set must give one key whatever the order of the taps: 9, 2, 5 and 5, 9, 2 both become 2,
    // 5, 9.
    std::sort(pos.begin(), pos.end());
    const std::string key = set_key(pos[0], pos[1], pos[2]);
    if (!found_.count(key)) {
      // Comes before the count goes up, because the row takes its number from found_count_ + 1.
      add_found_row({a, b, c});
      found_.insert(key);
      ++found_count_;
      if (found_count_ == target_) finish_sets(false);
    } else {
      show_small_message("Set already found");
    }
  } else {
    show_small_message("Sorry, that is not a set");
  }
  // The captured number lets this timer drop only the cards of this verdict. After the end it does
  // nothing, as finish_sets clears the selection itself and then moves all the cards.
  after(SETS_RELEASE_MS, [this, generation] {
    if (!end_lock_) apply(selection_.release(generation));
  });
}

// Adds the next numbered row to the column. It leaves found_count_ alone: each caller must raise
// it afterwards, or the next row would get the same number and place.
void GamescreenSets::add_found_row(const std::array<Card, 3>& cards) {
  const int k = found_count_ + 1;
  const StripForm& form = column_->form();
  auto row = eng::new_group(&column_->group());
  row->name = "sets_found_row_" + std::to_string(k);
  const eng::Point at = item_place(form, k);
  row->x = at.x;
  row->y = at.y;
  auto paper = eng::new_rect(row.get(), 5, 0, 100, 28);
  paper->fill = eng::Color{1, 1, 1, 1};
  paper->alpha = 0.81;
  for (size_t i = 0; i < 3; ++i) {
    const Card& card = cards[i];
    const int copies = card.num + 1;
    const double size = sets_small_copy_size(copies);
    const std::string seq = sets_symbol_name(card);
    for (const eng::Point& o : sets_small_copy_offsets(copies)) {
      auto sym = eng::new_sprite(row.get(),
                                 {SETS_ICONS_SMALL, SETS_ICON_SMALL_PX, SETS_ICON_SMALL_PX, 27, 6 * SETS_ICON_SMALL_PX,
                                  5 * SETS_ICON_SMALL_PX},
                                 {eng::SpriteSequence{seq, {sets_symbol_frame(card)}, 0, 1}}, size, size);
      sym->set_sequence(seq);
      // The three cards' symbols are centred at -4, 20 and 44 within the row.
      sym->x = 24.0 * static_cast<double>(i) - 4 + o.x;
      sym->y = o.y;
    }
  }
  auto digit = [&](int d, double x, const char* name) {
    std::vector<eng::SpriteSequence> seqs;
    // Sheet frames count from 1, so digit 0 is frame 1 and digit 9 is frame 10.
    for (int n = 0; n <= 9; ++n) seqs.push_back({std::to_string(n) + "a", {n + 1}, 0, 1});
    auto sp = eng::new_sprite(row.get(), {SETS_DIGITS, SETS_DIGIT_W, SETS_DIGIT_H, 20, 10 * SETS_DIGIT_W, 2 * SETS_DIGIT_H},
                              seqs, SETS_DIGIT_W, SETS_DIGIT_H);
    sp->name = name;
    sp->set_sequence(std::to_string(d) + "a");
    sp->x = x;
  };
  digit(k % 10, -22, "num_txt1");
  // The tens digit appears from row 10 on: row 12 shows 2 at -22 and 1 at -36.
  if (k >= 10) digit((k / 10) % 10, -36, "num_txt2");
  column_->segments.push_back(row);
  column_->bring_row_into_view(k);
}

// Both fades are queued at once and both delays count from now, so out_ms has to lie beyond in_ms
// + 400 for the box to be fully seen. With 400 and 2400, the text is full at 800 ms, starts to
// fade at 2400 and is gone at 2900.
void GamescreenSets::show_in(eng::Group& box, eng::Text& text, const std::string& s, double in_ms, double out_ms) {
  text.set_text(s);
  eng::ObjPtr b = box.ptr();
  eng::Tween in;
  in.alpha = 1;
  in.time = 400;
  in.delay = in_ms;
  to(b, in);
  eng::Tween out;
  out.alpha = 0;
  out.time = 500;
  out.delay = out_ms;
  to(b, out);
}

void GamescreenSets::show_message(const std::string& text) { show_in(*message_, *message_text_, text, 400, 2400); }

void GamescreenSets::show_small_message(const std::string& text) {
  show_in(*small_message_, *small_text_, text, 100, 2100);
}

// Ends the game once; later calls return at the lock. do_win follows after delay_ms, leaving time
// for the wave and, on a pass, for the listed rows.
void GamescreenSets::finish_sets(bool pass, double delay_ms) {
  if (end_lock_) return;
  end_lock_ = true;
  mark_game_over(*front_);
  after(100, [this] { apply(selection_.clear()); });
  for (size_t i = 0; i < cards_.size(); ++i) {
    const int index = static_cast<int>(i);
    // Cards on the same diagonal move together: column 1, row 1 rises at 200 ms and column 4, row
    // 3 at 450 ms. The earliest rise is after the clear at 100 ms, so the clear cannot cut the
    // wave short.
    const double at = 100 + 50.0 * (cards_[i].column + cards_[i].row);
    after(at, [this, index] { raise_card(index); });
    after(at + SETS_RAISE_MS, [this, index] { lower_card(index); });
  }
  after(500, [this] { app().audio().play(SETS_SUCCESS); });
  after(delay_ms, [this, pass] {
    ++num_do_win_;
    do_win(*front_, nlohmann::json{{"gamename", SETS_GAME}, {"pass", pass}});
  });
}

// Lists the sets not yet found, one step apart, and ends the game as passed. Keys that cannot be
// used do not advance m, so they leave no gap in the timing.
bool GamescreenSets::reveal_sets() {
  if (end_lock_) return true;
  int m = 0;
  for (const std::string& key : ans_sets_) {
    if (found_.count(key)) continue;
    const auto pos = sets_key_positions(key);
    if (!pos) {
      eng::log_line("Sets: a bad set key \"" + key + "\"");
      continue;
    }
    const std::array<int, 3> order = sets_pass_order(*pos, deal_);
    std::array<Card, 3> row;
    bool ok = true;
    for (size_t i = 0; i < 3; ++i) {
      // sets_pass_order returns bad positions as they are, so the range is checked here before
      // indexing the deal.
      if (order[i] < 1 || order[i] > static_cast<int>(deal_.size())) ok = false;
      else row[i] = deal_[static_cast<size_t>(order[i] - 1)];
    }
    if (!ok) continue;
    // These timers do not look at end_lock_, so the rows still appear after finish_sets below has
    // set it. Each row's number is worked out when its timer runs, from the count the one before
    // left.
    after(SETS_PASS_STEP_MS * m, [this, row] {
      add_found_row(row);
      ++found_count_;
    });
    ++m;
  }
  finish_sets(true, sets_pass_finish_ms(m));
  return true;
}

std::unique_ptr<eng::Scene> make_gamescreen_sets() { return std::make_unique<GamescreenSets>(); }

}  // namespace sg
