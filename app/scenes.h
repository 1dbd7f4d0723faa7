#pragma once
// Registers every scene of the app under its name.
#include "engine/scene.h"

namespace sg {

void register_scenes(eng::SceneManager& scenes);

}  // namespace sg
