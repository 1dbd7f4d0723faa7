// The GPU path draws what the compositor draws: real scenes of the app (the menu, its
// overlays, every game under way, the result box, a scene change half done), each recorded
// once and carried out both by the compositor and by SDL's OpenGL renderer, agree but for a
// few pixels along edges. Runs over whatever GL the machine has (Mesa's CPU rasterizer in
// CI): a machine that cannot make GL fails the test, it is not skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>

#include "app/winbox.h"
#include "engine/engine_internal.h"
#include "games/gamescreen_tangram.h"
#include "menus/instructions.h"
#include "menus/mainmenu_settings.h"
#include "menus/mm_badges.h"
#include "tests/gpu/gpu_support.h"
#include "tests/support/app_launch.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;

struct Scene {
  std::string name;
  std::function<void(sgtest::HeadlessApp&)> reach;  // from the main menu at rest
  int w = 960, h = 640;
};
void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

void overlay(sgtest::HeadlessApp& a, const std::string& scene) {
  eng::SceneOptions o;
  o.modal = true;
  o.params = {{"game", "all"}};
  a.engine->scenes().show_overlay(scene, o);
  a.settle();
  a.engine->advance(300);
}

void game(sgtest::HeadlessApp& a, const std::string& name) {
  a.app->scene_state.workout.clear();
  a.engine->scenes().go_to(sg::WO_MAP.at(name));
  a.settle();
  a.engine->advance(1600);  // the round is laid out and under way
}

std::vector<Scene> scenes() {
  std::vector<Scene> out = {
      {"menu", [](sgtest::HeadlessApp&) {}},
      {"menu_wide", [](sgtest::HeadlessApp&) {}, 1280, 600},
      {"menu_scrolled",
       [](sgtest::HeadlessApp& a) {
         a.driver->touch("began", 240, 260);
         for (int i = 1; i <= 10; ++i) {
           a.driver->touch("moved", 240, 260 - 12 * i);
           a.engine->advance(FRAME_MS);
         }
       }},
      {"help", [](sgtest::HeadlessApp& a) { overlay(a, sg::INSTRUCTIONS_SCENE); }},
      {"badges", [](sgtest::HeadlessApp& a) { overlay(a, sg::BADGES_SCENE); }},
      {"settings",
       [](sgtest::HeadlessApp& a) {
         sg::show_settings();
         a.engine->advance(400);
       }},
      {"settings_time_picker",
       [](sgtest::HeadlessApp& a) {
         sg::show_settings();
         a.engine->advance(400);
         sg::open_time_picker();
         a.engine->advance(400);
       }},
      {"cross_fade_half_way",
       [](sgtest::HeadlessApp& a) {
         a.app->scene_state.workout.clear();
         eng::SceneOptions o;
         o.effect = eng::Effect::CrossFade;
         o.time = 400;
         a.engine->scenes().go_to(sg::WO_MAP.at("patterns"), o);
         a.engine->advance(200);
       }},
      {"result_box",
       [](sgtest::HeadlessApp& a) {
         game(a, "shapes");
         auto* g = dynamic_cast<sg::GamescreenTangram*>(a.engine->scenes().get(sg::TANGRAM_SCENE));
         ASSERT_TRUE(g && g->front());
         sg::do_win(*g->front(), {{"gamename", sg::TANGRAM_GAME}});
         a.engine->advance(400);
       }},
  };
  for (const auto& name : sg::ALL_GAMES) out.push_back({"game_" + name, [name](sgtest::HeadlessApp& a) { game(a, name); }});
  out.push_back({"game_shapes_large", [](sgtest::HeadlessApp& a) { game(a, "shapes"); }, 1920, 1080});
  return out;
}

}  // namespace

class RealScenes : public ::testing::TestWithParam<Scene> {};

TEST_P(RealScenes, MatchTheCompositor) {
  const Scene& s = GetParam();
  gputest::Video video;
  ASSERT_TRUE(video.ok) << SDL_GetError();
  sgtest::HeadlessApp a(960, 640, sgtest::played_storage(10, true, false));
  a.engine->advance(1500);
  s.reach(a);
  gputest::GlCanvas gl(s.w, s.h);
  ASSERT_TRUE(gl.gpu()) << "no GL renderer: " << gl.why_not();
  ASSERT_EQ(gl.gpu()->name().rfind("opengl", 0), 0u) << gl.gpu()->name();

  eng::detail::TextureCache* cache = eng::detail::new_texture_cache();
  eng::canvas::Frame& f = eng::detail::record_stage(*cache, *a.engine, s.w, s.h);
  std::vector<uint32_t> soft(static_cast<size_t>(s.w) * static_cast<size_t>(s.h), 0xFF000000u);
  f.run({soft.data(), s.w, s.h, s.w});
  const std::vector<uint32_t> hard = gl.draw(f);
  const eng::GpuFrameStats first = gl.gpu()->last_frame();
  // The same frame again: every picture is on the GPU already.
  const std::vector<uint32_t> again = gl.draw(f);
  const eng::GpuFrameStats second = gl.gpu()->last_frame();
  eng::detail::finish_stage(*cache, *a.engine, s.w, s.h);
  eng::detail::free_texture_cache(cache);
  ASSERT_FALSE(hard.empty()) << gl.gpu()->error();

  const gputest::Apart d = gputest::compare(soft, hard, s.w, s.h);
  std::printf("%s: %zu commands, %zu draw calls, %zu uploads (%.1f MB) then %zu; far off: %.2f%% of pixels, %.1f%% of the worst tile\n",
              s.name.c_str(), first.commands, first.draw_calls, first.uploads, static_cast<double>(first.upload_bytes) / (1 << 20),
              second.uploads, d.share * 100, d.worst_tile * 100);
  EXPECT_GT(first.commands, 5u);
  EXPECT_LE(d.share, 0.03);
  EXPECT_LE(d.worst_tile, 0.25);
  EXPECT_EQ(second.uploads, 0u);
  EXPECT_EQ(again, hard);
  if (HasFailure()) {
    gputest::save(soft, s.w, s.h, "gpu_" + s.name + "_software.png");
    gputest::save(hard, s.w, s.h, "gpu_" + s.name + "_gpu.png");
  }
}

INSTANTIATE_TEST_SUITE_P(GpuPath, RealScenes, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& i) { return i.param.name; });
