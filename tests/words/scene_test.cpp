// The words game scene on the headless backend, played through touches.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/audio.h"
#include "data/words.h"
#include "words_fixture.h"

namespace wordstest {
namespace {

// The count runs from the start of the fixture, so a test saves it before the moves it checks and
// compares only the difference.
int whooshes(Words& s) { return s.plays_of(sg::CONUNDRA_WHOOSH); }

// Passes every round of the game (each pass waits for the next rack to rise).
void pass_all(Words& s) {
  // A pass tapped while the rack is still locked counts nothing, so each turn waits out the slide,
  // the fade and the next rise, with four frames to spare. With a shorter wait the next tap would
  // be lost and fewer than three rounds would be passed. After the third pass no rack rises and
  // the wait is only slack.
  for (int k = 1; k <= 3; ++k) {
    s.tap(s.in_front("pass_button"));
    s.driver->advance(sg::CONUNDRA_PASS_END_MS + sg::CONUNDRA_FADE_MS + RISE + 4 * FRAME);
  }
}

// The lengths follow (level + 11 + k) / 3 in whole numbers: level 8 gives 20/3 = 6, 21/3 = 7 and
// 22/3 = 7. Passing is enough to see all three rounds, since a passed round keeps its word and
// tiles in rounds().
TEST(WordsScene, EachLevelPlaysItsWordLengthsDrawnFromTheLists) {
  struct Case {
    int level;
    std::vector<size_t> lengths;
  };
  for (Case c : {Case{1, {4, 4, 5}}, Case{8, {6, 7, 7}}, Case{15, {9, 9, 9}}}) {
    Words s;
    s.enter_risen(c.level, 40 + c.level);
    auto* g = s.game();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->level(), c.level);
    pass_all(s);
    ASSERT_EQ(g->rounds().size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      const auto& r = g->rounds()[k];
      EXPECT_EQ(r.word.size(), c.lengths[k]) << "level " << c.level << " round " << k + 1;
      EXPECT_EQ(r.tiles.size(), c.lengths[k]);
      EXPECT_FALSE(sg::data::word_fault(r.word, static_cast<int>(c.lengths[k]))) << r.word;
    }
    // Each word was remembered in its round.
    const json file = s.file(sg::WORDS_REMEMBER_FILE);
    // Three words are well under the limit of ten, so none has been dropped and the file lists
    // them in the order of the rounds.
    ASSERT_EQ(file.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(file[k], g->rounds()[k].word);
  }
}

// Levels 1 and 15 give the two rack layouts, four tiles set off to the right and nine tiles
// centred. The seeds make the scrambles repeatable. The first half looks at the moment of the
// build, before any frame of the rise; the second half looks after it.
TEST(WordsScene, TilesRiseIntoTheirSlotsAndTheRackIsNeverSolvedAtTheStart) {
  for (int level : {1, 15}) {
    Words s;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      s.reenter(level, seed);
      auto& r = s.round();
      const int n = static_cast<int>(r.word.size());
      EXPECT_NE(s.spelled(), r.word) << "seed " << seed;
      EXPECT_TRUE(s.game()->is_locked());
      for (int i = 1; i <= n; ++i) {
        const auto& t = s.tile_in(i);
        EXPECT_EQ(t.num, i);
        EXPECT_EQ(t.ltr, r.letters[static_cast<size_t>(i - 1)]);
        EXPECT_DOUBLE_EQ(t.group->x, sg::slot_x(n, i));
        // The tile starts 100 points below the rack line, at 240, and rises to 140.
        EXPECT_DOUBLE_EQ(t.group->y, sg::rack_line_y() + 100);
        // The shadow hangs on the rack layer and not in the tile's group, so it doesn't move with
        // the group and has its own position: 259 at the start, 19 points below the tile.
        EXPECT_DOUBLE_EQ(t.rack_letter_sha->y, sg::rack_line_y() + 119);
        EXPECT_DOUBLE_EQ(t.rack_letter_sha->alpha, 0.5);
        EXPECT_EQ(t.rack_letter_sha->parent(), s.game()->rack_layer());
        // Letters are stored in lower case and the sequences are named in upper case; 32 is the
        // distance between them in ASCII, so 'a' (97) plays "A_spin_raise".
        EXPECT_EQ(t.rack_letter->sequence(), std::string(1, static_cast<char>(t.ltr - 32)) + "_spin_raise");
        EXPECT_EQ(t.hi_letter->alpha, 0);
        EXPECT_EQ(t.lit_letter->alpha, 0);
      }
      s.driver->advance(RISE + 4 * FRAME);
      EXPECT_FALSE(s.game()->is_locked());
      for (int i = 1; i <= n; ++i) {
        EXPECT_DOUBLE_EQ(s.tile_in(i).group->y, sg::rack_line_y());
        EXPECT_GT(s.tile_in(i).hi_letter->alpha, 0);
      }
      s.driver->advance(100);
      EXPECT_DOUBLE_EQ(s.tile_in(1).hi_letter->alpha, 1);
      // Four tiles stand at 190 to 340, middle 265, which is 25 right of the centre. Nine stand at
      // 40 to 440, middle 240, the centre itself.
      const double mid = (sg::slot_x(n, 1) + sg::slot_x(n, n)) / 2;
      EXPECT_DOUBLE_EQ(mid, n == 9 ? sg::CX : sg::CX + 25);
    }
  }
}

// The lock has to stop both ways of changing the rack, the drag and the pass. The same drag is
// tried before and after the unlock, so its failure the first time can only come from the lock.
TEST(WordsScene, NothingMovesWhileTheTilesRiseAndAPassThenCountsNothing) {
  Words s;
  const double t0 = s.enter(3);
  auto* g = s.game();
  const std::string before = s.spelled();
  // advance() takes a span, not a moment. Subtracting the present time turns "1000 ms after the
  // build" into the span still to run, whatever time earlier steps used. The later timed checks do
  // the same.
  s.driver->advance(t0 + 1000 - s.engine->now_ms());
  s.drag_slot(1, 3);
  EXPECT_EQ(s.spelled(), before);
  EXPECT_EQ(s.engine->focus(), nullptr);
  s.tap(s.in_front("pass_button"));
  EXPECT_EQ(g->num_passes(), 0);
  // Unlocked at 1300 ms after the build; the pass button's lock has run out by then too.
  s.driver->advance(t0 + 1300 - FRAME - s.engine->now_ms());
  EXPECT_TRUE(g->is_locked());
  s.driver->advance(6 * FRAME);
  EXPECT_FALSE(g->is_locked());
  s.drag_slot(1, 3);
  EXPECT_NE(s.spelled(), before);
}

// With the letters "abcde" the drag gives "bcdea". The finger jumps from slot 1 to slot 5 in a
// single move, so four tiles shift but only one whoosh plays.
TEST(WordsScene, DragFromSlotOneOverSlotFiveShiftsTheTilesBetweenWithOneWhoosh) {
  Words s;
  s.enter_risen(3, 5);  // five letters
  auto& r = s.round();
  ASSERT_EQ(r.word.size(), 5u);
  const std::string before = s.spelled();
  // This refers to the tile itself and not to the slot, so it still names the dragged tile after
  // the others have shifted. tile_in(1) called later gives a different tile.
  const auto& first = s.tile_in(1);
  const int first_id = r.array[0];
  const int plays = whooshes(s);
  const double y = sg::rack_line_y();
  s.driver->touch("began", sg::slot_x(5, 1), y);
  EXPECT_EQ(first.group->parent(), s.game()->drag_layer());
  EXPECT_EQ(s.engine->focus(), first.rack_letter.get());
  // Lifting a tile leaves the gap in its own slot; the gap moves only when the finger reaches
  // another slot.
  EXPECT_EQ(sg::gap_slot(r.array), 1);
  s.driver->touch("moved", sg::slot_x(5, 5), y + 10);
  EXPECT_EQ(sg::gap_slot(r.array), 5);
  EXPECT_EQ(whooshes(s), plays + 1);
  EXPECT_EQ(s.audio().plays.back().channel, sg::UNRESERVED_CHANNEL);
  EXPECT_DOUBLE_EQ(first.group->x, sg::slot_x(5, 5));
  // A held tile follows the finger off the rack line too. Ten points below it is still inside the
  // band of 50 around the line, so slot 5 is captured.
  EXPECT_DOUBLE_EQ(first.group->y, y + 10);
  s.driver->advance(sg::CONUNDRA_SLIDE_MS + FRAME);
  for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(s.tile_in(i).group->x, sg::slot_x(5, i)) << i;
  s.driver->touch("ended", sg::slot_x(5, 5), y + 10);
  // The order is settled as soon as the touch ends, while the tile on screen still has to slide
  // into place. Checks of the spelling therefore need no wait, but checks of the position do.
  EXPECT_EQ(s.spelled(), before.substr(1) + before[0]);
  EXPECT_EQ(r.array[4], first_id);
  EXPECT_EQ(first.group->parent(), r.group.get());
  EXPECT_EQ(s.engine->focus(), nullptr);
  s.driver->advance(sg::CONUNDRA_SLIDE_MS + FRAME);
  EXPECT_DOUBLE_EQ(first.group->x, sg::slot_x(5, 5));
  EXPECT_DOUBLE_EQ(first.group->y, y);
}

// A cancelled touch must also fill the gap and give up the focus; otherwise the tile would stay in
// the drag layer and the rack would keep a hole. Moving slot 1 to slot 3 turns "abcde" into
// "bcade" either way.
TEST(WordsScene, ACancelledTouchLandsTheTileInTheGapAsAnEndedOneDoes) {
  for (bool release : {true, false}) {
    Words s;
    s.enter_risen(3, 5);
    const std::string before = s.spelled();
    s.drag_slot(1, 3, 2, release);
    EXPECT_EQ(s.spelled(), (std::string{before[1], before[2], before[0], before[3], before[4]})) << release;
    EXPECT_EQ(s.game()->dragging(), -1);
    EXPECT_EQ(s.engine->focus(), nullptr);
  }
}

// The sweep makes eight moves 50 ms apart. The first sounds, the next four fall within 200 ms of
// it, and the sixth comes 250 ms later and sounds again: two in all. Those take channels 9 and 10,
// so the slower moves go on from 11 and wrap from 14 back to 9.
TEST(WordsScene, WhooshAtMostOncePer200MsOnSixChannelsInTurn) {
  Words s;
  s.enter_risen(15, 3);  // nine letters: room to sweep
  const int plays = whooshes(s);
  const double y = sg::rack_line_y();
  s.driver->touch("began", sg::slot_x(9, 1), y);
  // Slot by slot, 50 ms apart: the gap follows every slot, the whoosh every fifth move.
  for (int i = 2; i <= 9; ++i) {
    s.driver->advance(50);
    s.driver->touch("moved", sg::slot_x(9, i), y);
    EXPECT_EQ(sg::gap_slot(s.round().array), i);
  }
  EXPECT_EQ(whooshes(s), plays + 2);
  // Back and forth, 250 ms apart: a whoosh at each move, on the channels in turn.
  std::vector<int> channels;
  for (int k = 0; k < 7; ++k) {
    s.driver->advance(250);
    s.driver->touch("moved", sg::slot_x(9, k % 2 == 0 ? 1 : 9), y);
    channels.push_back(s.audio().plays.back().channel);
  }
  EXPECT_EQ(channels, (std::vector<int>{11, 12, 13, 14, 9, 10, 11}));
  // Over the gap's own slot, or outside the band: nothing.
  const int n_plays = whooshes(s);
  s.driver->advance(250);
  s.driver->touch("moved", sg::slot_x(9, 1), y);
  // The band reaches 50 points either side of the line, so 60 below captures no slot and the gap
  // stays at 1.
  s.driver->touch("moved", sg::slot_x(9, 5), y + 60);
  EXPECT_EQ(whooshes(s), n_plays);
  EXPECT_EQ(sg::gap_slot(s.round().array), 1);
  s.driver->touch("ended", sg::slot_x(9, 5), y + 60);
}

// Leaving the band does not undo the last capture. The gap stays at slot 4 wherever the finger
// goes, and "abcd" becomes "acdb".
TEST(WordsScene, ATileLetGoFarFromTheRackSlidesIntoTheGap) {
  Words s(1386, 640);  // a wide window: the screen reaches past the content area
  s.enter_risen(1, 9);
  const double y = sg::rack_line_y();
  const std::string before = s.spelled();
  auto& t = s.tile_in(2);
  s.driver->touch("began", sg::slot_x(4, 2), y);
  s.driver->touch("moved", sg::slot_x(4, 4), y);  // the gap moves to slot 4
  s.driver->touch("moved", 2000, 2000);           // and off far away, held on the screen
  // The tile's centre is held 25 points, half a tile, inside the screen's edge, so the whole tile
  // stays visible. The limit comes from the actual screen and not from the narrower content area.
  EXPECT_DOUBLE_EQ(t.group->x, s.engine->screen_origin_x() + s.engine->actual_content_width() - 25);
  EXPECT_DOUBLE_EQ(t.group->y, s.engine->screen_origin_y() + s.engine->actual_content_height() - 25);
  s.driver->touch("ended", 2000, 2000);
  EXPECT_EQ(s.spelled(), (std::string{before[0], before[2], before[3], before[1]}));
  s.driver->advance(sg::CONUNDRA_SLIDE_MS + FRAME);
  EXPECT_DOUBLE_EQ(t.group->x, sg::slot_x(4, 4));
  EXPECT_DOUBLE_EQ(t.group->y, y);
}

TEST(WordsScene, OnlyTheLiftedTileMovesAndLands) {
  Words s;
  s.enter_risen(3, 11);
  auto& r = s.round();
  const double y = sg::rack_line_y();
  s.driver->touch("began", sg::slot_x(5, 1), y);
  const int held = s.game()->dragging();
  // Touch phases that reach another tile (a stray event on the rack) change nothing.
  const int other = r.array[2];
  // The array holds tile ids by slot, and an id is the tile's index in tiles. The slot number
  // can't be used as the index once the rack is scrambled by hand.
  auto& o = r.tiles[static_cast<size_t>(other)];
  for (const char* phase : {"began", "moved", "ended", "cancelled"}) {
    eng::TouchEvent ev;
    ev.phase = phase;
    ev.x = ev.xStart = sg::slot_x(5, 3);
    ev.y = ev.yStart = y;
    // From slot 3 at 265 this lands on 345, inside slot 5's range of 340 to 390. If the stray move
    // were accepted, the gap would leave slot 1 and the check below would show it.
    ev.x += 80;
    ev.target = o.rack_letter.get();
    // The handler is called directly because a touch sent through the driver would go to the held
    // tile, which has the focus.
    o.rack_letter->on_touch(ev);
    EXPECT_EQ(s.game()->dragging(), held) << phase;
    EXPECT_EQ(sg::gap_slot(r.array), 1) << phase;
    EXPECT_EQ(o.group->parent(), r.group.get()) << phase;
  }
  s.driver->touch("moved", sg::slot_x(5, 4), y);
  s.driver->touch("ended", sg::slot_x(5, 4), y);
  std::vector<int> ids = r.array;
  std::sort(ids.begin(), ids.end());
  // Five different ids also prove that no gap is left in the rack.
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4})) << "every tile in one slot, none lost";
  EXPECT_EQ(s.game()->dragging(), -1);
}

