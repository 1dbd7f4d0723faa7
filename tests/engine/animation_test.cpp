/*
 * Checks the easing curves and the Animator's transitions and timers against values worked out by
 * hand. Most tests have no engine: they start work with to, from or after, then call update with
 * an absolute time in milliseconds, so the clock moves only when a test says so. Properties change
 * and callbacks run as those updates pass start, end and due times. The last test goes through a
 * headless engine instead, where advance takes a step and not an absolute time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation.h"
#include "engine/easing.h"
#include "engine/engine.h"

using namespace eng;

TEST(Easing, ValuesAtSamplePoints) {
  struct Case { const char* name; Easing fn; double t, v; } cases[] = {
      {"linear", easing::linear, 0.25, 0.25},
      {"inQuad", easing::in_quad, 0.5, 0.25},
      {"outQuad", easing::out_quad, 0.5, 0.75},
      {"inOutQuad", easing::in_out_quad, 0.25, 0.125},
      {"inOutQuad", easing::in_out_quad, 0.75, 0.875},
      {"inSine", easing::in_sine, 0.5, 1 - std::cos(M_PI / 4)},
      {"outSine", easing::out_sine, 0.5, std::sin(M_PI / 4)},
      {"inOutSine", easing::in_out_sine, 0.5, 0.5},
      {"inExpo", easing::in_expo, 0.5, std::pow(2, -5)},
      {"outExpo", easing::out_expo, 0.5, 1 - std::pow(2, -5)},
      {"inOutExpo", easing::in_out_expo, 0.25, std::pow(2, -5) / 2},
      {"inOutExpo", easing::in_out_expo, 0.5, 0.5},
      {"outBounce", easing::out_bounce, 0.5, 0.765625},
      {"outBounce", easing::out_bounce, 0.2, 7.5625 * 0.04},
      {"inCubic", easing::in_cubic, 0.5, 0.125},
      {"outBack", easing::out_back, 1, 1},
  };
  for (auto& c : cases) {
    EXPECT_NEAR(c.fn(c.t), c.v, 1e-9) << c.name << " at " << c.t;
    // Compares the functions themselves, not their results, so by_name must return the very
    // function listed here.
    EXPECT_EQ(easing::by_name(c.name), c.fn) << c.name;
  }
  // A transition must start and end exactly on its values. The plain exponential formula gives
  // about 0.0005 at 0 for in_out_expo, far over the tolerance, so such a curve has to pin its
  // ends.
  for (Easing f : {easing::linear, easing::in_out_quad, easing::in_out_expo, easing::out_bounce, easing::in_out_elastic,
                   easing::in_out_back, easing::in_out_circ, easing::out_in_quad}) {
    EXPECT_NEAR(f(0), 0, 1e-9);
    EXPECT_NEAR(f(1), 1, 1e-9);
  }
  // An unknown name falls back to linear instead of failing, and both the camel case and the
  // underscore spelling are accepted.
  EXPECT_EQ(easing::by_name("noSuchEasing"), easing::linear);
  EXPECT_EQ(easing::by_name("in_out_quad"), easing::in_out_quad);
}

namespace {
// A bare root group for the targets, with no engine behind it. The caller keeps the returned
// pointer, since new_rect is handed only the raw one.
GroupPtr stage() {
  auto s = std::make_shared<Group>();
  s->is_stage = true;
  return s;
}
}  // namespace

TEST(Transition, MovesWithDelayAndEasing) {
  auto st = stage();
  auto r = new_rect(st.get(), 0, 0, 1, 1);
  Animator a;
  a.update(0);
  Tween tw;
  tw.x = 100;
  tw.alpha = 0;
  tw.time = 200;
  tw.delay = 100;
  tw.easing = easing::in_quad;
  int done = 0;
  tw.on_complete = [&] { ++done; };
  auto h = a.to(r, tw);
  // The delay puts the run from 100 to 300. At 200 it is halfway, in_quad turns 0.5 into 0.25, and
  // so x is 25 and alpha is 1 - 0.25 = 0.75. The step at 400 checks that completion isn't reported
  // twice.
  struct Step { double t, x, alpha; int done; } steps[] = {
      {50, 0, 1, 0}, {100, 0, 1, 0}, {200, 25, 0.75, 0}, {300, 100, 0, 1}, {400, 100, 0, 1}};
  for (auto s : steps) {
    a.update(s.t);
    EXPECT_NEAR(r->x, s.x, 1e-9) << s.t;
    EXPECT_NEAR(r->alpha, s.alpha, 1e-9) << s.t;
    EXPECT_EQ(done, s.done) << s.t;
  }
  EXPECT_FALSE(a.is_running(h));
}

TEST(Transition, RelativeMovesAddToTheStartValue) {
  auto st = stage();
  auto r = new_rect(st.get(), 10, 20, 1, 1);
  Animator a;
  Tween tw;
  tw.x = 5;
  tw.y = -10;
  // With delta set, x and y are offsets: x goes from 10 to 15 and y from 20 to 10, so x is 12.5
  // halfway.
  tw.delta = true;
  tw.time = 100;
  a.to(r, tw);
  a.to(r, Tween{.rotation = 90, .time = 50});  // another property at the same time
  a.update(50);
  EXPECT_NEAR(r->x, 12.5, 1e-9);
  EXPECT_NEAR(r->rotation, 90, 1e-9);
  a.update(100);
  EXPECT_NEAR(r->x, 15, 1e-9);
  EXPECT_NEAR(r->y, 10, 1e-9);
}

TEST(Transition, FromGoesToTheCurrentValues) {
  auto st = stage();
  auto r = new_rect(st.get(), 10, 0, 1, 1);
  Animator a;
  a.from(r, Tween{.x = 0, .time = 100});
  // from sets the start value at once, before an update, so the object is never seen at its end
  // position first.
  EXPECT_EQ(r->x, 0);
  a.update(50);
  EXPECT_NEAR(r->x, 5, 1e-9);
  a.update(100);
  EXPECT_EQ(r->x, 10);
}

TEST(Transition, ZeroAndNegativeTimesFinishAtOnce) {
  for (double time : {0.0, -50.0}) {
    auto st = stage();
    auto r = new_rect(st.get(), 0, 0, 1, 1);
    Animator a;
    int done = 0;
    a.to(r, Tween{.x = 7, .time = time, .on_complete = [&] { ++done; }});
    // The value must be in place when to returns. on_complete is only required to have run, once,
    // by the end of the next update.
    EXPECT_EQ(r->x, 7) << time;
    a.update(0);
    EXPECT_EQ(done, 1) << time;
    EXPECT_EQ(a.num_transitions(), 0u);
  }
}

TEST(Transition, CancelStopsWhereItIs) {
  auto st = stage();
  auto r = new_rect(st.get(), 0, 0, 1, 1);
  Animator a;
  bool done = false;
  auto h = a.to(r, Tween{.x = 100, .time = 100, .on_complete = [&] { done = true; }});
  a.update(50);
  a.cancel(h);
  a.cancel(h);  // twice is fine
  a.update(100);
  // Cancelling neither jumps to the end value nor goes back to the start, and on_complete isn't
  // called.
  EXPECT_NEAR(r->x, 50, 1e-9);
  EXPECT_FALSE(done);
}

TEST(Transition, TargetRemovedMidwayEndsQuietly) {
  auto st = stage();
  auto r = new_rect(st.get(), 0, 0, 1, 1);
  Animator a;
  bool done = false;
  a.to(r, Tween{.x = 100, .time = 100, .on_complete = [&] { done = true; }});
  a.update(50);
  // The test still holds the rect here, so leaving the stage is enough to end the transition, even
  // though the object is alive.
  r->remove_self();
  a.update(100);
  EXPECT_NEAR(r->x, 50, 1e-9);
  EXPECT_FALSE(done);
  EXPECT_EQ(a.num_transitions(), 0u);

  // And when the object is freed altogether.
  auto q = new_rect(st.get(), 0, 0, 1, 1);
  a.to(q, Tween{.x = 100, .time = 100, .on_complete = [&] { done = true; }});
  q->remove_self();
  q.reset();
  // This one started at 100 and would have completed at 200, so a callback that still ran would be
  // caught.
  a.update(200);
  EXPECT_FALSE(done);
}

TEST(Transition, CompletionMayStartAndCancelTransitions) {
  auto st = stage();
  auto r = new_rect(st.get(), 0, 0, 1, 1);
  Animator a;
  TransitionHandle other = a.to(r, Tween{.y = 100, .time = 1000});
  // The callback adds and removes transitions while update is still working through them, so
  // update must cope with its own collection changing.
  a.to(r, Tween{.x = 10, .time = 100, .on_complete = [&] {
                  a.cancel(other);
                  a.to(r, Tween{.x = 0, .time = 100});
                }});
  a.update(100);
  EXPECT_EQ(r->x, 10);  // the new one first runs at the next update
  a.update(150);
  // The new transition starts at 100 from x = 10, so at 150 it is halfway back to 0.
  EXPECT_NEAR(r->x, 5, 1e-9);
  EXPECT_FALSE(a.is_running(other));
}

TEST(Timer, EqualDueTimesFireInStartOrder) {
  Animator a;
  std::vector<std::string> order;
  a.after(100, [&] { order.push_back("b100"); });
  a.after(50, [&] { order.push_back("a50"); });
  a.after(100, [&] { order.push_back("c100"); });
  a.after(100, [&] { order.push_back("d100"); });
  // One update passes all four due times. They run by due time first, then by the order they were
  // started in.
  a.update(200);
  EXPECT_EQ(order, (std::vector<std::string>{"a50", "b100", "c100", "d100"}));
}

TEST(Timer, IterationsAndForever) {
  Animator a;
  std::vector<int> counts;
  // The explicit std::function picks the form of after that passes the event, whose count starts
  // at 1. The 3 is the number of runs.
  a.after(100, std::function<void(const TimerEvent&)>([&](const TimerEvent& e) { counts.push_back(e.count); }), 3);
  int forever = 0;
  auto h = a.after(100, [&] { ++forever; }, 0);
  // The loop includes 1000, so the endless timer is due at 100, 200 and so on up to 1000, ten
  // times in all.
  for (int t = 0; t <= 1000; t += 50) a.update(t);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(forever, 10);
  EXPECT_TRUE(a.is_pending(h));
  a.cancel(h);
  a.update(2000);
  EXPECT_EQ(forever, 10);
}

TEST(Timer, RepeatsCatchUpOnALongStep) {
  Animator a;
  int n = 0;
  a.after(10, [&] { ++n; }, 5);
  // The runs due at 10, 20, 30, 40 and 50 all happen in this one update; a late frame loses none
  // of them.
  a.update(1000);
  EXPECT_EQ(n, 5);
}

TEST(Timer, CancelFinishedOrUnknownDoesNothing) {
  Animator a;
  int n = 0;
  auto h = a.after(10, [&] { ++n; });
  auto keep = a.after(500, [&] { ++n; });
  a.update(20);
  a.cancel(h);
  // A default handle and one that was never given out are both ignored, and the timer in keep is
  // left alone.
  a.cancel(TimerHandle{});
  a.cancel(TimerHandle{12345});
  EXPECT_TRUE(a.is_pending(keep));
  a.update(600);
  EXPECT_EQ(n, 2);
}

TEST(Timer, StartedInsideACallbackFiresAtALaterUpdate) {
  Animator a;
  std::vector<double> fired;
  a.after(100, [&] { a.after(0, [&] { fired.push_back(a.now()); }); });
  a.update(100);
  // The inner timer is already due at 100 but waits for the next update. Otherwise a zero-delay
  // timer that restarts itself would keep a single update from ending.
  EXPECT_TRUE(fired.empty());
  a.update(116);
  EXPECT_EQ(fired, (std::vector<double>{116}));
}

TEST(Timer, CancelInsideItsOwnCallback) {
  Animator a;
  int n = 0;
  TimerHandle h;
  // h is captured by reference and filled in when after returns, before the first update can run
  // the callback. Cancelling from inside must also stop the next repeat, or n would reach 3.
  h = a.after(10, [&] {
    ++n;
    a.cancel(h);
  }, 0);
  a.update(10);
  a.update(20);
  a.update(30);
  EXPECT_EQ(n, 1);
}

TEST(Timer, OwnerGoneCancelsTheTimer) {
  auto st = stage();
  auto owner = new_rect(st.get(), 0, 0, 1, 1);
  Animator a;
  int n = 0;
  a.after(100, [&] { ++n; }, 0, owner->weak());
  a.update(100);
  EXPECT_EQ(n, 1);
  // The owner is still held by the test but has left the stage, and that alone ends the timer and
  // takes it off the list.
  owner->remove_self();
  a.update(200);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(a.num_timers(), 0u);

  auto owner2 = new_rect(st.get(), 0, 0, 1, 1);
  a.after(100, [&] { ++n; }, 1, owner2->weak());
  owner2->remove_self();
  owner2.reset();
  // Started at 200, this timer was due at 300, so it would have run by now if its owner still
  // counted.
  a.update(400);
  EXPECT_EQ(n, 1);
}

TEST(Timer, NextDueIsTheEarliest) {
  Animator a;
  // With no timers there is no due time at all, rather than a 0 that would read as due now.
  EXPECT_FALSE(a.next_timer_due().has_value());
  a.after(300, [] {});
  a.after(120, [] {});
  EXPECT_EQ(a.next_timer_due(), 120);
}

TEST(Timer, EngineClockStartsWorkBetweenFrames) {
  auto e = Engine::create_headless({}, {});
  // Moves the clock off zero first, so the delay must be counted from the current time: 1000 + 100
  // = 1100, not 100.
  e->advance(1000);
  double fired_at = -1;
  e->after(100, [&] { fired_at = e->now_ms(); });
  e->advance(99);
  // At 1099 the timer must not have run, and the 1 ms step after it must run it at exactly 1100,
  // not rounded to a frame.
  EXPECT_LT(fired_at, 0);
  e->advance(1);
  EXPECT_EQ(fired_at, 1100);
}
