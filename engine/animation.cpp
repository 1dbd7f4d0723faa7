/*
 * Animates six display object properties and fires timers, both driven by the time passed to
 * update. Starting a transition or timer adds an entry to a list and returns its id; update fires
 * the due timers first, then advances the transitions. Cancelling only marks an entry dead, and
 * update erases the dead ones at its end, so callbacks may start and cancel freely while the lists
 * are being walked. Entries started during an update wait for the next one.
 */
#include "engine/animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace eng {

namespace {

constexpr int NUM_PROPS = 6;
using PropPtr = double DisplayObject::*;
// The order must match targets_of, since from, to and targets are paired with these members by
// index alone.
constexpr std::array<PropPtr, NUM_PROPS> PROPS = {&DisplayObject::x,        &DisplayObject::y,
                                                   &DisplayObject::alpha,    &DisplayObject::rotation,
                                                   &DisplayObject::xScale,   &DisplayObject::yScale};

using PropValues = std::array<std::optional<double>, NUM_PROPS>;

PropValues targets_of(const Tween& tw) {
  return {tw.x, tw.y, tw.alpha, tw.rotation, tw.xScale, tw.yScale};
}

// Sets the properties that have a value, leaves the others.
void set_props(DisplayObject& obj, const PropValues& v) {
  for (int i = 0; i < NUM_PROPS; ++i)
    if (v[i]) obj.*PROPS[i] = *v[i];
}

// A removed object counts as gone even while someone still holds a shared pointer to it.
bool is_gone(const WeakObj& w) {
  auto o = w.lock();
  return !o || o->is_removed();
}

// Whether a weak handle was given at all (an empty one is not the same as an expired one).
bool was_given(const WeakObj& w) {
  // expired() is true for both kinds, so ownership is compared instead: an expired handle still
  // differs from an empty one. Without this, a timer whose owner had already died would run as if
  // it had no owner.
  WeakObj none;
  return w.owner_before(none) || none.owner_before(w);
}

// Catch-up firings of one timer within one update, at most.
constexpr int MAX_FIRINGS_PER_UPDATE = 1000;

}  // namespace

struct Animator::Impl {
  struct Trans {
    uint64_t id = 0;
    WeakObj obj;
    // Only compared in cancel_all_of and not dereferenced, as the object may be gone.
    const DisplayObject* raw = nullptr;
    Tween tw;
    double start = 0;
    bool begun = false;
    bool finished = false;  // end values applied; on_complete still due
    bool dead = false;      // done or cancelled
    uint64_t born_in = 0;   // update during which it was started (0: outside one)
    PropValues from, to;
  };
  struct Timer {
    uint64_t id = 0;
    double start = 0, ms = 0, due = 0;
    int iterations = 1, count = 0;
    std::function<void(const TimerEvent&)> fn;
    WeakObj owner;
    bool has_owner = false;
    bool dead = false;
    uint64_t born_in = 0;
    uint64_t last_update = 0;
    int fired_this_update = 0;
  };
  std::vector<Trans> trans;
  std::vector<Timer> timers;
  // Transitions and timers share this counter. It starts at 1, so 0 is not handed out as an id.
  uint64_t next_id = 1;
  uint64_t update_no = 0;
  bool in_update = false;

  uint64_t born() const { return in_update ? update_no : 0; }

  // A new transition of `obj` starting at `start`, its tween cleaned of bad values.
  Trans new_trans(const ObjPtr& obj, Tween tw, double start) {
    Trans t;
    t.id = next_id++;
    t.obj = obj;
    t.raw = obj.get();
    t.start = start;
    t.born_in = born();
    // A negative time is kept, but is treated as zero wherever it is tested.
    if (!std::isfinite(tw.time)) tw.time = 0;
    if (!std::isfinite(tw.delay) || tw.delay < 0) tw.delay = 0;
    if (!tw.easing) tw.easing = easing::linear;
    t.tw = std::move(tw);
    return t;
  }
  Trans* find_trans(uint64_t id) {
    // The pointer returned is good only until the vector grows or is erased from, so it must not
    // be held across a callback.
    for (auto& t : trans)
      if (t.id == id && !t.dead) return &t;
    return nullptr;
  }
  Timer* find_timer(uint64_t id) {
    for (auto& t : timers)
      if (t.id == id && !t.dead) return &t;
    return nullptr;
  }
};

std::shared_ptr<Animator::Impl> Animator::make_impl() { return std::make_shared<Impl>(); }