// The tile is let go at 385, 180 and has to slide to 365, 140. Catching it on the way must stop
// that slide, or the slide and the finger would both set its position.
TEST(WordsScene, ATilePickedUpWhileItSlidesFollowsTheFinger) {
  Words s;
  s.enter_risen(3, 12);
  const double y = sg::rack_line_y(), x5 = sg::slot_x(5, 5);
  auto& t = s.tile_in(1);
  // Let go beside slot 5, within its capture range: the tile slides the rest of the way.
  s.driver->touch("began", sg::slot_x(5, 1), y);
  s.driver->touch("moved", x5, y);
  s.driver->touch("moved", x5 + 20, y + 40);
  s.driver->touch("ended", x5 + 20, y + 40);
  s.driver->advance(3 * FRAME);
  const double x = t.group->x, ty = t.group->y;
  // The tile must still be short of its slot here; if the slide had already ended, the rest of the
  // test would prove nothing.
  ASSERT_GT(x, x5 + 1);
  ASSERT_GT(ty, y + 1);
  s.driver->touch("began", x, ty);
  ASSERT_EQ(s.engine->focus(), t.rack_letter.get());
  s.driver->advance(FRAME);
  s.driver->touch("moved", x, ty + 30);
  // This is long enough for the old slide to have finished, so a slide left running would have
  // pulled the tile to slot 5.
  s.driver->advance(sg::CONUNDRA_SLIDE_MS);
  EXPECT_DOUBLE_EQ(t.group->x, x) << "the old slide no longer moves it";
  EXPECT_DOUBLE_EQ(t.group->y, ty + 30);
  s.driver->touch("ended", x, ty + 30);
}

