/*
 * Builds rounds of a puzzle in which one of several pictures shows the cube folded from a coloured
 * net. A picture is a view (which facelet sits in each of 12 slots) painted with a colouring (a
 * palette index per facelet), so the same view can be painted with true or false colours.
 * make_cube_round() draws colourings until some corner looks like no other view, then accepts
 * altered colourings whose picture matches no view of the true cube. The lettered tables drive all
 * the geometry and must agree with each other, since faces, corners and opposite pairs are looked
 * up by letter.
 */
#include "games/cube_puzzle.h"

#include <algorithm>

#include "engine/log.h"

namespace sg {

const std::array<CubeColor, CUBE_PALETTE_SIZE> CUBE_COLORS = {{
    {"red", 0.98, 0, 0.35},
    {"yellow", 1, 0.91, 0.32},
    {"cyan", 0.06, 0.76, 0.7},
    {"magenta", 0.42, 0.13, 0.76},
}};

// The cyclic order matters: facelet_after() steps along a row to walk round a face, wrapping from
// the fourth facelet to the first.
const std::array<std::array<char, 4>, 6> CUBE_FACES = {{
    {'A', 'B', 'D', 'C'},
    {'E', 'F', 'N', 'M'},
    {'G', 'H', 'P', 'O'},
    {'I', 'J', 'R', 'Q'},
    {'K', 'L', 'T', 'S'},
    {'U', 'V', 'X', 'W'},
}};

const std::array<std::array<const char*, 6>, 2> NET_LAYOUTS = {{
    {"    AB  ", "    CD  ", "EFGHIJKL", "MNOPQRST", "    UV  ", "    WX  "},
    {"ABEF    ", "CDMN    ", "  GHIJ  ", "  OPQR  ", "    KLUV", "    STWX"},
}};

// Each of the 24 facelets stands at exactly one corner of each net. The cyclic order within a
// triple fixes which face fills which slot group.
const std::array<std::array<std::array<char, 3>, 8>, 2> NET_CORNERS = {{
    {{{'P', 'Q', 'U'}, {'V', 'R', 'S'}, {'K', 'J', 'D'}, {'C', 'I', 'H'},
      {'G', 'F', 'A'}, {'W', 'N', 'O'}, {'T', 'M', 'X'}, {'B', 'E', 'L'}}},
    {{{'B', 'X', 'E'}, {'F', 'V', 'J'}, {'R', 'U', 'L'}, {'T', 'W', 'A'},
      {'C', 'O', 'S'}, {'K', 'P', 'Q'}, {'I', 'H', 'N'}, {'M', 'G', 'D'}}},
}};

// Each net's twelve pairs cover all 24 facelets once and join whole faces to whole faces, so
// exchanging them leaves a solid colouring solid.
const std::array<std::array<std::array<char, 2>, 12>, 2> OPPOSITE_FACELETS = {{
    {{{'A', 'W'}, {'B', 'X'}, {'C', 'U'}, {'D', 'V'}, {'E', 'J'}, {'F', 'I'},
      {'M', 'R'}, {'N', 'Q'}, {'G', 'L'}, {'H', 'K'}, {'O', 'T'}, {'P', 'S'}}},
    {{{'H', 'V'}, {'P', 'U'}, {'O', 'W'}, {'G', 'X'}, {'N', 'K'}, {'F', 'L'},
      {'M', 'S'}, {'E', 'T'}, {'D', 'I'}, {'B', 'J'}, {'C', 'Q'}, {'A', 'R'}}},
}};

namespace {

// Slots of each group for the corner facelet and the facelets 1, 2 and 3 places after it.
constexpr int VIEW_SLOTS[3][4] = {{4, 3, 1, 2}, {7, 5, 6, 8}, {9, 10, 12, 11}};

struct Position {
  char letter;
  double dx, dy;
};

// There is one more position than wrong pictures, the extra one being for the right picture.
// Letters run from left to right and stay with their place when the positions are shuffled.
std::vector<Position> choice_positions(int num_false) {
  switch (num_false) {
    case 2:
      return {{'a', -90, 70}, {'b', 0, 40}, {'c', 90, 70}};
    case 3:
      return {{'a', -135, 40}, {'b', -45, 70}, {'c', 45, 40}, {'d', 135, 70}};
    default:
      return {{'a', -180, 40}, {'b', -90, 70}, {'c', 0, 40}, {'d', 90, 70}, {'e', 180, 40}};
  }
}

size_t idx(char facelet) { return static_cast<size_t>(facelet - 'A'); }

// Any value other than 2 means net 1, which keeps the table indices valid.
int clamp_net(int net) { return net == 2 ? 2 : 1; }

// Facelet `k` places after place `place` (1..4) on face `face` (1..6).
char facelet_after(int face, int place, int k) {
  return CUBE_FACES[static_cast<size_t>(face - 1)][static_cast<size_t>((place - 1 + k) % 4)];
}

// All 24 views of a net, corner-major: index (corner - 1) * 3 + (rotation - 1).
const std::array<CubeView, 24>& all_views(int net) {
  // Built once, on first use, for both nets; later calls only read it.
  static const std::array<std::array<CubeView, 24>, 2> views = [] {
    std::array<std::array<CubeView, 24>, 2> v{};
    for (int n = 1; n <= 2; ++n)
      for (int c = 1; c <= 8; ++c)
        for (int r = 1; r <= 3; ++r) v[static_cast<size_t>(n - 1)][static_cast<size_t>((c - 1) * 3 + r - 1)] = corner_view(n, c, r);
    return v;
  }();
  return views[static_cast<size_t>(clamp_net(net) - 1)];
}

// Compares slot by slot, so the same corner turned to another rotation counts as a different
// picture unless the colours happen to agree.
bool same_picture(const CubeColoring& ca, const CubeView& va, const CubeColoring& cb, const CubeView& vb) {
  for (int s = 1; s <= CUBE_SLOTS; ++s)
    if (slot_color(ca, va, s) != slot_color(cb, vb, s)) return false;
  return true;
}

// Fixed colourings with a corner that only one view shows, for a random source that never
// gives one (checked by the tests for both nets).
CubeColoring fallback_coloring(CubeStyle style) {
  CubeColoring c{};
  if (style == CubeStyle::solid) {
    // Palette indices for faces 1 to 6; all four colours appear, as random_coloring() aims for in
    // this style.
    constexpr int FACE_COLORS[6] = {0, 1, 2, 3, 0, 2};
    for (int f = 1; f <= 6; ++f)
      for (char ch : CUBE_FACES[static_cast<size_t>(f - 1)]) c[idx(ch)] = FACE_COLORS[f - 1];
  } else {
    // Facelet D has i = 3, giving (21 + 1) % 4 = 2, which is cyan.
    for (int i = 0; i < CUBE_FACELETS; ++i) c[static_cast<size_t>(i)] = (i * 7 + i / 3) % CUBE_PALETTE_SIZE;
  }
  return c;
}

// Looks for a corner that only one view shows on this colouring; corners and rotations are
// examined in the given orders.
bool find_unique_corner(int net, const CubeColoring& coloring, const std::vector<int>& corners,
                        const std::vector<int>& rotations, CubeView& out) {
  for (int corner : corners) {
    bool unique = false;
    CubeView last{};
    for (int rotation : rotations) {
      last = corner_view(net, corner, rotation);
      // The view matches itself when both colourings are the same, so a count of 1 means that no
      // other view looks like it.
      if (count_matching_views(net, coloring, coloring, last) == 1) unique = true;
    }
    if (unique) {
      // The last rotation tried will do, even if another one set the flag: turning a view moves
      // its three slot groups round together, and the 24 views include every such turn, so all
      // rotations of a corner have the same count.
      out = last;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* cube_style_name(CubeStyle style) { return style == CubeStyle::solid ? "solid" : "multi"; }

// Returns 0 for a letter on no face. Such a result must not go on to facelet_after(), which
// subtracts 1 to index the table.
int cube_face_of(char facelet) {
  for (size_t f = 0; f < CUBE_FACES.size(); ++f)
    for (char ch : CUBE_FACES[f])
      if (ch == facelet) return static_cast<int>(f) + 1;
  return 0;
}

int cube_place_of(char facelet) {
  for (const auto& face : CUBE_FACES)
    for (size_t p = 0; p < face.size(); ++p)
      if (face[p] == facelet) return static_cast<int>(p) + 1;
  return 0;
}

// The result is column first, then row, both from 0: on net 1, 'E' gives {0, 2}. A letter missing
// from the net gives {-1, -1}.
std::array<int, 2> net_cell(int net, char facelet) {
  const auto& rows = NET_LAYOUTS[static_cast<size_t>(clamp_net(net) - 1)];
  for (int r = 0; r < 6; ++r)
    for (int col = 0; col < 8; ++col)
      if (rows[static_cast<size_t>(r)][col] == facelet) return {col, r};
  return {-1, -1};
}

CubeColoring random_coloring(CubeStyle style, Random& rng) {
  CubeColoring c{};
  if (style == CubeStyle::multi) {
    for (auto& v : c) v = rng.pick(CUBE_PALETTE_SIZE) - 1;
    return c;
  }
  // Six faces can miss one of the four colours, so the draw repeats until all appear. The limit
  // guards against an endless loop; the last draw is then kept, even with a colour missing.
  for (int draw = 1; draw <= CUBE_MAX_COLORINGS; ++draw) {
    std::array<bool, CUBE_PALETTE_SIZE> seen{};
    for (const auto& face : CUBE_FACES) {
      int color = rng.pick(CUBE_PALETTE_SIZE) - 1;
      seen[static_cast<size_t>(color)] = true;
      for (char ch : face) c[idx(ch)] = color;
    }
    if (std::all_of(seen.begin(), seen.end(), [](bool b) { return b; })) break;
  }
  return c;
}

CubeView corner_view(int net, int corner, int rotation) {
  const auto& triple = NET_CORNERS[static_cast<size_t>(clamp_net(net) - 1)][static_cast<size_t>(((corner - 1) % 8 + 8) % 8)];
  // Rotation 1 starts at the second facelet of the triple, 2 at the third and 3 at the first.
  int start = ((rotation % 3) + 3) % 3;  // 0-based index of the first element read
  CubeView view{};
  for (int k = 0; k < 3; ++k) {
    char corner_facelet = triple[static_cast<size_t>((start + k) % 3)];
    int face = cube_face_of(corner_facelet);
    int place = cube_place_of(corner_facelet);
    // The corner facelet lands in the group's first slot and the rest of its face follows in
    // cyclic order. Net 1, corner 1, rotation 3 starts with P, at place 3 of its face, so P, O, G,
    // H go to slots 4, 3, 1, 2.
    for (int step = 0; step < 4; ++step)
      view[static_cast<size_t>(VIEW_SLOTS[k][step] - 1)] = facelet_after(face, place, step);
  }
  return view;
}

int count_matching_views(int net, const CubeColoring& shown, const CubeColoring& truth, const CubeView& view) {
  int matches = 0;
  for (const auto& other : all_views(net))
    if (same_picture(truth, other, shown, view)) ++matches;
  return matches;
}

// Starts by exchanging the colours of opposite facelets, then adds random changes suited to the
// style. The result may still fold into a picture of the true cube, so the caller has to test it
// with count_matching_views().
CubeColoring make_distractor(int net, const CubeColoring& truth, CubeStyle style, Random& rng) {
  CubeColoring c = truth;
  for (const auto& pair : OPPOSITE_FACELETS[static_cast<size_t>(clamp_net(net) - 1)]) {
    c[idx(pair[0])] = truth[idx(pair[1])];
    c[idx(pair[1])] = truth[idx(pair[0])];
  }
  if (style == CubeStyle::multi) {
    if (rng.uniform() < 0.3) {  // turn one face's true colours by k places
      int face = rng.pick(6);
      int k = rng.pick(3);
      // Reads from truth rather than c, so this face drops its exchanged colours and shows its
      // true ones, turned. As k is 1 to 3, each facelet takes its colour from a different place.
      for (int p = 1; p <= 4; ++p) c[idx(facelet_after(face, p, 0))] = truth[idx(facelet_after(face, p, k))];
    }
    if (rng.uniform() < 0.3) {  // exchange two facelets of one face
      int face = rng.pick(6);
      int p = rng.pick(4);
      int k = rng.pick(3);
      char at_p = facelet_after(face, p, 0);
      char at_q = facelet_after(face, p, k);
      c[idx(at_p)] = truth[idx(at_q)];
      c[idx(at_q)] = truth[idx(at_p)];
    }
  } else {
    for (int i = 0; i < 10; ++i) {
      if (rng.uniform() >= 0.5) continue;
      int f1 = rng.pick(6);
      int f2 = rng.pick(6);
      // The redraws are limited so that a random source that keeps repeating one value cannot hang
      // the loop.
      for (int draw = 1; f2 == f1 && draw < 1000; ++draw) f2 = rng.pick(6);
      if (f1 == f2) break;
      // All four places are swapped, so both faces stay in a single colour.
      for (int p = 0; p < 4; ++p) {
        char a = CUBE_FACES[static_cast<size_t>(f1 - 1)][static_cast<size_t>(p)];
        char b = CUBE_FACES[static_cast<size_t>(f2 - 1)][static_cast<size_t>(p)];
        std::swap(c[idx(a)], c[idx(b)]);
      }
    }
  }
  // Only for multi, since repainting a single facelet would break up a solid face. The colour
  // drawn may equal the present one, leaving no change.
  if (style == CubeStyle::multi && rng.uniform() < 0.25) {
    int face = rng.pick(6);
    int color = rng.pick(CUBE_PALETTE_SIZE) - 1;
    int place = rng.pick(4);
    c[idx(facelet_after(face, place, 0))] = color;
  }
  return c;
}

CubeRound make_cube_round(CubeStyle style, int net, int num_false, Random& rng) {
  net = clamp_net(net);
  // Also bounds the switch in choice_positions(), whose default case then serves 4 alone.
  num_false = std::clamp(num_false, 2, 4);
  CubeRound round;
  round.net = net;

  std::vector<Position> positions = choice_positions(num_false);
  shuffle(positions, rng);

  // The right view: a corner that no other view of the same colouring shows.
  bool found = false;
  CubeView right_view{};
  // Batches 0 and 1 run, so up to 2 x 1000 colourings are tried before the fixed one is used.
  for (int batch = 0; !found && batch <= CUBE_EXTRA_BATCHES; ++batch) {
    for (int i = 0; i < CUBE_MAX_COLORINGS && !found; ++i) {
      round.coloring = random_coloring(style, rng);
      std::vector<int> corners{1, 2, 3, 4, 5, 6, 7, 8};
      std::vector<int> rotations{1, 2, 3};
      shuffle(corners, rng);
      shuffle(rotations, rng);
      found = find_unique_corner(net, round.coloring, corners, rotations, right_view);
    }
    if (!found && batch == 0) eng::log_line("ERROR, cube is not unique. Try again.");
  }
  if (found) {
    eng::log_line("Corner is unique on cube. Breaking.");
  } else {
    eng::log_line("cube: no colouring with a unique corner was drawn; using a fixed colouring");
    round.coloring = fallback_coloring(style);
    find_unique_corner(net, round.coloring, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3}, right_view);
  }
  size_t next_position = 0;
  auto add_choice = [&](const CubeView& view, const CubeColoring& coloring, bool right) {
    // Cannot run past the end: there are num_false + 1 positions, one for the right picture and
    // one for each accepted wrong one.
    const Position& pos = positions[next_position++];
    round.choices.push_back(CubeChoice{view, coloring, pos.dx, pos.dy, pos.letter, right});
  };
  // Must be added before the wrong ones, because the repeat test below skips the first choice.
  add_choice(right_view, round.coloring, true);

  // Wrong views: no view of the true cube shows them, and no two of them look alike.
  const int max_attempts = CUBE_MAX_WRONG_ATTEMPTS * (1 + CUBE_EXTRA_BATCHES);
  int accepted = 0;
  for (int attempt = 1; attempt <= max_attempts && accepted < num_false; ++attempt) {
    if (attempt == CUBE_MAX_WRONG_ATTEMPTS + 1)
      eng::log_line("cube: too few wrong pictures after " + std::to_string(CUBE_MAX_WRONG_ATTEMPTS) +
                    " attempts; drawing more");
    CubeColoring wrong = make_distractor(net, round.coloring, style, rng);
    int corner = rng.pick(8);
    int rotation = rng.pick(3);
    CubeView view = corner_view(net, corner, rotation);
    // Tested against all 24 views of the true cube, not just the right picture, because any match
    // would be a second correct answer.
    if (count_matching_views(net, wrong, round.coloring, view) != 0) continue;
    // The right picture can be skipped: it is itself a view of the true cube, so the test above
    // has already ruled out a match with it.
    bool repeated = std::any_of(round.choices.begin() + 1, round.choices.end(), [&](const CubeChoice& ch) {
      return same_picture(ch.coloring, ch.view, wrong, view);
    });
    if (repeated) continue;
    add_choice(view, wrong, false);
    ++accepted;
  }
  // The round is still returned, with fewer choices than asked for, so callers should go by the
  // size of choices.
  if (accepted < num_false)
    eng::log_line("cube: only " + std::to_string(accepted) + " of " + std::to_string(num_false) +
                  " wrong pictures found");
  return round;
}

CubeLevel cube_level(int level) {
  if (level < 1 || level > 10) {
    eng::log_line("cube: level " + std::to_string(level) + " is out of range 1-10; using " +
                  std::to_string(std::clamp(level, 1, 10)));
    level = std::clamp(level, 1, 10);
  }
  CubeLevel out;
  out.style = level <= 5 ? CubeStyle::solid : CubeStyle::multi;
  // Both styles run through the same five steps. Level 8 gives (8 - 1) % 5 + 1 = 3, so it is multi
  // with 2 wrong pictures and either net.
  int within = (level - 1) % 5 + 1;  // 1..5
  constexpr int NUM_FALSE[5] = {2, 3, 2, 3, 4};
  out.num_false = NUM_FALSE[within - 1];
  out.either_net = within >= 3;
  return out;
}

int draw_cube_net(const CubeLevel& level, Random& rng) { return level.either_net ? rng.pick(2) : 1; }

}  // namespace sg
