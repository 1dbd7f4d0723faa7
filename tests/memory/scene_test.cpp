// The memory game scene on the headless backend, played through taps.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/winbox.h"
#include "memory_fixture.h"

namespace memorytest {
namespace {

using sg::GamescreenConcentration;

// The cast is unchecked, so it holds only while the fixture installs a FakeAlerts as its alert
// service. The reference points into an object that the service's shared pointer owns, so use it
// only while s is alive.
eng::testing::FakeAlerts& alerts(Memory& s) {
  return *std::static_pointer_cast<eng::testing::FakeAlerts>(s.services.alerts);
}

TEST(MemoryScene, TheRealGameReplacesItsStandIn) {
  Memory s;
  s.enter(3);
  ASSERT_TRUE(s.game()) << "the scene is the memory game, not a stand-in";
  EXPECT_EQ(s.engine->scenes().current_name(), sg::CONCENTRATION_SCENE);
  EXPECT_TRUE(s.in_front("home_button"));
  EXPECT_TRUE(s.in_front("help_button"));
  EXPECT_TRUE(s.in_front("pass_button"));
  EXPECT_EQ(s.in_front("home_button")->props["options"]["gamename"], "memory");
}

TEST(MemoryScene, LayersFromTheFloorUpAndTheTableInTheMiddle) {
  Memory s;
  s.enter(1);
  auto& v = s.game()->view();
  std::vector<std::string> names;
  for (auto& c : v.children()) names.push_back(c->name);
  EXPECT_EQ(names, (std::vector<std::string>{"concentration_floor", "rose_petals", "concentration_table",
                                             "concentration_card_shadows", "concentration_cards",
                                             "concentration_flying", "front"}));
  auto floor = std::static_pointer_cast<eng::Group>(v.child(0));
  int tiles = 0;
  std::set<std::pair<double, double>> at;
  for (auto& c : floor->children()) {
    auto img = std::dynamic_pointer_cast<eng::Image>(c);
    ASSERT_TRUE(img);
    // The floor group may hold other images, so only those with the floor texture's path count as
    // tiles.
    if (img->path != sg::CONCENTRATION_FLOOR) continue;
    ++tiles;
    EXPECT_DOUBLE_EQ(img->w, 256);
    at.insert({img->x, img->y});
  }
  EXPECT_EQ(tiles, 6);
  // Three columns lie 256 apart around x = 240 and two rows 256 apart around y = 160, which
  // matches the tile width of 256. Collecting the positions in a set makes the check independent
  // of child order, and the tile count above catches two tiles on one spot, which a set would
  // merge.
  EXPECT_EQ(at, (std::set<std::pair<double, double>>{{-16, 32}, {240, 32}, {496, 32}, {-16, 288}, {240, 288}, {496, 288}}));
  auto table = std::dynamic_pointer_cast<eng::Image>(v.find("concentration_cardtable"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->path, sg::CONCENTRATION_TABLE);
  EXPECT_DOUBLE_EQ(table->x, 240);
  EXPECT_DOUBLE_EQ(table->y, 160);
  EXPECT_DOUBLE_EQ(table->w, 320);
}

TEST(MemoryScene, DealtCardsLieFaceDownOnTheirCellsWithTheirShadows) {
  struct Case {
    int level;
    size_t cards;
    double w, h, off;
  };
  // The three sizes keep one shape: the height is 1.4 times the width (50 by 70, 40 by 56, 35 by
  // 49) and the shadow offset is 0.06 of the width (3, 2.4, 2.1). A change to a card width must
  // move the other two numbers with it.
  for (Case c : {Case{1, 8, 50, 70, 3}, Case{11, 30, 40, 56, 2.4}, Case{15, 48, 35, 49, 2.1}}) {
    Memory s;
    s.enter(c.level, 5);
    auto* g = s.game();
    ASSERT_EQ(g->cards().size(), c.cards) << c.level;
    EXPECT_EQ(g->level().level, c.level);
    for (auto& card : g->cards()) {
      // The expected place comes from card_centre with the table's centre, 240 and 160, so this
      // checks that the scene puts the sprite where the layout function says. It does not check
      // the layout function's own numbers.
      const auto at = sg::card_centre(g->level(), card.col, card.row, 240, 160);
      EXPECT_DOUBLE_EQ(card.sprite->x, at.x);
      EXPECT_DOUBLE_EQ(card.sprite->y, at.y);
      EXPECT_DOUBLE_EQ(card.sprite->w, c.w);
      EXPECT_DOUBLE_EQ(card.sprite->h, c.h);
      EXPECT_EQ(card.sprite->sheet.path, sg::CONCENTRATION_CARDS);
      EXPECT_EQ(card.sprite->sequence(), "symbol_f" + std::to_string(card.symbol));
      EXPECT_EQ(card.sprite->sheet_frame(), 1) << "face down";
      EXPECT_DOUBLE_EQ(card.shadow->x, at.x + c.off);
      EXPECT_DOUBLE_EQ(card.shadow->y, at.y + c.off);
      EXPECT_DOUBLE_EQ(card.shadow->alpha, 0.25);
      EXPECT_EQ(card.shadow->sheet.path, sg::CONCENTRATION_CARD_SHADOWS);
    }
    // Level 1 deals 8 cards and leaves the cell at column 3, row 3 empty. Columns and rows count
    // from 1.
    if (c.level == 1) {
      for (auto& card : g->cards()) EXPECT_FALSE(card.col == 3 && card.row == 3);
    }
  }
}

TEST(MemoryScene, TurnFramesRunFromTheBackToTheFaceAndBack) {
  EXPECT_EQ(sg::card_turn_up_frames(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Frames 1 to 5 are shared by every symbol in these cases, and then symbol s uses frames 5s + 1
  // to 5s + 5. Symbol 12 therefore continues at 61 and symbol 1 at 6. Turning back is the same
  // list reversed, so symbol 7 starts at 40 and falls to 36 before the shared 5 to 1.
  EXPECT_EQ(sg::card_turn_up_frames(12), (std::vector<int>{1, 2, 3, 4, 5, 61, 62, 63, 64, 65}));
  EXPECT_EQ(sg::card_turn_back_frames(7), (std::vector<int>{40, 39, 38, 37, 36, 5, 4, 3, 2, 1}));
}

TEST(MemoryScene, ATapTurnsTheCardUpWithItsSoundAndShadow) {
  Memory s;
  s.enter(4);
  auto& card = s.game()->cards()[0];
  s.tap_card(0);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_FLIP), 1);
  // The flip is the latest sound, so back() is its play. The channel must lie outside the reserved
  // ones.
  EXPECT_GE(s.audio().plays.back().channel, sg::UNRESERVED_CHANNEL) << "an automatic channel";
  EXPECT_TRUE(card.sprite->is_playing());
  EXPECT_EQ(card.shadow->sequence(), "spin_f");
  // Two frames of slack let the last step of the turn land whatever the frame rounding, after
  // which the sprite must have stopped on its face.
  s.driver->advance(sg::CONCENTRATION_TURN_MS + 2 * FRAME);
  EXPECT_FALSE(card.sprite->is_playing());
  EXPECT_TRUE(s.face_up(0));
  EXPECT_EQ(card.shadow->sheet_frame(), 10);
  // Tapping it again does nothing.
  s.tap_card(0);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_FLIP), 1);
  EXPECT_EQ(s.game()->board().up_count(), 1);
}

TEST(MemoryScene, AFailedPairTurnsBackAfter1200) {
  Memory s;
  s.enter(4);  // every pair has its own symbol: cards 2k and 2k + 1 match
  s.tap_card(0);
  s.tap_card(2);
  const double t = s.engine->now_ms();
  // The clock is read right after the second tap, and the checks stand two frames before and two
  // frames after 1200 ms. That pins the delay without depending on the exact frame in which the
  // timer fires.
  s.advance_to(t + 1200 - 2 * FRAME);
  EXPECT_TRUE(s.face_up(0));
  EXPECT_TRUE(s.face_up(2));
  s.advance_to(t + 1200 + 2 * FRAME);
  EXPECT_EQ(s.game()->cards()[0].sprite->sequence(), "symbol_r" + std::to_string(s.game()->cards()[0].symbol));
  EXPECT_EQ(s.game()->cards()[2].shadow->sequence(), "spin_r");
  s.advance_to(t + 1500);
  EXPECT_TRUE(s.face_down(0));
  EXPECT_TRUE(s.face_down(2));
  EXPECT_EQ(s.game()->board().up_count(), 0);
  // The count is still the two flips of the taps: turning back plays no flip sound.
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_FLIP), 2);
}

