#include "engine/widgets/ticker.h"

#include <cstdio>

namespace eng::widgets_detail {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

void Ticker::start(Engine& e, WeakObj owner, std::function<bool(double)> step, std::function<void()> settle) {
  stop();
  auto st = std::make_shared<State>();
  st->step = std::move(step);
  st->settle = std::move(settle);
  state_ = st;
  Engine* eng = &e;
  // The listener keeps the state alive; the widget keeps only a pointer to it, so the
  // widget can go first without touching the engine.
  st->id = e.add_frame_listener([eng, st, owner](double now) {
    auto o = owner.lock();
    bool keep = st->active && o;
    if (keep && o->is_removed()) {
      keep = false;
      st->active = false;
      if (auto settle = st->settle) settle();
    }
    if (keep) keep = st->step(now);
    if (!keep) {
      st->active = false;
      st->step = nullptr;
      st->settle = nullptr;
      eng->remove_frame_listener(st->id);
    }
  });
}

void Ticker::stop() {
  // The listener notices on its next call and takes itself out.
  if (state_) state_->active = false;
  state_.reset();
}

}  // namespace eng::widgets_detail
