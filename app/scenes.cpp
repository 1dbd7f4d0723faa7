/*
 * Gives the scene manager a factory for each scene name, so registering builds no scene yet. The
 * order matters: register_placeholder_games covers the games that have no scene by then, so a new
 * game's own scene must be registered before that call.
 */
#include "app/scenes.h"

#include "app/fakescreen.h"

#include "games/gamescreen_concentration.h"
#include "games/gamescreen_tangram.h"
#include "games/placeholder_game.h"
#include "menus/instructions.h"
#include "menus/mainmenu.h"
#include "menus/mm_badges.h"

namespace sg {

void register_scenes(eng::SceneManager& scenes) {
  scenes.register_scene(MAINMENU_SCENE, [] { return make_mainmenu(); });
  scenes.register_scene("fakescreen", [] { return make_fakescreen(); });
  scenes.register_scene(INSTRUCTIONS_SCENE, [] { return make_instructions(); });
  scenes.register_scene(BADGES_SCENE, [] { return make_mm_badges(); });
  scenes.register_scene(TANGRAM_SCENE, [] { return make_gamescreen_tangram(); });
  scenes.register_scene(CONCENTRATION_SCENE, [] { return make_gamescreen_concentration(); });
  // Last: a stand-in for every game whose scene is not registered above.
  register_placeholder_games(scenes);
}

}  // namespace sg