TEST(MemoryScene, AThirdCardTurnsTheFailedPairDownAtOnce) {
  Memory s;
  s.enter(4);
  s.tap_card(0);
  s.tap_card(2);
  s.driver->advance(300);
  // The third tap comes at 300 ms, well before the 1200 ms turn-back. It has to start turning the
  // old pair down itself and open a new try with card 4 in the same step.
  s.tap_card(4);
  auto& cs = s.game()->cards();
  EXPECT_EQ(cs[0].sprite->sequence(), "symbol_r" + std::to_string(cs[0].symbol));
  EXPECT_EQ(cs[2].sprite->sequence(), "symbol_r" + std::to_string(cs[2].symbol));
  EXPECT_EQ(cs[4].sprite->sequence(), "symbol_f" + std::to_string(cs[4].symbol));
  // This runs past the moment when the first pair's own turn-back was due, so a timer that still
  // acted on whatever card is up would turn card 4 down here.
  s.driver->advance(2000);
  EXPECT_TRUE(s.face_down(0));
  EXPECT_TRUE(s.face_down(2));
  EXPECT_TRUE(s.face_up(4)) << "the old pair's turn-back leaves the new try alone";
  EXPECT_EQ(s.game()->board().up_count(), 1);
}

TEST(MemoryScene, AFoundPairFliesOffTheTopAfter500) {
  Memory s;
  s.enter(4);
  auto& cs = s.game()->cards();
  const double x0 = cs[0].sprite->x, y0 = cs[0].sprite->y;
  s.tap_card(0);
  s.tap_card(1);
  const double t = s.engine->now_ms();
  // The board takes the pair off the table as soon as the second card is tapped, while the sprites
  // stay in place for another 500 ms. Rules that ask the board therefore see the pair as gone
  // before the player does.
  EXPECT_FALSE(s.game()->board().cards()[0].ontable);
  s.advance_to(t + 500 - 2 * FRAME);
  EXPECT_EQ(cs[0].sprite->parent(), s.game()->cards_layer());
  EXPECT_DOUBLE_EQ(cs[0].sprite->y, y0);
  s.advance_to(t + 500 + 2 * FRAME);
  EXPECT_EQ(cs[0].sprite->parent(), s.game()->flying_layer()) << "above every other card";
  EXPECT_EQ(cs[1].sprite->parent(), s.game()->flying_layer());
  EXPECT_EQ(cs[0].shadow->sequence(), "fade_f");
  s.advance_to(t + 500 + 350);
  // The flight lasts 700 ms and rises 320, so after 350 ms it should have risen 160. The tolerance
  // of 8 equals about 17 ms of flight at that speed.
  EXPECT_NEAR(cs[0].sprite->y, y0 - 160, 8) << "linear glide";
  // At 350 of 500 ms, 0.7 of the fade is done and 0.3 of the starting alpha 0.25 is left, which is
  // 0.075.
  EXPECT_NEAR(cs[0].shadow->alpha, 0.25 * 0.3, 0.01) << "the shadow fades over 500 ms";
  s.advance_to(t + 500 + 700 + 2 * FRAME);
  EXPECT_DOUBLE_EQ(cs[0].sprite->x, x0 - 100);
  EXPECT_DOUBLE_EQ(cs[0].sprite->y, y0 - 320);
  EXPECT_FALSE(cs[0].sprite->isVisible) << "gone off the top";
  EXPECT_DOUBLE_EQ(cs[0].shadow->alpha, 0);
  EXPECT_TRUE(s.face_up(0));
  // A taken card never reacts again.
  s.game()->turn_card(0);
  // The count stays at the pair's own two flips. Calling turn_card directly shows that the game
  // itself refuses the card, not merely that a hidden sprite takes no touch.
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_FLIP), 2);
}

