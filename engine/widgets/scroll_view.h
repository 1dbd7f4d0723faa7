#pragma once
// A scroll view: a rectangle that shows part of its content group and lets the finger drag
// it, with momentum after a flick and rubber-band ends that spring back.
//
// Touches that start on content and move less than TAP_SLOP points stay with the content
// (its taps arrive as usual); moving further makes the view take the touch and scroll, and
// content objects that saw the touch begin get "cancelled".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets/ticker.h"

namespace eng {

class ScrollView;

struct ScrollEvent {
  // "began" and "ended" for every touch on the view, "moved" while it drags the content,
  // "stopped" when the motion after a release (momentum or spring) comes to rest.
  std::string phase;
  double x = 0, y = 0, xStart = 0, yStart = 0;  // content coordinates of the finger
  ScrollView* target = nullptr;
};

struct ScrollViewOptions {
  double left = 0, top = 0;              // the view's top-left corner in its parent
  double width = 100, height = 100;
  double scrollWidth = 0, scrollHeight = 0;  // size of the scrolled area; 0: from the content
  bool horizontalScrollDisabled = false;
  bool hideBackground = false;
  Color backgroundColor = Color::rgb255(250, 246, 238);
  std::function<void(const ScrollEvent&)> listener;
};

class ScrollView : public Group {
 public:
  static constexpr double TAP_SLOP = 10;          // points a touch may move and stay a tap
  static constexpr double FRICTION = 0.997;       // velocity kept per ms while coasting
  static constexpr double MIN_SPEED = 0.02;       // points per ms: slower than this is rest
  static constexpr double SPRING_MS = 400;        // an end springing back
  static constexpr double VELOCITY_WINDOW_MS = 100;

  ScrollView(Engine& e, ScrollViewOptions opts);

  // Puts an object into the content group (not into the view itself).
  void insert(const ObjPtr& obj, int index = -1);
  Group& content() { return *content_; }
  const GroupPtr& content_ptr() const { return content_; }

  // The content's offset: {0, 0} at the top left, y negative when scrolled down.
  Point get_content_position() const { return {content_->x, content_->y}; }
  // Scrolls (vertically) to y, clamped to [-(content height - view height), 0]; at once
  // when time_ms is 0 or less, else eased over time_ms.
  void scroll_to_position(double y, double time_ms = 400);
  // Size of the scrolled area: the scroll size, or the content's extent when larger.
  double content_width() const;
  double content_height() const;
  double view_width() const { return opts_.width; }
  double view_height() const { return opts_.height; }
  bool is_dragging() const { return dragging_; }
  bool is_moving() const;  // coasting, springing or scrolling to a position

 private:
  enum class Mode { Rest, Coast, Anim };
  struct Axis {
    bool enabled = true;
    Mode mode = Mode::Rest;
    double v = 0;  // points per ms
    double from = 0, to = 0, t0 = 0, dur = 0;
    Easing ease = easing::out_cubic;
    // Eases from `start` to `end` over `ms` from `now`.
    void ease_to(double start, double end, double now, double ms, Easing e) {
      mode = Mode::Anim;
      from = start;
      to = end;
      t0 = now;
      dur = ms;
      ease = e;
      v = 0;
    }
  };

  bool on_touch_(TouchEvent& ev);
  void take_over_(const TouchEvent& ev);
  void release_(const TouchEvent& ev);
  bool step_(double now);
  void settle_();
  void start_ticker_();
  void send_(const std::string& phase, const TouchEvent& ev);
  void send_stopped_();
  double& pos_(int axis) { return axis == 0 ? content_->x : content_->y; }
  double lo_(int axis) const;  // the lowest offset; the highest is 0
  double view_size_(int axis) const { return axis == 0 ? opts_.width : opts_.height; }
  double finger_(const TouchEvent& ev, int axis) const { return axis == 0 ? ev.x : ev.y; }

  Engine& e_;
  ScrollViewOptions opts_;
  std::shared_ptr<Rect> background_;
  GroupPtr viewport_, content_;
  Axis axes_[2];
  widgets_detail::Ticker ticker_;
  double last_step_ = -1;
  bool report_stop_ = false;

  // The touch under way.
  bool touched_ = false, dragging_ = false;
  double drag_raw_[2] = {0, 0};   // offset before the rubber band, at the drag's anchor
  double anchor_[2] = {0, 0};     // finger position at the drag's anchor
  struct Sample { double t, x, y; };
  std::vector<Sample> samples_;
  std::vector<WeakObj> touched_content_;  // content objects that saw "began"
  Point last_finger_{};
};

std::shared_ptr<ScrollView> new_scroll_view(Engine& e, Group* parent, ScrollViewOptions opts);

namespace scroll_detail {
// The rubber band: how far content drawn past an end (dimension d) shows an overshoot of
// `excess` points, and back.
double rubber(double excess, double d);
double unrubber(double shown, double d);
}  // namespace scroll_detail

}  // namespace eng
