#pragma once
// A push button: a rounded paper plate with a label. It looks pressed while the finger is
// down over it, and calls on_release only when the finger lifts over it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"

namespace eng {

class PushButton;

struct ButtonEvent {
  std::string phase;  // "ended"
  double x = 0, y = 0;
  PushButton* target = nullptr;
};

struct PushButtonOptions {
  std::string label;
  // Place by the top-left corner (left/top) or by the centre (x/y); left/top win when set.
  std::optional<double> left, top;
  double x = 0, y = 0;
  double width = 120, height = 40;
  std::string font = "Lato Light";
  double fontSize = 18;
  std::function<void(const ButtonEvent&)> on_release;
};

class PushButton : public Group {
 public:
  PushButton(Engine& e, PushButtonOptions opts);
  bool is_pressed() const { return pressed_look_; }
  const std::string& label() const { return label_->text(); }
  void set_label(const std::string& text) { label_->set_text(text); }

 private:
  bool on_touch_(TouchEvent& ev);
  bool over_(const TouchEvent& ev) const;
  void look_(bool pressed);

  Engine& e_;
  PushButtonOptions opts_;
  bool down_ = false, pressed_look_ = false;
  std::shared_ptr<Rect> shadow_, plate_;
  std::shared_ptr<Text> label_;
};

std::shared_ptr<PushButton> new_push_button(Engine& e, Group* parent, PushButtonOptions opts);

}  // namespace eng
