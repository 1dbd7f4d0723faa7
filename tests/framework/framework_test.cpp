// The framework on the headless engine, with a small game scene of the tests' own that
// keeps the scene contract, and stand-ins for the main menu and the help overlay.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "app/app.h"
#include "app/config.h"
#include "app/fakescreen.h"
#include "app/game.h"
#include "app/main.h"
#include "program/scenes.h"
#include "app/slider.h"
#include "app/state_files.h"
#include "app/winbox.h"
#include "engine/engine_internal.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/services_test.h"
#include "tests/support/app_launch.h"

namespace {

using nlohmann::json;
using namespace eng::testing;

// What the scenes of these tests report about themselves. The counters are raised by both scene
// classes below, while params is filled by StandIn alone, one entry for each showing, and passes
// by TestGame alone.
struct Record {
  int creates = 0, shows = 0, passes = 0;
  std::vector<json> params;
};
// Read through operator[], which makes a zeroed Record for a name not met before, so a test can
// expect 0 passes of a scene that never reported one.
std::map<std::string, Record> g_rec;  // by scene name; reset by each test

class StandIn : public eng::Scene {
 public:
  void create(const json& p) override {
    ++g_rec[name()].creates;
    auto r = eng::new_rect(&view(), sg::CX, sg::CY, 480, 320);
    r->fill = eng::Color::rgb255(200, 210, 200);
  }
  void show(eng::Phase ph, const json& p) override {
    // A showing comes in phases. Counting at Will alone makes one showing one entry in shows and
    // params.
    if (ph != eng::Phase::Will) return;
    ++g_rec[name()].shows;
    g_rec[name()].params.push_back(p);
  }
};

// A game scene that keeps the contract: refresh_settings, its level, the buttons at create;
// enter_scene at show; exit_scene at hide; do_win at the end.
class TestGame : public eng::Scene {
 public:
  // Takes the game's key, such as "shapes", which is not the scene's name: that scene is
  // "gamescreen_tangram". The framework calls get the key, g_rec goes by the scene's name.
  explicit TestGame(std::string game) : game(std::move(game)) {}
  std::string game;
  int level = 0;
  // Set to false, a pass is counted but opens no result box, so a test can go on tapping the
  // button.
  bool pass_ends_game = true;
  // The group handed to the sg:: calls. Buttons, dialog and result box are looked up in it by
  // in_front.
  std::shared_ptr<eng::Group> front;
  std::vector<eng::TimerHandle> timers;
  std::vector<eng::TransitionHandle> transitions;

  void create(const json&) override {
    ++g_rec[name()].creates;
    // The refresh must come before the level is read, so that the level follows what a test has
    // just written to storage with set_levels. This happens at create, so a scene that is kept and
    // shown again still has its old level.
    sg::refresh_settings();
    level = sg::current_level(game);
    auto board = eng::new_rect(&view(), sg::CX, sg::CY, 300, 200);
    board->fill = eng::Color::rgb255(120, 150, 110);
    board->name = "board";
    front = eng::new_group(&view());
    front->name = "front";
    sg::add_home_button(*front, {{"gamename", game}});
    // The pass is counted before do_win, and whether or not the game ends, so the count shows how
    // often the action ran. The lambda holds a bare this, which is good for as long as the scene
    // lives.
    sg::add_pass_button(*front, [this](eng::DisplayObject&, eng::TapEvent&) {
      ++g_rec[name()].passes;
      if (pass_ends_game) sg::do_win(*front, {{"gamename", game}, {"pass", true}});
      return true;
    });
    // A timer far longer than a test runs, with nothing to do when due. It gives exit_scene
    // something pending to cancel.
    timers.push_back(engine().after(60000, [] {}));
  }
  void show(eng::Phase ph, const json&) override {
    if (ph == eng::Phase::Will) ++g_rec[name()].shows;
    // enter_scene waits for Did, when the scene has come in. The dialog does not exist before
    // that, though the buttons do since create.
    if (ph == eng::Phase::Did) sg::enter_scene(game, *front);
  }
  void hide(eng::Phase ph) override {
    // Clearing up at Will cancels the timers as soon as the scene starts to leave, not after its
    // transition.
    if (ph == eng::Phase::Will) sg::exit_scene(timers, transitions);
  }
  // Takes its json by value, so adding the game's name leaves the caller's object alone. Without a
  // "pass" entry do_win treats the game as won.
  void win(json extra = json::object()) {
    extra["gamename"] = game;
    sg::do_win(*front, extra);
  }
};

// Scene name to game key. Workout lists hold the keys and navigation uses the scene names, so
// "patterns" as the next game must lead to "gamescreen_colorshapes".
const std::map<std::string, std::string> TEST_GAMES = {{"gamescreen_tangram", "shapes"},
                                                       {"gamescreen_colorshapes", "patterns"},
                                                       {"gamescreen_cube", "spatial"},
                                                       {"gamescreen_concentration", "memory"}};

// Launches a fresh app for each test and shuts it down afterwards. Time is the driver's virtual
// clock, which moves when a test advances it or sends input, so the millisecond sums in the tests
// are exact.
class Framework : public ::testing::Test, public sgtest::HeadlessApp {
 protected:
  void SetUp() override {
    // Cleared before the launch, not after it, because the launch itself shows the main menu and
    // that showing counts: MainMenuActsOncePerBox expects two.
    g_rec.clear();
    sgtest::LaunchSteps steps;
    // The program's scenes are registered first, then the tests' own under their names, so that
    // these are the ones in force. "fakescreen" is not replaced, and the replay tests run the
    // program's own.
    steps.before_start = [](eng::Engine& e) {
      auto& sc = e.scenes();
      sg::register_scenes(sc);
      sc.register_scene("mainmenu", [] { return std::make_unique<StandIn>(); });
      sc.register_scene("instructions", [] { return std::make_unique<StandIn>(); });
      for (const auto& [scene, game] : TEST_GAMES) {
        // Before C++20 a lambda cannot capture a structured binding, so the key is copied to a
        // plain string. The factory captures that by value, since it runs long after this loop has
        // ended.
        std::string g = game;
        sc.register_scene(scene, [g] { return std::make_unique<TestGame>(g); });
      }
    };
    steps.first_ms = 100;
    launch(960, 640, nullptr, steps);
  }
  void TearDown() override { shut_down(); }

  // The cast is unchecked, so the launch must have put a FakeAlerts into services.alerts.
  FakeAlerts& alerts() { return *std::static_pointer_cast<FakeAlerts>(services.alerts); }

