/*
 * Keeps a whole-number value from 0 to 100 and draws it as the handle's x and the fill's width.
 * Values from code pass through clamp_value and those from touches through set_from_finger_; both
 * end in layout_, which turns the value into positions. Only touches reach the listener, and
 * phases after "began" are ignored unless pressed_ is set.
 */
#include "engine/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/widgets/ticker.h"

namespace eng {

namespace {

constexpr double TRACK_H = 4;
const Color TRACK_COLOR = Color::rgb255(214, 204, 188);
const Color FILL_COLOR = Color::rgb255(156, 118, 82);
const Color HANDLE_COLOR = Color::rgb255(252, 249, 243);
const Color HANDLE_RING = Color::rgb255(140, 104, 72);

// Values that are not finite become 50 and 130 becomes 100, each with a log line; 49.6 is rounded
// to 50 silently.
double clamp_value(double v, const char* what) {
  if (!std::isfinite(v)) {
    log_line(std::string("Slider: ") + what + " is not a number; using 50");
    return 50;
  }
  if (v < 0 || v > 100) {
    log_line(std::string("Slider: ") + what + " " + widgets_detail::num(v) + " is outside 0 to 100; clamped");
    v = std::clamp(v, 0.0, 100.0);
  }
  return std::round(v);
}

}  // namespace

Slider::Slider(Engine& e, SliderOptions opts) : e_(e), opts_(std::move(opts)) {
  if (!std::isfinite(opts_.width) || opts_.width <= 0) {
    log_line("Slider: width must be above 0, not " + widgets_detail::num(opts_.width) + "; using 200");
    opts_.width = 200;
  }
  if (!std::isfinite(opts_.left)) opts_.left = 0;
  if (!std::isfinite(opts_.top)) opts_.top = 0;
  x = opts_.left;
  y = opts_.top;
  name = "slider";
  value_ = clamp_value(opts_.value, "value");

  // With HEIGHT 30 the middle is at 15, so the 4-point track spans 13 to 17.
  const double mid = HEIGHT / 2;
  // An invisible band that takes touches a little beyond the handle's reach.
  hit_ = new_rect(this, -HANDLE_RADIUS, 0, opts_.width + 2 * HANDLE_RADIUS, HEIGHT);
  hit_->anchorX = hit_->anchorY = 0;
  hit_->fill.reset();
  hit_->name = "slider_hit";
  track_ = new_rect(this, 0, mid - TRACK_H / 2, opts_.width, TRACK_H);
  track_->anchorX = track_->anchorY = 0;
  track_->corner_radius = TRACK_H / 2;
  track_->fill = TRACK_COLOR;
  track_->name = "slider_track";
  fill_ = new_rect(this, 0, mid - TRACK_H / 2, 0, TRACK_H);
  fill_->anchorX = fill_->anchorY = 0;
  fill_->corner_radius = TRACK_H / 2;
  fill_->fill = FILL_COLOR;
  fill_->name = "slider_fill";

  handle_ = new_group(this);
  handle_->name = "slider_handle";
  handle_->y = mid;
  auto shadow = new_circle(handle_.get(), 0.6, 1.4, HANDLE_RADIUS);
  shadow->fill = Color{0.25, 0.18, 0.1, 0.18};
  auto knob = new_circle(handle_.get(), 0, 0, HANDLE_RADIUS);
  knob->fill = HANDLE_COLOR;
  knob->stroke = HANDLE_RING;
  knob->stroke_width = 1.5;
  auto dot = new_circle(handle_.get(), 0, 0, 2.5);
  dot->fill = FILL_COLOR;
  layout_();
  on_touch = [this](TouchEvent& ev) { return on_touch_(ev); };
}

std::shared_ptr<Slider> new_slider(Engine& e, Group* parent, SliderOptions opts) {
  auto s = std::make_shared<Slider>(e, std::move(opts));
  if (parent) parent->insert(s);
  return s;
}

// Needs a positive width and all the parts in place, so the constructor calls it last. Value 25 on
// a 200-point track puts the handle at 50; at 0 the fill is hidden.
void Slider::layout_() {
  const double hx = opts_.width * value_ / 100;
  handle_->x = hx;
  fill_->w = hx;
  fill_->isVisible = hx > 0;
  DisplayObject::dirty_flag() = true;
}

void Slider::set_value(double v) {
  value_ = clamp_value(v, "value");
  layout_();
}

void Slider::set_from_finger_(double content_x) {
  const double local = content_to_local({content_x, 0}).x;
  // On a 200-point track, 51 points from the left is 25.5 and rounds to 26. Clamping here, without
  // clamp_value, lets a finger run past either end with no log line.
  value_ = std::round(std::clamp(local / opts_.width * 100, 0.0, 100.0));
  layout_();
}

void Slider::send_(const std::string& phase) {
  if (!opts_.listener) return;
  // The copy keeps the function alive if the listener drops the slider during the call.
  auto fn = opts_.listener;
  SliderEvent se{phase, std::clamp(value_, 0.0, 100.0), this};
  fn(se);
}

bool Slider::on_touch_(TouchEvent& ev) {
  if (ev.phase == "began") {
    pressed_ = true;
    e_.set_focus(this);
    handle_->xScale = handle_->yScale = 1.15;
    set_from_finger_(ev.x);
    // Sent even when the value is unchanged, so the listener learns of each touch at once.
    send_("moved");
    return true;
  }
  if (!pressed_) return false;
  if (ev.phase == "moved") {
    const double before = value_;
    set_from_finger_(ev.x);
    // Rounding means small movements often give the same whole number; those are not reported.
    if (value_ != before) send_("moved");
    return true;
  }
  // "ended" or "cancelled": the finger has let go where it was.
  pressed_ = false;
  handle_->xScale = handle_->yScale = 1;
  // A "cancelled" touch keeps the value from the last move, since its position is not used, but
  // still reports "ended".
  if (ev.phase == "ended") set_from_finger_(ev.x);
  layout_();
  send_("ended");
  return true;
}

}  // namespace eng