TEST(MemoryScene, ATapReachesTheCardBeneathAFlyingOne) {
  Memory s;
  s.enter(4, 12);
  auto& cs = s.game()->cards();
  // A pair whose first card lies on the bottom row, below a card of another pair.
  int pair = -1, beneath = -1;
  // At this level cards k and k + 1 form a pair for even k, so k steps by two, and j / 2 != k / 2
  // keeps the partner from being chosen as the card above. The outer loop stops once pair is set.
  // The search relies on the seeded deal, and the assertion after it fails clearly if a new deal
  // offers no such layout.
  for (size_t k = 0; k + 1 < cs.size() && pair < 0; k += 2)
    for (size_t j = 0; j < cs.size(); ++j)
      if (cs[k].row == 3 && cs[j].row == 2 && cs[j].col == cs[k].col && j / 2 != k / 2) {
        pair = static_cast<int>(k);
        beneath = static_cast<int>(j);
        break;
      }
  ASSERT_GE(pair, 0);
  s.tap_card(pair);
  s.tap_card(pair + 1);
  // When the flying card has risen one row it lies over the card above its cell.
  s.driver->advance(500 + 700 * 70 / 320.0);
  const auto& fly = cs[static_cast<size_t>(pair)].sprite;
  ASSERT_EQ(fly->parent(), s.game()->flying_layer());
  ASSERT_LT(std::abs(fly->y - cs[static_cast<size_t>(beneath)].sprite->y), 10);
  // The tap goes to the flying sprite's raw position rather than through tap_card, so it has to
  // pass through the flying layer to reach the card still on the table.
  s.driver->tap(fly->x, fly->y);
  EXPECT_TRUE(s.game()->board().cards()[static_cast<size_t>(beneath)].tapped);
  EXPECT_EQ(s.game()->board().up_count(), 1);
}