  // Tests that never call this get the dialog: asking before a pass or before going home is on
  // unless it is turned off here.
  void set_confirm(bool on) {
    sg::update_general(app->storage(), [on](json& g) { g["confirm_pass"] = on; });
  }
  // Every game has been played before, so no help page opens by itself.
  void mark_all_played() {
    sg::update_general(app->storage(), [](json& g) {
      // A count above zero is enough to keep the help page shut. It has to be stored before the
      // scene is entered, since entering reads and raises it.
      for (const auto& n : sg::ALL_GAMES) g["num_plays_per_game"][n] = 5;
    });
  }
  // The workout level comes first, the practice level second. Both are written, and the mode set
  // by practice or workout decides which one the game reads.
  void set_levels(const std::string& game, int wo, int pr) {
    sg::update_game(app->storage(), [&](json& g) {
      g["wo_diff"][game] = wo;
      g["pr_diff"][game] = pr;
    });
  }
  // An empty workout list is what makes the next game a practice game.
  void practice() { app->scene_state.workout.clear(); }
  // num counts from 1 and must be the place of the game about to be opened: with "shapes" third in
  // the list, num is 3.
  void workout(std::vector<std::string> games, int num) {
    app->scene_state.workout = std::move(games);
    // Copied from the scene state and not from games, which the line above has moved from.
    app->scene_state.stored_workout = app->scene_state.workout;
    app->scene_state.wo_game_num = num;
  }
  // Goes to a scene and waits until it stands.
  void go(const std::string& scene, eng::Effect fx = eng::Effect::None) {
    eng::SceneOptions o;
    o.effect = fx;
    o.time = 300;
    engine->scenes().go_to(scene, o);
    // The 400 ms cover the 300 ms of an effect with 100 ms to spare, so that the Did phase, and
    // enter_scene with it, has run when go returns.
    driver->advance(400);
  }
  // Null when the scene does not exist or is no TestGame. The scene manager owns the scene, so the
  // pointer must be fetched again after a removal or a replay.
  TestGame* game(const std::string& scene = "gamescreen_tangram") {
    return dynamic_cast<TestGame*>(engine->scenes().get(scene));
  }
  // Gives null for a missing scene as well as for a missing object; several tests use that to show
  // that something has not been built.
  eng::ObjPtr in_front(const std::string& name, const std::string& scene = "gamescreen_tangram") {
    TestGame* g = game(scene);
    if (!g) return nullptr;
    if (auto c = sg::child_named(*g->front, name)) return c;
    return g->front->find(name);
  }
  // Taken from the bounds in content coordinates, because x and y of an object count from its
  // parent group. It stays right when the result box has moved.
  eng::Point centre(const eng::ObjPtr& o) {
    auto b = o->content_bounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap(const eng::ObjPtr& o) {
    // A failed ASSERT leaves this helper only. The test is marked as failed but its body runs on.
    ASSERT_TRUE(o);
    auto c = centre(o);
    // The tap takes 50 ms of virtual time from press to release, which the tests include in their
    // sums.
    driver->tap(c.x, c.y);
  }
  // Waits until the virtual clock stands at `ms` past a whole second.
  void advance_to_fraction(double ms) {
    double now = engine->now_ms();
    // At 2345 ms with ms = 100, the target is first 2100, already past, so it becomes 3100 and the
    // clock moves on by 755. Standing exactly on the mark also waits a whole second. ms must lie
    // below 1000.
    double target = std::floor(now / 1000) * 1000 + ms;
    if (target <= now) target += 1000;
    driver->advance(target - now);
  }
};

// ---- buttons and the dialog ----

TEST_F(Framework, TwoPassTapsAFewHundredMillisecondsApartGiveOnePass) {
  set_confirm(false);
  mark_all_played();
  go("gamescreen_tangram");
  // Otherwise the first pass would end the game and bring up the result box, and the later taps
  // would test something else.
  game()->pass_ends_game = false;
  auto pass = in_front("pass_button");
  ASSERT_TRUE(pass);
  const double x0 = pass->x;
  tap(pass);  // ends at t0
  driver->advance(250);
  tap(pass);  // ends 300 ms after the first
  // A press that is taken shows as an x above its rest 25 ms later, as the last check of this test
  // proves. An unmoved x is thus the sign of a refused tap.
  driver->advance(25);
  EXPECT_EQ(g_rec["gamescreen_tangram"].passes, 1);
  EXPECT_DOUBLE_EQ(pass->x, x0) << "the refused tap gave press feedback";
  // This brings the clock to 1325 ms after the first tap: 250 + 50 + 25 + 1000.
  driver->advance(1000);
  tap(pass);
  driver->advance(25);
  EXPECT_EQ(g_rec["gamescreen_tangram"].passes, 2) << "the lock ends after 1000 ms";
  EXPECT_GT(pass->x, x0);
}

TEST_F(Framework, CornerButtonsSitAtTheScreenEdges) {
  mark_all_played();
  go("gamescreen_tangram");
  struct Case {
    std::string name;
    double x, y, alpha;
  };
  // Places on the ordinary window, in content units of a 480 by 320 screen: help and pass both
  // stand 35 in from their side, 20 up from the bottom.
  for (const Case& c : {Case{"home_button", 20, 20, 0.7}, Case{"help_button", 35, 300, 0.85},
                        Case{"pass_button", 445, 300, 0.85}}) {
    auto b = in_front(c.name);
    ASSERT_TRUE(b) << c.name;
    EXPECT_DOUBLE_EQ(b->x, c.x) << c.name;
    EXPECT_DOUBLE_EQ(b->y, c.y) << c.name;
    EXPECT_DOUBLE_EQ(b->alpha, c.alpha) << c.name;
  }
  EXPECT_EQ(in_front("help_button")->props["options"], json({{"gamename", "shapes"}}));
}

TEST_F(Framework, WideScreensBringTheCornerButtonsIn) {
  engine->set_window_size(1386, 640);  // more than twice as wide as high
  // bgX is set to half the window's width in pixels, 1386 / 2.
  app->G.bgX = 693;
  app->G.bgY2 = 437;
  mark_all_played();
  go("gamescreen_tangram");
  // The expected places are measured from the edges of the visible area, which on such a window is
  // wider than the content. The insets grow as well: home goes from 20 to 45, help and pass from
  // 35 to 55.
  const double left = engine->screen_origin_x(), right = left + engine->actual_content_width();
  const double bottom = engine->screen_origin_y() + engine->actual_content_height();
  EXPECT_NEAR(in_front("home_button")->x, left + 45, 1e-9);
  EXPECT_NEAR(in_front("home_button")->y, engine->screen_origin_y() + 25, 1e-9);
  EXPECT_NEAR(in_front("help_button")->x, left + 55, 1e-9);
  EXPECT_NEAR(in_front("pass_button")->x, right - 55, 1e-9);
  EXPECT_NEAR(in_front("pass_button")->y, bottom - 25, 1e-9);
}

TEST_F(Framework, ConfirmedPassAsksFirst) {
  mark_all_played();
  go("gamescreen_tangram");
  // The dialog is built when the scene is entered and waits unseen at alpha 0. The same two
  // objects are shown and hidden again through the whole test.
  auto bg = in_front("areyousure_bg"), card = in_front("areyousure_front");
  ASSERT_TRUE(bg && card);
  EXPECT_EQ(bg->alpha, 0);
  EXPECT_EQ(card->alpha, 0);

  tap(in_front("pass_button"));
  EXPECT_EQ(g_rec["gamescreen_tangram"].passes, 0);
  EXPECT_DOUBLE_EQ(bg->alpha, 0.25);
  EXPECT_DOUBLE_EQ(card->alpha, 1);
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("areyousure_line1"))->text(), "pass this round");
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("areyousure_line2"))->text(), "are you sure?");

  // A tap beside the card reaches nothing beneath (the board's buttons included).
  driver->tap(20, 20);
  driver->advance(400);
  EXPECT_TRUE(engine->scenes().current_name() == "gamescreen_tangram");

  // "no": 100 ms later the dialog fades out over 200 ms; nothing else happens.
  tap(in_front("no"));
  driver->advance(90);
  EXPECT_DOUBLE_EQ(card->alpha, 1);
  driver->advance(110);  // 200 ms after the tap: halfway
  EXPECT_GT(card->alpha, 0.2);
  EXPECT_LT(card->alpha, 0.8);
  // Now 320 ms after the tap, past the 100 ms wait and the 200 ms fade.
  driver->advance(120);
  EXPECT_EQ(card->alpha, 0);
  EXPECT_EQ(bg->alpha, 0);
  EXPECT_EQ(g_rec["gamescreen_tangram"].passes, 0);

  // "yes" runs the pass once and hides the dialog over 150 ms.
  driver->advance(1000);
  // Without the extra second this tap would come about 820 ms after the first one on the same
  // button, inside its 1000 ms lock.
  tap(in_front("pass_button"));
  tap(in_front("yes"));
  EXPECT_EQ(g_rec["gamescreen_tangram"].passes, 1);
  driver->advance(160);
  EXPECT_EQ(card->alpha, 0);
  EXPECT_EQ(bg->alpha, 0);
  // The pass callback calls do_win here, since pass_ends_game is left true, so the box follows
  // from "yes".
  EXPECT_TRUE(in_front("winbox_front"));
}

