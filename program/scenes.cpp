/*
 * Ties each scene name of the app to a function that makes that scene, and hands the pairs to the
 * scene manager. This is the one place that includes the headers of both the menus and the games,
 * so a new scene needs its header and its registration here.
 */
#include "program/scenes.h"

#include "app/fakescreen.h"
#include "games/gamescreen_colorshapes.h"
#include "games/gamescreen_concentration.h"
#include "games/gamescreen_conmath.h"
#include "games/gamescreen_conundra.h"
#include "games/gamescreen_cube.h"
#include "games/gamescreen_logic.h"
#include "games/gamescreen_memory2.h"
#include "games/gamescreen_sets.h"
#include "games/gamescreen_slide.h"
#include "games/gamescreen_tangram.h"
#include "games/gamescreen_wordshapes.h"
#include "menus/instructions.h"
#include "menus/mainmenu.h"
#include "menus/mm_badges.h"

namespace sg {

// Registers functions, not scenes: nothing is constructed in this body. The lambdas capture
// nothing, so they stay valid after the call returns.
void register_scenes(eng::SceneManager& scenes) {
  scenes.register_scene(MAINMENU_SCENE, [] { return make_mainmenu(); });
  scenes.register_scene("fakescreen", [] { return make_fakescreen(); });
  scenes.register_scene(INSTRUCTIONS_SCENE, [] { return make_instructions(); });
  // An overlay is registered in the same way as a full screen; the badges function returns a new
  // object each time.
  scenes.register_scene(BADGES_SCENE, [] { return make_mm_badges(); });
  // The games, in the menu's order.
  scenes.register_scene(TANGRAM_SCENE, [] { return make_gamescreen_tangram(); });
  scenes.register_scene(COLORSHAPES_SCENE, [] { return make_gamescreen_colorshapes(); });
  scenes.register_scene(CUBE_SCENE, [] { return make_gamescreen_cube(); });
  scenes.register_scene(CONCENTRATION_SCENE, [] { return make_gamescreen_concentration(); });
  scenes.register_scene(CONUNDRA_SCENE, [] { return make_gamescreen_conundra(); });
  scenes.register_scene(CONMATH_SCENE, [] { return make_gamescreen_conmath(); });
  scenes.register_scene(LOGIC_SCENE, [] { return make_gamescreen_logic(); });
  scenes.register_scene(WORDSHAPES_SCENE, [] { return make_gamescreen_wordshapes(); });
  scenes.register_scene(SLIDE_SCENE, [] { return make_gamescreen_slide(); });
  scenes.register_scene(MEMORY2_SCENE, [] { return make_gamescreen_memory2(); });
  scenes.register_scene(SETS_SCENE, [] { return make_gamescreen_sets(); });
}

}  // namespace sg
