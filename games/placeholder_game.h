#pragma once
// A stand-in for a game whose own scene has not landed yet: the game's background with the
// framework's home, help and pass buttons; the pass ends the game through do_win.
#include <memory>
#include <string>

#include "engine/scene.h"

namespace sg {

// The background image a game's scene is drawn on.
std::string placeholder_background(const std::string& gamename);

std::unique_ptr<eng::Scene> make_placeholder_game(const std::string& gamename);

// Registers a stand-in under the scene name of every game whose scene nobody registered.
void register_placeholder_games(eng::SceneManager& scenes);

}  // namespace sg
