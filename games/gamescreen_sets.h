#pragma once
// The sets game "gamescreen_sets": a grid of cards dealt from the 81-card deck, each card
// showing one, two or three copies of a symbol with a colour, a shape and a fill. The
// player taps three cards at a time; every set of the deal has to be found. Found sets
// are listed as numbered rows of three small cards on the found-sets column at the left,
// a scrolling strip the player can drag. The pass lists the sets not found yet. Either
// way the result box follows.
//
// The card geometry, the card faces, the texts and the selection of raised cards are plain
// functions and types below, tested without a scene; the scene builds its display objects
// from them and from the deal of games/sets_deal.
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_scene.h"
#include "engine/engine.h"
#include "games/scroll_strip.h"
#include "games/sets_deal.h"

namespace sg {

inline constexpr const char* SETS_SCENE = "gamescreen_sets";
inline constexpr const char* SETS_GAME = "sets";

constexpr double SETS_RAISE_MS = 300;
constexpr double SETS_RELEASE_MS = 200;
constexpr double SETS_TAP_LOCK_MS = 10;
constexpr double SETS_FINISH_MS = 1800;
constexpr double SETS_PASS_STEP_MS = 50;

inline constexpr const char* SETS_BAMBOO = "graphics/black_bamboo.jpg";
inline constexpr const char* SETS_CARD_BLANK = "graphics/card_blank.png";
inline constexpr const char* SETS_ICONS_LARGE = "graphics/sets_icon_large.png";
inline constexpr const char* SETS_ICONS_SMALL = "graphics/sets_icon_small.png";
inline constexpr const char* SETS_CARD_SHADOW = "graphics/cardsh.sprite.70.png";
inline constexpr const char* SETS_DIGITS = "graphics/chancery_black.png";
inline constexpr const char* SETS_BLOSSOM = "graphics/blossom2.png";
inline constexpr const char* SETS_PLOP = "sound/181907__plop2.mp3";
inline constexpr const char* SETS_SUCCESS = "sound/success_xylo.mp3";

// Frame layouts of the sheets, in the plain files' pixels.
constexpr int SETS_ICON_LARGE_PX = 40, SETS_ICON_SMALL_PX = 16;  // 27 square frames, 6 across, 5 down
constexpr int SETS_SHADOW_FRAME_W = 50, SETS_SHADOW_FRAME_H = 70;  // the memory game's sheet: 20 frames, 5 x 4
constexpr int SETS_DIGIT_W = 16, SETS_DIGIT_H = 20;                 // 20 frames, 10 across, 2 down

// ---- layout and faces (no engine objects) ----

// The cell of a card: 50 x 70 for grids of up to 3 rows, 45 x 63 for 4 rows.
struct SetsCell {
  double w = 50, h = 70;
};
SetsCell sets_cell(int rows);
// The centre of card k (from 1) of a rows x columns grid filled column by column.
eng::Point sets_card_place(int k, int rows, int columns);

// The sheet frame of a card's symbol: 1 + fill + 3 colour + 9 shape, the shapes numbered
// square 0, triangle 1, circle 2 (the deck lists them square, circle, triangle).
int sets_symbol_frame(const Card& card);
// The symbol's sequence name: the first letters of shape, colour and fill ("trh").
std::string sets_symbol_name(const Card& card);
// The drawn size of each copy on a card: 30, 20, 17 (up to 3 rows) or 27, 18, 16 (4 rows).
double sets_copy_size(int copies, int rows);
// Where the copies sit on a card of height h (offsets for h = 70, scaled by h / 70).
std::vector<eng::Point> sets_copy_offsets(int copies, double h);
// The small symbols of a found-sets row: drawn size and offsets for 1, 2 or 3 copies.
double sets_small_copy_size(int copies);
std::vector<eng::Point> sets_small_copy_offsets(int copies);

// "Find the only set", "Find both sets", "Find all <n> sets".
std::string sets_opening_message(int target);
// "1 set", "<n> sets".
std::string sets_caption(int target);
// The deal positions of a set key ("2_5_9"), or nothing when it is not three positions.
std::optional<std::array<int, 3>> sets_key_positions(const std::string& key);
// The order in which the pass lists a set: by number ("1", "2", "3") when the cards'
// numbers differ, else in key order.
std::array<int, 3> sets_pass_order(const std::array<int, 3>& positions, const std::vector<Card>& deal);
// The delay before the pass ends the game: max(1800, 1000 + 50 listed).
double sets_pass_finish_ms(int listed);

// A deal for a level: create_symbols, and when it gives up, a few more tries; nothing
// when no deal could be made (the alert is shown once).
std::optional<SetsDeal> sets_deal_for(const SetsLevel& level, Random& rng, const AlertFn& on_alert, int tries = 3);

// The raised cards of the current try, kept consistent through every window of the
// judging: `selected` holds 0 to 3 card indices in tap order, each of them raised;
// `dropping` holds the three cards of a found set still up until their release.
class SetsSelection {
 public:
  struct Step {
    std::vector<int> raise, lower;             // cards to move
    std::optional<std::array<int, 3>> judged;  // a triple to judge, in tap order
  };
  // A tap on card c.
  Step tap(int c);
  // The judging of the triple just completed: a set moves it to `dropping` and empties the
  // selection; a non-set stays selected until its release or the next tap. Returns the
  // generation that the release 200 ms later is given.
  int judged(bool is_set);
  // The release 200 ms after a judging started with `generation`: lowers what is still
  // up from that judging; nothing when the player changed it meanwhile.
  Step release(int generation);
  // Lowers everything raised (the recovery of a failed tap, the end of the game).
  Step clear();