// Times count from the last drop, t: chime at 250, light sweep, fade from 1000, next round at
// 1500. The rack is locked at once, so neither a drag nor a pass can get in between.
TEST(WordsScene, TheWordByHandLocksFlashesAndBuildsTheNextRound) {
  Words s;
  s.enter_risen(2, 13);
  auto* g = s.game();
  auto& r = s.round();
  const std::string word = r.word;
  s.app->rng = std::make_unique<sg::SeededRandom>(99);
  s.solve_by_hand();
  const double t = s.engine->now_ms();
  EXPECT_EQ(s.spelled(), word);
  EXPECT_TRUE(g->is_locked());
  EXPECT_EQ(s.plays_of(sg::CONUNDRA_SUCCESS), 0);
  s.driver->advance(sg::CONUNDRA_CHIME_MS + FRAME);
  EXPECT_EQ(s.plays_of(sg::CONUNDRA_SUCCESS), 1);
  // The light sweeps from left to right: slot 1 lights at 130 ms after the chime, slot 4
  // at 220 ms.
  s.driver->advance(t + 250 + 170 - s.engine->now_ms());
  // At t + 420 slot 1, lit from t + 380, is already bright, while slot 4 waits until t + 470. The
  // second look at t + 520 finds slot 4 lit.
  EXPECT_GT(s.tile_in(1).lit_letter->alpha, 0.2);
  EXPECT_EQ(s.tile_in(4).lit_letter->alpha, 0);
  s.driver->advance(t + 250 + 270 - s.engine->now_ms());
  EXPECT_GT(s.tile_in(4).lit_letter->alpha, 0.2);
  s.driver->advance(t + 900 - s.engine->now_ms());
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.tile_in(i).lit_letter->alpha, 0);
  // A tap on the pass button now passes nothing.
  s.tap(s.in_front("pass_button"));
  EXPECT_EQ(g->num_passes(), 0);
  s.driver->advance(t + 1000 + 250 - s.engine->now_ms());
  EXPECT_LT(r.group->alpha, 1);
  EXPECT_EQ(g->round(), 1);
  s.driver->advance(t + 1500 + 4 * FRAME - s.engine->now_ms());
  EXPECT_EQ(g->round(), 2);
  // A finished round is hidden but stays in rounds(), so references to it remain valid.
  EXPECT_FALSE(g->rounds()[0].group->isVisible);
  EXPECT_EQ(s.game()->caption()->text(), "round 2 of 3");
  s.driver->advance(600);
  EXPECT_DOUBLE_EQ(s.game()->caption()->alpha, 1) << "the last round's fade-out no longer runs";
  EXPECT_FALSE(s.in_front("pass_button")->props.value("locked", false));
}

