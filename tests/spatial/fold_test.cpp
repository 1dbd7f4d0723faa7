// What the player sees is what the puzzle claims: the net drawn on the screen is folded into
// a cube here, independently of the game's own tables, and each picture's stacked facelet
// images are read back (which image lies where in the picture, from the images' pixels, and
// which colour each shows, from its file). The right picture must be one of the folded
// cube's 24 corner views and no wrong picture may be.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <queue>
#include <set>

#include "spatial_fixture.h"

namespace spatialtest {
namespace {

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 unit(V3 a) { return (1 / std::sqrt(dot(a, a))) * a; }

using Rgb = std::array<double, 3>;

bool same_colour(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) < 0.02 && std::abs(a[1] - b[1]) < 0.02 && std::abs(a[2] - b[2]) < 0.02;
}

// A facelet of the folded cube: its centre and outward normal (cube of half-side 1) and the
// colour its net square shows.
struct Facelet3 {
  V3 centre, normal;
  Rgb colour;
};

// Folds the drawn net: its squares, 20 points apart, fall into 2 x 2 blocks, one per face;
// starting from one face, each neighbouring block folds back by a right angle, coloured
// side out.
std::vector<Facelet3> fold_drawn_net(eng::Group& squares) {
  struct Square {
    int col, row;
    Rgb colour;
  };
  std::vector<Square> sq;
  for (const auto& c : squares.children()) {
    auto r = std::dynamic_pointer_cast<eng::Rect>(c);
    if (!r || !r->fill) continue;
    sq.push_back({static_cast<int>(std::lround(r->x / 20)), static_cast<int>(std::lround(r->y / 20)),
                  {r->fill->r / 0.88, r->fill->g / 0.88, r->fill->b / 0.88}});
  }
  EXPECT_EQ(sq.size(), 24u);
  struct Frame {
    V3 n, u, v;  // outward normal; where the net's right and down point on the cube
  };
  std::map<std::pair<int, int>, int> block_count;
  for (const Square& s : sq) ++block_count[{s.col / 2, s.row / 2}];
  EXPECT_EQ(block_count.size(), 6u) << "six faces of four squares";
  for (const auto& [b, n] : block_count) EXPECT_EQ(n, 4);
  std::map<std::pair<int, int>, Frame> frames;
  std::queue<std::pair<int, int>> todo;
  const auto root = block_count.begin()->first;
  frames[root] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}};
  todo.push(root);
  while (!todo.empty()) {
    auto b = todo.front();
    todo.pop();
    const Frame f = frames[b];
    const std::array<std::pair<std::pair<int, int>, Frame>, 4> next = {{
        {{b.first + 1, b.second}, {f.u, -f.n, f.v}},
        {{b.first - 1, b.second}, {-f.u, f.n, f.v}},
        {{b.first, b.second + 1}, {f.v, f.u, -f.n}},
        {{b.first, b.second - 1}, {-f.v, f.u, f.n}},
    }};
    for (const auto& [nb, nf] : next)
      if (block_count.count(nb) && !frames.count(nb)) {
        frames[nb] = nf;
        todo.push(nb);
      }
  }
  EXPECT_EQ(frames.size(), 6u) << "the net hangs together";
  std::set<std::tuple<long, long, long>> normals;
  for (const auto& [b, f] : frames) normals.insert({std::lround(f.n.x), std::lround(f.n.y), std::lround(f.n.z)});
  EXPECT_EQ(normals.size(), 6u) << "the faces close up into a cube";
  std::vector<Facelet3> out;
  for (const Square& s : sq) {
    const Frame& f = frames[{s.col / 2, s.row / 2}];
    const double i = s.col % 2 - 0.5, j = s.row % 2 - 0.5;
    out.push_back({f.n + i * f.u + j * f.v, f.n, s.colour});
  }
  return out;
}

// Where each slot's image lies in a picture: the centre of its opaque pixels, in image
// pixels, read from the plain files of one colour.
std::array<std::pair<double, double>, 12> slot_centres() {
  std::array<std::pair<double, double>, 12> out{};
  for (int slot = 1; slot <= 12; ++slot) {
    const std::string path = std::string(SERENIGMA_RUNTIME_DIR) + "/" + sg::cube_facelet_image(slot, 0);
    SDL_Surface* raw = IMG_Load(path.c_str());
    EXPECT_TRUE(raw) << path;
    if (!raw) continue;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const auto* px = static_cast<const Uint8*>(s->pixels) + y * s->pitch + 4 * x;
        if (px[3] < 128) continue;
        sx += x + 0.5;
        sy += y + 0.5;
        n += 1;
      }
    SDL_FreeSurface(s);
    EXPECT_GT(n, 50) << "slot " << slot << " draws its facelet";
    out[static_cast<size_t>(slot - 1)] = {sx / std::max(1.0, n), sy / std::max(1.0, n)};
  }
  return out;
}