TEST_F(Framework, HomeButtonAsksWithItsOwnLine) {
  mark_all_played();
  go("gamescreen_tangram");
  tap(in_front("home_button"));
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("areyousure_line1"))->text(), "go to main menu");
  // "yes" carries the options of the button that asked, which is how one dialog serves both pass
  // and home.
  EXPECT_EQ(in_front("yes")->props["options"], json({{"gamename", "shapes"}}));
  tap(in_front("yes"));
  // The screen dims at once; 250 ms later the menu slides in (400 ms).
  auto dim = game()->view().find("dim_screen");
  ASSERT_TRUE(dim);
  EXPECT_DOUBLE_EQ(dim->alpha, 0.35);
  // At 200 ms the 250 ms delay is still running and the game stands. The next step reaches 700 ms,
  // beyond delay and slide together (650).
  driver->advance(200);
  EXPECT_EQ(engine->scenes().current_name(), "gamescreen_tangram");
  driver->advance(500);
  EXPECT_EQ(engine->scenes().current_name(), "mainmenu");
}

TEST_F(Framework, HelpNeverAsks) {
  mark_all_played();
  go("gamescreen_tangram");
  tap(in_front("help_button"));
  driver->advance(300);
  // Help opens as an overlay over the game, so it is found under overlay_name and not
  // current_name.
  EXPECT_EQ(engine->scenes().overlay_name(), "instructions");
  ASSERT_EQ(g_rec["instructions"].params.size(), 1u);
  // The page is told the game under "game", while the button's own options call it "gamename".
  EXPECT_EQ(g_rec["instructions"].params[0], json({{"game", "shapes"}}));
  EXPECT_EQ(in_front("areyousure_front")->alpha, 0);
}

TEST_F(Framework, ConfirmedTapBeforeTheDialogExistsDoesNothing) {
  mark_all_played();
  eng::SceneOptions o;
  o.effect = eng::Effect::Fade;
  o.time = 500;
  engine->scenes().go_to("gamescreen_tangram", o);
  driver->advance(100);  // created, still coming in: enter_scene has not run
  ASSERT_TRUE(game());
  ASSERT_FALSE(in_front("areyousure_front"));
  auto pass = in_front("pass_button");
  // dispatch_tap hands the tap straight to the object, whatever lies over it and whether or not
  // the scene is still moving.
  engine->dispatch_tap(*pass);
  engine->dispatch_tap(*in_front("home_button"));
  // 700 ms after the start the 500 ms fade is over and enter_scene has built the dialog. The early
  // taps must not have been saved up for it.
  driver->advance(600);
  EXPECT_EQ(g_rec["gamescreen_tangram"].passes, 0);
  EXPECT_EQ(engine->scenes().current_name(), "gamescreen_tangram");
  // A tap that could not ask must not leave the button locked, or the tap below would be refused.
  EXPECT_NE(pass->props["locked"], true);
  tap(pass);
  EXPECT_DOUBLE_EQ(in_front("areyousure_front")->alpha, 1) << "the dialog works once the scene stands";
}

// Once a game is decided its result box is on the way: a dialog that is open closes and its
// "yes" does nothing, and a confirmed button asks nothing any more.
TEST_F(Framework, AnEndedGameClosesTheDialogAndOpensNone) {
  struct Case {
    const char* scene;
    const char* button;
    bool asked_before_the_end;
  };
  // Each case has a scene of its own, so it starts with a new game and a new dialog; a game marked
  // as over cannot be used again.
  const Case cases[] = {{"gamescreen_tangram", "pass_button", true},
                        {"gamescreen_colorshapes", "home_button", true},
                        {"gamescreen_cube", "pass_button", false},
                        {"gamescreen_concentration", "home_button", false}};
  mark_all_played();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button + (c.asked_before_the_end ? " asked first" : " after the end"));
    go(c.scene);
    TestGame* g = game(c.scene);
    ASSERT_TRUE(g);
    auto card = in_front("areyousure_front", c.scene), bg = in_front("areyousure_bg", c.scene);
    ASSERT_TRUE(card && bg);
    if (c.asked_before_the_end) {
      tap(in_front(c.button, c.scene));
      ASSERT_DOUBLE_EQ(card->alpha, 1);
    }
    // Marks the end without opening the box, which is the gap between the deciding move and do_win
    // that this test is about.
    sg::mark_game_over(*g->front);
    if (!c.asked_before_the_end) tap(in_front(c.button, c.scene));
    driver->advance(200);
    EXPECT_EQ(card->alpha, 0);
    EXPECT_EQ(bg->alpha, 0);
    // The hidden "yes" is tapped directly, to show that its action is dead and not merely out of
    // reach of a finger.
    engine->dispatch_tap(*in_front("yes", c.scene));
    driver->advance(400);
    EXPECT_EQ(g_rec[c.scene].passes, 0);
    EXPECT_EQ(engine->scenes().current_name(), c.scene) << "home ran";
    // The mark must not count as a finished do_win: the box still opens after it.
    g->win();
    driver->advance(300);
    EXPECT_DOUBLE_EQ(in_front("winbox_front", c.scene)->alpha, 1);
    EXPECT_EQ(card->alpha, 0);
  }
}