// The order is right at once and the pass is counted at once, but the tiles take up to 500 ms to
// slide there. The chime follows at 1150 ms and the next round at 2200 ms, later than after a
// solution by hand.
TEST(WordsScene, ThePassLaysOutTheWordAndCounts) {
  Words s;
  s.enter_risen(1, 14);
  auto* g = s.game();
  auto& r = s.round();
  s.driver->touch("began", sg::slot_x(4, 2), sg::rack_line_y());  // let go before the pass
  s.driver->touch("ended", sg::slot_x(4, 2), sg::rack_line_y());
  s.tap(s.in_front("pass_button"));
  const double t = s.engine->now_ms();
  EXPECT_TRUE(g->is_locked());
  EXPECT_EQ(g->num_passes(), 1);
  EXPECT_EQ(s.spelled(), r.word);
  // A second tap a moment later passes nothing.
  s.driver->advance(300);
  // The lock set by the first tap makes this one harmless; without it one round would count as two
  // passes.
  s.tap(s.in_front("pass_button"));
  EXPECT_EQ(g->num_passes(), 1);
  s.driver->advance(t + 500 + FRAME - s.engine->now_ms());
  for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(s.tile_in(i).group->x, sg::slot_x(4, i));
  s.driver->advance(t + 900 + 250 - FRAME - s.engine->now_ms());
  EXPECT_EQ(s.plays_of(sg::CONUNDRA_SUCCESS), 0);
  s.driver->advance(4 * FRAME);
  EXPECT_EQ(s.plays_of(sg::CONUNDRA_SUCCESS), 1);
  s.driver->advance(t + 1700 + 500 + 4 * FRAME - s.engine->now_ms());
  EXPECT_EQ(g->round(), 2);
  // Tiles of the next round can't be lifted before they have risen.
  EXPECT_TRUE(g->is_locked());
}

