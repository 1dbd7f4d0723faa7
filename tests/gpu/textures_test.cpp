// The GPU renderer's textures follow the pixmaps by serial: new pixels under a new serial at
// the same address are uploaded and drawn, never the old texture; a texture no frame drew for
// a while is let go; a pixmap without a serial is drawn all the same.
#include <gtest/gtest.h>

#include "tests/gpu/gpu_support.h"

namespace {

using eng::canvas::Frame;
using eng::canvas::Pixmap;

Pixmap solid(int w, int h, uint32_t argb, uint64_t serial) {
  Pixmap p;
  p.w = w;
  p.h = h;
  p.px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), argb);
  p.opaque = (argb >> 24) == 255;
  p.serial = serial;
  return p;
}

}  // namespace

TEST(GpuTextures, FollowThePixmapsBySerial) {
  gputest::Video video;
  ASSERT_TRUE(video.ok) << SDL_GetError();
  gputest::GlCanvas gl(64, 32);
  ASSERT_TRUE(gl.gpu()) << gl.why_not();
  Pixmap pic = solid(8, 8, 0xFFC03020u, eng::canvas::new_serial());
  Frame f;
  auto frame_with = [&](const Pixmap* p) {
    f.clear_commands();
    f.clear(0xFF000000u);
    if (p) f.blit(p, {0, 0, 8, 8}, 10, 10, 18, 18, {});
    return gl.draw(f);
  };
  auto at = [](const std::vector<uint32_t>& px, int x, int y) { return px.empty() ? 0u : px[static_cast<size_t>(y) * 64 + x] & 0xFFFFFFu; };

  EXPECT_EQ(at(frame_with(&pic), 14, 14), 0xC03020u);
  EXPECT_EQ(gl.gpu()->last_frame().uploads, 1u);
  EXPECT_EQ(at(frame_with(&pic), 14, 14), 0xC03020u);
  EXPECT_EQ(gl.gpu()->last_frame().uploads, 0u);

  // New pixels in the same pixmap, named anew.
  std::fill(pic.px.begin(), pic.px.end(), 0xFF20A040u);
  pic.serial = eng::canvas::new_serial();
  EXPECT_EQ(at(frame_with(&pic), 14, 14), 0x20A040u);
  EXPECT_EQ(gl.gpu()->last_frame().uploads, 1u);

  // Frames without it: both of its textures go once they were not drawn for long enough.
  for (uint64_t i = 0; i < eng::GpuRenderer::KEEP_FRAMES; ++i) frame_with(nullptr);
  EXPECT_EQ(gl.gpu()->last_frame().textures, 0u);

  // No serial: uploaded for the frame that draws it and let go after it.
  Pixmap loose = solid(8, 8, 0xFF3050E0u, 0);
  EXPECT_EQ(at(frame_with(&loose), 14, 14), 0x3050E0u);
  EXPECT_EQ(at(frame_with(&loose), 14, 14), 0x3050E0u);
  EXPECT_EQ(gl.gpu()->last_frame().uploads, 1u);
  EXPECT_EQ(gl.gpu()->last_frame().textures, 0u);
}