// The turn-back of a failed try acts only on that try: its cards found in the meantime
// never flip back, and the try under way keeps its first card.
TEST(MemoryScene, StaleTurnBackTouchesNoFoundPairAndNoNewTry) {
  Memory s;
  s.enter(4);
  auto& cs = s.game()->cards();
  s.tap_card(0);
  s.tap_card(2);
  const double t = s.engine->now_ms();
  s.tap_card(1);  // cuts the failed pair short
  s.tap_card(0);  // and finds A
  s.tap_card(3);
  s.tap_card(2);  // and B
  s.tap_card(4);  // C is up, alone
  // The replay only proves something if it finishes before the first try's turn-back is due at
  // 1200 ms, hence this guard on the time the taps took.
  ASSERT_LT(s.engine->now_ms(), t + 1000);
  s.advance_to(t + 1200 + 300);
  for (int k : {0, 1, 2, 3}) {
    EXPECT_EQ(cs[static_cast<size_t>(k)].sprite->sequence(), "symbol_f" + std::to_string(cs[static_cast<size_t>(k)].symbol))
        << "found card " << k << " never turns back";
    EXPECT_TRUE(s.face_up(k)) << k;
  }
  EXPECT_TRUE(s.face_up(4));
  EXPECT_EQ(s.game()->board().up_count(), 1);
  const int sounds = s.plays_of(sg::CONCENTRATION_FLIP);
  // These direct calls bypass touch handling, so it is the game's own check on found cards that
  // keeps the sound count unchanged.
  s.game()->turn_card(0);
  s.game()->turn_card(2);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_FLIP), sounds) << "no card can be tapped twice";
  s.tap_card(5);
  EXPECT_EQ(s.game()->board().cards_on_table(), 6) << "C found: 12 cards less A, B and C";
  // The first try failed, yet it is no miss, because neither card's match had been seen by then.
  EXPECT_EQ(s.game()->board().misses(), 0);
}

TEST(MemoryScene, PassDuringAPendingTurnBackShowsEverySymbolAndNothingTurnsBack) {
  Memory s;
  s.enter(15, 3);
  auto* g = s.game();
  s.tap_card(0);
  // The try has to fail so that a turn-back is pending when pass is tapped, so other_than looks
  // for a card whose symbol differs from card 0's.
  const int wrong = s.other_than(0);
  ASSERT_GE(wrong, 0);
  s.tap_card(wrong);
  // Passing 200 ms into the 1200 ms delay leaves the turn-back pending for most of the pass, where
  // it could spoil the display of the symbols.
  s.driver->advance(200);
  s.tap_pass();
  const double t = s.engine->now_ms();
  EXPECT_TRUE(g->is_locked());
  auto& cs = g->cards();
  EXPECT_EQ(cs[0].sprite->sequence(), "symbol_r" + std::to_string(cs[0].symbol)) << "face-up cards go down first";
  // The first 300 ms of the pass turn the two open cards down. Only then do all cards turn up
  // together, so by now each one runs its forward sequence.
  s.advance_to(t + 300 + 2 * FRAME);
  for (auto& c : cs) EXPECT_EQ(c.sprite->sequence(), "symbol_f" + std::to_string(c.symbol));
  // The failed pair's turn-back was due 1000 ms after the pass.
  s.advance_to(t + 2900);
  for (size_t k = 0; k < cs.size(); ++k) {
    EXPECT_TRUE(s.face_up(static_cast<int>(k))) << k;
    EXPECT_EQ(cs[k].sprite->sequence(), "symbol_f" + std::to_string(cs[k].symbol)) << k;
  }
  EXPECT_EQ(g->num_wins(), 0);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_SUCCESS), 1) << "the chime at 1000 ms";
  // Taps meanwhile change nothing.
  const int sounds = s.plays_of(sg::CONCENTRATION_FLIP);
  // The game is locked from the pass on, so neither a card nor a second pass may act. A second
  // pass that started its own sequence would also show up later as a second win or chime.
  s.tap_card(5);
  s.tap_pass();
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_FLIP), sounds);
  s.advance_to(t + 3000 + 2 * FRAME);
  EXPECT_EQ(g->num_wins(), 1);
  s.driver->advance(300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
  EXPECT_TRUE(alerts(s).shown.empty()) << "a pass is no error";
  EXPECT_EQ(s.file(sg::BADGES_FILE)["memory"], 0) << "no badge for a pass, even without a miss";
  s.tap_pass();
  // The long wait leaves room for a second 3000 ms pass sequence to end, so the win count proves
  // that the tap on pass after the end started none.
  s.driver->advance(4000);
  EXPECT_EQ(g->num_wins(), 1) << "once";
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_SUCCESS), 1);
}

