// The memory2 game scene on the headless backend, played through taps and the clock.
#include <gtest/gtest.h>

#include <set>

#include "app/app.h"
#include "app/audio.h"
#include "memory2_fixture.h"

namespace memory2test {
namespace {

// Drives the real scene through taps and a virtual clock, and reads back tiles, locks, counters,
// sounds and result text. A test enters a level with a fixed seed, has the pattern shown or passes
// the round, and then steps the clock to just before and just after the moment something is due.
// F2, two frames or about 33 ms, is the margin on both sides of such a moment. Times are counted
// from a tap, from the start of the showing or from the judgement, so the order of taps and clock
// moves within a test matters.
constexpr double F2 = 2 * FRAME;

TEST(Memory2Scene, BoardsOfTheSmallestAndLargestLevel) {
  struct Case {
    int level, N, tile;
    double disc_h, shadow, cross_w;
    std::vector<int> lens;
  };
  for (const Case& c : {Case{1, 2, 80, 88, 120, 45, {2, 2, 2}}, Case{15, 8, 20, 22, 30, 18, {10, 15, 20}}}) {
    Memory2 s;
    s.enter(c.level);
    auto* g = s.game();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->N(), c.N);
    EXPECT_EQ(g->LEN_PATTERNS(), c.lens);
    // Stops the test on a wrong count, since the loop below would pass on an empty list of tiles.
    ASSERT_EQ(g->tiles().size(), static_cast<size_t>(c.N * c.N));
    ASSERT_EQ(g->round_patterns().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(static_cast<int>(g->round_patterns()[i].size()), c.lens[i]);
    EXPECT_EQ(g->round_num(), 1);
    EXPECT_EQ(g->num_passes() + g->num_wins() + g->num_loses(), 0);
    auto grid = std::dynamic_pointer_cast<eng::Image>(g->view().find("memory2_grid"));
    ASSERT_TRUE(grid);
    const std::string n = std::to_string(c.N);
    EXPECT_EQ(grid->path, "graphics/memory2/reversi_board_" + n + "x" + n + ".1600.png");
    for (auto& t : g->tiles()) {
      EXPECT_FALSE(t.flipped);
      EXPECT_EQ(t.disc->sheet_frame(), 8) << "at rest on the first face";
      EXPECT_EQ(t.shadow->sheet_frame(), 8);
      EXPECT_DOUBLE_EQ(t.disc->w, c.tile);
      EXPECT_DOUBLE_EQ(t.disc->h, c.disc_h);
      EXPECT_DOUBLE_EQ(t.shadow->w, c.shadow);
      EXPECT_DOUBLE_EQ(t.cross->w, c.cross_w);
      EXPECT_EQ(t.cross->alpha, 0);
      // The hit area is narrower than the disc: 72 points for a tile of 80, 18 for one of 20.
      EXPECT_DOUBLE_EQ(t.hit->w, 0.9 * c.tile);
      const eng::Point at = sg::memory2_tile_offset(g->geometry(), t.column, t.row);
      // Tiles are placed from the content centre: tile 1 of level 1 stands at CX - 55, CY - 66.
      EXPECT_DOUBLE_EQ(t.group->x, sg::CX + at.x);
      EXPECT_DOUBLE_EQ(t.group->y, sg::CY + at.y);
      EXPECT_EQ(t.n, sg::memory2_tile_number(c.N, t.column, t.row));
    }
  }
}

// No disc is drawn larger than its sheet's frame (it would look soft), nor from a frame
// more than twice its size.
TEST(Memory2Scene, EveryDiscIsDrawnFromAFrameAtLeastItsSize) {
  // These levels cover the seven board sizes from 2 to 8; levels 2 and 3 share size 3 but differ
  // in pattern length.
  for (int level : {1, 2, 3, 4, 7, 10, 12, 14}) {
    Memory2 s;
    s.enter(level);
    ASSERT_TRUE(s.game()) << level;
    const sg::Memory2Tile& t = s.game()->tiles().front();
    const eng::SpriteSheet& sh = t.disc->sheet;
    EXPECT_LE(t.disc->w, sh.frame_w) << "level " << level << ", " << sh.path;
    EXPECT_LE(t.disc->h, sh.frame_h) << "level " << level << ", " << sh.path;
    // Together with the width check above, a disc 20 points wide must come from a frame between 20
    // and 40 wide.
    EXPECT_GE(2 * t.disc->w, sh.frame_w) << "level " << level << ", " << sh.path;
  }
}

TEST(Memory2Scene, NothingIsChosenBeforeThePatternHasBeenShown) {
  Memory2 s;
  const double t0 = s.enter(3);
  auto* g = s.game();
  EXPECT_TRUE(g->locks().is_on(sg::LOCK_SHOW_PATTERN));
  // The note is still hidden: a tap on it does nothing; so does a tile.
  s.tap_button();
  s.tap_tile(1);
  s.driver->advance(1500);
  EXPECT_EQ(s.flipped_count(), 0);
  EXPECT_TRUE(g->chosen().empty());
  EXPECT_EQ(g->show_pattern_button()->alpha, 1) << "the note faded in 200 to 400 ms after the start";
  (void)t0;
  // Shown: the note fades out, the tiles still take no taps until the pattern has turned down.
  s.tap_button();
  s.driver->advance(300);
  EXPECT_EQ(g->show_pattern_button()->alpha, 0);
  // A tile outside the pattern is tapped, so a choice let through would lift the count below above
  // the pattern's 4.
  s.tap_tile(s.others().front());
  // This ends about 1800 ms after the tap on the note, while the pattern is up: it turns up at 500
  // + 650 = 1150 ms and down at 4150 ms.
  s.driver->advance(1500);
  EXPECT_TRUE(g->chosen().empty());
  EXPECT_EQ(s.flipped_count(), static_cast<int>(s.pattern().size())) << "only the pattern is up";
}

TEST(Memory2Scene, ThePatternShowsFrom650MsAfterItsCallFor3000Ms) {
  Memory2 s;
  const double t0 = s.enter(4, 3);
  auto* g = s.game();
  s.at(t0, 200 - F2);
  EXPECT_EQ(g->show_pattern_button()->alpha, 0);
  s.at(t0, 400 + F2);
  EXPECT_EQ(g->show_pattern_button()->alpha, 1);
  s.tap_button();
  const double t = s.engine->now_ms();
  // The showing starts this long after the tap, and the times below are counted from its start,
  // not from the tap.
  const double call = t + sg::MEMORY2_PLAY_DELAY;
  // Sounds are compared with the count at this point, so that earlier plays do not matter.
  const int tile_sounds = s.plays_of(sg::MEMORY2_TILE_SOUND);
  s.at(call, 600 - F2);
  EXPECT_EQ(g->puzzle_num()->text(), "round 1 of 3");
  EXPECT_EQ(g->puzzle_num()->alpha, 0);
  s.at(call, 650 - F2);
  EXPECT_EQ(s.flipped_count(), 0);
  s.at(call, 650 + F2);
  for (int n : s.pattern()) EXPECT_TRUE(s.flipped(n)) << n;
  EXPECT_EQ(s.flipped_count(), 4);
  EXPECT_EQ(s.game()->tile(s.pattern()[0])->disc->sequence(), "fwd");
  EXPECT_EQ(s.plays_of(sg::MEMORY2_TILE_SOUND), tile_sounds + 1) << "the sound with the first tile only";
  s.at(call, 850 + F2);
  // The caption starts to appear about 600 ms after the call, is full by 850, holds until 3350 and
  // is gone by 3600, shortly before the tiles turn down at 650 + 3000 = 3650.
  EXPECT_DOUBLE_EQ(g->puzzle_num()->alpha, 1);
  s.at(call, 3350 - F2);
  EXPECT_DOUBLE_EQ(g->puzzle_num()->alpha, 1);
  s.at(call, 3650 - F2);
  EXPECT_EQ(s.flipped_count(), 4);
  EXPECT_TRUE(g->locks().is_on(sg::LOCK_SHOW_PATTERN));
  s.at(call, 3650 + F2);
  EXPECT_EQ(s.flipped_count(), 0);
  EXPECT_EQ(s.game()->tile(s.pattern()[0])->disc->sequence(), "rev");
  EXPECT_FALSE(g->locks().is_on(sg::LOCK_SHOW_PATTERN));
  // With no exception given this asks about the whole set, so no other lock may be left on by the
  // showing.
  EXPECT_TRUE(g->locks().locks_free_except());
  EXPECT_EQ(s.plays_of(sg::MEMORY2_TILE_SOUND), tile_sounds + 2);
  EXPECT_EQ(g->puzzle_num()->alpha, 0) << "the caption has faded out by 3600 ms";
}

// The note still takes taps while it fades out. A second tap must not start a second
// showing, whose late turn would take back the player's first choices.
TEST(Memory2Scene, ADoubleTapOfTheNotePlaysThePatternOnce) {
  Memory2 s;
  s.enter(2, 5);
  auto* g = s.game();
  // The note has fully faded in by 400 ms after the start, so at 450 ms it can be tapped.
  s.driver->advance(450);
  s.tap_button();
  const double t = s.engine->now_ms();
  s.driver->advance(100);
  ASSERT_GT(g->show_pattern_button()->alpha, 0) << "still fading out, so it still takes taps";
  s.tap_button();
  // Counted before the first tile turns, which happens 1150 ms after the first tap, so both sounds
  // of the showing are still to come.
  const int sounds = s.plays_of(sg::MEMORY2_TILE_SOUND);
  s.at(t, 500 + 3650 - F2);
  ASSERT_TRUE(g->locks().is_on(sg::LOCK_SHOW_PATTERN));
  while (g->locks().is_on(sg::LOCK_SHOW_PATTERN)) s.driver->advance(FRAME);
  // A second showing would end about 100 ms after the first, well outside the 33 ms allowed here.
  EXPECT_LT(s.engine->now_ms(), t + 500 + 3650 + F2);
  // Choose the pattern's first tile at once, and another right after.
  const std::vector<int> p = s.pattern();
  s.driver->tap(s.tile_point(p[0]).x, s.tile_point(p[0]).y, 1);
  s.driver->tap(s.tile_point(p[1]).x, s.tile_point(p[1]).y, 1);
  // Long enough to pass the moment when a second showing would turn its tiles down and so undo the
  // two choices.
  s.driver->advance(1000);
  EXPECT_TRUE(s.flipped(p[0]));
  EXPECT_TRUE(s.flipped(p[1]));
  EXPECT_EQ(g->chosen(), (std::vector<int>{p[0], p[1]}));
  EXPECT_EQ(s.flipped_count(), 2);
  // Four sounds in all: the pattern up, the pattern down, and one for each of the two tiles
  // chosen.
  EXPECT_EQ(s.plays_of(sg::MEMORY2_TILE_SOUND), sounds + 2 + 2) << "one showing: up and down; two choices";
  EXPECT_EQ(g->puzzle_num()->alpha, 0);
}

TEST(Memory2Scene, AChoiceCanBeTakenBackAndIsJudgedOnlyWhenComplete) {
  Memory2 s;
  s.enter(3, 9);
  auto* g = s.game();
  s.watch_pattern();
  const std::vector<int> p = s.pattern();
  s.tap_tile(p[0]);
  EXPECT_TRUE(s.flipped(p[0]));
  EXPECT_EQ(g->chosen(), std::vector<int>{p[0]});
  // The same tile again, with no other between: the second tap turns it down and takes it off the
  // list, which also keeps the round from being judged.
  s.tap_tile(p[0]);
  EXPECT_FALSE(s.flipped(p[0]));
  EXPECT_TRUE(g->chosen().empty());
  EXPECT_EQ(s.game()->tile(p[0])->disc->sequence(), "rev");
  s.choose({p[0], p[1], p[2]});
  // Four times the 500 ms a complete choice waits for its judgement, so a judgement started too
  // early would show.
  s.driver->advance(2000);
  EXPECT_EQ(g->num_wins() + g->num_loses(), 0) << "three of four chosen: not judged";
  EXPECT_TRUE(g->locks().locks_free_except());
  EXPECT_EQ(g->chosen(), (std::vector<int>{p[0], p[1], p[2]}));
}

TEST(Memory2Scene, AWonRoundIsJudged500MsAfterTheLastChoiceAndTheNextStarts2500MsLater) {
  Memory2 s;
  s.enter(5, 4);
  auto* g = s.game();
  const double last = s.play_round(0);
  // The lock is set with the last choice, not with the judgement 500 ms later; the tap below falls
  // into that gap.
  EXPECT_TRUE(g->locks().is_on(sg::LOCK_CHECK_FOR_WIN));
  s.tap_tile(s.others().front());  // ignored while judging
  EXPECT_FALSE(s.flipped(s.others().front()));
  s.at(last, 500 - F2);
  EXPECT_EQ(g->num_wins(), 0);
  EXPECT_EQ(s.plays_of(sg::MEMORY2_SUCCESS), 0);
  s.at(last, 500 + F2);
  EXPECT_EQ(g->num_wins(), 1);
  ASSERT_EQ(s.plays_of(sg::MEMORY2_SUCCESS), 1);
  // The success sound must be the latest one played, because back() looks at nothing but the last
  // entry.
  EXPECT_EQ(s.audio().plays.back().channel, sg::QUIET5_CHANNEL);
  for (int n : s.pattern()) {
    EXPECT_EQ(s.game()->tile(n)->disc->sequence(), "spinrev") << n;
    // The tiles count as turned down from the moment of judgement, while the spin is still
    // running.
    EXPECT_FALSE(s.flipped(n)) << "the spin ends on the first face";
  }
  EXPECT_EQ(s.plays_of(sg::MEMORY2_CROSS_SOUND), 0);
  s.at(last, 2800);
  s.tap_tile(1);
  // At 2800 ms the round is already won but the next one starts at 3000, so a pass accepted here
  // would count the same round twice.
  s.tap(s.in_front("pass_button"));
  EXPECT_EQ(g->num_passes(), 0) << "no pass while the round closes";
  s.at(last, 500 + 2500 - F2);
  EXPECT_EQ(g->round_num(), 1);
  s.at(last, 500 + 2500 + F2);
  EXPECT_EQ(g->round_num(), 2);
  EXPECT_EQ(s.flipped_count(), 0);
  EXPECT_TRUE(g->chosen().empty());
  EXPECT_TRUE(g->locks().is_on(sg::LOCK_SHOW_PATTERN));
  EXPECT_FALSE(g->locks().is_on(sg::LOCK_CHECK_FOR_WIN));
  // One round, one outcome: the taps made while it closed added nothing to the counters.
  EXPECT_EQ(g->num_wins() + g->num_loses() + g->num_passes(), 1);
}

TEST(Memory2Scene, ALostRoundCrossesTheWrongTilesRevealsTheMissedAndGoesOn3400MsLater) {
  Memory2 s;
  s.enter(9, 6);  // 5 x 5, patterns of 8
  auto* g = s.game();
  // The patterns exist from the start of the game, so the choice can be worked out before the
  // pattern is shown.
  const std::vector<int> choice = s.choice_with_errors(2);
  // choice_with_errors() replaces tiles from the end, so the last two of the pattern are the
  // missed ones and the last two of the choice are the wrong ones.
  const std::vector<int> missed(s.pattern().end() - 2, s.pattern().end());
  const std::vector<int> wrong(choice.end() - 2, choice.end());
  s.watch_pattern();
  const double last = s.choose(choice);
  // The steps of a lost round are counted from the judgement: crosses at 500 ms, missed tiles at
  // 1000, everything turned down at 3000, next round at 3400.
  const double judged = last + 500;
  s.at(judged, F2);
  EXPECT_EQ(g->num_loses(), 1);
  EXPECT_EQ(g->num_wins(), 0);
  EXPECT_EQ(s.plays_of(sg::MEMORY2_SUCCESS), 0);
  s.at(judged, 500 - F2);
  for (int n : wrong) EXPECT_EQ(g->tile(n)->cross->alpha, 0);
  s.at(judged, 500 + F2);
  for (int n : wrong) {
    EXPECT_EQ(g->tile(n)->cross->alpha, 1);
    EXPECT_TRUE(g->tile(n)->cross->is_playing());
  }
  EXPECT_EQ(s.plays_of(sg::MEMORY2_CROSS_SOUND), 1) << "the cross sound with the first wrong tile only";
  const int sounds = s.plays_of(sg::MEMORY2_TILE_SOUND);
  s.at(judged, 1000 - F2);
  for (int n : missed) EXPECT_FALSE(s.flipped(n));
  s.at(judged, 1000 + F2);
  for (int n : missed) EXPECT_TRUE(s.flipped(n));
  EXPECT_EQ(s.plays_of(sg::MEMORY2_TILE_SOUND), sounds + 2) << "each missed tile with its sound";
  // The 8 chosen tiles, wrong ones included, stay up and the 2 missed ones join them.
  EXPECT_EQ(s.flipped_count(), 10);
  s.at(judged, 2900 + 100);
  // The crosses are still fading 100 ms after 2900; they must be gone only by 3100, after the
  // tiles have turned down.
  for (int n : wrong) EXPECT_GT(g->tile(n)->cross->alpha, 0.2);
  s.at(judged, 3000 + F2);
  EXPECT_EQ(s.flipped_count(), 0);
  s.at(judged, 3100 + F2);
  for (int n : wrong) EXPECT_EQ(g->tile(n)->cross->alpha, 0);
  s.at(judged, 3400 - F2);
  EXPECT_EQ(g->round_num(), 1);
  s.at(judged, 3400 + F2);
  EXPECT_EQ(g->round_num(), 2);
}

TEST(Memory2Scene, APassBeforeTheShowingRevealsThePatternAndTheNextRoundStartsFourSecondsLater) {
  Memory2 s;
  s.enter(6, 2);
  auto* g = s.game();
  s.driver->advance(300);
  s.tap(s.in_front("pass_button"));
  const double t = s.engine->now_ms();
  EXPECT_EQ(g->num_passes(), 1);
  EXPECT_TRUE(g->locks().is_on(sg::LOCK_PASS));
  s.tap(s.in_front("pass_button"));  // the button is locked
  s.at(t, 500 - F2);
  EXPECT_EQ(s.flipped_count(), 0);
  // A showing started by this tap would turn tiles on its own times, 1150 and 4150 ms from now,
  // and so disturb the counts checked below.
  s.tap_button();  // still fading out, but the round is passed
  s.at(t, 500 + F2);
  for (int n : s.pattern()) EXPECT_TRUE(s.flipped(n));
  EXPECT_EQ(s.flipped_count(), 6);
  s.at(t, 1200);
  s.tap(s.in_front("pass_button"));  // unlocked, but the round is already passed
  EXPECT_EQ(g->num_passes(), 1);
  s.tap_tile(s.others().front());
  s.at(t, 3000 - F2);
  EXPECT_EQ(s.flipped_count(), 6);
  s.at(t, 3000 + F2);
  EXPECT_EQ(s.flipped_count(), 0);
  s.at(t, 4000 - F2);
  EXPECT_EQ(g->round_num(), 1);
  s.at(t, 4000 + F2);
  EXPECT_EQ(g->round_num(), 2);
  // Three taps on the pass button in this round, but one pass.
  EXPECT_EQ(g->num_passes() + g->num_wins() + g->num_loses(), 1);
  EXPECT_TRUE(g->locks().is_on(sg::LOCK_SHOW_PATTERN));
  EXPECT_FALSE(g->locks().is_on(sg::LOCK_PASS));
}

// A pass just after the note was tapped: what the showing had still to do is dropped, so
// nothing of it turns tiles or lifts the next round's lock.
TEST(Memory2Scene, APassRightAfterTheNoteLeavesNothingOfTheShowingForTheNextRound) {
  // The gaps hit different stages of the showing, counted from the tap on the note: 20 and 300 ms
  // come before it starts at 500, 900 after the start but before the tiles turn up at 1150, and
  // 2500 while they are up.
  for (double gap : {20.0, 300.0, 900.0, 2500.0}) {
    Memory2 s;
    s.enter(4, 11);
    auto* g = s.game();
    s.driver->advance(450);
    s.tap_button();
    s.driver->advance(gap);
    s.tap(s.in_front("pass_button"));
    const double t = s.engine->now_ms();
    ASSERT_EQ(g->num_passes(), 1) << gap;
    s.at(t, 500 + F2);
    EXPECT_EQ(s.flipped_count(), 4) << gap << ": the pass shows the pattern";
    s.at(t, 3000 + F2);
    // For the gap of 20 ms this matters most: the dropped showing would have ended at 4150 ms,
    // about 130 ms into the second round, and lifted that round's lock.
    EXPECT_EQ(s.flipped_count(), 0) << gap;
    s.at(t, 4000 + F2);
    ASSERT_EQ(g->round_num(), 2) << gap;
    // The new round: no tile turns and its lock stays on until its own pattern is shown.
    for (int k = 0; k < 60; ++k) {
      s.driver->advance(50);
      ASSERT_EQ(s.flipped_count(), 0) << gap;
      ASSERT_TRUE(g->locks().is_on(sg::LOCK_SHOW_PATTERN)) << gap;
    }
    s.tap_tile(1);
    EXPECT_TRUE(g->chosen().empty());
    const double shown = s.watch_pattern();
    EXPECT_FALSE(g->locks().is_on(sg::LOCK_SHOW_PATTERN));
    // The new showing runs its full length, 500 + 650 + 3000 = 4150 ms from the tap.
    EXPECT_GT(s.engine->now_ms(), shown + 4150);
  }
}

TEST(Memory2Scene, NoPassWhileJudgingNorAfterTheLastRound) {
  Memory2 s;
  s.enter(1, 8);
  auto* g = s.game();
  // Looked up once and used in all three rounds, also after the game has ended.
  auto pass = s.in_front("pass_button");
  // Round 1: a complete choice being judged.
  s.play_round(1);
  // About one frame after the last choice, so well inside the 500 ms before the judgement.
  s.tap(pass);
  EXPECT_EQ(g->num_passes(), 0);
  s.wait_round(2);
  s.play_round(0);
  s.wait_round(3);
  const double last = s.play_round(0);
  s.at(last, 500 + F2);
  EXPECT_EQ(g->num_wins(), 2);
  EXPECT_EQ(g->num_loses(), 1);
  s.driver->advance(1200);
  s.tap(pass);
  // Level 1 has four tiles, so this tries the whole board.
  for (int n = 1; n <= 4; ++n) s.tap_tile(n);
  EXPECT_TRUE(s.game()->chosen().empty());
  s.at(last, 500 + 2500 - F2);
  EXPECT_EQ(g->num_do_win(), 0);
  EXPECT_FALSE(s.in_front("winbox_front"));
  s.at(last, 500 + 2500 + F2);
  EXPECT_EQ(g->num_do_win(), 1);
  s.driver->advance(1100);
  s.tap(pass);
  // Long enough for a pass accepted above to run its course and end the game a second time.
  s.driver->advance(5000);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(g->num_passes(), 0);
  EXPECT_EQ(g->round_num(), 3);
  EXPECT_EQ(s.text_of("winbox_result"), "you missed on 1 rounds");
}

TEST(Memory2Scene, ResultLinesAndTheBadge) {
  struct Case {
    std::vector<int> errors;  // per round; -1: passed
    const char* line;
    int badge;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, "you won all 3 rounds!", 1},
      {{0, 2, 0}, "you missed on 1 rounds", 0},
      {{-1, 0, 1}, "you missed on 2 rounds", 0},
      {{0, 0, -1}, "you missed on 1 rounds", 0},
  };
  for (const Case& c : cases) {
    Memory2 s;
    s.enter(2, 13);
    auto* g = s.game();
    for (int r = 0; r < 3; ++r) {
      // A round closes at most 4000 ms after its pass or last choice, inside the 6000 ms that
      // wait_round() allows.
      s.wait_round(r + 1);
      if (c.errors[static_cast<size_t>(r)] < 0) {
        s.driver->advance(450);
        s.tap(s.in_front("pass_button"));
        s.driver->advance(FRAME);
      } else {
        s.play_round(c.errors[static_cast<size_t>(r)]);
        // Goes past the judgement at 500 ms, so the counters hold this round before the loop moves
        // on.
        s.driver->advance(600);
      }
    }
    // A pass in the last round is the tight case: the box comes 3500 ms after it, and one frame
    // has already gone by.
    s.driver->advance(3600);
    EXPECT_EQ(g->num_do_win(), 1) << c.line;
    EXPECT_EQ(g->num_passes() + g->num_wins() + g->num_loses(), 3);
    // Passed and lost rounds are added up as missed: {-1, 0, 1} is one pass and one loss, so 2.
    EXPECT_EQ(s.text_of("winbox_result"), c.line);
    EXPECT_EQ(s.file(sg::BADGES_FILE)["memory2"], c.badge) << c.line;
  }
}

TEST(Memory2Scene, APassInTheLastRoundEndsTheGame3500MsLaterOnce) {
  Memory2 s;
  s.enter(1, 21);
  auto* g = s.game();
  s.play_round(0);
  s.wait_round(2);
  s.play_round(0);
  s.wait_round(3);
  s.watch_pattern();
  s.tap_tile(s.pattern()[0]);  // one chosen, then passed
  s.tap(s.in_front("pass_button"));
  const double t = s.engine->now_ms();
  s.at(t, 500 + F2);
  // The pattern has two tiles and one was already up; the pass must turn up the other and leave
  // the first as it is.
  EXPECT_EQ(s.flipped_count(), 2);
  s.at(t, 3000 + F2);
  EXPECT_EQ(s.flipped_count(), 0);
  s.at(t, 3500 - F2);
  EXPECT_EQ(g->num_do_win(), 0);
  // The last round ends 3500 ms after a pass, where an earlier round takes 4000 to reach the next
  // one.
  s.at(t, 3500 + F2);
  EXPECT_EQ(g->num_do_win(), 1);
  s.driver->advance(400);
  EXPECT_EQ(s.text_of("winbox_result"), "you missed on 1 rounds");
  s.tap(s.in_front("pass_button"));
  s.driver->advance(4000);
  EXPECT_EQ(g->num_do_win(), 1);
}

TEST(Memory2Scene, PassWithConfirmationAsksFirst) {
  Memory2 s(480, 320, played_storage(/*confirm_pass=*/true));
  s.enter(2);
  auto* g = s.game();
  s.tap(s.in_front("pass_button"));
  // The tap only opens the question; the pass is counted when "yes" is tapped, and the 4000 ms to
  // the next round run from there.
  EXPECT_EQ(g->num_passes(), 0);
  EXPECT_EQ(s.text_of("areyousure_line1"), "pass this round");
  s.driver->advance(100);
  s.tap(s.in_front("yes"));
  EXPECT_EQ(g->num_passes(), 1);
  s.driver->advance(4100);
  EXPECT_EQ(g->round_num(), 2);
}

// A touch acts only on the tile it began on: sliding a few points onto the next tile
// before lifting chooses nothing.
TEST(Memory2Scene, ATouchThatEndsOnAnotherTileChoosesNothing) {
  Memory2 s;
  s.enter(15, 3);  // 8 x 8: tiles 27 points apart, hit areas 18 wide
  auto* g = s.game();
  s.watch_pattern();
  const eng::Point a = s.tile_point(1), b = s.tile_point(2);
  // The hit area reaches 9 points to each side, so 8.5 is still on tile 1.
  s.driver->touch("began", a.x + 8.5, a.y);
  s.driver->advance(50);
  // This is a.x + 27 - 8.8 = a.x + 18.2, just inside tile 2 and 9.7 points from where the touch
  // began.
  s.driver->touch("ended", b.x - 8.8, b.y);  // under 10 points on: a tap, but over tile 2
  EXPECT_TRUE(g->chosen().empty());
  EXPECT_EQ(s.flipped_count(), 0);
  // A touch on tile 1 that slides away is no tap; a later touch begun on the board beside
  // tile 1 and lifted over it did not lift tile 1 either.
  s.driver->touch("began", a.x, a.y);
  s.driver->touch("moved", a.x, a.y + 40);
  s.driver->touch("ended", a.x, a.y + 40);
  // Begins 7 points outside tile 1 and lifts 2 points inside it, a move of 9 points, short enough
  // for a tap.
  s.driver->touch("began", a.x - 16, a.y);
  s.driver->advance(50);
  s.driver->touch("ended", a.x - 7, a.y);
  EXPECT_TRUE(g->chosen().empty());
  // A plain tap still works after the odd touches, and none of them has left a tile in the list.
  s.tap_tile(2);
  EXPECT_EQ(g->chosen(), std::vector<int>{2});
}

TEST(Memory2Scene, LeavingMidShowingOrMidJudgementCancelsEverything) {
  for (int stage : {0, 1}) {
    Memory2 s;
    s.enter(10, 5);
    if (stage == 0) {
      s.driver->advance(450);
      s.tap_button();
      // Past the 1150 ms at which the tiles turn up, with the turn down at 4150 ms still pending.
      s.driver->advance(1300);  // the pattern is up
    } else {
      // Three wrong tiles of nine. The loss is judged 500 ms after the last choice; the next
      // round, due 3400 ms after that, is still pending when the game is left.
      s.play_round(3);
      s.driver->advance(700);  // crosses painting, missed tiles about to turn
    }
    s.tap(s.in_front("home_button"));
    s.driver->advance(3000);
    EXPECT_EQ(s.engine->scenes().current_name(), "mainmenu");
    EXPECT_FALSE(s.engine->scenes().get(sg::MEMORY2_SCENE));
    // No check follows: work left over from the removed scene would have to show itself by failing
    // while these 6 seconds run.
    s.driver->advance(6000);
  }
}

TEST(Memory2Scene, WorkoutPlaysAtItsWorkoutLevel) {
  Memory2 s;
  sg::update_game(s.app->storage(), [](json& g) {
    // The two levels lie far apart, so reading the wrong entry would give a board of 2 instead of
    // 8.
    g["wo_diff"]["memory2"] = 14;
    g["pr_diff"]["memory2"] = 1;
  });
  s.app->scene_state.workout = {"memory2", "patterns", "spatial", "memory"};
  // Workout games are counted from 1, so this stands for "memory2", the first name in the list.
  s.app->scene_state.wo_game_num = 1;
  s.engine->scenes().go_to(sg::MEMORY2_SCENE);
  s.driver->advance(5 * FRAME);
  ASSERT_TRUE(s.game());
  EXPECT_EQ(s.game()->level(), 14);
  EXPECT_EQ(s.game()->N(), 8);
  EXPECT_EQ(s.game()->LEN_PATTERNS(), (std::vector<int>{9, 12, 15}));
}

}  // namespace
}  // namespace memory2test