TEST_F(Framework, TouchButtonMmOncePerClockSecond) {
  // Put on whatever scene the launch has brought up. The touches go directly into touch_button_mm,
  // so the place on the screen does not matter.
  auto btn = eng::new_rect(&engine->scenes().current()->view(), 100, 100, 40, 40);
  // Feedback moves the button from its rest (100, 100) to (101, 101) over 50 ms.
  auto touch = [&] {
    eng::TouchEvent ev;
    ev.phase = "began";
    EXPECT_FALSE(sg::touch_button_mm(*btn, ev)) << "the touch goes on";
    driver->advance(25);
    // Halfway through the 50 ms the button stands at 100.5 if the touch was taken, and is still at
    // rest if it was refused.
    return std::fabs(btn->x - 100.5) < 1e-6;
  };
  advance_to_fraction(100);
  EXPECT_TRUE(touch());  // s.100
  // .100 plus the 25 ms spent inside touch plus 375 gives .500.
  driver->advance(375);
  EXPECT_FALSE(touch());  // s.500: the same clock second
  driver->advance(1000);
  advance_to_fraction(900);
  EXPECT_TRUE(touch());  // (s+1).900
  // .900 + 25 + 175 reaches .100 of the next second, only 200 ms after the last accepted touch.
  // The rule goes by the clock's second and not by the time between touches.
  driver->advance(175);
  EXPECT_TRUE(touch());  // (s+2).100: another clock second, while the last feedback runs
  driver->advance(1000);
  // The second feedback began while the first was running. The button must still return to its
  // true rest and not to a place it held on the way.
  EXPECT_DOUBLE_EQ(btn->x, 100);
  EXPECT_DOUBLE_EQ(btn->alpha, 1);
}

// ---- enter_scene ----

TEST_F(Framework, FirstShowingOpensHelpOnceAndCountsPlays) {
  // Played without mark_all_played, so this game has no stored count yet.
  go("gamescreen_tangram");
  driver->advance(300);
  EXPECT_EQ(engine->scenes().overlay_name(), "instructions");
  ASSERT_EQ(g_rec["instructions"].params.size(), 1u);
  EXPECT_EQ(g_rec["instructions"].params[0], json({{"game", "shapes"}}));
  EXPECT_EQ(file(sg::GENERAL_FILE)["num_plays_per_game"], json({{"shapes", 1}}));
  // The screen is reported under the game's key, not the scene's name.
  EXPECT_EQ(analytics().screens.back(), "shapes");

  engine->scenes().hide_overlay();
  go("mainmenu");
  go("gamescreen_tangram");
  driver->advance(300);
  // The visit raises the count to 2 but adds no second help page.
  EXPECT_EQ(g_rec["instructions"].params.size(), 1u);
  EXPECT_EQ(file(sg::GENERAL_FILE)["num_plays_per_game"]["shapes"], 2);
}

TEST_F(Framework, EnteringAGameRemovesTheOtherGameScenesOnly) {
  mark_all_played();
  go("gamescreen_colorshapes");
  go("fakescreen");  // no game named: it leads back to the menu and stays, hidden
  driver->advance(600);
  EXPECT_EQ(engine->scenes().current_name(), "mainmenu");
  // Leaving a game hides its scene but keeps it. It goes when another game is entered.
  ASSERT_TRUE(engine->scenes().get("gamescreen_colorshapes"));
  ASSERT_TRUE(engine->scenes().get("fakescreen"));
  go("gamescreen_tangram");
  EXPECT_FALSE(engine->scenes().get("gamescreen_colorshapes"));
  EXPECT_TRUE(engine->scenes().get("fakescreen"));
  EXPECT_TRUE(engine->scenes().get("mainmenu"));
  EXPECT_TRUE(engine->scenes().get("gamescreen_tangram"));
}

TEST_F(Framework, ExitSceneCancelsTheScenesTimers) {
  mark_all_played();
  go("gamescreen_tangram");
  // The handle is copied while the scene stands, so it can still be asked about after the scene
  // has cleared its list.
  auto h = game()->timers.at(0);
  EXPECT_TRUE(engine->animator().is_pending(h));
  // Throws away what has been logged so far, so that the line found below comes from leaving the
  // scene.
  eng::take_log_capture();
  go("mainmenu");
  EXPECT_FALSE(engine->animator().is_pending(h));
  EXPECT_NE(eng::take_log_capture().find("Cancel timer 1 "), std::string::npos);
}

TEST_F(Framework, RefreshSettingsAndTheLevelOfAGame) {
  // Two different levels, so the result shows which one was read.
  set_levels("shapes", 9, 4);
  mark_all_played();
  practice();
  go("gamescreen_tangram");
  EXPECT_EQ(game()->level, 4);
  EXPECT_EQ(app->scene_state.pr_diff["shapes"], 4);
  go("mainmenu");
  // The level is read at create. The hidden scene would come back with 4, so it has to go before
  // the workout is tried.
  engine->scenes().remove_scene("gamescreen_tangram");
  workout({"shapes", "patterns", "spatial", "memory"}, 1);
  go("gamescreen_tangram");
  EXPECT_EQ(game()->level, 9);
}

// ---- timers and transitions that outlive their objects ----

TEST_F(Framework, HomeDelayDiesWithItsScene) {
  set_confirm(false);
  mark_all_played();
  go("gamescreen_tangram");
  tap(in_front("home_button"));  // the menu is due 250 ms later
  engine->scenes().go_to("gamescreen_colorshapes");  // its enter_scene removes the shapes scene
  // The scene is gone by now while about 200 ms of its home delay are still to run.
  driver->advance(50);
  EXPECT_FALSE(engine->scenes().get("gamescreen_tangram"));
  // Long enough for the delay and a slide to the menu, had the delay survived. The other game must
  // still be current.
  driver->advance(1500);
  EXPECT_EQ(engine->scenes().current_name(), "gamescreen_colorshapes");
}

