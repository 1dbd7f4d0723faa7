#pragma once
// The game tiles of the main menu: for each of the eleven games an animated icon (shadow,
// sprite or picture, label), the tile that holds it in the game column, and the tap that
// plays its animation and sound and, after a launch delay, starts practice of the game.
// The workout popup shows fresh copies of the same icons marked inert: they animate and
// sound but never launch.
#include <string>
#include <vector>

#include "engine/display.h"
#include "menus/mainmenu.h"

namespace sg {

constexpr double TILE_BASE_DELAY_MS = 660;
constexpr double TILE_LONG_DELAY_MS = 860;
constexpr double ICON_FADE_MS = 300;

// The icon's own field name ("crane" for shapes, ...); empty for a name outside the eleven.
std::string icon_field(const std::string& game);
// Milliseconds from an accepted tap to the scene change.
double launch_delay_ms(const std::string& game);
// Sheet frames of the tap animation of the sprite games (empty for patterns and numbers).
std::vector<int> tile_frames(const std::string& game);
// The tap sound and its channel (0: a free channel).
struct TileSound {
  std::string path;
  int channel = 0;
};
TileSound tile_sound(const std::string& game);

// A new icon at rest (sprites at their first frame), alpha 1, named by its field. Its parts
// are named "<field>_al" (sprite or picture), "<field>_sh" (shadow) and "<field>_txt"
// (label); the numbers icon holds "plus", "plus_sh", ... "equals", "equals_sh". An inert
// copy has props "inert" = true. Null for a name outside the eleven.
eng::GroupPtr make_tile_icon(const std::string& game, bool inert = false);

// Puts a tile (an outer group named by the game at x, y holding an invisible icon) into
// the column's content, replacing an earlier tile of the game. Its taps go to tap_tile.
eng::GroupPtr place_tile(MenuShared& shared, eng::Group& content, const std::string& game, double x, double y);

// The tile's tap: accepted when the launch lock is open or the icon is inert; sets the
// lock, plays the sound and the animation and, unless inert, empties `workout` and enters
// the game's scene after its launch delay. Returns whether the tap was accepted.
bool tap_tile(MenuShared& shared, const std::string& game, eng::Group& icon);

// The tap handler that goes on an icon (what the reveal sets).
void arm_icon(MenuShared& shared, const std::string& game, eng::Group& icon);

}  // namespace sg