TransitionHandle Animator::to(const ObjPtr& obj, Tween tw) {
  if (!obj) return {};
  Impl& m = *impl_;
  Impl::Trans t = m.new_trans(obj, std::move(tw), start_time());
  if (t.tw.time <= 0 && t.tw.delay <= 0) {
    // Finishes at once: the end values now, the completion at the next update.
    auto tg = targets_of(t.tw);
    for (int i = 0; i < NUM_PROPS; ++i) {
      if (!tg[i]) continue;
      double& p = (*obj).*PROPS[i];
      // With x at 10 and a target of 5, delta gives 15; otherwise x becomes 5.
      p = t.tw.delta ? p + *tg[i] : *tg[i];
    }
    t.begun = true;
    t.finished = true;
    DisplayObject::dirty_flag() = true;
  }
  m.trans.push_back(std::move(t));
  return {m.trans.back().id};
}

TransitionHandle Animator::from(const ObjPtr& obj, Tween tw) {
  if (!obj) return {};
  Impl& m = *impl_;
  Impl::Trans t = m.new_trans(obj, std::move(tw), start_time());
  auto tg = targets_of(t.tw);
  // The object jumps to the given values now, even when there is a delay, and later travels back
  // to where it was. With x at 100, a target of 0 runs from 0 to 100; a delta of -20 runs from 80
  // to 100.
  for (int i = 0; i < NUM_PROPS; ++i) {
    if (!tg[i]) continue;
    double& p = (*obj).*PROPS[i];
    t.to[i] = p;
    t.from[i] = t.tw.delta ? p + *tg[i] : *tg[i];
    p = *t.from[i];
  }
  t.begun = true;
  if (t.tw.time <= 0 && t.tw.delay <= 0) {
    // Without time or delay the jump is undone at once, and only on_complete is left for the next
    // update.
    set_props(*obj, t.to);
    t.finished = true;
  }
  DisplayObject::dirty_flag() = true;
  m.trans.push_back(std::move(t));
  return {m.trans.back().id};
}

void Animator::cancel(TransitionHandle h) {
  // The object stays where the transition left it: the end values are not applied and on_complete
  // is not called.
  if (auto* t = impl_->find_trans(h.id)) t->dead = true;
}

void Animator::cancel_all_of(const DisplayObject* obj) {
  for (auto& t : impl_->trans)
    if (t.raw == obj) t.dead = true;
}

bool Animator::is_running(TransitionHandle h) const { return impl_->find_trans(h.id) != nullptr; }

size_t Animator::num_transitions() const {
  return static_cast<size_t>(std::count_if(impl_->trans.begin(), impl_->trans.end(), [](const Impl::Trans& t) { return !t.dead; }));
}

TimerHandle Animator::after(double ms, std::function<void()> fn, int iterations, WeakObj owner) {
  std::function<void(const TimerEvent&)> wrapped;
  // An empty fn stays empty, so update counts the firing but calls nothing; wrapped, it would
  // throw when called.
  if (fn) wrapped = [f = std::move(fn)](const TimerEvent&) { f(); };
  return after(ms, std::move(wrapped), iterations, std::move(owner));
}

TimerHandle Animator::after(double ms, std::function<void(const TimerEvent&)> fn, int iterations, WeakObj owner) {
  Impl& m = *impl_;
  Impl::Timer t;
  t.id = m.next_id++;
  t.start = start_time();
  t.ms = std::isfinite(ms) ? std::max(0.0, ms) : 0;
  t.due = t.start + t.ms;
  // Zero or less repeats until the timer is cancelled or its owner is gone.
  t.iterations = iterations;
  t.fn = std::move(fn);
  t.has_owner = was_given(owner);
  t.owner = std::move(owner);
  t.born_in = m.born();
  m.timers.push_back(std::move(t));
  return {m.timers.back().id};
}

void Animator::cancel(TimerHandle h) {
  if (auto* t = impl_->find_timer(h.id)) t->dead = true;
}

bool Animator::is_pending(TimerHandle h) const { return impl_->find_timer(h.id) != nullptr; }

size_t Animator::num_timers() const {
  return static_cast<size_t>(std::count_if(impl_->timers.begin(), impl_->timers.end(), [](const Impl::Timer& t) { return !t.dead; }));
}

void Animator::clear() {
  for (auto& t : impl_->trans) t.dead = true;
  for (auto& t : impl_->timers) t.dead = true;
  // During an update the loops still index these vectors and hold references into them, so the
  // dead entries are left for update to erase.
  if (!impl_->in_update) {
    impl_->trans.clear();
    impl_->timers.clear();
  }
}

std::optional<double> Animator::next_timer_due() const {
  std::optional<double> best;
  for (const auto& t : impl_->timers)
    if (!t.dead && (!best || t.due < *best)) best = t.due;
  return best;
}