TEST_F(Framework, FeedbackAndUnlockOnARemovedSceneAreHarmless) {
  set_confirm(false);
  mark_all_played();
  go("gamescreen_tangram");
  game()->pass_ends_game = false;
  // A weak pointer, so the test itself does not keep the button alive. If it has expired at the
  // end, no feedback, timer or transition still holds it.
  std::weak_ptr<eng::DisplayObject> pass = in_front("pass_button");
  tap(pass.lock());
  engine->scenes().go_to("mainmenu");
  // Only 20 ms on, so both the 50 ms feedback and the 1000 ms unlock are pending when the scene is
  // removed.
  driver->advance(20);
  engine->scenes().remove_scene("gamescreen_tangram");
  // Runs past the moment when the unlock would have come due on the removed button.
  driver->advance(1500);
  EXPECT_TRUE(pass.expired());
}

// ---- the result box ----

TEST_F(Framework, PracticeBoxPlayAgainGoesThroughTheReplayScene) {
  mark_all_played();
  set_levels("shapes", 3, 5);
  practice();
  go("gamescreen_tangram");
  game()->win();
  auto front = in_front("winbox_front"), bg = in_front("winbox_bg");
  ASSERT_TRUE(front && bg);
  // The box exists as soon as do_win returns but is still clear; it then fades in.
  EXPECT_EQ(front->alpha, 0);
  driver->advance(260);
  EXPECT_DOUBLE_EQ(front->alpha, 1);
  EXPECT_DOUBLE_EQ(bg->alpha, 0.25);
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("winbox_result"))->text(), "you won!");
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("winbox_title_text"))->text(), "shapes");
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("winbox_hint2"))->text(),
            "practice game. Press the triangle at the top left to show solution.");
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("winbox_next_label"))->text(), "play again");
  // The workout stamp is part of a practice box too, only hidden.
  EXPECT_FALSE(in_front("stamp")->isVisible);
  auto slider = std::dynamic_pointer_cast<sg::Slider>(in_front("slider"));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->level(), 5);
  EXPECT_EQ(slider->gametype, "pr");
  EXPECT_DOUBLE_EQ(slider->y, 10);
  // The three counts are bronze, silver and gold wins. Practice level 5 falls in the silver class,
  // so the middle one is raised.
  EXPECT_EQ(file(sg::BADGES_FILE)["shapes_count"], json::array({0, 1, 0}));

  auto* old_scene = game();
  tap(in_front("winbox_next"));
  driver->advance(1100);  // the cross-fade into the replay scene
  EXPECT_EQ(engine->scenes().current_name(), "fakescreen");
  EXPECT_FALSE(engine->scenes().get("gamescreen_tangram")) << "the game's scene is removed";
  auto* replay = engine->scenes().get("fakescreen");
  ASSERT_TRUE(replay);
  EXPECT_TRUE(replay->view().find("fakescreen_bg"));
  driver->advance(300 + 600);
  EXPECT_EQ(engine->scenes().current_name(), "gamescreen_tangram");
  // Playing again builds a new scene, which is what gives the game fresh state and a front without
  // a box.
  EXPECT_EQ(g_rec["gamescreen_tangram"].creates, 2);
  EXPECT_NE(game(), nullptr);
  (void)old_scene;
  EXPECT_FALSE(in_front("winbox_front")) << "a fresh scene";

  // A second replay finds the replay scene in place.
  game()->win();
  driver->advance(300);
  tap(in_front("winbox_next"));
  driver->advance(2000);
  // Entering a game removes other game scenes but not the replay scene, so the same object is used
  // again.
  EXPECT_EQ(engine->scenes().get("fakescreen"), replay);
  EXPECT_EQ(g_rec["gamescreen_tangram"].creates, 3);
  EXPECT_EQ(file(sg::BADGES_FILE)["shapes_count"], json::array({0, 2, 0}));
}

TEST_F(Framework, ThreeWinsAtLevelFiveEarnSilver) {
  mark_all_played();
  set_levels("shapes", 3, 5);
  practice();
  for (int i = 0; i < 3; ++i) {
    // Each win needs a new scene, because a second do_win on the same front is ignored. The menu
    // comes first so that the game's scene is not the current one when it is removed.
    go("mainmenu");
    engine->scenes().remove_scene("gamescreen_tangram");
    go("gamescreen_tangram");
    game()->win();
  }
  json b = file(sg::BADGES_FILE);
  EXPECT_EQ(b["shapes_count"], json::array({0, 3, 0}));
  // The third win of a class earns its badge: 1 stands for bronze, 2 for silver. "latest" holds
  // that number and the game.
  EXPECT_EQ(b["shapes"], 2);
  EXPECT_EQ(b["latest"], json::array({2, "shapes"}));
}

TEST_F(Framework, TwoBronzeWinsThenASilverPass) {
  mark_all_played();
  practice();
  set_confirm(false);
  set_levels("shapes", 3, 2);
  for (int i = 0; i < 2; ++i) {
    go("mainmenu");
    engine->scenes().remove_scene("gamescreen_tangram");
    go("gamescreen_tangram");
    game()->win();
  }
  // A win at this level would count as silver. The pass that follows must raise neither that count
  // nor the bronze one.
  set_levels("shapes", 3, 5);
  go("mainmenu");
  engine->scenes().remove_scene("gamescreen_tangram");
  go("gamescreen_tangram");
  tap(in_front("pass_button"));
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("winbox_result"))->text(), "you passed on the game");
  EXPECT_EQ(file(sg::BADGES_FILE)["shapes_count"], json::array({2, 0, 0}));
}

TEST_F(Framework, WorkoutLevelTenWithPracticeLevelTwoEarnsBronze) {
  mark_all_played();
  set_levels("shapes", 10, 2);
  // Starts with two bronze wins, so the next win decides which badge is earned.
  sg::update_badges(app->storage(), [](json& b) { b["shapes_count"] = json::array({2, 0, 0}); });
  workout({"shapes", "patterns", "spatial", "memory"}, 1);
  go("gamescreen_tangram");
  EXPECT_EQ(game()->level, 10);
  game()->win();
  json b = file(sg::BADGES_FILE);
  // The practice level, 2, decides the class of the badge, though the game was played and won at
  // workout level 10.
  EXPECT_EQ(b["shapes"], 1);
  EXPECT_EQ(b["latest"], json::array({1, "shapes"}));
  auto slider = std::dynamic_pointer_cast<sg::Slider>(in_front("slider"));
  EXPECT_EQ(slider->level(), 10) << "the workout level";
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("winbox_hint2"))->text(),
            "daily workout. Press the triangle at the top left to show solution.");
}