TEST(MemoryScene, PassChimesAt1000AndEndsAt3000) {
  Memory s;
  s.enter(2);
  auto* g = s.game();
  s.tap_pass();
  const double t = s.engine->now_ms();
  s.advance_to(t + 1000 - 2 * FRAME);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_SUCCESS), 0);
  s.advance_to(t + 1000 + 2 * FRAME);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_SUCCESS), 1);
  s.advance_to(t + 3000 - 2 * FRAME);
  EXPECT_EQ(g->num_wins(), 0);
  EXPECT_FALSE(s.in_front("winbox_front"));
  s.advance_to(t + 3000 + 2 * FRAME);
  EXPECT_EQ(g->num_wins(), 1);
  ASSERT_TRUE(s.in_front("winbox_front"));
}

TEST(MemoryScene, PassWithConfirmationRunsAfterYes) {
  Memory s(480, 320, /*confirm_pass=*/true);
  s.enter(1);
  s.tap_pass();
  // Tapping pass only opens the question. The game must stay unlocked until yes is tapped, or
  // declining would leave a board that takes no taps.
  EXPECT_FALSE(s.game()->is_locked());
  EXPECT_EQ(s.text_of("areyousure_line1"), "pass this round");
  s.driver->advance(100);
  s.tap(s.in_front("yes"));
  EXPECT_TRUE(s.game()->is_locked());
  s.driver->advance(3100);
  EXPECT_EQ(s.game()->num_wins(), 1);
}

// With confirm_pass on, pass or home tapped between the last pair and the result box asks
// nothing: no dialog stands over the empty table, before or after the box.
TEST(MemoryScene, NoDialogBetweenTheWinAndTheResultBox) {
  for (const char* button : {"pass_button", "home_button"}) {
    SCOPED_TRACE(button);
    Memory s(480, 320, /*confirm_pass=*/true);
    s.enter(1);
    s.clear_table();
    // 800 ms falls inside the gap between the last pair and the win at 1700 ms. The 1000 ms after
    // the tap then reach 1800, just past the win, so the dialog is checked on both sides of it.
    s.driver->advance(800);
    s.tap(s.in_front(button));
    EXPECT_EQ(s.in_front("areyousure_front")->alpha, 0);
    s.driver->advance(1000);
    // For the home button this also shows that the tap does not take the scene away before the win
    // has been counted.
    ASSERT_EQ(s.game()->num_wins(), 1);
    EXPECT_EQ(s.in_front("areyousure_front")->alpha, 0);
    EXPECT_EQ(s.text_of("winbox_result"), "you didn't make any mistakes!");
  }
}

TEST(MemoryScene, WinChimesAt1000AndCallsDoWinAt1700) {
  Memory s;
  s.enter(1);
  auto* g = s.game();
  s.clear_table();
  // Times count from the last pair. Its flight ends at 1200 ms, 500 of waiting plus 700 of
  // gliding, so the win at 1700 comes when the table is already empty.
  const double t = s.engine->now_ms();
  EXPECT_TRUE(g->is_locked());
  s.advance_to(t + 1000 - 2 * FRAME);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_SUCCESS), 0);
  s.advance_to(t + 1000 + 2 * FRAME);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_SUCCESS), 1);
  // The pass does nothing now.
  s.tap_pass();
  s.advance_to(t + 1700 - 2 * FRAME);
  EXPECT_EQ(g->num_wins(), 0);
  s.advance_to(t + 1700 + 2 * FRAME);
  EXPECT_EQ(g->num_wins(), 1);
  s.driver->advance(300);
  EXPECT_EQ(s.text_of("winbox_result"), "you didn't make any mistakes!");
  EXPECT_TRUE(alerts(s).shown.empty());
  EXPECT_EQ(s.file(sg::BADGES_FILE)["memory"], 1) << "bronze at practice level 1";
  s.driver->advance(4000);
  EXPECT_EQ(g->num_wins(), 1);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_SUCCESS), 1);
}

