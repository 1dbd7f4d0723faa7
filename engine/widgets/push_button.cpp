/*
 * Builds a button from a shadow, a plate and a label, and turns a touch into at most one
 * on_release call. A touch that begins takes the focus and sets down_; later phases count only
 * while down_ is set, and a move updates the look by whether the finger is still over the plate.
 * The final phase clears down_ and restores the resting look before the callback runs.
 */
#include "engine/widgets/push_button.h"

#include <cmath>

#include "engine/log.h"
#include "engine/widgets/ticker.h"

namespace eng {

namespace {

const Color PLATE = Color::rgb255(240, 231, 214);
const Color PLATE_DOWN = Color::rgb255(222, 205, 178);
const Color EDGE = Color::rgb255(156, 118, 82);
const Color INK = Color::rgb255(80, 60, 45);

// NaN, infinity, zero and negative sizes are logged and replaced, so the centring and corner
// radius that follow work with positive numbers.
double size_or(double v, double fallback, const char* what) {
  if (std::isfinite(v) && v > 0) return v;
  log_line(std::string("Push button: ") + what + " must be above 0, not " + widgets_detail::num(v) + "; using " +
           widgets_detail::num(fallback));
  return fallback;
}

}  // namespace

PushButton::PushButton(Engine& e, PushButtonOptions opts) : e_(e), opts_(std::move(opts)) {
  opts_.width = size_or(opts_.width, 120, "width");
  opts_.height = size_or(opts_.height, 40, "height");
  opts_.fontSize = size_or(opts_.fontSize, 18, "font size");
  if (opts_.font.empty()) opts_.font = "Lato Light";
  // The group's origin is the button's centre.
  const double cx = opts_.left && std::isfinite(*opts_.left) ? *opts_.left + opts_.width / 2 : opts_.x;
  // Top 10 with height 40 gives a centre at 30, which is why the sizes are repaired first. A top
  // that is not finite falls back to y.
  const double cy = opts_.top && std::isfinite(*opts_.top) ? *opts_.top + opts_.height / 2 : opts_.y;
  x = std::isfinite(cx) ? cx : 0;
  y = std::isfinite(cy) ? cy : 0;
  name = "push_button";

  const double radius = std::min(8.0, opts_.height / 2);
  shadow_ = new_rect(this, 0, 1.5, opts_.width, opts_.height);
  shadow_->corner_radius = radius;
  shadow_->fill = Color{0.3, 0.2, 0.1, 0.16};
  plate_ = new_rect(this, 0, 0, opts_.width, opts_.height);
  plate_->corner_radius = radius;
  plate_->fill = PLATE;
  plate_->stroke = EDGE;
  plate_->stroke_width = 1.2;
  plate_->name = "button_plate";
  label_ = new_text(this, opts_.label, opts_.font, opts_.fontSize);
  label_->color = INK;
  label_->name = "button_label";
  on_touch = [this](TouchEvent& ev) { return on_touch_(ev); };
}

std::shared_ptr<PushButton> new_push_button(Engine& e, Group* parent, PushButtonOptions opts) {
  auto b = std::make_shared<PushButton>(e, std::move(opts));
  if (parent) parent->insert(b);
  return b;
}

bool PushButton::over_(const TouchEvent& ev) const { return plate_->contains_content_point({ev.x, ev.y}); }

void PushButton::look_(bool pressed) {
  pressed_look_ = pressed;
  plate_->fill = pressed ? PLATE_DOWN : PLATE;
  plate_->y = pressed ? 1 : 0;
  label_->y = plate_->y;
  DisplayObject::dirty_flag() = true;
}

bool PushButton::on_touch_(TouchEvent& ev) {
  if (ev.phase == "began") {
    down_ = true;
    e_.set_focus(this);
    look_(true);
    return true;
  }
  if (!down_) return false;
  if (ev.phase == "moved") {
    look_(over_(ev));
    return true;
  }
  down_ = false;
  // Tested before look_ moves the plate back up by a point. A "cancelled" touch restores the look
  // but does not count as a release.
  const bool release_here = ev.phase == "ended" && over_(ev);
  look_(false);
  if (release_here && opts_.on_release) {
    // The copy outlives the button if the callback drops it; no member is used after the call.
    auto fn = opts_.on_release;
    fn(ButtonEvent{"ended", ev.x, ev.y, this});
  }
  return true;
}

}  // namespace eng
