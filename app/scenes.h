#pragma once
// Registers every scene of the app under its name.
#include "engine/scene.h"

namespace sg {

void register_scenes(eng::SceneManager& scenes);

// The main menu's stand-in: its background only.
std::unique_ptr<eng::Scene> make_placeholder_menu();

}  // namespace sg
