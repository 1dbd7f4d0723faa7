// Every label set in the ultra-light face is legible at 960 x 640: its strokes stand at
// least 3 : 1 from the background behind them. Each label is measured on the real render:
// the scene is drawn with the label and without it, and the pixels that the label changes
// are compared with what lies beneath.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/game.h"
#include "engine/log.h"
#include "menus/instructions.h"
#include "menus/mainmenu_settings.h"
#include "tests/menus/menu_fixture.h"

namespace {

using menutest::Launch;

double channel(Uint8 v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const Uint8* p) {  // ARGB8888 in memory as B, G, R, A
  return 0.2126 * channel(p[2]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[0]);
}
double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Measured {
  std::string text;
  double stroke = 0;  // the contrast of the strokes' cores: the best-covered tenth of its pixels
  double upper = 0;   // of its best-covered quarter
  double peak = 0;    // of its single best-covered pixel
  int pixels = 0;     // pixels the label changes
};

SDL_Surface* render(Launch& l, const std::string& path) {
  if (!l.engine->render_png(path)) return nullptr;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

bool shown(const eng::DisplayObject& o) {
  for (const eng::DisplayObject* p = &o; p; p = p->parent())
    if (!p->isVisible) return false;
  return o.effective_alpha() > 0.01;
}

void collect(eng::DisplayObject& o, const std::string& font, std::vector<std::shared_ptr<eng::Text>>& out) {
  if (o.kind == eng::Kind::Text) {
    auto& t = static_cast<eng::Text&>(o);
    if (t.font() == font && !t.text().empty() && shown(t)) out.push_back(std::static_pointer_cast<eng::Text>(t.ptr()));
  } else if (o.kind == eng::Kind::Group) {
    for (auto& c : static_cast<eng::Group&>(o).children()) collect(*c, font, out);
  }
}

// Every shown ultra-light label under `root` (the screen on top), measured.
std::vector<Measured> measure(Launch& l, const std::string& tag, eng::DisplayObject* root = nullptr) {
  std::vector<std::shared_ptr<eng::Text>> labels;
  collect(root ? *root : l.engine->stage(), l.app->scene_state.font_HNUL, labels);
  const std::string dir = SERENIGMA_RUNTIME_DIR;
  // A few frames first, so that every picture is drawn from the copies the renderer keeps
  // and the renders with and without a label differ in that label only.
  for (int k = 0; k < 3; ++k) l.engine->render_png("");
  SDL_Surface* with = render(l, dir + "/legibility_" + tag + ".png");
  std::vector<Measured> out;
  if (!with) return out;
  const eng::Letterbox& box = l.engine->letterbox();
  for (auto& t : labels) {
    t->isVisible = false;
    SDL_Surface* without = render(l, dir + "/legibility_" + tag + "_without.png");
    t->isVisible = true;
    if (!without) continue;
    auto b = t->content_bounds();
    const int x0 = std::max(0, static_cast<int>(std::floor(box.offset_x + b.xMin * box.scale)) - 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.offset_y + b.yMin * box.scale)) - 2);
    const int x1 = std::min(with->w, static_cast<int>(std::ceil(box.offset_x + b.xMax * box.scale)) + 2);
    const int y1 = std::min(with->h, static_cast<int>(std::ceil(box.offset_y + b.yMax * box.scale)) + 2);
    std::vector<double> contrasts;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Uint8* p = static_cast<const Uint8*>(with->pixels) + y * with->pitch + x * 4;
        const Uint8* q = static_cast<const Uint8*>(without->pixels) + y * without->pitch + x * 4;
        const int diff = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
        if (diff >= 3) contrasts.push_back(ratio(luminance(p), luminance(q)));
      }
    SDL_FreeSurface(without);
    Measured m;
    m.text = t->text();
    m.pixels = static_cast<int>(contrasts.size());
    if (!contrasts.empty()) {
      std::sort(contrasts.begin(), contrasts.end());
      m.peak = contrasts.back();
      m.stroke = contrasts[static_cast<size_t>(0.9 * static_cast<double>(contrasts.size() - 1))];
      m.upper = contrasts[static_cast<size_t>(0.75 * static_cast<double>(contrasts.size() - 1))];
    }
    std::printf("contrast %-11s %-10s strokes %.2f : 1 (upper quarter %.2f, peak %.2f; %d pixels)\n", tag.c_str(),
                m.text.c_str(), m.stroke, m.upper, m.peak, m.pixels);
    out.push_back(m);
  }
  SDL_FreeSurface(with);
  return out;
}

void expect_legible(const std::vector<Measured>& labels, const std::vector<std::string>& must_have) {
  for (const auto& name : must_have)
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const Measured& m) { return m.text == name; }))
        << "\"" << name << "\" was not measured";
  for (const auto& m : labels) {
    EXPECT_GT(m.pixels, 0) << m.text;
    EXPECT_GE(m.stroke, 3.0) << "\"" << m.text << "\" stands " << m.stroke << " : 1 from its background";
  }
}

class Legibility : public ::testing::Test {
 protected:
  // Launched before, rated, every game played: no prompt or help page opens by itself.
  Launch l{960, 640, sgtest::played_storage(6, true, true)};
  void SetUp() override { l.at(2500); }
};

TEST_F(Legibility, MainMenu) { expect_legible(measure(l, "menu"), {"settings", "help"}); }

TEST_F(Legibility, HelpPager) {
  sg::open_help("all");
  l.engine->advance(600);
  auto front = [&] { return l.driver->find("overlay_front").get(); };
  ASSERT_TRUE(front());
  expect_legible(measure(l, "help_first", front()), {"next", "close"});
  auto next = l.driver->find("next_btn");
  ASSERT_TRUE(next);
  l.engine->dispatch_tap(*next);
  l.engine->advance(1200);
  expect_legible(measure(l, "help_second", front()), {"prev", "next", "close"});
}

TEST_F(Legibility, SettingsPanel) {
  sg::show_settings();
  l.engine->advance(400);
  auto panel = l.driver->find("settings_front");
  ASSERT_TRUE(panel);
  expect_legible(measure(l, "settings", panel.get()), {"settings", "close"});
}

TEST_F(Legibility, AreYouSureDialog) {
  l.engine->dispatch_tap(*l.icon_of("shapes"));
  l.engine->advance(1000);
  l.settle();
  l.engine->advance(1000);
  ASSERT_EQ(l.current(), "gamescreen_tangram");
  auto home = l.driver->find("home_button");
  ASSERT_TRUE(home);
  const eng::Point p = home->local_to_content({0, 0});
  l.driver->tap(p.x, p.y);
  l.engine->advance(600);
  auto dialog = l.driver->find("areyousure_front");
  ASSERT_TRUE(dialog);
  expect_legible(measure(l, "dialog", dialog.get()), {"no", "yes"});
}

}  // namespace
