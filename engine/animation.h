#pragma once
// Transitions (tweens of an object's properties) and timers, both driven by the engine's
// clock. A transition holds only a weak handle to its object: when the object is gone or
// removed from the tree, the transition ends quietly without its completion callback.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/display.h"
#include "engine/easing.h"

namespace eng {

struct TransitionHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TransitionHandle&) const = default;
};

struct TimerHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TimerHandle&) const = default;
};

// Targets of a transition; unset properties are left alone. With `delta`, each value is
// added to the property's value at the transition's start instead of replacing it.
struct Tween {
  std::optional<double> x, y, alpha, rotation, xScale, yScale;
  double time = 500;   // ms; 0 or less: the end values at once (after the delay)
  double delay = 0;    // ms
  Easing easing = easing::linear;
  bool delta = false;
  std::function<void()> on_complete;  // not called when cancelled or the object went away
};

struct TimerEvent {
  int count = 0;  // 1 on the first firing
  TimerHandle handle;
};

class Animator {
 public:
  // Starts a transition of obj's properties to the given targets.
  TransitionHandle to(const ObjPtr& obj, Tween tw);
  // From the given values to the object's current ones.
  TransitionHandle from(const ObjPtr& obj, Tween tw);
  void cancel(TransitionHandle h);
  void cancel_all_of(const DisplayObject* obj);
  bool is_running(TransitionHandle h) const;
  size_t num_transitions() const;

  // Calls fn after ms, `iterations` times in all (0 or less: forever). When an owner is
  // given, the timer cancels itself once the owner is gone or removed from the tree.
  TimerHandle after(double ms, std::function<void()> fn, int iterations = 1, WeakObj owner = {});
  TimerHandle after(double ms, std::function<void(const TimerEvent&)> fn, int iterations = 1, WeakObj owner = {});
  // Cancelling a finished, cancelled or unknown timer does nothing.
  void cancel(TimerHandle h);
  bool is_pending(TimerHandle h) const;
  size_t num_timers() const;

  // Runs everything due at `now_ms`: timers in order of due time (equal due times in the
  // order they were started), then transitions. Work started during this call first runs
  // at the next call.
  void update(double now_ms);
  // The earliest time at which a timer is due (for idle waiting); nullopt: none.
  std::optional<double> next_timer_due() const;
  double now() const { return now_; }
  // Where the start time of new work comes from (the engine's clock); without one, the
  // time of the last update.
  void set_time_source(std::function<double()> fn) { time_source_ = std::move(fn); }
  // Cancels everything at once.
  void clear();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_ = make_impl();
  static std::shared_ptr<Impl> make_impl();
  double now_ = 0;
  std::function<double()> time_source_;
  double start_time() const { return time_source_ ? time_source_() : now_; }
};

}  // namespace eng
