// The logic game scene on the headless backend, played through touches.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "logic_fixture.h"

namespace logictest {
namespace {

using sg::CX;
using sg::CY;

// enter() has already run 800 ms, so these checks see the board at rest after the first segment's
// slide and turn, not its starting state.
TEST(LogicScene, LevelOneBoardAndPalette) {
  Logic s;
  s.enter(1);
  auto* g = s.game();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->level_info().n, 2);
  ASSERT_EQ(g->balls().size(), 2u);
  EXPECT_EQ(g->balls()[0]->color, "red");
  EXPECT_DOUBLE_EQ(g->balls()[0]->group->x, CX - 25);
  EXPECT_DOUBLE_EQ(g->balls()[1]->group->x, CX + 25);
  EXPECT_DOUBLE_EQ(g->balls()[1]->group->y, CY + 135);
  EXPECT_EQ(g->balls()[0]->sp->sheet_frame(), 1);
  EXPECT_EQ(g->balls()[1]->sp->sheet_frame(), 8);
  // The shadow is placed in the same coordinates as the ball, 13 to its left for a large ball.
  EXPECT_DOUBLE_EQ(g->balls()[0]->sh->x, CX - 25 - 13);
  EXPECT_DOUBLE_EQ(g->balls()[0]->hitarea->radius, 20);
  EXPECT_DOUBLE_EQ(g->balls()[0]->group->alpha, 1);