TEST(MemoryScene, MissesReachTheResultBox) {
  struct Case {
    int misses;
    const char* line;
  };
  for (Case c : {Case{1, "you missed a card once"}, Case{2, "you missed a card twice"},
                 Case{4, "you missed a card 4 times"}}) {
    Memory s;
    s.enter(10);  // 20 cards, every pair its own symbol
    // Each miss: card 1 with a new wrong card, after its match (card 0) has been seen.
    s.tap_card(2);
    s.tap_card(0);
    // Waiting past the 1200 ms turn-back makes the next tap open a fresh try instead of cutting
    // this one short.
    s.driver->advance(1300);
    for (int m = 0; m < c.misses; ++m) {
      s.tap_card(1);
      // Each round takes the first card of a pair not touched before: 4, 6, 8 and 10 for four
      // misses, all within the 20 cards.
      s.tap_card(4 + 2 * m);
      s.driver->advance(1300);
    }
    EXPECT_EQ(s.game()->board().misses(), c.misses);
    s.clear_table();
    EXPECT_TRUE(s.game()->board().won());
    s.driver->advance(2000);
    EXPECT_EQ(s.game()->num_wins(), 1);
    EXPECT_EQ(s.text_of("winbox_result"), c.line);
    EXPECT_EQ(s.file(sg::BADGES_FILE)["memory"], 0) << "no badge with a miss";
  }
}

// A tap acts only on the card its touch began on.
TEST(MemoryScene, ATouchThatEndsOnAnotherCardTurnsNothing) {
  Memory s;
  s.enter(4);
  auto& cs = s.game()->cards();
  // Two cards side by side.
  int a = -1, b = -1;
  for (size_t i = 0; i < cs.size() && a < 0; ++i)
    for (size_t j = 0; j < cs.size(); ++j)
      if (cs[j].row == cs[i].row && cs[j].col == cs[i].col + 1) {
        a = static_cast<int>(i);
        b = static_cast<int>(j);
        break;
      }
  ASSERT_GE(a, 0);
  // The midpoint between the two centres lies in the gap. Stepping 4 to either side starts the
  // touch on one card and ends it on the other, which needs a gap narrower than 8.
  const double edge = (cs[a].sprite->x + cs[b].sprite->x) / 2;
  s.driver->touch("began", edge - 4, cs[a].sprite->y);
  s.driver->advance(50);
  s.driver->touch("ended", edge + 4, cs[b].sprite->y);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_FLIP), 0);
  EXPECT_EQ(s.game()->board().up_count(), 0);
  // An ordinary tap on the second card must still work, so the rejected touch has left no state
  // behind that blocks it.
  s.tap_card(b);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_FLIP), 1);
  EXPECT_TRUE(s.game()->board().cards()[static_cast<size_t>(b)].tapped);
}

TEST(MemoryScene, ATouchFromTheFeltOntoACardTurnsNothingEvenAfterAnEarlierPress) {
  Memory s;
  s.enter(4);
  auto& cs = s.game()->cards();
  int a = -1;
  // The loop keeps the last card found in column 1. Any would do, since that column has nothing
  // but felt to its left.
  for (size_t i = 0; i < cs.size(); ++i)
    if (cs[i].col == 1) a = static_cast<int>(i);
  ASSERT_GE(a, 0);
  // Half the card width of 50 gives the left edge. The touches below are measured from it: left +
  // 10 and left + 2 are on the card, left - 7 is on the felt and left - 60 is far off it.
  const double left = cs[static_cast<size_t>(a)].sprite->x - 25, y = cs[static_cast<size_t>(a)].sprite->y;
  // A press on the card that slides away to the floor: no tap.
  s.driver->touch("began", left + 10, y);
  s.driver->touch("moved", left - 60, y);
  s.driver->touch("ended", left - 60, y);
  // A touch from the felt beside the card onto its edge.
  s.driver->touch("began", left - 7, y);
  s.driver->advance(50);
  s.driver->touch("ended", left + 2, y);
  EXPECT_EQ(s.plays_of(sg::CONCENTRATION_FLIP), 0);
  EXPECT_EQ(s.game()->board().up_count(), 0);
}

