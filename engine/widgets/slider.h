#pragma once
// A horizontal slider from 0 to 100: a track and a round handle. Dragging (or touching the
// track) moves the handle; the listener hears "moved" while the finger is down and "ended"
// with the final value when it lifts.
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace eng {

class Slider;

struct SliderEvent {
  std::string phase;  // "moved" or "ended"
  double value = 0;   // whole number, 0 to 100
  Slider* target = nullptr;
};

struct SliderOptions {
  double left = 0, top = 0;  // the track's left end and the slider's top edge, in its parent
  double width = 200;        // length of the track
  double value = 50;         // 0 to 100
  std::function<void(const SliderEvent&)> listener;
};

class Slider : public Group {
 public:
  static constexpr double HEIGHT = 30;         // the touch band, centred on the track
  static constexpr double HANDLE_RADIUS = 10;

  Slider(Engine& e, SliderOptions opts);
  double value() const { return value_; }
  // Moves the handle without telling the listener; clamped to 0..100.
  void set_value(double v);
  double track_width() const { return opts_.width; }
  bool is_pressed() const { return pressed_; }

 private:
  bool on_touch_(TouchEvent& ev);
  void set_from_finger_(double content_x);
  void layout_();
  void send_(const std::string& phase);

  Engine& e_;
  SliderOptions opts_;
  double value_ = 50;
  bool pressed_ = false;
  std::shared_ptr<Rect> hit_, track_, fill_;
  GroupPtr handle_;
};

std::shared_ptr<Slider> new_slider(Engine& e, Group* parent, SliderOptions opts);

}  // namespace eng