  const std::vector<int>& selected() const { return selected_; }
  std::vector<int> dropping() const;
  bool awaiting_release() const { return judged_non_set_; }
  int generation() const { return generation_; }
  bool is_raised(int c) const;

 private:
  std::vector<int> selected_;
  std::vector<std::pair<int, int>> dropping_;  // card, generation of its judging
  bool judged_non_set_ = false;
  int generation_ = 0;
};

// ---- the scene ----

struct SetsCardObj {
  int n = 1;  // its position in the deal, from 1
  int column = 1, row = 1;
  Card symbol;
  double origx = 0, origy = 0;
  bool tapped = false;
  eng::GroupPtr group;
  std::shared_ptr<eng::Sprite> cardsh;
  std::shared_ptr<eng::Image> blank;
  eng::GroupPtr symbols;
};

class GamescreenSets : public GameScene {
 public:
  GamescreenSets();
  ~GamescreenSets() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // The pass handler given to the pass button.
  bool reveal_sets();

  // For the tests and the benchmark.
  int level() const { return level_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int target() const { return target_; }
  int found_count() const { return found_count_; }
  bool has_deal() const { return has_deal_; }
  bool is_ended() const { return end_lock_; }
  int num_do_win() const { return num_do_win_; }
  const std::vector<std::string>& ans_sets() const { return ans_sets_; }
  const std::set<std::string>& found() const { return found_; }
  std::vector<SetsCardObj>& cards() { return cards_; }
  const SetsSelection& selection() const { return selection_; }
  ScrollStrip* column() const { return column_.get(); }
  eng::Text* caption() const { return caption_.get(); }
  eng::Text* message_text() const { return message_text_.get(); }
  eng::Text* small_message_text() const { return small_text_.get(); }
  eng::Group* message_box() const { return message_.get(); }
  eng::Group* small_message_box() const { return small_message_.get(); }
  eng::Group* front() const { return front_.get(); }

 private:
  void build_background();
  void build_messages();
  void build_cards(const std::vector<Card>& deal);
  bool try_tap_card(int index);
  void tap_card(int index);
  void apply(const SetsSelection::Step& step);
  void raise_card(int index);
  void lower_card(int index);
  void judge(const std::array<int, 3>& triple);
  void add_found_row(const std::array<Card, 3>& cards);
  void show_message(const std::string& text);
  void show_small_message(const std::string& text);
  void show_in(eng::Group& box, eng::Text& text, const std::string& s, double in_ms, double out_ms);
  void finish_sets(bool pass, double delay_ms = SETS_FINISH_MS);

  int level_ = 1, rows_ = 2, columns_ = 2, target_ = 0, found_count_ = 0;
  bool has_deal_ = false;
  bool end_lock_ = false, tap_lock_ = false, recovery_lock_ = false;
  int num_do_win_ = 0;
  std::vector<Card> deal_;
  std::vector<std::string> ans_sets_;
  std::set<std::string> found_;
  std::vector<SetsCardObj> cards_;
  SetsSelection selection_;
  std::unique_ptr<ScrollStrip> column_;
  eng::GroupPtr bg_, column_layer_, shadows_, cards_layer_, front_;
  eng::GroupPtr message_, small_message_;
  std::shared_ptr<eng::Text> caption_, message_text_, small_text_;
};

std::unique_ptr<eng::Scene> make_gamescreen_sets();

}  // namespace sg
