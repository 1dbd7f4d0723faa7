/*
 * Scrolls a content group by moving its x and y inside a clipped viewport, with an offset of 0 at
 * the start and lo_ at the far end. A touch first only records samples; once it passes the slop,
 * take_over_ claims it and moves set the offset, through the rubber band past an end. Release
 * picks a mode for each enabled axis: spring, coast or rest. The ticker then calls step_ each
 * frame until both axes rest, and a new touch halts that motion. The axis modes are the shared
 * state that touches, frames and scroll_to_position all write.
 */
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/widgets/ticker.h"

namespace eng {

namespace scroll_detail {

// A finger pulling content past an end moves it less and less, never more than d.
constexpr double RUBBER_K = 0.55;

// The result approaches d without reaching it. With d 300, an excess of 100 gives 100 * 0.55 / 300
// = 0.183, then (1 - 1 / 1.183) * 300, so about 46 points show.
double rubber(double excess, double d) {
  if (excess <= 0 || d <= 0) return excess;
  return (1 - 1 / (excess * RUBBER_K / d + 1)) * d;
}

// Inverse of rubber: with d 300, about 46 shown points give back an excess of 100. The cap at
// 0.999 keeps the division finite when the shown distance reaches d.
double unrubber(double shown, double d) {
  if (shown <= 0 || d <= 0) return shown;
  const double u = std::min(shown / d, 0.999);
  return d / RUBBER_K * (1 / (1 - u) - 1);
}

}  // namespace scroll_detail

namespace {

// Past-the-end coasting loses this share of its speed per ms (a short, soft bounce).
constexpr double OVERSHOOT_DRAG = 0.9;
constexpr double FRAME_MS = 1000.0 / 60.0;

double positive_or(double v, double fallback, const char* what) {
  if (std::isfinite(v) && v > 0) return v;
  log_line(std::string("Scroll view: ") + what + " must be above 0, not " + widgets_detail::num(v) + "; using " +
           widgets_detail::num(fallback));
  return fallback;
}

double non_negative_or_zero(double v, const char* what) {
  if (std::isfinite(v) && v >= 0) return v;
  log_line(std::string("Scroll view: ") + what + " cannot be " + widgets_detail::num(v) + "; taking it from the content");
  return 0;
}

// The walk starts at the parent, so the group does not count as inside itself.
bool is_inside(const DisplayObject* o, const Group* g) {
  for (const DisplayObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    if (p == g) return true;
  return false;
}

}  // namespace

ScrollView::ScrollView(Engine& e, ScrollViewOptions opts) : e_(e), opts_(std::move(opts)) {
  opts_.width = positive_or(opts_.width, 100, "width");
  opts_.height = positive_or(opts_.height, 100, "height");
  opts_.scrollWidth = non_negative_or_zero(opts_.scrollWidth, "scrollWidth");
  opts_.scrollHeight = non_negative_or_zero(opts_.scrollHeight, "scrollHeight");
  if (!std::isfinite(opts_.left)) opts_.left = 0;
  if (!std::isfinite(opts_.top)) opts_.top = 0;
  x = opts_.left;
  y = opts_.top;
  name = "scroll_view";

  // The background gives the view its extent for touches even when it is not drawn.
  background_ = std::make_shared<Rect>(opts_.width, opts_.height);
  background_->anchorX = background_->anchorY = 0;
  background_->name = "scroll_background";
  if (opts_.hideBackground)
    background_->fill.reset();
  else
    background_->fill = opts_.backgroundColor;
  // The Group:: prefix matters: this class's own insert forwards to content_, which does not exist
  // yet.
  Group::insert(background_);

  viewport_ = std::make_shared<Group>();
  viewport_->name = "scroll_viewport";
  viewport_->clip = Bounds{0, 0, opts_.width, opts_.height};
  Group::insert(viewport_);
  content_ = new_group(viewport_.get());
  content_->name = "scroll_content";

  axes_[0].enabled = !opts_.horizontalScrollDisabled;
  axes_[1].enabled = true;
  on_touch = [this](TouchEvent& ev) { return on_touch_(ev); };
}

std::shared_ptr<ScrollView> new_scroll_view(Engine& e, Group* parent, ScrollViewOptions opts) {
  auto v = std::make_shared<ScrollView>(e, std::move(opts));
  if (parent) parent->insert(v);
  return v;
}

void ScrollView::insert(const ObjPtr& obj, int index) { content_->insert(obj, index); }

namespace {
// How far the content reaches right and down from its own origin (0 when empty).
Point content_extent(const Group& content) {
  if (content.num_children() == 0) return {0, 0};
  auto b = content.content_bounds();
  // Bounds come in content coordinates; converting them to the group's own space keeps the scroll
  // offset out of the measured size.
  Point p = content.content_to_local({b.xMax, b.yMax});
  return {std::max(0.0, p.x), std::max(0.0, p.y)};
}
}  // namespace

double ScrollView::content_width() const { return std::max(opts_.scrollWidth, content_extent(*content_).x); }

double ScrollView::content_height() const { return std::max(opts_.scrollHeight, content_extent(*content_).y); }

// A view of 100 over content of 250 gives -150. Content of 80 gives 0, so lo_ and the upper end
// coincide and there is no range to scroll.
double ScrollView::lo_(int axis) const {
  const double size = axis == 0 ? content_width() : content_height();
  return std::min(0.0, view_size_(axis) - size);
}

bool ScrollView::is_moving() const {
  return axes_[0].mode != Mode::Rest || axes_[1].mode != Mode::Rest;
}

// Run by the ticker in place of a last step; clearing report_stop_ means the listener hears no
// "stopped" for motion cut off this way.
void ScrollView::settle_() {
  // Taken out of the tree while moving: rest where the motion was headed, within range.
  for (int a = 0; a < 2; ++a) {
    Axis& ax = axes_[a];
    if (ax.mode == Mode::Anim) pos_(a) = ax.to;
    pos_(a) = std::clamp(pos_(a), lo_(a), 0.0);
    ax.mode = Mode::Rest;
    ax.v = 0;
  }
  report_stop_ = false;
  last_step_ = -1;
}

void ScrollView::send_(const std::string& phase, const TouchEvent& ev) {
  if (!opts_.listener) return;
  auto fn = opts_.listener;  // the listener may replace the options' copy
  ScrollEvent se{phase, ev.x, ev.y, ev.xStart, ev.yStart, this};
  fn(se);
}

void ScrollView::send_stopped_() {
  report_stop_ = false;
  if (!opts_.listener) return;
  auto fn = opts_.listener;
  ScrollEvent se{"stopped", last_finger_.x, last_finger_.y, last_finger_.x, last_finger_.y, this};
  fn(se);
}

bool ScrollView::on_touch_(TouchEvent& ev) {
  if (ev.phase == "began") {
    // Must be read before the loop below puts both axes at rest.
    const bool was_moving = is_moving();
    for (auto& a : axes_) {
      a.mode = Mode::Rest;
      a.v = 0;
    }
    ticker_.stop();
    report_stop_ = false;
    // A touch that stops a moving list only stops it.
    if (was_moving) e_.cancel_tap();
    touched_ = true;
    dragging_ = false;
    samples_.clear();
    samples_.push_back({ev.time, ev.x, ev.y});
    last_finger_ = {ev.x, ev.y};
    touched_content_.clear();
    for (auto* o : e_.hit_test(ev.x, ev.y))
      if (o->on_touch && is_inside(o, content_.get())) touched_content_.push_back(o->weak());
    // The content follows the finger from where it touched down; an end pulled past
    // earlier picks up its rubber band where it was.
    for (int a = 0; a < 2; ++a) {
      const double p = pos_(a), lo = lo_(a), d = view_size_(a);
      // Drags add finger movement to the unbanded offset, so a banded position is converted back
      // first. Using the shown offset directly would apply the band twice and make the content
      // jump at the first move.
      drag_raw_[a] = p > 0 ? scroll_detail::unrubber(p, d) : p < lo ? lo - scroll_detail::unrubber(lo - p, d) : p;
      anchor_[a] = finger_(ev, a);
    }
    send_("began", ev);
    return true;
  }
  if (!touched_) return false;  // a touch that began elsewhere
  last_finger_ = {ev.x, ev.y};
  if (ev.phase == "moved") {
    samples_.push_back({ev.time, ev.x, ev.y});
    // Velocity needs just the recent samples, so a long drag drops its oldest 32 instead of
    // growing the list without end.
    if (samples_.size() > 64) samples_.erase(samples_.begin(), samples_.begin() + 32);
    if (!dragging_) {
      // The distance is straight-line: 6 across and 8 down makes 10, which already starts the
      // drag. Below that the view sends no "moved" and leaves the content in place.
      if (std::hypot(ev.x - ev.xStart, ev.y - ev.yStart) < TAP_SLOP) return true;
      take_over_(ev);
    }
    for (int a = 0; a < 2; ++a) {
      if (!axes_[a].enabled) continue;
      const double raw = drag_raw_[a] + (finger_(ev, a) - anchor_[a]);
      const double lo = lo_(a), d = view_size_(a);
      pos_(a) = raw > 0 ? scroll_detail::rubber(raw, d) : raw < lo ? lo - scroll_detail::rubber(lo - raw, d) : raw;
    }
    DisplayObject::dirty_flag() = true;
    send_("moved", ev);
    return true;
  }
  // "ended" or "cancelled": the finger is gone either way.
  samples_.push_back({ev.time, ev.x, ev.y});
  if (dragging_) release_(ev);
  touched_ = false;
  dragging_ = false;
  touched_content_.clear();
  send_("ended", ev);
  return true;
}

// Runs once per drag, when the slop is first passed. Objects noted at "began" get a "cancelled"
// copy of the event, so they can drop any pressed state; ev itself is left unchanged for the
// view's own handling.
void ScrollView::take_over_(const TouchEvent& ev) {
  dragging_ = true;
  e_.set_focus(this);
  e_.cancel_tap();
  auto objs = std::move(touched_content_);
  touched_content_.clear();
  for (auto& w : objs) {
    // A weak handle, because an object may have gone since the touch began, or during an earlier
    // handler in this loop.
    auto o = w.lock();
    if (!o || o->is_removed() || !o->on_touch) continue;
    TouchHandler h = o->on_touch;
    TouchEvent c = ev;
    c.phase = "cancelled";
    c.target = o.get();
    h(c);
  }
}

void ScrollView::release_(const TouchEvent& ev) {
  // The finger's speed over its last moments.
  double v[2] = {0, 0};
  const Sample* first = nullptr;
  for (auto& s : samples_)
    if (s.t >= ev.time - VELOCITY_WINDOW_MS) {
      first = &s;
      break;
    }
  const Sample& last = samples_.back();
  // A move of 60 points in 80 ms gives 0.75 points per ms. If the finger paused for longer than
  // the window, the closing sample is the only one inside it, the time difference is 0 and the
  // speed stays 0, so the content does not fly off.
  if (first && last.t - first->t > 0) {
    v[0] = (last.x - first->x) / (last.t - first->t);
    v[1] = (last.y - first->y) / (last.t - first->t);
  }
  const double now = e_.now_ms();
  bool moving = false;
  for (int a = 0; a < 2; ++a) {
    Axis& ax = axes_[a];
    if (!ax.enabled) continue;
    const double p = pos_(a), lo = lo_(a);
    // Being past an end outranks speed: even a fast flick springs back from there rather than
    // coasting.
    if (p > 0 || p < lo) {
      ax.ease_to(p, p > 0 ? 0 : lo, now, SPRING_MS, easing::out_cubic);
    } else if (std::abs(v[a]) >= MIN_SPEED) {
      ax.mode = Mode::Coast;
      ax.v = v[a];
    } else {
      ax.mode = Mode::Rest;
    }
    moving = moving || ax.mode != Mode::Rest;
  }
  if (moving) {
    report_stop_ = true;
    start_ticker_();
  }
}

// A running ticker is kept, since step_ reads the axes afresh each frame. Otherwise last_step_ is
// reset so that idle time is not counted as motion.
void ScrollView::start_ticker_() {
  if (ticker_.running()) return;
  last_step_ = -1;
  ticker_.start(e_, weak(), [this](double now) { return step_(now); }, [this] { settle_(); });
}

bool ScrollView::step_(double now) {
  double dt = last_step_ < 0 ? FRAME_MS : now - last_step_;
  // Caps a step at four frames, about 67 ms, so a stall does not fling the content far in one
  // jump.
  dt = std::clamp(dt, 0.0, 4 * FRAME_MS);
  last_step_ = now;
  for (int a = 0; a < 2; ++a) {
    Axis& ax = axes_[a];
    if (ax.mode == Mode::Rest) continue;
    double p = pos_(a);
    const double lo = lo_(a);
    if (ax.mode == Mode::Coast) {
      const double out = p > 0 ? p : p < lo ? p - lo : 0;  // past an end, signed
      if (out == 0) {
        p += ax.v * dt;
        // Raising to dt makes the decay follow time, not frame count: over 16.7 ms about 95% of
        // the speed remains.
        ax.v *= std::pow(FRICTION, dt);
        if (std::abs(ax.v) < MIN_SPEED) ax.mode = Mode::Rest;
      } else {
        const bool outward = (out > 0) == (ax.v > 0);
        if (outward) {
          // Here 0.9 of the speed is kept per ms, so about 17% is left after one 60 Hz frame.
          ax.v *= std::pow(OVERSHOOT_DRAG, dt);
          p += ax.v * dt;
        }
        // The spring takes over once the speed points back inside or has died down, or the
        // overshoot exceeds a third of the view. It starts from the p just reached, so there is no
        // jump.
        if (!outward || std::abs(ax.v) < MIN_SPEED || std::abs(out) > view_size_(a) / 3)
          ax.ease_to(p, out > 0 ? 0 : lo, now, SPRING_MS, easing::out_cubic);
      }
      // Coming to rest past an end still springs back.
      if (ax.mode == Mode::Rest && (p > 0 || p < lo))
        ax.ease_to(p, p > 0 ? 0 : lo, now, SPRING_MS, easing::out_cubic);
    } else {  // Anim
      const double t = ax.dur > 0 ? (now - ax.t0) / ax.dur : 1;
      if (t >= 1) {
        p = ax.to;
        ax.mode = Mode::Rest;
      } else {
        p = ax.from + (ax.to - ax.from) * ax.ease(std::max(0.0, t));
      }
    }
    pos_(a) = p;
  }
  DisplayObject::dirty_flag() = true;
  if (is_moving()) return true;
  last_step_ = -1;
  if (report_stop_) send_stopped_();
  return false;
}

void ScrollView::scroll_to_position(double to_y, double time_ms) {
  if (!std::isfinite(to_y)) {
    log_line("Scroll view: cannot scroll to " + widgets_detail::num(to_y));
    return;
  }
  // With a view of 100 over content of 250, a request for -400 ends at -150.
  const double target = std::clamp(to_y, lo_(1), 0.0);
  Axis& ax = axes_[1];
  if (dragging_) {
    // The finger keeps dragging from the new place.
    pos_(1) = target;
    drag_raw_[1] = target;
    anchor_[1] = last_finger_.y;
    DisplayObject::dirty_flag() = true;
    return;
  }
  if (!std::isfinite(time_ms) || time_ms <= 0) {
    pos_(1) = target;
    ax.mode = Mode::Rest;
    ax.v = 0;
    // The horizontal axis may still be moving and shares this ticker, so it is stopped only when
    // both are at rest.
    if (!is_moving()) ticker_.stop();
    DisplayObject::dirty_flag() = true;
    return;
  }
  ax.ease_to(pos_(1), target, e_.now_ms(), time_ms, easing::out_quad);
  start_ticker_();
}

}  // namespace eng
