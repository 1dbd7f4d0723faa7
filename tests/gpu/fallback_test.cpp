// A window drawn on the GPU that fails at some point (a picture too large for its textures,
// the device or its targets reset) goes on in software with one log line, and the window
// still shows the frame, exactly as the compositor draws it. Image files are refused far
// below any GPU's texture size, so the picture too large is a line of text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services_test.h"
#include "tests/gpu/gpu_support.h"

namespace {

namespace fs = std::filesystem;

// The window the engine opened, found by its title.
SDL_Window* window_titled(const std::string& title) {
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && title == SDL_GetWindowTitle(w)) return w;
  return nullptr;
}

// A picture's pixels as 0xRRGGBB (alpha dropped: the window's surface has none).
std::vector<uint32_t> rgb_of(SDL_Surface* s) {
  std::vector<uint32_t> out;
  SDL_Surface* c = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (!c) return out;
  for (int y = 0; y < c->h; ++y)
    for (int x = 0; x < c->w; ++x)
      out.push_back(static_cast<const uint32_t*>(c->pixels)[static_cast<size_t>(y) * static_cast<size_t>(c->pitch / 4) + static_cast<size_t>(x)] &
                    0xFFFFFFu);
  SDL_FreeSurface(c);
  return out;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(GpuPath, AFailureGoesOnInSoftwareWithTheFrameShown) {
  struct Case {
    const char* what;
    bool huge_picture;  // a text wider than any GPU texture: the first frame cannot be drawn there
    Uint32 event;       // pushed once the first frame is shown (0: none)
  } cases[] = {
      {"a picture too large for a texture", true, 0},
      {"the device reset", false, SDL_RENDER_DEVICE_RESET},
      {"the drawing targets reset", false, SDL_RENDER_TARGETS_RESET},
  };
  const fs::path dir = fs::temp_directory_path() / ("serenigma_gpu_fallback_" + std::to_string(::getpid()));
  fs::create_directories(dir / "graphics");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::EngineConfig cfg;
    cfg.window_w = 480;
    cfg.window_h = 320;
    cfg.title = "serenigma gpu fallback";
    cfg.asset_dir = dir.string();
    cfg.renderer = eng::RendererChoice::Gpu;
    eng::take_log_capture();
    auto e = eng::Engine::create_window(cfg, eng::testing::make_test_services());
    ASSERT_TRUE(e);
    ASSERT_EQ(e->renderer_name().rfind("opengl", 0), 0u) << e->renderer_name();
    auto bar = eng::new_rect(&e->top(), 40, 30, 300, 120);
    bar->fill = eng::Color{0.9, 0.6, 0.2, 0.8};
    bar->rotation = 12;
    if (c.huge_picture) {
      // About 40000 pixels wide, in pink.
      auto wide = eng::new_text(&e->top(), std::string(1400, 'W'), "Lato Regular", 30);
      wide->color = eng::Color::rgb255(0xE0, 0xA0, 0xB0);
      wide->x = 240;
      wide->y = 240;
    }
    e->add_system_listener([&](const std::string& type) {
      if (type != "start") return;
      if (c.event == 0) {
        e->quit();  // the first frame is the one that failed
        return;
      }
      SDL_Event ev{};
      ev.type = c.event;
      SDL_PushEvent(&ev);
      e->after(150, [&] { e->quit(); });
    });
    EXPECT_EQ(e->run(), 0);
    EXPECT_EQ(e->renderer_name(), "software");
    const std::string log = eng::take_log_capture();
    EXPECT_EQ(count_of(log, "drawing in software from now on"), 1u) << log;

    SDL_Window* w = window_titled(cfg.title);
    ASSERT_TRUE(w);
    const std::vector<uint32_t> shown = rgb_of(SDL_GetWindowSurface(w));
    const std::string png = (dir / "expected.png").string();
    ASSERT_TRUE(e->render_png(png));
    SDL_Surface* expected = IMG_Load(png.c_str());
    const std::vector<uint32_t> want = rgb_of(expected);
    SDL_FreeSurface(expected);
    ASSERT_EQ(shown.size(), want.size());
    EXPECT_TRUE(shown == want) << "the window does not show the frame";
    // The frame is really drawn: the bar, and the wide text's pink.
    EXPECT_GT(std::count_if(want.begin(), want.end(), [](uint32_t p) { return p != 0; }), 10000);
    if (c.huge_picture) EXPECT_GT(std::count(want.begin(), want.end(), 0xE0A0B0u), 200);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// Renderers that draw on the CPU count as no GPU, by SDL's driver name or the GL_RENDERER
// string their driver reports.
TEST(GpuPath, CpuRasterizersAreNoGpu) {
  struct Case {
    const char* driver;
    const char* gl;
    bool cpu;
  } cases[] = {
      {"software", "", true},
      {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"opengles2", "softpipe", true},
      {"opengl", "Software Rasterizer (swrast)", true},
      {"opengles2", "Google SwiftShader", true},
      {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"opengl", "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", false},
      {"opengles2", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::is_software_rasterizer(c.driver, c.gl), c.cpu) << c.driver << " " << c.gl;
}
