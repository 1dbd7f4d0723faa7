#pragma once
// The spatial game's cube: the facelet tables of the two nets, the views of the folded cube
// from its corners, and the builder of one round (one right picture, several wrong ones).
// Plain functions, no display; every random draw goes through the injected sg::Random.
#include <array>
#include <string>
#include <vector>

#include "app/random.h"

namespace sg {

// Facelets are the letters 'A'..'X'; faces and places count from 1 as in the tables below.
constexpr int CUBE_FACELETS = 24;
constexpr int CUBE_SLOTS = 12;
constexpr int CUBE_PALETTE_SIZE = 4;
constexpr int CUBE_MAX_COLORINGS = 1000;    // colourings tried for a right view, per batch
constexpr int CUBE_MAX_WRONG_ATTEMPTS = 200;  // wrong-picture attempts, per batch
constexpr int CUBE_EXTRA_BATCHES = 1;  // further batches before the fixed fallback

enum class CubeStyle { solid, multi };
const char* cube_style_name(CubeStyle style);  // "solid", "multi"

struct CubeColor {
  const char* name;  // "red", "yellow", "cyan", "magenta"
  double r, g, b;    // 0..1
};
// Palette in this order: red, yellow, cyan, magenta; a colouring holds indices into it.
extern const std::array<CubeColor, CUBE_PALETTE_SIZE> CUBE_COLORS;

// Palette index of every facelet, indexed by letter - 'A'.
using CubeColoring = std::array<int, CUBE_FACELETS>;
// Facelet letter shown in every slot of a corner picture, indexed by slot - 1.
using CubeView = std::array<char, CUBE_SLOTS>;

// face 1..6 -> its four facelets in cyclic order (clockwise from outside).
extern const std::array<std::array<char, 4>, 6> CUBE_FACES;
// net 1..2 -> grid rows 0-5 of 8 columns; ' ' where the net has no facelet.
extern const std::array<std::array<const char*, 6>, 2> NET_LAYOUTS;
// net 1..2 -> corner 1..8 -> the three facelets meeting there, clockwise from outside.
extern const std::array<std::array<std::array<char, 3>, 8>, 2> NET_CORNERS;
// net 1..2 -> the twelve pairs of facelets straight across the folded cube.
extern const std::array<std::array<std::array<char, 2>, 12>, 2> OPPOSITE_FACELETS;

// Face (1..6) and place (1..4) of a facelet letter.
int cube_face_of(char facelet);
int cube_place_of(char facelet);
// Grid cell {column, row} of a facelet on a net (1 or 2).
std::array<int, 2> net_cell(int net, char facelet);

// Colour index of the facelet shown in a slot (1..12) of a view painted with a colouring.
inline int slot_color(const CubeColoring& coloring, const CubeView& view, int slot) {
  return coloring[static_cast<size_t>(view[static_cast<size_t>(slot - 1)] - 'A')];
}

CubeColoring random_coloring(CubeStyle style, Random& rng);
// net 1..2, corner 1..8, rotation 1..3 (anything else is taken modulo into range).
CubeView corner_view(int net, int corner, int rotation);
// How many of the net's 24 views, painted with `truth`, show the same 12 colours as `view`
// painted with `shown` (0..24).
int count_matching_views(int net, const CubeColoring& shown, const CubeColoring& truth, const CubeView& view);
CubeColoring make_distractor(int net, const CubeColoring& truth, CubeStyle style, Random& rng);

struct CubeChoice {
  CubeView view{};
  CubeColoring coloring{};  // what paints this picture
  double dx = 0, dy = 0;    // position, as an offset from the content centre (CX, CY)
  char letter = 'a';
  bool right = false;
};

struct CubeRound {
  int net = 1;
  CubeColoring coloring{};          // the true colouring of the net
  std::vector<CubeChoice> choices;  // the right one first, then the wrong ones as accepted
};

// One round: exactly one picture folds from the net and every wrong picture differs from
// every other picture. num_false is 2, 3 or 4 (clamped into that range).
CubeRound make_cube_round(CubeStyle style, int net, int num_false, Random& rng);

struct CubeLevel {
  CubeStyle style = CubeStyle::solid;
  bool either_net = false;  // net 1 or 2 with equal chance, else net 1
  int num_false = 2;
};
// Levels 1..10 (out-of-range levels are clamped, with a log line).
CubeLevel cube_level(int level);
// The net a level uses for one round: 1, or 1 or 2 drawn with equal chance.
int draw_cube_net(const CubeLevel& level, Random& rng);

}  // namespace sg
