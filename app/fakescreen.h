#pragma once
// The replay scene "fakescreen": "play again" of a practice game leads through it. It shows
// the game's background, removes the game's scene and enters it again 250 ms after it
// has come fully into view, so the game is created anew with a new puzzle.
#include <memory>
#include <string>

#include "engine/scene.h"

namespace sg {

// One base image of a game's background: centred on the content area plus an offset.
struct BackgroundImage {
  std::string path;
  double w, h;
  double dx = 0, dy = 0;
  double alpha = 1;
};

// The base images of a game's background, lowest first (a name outside the eleven gets
// the spatial game's).
std::vector<BackgroundImage> replay_background(const std::string& gamename, double bgX, double bgY, double bgY2);

constexpr double REPLAY_DELAY_MS = 250;
constexpr double REPLAY_FADE_MS = 500;

std::unique_ptr<eng::Scene> make_fakescreen();

}  // namespace sg
