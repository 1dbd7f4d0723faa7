// The main menu's stand-in until the real menu lands: the paper background only.
#include "app/app.h"
#include "app/scenes.h"
#include "engine/log.h"

namespace sg {

namespace {

class PlaceholderMenu : public eng::Scene {
 public:
  void create(const nlohmann::json&) override {
    const Globals& G = app().G;
    auto bg = eng::new_image(&view(), "graphics/paper_bg.360.jpg", G.bgX, G.bgY);
    bg->x = CX;
    bg->y = CY;
    bg->name = "mainmenu_bg";
  }
  void show(eng::Phase phase, const nlohmann::json&) override {
    if (phase == eng::Phase::Did) eng::log_line("mainmenu: shown");
  }
};

}  // namespace

std::unique_ptr<eng::Scene> make_placeholder_menu() { return std::make_unique<PlaceholderMenu>(); }

}  // namespace sg
