#pragma once
// What every game scene keeps of the work it starts: each timer and transition goes into
// the scene's two lists, which exit_scene cancels when the scene is left, and each callback
// holds the scene only weakly, so nothing runs once the scene is gone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace sg {

class GameScene : public eng::Scene {
 public:
  // The "are you sure?" dialog while it shows: Escape is "no", Return is "yes".
  bool key(const std::string& key) override;

  const std::vector<eng::TimerHandle>& timers() const { return timers_; }
  const std::vector<eng::TransitionHandle>& transitions() const { return transitions_; }

 protected:
  // A timer owned by the scene's view, entered in the timer list.
  eng::TimerHandle after(double ms, std::function<void()> fn);
  // A transition entered in the transition list; its completion runs only while the scene
  // lives.
  eng::TransitionHandle to(const eng::ObjPtr& obj, eng::Tween tw);
  // The home button of `gamename` and the pass button on `front`; the pass runs only while
  // the scene lives (its result is the button's: true once it has acted).
  void add_game_buttons(eng::Group& front, const std::string& gamename, std::function<bool()> pass);
  // "round k of n" on `caption`: in over 500 ms, held for 2 s, out over 2 s; a caption still
  // showing the last round fades in from where it is, or from nothing when `from_nothing`.
  void show_round_caption(const std::shared_ptr<eng::Text>& caption, int k, int n, bool from_nothing);

  std::vector<eng::TimerHandle> timers_;
  std::vector<eng::TransitionHandle> transitions_;
  // Callbacks hold this weakly: they do nothing once the scene is gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace sg