TEST_F(Framework, NextGameAdvancesOnceWhateverIsTapped) {
  mark_all_played();
  workout({"shapes", "patterns", "spatial", "memory"}, 1);
  go("gamescreen_tangram");
  game()->win();
  driver->advance(300);
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("winbox_next_label"))->text(), "next game");
  auto next = in_front("winbox_next");
  // The times are chosen so that the two taps end in different clock seconds, at .930 and .080.
  // The once-a-second rule lets the second one through, so the box itself must refuse it.
  advance_to_fraction(880);
  tap(next);  // accepted at .930
  driver->advance(100);
  tap(next);  // .080 of the next clock second, before the scene change begins
  EXPECT_EQ(app->scene_state.wo_game_num, 2);
  driver->advance(800);
  // "patterns" is second in the list, and its scene is gamescreen_colorshapes.
  EXPECT_EQ(engine->scenes().current_name(), "gamescreen_colorshapes");
  EXPECT_FALSE(engine->scenes().get("gamescreen_tangram"));
  EXPECT_EQ(g_rec["gamescreen_colorshapes"].creates, 1);
  EXPECT_EQ(g_rec["gamescreen_colorshapes"].shows, 1);
  EXPECT_EQ(app->scene_state.wo_game_num, 2);
}

TEST_F(Framework, NextGameNeverRunsPastTheLastGame) {
  mark_all_played();
  workout({"patterns", "spatial", "shapes", "memory"}, 3);
  go("gamescreen_tangram");
  game()->win();
  driver->advance(300);
  auto next = in_front("winbox_next");
  engine->dispatch_tap(*next);
  driver->advance(1100);
  // The local pointer keeps the button alive even if its scene has been removed, so its handler
  // can still be called.
  engine->dispatch_tap(*next);  // a made-up tap in a later second, on the box left behind
  driver->advance(1100);
  // The list has four games and counts from 1, so 5 would point past its end.
  EXPECT_EQ(app->scene_state.wo_game_num, 4);
  EXPECT_EQ(engine->scenes().current_name(), "gamescreen_concentration");
  EXPECT_EQ(g_rec["gamescreen_concentration"].shows, 1);
}

TEST_F(Framework, MainMenuActsOncePerBox) {
  mark_all_played();
  practice();
  go("gamescreen_tangram");
  game()->win();
  driver->advance(300);
  auto menu = in_front("winbox_mainmenu"), next = in_front("winbox_next");
  engine->dispatch_tap(*menu);
  // "Next" and "main menu" share one decision: whichever is taken first closes the other, even for
  // a direct tap.
  engine->dispatch_tap(*next);  // the other way on is closed now
  driver->advance(1100);
  EXPECT_EQ(engine->scenes().current_name(), "mainmenu");
  engine->dispatch_tap(*menu);
  driver->advance(1100);
  EXPECT_EQ(g_rec["mainmenu"].shows, 2);  // the start and this one
  EXPECT_EQ(engine->scenes().current_name(), "mainmenu");
}

TEST_F(Framework, LastWorkoutGameCountsTheWorkout) {
  mark_all_played();
  workout({"patterns", "spatial", "memory", "shapes"}, 4);
  go("gamescreen_tangram");
  game()->win();
  driver->advance(300);
  EXPECT_FALSE(in_front("winbox_next"));
  // With no "next" button beside it, the menu button moves to the middle of the box.
  EXPECT_DOUBLE_EQ(in_front("winbox_mainmenu")->x, 0);
  EXPECT_TRUE(in_front("stamp")->isVisible);
  EXPECT_TRUE(in_front("flower_bottom_right")->isVisible);
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("stamp_count"))->text(), "1 workout");
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("stamp_completed"))->text(), "completed");
  json b = file(sg::BADGES_FILE);
  EXPECT_EQ(b["overall_count"], 1);
  // One finished workout is counted but is not yet enough for a workout badge; the next but one
  // test earns it with the fifth.
  EXPECT_EQ(b["overall"], 0);
}

// On the last box of a workout the blossom of the lower right corner leaves both hint lines
// clear: no pixel of it worth seeing lies under either line's box.
TEST_F(Framework, TheLastWorkoutBoxsBlossomLeavesTheHintLinesClear) {
  mark_all_played();
  workout({"patterns", "spatial", "memory", "shapes"}, 4);
  go("gamescreen_tangram");
  game()->win();
  driver->advance(300);
  auto flower = std::dynamic_pointer_cast<eng::Image>(in_front("flower_bottom_right"));
  ASSERT_TRUE(flower && flower->isVisible);
  // The double-size picture is looked at, so the check has finer pixels than the content units the
  // bounds are given in.
  const std::string file = std::string(SERENIGMA_RUNTIME_DIR) + "/" + eng::detail::suffixed_path(flower->path, "@2x");
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_TRUE(raw) << file;
  // One fixed format with four bytes a pixel and alpha in the top byte, whatever the file holds.
  // The pixel reads below depend on it. The result is a surface of its own, so the loaded one can
  // be freed straight away.
  SDL_Surface* px = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_TRUE(px);
  const auto fb = flower->content_bounds();
  constexpr Uint8 SEEN = 48;  // alpha: fainter than this is a shadow's edge
  for (const char* line : {"winbox_hint1", "winbox_hint2"}) {
    const auto tb = in_front(line)->content_bounds();
    // The line's box in the picture's pixels.
    const double kx = px->w / (fb.xMax - fb.xMin), ky = px->h / (fb.yMax - fb.yMin);
    // With a picture 200 pixels wide drawn 100 units wide, kx is 2, and a line starting 10 units
    // in from its left edge gives x0 = 20. The ends are clamped to the picture; a line wholly
    // beside it leaves an empty range and counts nothing. The mapping holds while the picture is
    // drawn neither turned nor mirrored.
    const int x0 = std::max(0, static_cast<int>((tb.xMin - fb.xMin) * kx)), x1 = std::min(px->w, static_cast<int>((tb.xMax - fb.xMin) * kx));
    const int y0 = std::max(0, static_cast<int>((tb.yMin - fb.yMin) * ky)), y1 = std::min(px->h, static_cast<int>((tb.yMax - fb.yMin) * ky));
    int seen = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // pitch is the length of a row in bytes and may include padding, so rows are stepped by
        // pitch / 4 and not by the width.
        const Uint32 v = static_cast<const Uint32*>(px->pixels)[y * (px->pitch / 4) + x];
        seen += (v >> 24) >= SEEN;
      }
    EXPECT_EQ(seen, 0) << line << ": " << seen << " pixels of the blossom under it";
  }
  SDL_FreeSurface(px);
}

TEST_F(Framework, FifthWorkoutBadgeIsLatestEvenWithAGameBadge) {
  mark_all_played();
  set_levels("shapes", 3, 3);
  // One step short of both badges: the fourth workout is done and two bronze wins are counted. The
  // one win below completes both.
  sg::update_badges(app->storage(), [](json& b) {
    b["overall_count"] = 4;
    b["shapes_count"] = json::array({2, 0, 0});
  });
  workout({"patterns", "spatial", "memory", "shapes"}, 4);
  go("gamescreen_tangram");
  game()->win();
  json b = file(sg::BADGES_FILE);
  EXPECT_EQ(b["shapes"], 1);
  EXPECT_EQ(b["overall"], 1);
  EXPECT_EQ(b["overall_count"], 5);
  // "latest" has room for one badge, and the workout's must win over the game's.
  EXPECT_EQ(b["latest"], json::array({1, "overall"}));
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(in_front("stamp_count"))->text(), "5 workouts");
}

