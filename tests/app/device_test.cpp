/*
 * Checks the start-up rules that turn the platform's description and the settings into device
 * flags, fonts, a web page, background sizes, an engine configuration and channel volumes. Most
 * tests call the rule directly on plain values; the volume test also applies stored settings to a
 * fake audio service and reads back what each channel received.
 */
#include "app/device.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/audio.h"
#include "app/config.h"
#include "engine/services_test.h"

namespace {

TEST(Device, FlagsFromTheModel) {
  struct Case {
    const char* model;
    const char* env;
    bool apple, ipad, wp, android, sim;
  };
  // Matching is by exact case: "ipad" is no iPad and, like an empty or unknown model, falls to
  // Android. The simulator flag comes from the environment and leaves the platform flags as they
  // are.
  const std::vector<Case> cases = {
      {"iPad Air", "device", true, true, false, false, false},
      {"iPhone", "simulator", true, false, false, false, true},
      {"iPod touch", "device", true, false, false, false, false},
      {"Not Supported Yet", "device", false, false, true, false, false},
      {"Kindle Fire", "device", false, false, false, true, false},
      {"Nook", "device", false, false, false, true, false},
      {"Linux desktop", "device", false, false, false, true, false},
      {"ipad", "device", false, false, false, true, false},
      {"", "device", false, false, false, true, false},
  };
  for (const auto& c : cases) {
    eng::PlatformInfo info;
    info.model = c.model;
    info.environment = c.env;
    sg::Device d = sg::device_from(info);
    EXPECT_EQ(d.isApple, c.apple) << c.model;
    EXPECT_EQ(d.is_iPad, c.ipad) << c.model;
    EXPECT_EQ(d.isWindowsPhone, c.wp) << c.model;
    EXPECT_EQ(d.isAndroid, c.android) << c.model;
    EXPECT_EQ(d.isSimulator, c.sim) << c.model;
  }
}

TEST(Device, FontAndPageByPlatform) {
  const sg::AppSettings& s = sg::app_settings();
  struct Case {
    const char* name;
    const char* model;
    bool mac, amazon;
    std::string font_HNX, url;
  };
  // The Mac flag is tried before the Amazon one, and both come from the globals rather than the
  // model, hence the row with both set.
  const std::vector<Case> cases = {
      {"desktop mac", "MacBook", true, false, "HelveticaNeue-Light", s.web_home},
      {"desktop mac beats amazon", "MacBook", true, true, "HelveticaNeue-Light", s.web_home},
      {"amazon", "Kindle Fire", false, true, "HelveticaNeue", s.web_amazon},
      {"android", "Linux desktop", false, false, "HelveticaNeue", s.web_android},
      {"apple", "iPhone", false, false, "HelveticaNeue-Light", s.web_apple},
      {"windows phone", "Not Supported Yet", false, false, "HelveticaNeue-Light.ttf#HelveticaNeue-Light", s.web_home},
  };
  for (const auto& c : cases) {
    eng::PlatformInfo info;
    info.model = c.model;
    sg::Device d = sg::device_from(info);
    // Fresh globals and scene state for each row, so no font or page carries over from the row
    // before.
    sg::Globals G;
    G.isMACOSX = c.mac;
    G.sgAMAZON = c.amazon;
    sg::SceneState st;
    sg::choose_fonts_and_page(d, s, G, st);
    EXPECT_EQ(st.font_HNX, c.font_HNX) << c.name;
    EXPECT_EQ(G.lvplay_url, c.url) << c.name;
    // The comparison above would also pass if both addresses were empty.
    EXPECT_FALSE(G.lvplay_url.empty()) << c.name;
  }
}

TEST(Device, BackgroundSizes) {
  auto at = [](double w, double h) { return sg::background_sizes(w, h); };
  // A width of exactly 640 still gets the smaller background; 640.01 already gets the wider one.
  EXPECT_EQ(at(640, 320).bgX, 570);
  EXPECT_EQ(at(640, 320).bgY2, 360);
  EXPECT_EQ(at(480, 320).bgX, 570);
  EXPECT_EQ(at(640.01, 320).bgX, 693);
  EXPECT_EQ(at(693, 320).bgY, 360);
  EXPECT_EQ(at(693, 320).bgY2, 437);
}

TEST(Config, ContentConfigurationAndSettings) {
  eng::EngineConfig e = sg::engine_config_for(sg::content_config());
  EXPECT_EQ(e.content_w, 480);
  EXPECT_EQ(e.content_h, 320);
  EXPECT_EQ(sg::content_config().scale, "letterbox");
  // The step to the double-size images lies above 1.7 and no higher than 1.75; below it the plain
  // images are used.
  EXPECT_EQ(eng::choose_image_suffix(e.image_suffixes, 1.75), "@2x");
  EXPECT_EQ(eng::choose_image_suffix(e.image_suffixes, 1.7), "");
  EXPECT_EQ(eng::choose_image_suffix(e.image_suffixes, 3.0), "@4x");
  EXPECT_EQ(sg::config_default().image_suffixes.size(), 3u);
  EXPECT_EQ(sg::config_amazon().image_suffixes[0].suffix, "@1_875x");
  EXPECT_EQ(sg::config_amazon().graphics_compatibility, 1);
  const sg::AppSettings& s = sg::app_settings();
  EXPECT_EQ(s.version, "5.3");
  EXPECT_EQ(s.mode, "release");
  EXPECT_TRUE(s.release);
  for (const auto* v : {&s.display_name, &s.package_id, &s.ios_app_id, &s.analytics_test_id, &s.analytics_prod_id,
                        &s.web_home, &s.web_amazon, &s.web_android, &s.web_apple, &s.store_page})
    EXPECT_FALSE(v->empty());
  EXPECT_EQ(s.android_stores, (std::vector<std::string>{"google", "amazon", "samsung"}));
  EXPECT_EQ(s.fonts.size(), 6u);
  // Cut-off JSON must give settings with empty fields, not an exception.
  sg::AppSettings bad = sg::parse_app_settings("{\"web\": 3");
  EXPECT_TRUE(bad.web_home.empty());
}

TEST(Audio, VolumeRule) {
  // Indexed by channel, so entry 0 is unused. With sound at 80 and music at 50, channel 1 follows
  // the music volume alone; channels 2 to 8 take a share of the sound volume, for example 0.8 *
  // 0.06 = 0.048 on channel 8.
  const double expected[9] = {0, 0.5, 0.8, 0.64, 0.48, 0.32, 0.2, 0.096, 0.048};
  for (int ch = 1; ch <= 8; ++ch) EXPECT_NEAR(sg::channel_volume(ch, 80, 50), expected[ch], 1e-12) << ch;
  // From channel 9 on, the full sound volume applies.
  for (int ch = 9; ch <= 32; ++ch) EXPECT_NEAR(sg::channel_volume(ch, 80, 50), 0.8, 1e-12) << ch;
  eng::testing::FakeAudio audio;
  // A volume may be stored as a string or as a number. Sound at "40" gives 0.4 on channel 2 and
  // 0.4 * 0.06 = 0.024 on channel 8.
  sg::apply_volumes(audio, nlohmann::json{{"sound_volume", "40"}, {"music_volume", 0}});
  EXPECT_EQ(audio.volumes[1], 0);  // silent, still playing
  EXPECT_NEAR(audio.volumes[2], 0.4, 1e-12);
  EXPECT_NEAR(audio.volumes[8], 0.024, 1e-12);
  // Without stored values the volumes fall back to 80 for sound and 50 for music, replacing those
  // applied before.
  sg::apply_volumes(audio, nlohmann::json::object());
  EXPECT_NEAR(audio.volumes[1], 0.5, 1e-12);
  EXPECT_NEAR(audio.volumes[20], 0.8, 1e-12);
}

}  // namespace