TEST(MemoryScene, TwentyPetalsLieOnTheFloorEachWithItsShadow) {
  Memory s;
  s.enter(1);
  auto& ps = s.game()->petals();
  ASSERT_EQ(ps.size(), 20u);
  for (auto& p : ps) {
    // The bounds spell out a scatter around the centre 240, 160: x runs from 1.25 to 600 and y
    // from -19 to 340, so petals may lie past the screen's edges.
    EXPECT_GE(p.group->x, 240 - 240 + 1.25);
    EXPECT_LE(p.group->x, 240 - 240 + 1.25 * 480);
    EXPECT_GE(p.group->y, 160 - 180 + 1);
    EXPECT_LE(p.group->y, 160 - 180 + 360);
    ASSERT_EQ(p.group->num_children(), 2);
    EXPECT_EQ(p.group->child(0), p.shadow) << "under the petal";
    EXPECT_DOUBLE_EQ(p.shadow->x, 1);
    EXPECT_DOUBLE_EQ(p.shadow->y, 1);
    EXPECT_DOUBLE_EQ(p.shadow->alpha, 0.25);
    EXPECT_DOUBLE_EQ(p.petal->w, 40);
    // The character after the common prefix names the petal's picture. Reusing it in the shadow's
    // path checks that both show the same shape.
    const std::string n = p.petal->path.substr(std::string("graphics/rose_petal_").size(), 1);
    EXPECT_EQ(p.petal->path, "graphics/rose_petal_" + n + ".40.png");
    EXPECT_EQ(p.shadow->path, "graphics/rose_petal_sh_" + n + ".40.png");
    EXPECT_LE(p.dx, -20);
    EXPECT_GT(p.dx, -50);
  }
}

TEST(MemoryScene, APetalDriftsWithEasingTurnsAndComesBackFromTheRight) {
  Memory s;
  s.enter(1);
  auto* g = s.game();
  auto& p = g->petals()[0];
  // From -50 a drift of -60 ends at -110, past the -100 limit, which brings on the move back to
  // the right side.
  p.group->x = -50;
  const double y = p.group->y;
  g->drift_petal(0, -60, 7000);
  // After a tenth of the 7000 ms, steady motion would have covered 6. Easing in must have covered
  // less, so x is still above -56.
  s.driver->advance(700);
  EXPECT_GT(p.group->x, -50 - 6) << "in-out easing starts slowly";
  s.driver->advance(2800 + 2 * FRAME);
  EXPECT_NEAR(p.group->x, -80, 3) << "half way at half time";
  // The drift is now over and the petal has already been put back, between 517 and 616, at its old
  // height and with a new angle of 55 to 90 degrees to either side.
  s.driver->advance(3500 + 2 * FRAME);
  EXPECT_GE(p.group->x, 240 + 240 + 36 + 1) << "put back beyond the right edge";
  EXPECT_LE(p.group->x, 240 + 240 + 36 + 100);
  EXPECT_DOUBLE_EQ(p.group->y, y);
  const double angle = p.petal->rotation;
  EXPECT_TRUE((angle <= -55 && angle >= -90) || (angle >= 55 && angle <= 90)) << angle;
  EXPECT_DOUBLE_EQ(p.shadow->rotation, angle);
  // A drift that ends at or beyond -100 leaves the petal where it is.
  auto& q = g->petals()[1];
  q.group->x = 100;
  g->drift_petal(1, -30, 1000);
  s.driver->advance(1000 + 2 * FRAME);
  EXPECT_DOUBLE_EQ(q.group->x, 70);
}

TEST(MemoryScene, PetalsAtRestWaitAMinuteAndAboutOneInFiveDrifts) {
  Memory s;
  s.enter(1, 17);
  auto& ps = s.game()->petals();
  std::vector<double> x0;
  std::vector<int> rest;
  for (auto& p : ps) {
    x0.push_back(p.group->x);
    // The rest value is copied before time runs, because the outcome below depends on what it was
    // at the start and the game may change it since.
    rest.push_back(p.rest);
  }
  s.driver->advance(59900);
  for (size_t k = 0; k < ps.size(); ++k) EXPECT_DOUBLE_EQ(ps[k].group->x, x0[k]) << "nothing for a minute";
  // This brings the clock to 65150 ms, which leaves 5150 ms after the minute for the petals with a
  // rest of 0 to move.
  s.driver->advance(1750 + 3500);
  int moved = 0;
  for (size_t k = 0; k < ps.size(); ++k) {
    const bool drifted = ps[k].group->x != x0[k];
    EXPECT_EQ(drifted, rest[k] == 0) << k;
    moved += drifted;
  }
  EXPECT_LT(moved, 20);
}