// The end must come exactly once, and a tap on the pass button afterwards must neither raise the
// count of passes nor end the game again.
TEST(WordsScene, ThreePassesGiveThreePassedWordsAndNoBadge) {
  Words s;
  s.enter_risen(4, 15);
  auto* g = s.game();
  pass_all(s);
  EXPECT_EQ(g->num_passes(), 3);
  s.driver->advance(1500);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on three words");
  EXPECT_EQ(s.file(sg::BADGES_FILE)["words"], 0);
  // The pass button does nothing now.
  s.tap(s.in_front("pass_button"));
  s.driver->advance(3000);
  EXPECT_EQ(g->num_passes(), 3);
  EXPECT_EQ(g->num_do_win(), 1);
}

TEST(WordsScene, AllWordsByHandWinTheBadgeAndEndTheGameForGood) {
  Words s;
  s.enter_risen(5, 16);  // practice level 5: silver
  auto* g = s.game();
  for (int k = 1; k <= 3; ++k) {
    s.solve_by_hand();
    EXPECT_TRUE(g->is_locked());
    if (k < 3) s.driver->advance(1500 + RISE + 4 * FRAME);
  }
  // The end is due 2000 ms after the last word. The two checks stand two frames before and two
  // frames after it, so a shift of a few frames either way fails.
  s.driver->advance(1000 + 1000 - 2 * FRAME);
  EXPECT_EQ(g->num_do_win(), 0);
  s.driver->advance(4 * FRAME);
  EXPECT_EQ(g->num_do_win(), 1);
  s.driver->advance(300);
  EXPECT_EQ(s.text_of("winbox_result"), "you got all the words!");
  EXPECT_EQ(s.file(sg::BADGES_FILE)["words"], 2);
  EXPECT_TRUE(g->is_locked());
  EXPECT_EQ(g->round(), 3);
}

