#pragma once
// The spatial game "gamescreen_cube": the coloured flat net of a cube lies at the top of the
// screen; below it stand three to five pictures of a folded cube seen from one corner,
// labelled "a" to "e" from left to right. Exactly one picture shows the net folded up; the
// player taps it. A wrong tap marks that picture wrong and counts an error; the right tap
// marks it right and ends the game. The pass button reveals the answer.
//
// The layout rules (image names, the net's squares and fold shading, the label sprite's
// sequences) are plain functions below, tested without a scene; the scene builds its
// display objects from them and from the round of games/cube_puzzle.h.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/game_scene.h"
#include "engine/engine.h"
#include "games/cube_puzzle.h"

namespace sg {

inline constexpr const char* CUBE_SCENE = "gamescreen_cube";
inline constexpr const char* CUBE_GAME = "spatial";

inline constexpr const char* CUBE_BACKGROUND = "graphics/bg_bonsai.360.jpg";
inline constexpr const char* CUBE_FOLD_SHADING = "graphics/shading_bottom.10.png";
inline constexpr const char* CUBE_PICTURE_SHADOW = "graphics/cube/cube.shadow.100.png";
inline constexpr const char* CUBE_LABEL_SHEET = "graphics/cube/cube_label.sprite.100.png";
inline constexpr const char* CUBE_TILE_SOUND = "sound/tile3.mp3";
inline constexpr const char* CUBE_SUCCESS = "sound/success_xylo.mp3";

constexpr double CUBE_SQUARE = 20;             // a net square's side
constexpr double CUBE_NET_X = CX - 130;        // the net's origin
constexpr double CUBE_NET_Y = 20;
constexpr double CUBE_NET_RISE = 20;           // the squares start this much lower
constexpr double CUBE_NET_RISE_DELAY_MS = 800;
constexpr double CUBE_NET_RISE_MS = 800;
constexpr double CUBE_NET_SHADE = 0.88;        // net squares: this times each colour component
constexpr double CUBE_PICTURE = 100;           // facelet images and the picture shadow
constexpr double CUBE_LABEL = 100;             // label frames
constexpr double CUBE_LABEL_Y = 64;            // the label group, below the picture's centre
constexpr double CUBE_NET_SHADOW = 340;        // net shadow frames
constexpr double CUBE_LABEL_MS = 250;
constexpr double CUBE_NET_SHADOW_MS = 850;
constexpr double CUBE_WRONG_UNLOCK_MS = 500;
constexpr double CUBE_CHIME_MS = 500;
constexpr double CUBE_WIN_MS = 1300;
constexpr double CUBE_PASS_WIN_MS = 2000;
// The part of a choice that takes taps, around its centre: the cube and its label, clear
// of the neighbouring choices (90 points apart).
constexpr double CUBE_HIT_W = 80;
constexpr double CUBE_HIT_TOP = -46;
constexpr double CUBE_HIT_BOTTOM = 80;

// The order in which the twelve facelet images of a picture are stacked (each later one on
// top): the top face, the left face, then the right face.
inline constexpr std::array<int, CUBE_SLOTS> CUBE_STACK_ORDER = {1, 3, 2, 4, 12, 11, 10, 9, 6, 5, 8, 7};

// The part of each slot's 100 x 100 facelet image that holds its facelet, in image points
// (the rest is clear, which the tests check against the image files): the scene draws only
// that part, at its place in the picture, so that a frame does not blend twelve mostly
// empty squares per picture.
struct CubeSlotBox {
  int x0, y0, x1, y1;
};
inline constexpr std::array<CubeSlotBox, CUBE_SLOTS> CUBE_SLOT_BOXES = {{
    {29, 1, 71, 27},  {48, 12, 90, 38}, {10, 12, 52, 38}, {29, 23, 71, 49},
    {67, 23, 90, 60}, {67, 45, 90, 82}, {48, 34, 71, 71}, {48, 56, 71, 93},
    {29, 34, 52, 71}, {29, 56, 52, 93}, {10, 23, 33, 60}, {10, 45, 33, 82},
}};

// ---- layout rules (no engine objects) ----

// The three colour components of a palette colour (0..3) in shortest decimal form, joined
// by "_": red "0.98_0_0.35".
std::string cube_color_code(int color);
// "graphics/cube/cube.<slot>__<code>.100.png" for a slot (1..12) and palette colour.
std::string cube_facelet_image(int slot, int color);
// "graphics/cube/cube_flat_sh_<net>.sprite.340.png".
std::string cube_net_shadow_sheet(int net);
// The net shadow's centre for a net (1 or 2), in content points.
eng::Point cube_net_shadow_position(int net);
// A net square's fill: 0.88 times each component of its palette colour.
eng::Color cube_net_fill(int color);

// A net square's centre in the squares group: (20 x column, 20 x row) of its grid cell.
eng::Point cube_square_centre(int net, char facelet);

// A fold-shading strip in the squares group: its centre and turn (degrees, clockwise; at 0
// the image's shaded long side is at its bottom), on `face` along its edge with `toward`.
struct FoldStrip {
  int face = 0, toward = 0;
  double x = 0, y = 0, rotation = 0;
};
// The strips of a net: net 1 on faces 1, 5, 6 and 3 along face 4; net 2 on face 1 along 2,
// 2 along 3, 3 along 4, 5 along 4 and 6 along 5.
std::vector<FoldStrip> cube_fold_strips(int net);

// The label sheet's sequences: "a_right" ... "f_right", "a_wrong" ... "f_wrong", "shadow".
std::vector<eng::SpriteSequence> cube_label_sequences();
// The sheet frames of a label's sequences (letter 'a'..'f').
std::vector<int> cube_label_frames(char letter, bool right);

// The level of a game, its style, net and number of wrong pictures.
struct CubeSetup {
  int level = 1;
  CubeStyle style = CubeStyle::solid;
  int net = 1;
  int num_false = 2;
};
CubeSetup cube_setup(int level, Random& rng);

// ---- the scene ----

// One picture with its label.
struct CubeTile {
  eng::GroupPtr group;  // at the choice's position
  char ltr = 'a';
  bool tapped = false;
  bool right = false;
  CubeChoice choice;
  std::shared_ptr<eng::Rect> hit;  // the invisible part that takes taps
  std::shared_ptr<eng::Image> shadow;
  std::vector<std::shared_ptr<eng::Image>> facelets;  // in stacking order
  eng::GroupPtr tile;                                 // the label group
  std::shared_ptr<eng::Sprite> tile_sprite;           // the letter ("tile" of the label)
  std::shared_ptr<eng::Sprite> shad;                  // the label's shadow
};

class GamescreenCube : public GameScene {
 public:
  GamescreenCube();
  ~GamescreenCube() override;
  void create(const nlohmann::json& params) override;
  void show(eng::Phase phase, const nlohmann::json& params) override;
  void hide(eng::Phase phase) override;

