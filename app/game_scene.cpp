#include "app/game_scene.h"

namespace sg {

eng::TimerHandle GameScene::after(double ms, std::function<void()> fn) {
  std::weak_ptr<int> life = life_;
  auto h = engine().after(
      ms,
      [life, fn = std::move(fn)] {
        if (!life.expired()) fn();
      },
      1, view_ptr());
  timers_.push_back(h);
  return h;
}

eng::TransitionHandle GameScene::to(const eng::ObjPtr& obj, eng::Tween tw) {
  if (tw.on_complete) {
    std::weak_ptr<int> life = life_;
    tw.on_complete = [life, fn = std::move(tw.on_complete)] {
      if (!life.expired()) fn();
    };
  }
  auto h = engine().to(obj, std::move(tw));
  transitions_.push_back(h);
  return h;
}

}  // namespace sg