// With the confirmation on, the tap only opens the question. The pass is counted and the word laid
// out when "yes" is tapped.
TEST(WordsScene, PassAfterConfirmationRunsOnYes) {
  Words s(480, 320, played_storage(/*confirm_pass=*/true));
  s.enter_risen(1, 17);
  auto* g = s.game();
  s.tap(s.in_front("pass_button"));
  EXPECT_EQ(g->num_passes(), 0);
  EXPECT_EQ(s.text_of("areyousure_line1"), "pass this round");
  s.driver->advance(100);
  s.tap(s.in_front("yes"));
  EXPECT_EQ(g->num_passes(), 1);
  EXPECT_EQ(s.spelled(), s.round().word);
}

TEST(WordsScene, CaptionFadesInStaysAndFadesOut) {
  Words s;
  const double t0 = s.enter(1);
  auto* c = s.game()->caption();
  EXPECT_EQ(c->text(), "round 1 of 3");
  EXPECT_DOUBLE_EQ(c->y, sg::CY + 135);
  s.driver->advance(t0 + 500 + 3 * FRAME - s.engine->now_ms());
  EXPECT_DOUBLE_EQ(c->alpha, 1);
  s.driver->advance(t0 + 2500 - FRAME - s.engine->now_ms());
  EXPECT_DOUBLE_EQ(c->alpha, 1);
  s.driver->advance(t0 + 3500 - s.engine->now_ms());
  // The fade-out runs from 2500 to 4500 ms, so 3500 is its middle. The tolerance allows for the
  // moment falling between frames.
  EXPECT_NEAR(c->alpha, 0.5, 0.05);
  s.driver->advance(t0 + 4500 + 3 * FRAME - s.engine->now_ms());
  EXPECT_DOUBLE_EQ(c->alpha, 0);
}

