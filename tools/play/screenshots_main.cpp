// serenigma-screenshots: pictures of the main menu and of a few games, drawn by the headless
// engine with the app's real art, for the software centre's page of the app.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/catalog.h"
#include "engine/log.h"
#include "menus/mainmenu.h"
#include "tools/play/session.h"
#include "tools/play/solvers.h"

namespace {

constexpr const char* USAGE =
    "usage: serenigma-screenshots --out DIR [--window WxH] GAME...\n"
    "  Writes DIR/menu.png, the main menu once its tiles are shown, and DIR/GAME.png for every\n"
    "  game named (its tile must show on the menu without scrolling), each at the window size\n"
    "  (default 1280x720). Exits 1 when a picture could not be made.\n";

bool menu_ready(play::Session& s) {
  if (!s.wait_for_scene(sg::MAINMENU_SCENE, 10000)) return false;
  s.wait(2500);  // the tiles are revealed and the first launch's help pager opens
  play::close_help_if_open(s);
  s.settle();
  return s.overlay().empty();
}

// Practice of `game` from its tile, up to its board at rest; false when it does not start.
bool open_game(play::Session& s, const std::string& game) {
  sg::MainMenu* m = sg::find_mainmenu(s.engine());
  eng::Group* tile = m ? m->tile(game) : nullptr;
  if (!tile) return false;
  const eng::Point p = tile->local_to_content({0, 0});
  const double top = s.engine().screen_origin_y(), bottom = top + s.engine().actual_content_height();
  if (p.y < top + 20 || p.y > bottom - 20) return false;
  s.tap_at(p.x, p.y);
  if (!s.wait_for_scene(sg::WO_MAP.at(game), 8000)) return false;
  s.wait(1800);  // the game's own help page opens on its first play
  play::close_help_if_open(s);
  s.wait(1500);
  return s.overlay().empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir;
  int w = 1280, h = 720;
  std::vector<std::string> games;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (a == "--window" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 100 || h < 100 || w > 4096 || h > 4096) {
        std::fputs(USAGE, stderr);
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (!a.empty() && a[0] != '-' && sg::WO_MAP.count(a)) {
      games.push_back(a);
    } else {
      std::fprintf(stderr, "serenigma-screenshots: unknown argument \"%s\"\n", a.c_str());
      std::fputs(USAGE, stderr);
      return 2;
    }
  }
  if (out_dir.empty()) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  const std::string data = play::new_temp_folder("serenigma-screenshots");
  int failed = 0;
  {
    play::Session s(data, 1, w, h, true);
    auto shoot = [&](const std::string& name, bool ready) {
      const std::string file = out_dir + "/" + name + ".png";
      if (!ready || !s.engine().render_png(file)) {
        std::fprintf(stderr, "serenigma-screenshots: no picture of %s (at scene \"%s\")\n", name.c_str(), s.scene().c_str());
        ++failed;
      }
    };
    shoot("menu", menu_ready(s));
    for (const auto& game : games) {
      if (!menu_ready(s)) break;
      shoot(game, open_game(s, game));
      if (auto home = s.find("home_button")) s.tap(*home);
      s.wait(300);
      if (auto yes = s.find("yes")) s.tap(*yes);
    }
  }
  std::filesystem::remove_all(data, ec);
  return failed ? 1 : 0;
}
