#pragma once
// The badges overlay "mm_badges": every badge earned so far, at its fixed place of a grid of
// five to a row, with its two caption lines. Built afresh from sg_badges.json at every
// opening; it changes nothing.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display.h"
#include "engine/scene.h"

namespace sg {

inline constexpr const char* BADGES_SCENE = "mm_badges";
constexpr double BADGES_FADE_IN_MS = 250;
constexpr double BADGES_FADE_OUT_MS = 1000;

// The place of a badge type in the grid, relative to the panel's centre; nothing for a
// name outside `badge_types`.
struct GridPlace {
  double x, y;
};
std::optional<GridPlace> badge_grid_place(const std::string& badge_type);

// One medal: the level's medal image under the type's emblem (size x size, centred) and the
// two caption lines of `medal_info` for "<level>_<type>".
eng::GroupPtr make_medal(double size, const std::string& level_name, const std::string& badge_type);

std::unique_ptr<eng::Scene> make_mm_badges();

}  // namespace sg
