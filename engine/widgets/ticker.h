#pragma once
// A per-frame step for a widget's own motion (momentum, springs, snaps). The engine's frame
// listener holds only a weak handle to the widget: once the widget is gone or removed from
// the tree, or its step says it is done, the listener takes itself out.
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace eng::widgets_detail {

// A number as a log line shows it ("150", "2.5", "nan").
std::string num(double v);

class Ticker {
 public:
  Ticker() = default;
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;
  ~Ticker() { stop(); }

  // Runs step(now_ms) every frame until it returns false, the owner goes away or stop().
  // Starting again replaces the step that ran before. When the owner is taken out of the
  // tree while still alive, `settle` runs once so that it can put itself at rest.
  void start(Engine& e, WeakObj owner, std::function<bool(double now_ms)> step, std::function<void()> settle = {});
  void stop();
  bool running() const { return state_ && state_->active; }

 private:
  struct State {
    bool active = true;
    int id = 0;
    std::function<bool(double)> step;
    std::function<void()> settle;
  };
  std::shared_ptr<State> state_;
};

}  // namespace eng::widgets_detail
