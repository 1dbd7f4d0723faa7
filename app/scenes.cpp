#include "app/scenes.h"

#include "app/fakescreen.h"

#include "menus/instructions.h"
#include "menus/mm_badges.h"

namespace sg {

void register_scenes(eng::SceneManager& scenes) {
  scenes.register_scene("mainmenu", [] { return make_placeholder_menu(); });
  scenes.register_scene("fakescreen", [] { return make_fakescreen(); });
  scenes.register_scene(INSTRUCTIONS_SCENE, [] { return make_instructions(); });
  scenes.register_scene(BADGES_SCENE, [] { return make_mm_badges(); });
}

}  // namespace sg
