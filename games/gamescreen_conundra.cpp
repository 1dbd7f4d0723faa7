/*
 * Runs a three-round word puzzle on a rack of letter tiles. The rules are free functions over a
 * vector of tile ids; the scene changes that vector first and then slides the tiles to match it.
 * Each round draws and remembers a word, scrambles it and raises its tiles, and lock_ keeps input
 * out until they have risen. A finished drag and the pass button both set lock_ again and meet in
 * end_word_round, which fades the rack and then starts the next round or leads to the result.
 * Delayed steps carry round numbers or weak pointers instead of references into rounds_.
 */
#include "games/gamescreen_conundra.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/app.h"
#include "app/audio.h"
#include "app/game.h"
#include "app/winbox.h"
#include "data/module_files.h"
#include "data/words.h"
#include "engine/log.h"

namespace sg {

// ---- rules ----

int word_length(int level, int round) { return (level + 11 + round) / 3; }

// Integer division makes the lengths grow slowly from round to round: level 1 gives 12 + 1, 12 + 2
// and 12 + 3 over 3, so 4, 4 and 5 letters.
std::vector<int> word_lengths(int level) {
  std::vector<int> out;
  for (int k = 1; k <= CONUNDRA_ROUNDS; ++k) out.push_back(word_length(level, k));
  return out;
}

int letter_frame(char capital) { return capital >= 'A' && capital <= 'Z' ? capital - 'A' + 1 : 0; }

std::vector<int> spin_raise_frames(char capital) {
  const int p = letter_frame(capital);
  if (p == 0) return {};
  std::vector<int> frames = srange(251, 260);
  const int first = p == 26 ? 261 : 10 * (p - 1) + 1;
  for (int f = first; f < first + 10; ++f) frames.push_back(f);
  return frames;
}

double rack_line_y() { return CY - 20; }

// Up to 8 tiles the row sits half a tile right of centre: n = 8 starts at CX - 150 and ends at CX
// + 200. A row of 9 starts at CX - 200 and ends at that same CX + 200.
double rack_first_x(int n) {
  const double half = CONUNDRA_TILE / 2;
  return n <= 8 ? CX - half * (n - 2) : CX - half * (n - 1);
}

double slot_x(int n, int slot) { return rack_first_x(n) + CONUNDRA_TILE * (slot - 1); }

int capture_slot(int n, double x, double y) {
  // Written as a negated "less than" so that a y that is not a number is refused too.
  if (!(std::abs(y - rack_line_y()) < CONUNDRA_BAND)) return 0;
  const double half = CONUNDRA_TILE / 2;
  for (int i = 1; i <= n; ++i) {
    const double sx = slot_x(n, i);
    // The range is open on the right, so a centre exactly on the border of two touching slots
    // belongs to the right-hand one and to no other.
    if (x >= sx - half && x < sx + half) return i;
  }
  return 0;
}

int slot_of(const RackSlots& rack, int tile) {
  for (size_t i = 0; i < rack.size(); ++i)
    if (rack[i] == tile) return static_cast<int>(i) + 1;
  return 0;
}

int gap_slot(const RackSlots& rack) { return slot_of(rack, RACK_GAP); }

int lift_tile(RackSlots& rack, int slot) {
  // A gap anywhere in the rack refuses the lift, not just one in this slot. Thus a rack never has
  // two gaps, which gap_slot and move_gap depend on, as they look at the first one found.
  if (slot < 1 || slot > static_cast<int>(rack.size()) || gap_slot(rack) != 0) return RACK_GAP;
  const int tile = rack[static_cast<size_t>(slot - 1)];
  rack[static_cast<size_t>(slot - 1)] = RACK_GAP;
  return tile;
}

bool move_gap(RackSlots& rack, int to) {
  const int gap = gap_slot(rack);
  if (gap == 0 || to < 1 || to > static_cast<int>(rack.size()) || to == gap) return false;
  const int step = to > gap ? 1 : -1;
  // Copying starts at the gap and walks towards the target, so each tile is read before its slot
  // is overwritten. With [0, 1, gap, 3] and to = 1, tile 1 moves to slot 3, tile 0 to slot 2, and
  // the result is [gap, 0, 1, 3].
  for (int i = gap; i != to; i += step) rack[static_cast<size_t>(i - 1)] = rack[static_cast<size_t>(i - 1 + step)];
  rack[static_cast<size_t>(to - 1)] = RACK_GAP;
  return true;
}

// The tile id is taken as given: the caller must pass the one it lifted, or the rack would hold
// one tile twice and lack another.
bool drop_tile(RackSlots& rack, int tile) {
  const int gap = gap_slot(rack);
  if (gap == 0) return false;
  rack[static_cast<size_t>(gap - 1)] = tile;
  return true;
}

std::string rack_word(const RackSlots& rack, const std::string& letters) {
  std::string out;
  for (int id : rack)
    out += (id >= 0 && id < static_cast<int>(letters.size())) ? letters[static_cast<size_t>(id)] : '_';
  return out;
}

// Letters are compared, not tile ids, so two tiles with the same letter may stand in either order.
// A gap reads as '_' and cannot match a lower-case word.
bool rack_spells(const RackSlots& rack, const std::string& letters, const std::string& word) {
  return rack.size() == word.size() && rack_word(rack, letters) == word;
}

void solve_rack(RackSlots& rack, const std::string& letters, const std::string& word) {
  const size_t n = std::min(rack.size(), word.size());
  // The gap gives a character that no word letter equals, so it is treated as a wrong letter and
  // is never picked as the right one.
  auto letter = [&](size_t slot) {
    const int id = rack[slot];
    return id >= 0 && id < static_cast<int>(letters.size()) ? letters[static_cast<size_t>(id)] : '\0';
  };
  // The last slot needs no turn: once the others are right, the one letter left belongs there. For
  // "cat" with letters "tac" and rack [0, 1, 2], slot 1 is exchanged with slot 3, giving [2, 1,
  // 0], and slot 2 already fits. Tile ids are exchanged while `letters` stays as it is, since it
  // is indexed by id.
  for (size_t i = 0; i + 1 < n; ++i) {
    if (letter(i) == word[i]) continue;
    for (size_t j = i + 1; j < n; ++j)
      if (letter(j) == word[i]) {
        std::swap(rack[i], rack[j]);
        break;
      }
  }
}

std::string scramble_word(const std::string& word, Random& rng) {
  std::string s = word;
  const int n = static_cast<int>(s.size());
  if (n < 2) return s;
  for (int i = 1; i <= n; ++i) {
    const int j = rng.integer(1, n);
    if (j != i) std::swap(s[static_cast<size_t>(i - 1)], s[static_cast<size_t>(j - 1)]);
  }
  // One position that differs is enough to make the whole result differ. If "noon" comes out of
  // the exchanges unchanged and the second position is drawn, its 'o' is exchanged with the first
  // 'n', giving "onon".
  const size_t p = static_cast<size_t>(rng.integer(1, n) - 1);
  if (s[p] == word[p]) {
    for (size_t q = 0; q < s.size(); ++q)
      if (s[q] != s[p]) {
        std::swap(s[p], s[q]);
        break;
      }
  }
  return s;
}

// An absent list counts as an empty one. With ten words stored, the new one makes eleven, so the
// oldest four are erased and seven stay.
std::vector<std::string> remembered_words(const std::optional<std::vector<std::string>>& recent,
                                          const std::string& word) {
  if (!recent) return {word};
  std::vector<std::string> out = *recent;
  out.push_back(word);
  if (static_cast<int>(out.size()) > REMEMBER_WORDS_MAX)
    out.erase(out.begin(), out.end() - REMEMBER_WORDS_KEEP);
  return out;
}

std::string draw_word(const std::vector<std::string>& words, const std::optional<std::vector<std::string>>& recent,
                      Random& rng) {
  if (words.empty()) return "";
  std::string word;
  for (int draw = 1; draw <= CONUNDRA_DRAWS; ++draw) {
    // The generator's pick counts from 1, hence the - 1 for the index.
    word = words[static_cast<size_t>(rng.pick(static_cast<int>(words.size())) - 1)];
    if (!recent || std::find(recent->begin(), recent->end(), word) == recent->end()) break;
  }
  return word;
}

WhooshState::WhooshState() : channel(UNRESERVED_CHANNEL) {}

// A refused call leaves the state untouched, so the gap is measured from the last whoosh granted,
// not from the last one asked for.
std::optional<int> next_whoosh(WhooshState& state, double now_ms) {
  if (!(now_ms - state.last_ms > CONUNDRA_WHOOSH_GAP_MS)) return std::nullopt;
  // The channel is read before the state moves on, because the caller plays on the current one and
  // the next call gets its successor.
  const int ch = state.channel;
  state.last_ms = now_ms;
  state.channel = ch >= UNRESERVED_CHANNEL + CONUNDRA_WHOOSH_CHANNELS - 1 ? UNRESERVED_CHANNEL : ch + 1;
  return ch;
}

// ---- the recent-words file ----

namespace {

bool is_word(const nlohmann::json& v) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// An empty array passes, as all_of holds for no elements; the empty list written in place of a
// damaged file therefore meets this same check.
std::string word_list_shape(const nlohmann::json& j) {
  if (!j.is_array()) return "is not a list";
  return std::all_of(j.begin(), j.end(), is_word) ? "" : "holds something other than words";
}

}  // namespace

std::optional<std::vector<std::string>> load_recent_words(eng::Storage& storage) {
  eng::StateFound found = eng::StateFound::Absent;
  std::optional<nlohmann::json> j = eng::load_state_file(storage, WORDS_REMEMBER_FILE, word_list_shape, &found);
  if (j) {
    std::vector<std::string> words;
    for (const auto& w : *j) words.push_back(w.get<std::string>());
    return words;
  }
  // Once a copy is safe, a damaged file is written afresh as an empty list, so that the
  // next load reads it cleanly; the next word remembered fills it.
  if (found == eng::StateFound::Damaged)
    eng::save_state_file(storage, WORDS_REMEMBER_FILE, nlohmann::json::array(), word_list_shape);
  return std::nullopt;
}

std::vector<std::string> remember_word(eng::Storage& storage, const std::string& word) {
  std::vector<std::string> words = remembered_words(load_recent_words(storage), word);
  eng::save_state_file(storage, WORDS_REMEMBER_FILE, nlohmann::json(words), word_list_shape);
  return words;
}

// ---- the scene ----

GamescreenConundra::GamescreenConundra() = default;
GamescreenConundra::~GamescreenConundra() = default;

// A long game of many drags starts thousands of short slides: finished handles are dropped
// from the lists now and then, so that they stay short. Whatever still runs stays listed.
void GamescreenConundra::prune_handles() {
  constexpr size_t LIMIT = 512;
  eng::Animator& an = engine().animator();
  if (timers_.size() >= LIMIT)
    std::erase_if(timers_, [&](const eng::TimerHandle& h) { return !an.is_pending(h); });
  if (transitions_.size() >= LIMIT)
    std::erase_if(transitions_, [&](const eng::TransitionHandle& h) { return !an.is_running(h); });
}

// Gives null when round_ has no entry in rounds_, so callers must test the result before using it.
ConundraRound* GamescreenConundra::current_round() {
  if (round_ < 1 || round_ > static_cast<int>(rounds_.size())) return nullptr;
  return &rounds_[static_cast<size_t>(round_ - 1)];
}

// Lists are loaded once per length and kept. The returned reference points into word_lists_, which
// may move its entries when another length is added, so use it before calling this again.
const std::vector<std::string>& GamescreenConundra::words_of_length(int n) {
  for (const auto& [len, words] : word_lists_)
    if (len == n) return words;
  std::vector<std::string> words = data::load_condict(n, data::modules_dir());
  if (words.empty()) {
    eng::log_line("words: no words of " + std::to_string(n) + " letters; using the built-in ones");
    // The length is clamped to the range of the built-in lists, so these words can differ in
    // length from n. The rack copes because it is sized from the word itself. The list is stored
    // under n, so the failed load is not tried again for that length.
    words = data::fallback_words(std::clamp(n, data::CONDICT_MIN_LENGTH, data::CONDICT_MAX_LENGTH));
  }
  word_lists_.emplace_back(n, std::move(words));
  return word_lists_.back().second;
}

void GamescreenConundra::create(const nlohmann::json&) {
  refresh_settings();
  App& a = app();
  bg_ = eng::new_group(&view());
  bg_->name = "conundra_background";
  rack_layer_ = eng::new_group(&view());
  rack_layer_->name = "conundra_racks";
  drag_layer_ = eng::new_group(&view());
  drag_layer_->name = "conundra_drag";
  front_ = eng::new_group(&view());
  front_->name = "front";

  rounds_.clear();
  // Room for every round is set aside now, so adding a later round does not move the earlier ones
  // and pointers from current_round stay valid.
  rounds_.reserve(CONUNDRA_ROUNDS);
  recent_ = load_recent_words(a.storage());
  level_ = current_level(CONUNDRA_GAME);
  lengths_ = word_lengths(level_);
  round_ = 1;

  auto bg = eng::new_image(bg_.get(), CONUNDRA_BG, a.G.bgX, a.G.bgY2);
  bg->x = CX;
  bg->y = CY;
  caption_ = eng::new_text(bg_.get(), "", a.scene_state.font_HNUL, 24);
  caption_->name = "conundra_caption";
  caption_->color = eng::Color::grey(190 / 255.0);
  caption_->x = CX;
  caption_->y = CY + 135;
  caption_->alpha = 0;

  make_word_round(1);
  add_game_buttons(*front_, CONUNDRA_GAME, [this] { return pass_word_round(); });
}

void GamescreenConundra::show(eng::Phase phase, const nlohmann::json&) {
  if (phase == eng::Phase::Did) enter_scene(CONUNDRA_GAME, *front_);
}

void GamescreenConundra::hide(eng::Phase phase) {
  if (phase == eng::Phase::Will) exit_scene(timers_, transitions_);
}

// Rounds must be made in order, k being one more than the rounds already stored. The round is
// pushed before make_rack runs, because make_rack looks it up by number and make_letter_tile takes
// the size of rounds_ as its round. Refreshing recent_ here lets the next draw avoid this word as
// well.
void GamescreenConundra::make_word_round(int k) {
  const int n = lengths_[static_cast<size_t>(k - 1)];
  ConundraRound r;
  r.word = draw_word(words_of_length(n), recent_, app().random());
  rounds_.push_back(std::move(r));
  recent_ = remember_word(app().storage(), rounds_.back().word);
  make_rack(k);

  show_round_caption(caption_, k, CONUNDRA_ROUNDS, false);
}

void GamescreenConundra::make_rack(int k) {
  ConundraRound& r = rounds_[static_cast<size_t>(k - 1)];
  r.letters = scramble_word(r.word, app().random());
  if (r.letters == r.word && r.word.size() > 1)
    eng::log_line("words: \"" + r.word + "\" cannot be scrambled (every letter is the same)");
  r.group = eng::new_group();
  r.group->name = "conundra_rack_" + std::to_string(k);
  const int n = static_cast<int>(r.letters.size());
  r.tiles.resize(static_cast<size_t>(n));
  r.array.clear();
  for (int i = 1; i <= n; ++i) {
    make_letter_tile(r, i);
    // At the start slot i holds tile i - 1. From here on only `array` changes; `letters` and
    // `tiles` keep their order and are looked up by id.
    r.array.push_back(i - 1);
  }
  rack_layer_->insert(r.group);
}

void GamescreenConundra::make_letter_tile(ConundraRound& r, int slot) {
  const int n = static_cast<int>(r.letters.size());
  const int id = slot - 1;
  ConundraTile& t = r.tiles[static_cast<size_t>(id)];
  t.num = slot;
  t.ltr = r.letters[static_cast<size_t>(id)];
  const char cap = static_cast<char>(t.ltr - 'a' + 'A');
  const std::string L(1, cap);
  const double x = slot_x(n, slot), y0 = rack_line_y() + CONUNDRA_RISE_FROM;

  t.group = eng::new_group(r.group.get());
  t.group->name = "conundra_tile_" + std::to_string(slot);
  t.group->x = x;
  t.group->y = y0;
  const eng::SpriteSheet spin{CONUNDRA_SPIN_SHEET, 50, 50, SPIN_FRAMES, SPIN_SHEET_W, SPIN_SHEET_H};
  t.rack_letter = eng::new_sprite(t.group.get(), spin, {{L + "_spin_raise", spin_raise_frames(cap), SPIN_SEQUENCE_MS, 1}},
                                  CONUNDRA_TILE, CONUNDRA_TILE);
  t.rack_letter->name = "conundra_letter";
  t.rack_letter->set_sequence(L + "_spin_raise");
  // letter_frame gives 0 for anything outside A to Z, and the sheets count frames from 1, so 1 is
  // the lowest frame asked for.
  const int f = std::max(1, letter_frame(cap));
  const eng::SpriteSheet hi{CONUNDRA_HI_SHEET, 50, 50, LETTER_FRAMES, LETTER_SHEET_W, LETTER_SHEET_H};
  t.hi_letter = eng::new_sprite(t.group.get(), hi, {{L + "_hi", {f}, 0, 1}}, CONUNDRA_TILE, CONUNDRA_TILE);
  t.hi_letter->set_sequence(L + "_hi");
  t.hi_letter->alpha = 0;
  const eng::SpriteSheet lit{CONUNDRA_LIT_SHEET, 50, 50, LETTER_FRAMES, LETTER_SHEET_W, LETTER_SHEET_H};
  t.lit_letter = eng::new_sprite(t.group.get(), lit, {{L + "_f", {f}, 0, 1}}, CONUNDRA_TILE, CONUNDRA_TILE);
  t.lit_letter->set_sequence(L + "_f");
  t.lit_letter->alpha = 0;

  const eng::SpriteSheet sha{CONUNDRA_SHADOW_SHEET, 50, SHADOW_FRAME_H, SHADOW_FRAMES, SHADOW_SHEET_W, SHADOW_SHEET_H};
  // The shadow is put in the rack layer, not in the tile's group, so it stays where it is while
  // the tile rises. The round's fade does not reach it either; it is hidden when the rise ends.
  t.rack_letter_sha = eng::new_sprite(rack_layer_.get(), sha, {{"spin_raise", srange(1, SHADOW_FRAMES), SPIN_SEQUENCE_MS, 1}},
                                      CONUNDRA_TILE, SHADOW_FRAME_H);
  t.rack_letter_sha->set_sequence("spin_raise");
  t.rack_letter_sha->x = x;
  t.rack_letter_sha->y = y0 + CONUNDRA_SHADOW_DROP;
  t.rack_letter_sha->alpha = 0.5;

  const int k = static_cast<int>(rounds_.size());
  std::weak_ptr<int> life = life_;
  // The handler keeps the round number and tile id. Touches on a rack of another round, or after
  // life_ has gone, are swallowed without touching the board.
  t.rack_letter->on_touch = [this, life, k, id](eng::TouchEvent& ev) {
    if (life.expired() || k != round_) return true;
    return drag_letter_tile(id, ev);
  };

  // Weak pointers keep the delayed steps from holding display objects alive; a step whose object
  // has gone is skipped.
  std::weak_ptr<eng::Sprite> wl = t.rack_letter, ws = t.rack_letter_sha, wh = t.hi_letter;
  std::weak_ptr<eng::Group> wg = t.group;
  after(CONUNDRA_RISE_DELAY_MS, [this, wl, ws, wh, wg] {
    if (auto s = ws.lock()) s->play();
    if (auto l = wl.lock()) l->play();
    auto g = wg.lock();
    if (!g) return;
    eng::Tween up;
    up.y = rack_line_y();
    up.time = CONUNDRA_RISE_MS;
    up.on_complete = [this, wl, ws, wh] {
      // The shadow's last frame is empty: it need not be drawn any more.
      if (auto s = ws.lock()) s->isVisible = false;
      if (auto h = wh.lock()) {
        eng::Tween in;
        in.alpha = 1;
        in.time = CONUNDRA_HI_FADE_MS;
        // Once the highlight covers the tile it is drawn alone; the tile under it still
        // takes the touches.
        in.on_complete = [wl] {
          if (auto l = wl.lock()) {
            l->isHitTestable = true;
            l->isVisible = false;
          }
        };
        to(h, in);
      }
      // Input opens here, about 500 + 800 = 1300 ms after the tile was made. Until then both drags
      // and passes are refused.
      if (!finished_) lock_ = false;
    };
    to(g, up);
  });
}

void GamescreenConundra::stop_sliding(ConundraTile& t) {
  eng::Animator& an = engine().animator();
  if (t.slide_x) an.cancel(t.slide_x);
  if (t.slide_y) an.cancel(t.slide_y);
  t.slide_x = t.slide_y = {};
}

// A slide still under way is cancelled first, so that the old and the new one do not pull the tile
// to different places.
void GamescreenConundra::slide_tile(ConundraTile& t, double x, double y, double ms) {
  stop_sliding(t);
  eng::Tween tx;
  tx.x = x;
  tx.time = ms;
  tx.easing = eng::easing::in_out_quad;
  t.slide_x = to(t.group, tx);
  // A y that is not finite means "leave y alone"; slide_rack_tiles passes NAN for this.
  if (std::isfinite(y)) {
    eng::Tween ty;
    ty.y = y;
    ty.time = ms;
    ty.easing = eng::easing::in_out_quad;
    t.slide_y = to(t.group, ty);
  }
}

void GamescreenConundra::slide_rack_tiles(ConundraRound& r, double ms) {
  const int n = static_cast<int>(r.array.size());
  for (int i = 1; i <= n; ++i) {
    const int id = r.array[static_cast<size_t>(i - 1)];
    if (id < 0) continue;
    ConundraTile& t = r.tiles[static_cast<size_t>(id)];
    // A tile resting in its slot is left alone. Position alone does not settle it, since a tile
    // may just be passing that x on its way to another slot.
    if (t.group->x == slot_x(n, i) && !engine().animator().is_running(t.slide_x)) continue;
    slide_tile(t, slot_x(n, i), NAN, ms);
  }
}

// A drag runs through three stages: "began" lifts the tile and leaves a gap, "moved" carries the
// gap along under the tile, and release drops the tile into the gap and tests for the word.
bool GamescreenConundra::drag_letter_tile(int id, eng::TouchEvent& ev) {
  ConundraRound* r = current_round();
  if (!r || id < 0 || id >= static_cast<int>(r->tiles.size())) return true;
  ConundraTile& t = r->tiles[static_cast<size_t>(id)];
  const int n = static_cast<int>(r->array.size());
  eng::Engine& e = engine();
  if (ev.phase == "began") {
    // dragging_ admits one held tile at a time, so a second finger cannot lift another and ask for
    // a second gap.
    if (lock_ || finished_ || dragging_ >= 0) return true;
    const int slot = slot_of(r->array, id);
    if (slot == 0 || lift_tile(r->array, slot) != id) return true;
    dragging_ = id;
    stop_sliding(t);
    drag_layer_->insert(t.group);
    e.set_focus(ev.target);
    // The tile's position at the touch is kept so that moves add the finger's travel to it and the
    // tile does not jump to the finger. With markx 200, a touch from x 190 to x 230 puts the tile
    // at 240.
    t.markx = t.group->x;
    t.marky = t.group->y;
    return true;
  }
  // Every further phase belongs to the tile that was lifted, and only to it.
  if (dragging_ != id) return true;
  if (ev.phase == "moved") {
    const double half = CONUNDRA_TILE / 2;
    const double left = e.screen_origin_x(), top = e.screen_origin_y();
    double x = t.markx + (ev.x - ev.xStart), y = t.marky + (ev.y - ev.yStart);
    // The upper bound is raised to the lower one if the visible area is narrower than a tile,
    // because std::clamp needs its bounds in order.
    x = std::clamp(x, left + half, std::max(left + half, left + e.actual_content_width() - half));
    y = std::clamp(y, top + half, std::max(top + half, top + e.actual_content_height() - half));
    t.group->x = x;
    t.group->y = y;
    const int slot = capture_slot(n, x, y);
    // Outside the capture ranges the gap stays where it last was. move_gap is false while the tile
    // hovers over its own gap, so sound and slides come only when the order changes.
    if (slot != 0 && move_gap(r->array, slot)) {
      if (auto ch = next_whoosh(whoosh_, e.now_ms())) app().audio().play(CONUNDRA_WHOOSH, *ch);
      slide_rack_tiles(*r, CONUNDRA_SLIDE_MS);
    }
    return true;
  }
  if (ev.phase == "ended" || ev.phase == "cancelled") {
    // The slot must be read before drop_tile fills it: afterwards there is no gap, gap_slot gives
    // 0, and the tile would slide to a place left of the first slot.
    const int slot = gap_slot(r->array);
    drop_tile(r->array, id);
    dragging_ = -1;
    // Back in the round's group, the tile fades out with the rest of the rack.
    r->group->insert(t.group);
    slide_tile(t, slot_x(n, slot), rack_line_y(), CONUNDRA_SLIDE_MS);
    e.set_focus(nullptr);
    if (!lock_ && !finished_ && rack_spells(r->array, r->letters, r->word)) {
      lock_ = true;
      flash_rack(*r);
      end_word_round(CONUNDRA_WIN_END_MS);
    }
  }
  return true;
}

// The sprites are gathered in rack order, so the flash runs from left to right.
void GamescreenConundra::flash_rack(ConundraRound& r) {
  std::vector<std::weak_ptr<eng::Sprite>> lit;
  for (int id : r.array)
    if (id >= 0) lit.push_back(r.tiles[static_cast<size_t>(id)].lit_letter);
  after(CONUNDRA_CHIME_MS, [this, lit] {
    app().audio().play(CONUNDRA_SUCCESS);
    for (size_t i = 0; i < lit.size(); ++i) {
      auto s = lit[i].lock();
      if (!s) continue;
      eng::Tween up;
      up.alpha = 1;
      up.time = 50;
      // Each tile lights 30 ms after its neighbour, at 130, 160, 190 ms and so on after the chime.
      // In a five-letter word the last starts at 250 + 250 = 500 ms and is dark again at 600 ms,
      // before the 1000 ms wait of a win is over.
      up.delay = 100 + 30.0 * static_cast<double>(i + 1);
      std::weak_ptr<eng::Sprite> w = s;
      up.on_complete = [this, w] {
        if (auto q = w.lock()) {
          eng::Tween down;
          down.alpha = 0;
          down.time = 50;
          to(q, down);
        }
      };
      to(s, up);
    }
  });
}

// The caller sets lock_ first; otherwise this only logs and carries on. The ids are rearranged at
// once and the tiles follow, with y given as well because a tile that was being held may be off
// the rack line.
void GamescreenConundra::solve_current_rack() {
  if (!lock_) eng::log_line("AssertionError: LOCK is false");
  ConundraRound* r = current_round();
  if (!r) return;
  solve_rack(r->array, r->letters, r->word);
  const int n = static_cast<int>(r->array.size());
  for (int i = 1; i <= n; ++i) {
    const int id = r->array[static_cast<size_t>(i - 1)];
    if (id < 0) continue;
    slide_tile(r->tiles[static_cast<size_t>(id)], slot_x(n, i), rack_line_y(), CONUNDRA_PASS_SLIDE_MS);
  }
}

bool GamescreenConundra::pass_word_round() {
  if (lock_ || finished_) return true;
  ConundraRound* r = current_round();
  if (!r) return true;
  // A tile still held goes back into the gap first, so that the rack is whole.
  if (dragging_ >= 0) {
    drop_tile(r->array, dragging_);
    r->group->insert(r->tiles[static_cast<size_t>(dragging_)].group);
    dragging_ = -1;
    engine().set_focus(nullptr);
  }
  lock_ = true;
  ++num_passes_;
  solve_current_rack();
  const int k = round_;
  // The flash waits for the 500 ms slide plus 400 ms of rest. For five letters it ends at 900 +
  // 600 = 1500 ms, before the fade begins at 1700 ms.
  after(CONUNDRA_PASS_FLASH_MS, [this, k] {
    if (k >= 1 && k <= static_cast<int>(rounds_.size())) flash_rack(rounds_[static_cast<size_t>(k - 1)]);
  });
  end_word_round(CONUNDRA_PASS_END_MS);
  return true;
}

// Expects lock_ to be set already and leaves it set; the next rack's rise clears it. In the last
// round finished_ is set at once, not after the delay, so nothing can be dragged or passed while
// the rack still shows.
void GamescreenConundra::end_word_round(double delay_ms) {
  const int k = round_;
  if (k >= CONUNDRA_ROUNDS) {
    finished_ = true;
    mark_game_over(*front_);
  }
  after(delay_ms, [this, k] {
    if (k < 1 || k > static_cast<int>(rounds_.size())) return;
    auto g = rounds_[static_cast<size_t>(k - 1)].group;
    eng::Tween fade;
    fade.alpha = 0;
    fade.time = CONUNDRA_FADE_MS;
    std::weak_ptr<eng::Group> wg = g;
    fade.on_complete = [wg] {
      if (auto gg = wg.lock()) gg->isVisible = false;
    };
    to(g, fade);
    if (k >= CONUNDRA_ROUNDS) {
      after(CONUNDRA_DO_WIN_MS, [this] {
        // The counter lets the result be asked for once per scene.
        if (num_do_win_ > 0) return;
        ++num_do_win_;
        do_win(*front_, nlohmann::json{{"gamename", CONUNDRA_GAME}, {"words_num_passes", num_passes_}});
      });
    } else {
      // The wait equals the fade time, so the new rack is built when the old one has faded. After
      // a solved word the next rack opens for input about 1000 + 500 + 500 + 800 = 2800 ms later.
      after(CONUNDRA_FADE_MS, [this, k] {
        // round_ moves on before the round is made, so the old rack's touch handlers go quiet and
        // the new ones match.
        round_ = k + 1;
        make_word_round(round_);
        // The button's own lock is cleared while the tiles have yet to rise; a press in that time
        // is still ignored through lock_ in pass_word_round.
        if (auto pass = child_named(*front_, "pass_button")) pass->props["locked"] = false;
      });
    }
  });
}

std::unique_ptr<eng::Scene> make_gamescreen_conundra() { return std::make_unique<GamescreenConundra>(); }

}  // namespace sg
