#include "app/scenes.h"

namespace sg {

void register_scenes(eng::SceneManager& scenes) {
  scenes.register_scene("mainmenu", [] { return make_placeholder_menu(); });
}

}  // namespace sg