  EXPECT_EQ(g->round(), 1);
  auto* seg = g->segment_of(1);
  ASSERT_TRUE(seg);
  EXPECT_DOUBLE_EQ(seg->group->x, 0) << "slid in";
  EXPECT_DOUBLE_EQ(seg->sh->x, -6);
  EXPECT_DOUBLE_EQ(seg->sh->y, 3);
  EXPECT_EQ(seg->segment->sequence(), "unspin_2");
  // The sequence name stays set after playing, so the frame is what shows that the turn has
  // reached its end.
  EXPECT_EQ(seg->segment->sheet_frame(), 1) << "turned to face the player";
  EXPECT_EQ(seg->sh_segment->sheet_frame(), 1);
  EXPECT_DOUBLE_EQ(seg->coin_gold->alpha, 0);
  ASSERT_EQ(seg->slots.size(), 2u);
  // The board's centre is at y 145 and the two slot offsets are -40 and 40, which gives 105 and
  // 185.
  EXPECT_DOUBLE_EQ(s.game()->slot_point(0).y, 105);
  EXPECT_DOUBLE_EQ(s.game()->slot_point(1).y, 185);
  EXPECT_FALSE(g->board().locked());
  EXPECT_EQ(s.plays_of(sg::LOGIC_WHOOSH), 1);
  EXPECT_DOUBLE_EQ(g->board().scrollsh()->alpha, 1);
  EXPECT_EQ(g->board().group().x, 240);
  EXPECT_EQ(g->board().group().y, 145);
}

// The drags ask for far more than the bounds allow: 240 - 500 is held at 25, then 25 + 670 at 455.
// The vertical part of the finger's path has no effect on the board.
TEST(LogicScene, BoardWithOneSegmentDragsBetweenItsBounds) {
  Logic s;
  s.enter(1);
  s.drag({300, 60}, {-200, 70});
  EXPECT_DOUBLE_EQ(s.game()->board().position(), 25);
  EXPECT_DOUBLE_EQ(s.game()->board().group().y, 145);
  s.drag({30, 60}, {700, 50});
  EXPECT_DOUBLE_EQ(s.game()->board().position(), 455);
  EXPECT_DOUBLE_EQ(s.game()->board().shadow().x, 455);
}

// One guess against a set code, with the coins it should earn; the code and guess must be as long
// as the level's N.
struct ScoreCase {
  int level;
  std::vector<std::string> code, guess;
  int gold, silver;
};

class LogicScoring : public ::testing::TestWithParam<ScoreCase> {};

// The coins of a played guess show its score, and the next segment slides in.
TEST_P(LogicScoring, CoinsShowTheScore) {
  const ScoreCase c = GetParam();
  Logic s;
  s.enter(c.level, c.code);
  // The 1000 ms cover the landing, the turning of the coins and the slide of the next segment; the
  // checks below need these finished.
  s.guess(c.guess, 1000);
  auto* seg = s.game()->segment_of(1);
  EXPECT_EQ(s.slot_colours(1), c.guess);
  EXPECT_EQ(seg->coin_gold->sequence(), "unflip_" + std::to_string(c.gold));
  EXPECT_EQ(seg->coin_silver->sequence(), "unflip_" + std::to_string(c.silver));
  // One gold rests on frame 3 * 1 + 1 = 4 and two silver on 3 * 2 + 1 = 7.
  EXPECT_EQ(seg->coin_gold->sheet_frame(), 3 * c.gold + 1) << "turned to its face";
  EXPECT_EQ(seg->coin_silver->sheet_frame(), 3 * c.silver + 1);
  EXPECT_DOUBLE_EQ(seg->sh_coin_gold->alpha, 1);
  EXPECT_EQ(s.game()->round(), 2);
  // The board moves 50 left per round, 240 - 50 = 190, and segment 2 lies at 50 within it, so its
  // slots are again at x 240.
  EXPECT_DOUBLE_EQ(s.game()->board().position(), 190);
  ASSERT_TRUE(s.game()->segment_of(2));
  EXPECT_DOUBLE_EQ(s.game()->segment_of(2)->group->x, 50);
  EXPECT_DOUBLE_EQ(s.game()->slot_point(0).x, 240) << "the new segment rests at the screen's centre";
  // Every ball of the guess is settled for good; touching one drags the board.
  for (const auto& slot : seg->slots) EXPECT_TRUE(slot.ball.lock()->permaLOCK);
  const eng::Point p = seg->slots[0].ball.lock()->group->local_to_content({0, 0});
  s.drag(p, {p.x + 40, p.y - 30});
  // The 40 to the right moves the board from 190 to 230, and the 30 upwards is dropped.
  EXPECT_DOUBLE_EQ(s.game()->board().position(), 230);
  EXPECT_EQ(s.slot_colours(1), c.guess);
}

INSTANTIATE_TEST_SUITE_P(
    Guesses, LogicScoring,
    ::testing::Values(ScoreCase{2, {"red", "red", "blue"}, {"red", "blue", "red"}, 1, 2},
                      ScoreCase{2, {"red", "blue", "blue"}, {"blue", "blue", "blue"}, 2, 0},
                      ScoreCase{4, {"red", "fern", "blue", "yellow"}, {"yellow", "blue", "fern", "red"}, 0, 4}));

// put() runs just four frames, so the second drop is followed by the checks while its ball is
// still flying. Fern, red against red, fern earns two silver and opens round 2; the right guess
// there wins, and the round stays at 2 because a win opens no new segment.
TEST(LogicScene, AGuessIsScoredTheMomentItsLastBallDrops) {
  Logic s;
  s.enter(1, {"red", "fern"});
  s.put("fern", 0);
  s.put("red", 1);
  EXPECT_EQ(s.game()->round(), 2) << "before the last ball has landed";
  EXPECT_TRUE(s.game()->segment_of(1)->slots[1].ball.lock()->LOCK);
  s.driver->advance(1000);
  s.put("red", 0);
  s.put("fern", 1);
  EXPECT_TRUE(s.game()->won());
  EXPECT_EQ(s.game()->round(), 2);
}

// The three points miss the column in different ways: 28 to the right of its centre, 105 above it,
// and far to the left. The ball must be home and unlocked before the next pass of the loop can
// lift it again.
TEST(LogicScene, ABallDroppedOffTheColumnFliesBackToThePalette) {
  Logic s;
  s.enter(1);
  auto ball = s.game()->balls()[0];
  for (eng::Point at : {eng::Point{268, 110}, eng::Point{240, 40}, eng::Point{120, 150}}) {
    s.drop("red", at);
    EXPECT_TRUE(ball->LOCK);
    EXPECT_FALSE(ball->slot);
    // The flight home is given 200 ms plus two steps of 300 ms, with 50 ms to spare.
    s.driver->advance(200 + 2 * 300 + 50);
    EXPECT_DOUBLE_EQ(ball->group->x, CX - 25);
    EXPECT_DOUBLE_EQ(ball->group->y, CY + 135);
    EXPECT_FALSE(ball->LOCK);
    EXPECT_FALSE(ball->removed) << "a palette ball stays";
    EXPECT_EQ(s.free_balls("red"), 1);
  }
  EXPECT_EQ(s.plays_of(sg::LOGIC_PLOP), 0);
}

// The nearest slot is chosen first and then found taken; there is no second choice among the free
// ones. The drop is 5 right and 10 below the top slot's centre, well nearer to it than to the
// next.
TEST(LogicScene, ATakenNearestSlotSendsTheBallBackEvenWithAFreeOne) {
  Logic s;
  s.enter(2, {"blue", "blue", "blue"});
  s.put("red", 0);
  s.driver->advance(700);
  const eng::Point top = s.game()->slot_point(0);
  s.drop("fern", {top.x + 5, top.y + 10});
  auto fern = s.game()->balls().back();
  s.driver->advance(50);
  EXPECT_EQ(s.slot_colours(1), (std::vector<std::string>{"red", "", ""}));
  // The returning fern counts as free while it is still on its way.
  EXPECT_EQ(s.free_balls("fern"), 1);
  s.driver->advance(1000);
  // Fern is the second of three colours, so its home is the middle of the palette.
  EXPECT_EQ(s.game()->free_ball("fern")->orig_x, CX);
}

// Once a ball has landed in a slot, a replacement takes its place in the palette. When it is later
// pulled out it therefore has no place to return to: it flies home, is removed, and the palette
// still holds one ball of each colour.
TEST(LogicScene, ABallTakenOutOfItsSlotFliesHomeAndGoes) {
  Logic s;
  s.enter(2, {"blue", "blue", "blue"});
  s.put("red", 1);
  s.driver->advance(700);
  // lock() gives a shared pointer that keeps the ball object alive, so its flags can still be read
  // after the game has removed it.
  auto red = s.game()->segment_of(1)->slots[1].ball.lock();
  ASSERT_TRUE(red);
  EXPECT_TRUE(red->everslot);
  EXPECT_EQ(s.game()->balls().size(), 4u) << "a new red waits in the palette";
  EXPECT_DOUBLE_EQ(red->hitarea->radius, 17);
  EXPECT_EQ(s.plays_of(sg::LOGIC_PLOP), 1);
  s.drag(s.centre_of(*red), {400, 150});
  EXPECT_EQ(s.slot_colours(1), (std::vector<std::string>{"", "", ""}));
  s.driver->advance(200 + 2 * 300 + 50);
  EXPECT_TRUE(red->removed);
  EXPECT_TRUE(red->color.empty());
  EXPECT_TRUE(red->group->is_removed());
  for (const std::string c : {"red", "fern", "blue"}) EXPECT_EQ(s.free_balls(c), 1) << c;
}

// Lifting a ball empties its slot at once, so it can be dropped back on its own slot without
// finding it taken. Moving it does not ask for another replacement, since the first landing
// already brought one.
TEST(LogicScene, ABallMovesFromSlotToSlotAndBack) {
  Logic s;
  s.enter(2, {"blue", "blue", "blue"});
  s.put("fern", 0);
  s.driver->advance(700);
  auto fern = s.game()->segment_of(1)->slots[0].ball.lock();
  s.drag(s.centre_of(*fern), s.game()->slot_point(2));
  s.driver->advance(1200);
  EXPECT_EQ(s.slot_colours(1), (std::vector<std::string>{"", "", "fern"}));
  EXPECT_EQ(fern->slot, 2);
  EXPECT_EQ(s.free_balls("fern"), 1) << "no second replacement";
  const eng::Point own = s.game()->slot_point(2);
  // The drop is 8 and 12 off the centre, and the ball must still settle exactly on it.
  s.drag(s.centre_of(*fern), {own.x + 8, own.y - 12});
  s.driver->advance(700);
  EXPECT_EQ(s.slot_colours(1), (std::vector<std::string>{"", "", "fern"}));
  EXPECT_DOUBLE_EQ(s.centre_of(*fern).x, own.x);
  EXPECT_DOUBLE_EQ(s.centre_of(*fern).y, own.y);
}

TEST(LogicScene, OnlyTheLiftedBallFollowsTheFinger) {
  Logic s;
  s.enter(1);
  auto red = s.game()->balls()[0], fern = s.game()->balls()[1];
  // Red ends on fern's palette place, which is outside the column, so it flies home; fern must
  // neither be picked up on the way nor pushed aside.
  s.drag(s.centre_of(*red), s.centre_of(*fern));  // over the other ball, then let go there
  EXPECT_DOUBLE_EQ(fern->group->x, CX + 25);
  s.driver->advance(600);
  EXPECT_DOUBLE_EQ(red->group->x, CX - 25);
}

// Times are counted from t, just after the winning drop. The wave starts 800 ms later, and its
// first ball, slot 1 of the newest round, waits another 150 * (0 + 1) = 150 ms. The game ends
// about 2500 ms after t, checked from 20 ms before to 300 ms after.
TEST(LogicScene, AWinEndsOnceAfterTheBounce) {
  Logic s;
  s.enter(2, {"red", "fern", "blue"});
  s.guess({"blue", "blue", "blue"}, 1000);
  s.put("red", 0);
  s.put("fern", 1);
  const double t0 = s.engine->now_ms();
  s.put("blue", 2);
  const double t = s.engine->now_ms();
  EXPECT_TRUE(s.game()->won());
  EXPECT_EQ(s.game()->round(), 2);
  EXPECT_EQ(s.game()->segment_of(2)->coin_gold->sequence(), "unflip_3");
  // The tap falls in the gap between the win and its result box, where a pass must not change the
  // outcome.
  s.tap(s.in_front("pass_button"));
  s.advance_to(t + 800 + 150 + 5);
  auto first = s.game()->segment_of(2)->slots[0].ball.lock();
  EXPECT_EQ(first->sh->sequence(), "winbounce");
  EXPECT_LT(t - t0, 300);
  s.advance_to(t + 2500 - 20);
  EXPECT_EQ(s.game()->num_do_win(), 0);
  s.advance_to(t + 2500 + 300);
  EXPECT_EQ(s.game()->num_do_win(), 1);
  EXPECT_FALSE(s.game()->passed()) << "the pass after the win did nothing";
  EXPECT_EQ(s.text_of("winbox_result"), "you won after 2 rounds!");
  // 6 bounce plops (2 rounds of 3) besides the 6 landings
  EXPECT_EQ(s.plays_of(sg::LOGIC_PLOP), 12);
  // More time passes so that a second ending, had one been scheduled, would show in the count.
  s.driver->advance(3000);
  EXPECT_EQ(s.game()->num_do_win(), 1);
}

TEST(LogicScene, WonInTheFirstRound) {
  Logic s;
  s.enter(1, {"fern", "fern"});
  // The second fern is lifted straight after the first is dropped, with no wait between, so its
  // replacement must be in the palette by then. The settling time covers the 2500 ms up to the
  // result.
  s.guess({"fern", "fern"}, 2500 + 400);
  EXPECT_EQ(s.text_of("winbox_result"), "you won after 1 round!");
}

// The pass puts the code into the current segment, here round 2 with a blue already in slot 0,
// which gives way to yellow. The coins show four gold and no silver as for a right guess, but the
// game counts as passed.
TEST(LogicScene, ThePassRevealsTheCodeOnce) {
  Logic s;
  s.enter(4, {"yellow", "black", "black", "red"});
  s.guess({"red", "red", "red", "red"}, 1000);
  s.put("blue", 0);
  s.driver->advance(700);
  const double t = s.engine->now_ms();
  s.tap(s.in_front("pass_button"));
  EXPECT_TRUE(s.game()->passed());
  EXPECT_EQ(s.slot_colours(2), (std::vector<std::string>{"yellow", "black", "black", "red"}));
  auto* seg = s.game()->segment_of(2);
  EXPECT_EQ(seg->coin_gold->sequence(), "unflip_4");
  EXPECT_EQ(seg->coin_silver->sequence(), "unflip_0");
  // No ball can be lifted now.
  auto pal = s.game()->free_ball("black");
  ASSERT_TRUE(pal);
  const eng::Point from = s.centre_of(*pal);
  // After the pass the palette still shows its balls, but a drag to a slot must leave them where
  // they are.
  s.drag(from, s.game()->slot_point(0));
  EXPECT_DOUBLE_EQ(s.centre_of(*pal).x, from.x);
  s.advance_to(t + 50 + 2000 - 20);
  EXPECT_EQ(s.game()->num_do_win(), 0);
  s.advance_to(t + 50 + 2000 + 300);
  EXPECT_EQ(s.game()->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed after 2 rounds");
  // The first logic count stays 0: a pass earns nothing towards it.
  EXPECT_EQ(s.file(sg::BADGES_FILE)["logic_count"][0], 0);
  // Revealing a second time, now from code and not the button, must not end the game again.
  s.game()->reveal_code();
  s.driver->advance(2500);
  EXPECT_EQ(s.game()->num_do_win(), 1);
}

TEST(LogicScene, PassedInTheFirstRound) {
  Logic s;
  s.enter(1, {"red", "red"});
  s.tap(s.in_front("pass_button"));
  s.driver->advance(2400);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed after 1 round");
}

// The pass settles what is under way first: a ball still flying into its hole lands at
// once (and goes with the guess it was part of), a ball held by the finger goes home.
TEST(LogicScene, ThePassSettlesFlyingAndHeldBallsFirst) {
  Logic s;
  s.enter(3, {"red", "fern", "blue"});
  s.put("fern", 0);
  // There is no wait after put(), so this fern is already in its slot yet still locked in flight.
  auto flying = s.game()->segment_of(1)->slots[0].ball.lock();
  ASSERT_TRUE(flying && flying->LOCK);
  auto held = s.game()->free_ball("yellow");
  const eng::Point from = s.centre_of(*held);
  // The touch is left open on purpose: the pass has to come while the finger still holds the
  // yellow ball.
  s.driver->touch("began", from.x, from.y);
  s.driver->touch("moved", from.x, from.y - 100);
  const int plops = s.plays_of(sg::LOGIC_PLOP);
  EXPECT_TRUE(s.game()->reveal_code());
  // The flying fern belongs to the guess that the code replaces, so it is removed; the held yellow
  // belongs to the palette and stays.
  EXPECT_TRUE(flying->removed);
  EXPECT_FALSE(held->removed);
  EXPECT_DOUBLE_EQ(s.centre_of(*held).y, from.y) << "home at once";
  EXPECT_FALSE(held->LOCK);
  // The finger goes on and lifts: nothing follows it.
  s.driver->touch("moved", from.x - 50, from.y - 150);
  // The finger's remaining events arrive after the ball was taken from it and must not move it
  // again.
  s.driver->touch("ended", from.x - 50, from.y - 150);
  EXPECT_DOUBLE_EQ(s.centre_of(*held).y, from.y);
  s.driver->advance(3000);
  EXPECT_EQ(s.plays_of(sg::LOGIC_PLOP), plops) << "the removed ball never lands";
  EXPECT_EQ(s.slot_colours(1), (std::vector<std::string>{"red", "fern", "blue"}));
  EXPECT_EQ(s.game()->num_do_win(), 1);
}

// N is 8 here, above the limit of 6 for large balls. The index i counts from 0, so even values of
// i are the odd colour numbers, which take the lower line at CY + 140.
TEST(LogicScene, SmallBallsAndTenColoursOnTheHardestLevel) {
  Logic s;
  s.enter(15);
  auto* g = s.game();
  ASSERT_EQ(g->balls().size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    const auto& b = g->balls()[i];
    EXPECT_FALSE(b->large);
    EXPECT_DOUBLE_EQ(b->group->x, CX - 139.5 + 31.0 * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(b->group->y, (i % 2 == 0) ? CY + 140 : CY + 122) << i;
    EXPECT_EQ(b->sp->sheet.path, sg::LOGIC_BALL_SMALL);
    EXPECT_DOUBLE_EQ(b->hitarea->radius, 19);
    EXPECT_DOUBLE_EQ(b->sh->x, b->group->x - 9);
  }
  EXPECT_EQ(g->segment_of(1)->slots.size(), 8u);
  EXPECT_EQ(g->segment_of(1)->segment->sequence(), "unspin_8");
}

// The scene is entered by hand because enter() would set a plain level once more. The workout's 12
// must win over the plain 1, and level 12 has N 7.
TEST(LogicScene, TheWorkoutLevelIsTaken) {
  Logic s;
  s.set_level(1);
  s.set_level(12, true);
  s.engine->scenes().go_to(sg::LOGIC_SCENE);
  s.driver->advance(700);
  EXPECT_EQ(s.game()->level(), 12);
  EXPECT_EQ(s.game()->level_info().n, 7);
}

// Round 31 brings back the segment of round 1; the board still counts every round.
TEST(LogicScene, ThirtyFiveRoundsReuseTheSegments) {
  // Thirty segments serve any number of rounds, so round r shares the one of round r - 30. What it
  // held from the earlier round is cleared before it is used again.
  Logic s;
  s.enter(1, {"fern", "fern"});
  for (int r = 1; r <= 34; ++r) s.guess({"red", "red"}, 700);
  auto* g = s.game();
  EXPECT_EQ(g->round(), 35);
  EXPECT_EQ(g->num_segments_made(), 30);
  EXPECT_EQ(g->board().count(), 35);
  for (int r = 31; r <= 35; ++r) EXPECT_EQ(g->segment_of(r), g->segment_of(r - 30)) << r;
  // A reused segment moves to its new round's place on the board, 50 * (31 - 1) = 1500, and not
  // back to 0.
  EXPECT_DOUBLE_EQ(g->segment_of(31)->group->x, 50 * 30);
  EXPECT_EQ(s.slot_colours(1), (std::vector<std::string>{"red", "red"})) << "round 31's balls";
  EXPECT_EQ(s.slot_colours(5), (std::vector<std::string>{"", ""})) << "round 35's segment, emptied";
  EXPECT_DOUBLE_EQ(g->segment_of(35)->coin_gold->alpha, 0);
  int live = 0;
  for (const auto& b : g->balls()) live += !b->removed;
  // After 34 guesses, 29 segments hold two balls each, the one for round 35 is empty, and the
  // palette has two: 58 + 2 = 60.
  EXPECT_EQ(live, 2 * 29 + 2) << "the balls of rounds 1 to 5 went with their segments";
  // The board can be dragged back to where the first rounds were.
  EXPECT_DOUBLE_EQ(g->board().position(), 240 - 50 * 34);
  s.drag({100, 60}, {2100, 60});
  // From 240 - 1700 = -1460 the first drag asks for 540 and is held at 455. The second asks for
  // 455 - 2300 and is held at 25 - 1700, so the left bound follows the count of rounds and not of
  // segments.
  EXPECT_DOUBLE_EQ(g->board().position(), 455);
  s.drag({400, 60}, {-1900, 60});
  EXPECT_DOUBLE_EQ(g->board().position(), 25 - 50 * 34);
  const int before = s.plays_of(sg::LOGIC_PLOP);
  // The board is still at its left bound, with the newest segment at x 25. slot_point() follows
  // the board, so the guess is dropped there and must be accepted.
  s.guess({"fern", "fern"}, 0);
  EXPECT_TRUE(g->won());
  // The last ball of the wave is round 1, slot 2: 150 * (34 + 2) = 150 * 36 ms after the first 800
  // ms. The last 500 ms leave room for the result box.
  s.driver->advance(800 + 150 * 36 + 500);
  EXPECT_EQ(g->num_do_win(), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you won after 35 rounds!");
  // Two landings and the wave: every round's segment, the reused ones once per round.
  EXPECT_EQ(s.plays_of(sg::LOGIC_PLOP) - before, 2 + 2 * 35);
}

// Leaving in the middle of everything: balls flying, a segment sliding in, coins turning.
TEST(LogicScene, LeavingMidAnimationLeavesNothingRunning) {
  // The four waits stop the game at different points after the last drop, from the first moment to
  // late in the scoring and slide.
  for (double wait : {0.0, 90.0, 250.0, 650.0}) {
    Logic s;
    s.enter(2, {"blue", "blue", "blue"});
    s.put("red", 0);
    s.put("fern", 1);
    auto held = s.game()->free_ball("blue");
    // The blue ball's place is noted before it is dropped and serves later as a point for the
    // finger to move over.
    const eng::Point from = s.centre_of(*held);
    s.put("blue", 2);
    s.driver->advance(wait);
    auto b = s.game()->free_ball("red");
    const eng::Point f = s.centre_of(*b);
    s.driver->touch("began", f.x, f.y);
    s.driver->touch("moved", from.x, from.y - 80);
    // The scene changes with a finger still down on a ball; the 3000 ms then let leftover timers
    // come due, and the touch ends after the game is gone.
    s.engine->scenes().go_to("mainmenu");
    s.driver->advance(3000);
    s.driver->touch("ended", from.x, from.y - 80);
    EXPECT_EQ(s.engine->scenes().current_name(), "mainmenu");
    EXPECT_FALSE(s.engine->scenes().get(sg::LOGIC_SCENE)) << "the menu removed the game";
  }
}

}  // namespace
}  // namespace logictest

namespace logictest {
namespace {

// Every sheet the scene draws from has the size its frame grid expects, at 1x.
TEST(LogicScene, EverySheetMatchesItsFrameGrid) {
  // Level 1 uses the large balls and level 15 the small ones, so the two together cover both ball
  // sheets.
  for (int level : {1, 15}) {
    Logic s;
    s.enter(level);
    // The guess is all red at the level's own length, so the segment, coins and shadows are
    // checked after a round has been scored.
    s.guess(std::vector<std::string>(static_cast<size_t>(s.game()->level_info().n), "red"), 700);
    auto* seg = s.game()->segment_of(1);
    auto* ball = s.game()->balls().front().get();
    for (eng::Sprite* sp : {seg->segment.get(), seg->sh_segment.get(), seg->coin_gold.get(), seg->coin_silver.get(),
                            seg->sh_coin_gold.get(), ball->sp.get(), ball->sh.get()}) {
      const eng::SpriteSheet& sh = sp->sheet;
      SDL_Surface* img = IMG_Load((std::string(SERENIGMA_RUNTIME_DIR) + "/" + sh.path).c_str());
      ASSERT_TRUE(img) << sh.path;
      EXPECT_EQ(img->w, sh.sheet_w) << sh.path;
      EXPECT_EQ(img->h, sh.sheet_h) << sh.path;
      const int cols = sh.sheet_w / sh.frame_w, rows = sh.sheet_h / sh.frame_h;
      // Multiplying back catches a frame width that does not divide the sheet: 100 / 30 gives 3
      // columns and 90, not 100.
      EXPECT_EQ(cols * sh.frame_w, sh.sheet_w) << sh.path;
      EXPECT_GE(cols * rows, sh.num_frames) << sh.path;
      EXPECT_DOUBLE_EQ(sp->w, sh.frame_w) << sh.path << ": drawn at its frame size";
      // IMG_Load hands the surface to the caller, so it is freed at the end of each pass.
      SDL_FreeSurface(img);
    }
  }
}

}  // namespace
}  // namespace logictest