TEST(MemoryScene, AFoundPairStirsThePetals) {
  Memory s;
  s.enter(4, 9);
  auto& ps = s.game()->petals();
  std::vector<double> x0;
  for (auto& p : ps) x0.push_back(p.group->x);
  s.tap_card(0);
  s.tap_card(1);
  // The whole test stays near 4 seconds, far short of the minute that petals at rest wait, so any
  // movement must come from the found pair.
  s.driver->advance(500 + 3500);
  int moved = 0;
  for (size_t k = 0; k < ps.size(); ++k) moved += ps[k].group->x != x0[k];
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, 20);
}

TEST(MemoryScene, LeavingMidAnimationCancelsEveryTimer) {
  Memory s;
  s.enter(15, 4);
  s.tap_card(0);
  s.tap_card(1);  // a pair, or a failed pair: either way something is pending
  s.tap_card(2);
  s.tap_card(3);
  // 520 ms is just past the 500 ms wait, so if a pair was found its flight has begun when the
  // scene is left.
  s.driver->advance(520);  // a pair flies, shadows fade
  s.tap(s.in_front("home_button"));
  s.driver->advance(3000);
  EXPECT_EQ(s.engine->scenes().current_name(), "mainmenu");
  EXPECT_FALSE(s.engine->scenes().get(sg::CONCENTRATION_SCENE)) << "the menu removes the game";
  // Petals wait a minute, so 70 seconds would bring up any timer that outlived the scene and still
  // reached for its sprites.
  s.driver->advance(70000);  // past every petal timer
  // Leaving just as the win is scheduled.
  s.enter(1, 4);
  s.clear_table();
  // 1100 ms lies between the chime at 1000 and the win at 1700, so the win is still pending when
  // home is tapped.
  s.driver->advance(1100);
  s.tap(s.in_front("home_button"));
  s.driver->advance(3000);
  EXPECT_EQ(s.engine->scenes().current_name(), "mainmenu");
  EXPECT_FALSE(s.engine->scenes().get(sg::CONCENTRATION_SCENE));
}

TEST(MemoryScene, WorkoutPlaysAtItsWorkoutLevel) {
  Memory s;
  // The two stored levels differ on purpose: 48 cards can come only from the workout level, 8 only
  // from the practice level.
  sg::update_game(s.app->storage(), [](json& g) {
    g["wo_diff"]["memory"] = 15;
    g["pr_diff"]["memory"] = 1;
  });
  s.app->scene_state.workout = {"memory", "patterns", "spatial", "shapes"};
  // The workout position counts from 1, so 1 selects "memory", the first game in the list.
  s.app->scene_state.wo_game_num = 1;
  s.engine->scenes().go_to(sg::CONCENTRATION_SCENE);
  s.driver->advance(FRAME);
  ASSERT_TRUE(s.game());
  EXPECT_EQ(s.game()->level().level, 15);
  EXPECT_EQ(s.game()->cards().size(), 48u);
}

TEST(MemoryScene, AMistypedLevelInTheFilePlaysADealtBoard) {
  Memory s;
  for (json bad : {json("nine"), json(0), json(99), json(nullptr)}) {
    sg::update_game(s.app->storage(), [&](json& g) { g["pr_diff"]["memory"] = bad; });
    // An active workout would choose the workout level instead, so it is cleared to make the game
    // read the damaged practice level.
    s.app->scene_state.workout.clear();
    s.engine->scenes().go_to("mainmenu");
    s.driver->advance(3 * FRAME);
    // The old scene has to go before the next round, or going back could show a board dealt from
    // the earlier value. In the first round there is no scene yet to remove.
    s.engine->scenes().remove_scene(sg::CONCENTRATION_SCENE);
    s.engine->scenes().go_to(sg::CONCENTRATION_SCENE);
    s.driver->advance(FRAME);
    ASSERT_TRUE(s.game()) << bad.dump();
    // 8 cards is the board of level 1, so this accepts any properly dealt level without fixing
    // which one a bad value falls back to. The even count below means that the cards can still
    // form pairs.
    EXPECT_GE(s.game()->cards().size(), 8u) << bad.dump();
    EXPECT_EQ(s.game()->cards().size() % 2, 0u);
  }
}

}  // namespace
}  // namespace memorytest
