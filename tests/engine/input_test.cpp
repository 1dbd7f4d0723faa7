/*
 * Sends made-up touches and taps into a headless engine and checks which display objects receive
 * them, in what order, and what ends the dispatch. Each test builds its own Fixture, places
 * objects under the engine's top group, moves the driver's finger and compares what the handlers
 * recorded. Handlers write to locals or to the fixture's log through references, so those must
 * outlive the input that is sent.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace eng;

namespace {

struct Fixture {
  // Members are initialised in the order they are declared, so the engine has to come before the
  // driver that is built on it.
  std::unique_ptr<Engine> e = Engine::create_headless({}, {});
  eng::testing::Driver d{*e};
  std::vector<std::string> log;

  // The position is the rectangle's centre. The handler keeps `this`, so a Fixture must not be
  // moved or copied while its objects can still be touched.
  std::shared_ptr<Rect> rect(const std::string& name, double x, double y, double w, double h, bool stop) {
    auto r = new_rect(&e->top(), x, y, w, h);
    r->name = name;
    r->on_touch = [this, name, stop](TouchEvent& ev) {
      log.push_back(name + ":" + ev.phase);
      return stop;
    };
    return r;
  }
};

}  // namespace

TEST(HitTest, WhoReceivesATouch) {
  // Two rectangles over one point: `front` above `back`.
  struct Case {
    const char* what;
    double front_alpha;
    // front_hit_testable keeps an object reachable even when it is hidden and at alpha 0: the row
    // that sets all three still expects front.
    bool front_visible, front_hit_testable, front_stops;
    std::vector<std::string> expected;
  } cases[] = {
      {"both visible, front passes on", 1, true, false, false, {"front:began", "back:began"}},
      {"front stops the event", 1, true, false, true, {"front:began"}},
      {"front at alpha 0", 0, true, false, true, {"back:began"}},
      {"front hidden", 1, false, false, true, {"back:began"}},
      {"invisible hit area opts in", 0, false, true, true, {"front:began"}},
      {"faint but visible", 0.01, true, false, true, {"front:began"}},
  };
  for (auto& c : cases) {
    // A new engine for each row, so neither the log nor the focus carries over.
    Fixture f;
    f.rect("back", 100, 100, 50, 50, true);
    auto front = f.rect("front", 100, 100, 20, 20, c.front_stops);
    front->alpha = c.front_alpha;
    front->isVisible = c.front_visible;
    front->isHitTestable = c.front_hit_testable;
    f.d.touch("began", 100, 100);
    EXPECT_EQ(f.log, c.expected) << c.what;
  }
}

TEST(HitTest, HiddenParentHidesHitAreasToo) {
  Fixture f;
  auto g = new_group(&f.e->top());
  auto r = new_rect(g.get(), 10, 10, 20, 20);
  bool hit = false;
  r->isHitTestable = true;
  r->isVisible = false;
  // The assignment both records the tap and yields true, which marks it as handled.
  r->on_tap = [&](TapEvent&) { return hit = true; };
  g->isVisible = false;
  f.d.tap(10, 10);
  EXPECT_FALSE(hit);
  // The same tap again with only the group's visibility changed, which shows that the parent alone
  // blocked the first.
  g->isVisible = true;
  f.d.tap(10, 10);
  EXPECT_TRUE(hit);
}

TEST(HitTest, ParentAlphaZeroStopsTouches) {
  Fixture f;
  auto g = new_group(&f.e->top());
  auto r = new_rect(g.get(), 10, 10, 20, 20);
  bool hit = false;
  r->on_tap = [&](TapEvent&) { return hit = true; };
  g->alpha = 0;
  f.d.tap(10, 10);
  EXPECT_FALSE(hit);
}

TEST(HitTest, FocusSendsTheRestOfTheTouchToAnotherObject) {
  Fixture f;
  auto target = f.rect("target", 100, 100, 20, 20, true);
  auto slider = f.rect("slider", 300, 300, 20, 20, true);
  target->on_touch = [&](TouchEvent& ev) {
    f.log.push_back("target:" + ev.phase);
    if (ev.phase == "began") f.e->set_focus(slider.get());
    return true;
  };
  // Two steps give two "moved" events between "began" and "ended". The finger never comes near the
  // slider at (300, 300), so only the focus can bring them there.
  f.d.drag({{100, 100}, {150, 100}}, 100, 2);
  EXPECT_EQ(f.log, (std::vector<std::string>{"target:began", "slider:moved", "slider:moved", "slider:ended"}));
  EXPECT_EQ(f.e->focus(), nullptr);  // released when the touch ends
}

TEST(HitTest, TouchEventCarriesTheStart) {
  Fixture f;
  std::vector<TouchEvent> got;
  auto r = new_rect(&f.e->top(), 240, 160, 480, 320);
  r->on_touch = [&](TouchEvent& ev) {
    // Stored as a copy, because the checks read the event after its dispatch is over.
    got.push_back(ev);
    if (ev.phase == "began") f.e->set_focus(ev.target);
    return true;
  };
  f.d.drag({{10, 20}, {30, 60}}, 100, 1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].phase, "ended");
  EXPECT_EQ(got[2].x, 30);
  EXPECT_EQ(got[2].y, 60);
  EXPECT_EQ(got[2].xStart, 10);
  EXPECT_EQ(got[2].yStart, 20);
  EXPECT_EQ(got[2].target, r.get());
}

TEST(Tap, OnlyWhenTheFingerStaysPut) {
  Fixture f;
  int taps = 0;
  auto r = new_rect(&f.e->top(), 100, 100, 100, 100);
  r->on_tap = [&](TapEvent&) { ++taps; return true; };
  f.d.tap(100, 100);
  EXPECT_EQ(taps, 1);
  // Both ends lie inside the rectangle, which spans 50 to 150, so it is the movement that rules
  // out a tap.
  f.d.drag({{80, 100}, {120, 100}});
  EXPECT_EQ(taps, 1);
}

TEST(Tap, FrontToBackUntilOneReturnsTrue) {
  Fixture f;
  std::vector<std::string> order;
  auto back = new_rect(&f.e->top(), 50, 50, 40, 40);
  auto front = new_rect(&f.e->top(), 50, 50, 40, 40);
  back->on_tap = [&](TapEvent&) { order.push_back("back"); return true; };
  front->on_tap = [&](TapEvent&) { order.push_back("front"); return false; };
  f.d.tap(50, 50);
  EXPECT_EQ(order, (std::vector<std::string>{"front", "back"}));
}

TEST(Tap, ObjectRemovedDuringDispatchGetsNothingMore) {
  Fixture f;
  std::vector<std::string> order;
  auto back = new_rect(&f.e->top(), 50, 50, 40, 40);
  auto front = new_rect(&f.e->top(), 50, 50, 40, 40);
  back->on_tap = [&](TapEvent&) { order.push_back("back"); return true; };
  front->on_tap = [&](TapEvent&) {
    order.push_back("front");
    // The local pointer still keeps `back` alive; having left the tree is what must stop the call.
    back->remove_self();
    return false;
  };
  f.d.tap(50, 50);
  EXPECT_EQ(order, (std::vector<std::string>{"front"}));
}

TEST(Tap, HandlerReplacedDuringItsOwnCallIsSafe) {
  Fixture f;
  int first = 0, second = 0;
  auto r = new_rect(&f.e->top(), 50, 50, 40, 40);
  // The vector belongs to the closure, so it would be gone at the read below if replacing on_tap
  // destroyed the running handler.
  r->on_tap = [&, big = std::vector<int>(100, 1)](TapEvent& ev) {
    ev.target->on_tap = [&](TapEvent&) { ++second; return true; };
    first += big[99];  // still valid: the dispatch holds its own copy
    return true;
  };
  f.d.tap(50, 50);
  f.d.tap(50, 50);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(Tap, MadeUpTapGoesToTheObjectsOwnHandler) {
  Fixture f;
  auto r = new_rect(&f.e->top(), 50, 50, 40, 40);
  DisplayObject* target = nullptr;
  r->on_tap = [&](TapEvent& ev) { target = ev.target; return true; };
  r->alpha = 0;  // not reachable by a finger, still by a made-up tap
  EXPECT_TRUE(f.e->dispatch_tap(*r));
  EXPECT_EQ(target, r.get());
  // Without a handler nothing takes the tap, and dispatch_tap reports false.
  auto plain = new_rect(&f.e->top(), 0, 0, 1, 1);
  EXPECT_FALSE(f.e->dispatch_tap(*plain));
}

TEST(HitTest, GroupWithHandlerTakesTouchesInsideItsChildren) {
  Fixture f;
  auto g = new_group(&f.e->top());
  // The returned pointer is dropped: the group keeps the child. It spans 90 to 110, so (105, 105)
  // hits and (200, 200) misses.
  new_rect(g.get(), 100, 100, 20, 20);
  int n = 0;
  g->on_tap = [&](TapEvent&) { ++n; return true; };
  f.d.tap(105, 105);
  f.d.tap(200, 200);
  EXPECT_EQ(n, 1);
}
