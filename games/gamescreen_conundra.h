#pragma once
// The words game "gamescreen_conundra": three words in a row, each scrambled on a rack of
// letter tiles that rise onto the rack one beside the other. The player drags tiles along
// the rack, the other tiles making room, until the rack spells the word. The pass button
// lays out the word for the player and counts a pass. After the third word the result box
// follows.
//
// The rules (word lengths, the draw that avoids recent words, the recent-words file, the
// scramble, the rack geometry, the slot shifting of a drag, the whoosh channels, the
// pass's solution) are plain functions below, tested without a scene; the scene builds its
// display objects from them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/random.h"
#include "app/game_scene.h"
#include "app/state_files.h"
#include "engine/engine.h"

namespace sg {

inline constexpr const char* CONUNDRA_SCENE = "gamescreen_conundra";
inline constexpr const char* CONUNDRA_GAME = "words";

constexpr int CONUNDRA_ROUNDS = 3;
constexpr double CONUNDRA_TILE = 50;            // tile size; slots touch
constexpr double CONUNDRA_RISE_FROM = 100;      // tiles start this far below the rack line
constexpr double CONUNDRA_SHADOW_DROP = 19;     // a tile's shadow lies this far below it
constexpr double CONUNDRA_RISE_DELAY_MS = 500;
constexpr double CONUNDRA_RISE_MS = 800;
constexpr double CONUNDRA_HI_FADE_MS = 100;
constexpr double CONUNDRA_BAND = 50;            // a dragged tile moves others within this of the rack line
constexpr double CONUNDRA_SLIDE_MS = 200;
constexpr double CONUNDRA_WHOOSH_GAP_MS = 200;
constexpr int CONUNDRA_WHOOSH_CHANNELS = 6;
constexpr double CONUNDRA_WIN_END_MS = 1000;
constexpr double CONUNDRA_PASS_SLIDE_MS = 500;
constexpr double CONUNDRA_PASS_FLASH_MS = 500 + 400;
constexpr double CONUNDRA_PASS_END_MS = 1700;
constexpr double CONUNDRA_FADE_MS = 500;
constexpr double CONUNDRA_DO_WIN_MS = 1000;     // after the last rack starts to fade
constexpr double CONUNDRA_CHIME_MS = 250;

constexpr int REMEMBER_WORDS_MAX = 10;   // the recent-words file never holds more
constexpr int REMEMBER_WORDS_KEEP = 7;   // what is left when it would
constexpr int CONUNDRA_DRAWS = 5;

inline constexpr const char* CONUNDRA_BG = "graphics/green_bg.360.jpg";
inline constexpr const char* CONUNDRA_SPIN_SHEET = "graphics/tile_con_green_spin_raise.sprite.50.png";
inline constexpr const char* CONUNDRA_HI_SHEET = "graphics/tile_con_green_hi.sprite.50.png";
inline constexpr const char* CONUNDRA_LIT_SHEET = "graphics/tile_con_green_f.sprite.50.png";
inline constexpr const char* CONUNDRA_SHADOW_SHEET = "graphics/tile_con_green_sha.sprite.19.png";
inline constexpr const char* CONUNDRA_WHOOSH = "sound/air_whoosh.mp3";
inline constexpr const char* CONUNDRA_SUCCESS = "sound/success_xylo.mp3";

// Sheet grids (frames of the plain file's pixels): 270 frames of 50 x 50 in 17 columns,
// 26 letters in 6 columns, 20 shadow frames of 50 x 19 in 5 columns.
constexpr int SPIN_FRAMES = 270, SPIN_SHEET_W = 850, SPIN_SHEET_H = 800;
constexpr int LETTER_FRAMES = 26, LETTER_SHEET_W = 300, LETTER_SHEET_H = 250;
constexpr int SHADOW_FRAMES = 20, SHADOW_FRAME_H = 19, SHADOW_SHEET_W = 250, SHADOW_SHEET_H = 76;
constexpr double SPIN_SEQUENCE_MS = 800;

// ---- rules (no engine objects) ----

// The length of round k (1..3) at a level: the whole part of (level + 11 + k) / 3.
int word_length(int level, int round);
std::vector<int> word_lengths(int level);

// The 20 sheet frames of a capital letter's "_spin_raise" sequence: the blank tile turning
// (251..260), then the letter's ten frames (A..Y: 10(p - 1) + 1 .. 10p; Z: 261..270).
// Empty for anything but A..Z.
std::vector<int> spin_raise_frames(char capital);
// The frame (1..26) of a capital letter in the highlight and lit sheets; 0 for anything else.
int letter_frame(char capital);

// Rack geometry: the rack line, and the x of slot i (1..n) of a rack of n slots. Racks of up
// to 8 tiles sit 25 points right of the screen centre, a rack of 9 is centred.
double rack_line_y();
double rack_first_x(int n);
double slot_x(int n, int slot);
// The slot (1..n) whose capture range [x - 25, x + 25) holds a tile centre at (x, y) less
// than 50 points above or below the rack line; 0 when there is none.
int capture_slot(int n, double x, double y);

// The rack: slot i (index i - 1) holds the id of a tile, or RACK_GAP while a tile is lifted.
inline constexpr int RACK_GAP = -1;
using RackSlots = std::vector<int>;
// The slot (1..n) holding the tile, 0 when none does.
int slot_of(const RackSlots& rack, int tile);
int gap_slot(const RackSlots& rack);
// Lifts the tile in `slot`: the slot becomes the gap; returns the tile (RACK_GAP when the
// slot is out of range or already the gap).
int lift_tile(RackSlots& rack, int slot);
// Moves the gap to `to`: the tile there and every tile between it and the gap move one slot
// towards the gap. False (nothing moves) when `to` is out of range, is the gap, or the rack
// has no gap.
bool move_gap(RackSlots& rack, int to);
// Puts the tile into the gap; false when there is no gap.
bool drop_tile(RackSlots& rack, int tile);
// The letters the rack spells, reading tile ids through `letters` ('_' for the gap).
std::string rack_word(const RackSlots& rack, const std::string& letters);
// True when slot i holds a tile with the word's letter i, for every slot.
bool rack_spells(const RackSlots& rack, const std::string& letters, const std::string& word);
// The pass's solution: for each slot i from 1 to n - 1 whose letter is not the word's letter
// i, the first tile further right that carries it is exchanged with it. Afterwards the rack
// spells the word (when its letters are the word's letters).
void solve_rack(RackSlots& rack, const std::string& letters, const std::string& word);

// The scramble: a pass of exchanges (each position i with a uniformly drawn j), then a
// drawn position that still holds its own letter is exchanged with the first position
// whose letter differs, so that the scramble is never the word itself (unless every letter
// of the word is the same).
std::string scramble_word(const std::string& word, Random& rng);

// The recent-words list after remembering `word`: appended at the end; a list that then
// holds more than 10 keeps its newest 7. `recent` absent gives [word].
std::vector<std::string> remembered_words(const std::optional<std::vector<std::string>>& recent,
                                          const std::string& word);
// A word drawn for a round: up to five uniform draws from `words`, drawing again while the
// word is a recent one; the fifth is taken whatever it is. Empty when `words` is.
std::string draw_word(const std::vector<std::string>& words, const std::optional<std::vector<std::string>>& recent,
                      Random& rng);

// The whoosh channels: from UNRESERVED_CHANNEL, one on at each whoosh, back after the sixth.
struct WhooshState {
  int channel;
  double last_ms = 0;
  WhooshState();
};
// The channel to play a whoosh on at `now_ms` (and the state moves on), or nothing when the
// last whoosh was 200 ms ago or less.
std::optional<int> next_whoosh(WhooshState& state, double now_ms);

// ---- the recent-words file ----

// The list stored in words_remember_words.json (WORDS_REMEMBER_FILE): nothing when the file
// is absent or cannot be read. A file that is damaged (it does not parse, nests too deep, is
// too large, or is not a list of words, lower-case a to z) is kept aside as
// "<name>.bad-<seconds>", logged, rewritten as an empty list and read as absent; a file that
// cannot be read is left as it is.
std::optional<std::vector<std::string>> load_recent_words(eng::Storage& storage);
// Loads the file afresh, remembers the word and saves the whole list; returns the new list
// (also when the save failed, which is logged).
std::vector<std::string> remember_word(eng::Storage& storage, const std::string& word);

// ---- the scene ----

struct ConundraTile {
  int num = 0;   // the slot the tile was made for (1..n); never changes
  char ltr = 0;  // its letter, lower case
  eng::GroupPtr group;
  std::shared_ptr<eng::Sprite> rack_letter, hi_letter, lit_letter, rack_letter_sha;
  eng::TransitionHandle slide_x, slide_y;  // its current slide, if any
  double markx = 0, marky = 0;
};

struct ConundraRound {
  std::string word;     // lower case
  std::string letters;  // the scrambled letters, by tile id (the tile made for slot i is id i - 1)
  RackSlots array;
  eng::GroupPtr group;
  std::vector<ConundraTile> tiles;
};

class GamescreenConundra : public GameScene {
 public:
  GamescreenConundra();
  ~GamescreenConundra() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // The pass action given to the pass button.
  bool pass_word_round();

