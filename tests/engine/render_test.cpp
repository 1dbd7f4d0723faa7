/*
 * Renders a fixed scene to PNG files through a headless engine and reads single pixels back to
 * check placement, letterboxing and the choice of image resolution; further tests cover text
 * measuring and command line parsing. RenderFixture writes the images, creates the engine, enters
 * the scene and advances the clock, so a test only has to render and sample. Sample points are
 * given in content coordinates and turned into pixels with the engine's letterbox. The images live
 * in a temporary folder that goes away with the fixture, while the rendered pictures are kept
 * elsewhere.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/cli.h"
#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "engine/headless.h"
#include "engine/log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

const char* LATO = "/usr/share/fonts/truetype/lato/";

// Writes a solid PNG of the given size and colour.
void write_png(const fs::path& p, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  // A failed ASSERT leaves only this function, which must therefore return void; the caller
  // carries on.
  fs::create_directories(p.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  // A dark left half tells the frames of a sheet apart.
  SDL_Rect half{0, 0, w / 2, h};
  // Each channel is divided by three, so 200 becomes 66 and falls below the tests' bright
  // threshold of 180. Samples must therefore come from the right half.
  SDL_FillRect(s, &half, SDL_MapRGBA(s->format, r / 3, g / 3, b / 3, 255));
  ASSERT_EQ(IMG_SavePNG(s, p.c_str()), 0);
  SDL_FreeSurface(s);
}

// Plain ints rather than bytes, so that -1 can stand for a picture that could not be read.
struct Pixel { int r, g, b; };

Pixel pixel_at(const std::string& png, int x, int y) {
  SDL_Surface* raw = IMG_Load(png.c_str());
  // No real colour is negative, so an unreadable picture fails the lower bound that each test puts
  // on a channel.
  if (!raw) return {-1, -1, -1};
  // Converting to 32 bits per pixel makes the indexing below hold whatever format the PNG was
  // loaded in.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  // The pitch is in bytes and may include padding, so the row step is pitch / 4 rather than the
  // width. The point must lie inside the picture.
  Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  SDL_FreeSurface(s);
  return {r, g, b};
}

fs::path fixture_dir() {
  // One folder per process, so two RenderFixtures must not be alive at once: the first to go would
  // remove the other's images.
  fs::path d = fs::temp_directory_path() / ("serenigma_engine_test_" + std::to_string(::getpid()));
  fs::create_directories(d / "graphics");
  return d;
}

// Rectangles, circles, a line, a rotated group, three fonts, an image and a background
// larger than the content.
class TestScene : public Scene {
 public:
  void create(const nlohmann::json&) override {
    Group& v = view();
    // Centred on the 480 x 320 content and larger than it: it runs from -110 to 590 across, which
    // is what fills the side bars of a wide window.
    auto bg = new_rect(&v, 240, 160, 700, 400);
    bg->fill = Color::rgb255(235, 225, 205);
    bg->name = "bg";
    auto content = new_rect(&v, 240, 160, 470, 310);
    content->fill = Color::rgb255(250, 246, 236);
    content->stroke = Color::rgb255(120, 90, 60);
    content->stroke_width = 2;
    content->corner_radius = 12;

    auto red = new_rect(&v, 60, 60, 60, 40);
    red->fill = Color::rgb255(220, 40, 40);
    red->name = "red";
    auto disc = new_circle(&v, 160, 60, 25);
    disc->fill = Color::rgb255(40, 160, 60);
    disc->stroke = Color::rgb255(20, 60, 20);
    disc->stroke_width = 3;
    auto ring = new_circle(&v, 230, 60, 20);
    // The fill is optional; without it only the stroke is drawn.
    ring->fill.reset();
    ring->stroke = Color::rgb255(40, 80, 200);
    ring->stroke_width = 4;
    auto line = new_line(&v, {{0, 0}, {60, 30}, {120, 0}});
    // The points are relative to the line's own position, so it runs from x = 280 to 400.
    line->x = 280;
    line->y = 45;
    line->color = Color::rgb255(90, 40, 120);
    line->stroke_width = 3;

    auto rotated = new_group(&v);
    rotated->x = 420;
    rotated->y = 70;
    rotated->rotation = 30;
    // Both rectangles sit at the group's origin, so they turn together about their common centre.
    auto r1 = new_rect(rotated.get(), 0, 0, 60, 30);
    r1->fill = Color::rgb255(230, 160, 30);
    auto r2 = new_rect(rotated.get(), 0, 0, 20, 20);
    r2->fill = Color::rgb255(60, 60, 60);
    r2->alpha = 0.5;

    const char* fonts_[] = {"Lato Hairline", "Lato Light", "Lato Regular"};
    for (int i = 0; i < 3; ++i) {
      auto t = new_text(&v, std::string(fonts_[i]) + ": calm puzzles", fonts_[i], 22);
      t->x = 150;
      t->y = 130 + 32 * i;
      t->color = Color::rgb255(90, 60, 40);
    }
    auto wrapped = new_text(&v, "A longer text that wraps inside its width, aligned left.", "Lato Light", 14);
    wrapped->wrap_width = 140;
    wrapped->align = "left";
    wrapped->x = 390;
    wrapped->y = 160;
    wrapped->color = Color::rgb255(40, 40, 40);

    // Named without a resolution suffix; the engine picks the file by the window's scale. At x =
    // 80 and 80 wide it covers 40 to 120, so its bright half begins at 80 and the tests sample at
    // 100.
    auto img = new_image(&v, "graphics/tile.80.png", 80, 80);
    img->x = 80;
    img->y = 250;
    img->name = "tile";
    auto tinted = new_image(&v, "graphics/tile.80.png", 40, 40);
    tinted->x = 160;
    tinted->y = 250;
    tinted->tint = Color{0.3, 0.3, 1};
    tinted->rotation = 45;
    // This file is never written: the scene must still render, leaving only a line in the log.
    auto missing = new_image(&v, "graphics/not_there.png", 40, 40);
    missing->x = 220;
    missing->y = 250;
  }
};

struct RenderFixture {
  fs::path dir = fixture_dir();
  std::unique_ptr<Engine> e;
  RenderFixture(int w, int h) {
    // Drawn at its points (80 x 80), so the window's scale alone chooses the file.
    write_png(dir / "graphics/tile.80.png", 80, 80, 200, 60, 60);      // red plain
    write_png(dir / "graphics/tile.80@2x.png", 160, 160, 60, 200, 60); // green @2x
    write_png(dir / "graphics/tile.80@4x.png", 320, 320, 60, 60, 200); // blue @4x
    EngineConfig cfg;
    cfg.asset_dir = dir.string();
    cfg.window_w = w;
    cfg.window_h = h;
    e = Engine::create_headless(cfg, {});
    e->scenes().register_scene("test", [] { return std::make_unique<TestScene>(); });
    e->scenes().go_to("test");
    e->advance(1);
  }
  ~RenderFixture() {
    // The engine goes first, while the folder it loads from still exists. The error_code form of
    // remove_all keeps a failed removal from throwing out of the destructor.
    e.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::string shots_dir() {
  // Kept apart from the fixture's folder, so the pictures can still be looked at after the run.
  fs::path d = fs::path(SERENIGMA_RUNTIME_DIR) / "shots";
  fs::create_directories(d);
  return d.string();
}

}  // namespace

TEST(Render, TestSceneAtTwoWindowSizes) {
  // Both sizes give scale 2, since the height limits the second. At 1200 the content is 960 wide,
  // leaving a bar of 120 pixels on each side.
  for (auto [w, h] : {std::pair{960, 640}, std::pair{1200, 640}}) {
    RenderFixture f(w, h);
    std::string out = shots_dir() + "/engine_test_scene_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    ASSERT_TRUE(f.e->render_png(out)) << out;
    const Letterbox b = f.e->letterbox();
    auto at = [&](double cx, double cy) {
      // For example, (60, 60) becomes pixel (120, 120) at 960 x 640, and (240, 120) at 1200 x 640
      // because of the bar.
      return pixel_at(out, static_cast<int>(b.offset_x + cx * b.scale), static_cast<int>(b.offset_y + cy * b.scale));
    };
    Pixel red = at(60, 60);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    // Scale 2: the @2x image (green) is used; its right half is the bright half.
    Pixel tile = at(100, 250);
    EXPECT_GT(tile.g, 180) << w;
    EXPECT_LT(tile.r, 100) << w;
    // The oversized background covers the bars.
    Pixel bar = pixel_at(out, 2, h / 2);
    EXPECT_GT(bar.r, 200) << w;
  }
  EXPECT_NE(take_log_capture().find("Missing image graphics/not_there.png"), std::string::npos);
}

TEST(Render, ImageResolutionFollowsTheScale) {
  // The windows share the content's 3:2 shape, so there are no bars. A scale between two
  // resolutions takes the larger file: 1.75 uses @2x and 3 uses @4x.
  struct Case { int w, h; int expect_channel; } cases[] = {
      {480, 320, 0},    // plain: red
      {840, 560, 1},    // 1.75: @2x green
      {1440, 960, 2},   // 3.0: @4x blue
  };
  for (auto c : cases) {
    RenderFixture f(c.w, c.h);
    std::string out = shots_dir() + "/engine_suffix_" + std::to_string(c.w) + ".png";
    ASSERT_TRUE(f.e->render_png(out));
    const Letterbox b = f.e->letterbox();
    Pixel p = pixel_at(out, static_cast<int>(b.offset_x + 100 * b.scale), static_cast<int>(b.offset_y + 250 * b.scale));
    int ch[3] = {p.r, p.g, p.b};
    // The other two channels must be dark as well, which rules out the bright paper colour behind
    // the image.
    for (int i = 0; i < 3; ++i) {
      if (i == c.expect_channel) EXPECT_GT(ch[i], 180) << c.w;
      else EXPECT_LT(ch[i], 100) << c.w;
    }
  }
}

TEST(Render, FallsBackToLowerResolutions) {
  RenderFixture f(1440, 960);
  // Removed before the picture is rendered. At scale 3 the best file left is @2x, not the plain
  // one.
  fs::remove(f.dir / "graphics/tile.80@4x.png");
  std::string out = shots_dir() + "/engine_fallback.png";
  ASSERT_TRUE(f.e->render_png(out));
  const Letterbox b = f.e->letterbox();
  Pixel p = pixel_at(out, static_cast<int>(b.offset_x + 100 * b.scale), static_cast<int>(b.offset_y + 250 * b.scale));
  EXPECT_GT(p.g, 180);  // @2x
}

TEST(Render, SuffixedPaths) {
  // The suffix goes before the last dot only, so the ".40" in the name stays where it is.
  EXPECT_EQ(detail::suffixed_path("graphics/a.40.png", "@2x"), "graphics/a.40@2x.png");
  EXPECT_EQ(detail::suffixed_path("graphics/paper_bg.360.jpg", "@4x"), "graphics/paper_bg.360@4x.jpg");
  EXPECT_EQ(detail::suffixed_path("graphics/a.40.png", ""), "graphics/a.40.png");
}

TEST(Render, BadPathFailsCleanly) {
  RenderFixture f(480, 320);
  EXPECT_FALSE(f.e->render_png("/nonexistent/folder/x.png"));
}

TEST(Fonts, MeasureIsStableAndWraps) {
  Point one = fonts::measure("Lato Regular", 20, "calm", 0);
  EXPECT_GT(one.x, 20);
  EXPECT_LT(one.x, 80);
  EXPECT_GT(one.y, 18);
  // A width of 0 means no wrapping, so only the newline breaks the text here.
  Point two = fonts::measure("Lato Regular", 20, "calm\ncalm", 0);
  EXPECT_NEAR(two.y, 2 * one.y, 1e-9);
  Point wrapped = fonts::measure("Lato Regular", 20, "calm calm calm calm", 60);
  // At 60 wide no two words fit on a line, so four words give four lines.
  EXPECT_NEAR(wrapped.y, 4 * one.y, 1e-9);
  EXPECT_LE(wrapped.x, 60);
  // An unknown font still gives a size (logged once).
  Point guess = fonts::measure("No Such Font", 10, "abcd", 0);
  EXPECT_GT(guess.x, 0);
  // A text without a parent can be measured too, and must agree with fonts::measure.
  auto t = new_text(nullptr, "calm", "Lato Regular", 20);
  EXPECT_NEAR(t->width(), one.x, 1e-9);
  t->set_text("calm calm");
  // The space makes it wider than two words alone, and shows that set_text renews the measured
  // size.
  EXPECT_GT(t->width(), one.x * 2);
}

TEST(LaunchOptions, Parses) {
  struct Case {
    std::vector<const char*> args;
    // Rows with ok false fill the remaining fields with placeholders; the loop moves on before
    // comparing them.
    bool ok;
    int w, h;
    bool fullscreen;
    std::string shot;
    double at;
    RendererChoice renderer = RendererChoice::Auto;
  } cases[] = {
      {{}, true, 960, 640, false, "", 0},
      {{"--window", "1200x700", "--fullscreen"}, true, 1200, 700, true, "", 0},
      {{"--screenshot", "out.png", "--at", "2500"}, true, 960, 640, false, "out.png", 2500},
      {{"--window", "12x7"}, false, 0, 0, false, "", 0},
      {{"--window", "abc"}, false, 0, 0, false, "", 0},
      {{"--window"}, false, 0, 0, false, "", 0},
      {{"--at", "100"}, false, 0, 0, false, "", 0},
      {{"--screenshot", "out.jpg"}, false, 0, 0, false, "", 0},
      {{"--screenshot", "out.png", "--at", "-5"}, false, 0, 0, false, "", 0},
      {{"--screenshot", "out.png", "--at", "nan"}, false, 0, 0, false, "", 0},
      {{"--bogus"}, false, 0, 0, false, "", 0},
      {{"--renderer", "gpu"}, true, 960, 640, false, "", 0, RendererChoice::Gpu},
      {{"--renderer", "software", "--window", "1200x700"}, true, 1200, 700, false, "", 0, RendererChoice::Software},
      {{"--renderer", "auto"}, true, 960, 640, false, "", 0, RendererChoice::Auto},
      {{"--renderer", "GPU"}, false, 0, 0, false, "", 0},
      {{"--renderer"}, false, 0, 0, false, "", 0},
  };
  for (auto& c : cases) {
    std::vector<const char*> argv = {"serenigma"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Fresh options for each row, so values that were not given are checked against the defaults.
    LaunchOptions o;
    std::string msg;
    bool ok = parse_launch_options(static_cast<int>(argv.size()), argv.data(), o, &msg);
    std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(ok, c.ok) << label << " " << msg;
    if (!c.ok) {
      // A refused command line must always say why.
      EXPECT_FALSE(msg.empty()) << label;
      continue;
    }
    EXPECT_EQ(o.window_w, c.w);
    EXPECT_EQ(o.window_h, c.h);
    EXPECT_EQ(o.fullscreen, c.fullscreen);
    EXPECT_EQ(o.screenshot_path, c.shot);
    // Asking for a screenshot is what turns headless on; no option in the table sets it directly.
    EXPECT_EQ(o.headless, !c.shot.empty());
    EXPECT_EQ(o.screenshot_at_ms, c.at);
    EXPECT_EQ(o.renderer, c.renderer) << label;
  }
  LaunchOptions o;
  std::string msg;
  const char* help[] = {"serenigma", "--help"};
  // Help returns false just as an error does, so a caller must look at help_requested to tell the
  // two apart. The usage text arrives in msg.
  EXPECT_FALSE(parse_launch_options(2, help, o, &msg));
  EXPECT_TRUE(o.help_requested);
  EXPECT_NE(msg.find("--screenshot"), std::string::npos);
  EXPECT_NE(msg.find("--renderer auto|gpu|software"), std::string::npos);
}

TEST(LaunchOptions, ScreenshotAtATime) {
  RenderFixture f(480, 320);
  auto red = f.e->scenes().current()->view().find("red");
  ASSERT_TRUE(red);
  // The move takes 1000 ms and the picture is taken at 2000, so the rectangle must have arrived.
  f.e->to(red, Tween{.x = 330, .y = 280, .time = 1000});
  LaunchOptions o;
  o.screenshot_path = shots_dir() + "/engine_screenshot_at.png";
  o.screenshot_at_ms = 2000;
  EXPECT_EQ(render_screenshot(*f.e, o), 0);
  EXPECT_GE(f.e->now_ms(), 2000);
  // At 480 x 320 the scale is 1 with no bars, so content coordinates are pixels. The low green
  // below tells the rectangle from the pale background, which is also strong in red.
  Pixel p = pixel_at(o.screenshot_path, 330, 280);
  EXPECT_GT(p.r, 200);
  EXPECT_LT(p.g, 60);
}
