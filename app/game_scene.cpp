/*
 * Ties the work a scene starts to the scene's lifetime. Timer, transition and pass callbacks are
 * wrapped to test a weak reference to life_, which expires with the scene object, before they
 * touch it. Timer and transition handles are also listed, so that leaving the scene can cancel
 * them.
 */
#include "app/game_scene.h"

#include "app/game.h"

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
  // An empty on_complete stays empty; wrapped, it would throw std::bad_function_call when run.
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

void GameScene::add_game_buttons(eng::Group& front, const std::string& gamename, std::function<bool()> pass) {
  add_home_button(front, nlohmann::json{{"gamename", gamename}});
  std::weak_ptr<int> life = life_;
  add_pass_button(front, [life, pass = std::move(pass)](eng::DisplayObject&, eng::TapEvent&) {
    if (life.expired()) return true;
    return pass();
  });
}

bool GameScene::key(const std::string& key) {
  const bool escape = key == "escape";
  if (!escape && !eng::Engine::is_return_key(key)) return false;
  auto dialog = std::dynamic_pointer_cast<eng::Group>(view().find("areyousure_front"));
  if (!dialog) return false;
  // A dialog that is hidden, or covered by the result box, is out of reach of a tap and so
  // of the key.
  auto button = dialog->find(escape ? "no" : "yes");
  return button && engine().tap_by_key(*button);
}

void GameScene::show_round_caption(const std::shared_ptr<eng::Text>& caption, int k, int n, bool from_nothing) {
  caption->set_text("round " + std::to_string(k) + " of " + std::to_string(n));
  // Drops fades left from the previous round, whose delayed fade-out could otherwise hide the new
  // text early.
  engine().animator().cancel_all_of(caption.get());
  if (from_nothing) caption->alpha = 0;
  eng::Tween in;
  in.alpha = 1;
  in.time = 500;
  to(caption, in);
  eng::Tween out;
  out.alpha = 0;
  out.time = 2000;
  // Both tweens are started together, so the delay spans fade-in and hold: the fade-out runs from
  // 2500 to 4500 ms.
  out.delay = 500 + 2000;
  to(caption, out);
}

}  // namespace sg