TEST_F(Framework, MinimiseAndRestore) {
  mark_all_played();
  go("gamescreen_tangram");
  game()->win();
  driver->advance(300);
  auto front = in_front("winbox_front"), bg = in_front("winbox_bg"), arrow = in_front("winbox_arrow");
  EXPECT_DOUBLE_EQ(arrow->rotation, 180);
  tap(arrow);
  // The box jumps to its place. No time is advanced after the tap, so an animated move would fail
  // here.
  EXPECT_DOUBLE_EQ(front->y, sg::WINBOX_MIN_Y);
  EXPECT_DOUBLE_EQ(bg->alpha, 0.05);
  EXPECT_DOUBLE_EQ(arrow->rotation, 0);
  auto c = centre(arrow);
  EXPECT_LT(c.y, 320) << "the arrow stays on the screen";
  // Follows the first tap almost at once. Unlike "next" and "main menu", the arrow has to take
  // repeated taps.
  tap(arrow);
  EXPECT_DOUBLE_EQ(front->y, sg::CY);
  EXPECT_DOUBLE_EQ(bg->alpha, 0.25);
  EXPECT_DOUBLE_EQ(arrow->rotation, 180);
}

TEST_F(Framework, UnknownGameAndMissingCounterAlert) {
  mark_all_played();
  go("gamescreen_cube");
  // at() throws if there is no badges file, so the launch must have left one in storage.
  const std::string before = storage->files.at(sg::BADGES_FILE);
  // "spatial" needs an error count from its game. Without it do_win raises an alert and leaves the
  // badges as they were.
  game("gamescreen_cube")->win();  // no spatial_num_errors
  ASSERT_EQ(alerts().shown.size(), 1u);
  EXPECT_EQ(alerts().shown[0].title, "spatial_num_errors nil");
  EXPECT_EQ(alerts().shown[0].text, "nil");
  EXPECT_EQ(alerts().shown[0].buttons, std::vector<std::string>{"OK"});
  // The parsed contents are compared, so a file written again with the same values would pass.
  EXPECT_EQ(json::parse(storage->files.at(sg::BADGES_FILE)), json::parse(before));

  go("mainmenu");
  engine->scenes().remove_scene("gamescreen_cube");
  go("gamescreen_cube");
  // The earlier do_win used up the old front, so this one goes to a new scene. An unknown game
  // must be reported and must not add an entry to the badges.
  sg::do_win(*game("gamescreen_cube")->front, {{"gamename", "chess"}});
  ASSERT_EQ(alerts().shown.size(), 2u);
  EXPECT_EQ(alerts().shown[1].title, "ERROR");
  EXPECT_EQ(alerts().shown[1].text, "Missing gamename: chess");
  EXPECT_EQ(json::parse(storage->files.at(sg::BADGES_FILE)), json::parse(before));
}

TEST_F(Framework, ASecondDoWinIsIgnored) {
  mark_all_played();
  go("gamescreen_tangram");
  game()->win();
  game()->win();
  EXPECT_EQ(file(sg::BADGES_FILE)["shapes_count"], json::array({1, 0, 0}));
  // The box must stay the last child of the front group, which puts it on top: the second call has
  // laid nothing over it.
  EXPECT_EQ(game()->front->index_of(in_front("winbox_front").get()), game()->front->num_children() - 1);
}

// ---- the slider ----

class SliderScene : public Framework {
 protected:
  // Opens the result box with its slider at pr_level. In a workout that number goes to the workout
  // level and 3 to the practice level, so a test can see that the other one is left alone. Null if
  // the box has no slider.
  std::shared_ptr<sg::Slider> open_box(int pr_level, bool in_workout = false) {
    mark_all_played();
    set_levels("shapes", in_workout ? pr_level : 3, in_workout ? 3 : pr_level);
    if (in_workout) workout({"shapes", "patterns", "spatial", "memory"}, 1);
    else practice();
    go("gamescreen_tangram");
    game()->win();
    driver->advance(300);
    return std::dynamic_pointer_cast<sg::Slider>(in_front("slider"));
  }
  // The puck's own origin in content coordinates, the place where a drag has to take hold of it.
  double puck_content_x(const sg::Slider& s) { return s.puck->local_to_content({0, 0}).x; }
};

TEST_F(SliderScene, BuiltAtTheLevelWithTheDisplayRule) {
  auto s = open_box(4);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->MAX_VAL, 10);
  // Nine segments lie between ten levels. At level k the first k - 1 are lit from bar1 and the
  // rest show bar2, so level 4 lights three.
  ASSERT_EQ(s->bar1.size(), 9u);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(s->bar1[k - 1]->alpha, k <= 3 ? 1 : 0) << k;
    EXPECT_EQ(s->bar2[k - 1]->alpha, k <= 3 ? 0 : 1) << k;
    EXPECT_DOUBLE_EQ(s->bar1[k - 1]->w, 22);
  }
  EXPECT_EQ(s->bar1[0]->path, "graphics/slider_bar1_start.200.png");
  EXPECT_EQ(s->bar2[4]->path, "graphics/slider_bar2_mid.200.png");
  EXPECT_EQ(s->bar1[8]->path, "graphics/slider_bar1_end.200.png");
  // Ten levels share 200 units about the centre, 20 each, with the puck in the middle of its
  // share: level 4 stands at -100 + 3.5 * 20 = -30.
  EXPECT_DOUBLE_EQ(s->puck->x, -30);
  EXPECT_EQ(s->number->text(), "4");
  EXPECT_DOUBLE_EQ(s->number->size(), 18);  // the desktop counts as Android
}

TEST_F(SliderScene, DragToMinus81SelectsLevelTwo) {
  auto s = open_box(3);
  const double y = s->puck->content_bounds().yMax - 14;
  const double x0 = puck_content_x(*s);  // level 3: -50 from the slider's centre
  // The centre is worked back from the puck, which stands at -50 for level 3, so the test does not
  // depend on where the box is.
  const double centre = x0 + 50;
  analytics().events.clear();
  // Let go between level 1 at -90 and level 2 at -70. Level 2 is chosen and the puck then settles
  // on -70, not where the finger left it.
  driver->drag({{x0, y}, {centre - 81, y}});
  EXPECT_EQ(s->level(), 2);
  EXPECT_DOUBLE_EQ(s->puck->x, -70);
  EXPECT_EQ(s->number->text(), "2");
  EXPECT_EQ(file(sg::GAME_FILE)["pr_diff"]["shapes"], 2);
  EXPECT_EQ(file(sg::GAME_FILE)["wo_diff"]["shapes"], 3);
  // The whole drag gives one event, not one for each level passed.
  ASSERT_EQ(analytics().events.size(), 1u);
  EXPECT_EQ(analytics().events[0].category, "change_difficulty_pr");
  EXPECT_EQ(analytics().events[0].action, "shapes");
  EXPECT_EQ(analytics().events[0].label, "2");
}