// The colour an image shows, from its name "graphics/cube/cube.<slot>__<r>_<g>_<b>.100.png".
std::optional<std::pair<int, Rgb>> read_image(const std::string& path) {
  int slot = 0;
  double r, g, b;
  if (std::sscanf(path.c_str(), "graphics/cube/cube.%d__%lf_%lf_%lf.100.png", &slot, &r, &g, &b) != 4) return {};
  return std::pair<int, Rgb>{slot, {r, g, b}};
}

// The 24 corner views of the folded cube as pictures: for each, the colour at each slot,
// each visible facelet's projection matched to the nearest slot centre.
std::vector<std::array<Rgb, 12>> corner_views(const std::vector<Facelet3>& cube,
                                              const std::array<std::pair<double, double>, 12>& centres) {
  auto normalise = [](std::vector<std::pair<double, double>> pts) {
    double mx = 0, my = 0;
    for (auto& p : pts) mx += p.first, my += p.second;
    mx /= pts.size();
    my /= pts.size();
    double rms = 0;
    for (auto& p : pts) {
      p = {p.first - mx, p.second - my};
      rms += p.first * p.first + p.second * p.second;
    }
    rms = std::sqrt(rms / pts.size());
    for (auto& p : pts) p = {p.first / rms, p.second / rms};
    return pts;
  };
  const auto slots = normalise(std::vector<std::pair<double, double>>(centres.begin(), centres.end()));
  std::vector<std::array<Rgb, 12>> views;
  for (int sx : {-1, 1})
    for (int sy : {-1, 1})
      for (int sz : {-1, 1}) {
        const V3 k{double(sx), double(sy), double(sz)};
        const V3 w = unit(k);  // towards the viewer
        for (V3 top : {V3{double(sx), 0, 0}, V3{0, double(sy), 0}, V3{0, 0, double(sz)}}) {
          const V3 up = unit(top + (-dot(top, w)) * w);
          const V3 right = cross(up, w);
          std::vector<const Facelet3*> seen;
          std::vector<std::pair<double, double>> pts;
          for (const Facelet3& f : cube)
            if (dot(f.normal, w) > 0.1) {
              seen.push_back(&f);
              pts.push_back({dot(f.centre, right), -dot(f.centre, up)});
            }
          EXPECT_EQ(seen.size(), 12u);
          pts = normalise(pts);
          std::array<Rgb, 12> view{};
          std::set<int> used;
          for (size_t i = 0; i < pts.size(); ++i) {
            int best = 0;
            double bd = 1e9;
            for (int s = 0; s < 12; ++s) {
              const double d = std::hypot(pts[i].first - slots[s].first, pts[i].second - slots[s].second);
              if (d < bd) bd = d, best = s;
            }
            EXPECT_LT(bd, 0.08) << "the picture is drawn as the cube seen from a corner";
            used.insert(best);
            view[static_cast<size_t>(best)] = seen[i]->colour;
          }
          EXPECT_EQ(used.size(), 12u);
          views.push_back(view);
        }
      }
  return views;
}

bool same_picture(const std::array<Rgb, 12>& a, const std::array<Rgb, 12>& b) {
  for (size_t s = 0; s < 12; ++s)
    if (!same_colour(a[s], b[s])) return false;
  return true;
}

TEST(SpatialFold, TheRightPictureIsAViewOfTheDrawnNetAndNoWrongOneIs) {
  const auto centres = slot_centres();
  Spatial s;
  int rounds = 0;
  for (int level : {1, 5, 10})
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      s.enter(level, seed * 7919 + static_cast<uint64_t>(level));
      auto* g = s.game();
      ASSERT_TRUE(g);
      const auto cube = fold_drawn_net(*g->squares());
      const auto views = corner_views(cube, centres);
      ASSERT_EQ(views.size(), 24u);
      int rights = 0;
      std::vector<std::array<Rgb, 12>> shown;
      for (auto& t : g->tiles()) {
        std::array<Rgb, 12> picture{};
        std::set<int> slots;
        for (auto& img : t.facelets) {
          auto read = read_image(img->path);
          ASSERT_TRUE(read) << img->path;
          slots.insert(read->first);
          picture[static_cast<size_t>(read->first - 1)] = read->second;
        }
        ASSERT_EQ(slots.size(), 12u);
        int matches = 0;
        for (const auto& v : views) matches += same_picture(picture, v);
        const std::string where = "level " + std::to_string(level) + " seed " + std::to_string(seed) + " picture " + t.ltr;
        if (t.right) {
          ++rights;
          // One view only: the picture points to a single corner at a single turn.
          EXPECT_EQ(matches, 1) << where << ": the right picture does not fold from the net, or not at one corner";
        } else {
          EXPECT_EQ(matches, 0) << where << ": a wrong picture folds from the net";
        }
        for (const auto& other : shown) EXPECT_FALSE(same_picture(picture, other)) << where << ": two pictures alike";
        shown.push_back(picture);
      }
      EXPECT_EQ(rights, 1);
      ++rounds;
    }
  EXPECT_EQ(rounds, 120);
}

}  // namespace
}  // namespace spatialtest
