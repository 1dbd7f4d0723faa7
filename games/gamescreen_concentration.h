#pragma once
// The memory game "gamescreen_concentration": face-down cards in a grid on a square card
// table, which stands on a wooden floor strewn with rose petals. The player turns cards
// two at a time: a pair of one symbol flies off the table, two different cards turn back.
// The game is won when the table is empty; the pass shows every card. Loose petals on the
// floor drift now and then, and each pair found stirs them.
//
// The level table, the deal and the miss rules are in games/concentration_rules.h; the
// scene builds its display objects from them and turns taps into calls on the board.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_scene.h"
#include "engine/engine.h"
#include "games/concentration_rules.h"

namespace sg {

inline constexpr const char* CONCENTRATION_SCENE = "gamescreen_concentration";
inline constexpr const char* CONCENTRATION_GAME = "memory";

inline constexpr const char* CONCENTRATION_CARDS = "graphics/card.sprite.70.png";
inline constexpr const char* CONCENTRATION_CARD_SHADOWS = "graphics/cardsh.sprite.70.png";
inline constexpr const char* CONCENTRATION_FLOOR = "graphics/retina_wood.256.jpg";
inline constexpr const char* CONCENTRATION_PETAL_CLUSTER = "graphics/rose_petals.230.png";
inline constexpr const char* CONCENTRATION_TABLE = "graphics/cardtable.320.png";
inline constexpr const char* CONCENTRATION_TABLE_SHADOW = "graphics/tablesh.500.png";
inline constexpr const char* CONCENTRATION_PETALS[4] = {"graphics/rose_petal_1.40.png", "graphics/rose_petal_2.40.png",
                                                        "graphics/rose_petal_3.40.png", "graphics/rose_petal_4.40.png"};
inline constexpr const char* CONCENTRATION_PETAL_SHADOWS[4] = {
    "graphics/rose_petal_sh_1.40.png", "graphics/rose_petal_sh_2.40.png", "graphics/rose_petal_sh_3.40.png",
    "graphics/rose_petal_sh_4.40.png"};
inline constexpr const char* CONCENTRATION_FLIP = "sound/flip_card2.mp3";
inline constexpr const char* CONCENTRATION_SUCCESS = "sound/success_xylo.mp3";

// The sheets are drawn with cells of 50 x 70; smaller cards draw the same cells smaller.
constexpr int CONCENTRATION_CELL_W = 50, CONCENTRATION_CELL_H = 70;
constexpr int CONCENTRATION_CARD_FRAMES = 65, CONCENTRATION_SHADOW_FRAMES = 20;
constexpr double CONCENTRATION_TURN_MS = 250;
constexpr double CONCENTRATION_FLY_DELAY_MS = 500;
constexpr double CONCENTRATION_FLY_MS = 700;
constexpr double CONCENTRATION_TURN_BACK_MS = 1200;
constexpr double CONCENTRATION_CHIME_MS = 1000;
constexpr double CONCENTRATION_WIN_MS = 1700;
constexpr double CONCENTRATION_REVEAL_MS = 300;
constexpr double CONCENTRATION_PASS_WIN_MS = 3000;
constexpr int CONCENTRATION_NUM_PETALS = 20;
constexpr double CONCENTRATION_DRIFT_MS = 7000;
constexpr double CONCENTRATION_PETAL_PERIOD_MS = 60000;

// Frame lists of the card sheet for symbol k (1..12): turning up (the back narrowing,
// then the face widening) and turning back; and of the shadow sheet.
std::vector<int> card_turn_up_frames(int symbol);
std::vector<int> card_turn_back_frames(int symbol);

struct ConcentrationCard {
  int num = 1, symbol = 1, col = 1, row = 1;
  std::shared_ptr<eng::Sprite> sprite;  // drawn at its cell's centre
  std::shared_ptr<eng::Sprite> shadow;  // the shadow offset by the level's shadow offset
};

struct ConcentrationPetal {
  eng::GroupPtr group;  // x, y: the petal's centre; the images turn inside it
  std::shared_ptr<eng::Image> petal, shadow;
  double dx = -20;      // each drift moves it this far
  int rest = 1;         // 1: the next firing of its timer passes without a drift
};

class GamescreenConcentration : public GameScene {
 public:
  GamescreenConcentration();
  ~GamescreenConcentration() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // A tap on the card at `index` (0-based, card number index + 1).
  void turn_card(int index);
  // The pass action.
  bool reveal_cards();
  void flip_up(int index) { turn_over(index, true); }
  void flip_down(int index) { turn_over(index, false); }
  void drift_petal(size_t petal, double dx, double time);

  // For the tests and the benchmark.
  const ConcentrationLevel& level() const { return level_; }
  const ConcentrationBoard& board() const { return board_; }
  bool is_locked() const { return board_.over(); }
  int num_wins() const { return num_do_win_; }
  std::vector<ConcentrationCard>& cards() { return cards_; }
  std::vector<ConcentrationPetal>& petals() { return petals_; }
  eng::Group* front() const { return front_.get(); }
  eng::Group* flying_layer() const { return flying_.get(); }
  eng::Group* cards_layer() const { return cards_layer_.get(); }

 private:
  void build_floor_and_table();
  void scatter_petals();
  void schedule_petal(size_t petal, double ms);
  void deal_cards();
  void turn_over(int index, bool up);
  void fly_off(int index);
  void finish(const nlohmann::json& result, double delay_ms);

  ConcentrationLevel level_;
  ConcentrationBoard board_;
  std::vector<ConcentrationCard> cards_;
  std::vector<ConcentrationPetal> petals_;
  // The card whose touch ended last, and when: its tap turns it.
  int released_ = -1;
  double released_at_ = -1;
  bool finished_ = false;
  int num_do_win_ = 0;
  eng::GroupPtr floor_, petals_layer_, table_, shadows_layer_, cards_layer_, flying_, front_;
};

std::unique_ptr<eng::Scene> make_gamescreen_concentration();

}  // namespace sg
