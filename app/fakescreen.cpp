/*
 * Chooses a game's background images and runs the scene that restarts a practice game. The
 * gamename parameter drives both steps: create draws the background, and show, once the scene is
 * fully in, removes the game's scene and sets a timer that enters it again. A name without a
 * registered scene leads to the main menu instead.
 */
#include "app/fakescreen.h"

#include "app/app.h"
#include "app/game.h"
#include "engine/log.h"

namespace sg {

std::vector<BackgroundImage> replay_background(const std::string& game, double bgX, double bgY, double bgY2) {
  // Patterns uses bgY and the other full-screen images bgY2. The two differ only on wide screens,
  // where they are 360 and 437.
  if (game == "words") return {{"graphics/green_bg.360.jpg", bgX, bgY2}};
  if (game == "patterns") return {{"graphics/zen_garden.360.jpg", bgX, bgY}};
  if (game == "shapes" || game == "numbers")
    return {{"graphics/bamboo_mat.380.jpg", bgX, bgY2},
            {"graphics/paper_shadow.330.png", 484, 330},
            {"graphics/paper_bg.278.jpg", 430, 278}};
  if (game == "memory") {
    std::vector<BackgroundImage> out;
    // Six 256-point tiles, three across and two down, cover 768 x 512 around the centre, more than
    // the largest background of 693 x 437.
    for (double dy : {-128.0, 128.0})
      for (double dx : {-256.0, 0.0, 256.0}) out.push_back({"graphics/retina_wood.256.jpg", 256, 256, dx, dy});
    out.push_back({"graphics/tablesh.500.png", 400, 400, 30, 10, 0.75});
    out.push_back({"graphics/cardtable.320.png", 320, 320});
    return out;
  }
  if (game == "logic") return {{"graphics/wood_floor.jpg", bgX, bgY2}};
  if (game == "wordshapes") return {{"graphics/GrassLarge3.jpg", bgX, bgY2}};
  if (game == "memory2")
    return {{"graphics/wood_floor.jpg", bgX, bgY2},
            {"graphics/tablesh.500.png", 352, 384, 20, 24},
            {"graphics/memory2/reversi_board.1600.png", 293.125, 330, 0, 4}};
  if (game == "planning") return {{"graphics/wood_floor.jpg", bgX, bgY2}, {"graphics/carpet_cutout.png", 420, 290}};
  if (game == "sets") return {{"graphics/black_bamboo.jpg", bgX, bgY2}};
  return {{"graphics/bg_bonsai.360.jpg", bgX, bgY2}};
}

namespace {

// Gives an empty name when params is not an object or gamename is missing or not a text, so
// callers need no checks of their own.
std::string gamename_of(const nlohmann::json& params) {
  auto it = params.is_object() ? params.find("gamename") : params.end();
  return params.is_object() && it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
}

class FakeScreen : public eng::Scene {
 public:
  void create(const nlohmann::json& params) override {
    const Globals& G = app().G;
    const std::string game = gamename_of(params);
    auto bg = eng::new_group(&view());
    bg->name = "fakescreen_bg";
    for (const auto& b : replay_background(game, G.bgX, G.bgY, G.bgY2)) {
      auto img = eng::new_image(bg.get(), b.path, b.w, b.h);
      img->x = CX + b.dx;
      img->y = CY + b.dy;
      img->alpha = b.alpha;
    }
    eng::log_line("fakescreen: created for " + (game.empty() ? std::string("an unnamed game") : game));
  }

  void show(eng::Phase phase, const nlohmann::json& params) override {
    // Acts on the Did phase alone, so the removal and the timer wait until the fade into this
    // scene has ended.
    if (phase != eng::Phase::Did) return;
    const std::string game = gamename_of(params);
    const std::string scene = scene_of(game);
    auto& scenes = app().engine.scenes();
    // scene_of gives an empty text for an unknown game, and a known scene may still not be
    // registered; both take the way back to the menu.
    if (scene.empty() || !scenes.is_registered(scene)) {
      // Nothing to replay: lead back to the menu rather than stay on a bare background.
      eng::log_line("fakescreen: no game scene for \"" + game + "\"; back to the main menu");
      eng::SceneOptions o;
      o.effect = eng::Effect::CrossFade;
      o.time = REPLAY_FADE_MS;
      scenes.go_to("mainmenu", o);
      return;
    }
    // Removing the old scene is what makes the later go_to create the game afresh instead of
    // showing the finished round.
    scenes.remove_scene(scene);
    // The timer goes with the scene's view, so it never fires after the scene is removed.
    app().engine.after(
        REPLAY_DELAY_MS,
        [scene] {
          eng::SceneOptions o;
          o.effect = eng::Effect::CrossFade;
          o.time = REPLAY_FADE_MS;
          app().engine.scenes().go_to(scene, o);
        },
        1, view_ptr());
  }

  void hide(eng::Phase phase) override {
    if (phase == eng::Phase::Will) eng::log_line("fakescreen: hide");
  }
  void destroy() override { eng::log_line("fakescreen: destroy"); }
};

}  // namespace

std::unique_ptr<eng::Scene> make_fakescreen() { return std::make_unique<FakeScreen>(); }

}  // namespace sg