TEST_F(SliderScene, FastSwipeToTheTopFillsEverySegment) {
  auto s = open_box(1);
  const double y = s->puck->content_bounds().yMax - 14;
  const double x0 = puck_content_x(*s);
  // The range is 180 units from the lowest level to the top, so 400 overshoots it. The level must
  // stop at 10, and segments that the quick move skipped must be lit too.
  driver->drag({{x0, y}, {x0 + 400, y}}, 30, 2);
  EXPECT_EQ(s->level(), 10);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(s->bar1[k - 1]->alpha, 1) << k;
  EXPECT_EQ(file(sg::GAME_FILE)["pr_diff"]["shapes"], 10);
}

TEST_F(SliderScene, ReleaseWithoutAMoveStillSaves) {
  auto s = open_box(6);
  const std::size_t saves = storage->saves.size();
  analytics().events.clear();
  const double y = s->puck->content_bounds().yMax - 14;
  driver->tap(puck_content_x(*s), y);
  EXPECT_EQ(s->level(), 6);
  ASSERT_EQ(analytics().events.size(), 1u);
  EXPECT_EQ(analytics().events[0].label, "6");
  // Exactly one save, of the game file, even though the level did not change.
  EXPECT_EQ(storage->saves.size(), saves + 1);
  EXPECT_EQ(storage->saves.back(), sg::GAME_FILE);
}

TEST_F(SliderScene, WorkoutSliderChangesOnlyTheWorkoutLevel) {
  auto s = open_box(5, true);
  EXPECT_EQ(s->gametype, "wo");
  const double y = s->puck->content_bounds().yMax - 14;
  const double x0 = puck_content_x(*s);
  // Level 5 stands at -10, so the puck is let go at 31, next to level 7 at 30.
  driver->drag({{x0, y}, {x0 + 41, y}});
  EXPECT_EQ(s->level(), 7);
  json g = file(sg::GAME_FILE);
  EXPECT_EQ(g["wo_diff"]["shapes"], 7);
  EXPECT_EQ(g["pr_diff"]["shapes"], 3);
  EXPECT_EQ(analytics().events.back().category, "change_difficulty_wo");
}

TEST_F(SliderScene, FifteenLevels) {
  mark_all_played();
  go("gamescreen_tangram");
  auto s = sg::make_slider(15, "pr", "sets");
  EXPECT_EQ(s->MAX_VAL, 15);
  EXPECT_EQ(s->bar1.size(), 14u);
  EXPECT_DOUBLE_EQ(s->bar1[0]->w, 14);
  // The same 200 units shared by 15 levels: a share is 40 / 3, and the top level's middle lies
  // half of that, 20 / 3, below 100.
  EXPECT_NEAR(s->puck->x, 100 - 20.0 / 3, 1e-9);
}

// ---- the replay scene's backgrounds ----

TEST(ReplayBackground, EachGamesBaseImages) {
  auto shapes = sg::replay_background("shapes", 570, 360, 360);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].path, "graphics/bamboo_mat.380.jpg");
  EXPECT_EQ(shapes[2].path, "graphics/paper_bg.278.jpg");
  EXPECT_DOUBLE_EQ(shapes[1].w, 484);
  auto memory = sg::replay_background("memory", 570, 360, 360);
  ASSERT_EQ(memory.size(), 8u);
  EXPECT_DOUBLE_EQ(memory[0].dx, -256);
  EXPECT_DOUBLE_EQ(memory[5].dy, 128);
  EXPECT_DOUBLE_EQ(memory[6].alpha, 0.75);
  // The third and fourth numbers differ here to show which one a game's picture takes its height
  // from: "patterns" the third, "sets" the fourth.
  EXPECT_DOUBLE_EQ(sg::replay_background("patterns", 693, 360, 437)[0].h, 360);
  EXPECT_DOUBLE_EQ(sg::replay_background("sets", 693, 360, 437)[0].h, 437);
  // An unknown game falls back to a general picture and does not give an empty list.
  EXPECT_EQ(sg::replay_background("chess", 570, 360, 360)[0].path, "graphics/bg_bonsai.360.jpg");
  EXPECT_DOUBLE_EQ(sg::replay_background("memory2", 570, 360, 360)[2].w, 293.125);
}

// ---- pictures ----

class Pictures : public Framework {
 protected:
  std::string out(const std::string& name) {
    // Does nothing if the folder is there already. The path is relative, so the pictures land
    // below the directory the tests are run from.
    std::filesystem::create_directories("renders");
    return "renders/" + name;
  }
};

TEST_F(Pictures, ResultBoxesAndTheDialog) {
  mark_all_played();
  set_levels("shapes", 6, 5);
  practice();
  go("gamescreen_tangram");
  game()->win();
  driver->advance(300);
  // Checks that a picture could be written. Nothing compares its contents; it is there to be
  // looked at.
  EXPECT_TRUE(driver->screenshot(out("framework_winbox_practice.png")));

  go("mainmenu");
  engine->scenes().remove_scene("gamescreen_tangram");
  workout({"patterns", "shapes", "spatial", "memory"}, 2);
  go("gamescreen_tangram");
  game()->win();
  driver->advance(300);
  EXPECT_TRUE(driver->screenshot(out("framework_winbox_workout.png")));
  tap(in_front("winbox_arrow"));
  EXPECT_TRUE(driver->screenshot(out("framework_winbox_minimised.png")));

  go("mainmenu");
  engine->scenes().remove_scene("gamescreen_tangram");
  // With 11 workouts stored, the last box of the next one shows a count of two digits.
  sg::update_badges(app->storage(), [](json& b) { b["overall_count"] = 11; });
  workout({"patterns", "spatial", "memory", "shapes"}, 4);
  go("gamescreen_tangram");
  game()->win();
  driver->advance(300);
  EXPECT_TRUE(driver->screenshot(out("framework_winbox_last.png")));

  go("mainmenu");
  engine->scenes().remove_scene("gamescreen_concentration");
  go("gamescreen_concentration");
  // Confirming is on by default, so this tap opens the dialog for the last picture.
  tap(in_front("pass_button", "gamescreen_concentration"));
  EXPECT_TRUE(driver->screenshot(out("framework_dialog.png")));
}

}  // namespace
