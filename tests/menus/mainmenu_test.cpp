/*
 * Checks the main menu in two stages: first the pure functions that draw a workout, place tiles,
 * choose the start prompt and clamp the scroll offset, then the whole app running headless. The
 * scene tests start a Launch, move its simulated clock and tap, then read the outcome from the
 * current scene, the shared scene state and the recorded sounds, alerts and analytics events. at()
 * counts from the moment the menu showed, whereas advance() counts from now, so the order of the
 * steps matters. Events are mostly checked a frame or two either side of their due time. The last
 * test writes screenshots and checks little beyond their being saved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "app/audio.h"
#include "app/catalog.h"
#include "app/state_files.h"
#include "menus/mainmenu.h"
#include "menus/mainmenu_tiles.h"
#include "menus/mainmenu_workout.h"
#include "tests/menus/menu_fixture.h"

namespace {

using menutest::Launch;
using nlohmann::json;

// One simulated frame, about 16.7 ms. A timer due at some moment is seen at the next frame, so the
// tests look a frame early for "not yet" and a frame or two late for "done".
constexpr double FRAME = 1000.0 / 60;

// ---- pure pieces

TEST(DrawWorkout, ScriptedPicksSkipRepeatsAndKeepDrawingOrder) {
  // The numbers are 1-based places in ALL_GAMES: 3 is spatial, 7 logic, 1 shapes and 11 sets. The
  // second 3 and the second 7 are repeats and get skipped, so four games use up all six numbers.
  sg::ScriptedRandom rng({3, 3, 7, 1, 7, 11});
  auto drawn = sg::draw_workout(4, rng, sg::ALL_GAMES);
  EXPECT_EQ(drawn, (std::vector<std::string>{"spatial", "logic", "shapes", "sets"}));
  EXPECT_EQ(rng.ints_left(), 0u);
}

TEST(DrawWorkout, AlwaysFourDifferentGamesAndNeverMoreThanTheListHolds) {
  // A fixed seed makes the 200 draws the same on every run, so a failure can be repeated. Putting
  // a draw into a set drops duplicates; a size of 4 therefore proves four different games.
  sg::SeededRandom rng(7);
  for (int i = 0; i < 200; ++i) {
    auto d = sg::draw_workout(4, rng, sg::ALL_GAMES);
    ASSERT_EQ(d.size(), 4u);
    std::set<std::string> s(d.begin(), d.end());
    EXPECT_EQ(s.size(), 4u);
  }
  // Asking for four from a list of two must stop at two. Since repeats are skipped, a draw that
  // insisted on four different games would never end here.
  EXPECT_EQ(sg::draw_workout(4, rng, {"shapes", "sets"}).size(), 2u);
  EXPECT_TRUE(sg::draw_workout(4, rng, {}).empty());
}

// Odd positions stand at x 50 and even ones at 150, with rows 100 apart from 45 down. Position 8
// is the right tile of the fourth row: y = 45 + 3 * 100 = 345. Position 11 starts the sixth row:
// 45 + 500 = 545.
TEST(TilePlace, TwoToARowSetsAlone) {
  struct Case { int pos; double x, y; };
  for (auto c : std::vector<Case>{{1, 50, 45}, {2, 150, 45}, {3, 50, 145}, {8, 150, 345}, {10, 150, 445}, {11, 50, 545}}) {
    auto p = sg::tile_place(c.pos);
    EXPECT_EQ(p.x, c.x) << c.pos;
    EXPECT_EQ(p.y, c.y) << c.pos;
  }
}

TEST(StartPrompt, Table) {
  using sg::StartPrompt;
  // `seen` counts the menu showings already dealt with and `plays` the launches of the app. Help
  // needs exactly 0 and 1; the rating needs exactly 1 and 4 and an app not yet rated. The
  // neighbouring rows pin both down as exact matches, not thresholds: 5 plays no longer ask.
  struct Case { int seen, plays; bool rated; StartPrompt want; };
  const std::vector<Case> cases = {
      {0, 1, false, StartPrompt::Help}, {1, 1, false, StartPrompt::None}, {2, 1, false, StartPrompt::None},
      {0, 4, false, StartPrompt::None}, {1, 4, false, StartPrompt::Rate}, {2, 4, false, StartPrompt::None},
      {1, 4, true, StartPrompt::None},  {0, 2, false, StartPrompt::None}, {1, 5, false, StartPrompt::None}};
  for (const auto& c : cases)
    EXPECT_EQ(sg::start_prompt(c.seen, c.plays, c.rated), c.want) << c.seen << " " << c.plays << " " << c.rated;
}

TEST(ColumnOffset, ClampedIntoTheColumn) {
  // The lowest offset is the visible height less the content's: with 320 visible it is -280, which
  // fits content 600 high. Offsets above 0 become 0, and so does NaN, which needs care because
  // every ordered comparison with it is false.
  EXPECT_EQ(sg::clamp_column_offset(-5000, 320), -280);
  EXPECT_EQ(sg::clamp_column_offset(40, 320), 0);
  EXPECT_EQ(sg::clamp_column_offset(-120, 320), -120);
  EXPECT_EQ(sg::clamp_column_offset(-10, 700), 0);  // a column taller than its content
  EXPECT_EQ(sg::clamp_column_offset(std::nan(""), 320), 0);
}

TEST(TileFrames, Sequences) {
  // The expected lists are built by hand, not taken from the code under test. logic runs 1 to 16
  // and repeats 15 and 16, which makes 18 frames; memory2 shows 8 and then 48 down to 9, so 1 + 40
  // = 41.
  std::vector<int> logic, wordshapes = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 3, 2, 1, 2, 1}, memory2 = {8}, words;
  for (int i = 1; i <= 16; ++i) logic.push_back(i);
  logic.insert(logic.end(), {15, 16});
  for (int i = 48; i >= 9; --i) memory2.push_back(i);
  for (int i = 1; i <= 21; ++i) words.push_back(i);
  words.push_back(1);
  EXPECT_EQ(sg::tile_frames("logic"), logic);
  EXPECT_EQ(sg::tile_frames("wordshapes"), wordshapes);
  EXPECT_EQ(sg::tile_frames("memory2"), memory2);
  EXPECT_EQ(memory2.size(), 41u);
  EXPECT_EQ(sg::tile_frames("words"), words);
  // A game without a frame animation gives an empty list, not an error.
  EXPECT_TRUE(sg::tile_frames("patterns").empty());
}

TEST(TileIcons, PartsAndRestingState) {
  for (const auto& g : sg::ALL_GAMES) {
    // The second argument asks for an icon marked inert, the kind that the workout popup shows.
    auto icon = sg::make_tile_icon(g, true);
    ASSERT_TRUE(icon) << g;
    EXPECT_EQ(icon->name, sg::icon_field(g));
    EXPECT_TRUE(icon->props.value("inert", false));
  }
  // An unknown game name yields a null icon, so callers can test the result.
  EXPECT_FALSE(sg::make_tile_icon("chess"));
  auto logic = sg::make_tile_icon("logic");
  auto sp = std::dynamic_pointer_cast<eng::Sprite>(logic->find("tower_al"));
  auto sh = std::dynamic_pointer_cast<eng::Sprite>(logic->find("tower_sh"));
  ASSERT_TRUE(sp && sh);
  EXPECT_EQ(sp->sheet.path, "graphics/mmind/icon_mmind.sprite.72.png");
  EXPECT_EQ(sp->sequences.at(0).frames, sg::tile_frames("logic"));
  // Both sprites must run through the same frames, or the two layers of the icon would drift apart
  // while it plays.
  EXPECT_EQ(sh->sequences.at(0).frames, sg::tile_frames("logic"));
  EXPECT_EQ(sh->x, -7);
  EXPECT_EQ(sh->y, 6);
  auto numbers = sg::make_tile_icon("numbers");
  // This is the resting state that the tap animation has to return to; a later test plays the
  // cycle and compares against the same alphas.
  EXPECT_EQ(numbers->find("plus")->alpha, 1);
  EXPECT_EQ(numbers->find("plus_sh")->alpha, 0.7);
  EXPECT_EQ(numbers->find("minus")->alpha, 0);
  EXPECT_EQ(sg::tile_sound("logic").path, "sound/wood_knock.mp3");
}

// ---- the scene on the headless app

TEST(MainMenu, TilesComeRowByRowAtTheirPlaces) {
  Launch l;
  ASSERT_TRUE(l.menu);
  // Tiles are built over several frames. Shortly after 10 ms the first row exists but spatial,
  // third in the list and so in the second row, does not.
  l.at(5);
  EXPECT_EQ(l.menu->tile("shapes"), nullptr);
  l.at(10 + 2 * FRAME);
  ASSERT_TRUE(l.menu->tile("shapes"));
  EXPECT_FALSE(l.menu->tile("spatial"));
  l.at(800);
  const auto& games = sg::ALL_GAMES;
  for (size_t i = 0; i < games.size(); ++i) {
    eng::Group* t = l.menu->tile(games[i]);
    ASSERT_TRUE(t) << games[i];
    auto p = sg::tile_place(static_cast<int>(i) + 1);
    EXPECT_EQ(t->x, p.x) << games[i];
    EXPECT_EQ(t->y, p.y) << games[i];
    EXPECT_EQ(l.icon_of(games[i])->alpha, 0) << games[i];
  }
  EXPECT_EQ(l.menu->tile("sets")->x, 50);
  EXPECT_EQ(l.menu->tile("sets")->y, 545);
  // The icons stay transparent until 850 ms and then fade in for 300 ms, so they are fully opaque
  // from 1150 ms on.
  l.at(850 + 300 + 2 * FRAME);
  for (const auto& g : games) EXPECT_DOUBLE_EQ(l.icon_of(g)->alpha, 1) << g;
}

TEST(MainMenu, TapBeforeTheRevealDoesNothingAfterItLaunches) {
  Launch l;
  l.at(500);
  auto p = l.tile_point("shapes");
  // Start-up may already have played sounds, so the count is compared before and after the tap
  // instead of being expected to be 0.
  const size_t plays = l.audio().plays.size();
  l.driver->tap(p.x, p.y);
  EXPECT_EQ(l.audio().plays.size(), plays);
  EXPECT_FALSE(l.menu->shared().launch_locked);
  l.at(900);
  l.driver->tap(p.x, p.y, 1);
  EXPECT_EQ(l.plays_of("sound/chime3.mp3"), 1);
  EXPECT_TRUE(l.menu->shared().launch_locked);
  // The tap at 900 ms sets the lock at once, but the scene changes only after the 660 ms launch
  // delay of shapes, at 1560 ms.
  l.at(900 + 660 + 2 * FRAME);
  EXPECT_EQ(l.current(), "gamescreen_tangram");
}

TEST(MainMenu, LaunchDelaysOfEveryTile) {
  const std::map<std::string, double> delays = {
      {"shapes", 660},  {"patterns", 860},   {"spatial", 860}, {"memory", 660},   {"words", 760},  {"numbers", 860},
      {"logic", 660},   {"wordshapes", 660}, {"planning", 1260}, {"memory2", 1260}, {"sets", 960}};
  for (const auto& [game, delay] : delays) {
    EXPECT_EQ(sg::launch_delay_ms(game), delay) << game;
    Launch l;
    l.at(900);
    // A leftover workout is planted first. Tapping a single tile is practice and must clear it at
    // the tap itself, before the game opens.
    l.app->scene_state.workout = {"shapes", "sets", "logic", "words"};
    eng::Group* icon = l.icon_of(game);
    ASSERT_TRUE(icon) << game;
    const double tap = l.engine->now_ms();
    l.engine->dispatch_tap(*icon);
    EXPECT_TRUE(l.app->scene_state.workout.empty()) << game;  // practice
    // Time already spent since the tap is taken off, so this stops one frame short of the delay.
    // For 660 ms that is about 643 ms after the tap, still in the menu; two more frames reach
    // about 677 ms, in the game.
    l.engine->advance(delay - FRAME - (l.engine->now_ms() - tap));
    EXPECT_EQ(l.current(), "mainmenu") << game;
    l.engine->advance(2 * FRAME);
    EXPECT_EQ(l.current(), sg::WO_MAP.at(game)) << game;
  }
}

TEST(MainMenu, SecondTileDuringALaunchNeitherAnimatesNorSounds) {
  Launch l;
  l.at(900);
  l.engine->dispatch_tap(*l.icon_of("memory"));
  // This tap comes at the same instant as the first, so it is the launch lock set by memory that
  // has to stop it, not a delay.
  l.engine->dispatch_tap(*l.icon_of("logic"));
  l.at(900 + 300);
  EXPECT_EQ(l.plays_of("sound/flip_card2.mp3"), 2);  // at the tap and 200 ms later
  EXPECT_EQ(l.plays_of("sound/wood_knock.mp3"), 0);
  auto logic_sprite = std::dynamic_pointer_cast<eng::Sprite>(l.icon_of("logic")->find("tower_al"));
  EXPECT_FALSE(logic_sprite->is_playing());
  l.at(900 + 660 + 2 * FRAME);
  EXPECT_EQ(l.current(), "gamescreen_concentration");
}

TEST(MainMenu, WorkoutFromTapToFirstGame) {
  Launch l;
  // The same script as in the drawing test, so the workout is spatial, logic, shapes, sets. It
  // must be in place before the tap, because the draw takes its numbers from here.
  l.app->rng = std::make_unique<sg::ScriptedRandom>(std::vector<int>{3, 3, 7, 1, 7, 11});
  l.at(900);
  eng::Group* gsil = l.menu->workout_tile();
  ASSERT_TRUE(gsil);
  auto hit = gsil->find("gsil_hit");
  auto p = hit->local_to_content({0, 0});
  const double tap = l.engine->now_ms();
  l.driver->tap(p.x, p.y, 1);
  l.driver->tap(p.x, p.y, 1);  // a second quick tap: one popup, one draw
  EXPECT_EQ(l.plays_of("sound/sparkle_long.mp3"), 1);
  // A game tile during the cross-fade is ignored.
  l.engine->dispatch_tap(*l.icon_of("shapes"));
  EXPECT_EQ(l.plays_of("sound/chime3.mp3"), 0);
  // Converts a time measured from the tap into the step still to go, so the checks below read as
  // one timeline and do not add up rounding. Its arguments have to increase.
  auto until = [&](double ms) { l.engine->advance(tap + ms - l.engine->now_ms()); };
  until(1000 - FRAME);
  EXPECT_EQ(l.menu->workout_popup(), nullptr);
  until(1000 + FRAME);
  eng::Group* wo = l.menu->workout_popup();
  ASSERT_TRUE(wo);
  const std::vector<std::string> want = {"spatial", "logic", "shapes", "sets"};
  // The full list is stored twice, and the game number starts at 1, before the first game has
  // opened.
  EXPECT_EQ(l.app->scene_state.stored_workout, want);
  EXPECT_EQ(l.app->scene_state.workout, want);
  EXPECT_EQ(l.app->scene_state.wo_game_num, 1);
  // The four chosen icons stand from left to right in the order drawn, not in the order of
  // ALL_GAMES. The popup also holds icons for the other games, kept at alpha 0, as words shows.
  const double xs[4] = {-140, -45, 45, 140};
  for (size_t i = 0; i < 4; ++i) {
    eng::Group* icon = sg::popup_icon(*wo, want[i]);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->x, xs[i]) << want[i];
    EXPECT_EQ(icon->alpha, 1);
    EXPECT_TRUE(icon->props.value("inert", false));
  }
  EXPECT_EQ(sg::popup_icon(*wo, "words")->alpha, 0);
  // The typed texts.
  auto txt1 = std::dynamic_pointer_cast<eng::Text>(wo->find("txt1"));
  auto txt2 = std::dynamic_pointer_cast<eng::Text>(wo->find("txt2"));
  until(1000 + 300 + FRAME);
  EXPECT_EQ(txt1->text(), "today's workout");
  EXPECT_EQ(txt2->text(), "");
  // The second line begins only after the first is complete. Its first letter is there by 620 ms
  // and the thirteenth by 860 ms, which fits 20 ms a letter.
  until(1000 + 620 + FRAME);
  EXPECT_EQ(txt2->text(), "s");
  until(1000 + 860 + FRAME);
  EXPECT_EQ(txt2->text(), "starting now!");
  // The icons' run: spatial's pop at 1050, logic's knock at 1900 after the popup.
  until(1000 + 200 + 850 - FRAME);
  EXPECT_EQ(l.plays_of("sound/pop1.mp3"), 0);
  until(1000 + 200 + 850 + FRAME);
  EXPECT_EQ(l.plays_of("sound/pop1.mp3"), 1);
  until(1000 + 200 + 1700 + FRAME);
  EXPECT_EQ(l.plays_of("sound/wood_knock.mp3"), 1);
  // Bottom buttons do nothing while the popup shows.
  l.engine->dispatch_tap(*l.menu->help_button());
  until(5800 - FRAME);
  EXPECT_EQ(l.current(), "mainmenu");
  EXPECT_EQ(l.plays_of("sound/air_whoosh.mp3"), 1);  // sets, the fourth
  until(5800 + FRAME);
  EXPECT_EQ(l.current(), "gamescreen_cube");
  // The help button was tapped while the popup showed. Looking for the overlay and the analytics
  // event only now also catches a help page that would have opened late.
  EXPECT_TRUE(l.engine->scenes().overlay_name().empty());
  for (const auto& e : l.analytics().events) EXPECT_NE(e.label, "help");
  // The menu's hide removed the popup and the tiles.
  EXPECT_EQ(l.menu->workout_popup(), nullptr);
  EXPECT_EQ(l.menu->tile("shapes"), nullptr);
}

TEST(MainMenu, FirstLaunchOpensHelpOnceAndNotOverALaunch) {
  {
    Launch l;
    l.at(1600 + 300);
    EXPECT_EQ(l.engine->scenes().overlay_name(), "instructions");
    EXPECT_EQ(l.app->G.sgSEEN_MAINMENU, 1);
  }
  {
    // A tile launched before the prompt step: nothing opens over the game, and the held
    // back greeting is not counted as shown. (Every game was played before, so no game
    // opens its own help page.)
    Launch l(480, 320, menutest::played_storage(0));
    // Launching counts itself, so 0 stored plays become 1. That is the count at which help is due,
    // and without it the missing overlay below would prove nothing.
    ASSERT_EQ(sg::load_general(*l.storage)["num_plays"], 1);
    l.at(900);
    l.engine->dispatch_tap(*l.icon_of("shapes"));
    l.at(2500);
    EXPECT_EQ(l.current(), "gamescreen_tangram");
    EXPECT_EQ(l.engine->scenes().overlay_name(), "");
    // The counter stays at 0 because the prompt step came while a game was open. This is what lets
    // the greeting come up at the next showing.
    EXPECT_EQ(l.app->G.sgSEEN_MAINMENU, 0);
    // Back home: the greeting opens at this showing instead, once.
    l.go_home();
    l.engine->advance(1600 + 300);
    EXPECT_EQ(l.engine->scenes().overlay_name(), "instructions");
    EXPECT_EQ(l.app->G.sgSEEN_MAINMENU, 1);
  }
}

TEST(MainMenu, ARatePromptHeldBackByALaunchComesAtTheNextShowing) {
  Launch l(480, 320, menutest::played_storage(3));
  auto alerts = std::static_pointer_cast<menutest::FakeAlerts>(l.services.alerts);
  auto play_and_return = [&](double tap_at) {
    // The tap waits for `tap_at`, but if that moment has passed it happens now, so at() is never
    // asked to go back in time.
    l.at(l.since_show() > tap_at ? l.since_show() : tap_at);
    l.engine->dispatch_tap(*l.icon_of("sets"));
    l.engine->advance(960);
    l.settle();
    ASSERT_EQ(l.current(), "gamescreen_sets");
    l.engine->advance(1000);
    l.go_home();
    // Resetting t0 makes at() and since_show() count from this new showing of the menu; otherwise
    // the times used for the next round would already be over.
    l.t0 = l.engine->now_ms();
  };
  l.at(1700);  // the first showing asks nothing
  play_and_return(1700);
  // The second showing: a tile is tapped before the prompt step, so the prompt waits.
  play_and_return(900);
  EXPECT_TRUE(alerts->shown.empty());
  // The second showing was left at 900 ms, before the step at 1600 ms, so the counter is still 1
  // and the rating remains due.
  EXPECT_EQ(l.app->G.sgSEEN_MAINMENU, 1);
  // The third showing asks.
  l.at(1600 + 100);
  ASSERT_EQ(alerts->shown.size(), 1u);
  EXPECT_EQ(alerts->shown[0].buttons, (std::vector<std::string>{"Rate!", "Cancel"}));
  EXPECT_EQ(l.app->G.sgSEEN_MAINMENU, 2);
}

TEST(MainMenu, RatePromptAtTheSecondShowingOfTheFourthLaunch) {
  Launch l(480, 320, menutest::played_storage(3));
  auto alerts = std::static_pointer_cast<menutest::FakeAlerts>(l.services.alerts);
  l.at(1700);
  EXPECT_TRUE(alerts->shown.empty());  // the first showing
  l.engine->dispatch_tap(*l.icon_of("sets"));
  l.at(1700 + 960);
  l.settle();
  ASSERT_EQ(l.current(), "gamescreen_sets");
  l.go_home();
  ASSERT_EQ(l.current(), "mainmenu");
  // The finished game scene was removed when the menu showed.
  EXPECT_EQ(l.engine->scenes().get("gamescreen_sets"), nullptr);
  // Two frames before 1600 ms nothing may show; the three frames added below end one frame after
  // it.
  l.engine->advance(1600 - 2 * FRAME);
  EXPECT_TRUE(alerts->shown.empty());
  l.engine->advance(3 * FRAME);
  ASSERT_EQ(alerts->shown.size(), 1u);
  EXPECT_EQ(alerts->shown[0].title, "Serenigma");
  EXPECT_EQ(alerts->shown[0].buttons, (std::vector<std::string>{"Rate!", "Cancel"}));
  // The third showing asks no more.
  l.engine->dispatch_tap(*l.icon_of("sets"));
  l.engine->advance(960);
  l.settle();
  l.go_home();
  // By now the counter is 2, which no longer matches the rating's condition, so the number of
  // alerts stays at 1.
  l.engine->advance(1700);
  EXPECT_EQ(alerts->shown.size(), 1u);
}

TEST(MainMenu, ScrollMemoryRestoredAndClamped) {
  Launch l(480, 320, menutest::played_storage(2));
  l.at(900);
  // Drag the column up by 150 points and lift.
  l.driver->drag({{380, 250}, {380, 100}}, 300);
  ASSERT_TRUE(l.app->scene_state.mm_remember_scrollView_y.has_value());
  const double lifted = *l.app->scene_state.mm_remember_scrollView_y;
  EXPECT_LT(lifted, -100);
  l.engine->advance(2000);  // it may coast on; the lift is what counts
  EXPECT_EQ(*l.app->scene_state.mm_remember_scrollView_y, lifted);
  l.engine->dispatch_tap(*l.icon_of("shapes"));
  l.engine->advance(660);
  l.settle();
  l.go_home();
  ASSERT_EQ(l.current(), "mainmenu");
  // The menu is built anew on return, so its offset can only come from the remembered value,
  // clamped for a view of 320.
  EXPECT_DOUBLE_EQ(l.menu->column()->get_content_position().y, sg::clamp_column_offset(lifted, 320));
  // Out of range: clamped on the next showing.
  l.app->scene_state.mm_remember_scrollView_y = -5000;
  // The new menu needs its icons revealed before a tap counts, hence the wait before launching
  // again.
  l.engine->advance(900);
  l.engine->dispatch_tap(*l.icon_of("shapes"));
  l.engine->advance(660);
  l.settle();
  l.go_home();
  EXPECT_DOUBLE_EQ(l.menu->column()->get_content_position().y, -280);
}

TEST(MainMenu, MedalFromTheLatestBadge) {
  auto st = std::make_shared<menutest::MemoryStorage>();
  {
    // Both launches share one storage. This one ends with its scope, so the default files exist
    // and can be edited before the second launch reads them.
    Launch probe(480, 320, st);  // writes the default files
  }
  auto badges = json::parse(st->files.at(sg::BADGES_FILE));
  // The entry holds the level first and then the game: level 2 selects the silver picture and
  // "sets" the picture laid with it.
  badges["latest"] = json::array({2, "sets"});
  badges["sets"] = 2;
  st->files[sg::BADGES_FILE] = badges.dump();
  Launch l(480, 320, st);
  l.at(1200 - FRAME);
  EXPECT_EQ(l.menu->medal(), nullptr);
  l.at(1200 + FRAME);
  ASSERT_TRUE(l.menu->medal());
  auto lv = std::dynamic_pointer_cast<eng::Image>(l.menu->medal()->find("medal_level"));
  auto ty = std::dynamic_pointer_cast<eng::Image>(l.menu->medal()->find("medal_type"));
  EXPECT_EQ(lv->path, "graphics/medals/medal_silver.40.png");
  EXPECT_EQ(ty->path, "graphics/medals/medal_sets.40.png");
  EXPECT_DOUBLE_EQ(l.menu->medal()->x, 0.4 * 140 - 16);
  EXPECT_DOUBLE_EQ(l.menu->medal()->y, 320 - 60);
}

TEST(MainMenu, LogoOpensAt1200AndNumbersCycleBackToPlus) {
  Launch l(480, 320, menutest::played_storage(2));
  ASSERT_TRUE(l.menu->logo_sprite());
  EXPECT_EQ(l.menu->logo_sprite()->sequence(), "open");
  EXPECT_FALSE(l.menu->logo_sprite()->is_playing());
  l.at(1200 + FRAME);
  EXPECT_TRUE(l.menu->logo_sprite()->is_playing());
  eng::Group* ops = l.icon_of("numbers");
  ASSERT_TRUE(ops);
  l.engine->dispatch_tap(*ops);
  EXPECT_EQ(l.plays_of("sound/scribble.mp3"), 1);
  EXPECT_EQ(l.audio().plays.back().channel, sg::QUIET4_CHANNEL);
  // The tap also starts a launch, due 860 ms after it. The two waits add up to 825 ms, so the
  // cycle is checked to its end while the menu, and the icon that `ops` points at, still exist.
  l.engine->advance(225);  // mid-way: multiply on its way in
  EXPECT_GT(ops->find("multiply")->alpha, 0);
  EXPECT_LT(ops->find("plus")->alpha, 0.01);
  l.engine->advance(600);
  EXPECT_DOUBLE_EQ(ops->find("plus")->alpha, 1);
  EXPECT_DOUBLE_EQ(ops->find("plus_sh")->alpha, 0.7);
  for (const char* n : {"minus", "multiply", "divide", "equals", "minus_sh", "equals_sh"})
    EXPECT_DOUBLE_EQ(ops->find(n)->alpha, 0) << n;
}

TEST(MainMenu, SettingsTappedTwiceInOneSecondCountsOnce) {
  Launch l;
  l.at(2000);
  l.engine->dispatch_tap(*l.menu->settings_button());
  l.engine->dispatch_tap(*l.menu->settings_button());
  // Both taps fall within the same instant. Counting the analytics events shows whether the second
  // was acted on, which the open panel alone could not tell.
  int n = 0;
  for (const auto& e : l.analytics().events) n += e.label == "settings";
  EXPECT_EQ(n, 1);
}

TEST(MainMenu, AGameTilePlayedToItsResultBox) {
  Launch l(480, 320, menutest::played_storage(2));
  l.at(900);
  l.engine->dispatch_tap(*l.icon_of("planning"));
  // The planning tile has a launch delay of 1260 ms; settle() then waits until the change to the
  // game is complete, so that the pass button can be tapped.
  l.engine->advance(1260);
  l.settle();
  const std::string scene = l.current();
  ASSERT_EQ(scene, "gamescreen_slide");
  auto pass = l.driver->find("pass_button");
  ASSERT_TRUE(pass);
  auto at = pass->local_to_content({0, 0});
  l.driver->tap(at.x, at.y);
  // confirm_pass is on by default: "yes" passes.
  ASSERT_TRUE(l.driver->find_text("pass this round"));
  auto yes = l.driver->find("yes");
  ASSERT_TRUE(yes);
  auto y = yes->local_to_content({0, 0});
  l.driver->tap(y.x, y.y);
  // The pass replays the stored solution and the ball rolls before the result box.
  l.engine->advance(12000);
  auto box = l.driver->find("winbox_front");
  ASSERT_TRUE(box);
  EXPECT_GT(box->alpha, 0.9);
}

// ---- pictures for a person to look at

TEST(MainMenuPictures, Renders) {
  const std::string dir = std::string(SERENIGMA_RUNTIME_DIR) + "/renders";
  std::filesystem::create_directories(dir);
  struct Size { int w, h; const char* tag; };
  for (auto s : std::vector<Size>{{480, 320, "480x320"}, {1386, 640, "wide"}}) {
    Launch l(s.w, s.h);
    // Half of the width of 1386: the background's centre follows the screen's width.
    if (s.w == 1386) EXPECT_EQ(l.app->G.bgX, 693);
    l.at(1400);
    EXPECT_TRUE(l.driver->screenshot(dir + "/menu_" + s.tag + "_top.png"));
    l.menu->column()->scroll_to_position(-1000, 0);
    l.engine->advance(2 * FRAME);
    EXPECT_TRUE(l.driver->screenshot(dir + "/menu_" + s.tag + "_bottom.png"));
  }
  Launch l;
  // Scripted numbers put the same four games into the picture on every run, so pictures from
  // different runs can be compared.
  l.app->rng = std::make_unique<sg::ScriptedRandom>(std::vector<int>{3, 3, 7, 1, 7, 11});
  l.at(1400);
  l.engine->dispatch_tap(*l.menu->workout_tile()->find("gsil_hit"));
  // The popup appears 1000 ms after the tap, and its texts are complete 860 ms later, so the
  // second 1000 ms bring both lines fully into the picture.
  l.engine->advance(1000 + 1000);
  EXPECT_TRUE(l.driver->screenshot(dir + "/menu_workout_popup.png"));
}

}  // namespace
