#pragma once
// The scene list: every scene of the app under its name. It sits above app/, menus/ and
// games/, so that the start-up (app/main.h) takes it as a parameter and app/ knows no
// scene of the folders above it.
#include "engine/scene.h"

namespace sg {

void register_scenes(eng::SceneManager& scenes);

}  // namespace sg
