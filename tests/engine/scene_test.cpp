/*
 * Drives a headless engine by hand-fed milliseconds and checks the order in which scenes,
 * overlays, timers and touches react. Recorder scenes write their events into one Journal, which
 * Fixture hands out and empties through take(), so an expectation covers what happened since the
 * last take(). A go_to() waits for advance() to run a frame, so the tests step 1 ms to carry out a
 * change and further to run its effect. The later tests check the engine's own clock, frame events
 * and screen scale, and the lookups of the test Driver.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/services_test.h"

using namespace eng;

namespace {

// A scene that writes every event it gets into a shared journal.
struct Journal {
  std::vector<std::string> lines;
};

// Puts its own name into each line, so one class can play all the registered scenes and the
// journal still shows which of them got the event.
class Recorder : public Scene {
 public:
  explicit Recorder(Journal& j) : j_(j) {}
  void create(const nlohmann::json& params) override {
    // A tag in the params ends up in the line: "first" given to go_to("b") yields "b.create
    // first", which proves that the params arrived.
    j_.lines.push_back(name() + ".create" + (params.contains("tag") ? " " + params["tag"].get<std::string>() : ""));
    auto bg = new_rect(&view(), 240, 160, 480, 320);
    // The name lets the Driver look for the view later and tell whether it left the tree with its
    // scene.
    bg->name = name() + "_bg";
  }
  void show(Phase p, const nlohmann::json& params) override {
    j_.lines.push_back(name() + ".show." + (p == Phase::Will ? "will" : "did"));
    // Runs after the line is journalled, so whatever the hook sets off comes later in the journal.
    if (p == Phase::Did && on_show_did) on_show_did();
  }
  void hide(Phase p) override { j_.lines.push_back(name() + ".hide." + (p == Phase::Will ? "will" : "did")); }
  void destroy() override { j_.lines.push_back(name() + ".destroy"); }
  std::function<void()> on_show_did;

 private:
  Journal& j_;
};

struct Fixture {
  std::unique_ptr<Engine> e = Engine::create_headless({}, {});
  Journal j;
  Fixture() {
    // The factory runs again when a removed scene is entered, so it builds a new Recorder per
    // call; all of them share the journal.
    for (const char* n : {"a", "b", "c", "over"})
      e->scenes().register_scene(n, [this] { return std::make_unique<Recorder>(j); });
  }
  SceneManager& sm() { return e->scenes(); }
  std::vector<std::string> take() {
    auto out = j.lines;
    j.lines.clear();
    return out;
  }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(Scenes, GoToRunsEventsInOrder) {
  Fixture f;
  f.sm().go_to("a");
  EXPECT_TRUE(f.take().empty());  // carried out at the next frame
  f.e->advance(1);
  EXPECT_EQ(f.take(), (Lines{"a.create", "a.show.will", "a.show.did"}));
  EXPECT_EQ(f.sm().current_name(), "a");

  SceneOptions o;
  o.effect = Effect::SlideLeft;
  o.time = 400;
  o.params = {{"tag", "first"}};
  f.sm().go_to("b", o);
  // 20 ms are enough to create b and start the 400 ms slide, so the two did events are still to
  // come.
  f.e->advance(20);
  EXPECT_EQ(f.take(), (Lines{"b.create first", "a.hide.will", "b.show.will"}));
  EXPECT_TRUE(f.sm().is_changing());
  f.e->advance(400);
  EXPECT_EQ(f.take(), (Lines{"a.hide.did", "b.show.did"}));
  EXPECT_FALSE(f.sm().is_changing());
  EXPECT_EQ(f.sm().current_name(), "b");
  // The scene left behind is hidden but kept, which is why going back to it brings no create.
  EXPECT_FALSE(f.sm().get("a")->view().isVisible);

  // Back to a created scene: no second create.
  f.sm().go_to("a");
  f.e->advance(1);
  // Without an effect one frame runs the whole change, yet both will events still precede both did
  // events.
  EXPECT_EQ(f.take(), (Lines{"b.hide.will", "a.show.will", "b.hide.did", "a.show.did"}));
}

TEST(Scenes, SlideMovesBothViews) {
  Fixture f;
  f.sm().go_to("a");
  f.e->advance(1);
  f.sm().go_to("b", {Effect::SlideLeft, 400});
  f.e->advance(1);  // effect starts
  f.e->advance(200);
  double ax = f.sm().get("a")->view().x, bx = f.sm().get("b")->view().x;
  EXPECT_LT(ax, 0);
  EXPECT_GT(bx, 0);
  // Both views move by the same amount, so however far the slide has come they stay one content
  // width, 480, apart.
  EXPECT_NEAR(bx - ax, 480, 1e-6);
  f.e->advance(300);
  EXPECT_EQ(f.sm().get("b")->view().x, 0);
}

TEST(Scenes, GoToDuringAnEffectIsQueued) {
  Fixture f;
  f.sm().go_to("a");
  f.e->advance(1);
  f.sm().go_to("b", {Effect::CrossFade, 300});
  f.e->advance(100);
  f.sm().go_to("c");
  // About 150 of the 300 ms are over here; the request for c made at 100 ms must not have cut the
  // fade short.
  f.e->advance(50);
  EXPECT_EQ(f.sm().current_name(), "b");
  f.e->advance(300);
  EXPECT_EQ(f.sm().current_name(), "c");
  auto lines = f.take();
  // Gives the index of a line, or lines.size() when it is absent, so a lost b.show.did fails the
  // comparison below.
  auto pos = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
  EXPECT_LT(pos("b.show.did"), pos("c.create"));
}

TEST(Scenes, OverlayEventsAndClosingBeforeAChange) {
  Fixture f;
  f.sm().go_to("a");
  f.e->advance(1);
  f.take();
  SceneOptions o;
  o.modal = true;
  o.effect = Effect::ZoomInOut;
  o.time = 200;
  o.params = {{"tag", "help"}};
  f.sm().show_overlay("over", o);
  f.e->advance(300);
  EXPECT_EQ(f.take(), (Lines{"over.create help", "over.show.will", "over.show.did"}));
  EXPECT_EQ(f.sm().overlay_name(), "over");
  // An overlay lies over the current scene without replacing it: a gets no hide event and stays
  // current.
  EXPECT_EQ(f.sm().current_name(), "a");

  // The modal backdrop swallows touches meant for the scene beneath.
  int below = 0;
  auto r = new_rect(&f.sm().get("a")->view(), 50, 50, 20, 20);
  r->on_tap = [&](TapEvent&) { ++below; return true; };
  eng::testing::Driver d(*f.e);
  d.tap(50, 50);
  EXPECT_EQ(below, 0);

  f.sm().hide_overlay();
  f.e->advance(1);
  // An overlay is destroyed on closing, unlike a scene left by go_to(), so get() finds nothing
  // afterwards.
  EXPECT_EQ(f.take(), (Lines{"over.hide.will", "over.hide.did", "over.destroy"}));
  EXPECT_EQ(f.sm().overlay_name(), "");
  EXPECT_EQ(f.sm().get("over"), nullptr);
  d.tap(50, 50);
  EXPECT_EQ(below, 1);

  // A change while an overlay is open closes the overlay first.
  f.sm().show_overlay("over");
  f.e->advance(1);
  f.take();
  f.sm().go_to("b");
  f.e->advance(1);
  EXPECT_EQ(f.take(), (Lines{"over.hide.will", "over.hide.did", "over.destroy", "b.create", "a.hide.will", "b.show.will",
                             "a.hide.did", "b.show.did"}));
}

TEST(Scenes, RemoveSceneAndRemoveHidden) {
  Fixture f;
  f.sm().go_to("a");
  f.e->advance(1);
  f.sm().go_to("b");
  f.e->advance(1);
  f.sm().go_to("c");
  f.e->advance(1);
  f.sm().show_overlay("over");
  f.e->advance(1);
  f.take();

  f.sm().remove_scene("c");  // current: stays
  EXPECT_NE(f.sm().get("c"), nullptr);
  f.sm().remove_scene("a");
  // Removal acts at once, with no advance() in between, and takes the scene's views out of the
  // tree too.
  EXPECT_EQ(f.take(), (Lines{"a.destroy"}));
  EXPECT_EQ(f.sm().get("a"), nullptr);
  eng::testing::Driver d(*f.e);
  EXPECT_EQ(d.find("a_bg"), nullptr);

  f.sm().remove_hidden();
  EXPECT_EQ(f.take(), (Lines{"b.destroy"}));
  EXPECT_NE(f.sm().get("c"), nullptr);
  // remove_hidden() spares both the current scene and the open overlay.
  EXPECT_NE(f.sm().get("over"), nullptr);

  // A removed scene is made afresh when entered again.
  f.sm().go_to("a");
  f.e->advance(1);
  // The open overlay closes first and fills indexes 0 to 2 with hide.will, hide.did and destroy,
  // which puts a.create at index 3.
  EXPECT_EQ(f.take().at(3), "a.create");
}

TEST(Scenes, ShowDidMayRemoveTheOldSceneAndGoOn) {
  Fixture f;
  f.sm().register_scene("replay", [&f] {
    auto s = std::make_unique<Recorder>(f.j);
    Recorder* raw = s.get();
    // Removes the scene just left and asks for it again from inside the show event, so the manager
    // has to cope with both while it is finishing a change.
    raw->on_show_did = [&f] {
      f.e->scenes().remove_scene("a");
      f.e->scenes().go_to("a");
    };
    return s;
  });
  f.sm().go_to("a");
  f.e->advance(1);
  f.sm().go_to("replay");
  f.e->advance(1);
  // The first frame enters replay and runs its hook; the go_to() made there gets a second frame to
  // be carried out.
  f.e->advance(1);
  EXPECT_EQ(f.sm().current_name(), "a");
  auto lines = f.take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "a.create"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "a.destroy"), 1);
}

TEST(Scenes, UnknownNamesAreLoggedAndIgnored) {
  Fixture f;
  f.sm().go_to("nowhere");
  f.e->advance(1);
  // No scene was entered before, and the failed request leaves the current name empty.
  EXPECT_EQ(f.sm().current_name(), "");
  EXPECT_NE(take_log_capture().find("No scene named \"nowhere\""), std::string::npos);
}

TEST(Scenes, TimersOwnedByARemovedSceneDoNothing) {
  Fixture f;
  f.sm().go_to("a");
  f.e->advance(1);
  int fired = 0;
  // The last argument makes a's view the owner. The timer is due after 100 ms, but a is removed
  // well before that, so the 200 ms below pass its time in silence.
  f.e->after(100, [&] { ++fired; }, 1, f.sm().get("a")->view_ptr());
  f.sm().go_to("b");
  f.e->advance(1);
  f.sm().remove_scene("a");
  f.e->advance(200);
  EXPECT_EQ(fired, 0);
}

TEST(Scenes, TouchesWaitForTheEffectToEnd) {
  Fixture f;
  f.sm().go_to("a");
  f.e->advance(1);
  int taps = 0;
  // The rect hangs in top(), outside both scenes, so a missed tap is due to the running effect and
  // not to a hidden scene view.
  auto r = new_rect(&f.e->top(), 50, 50, 20, 20);
  r->on_tap = [&](TapEvent&) { ++taps; return true; };
  f.sm().go_to("b", {Effect::Fade, 300});
  f.e->advance(1);
  eng::testing::Driver d(*f.e);
  d.tap(50, 50);
  EXPECT_EQ(taps, 0);
  f.e->advance(400);
  d.tap(50, 50);
  EXPECT_EQ(taps, 1);
}

// The audio hears of the first frame once, before the start event's listeners run.
TEST(Engine, TheAudioHearsOfTheFirstFrameOnce) {
  auto audio = std::make_shared<eng::testing::FakeAudio>();
  Services services;
  services.audio = audio;
  auto e = Engine::create_headless({}, services, 1000);
  // Starts at -1 to tell a listener that never ran from one that saw a count of 0.
  int shown_at_start = -1;
  e->add_system_listener([&](const std::string& t) {
    if (t == "start") shown_at_start = audio->first_frames_shown;
  });
  EXPECT_EQ(audio->first_frames_shown, 0);
  e->advance(100);
  EXPECT_EQ(shown_at_start, 1);
  EXPECT_EQ(audio->first_frames_shown, 1);
}

TEST(Engine, SystemAndFrameEvents) {
  auto e = Engine::create_headless({}, {}, 1000);
  std::vector<std::string> sys;
  e->add_system_listener([&](const std::string& t) { sys.push_back(t); });
  int frames = 0;
  int id = e->add_frame_listener([&](double) { ++frames; });
  e->advance(100);
  EXPECT_EQ(sys, (std::vector<std::string>{"start"}));
  // Frames come 60 to the second, so 100 ms hold 6 of them.
  EXPECT_EQ(frames, 6);
  e->remove_frame_listener(id);
  e->advance(100);
  EXPECT_EQ(frames, 6);
  e->send_system_event("suspend");
  EXPECT_EQ(sys.back(), "suspend");
  EXPECT_EQ(e->now_ms(), 200);
  e->advance(2000);
  // 100 + 100 + 2000 ms have passed since the start at 1000 s, which gives 1002.2, cut to whole
  // seconds.
  EXPECT_EQ(e->wall_time(), 1002);
}

TEST(Engine, TheDateMovesOnWithoutTheTimersOfTheDay) {
  auto e = Engine::create_headless(EngineConfig{}, {}, 1000);
  int fired = 0;
  e->after(100, [&] { ++fired; }, -1);  // a timer that repeats for ever
  e->advance(250);
  EXPECT_EQ(fired, 2);
  struct Case {
    double seconds;
    std::time_t wall;
  };
  // A night of sleep moves the date; nothing else, and nothing for no time or bad input.
  const Case cases[] = {{86400, 1000 + 86400}, {0, 1000 + 86400}, {-5, 1000 + 86400},
                        {std::nan(""), 1000 + 86400}, {1.9, 1000 + 86401}};
  // The steps add up, since one engine runs through all the cases: the day brings the date to
  // 87400; 0, -5 and NaN leave it there; 1.9 counts as one whole second and gives 87401.
  for (const auto& c : cases) {
    e->advance_wall_clock(c.seconds);
    EXPECT_EQ(e->wall_time(), c.wall) << c.seconds;
    EXPECT_EQ(e->now_ms(), 250) << c.seconds;
  }
  // One more frame brings the clock to about 267 ms, short of the timer's third run at 300.
  e->advance(1000.0 / 60);
  EXPECT_EQ(fired, 2) << "the repeating timer does not catch up a day";
}

TEST(Engine, ScreenMetricsFollowTheWindow) {
  EngineConfig cfg;
  cfg.window_w = 1200;
  cfg.window_h = 640;
  auto e = Engine::create_headless(cfg, {});
  // The 480 by 320 content is scaled by the smaller of 1200/480 = 2.5 and 640/320 = 2. At 2 the
  // window is 600 units wide, and the 120 spare units split evenly, so the left edge lies at -60.
  EXPECT_EQ(e->actual_content_width(), 600);
  EXPECT_EQ(e->screen_origin_x(), -60);
  EXPECT_EQ(e->image_suffix(), "@2x");
  e->set_window_size(1440, 960);
  // 1440 by 960 is a scale of 3, which already calls for the @4x images.
  EXPECT_EQ(e->image_suffix(), "@4x");
  e->set_window_size(480, 320);
  EXPECT_EQ(e->image_suffix(), "");
}

TEST(Driver, FindsAndDumps) {
  auto e = Engine::create_headless({}, {});
  eng::testing::Driver d(*e);
  auto g = new_group(&e->top());
  g->name = "box";
  auto t = new_text(g.get(), "hello", "Lato Regular", 12);
  t->name = "greeting";
  new_text(g.get(), "again", "Lato Regular", 12)->name = "greeting";
  // Two texts share this name; find() gives the one added first, find_all() both.
  EXPECT_EQ(d.find("greeting"), t);
  EXPECT_EQ(d.find_text("again")->text(), "again");
  EXPECT_EQ(d.find_all("greeting").size(), 2u);
  EXPECT_EQ(d.find_text("missing"), nullptr);
  std::string dump = d.dump_tree();
  EXPECT_NE(dump.find("group \"box\""), std::string::npos);
  EXPECT_NE(dump.find("text=\"hello\""), std::string::npos);
}