// The broken list counts as absent, so "tree" is not rescued from it and the new file holds just
// the word drawn now.
TEST(WordsScene, ABadRecentWordsFileIsKeptAsideAndRewrittenWithTheFirstWord) {
  auto st = played_storage();
  st->files[sg::WORDS_REMEMBER_FILE] = "[\"tree\", 12";
  Words s(480, 320, st);
  s.enter(1);
  ASSERT_TRUE(s.game());
  const json file = s.file(sg::WORDS_REMEMBER_FILE);
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0], s.round().word);
  int aside = 0;
  for (const auto& [name, text] : s.storage->files) aside += name.rfind("words_remember_words.json.bad-", 0) == 0;
  EXPECT_EQ(aside, 1);
}

TEST(WordsScene, RecentWordsAreNotDrawnAgain) {
  // Every four-letter word but a few is recent; the three words of each game avoid them.
  Words s;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    s.reenter(1, seed);
    // The list is copied after the game has been entered, so it already ends with this game's own
    // word. The count below leaves out that last entry, or it would find the word each time.
    const auto recent = *s.game()->recent_words();
    const auto& words = s.game()->rounds()[0].word;
    // The first word is remembered last, after the words that came before it.
    EXPECT_EQ(recent.back(), words);
    // The draw takes its fifth try even if that word is recent, so a repeat is possible in
    // principle; the fixed seeds keep the outcome the same on each run.
    EXPECT_EQ(std::count(recent.begin(), recent.end() - 1, words), 0) << "seed " << seed;
  }
}

// The two stored levels are set far apart to show which one is read: 15 gives nine letters in the
// first round, while the practice level 1 would give four.
TEST(WordsScene, WorkoutPlaysAtItsWorkoutLevel) {
  Words s;
  sg::update_game(s.app->storage(), [](json& g) {
    g["wo_diff"]["words"] = 15;
    g["pr_diff"]["words"] = 1;
  });
  s.app->scene_state.workout = {"words", "patterns", "spatial", "memory"};
  s.app->scene_state.wo_game_num = 1;
  s.engine->scenes().go_to(sg::CONUNDRA_SCENE);
  s.driver->advance(FRAME);
  ASSERT_TRUE(s.game());
  EXPECT_EQ(s.game()->level(), 15);
  EXPECT_EQ(s.round().word.size(), 9u);
}

// Leaving at any moment cancels what the game still had to do; the sanitizer build shows
// that nothing touches the gone scene.
TEST(WordsScene, LeavingMidAnimationCancelsEverything) {
  struct Case {
    const char* when;
    double wait;
    bool solve, drag;
  };
  // Among the solved cases, 300 ms falls just after the chime at 250, and 1200 ms falls within the
  // fade from 1000 to 1500, so different timers and transitions are pending when the scene is
  // left.
  for (Case c : {Case{"rising", 700, false, false}, Case{"sliding", RISE + 100, false, true},
                 Case{"flashing", 300, true, false}, Case{"fading", 1200, true, false}}) {
    Words s;
    s.enter(2, 21);
    if (c.solve || c.drag) s.driver->advance(RISE + 4 * FRAME);
    if (c.solve) s.solve_by_hand();
    if (c.drag) s.drag_slot(1, 4);
    s.driver->advance(c.solve ? c.wait : 50);
    s.tap(s.in_front("home_button"));
    // Five seconds outlast the steps still due, so a callback that was not cancelled would fire
    // here, after its scene is gone.
    s.driver->advance(5000);
    EXPECT_EQ(s.engine->scenes().current_name(), "mainmenu") << c.when;
    EXPECT_FALSE(s.engine->scenes().get(sg::CONUNDRA_SCENE)) << c.when;
  }
}

}  // namespace
}  // namespace wordstest