void Animator::update(double now_ms) {
  // Keep the Impl alive even if a callback destroys this animator's owner.
  std::shared_ptr<Impl> keep = impl_;
  Impl& m = *keep;
  // A callback that calls update gets no nested run.
  if (m.in_update) return;
  // An earlier time is ignored, so the clock does not go back.
  if (now_ms > now_) now_ = now_ms;
  const double now = now_;
  m.in_update = true;
  const uint64_t up = ++m.update_no;

  // Timers, by due time; equal due times in the order they were started (ids grow).
  for (;;) {
    // The size stands for "none found". The search starts over after each firing, because the
    // callback may have added, cancelled or outdated entries.
    size_t best = m.timers.size();
    for (size_t i = 0; i < m.timers.size(); ++i) {
      const auto& t = m.timers[i];
      // Skipping timers born in this update keeps a callback that starts a new zero-delay timer
      // from looping here for ever.
      if (t.dead || t.born_in == up || t.due > now) continue;
      // A zero-interval timer fires once per update. Others catch up on missed firings to the
      // limit, and the rest wait for the next update.
      if (t.last_update == up && (t.ms <= 0 || t.fired_this_update >= MAX_FIRINGS_PER_UPDATE)) continue;
      if (best == m.timers.size() || t.due < m.timers[best].due ||
          (t.due == m.timers[best].due && t.id < m.timers[best].id))
        best = i;
    }
    if (best == m.timers.size()) break;
    Impl::Timer& t = m.timers[best];
    if (t.has_owner && is_gone(t.owner)) {
      t.dead = true;
      continue;
    }
    if (t.last_update != up) {
      t.last_update = up;
      t.fired_this_update = 0;
    }
    ++t.fired_this_update;
    ++t.count;
    TimerEvent ev{t.count, {t.id}};
    auto fn = t.fn;  // the callback may cancel or start timers (the vector may grow)
    // The next due time counts from the start, not from this firing, so lateness does not add up.
    // A 100 ms timer started at 0 and updated at 250 fires for 100 and 200, and is next due at
    // 300.
    if (t.iterations > 0 && t.count >= t.iterations) t.dead = true;
    else t.due = t.start + t.ms * (t.count + 1);
    if (fn) fn(ev);
  }

  // Transitions started before this update.
  const size_t n = m.trans.size();
  // Goes by index, because on_complete may grow the vector; the count taken beforehand leaves out
  // what it adds.
  for (size_t i = 0; i < n; ++i) {
    if (m.trans[i].dead || m.trans[i].born_in == up) continue;
    auto obj = m.trans[i].obj.lock();
    if (!obj || obj->is_removed()) {
      m.trans[i].dead = true;  // the object went away: end quietly
      continue;
    }
    Impl::Trans& t = m.trans[i];
    bool done = t.finished;
    if (!done) {
      const double begin = t.start + t.tw.delay;
      if (now < begin) continue;
      if (!t.begun) {
        // Start values are read once the delay is over, so the motion begins wherever the object
        // is by then.
        auto tg = targets_of(t.tw);
        for (int k = 0; k < NUM_PROPS; ++k) {
          if (!tg[k]) continue;
          double v = (*obj).*PROPS[k];
          t.from[k] = v;
          t.to[k] = t.tw.delta ? v + *tg[k] : *tg[k];
        }
        t.begun = true;
      }
      // With begin 1000, time 200 and now 1050 the fraction is 0.25; from 10 to 30, linear easing
      // then gives 15. A time of zero after a delay goes straight to the end.
      double frac = t.tw.time <= 0 ? 1.0 : std::clamp((now - begin) / t.tw.time, 0.0, 1.0);
      if (frac >= 1) {
        // The end values are set directly, so the object lands exactly there whatever the easing
        // gives at 1.
        set_props(*obj, t.to);
        done = true;
      } else {
        double e = t.tw.easing(frac);
        for (int k = 0; k < NUM_PROPS; ++k)
          if (t.to[k]) (*obj).*PROPS[k] = *t.from[k] + (*t.to[k] - *t.from[k]) * e;
      }
      DisplayObject::dirty_flag() = true;
    }
    if (done) {
      // Marked before the callback, so is_running is already false inside it and the completion
      // cannot come twice.
      t.dead = true;
      // Moved to a local, because a transition started in the callback may reallocate the vector
      // that holds the original.
      auto cb = std::move(t.tw.on_complete);
      if (cb) cb();  // may start or cancel transitions: `t` is not used after this
    }
  }

  m.in_update = false;
  // No callback is running any more, so entries can move without leaving a reference behind.
  std::erase_if(m.trans, [](const Impl::Trans& t) { return t.dead; });
  std::erase_if(m.timers, [](const Impl::Timer& t) { return t.dead; });
}

}  // namespace eng