  // The tap handlers; `pass_game` is true when the pass resolves the picture.
  bool choose_right_cube(CubeTile& t, bool pass_game);
  bool choose_wrong_cube(CubeTile& t, bool pass_game);
  // The pass action.
  bool reveal_cubes();

  // Parts, for the tests and the benchmark.
  const CubeSetup& setup() const { return setup_; }
  const CubeRound& round() const { return round_; }
  std::vector<CubeTile>& tiles() { return tiles_; }
  bool is_locked() const { return lock_; }
  bool is_finished() const { return finished_; }
  int num_errors() const { return errors_; }
  int num_wins() const { return num_do_win_; }
  eng::Group* front() const { return front_.get(); }
  eng::Group* squares() const { return rct_group_.get(); }
  eng::Sprite* net_shadow() const { return net_shadow_.get(); }

 private:
  void build_background();
  void draw_net(int net, const CubeColoring& coloring);
  void make_cube_choice(const CubeChoice& choice);
  void play_label(CubeTile& t, bool right);
  // Marks the game ended and calls do_win after the delay.
  void end_game(nlohmann::json result, double delay_ms);

  CubeSetup setup_;
  CubeRound round_;
  bool lock_ = false;
  bool finished_ = false;  // the game's end has begun: do_win is scheduled or done
  int errors_ = 0;
  int num_do_win_ = 0;
  std::vector<CubeTile> tiles_;
  eng::GroupPtr back_, bg_, board_, rct_group_, front_;
  std::shared_ptr<eng::Sprite> net_shadow_;
};

std::unique_ptr<eng::Scene> make_gamescreen_cube();

}  // namespace sg