  // For the tests and the benchmark.
  int level() const { return level_; }
  int round() const { return round_; }
  const std::vector<int>& lengths() const { return lengths_; }
  bool is_locked() const { return lock_; }
  int num_passes() const { return num_passes_; }
  int num_do_win() const { return num_do_win_; }
  int dragging() const { return dragging_; }
  const std::optional<std::vector<std::string>>& recent_words() const { return recent_; }
  std::vector<ConundraRound>& rounds() { return rounds_; }
  ConundraRound* current_round();
  eng::Group* front() const { return front_.get(); }
  eng::Group* rack_layer() const { return rack_layer_.get(); }
  eng::Group* drag_layer() const { return drag_layer_.get(); }
  eng::Text* caption() const { return caption_.get(); }
  const WhooshState& whoosh() const { return whoosh_; }

 private:
  void make_word_round(int k);
  void make_rack(int k);
  void make_letter_tile(ConundraRound& r, int slot);
  bool drag_letter_tile(int tile, eng::TouchEvent& ev);
  void stop_sliding(ConundraTile& t);
  void slide_tile(ConundraTile& t, double x, double y, double ms);
  void slide_rack_tiles(ConundraRound& r, double ms = CONUNDRA_SLIDE_MS);
  void flash_rack(ConundraRound& r);
  void solve_current_rack();
  void end_word_round(double delay_ms);
  const std::vector<std::string>& words_of_length(int n);
  void prune_handles();

  int level_ = 1, round_ = 1;
  std::vector<int> lengths_;
  bool lock_ = true;
  bool finished_ = false;  // the last round is over: nothing changes the board again
  int num_passes_ = 0, num_do_win_ = 0;
  int dragging_ = -1;  // the tile id that holds the touch focus
  std::optional<std::vector<std::string>> recent_;
  std::vector<std::pair<int, std::vector<std::string>>> word_lists_;
  std::vector<ConundraRound> rounds_;
  WhooshState whoosh_;
  eng::GroupPtr bg_, rack_layer_, drag_layer_, front_;
  std::shared_ptr<eng::Text> caption_;
};

std::unique_ptr<eng::Scene> make_gamescreen_conundra();

}  // namespace sg
