#pragma once
// The content configuration and the build's settings (app/settings.json, compiled in).
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace sg {

// How the content area meets the screen. Width and height are in portrait numbers: the
// app runs in landscape, so its content area is height x width (480 x 320).
struct ContentConfig {
  double width = 320, height = 480;
  bool antialias = false;
  std::string scale = "letterbox";
  std::vector<eng::ImageSuffix> image_suffixes;
  int graphics_compatibility = 0;  // the older graphics setting; 0: not set
};

// The active configuration and the two alternatives of builds with other image sets.
const ContentConfig& content_config();
const ContentConfig& config_default();
const ContentConfig& config_amazon();
// The engine configuration for a content configuration (landscape).
eng::EngineConfig engine_config_for(const ContentConfig& c);

struct AppSettings {
  std::string display_name, package_id, version, mode;
  bool release = true;
  std::string ios_app_id;
  std::vector<std::string> android_stores;
  std::string store_page;
  std::string analytics_test_id, analytics_prod_id;
  std::string web_home, web_amazon, web_android, web_apple;
  std::map<std::string, std::string> fonts;  // font name -> font file
};

// The build's settings, parsed once from the compiled-in app/settings.json. Keys that are
// missing or mistyped are logged and left empty.
const AppSettings& app_settings();
// Parses a settings text (exposed for tests).
AppSettings parse_app_settings(const std::string& text);

}  // namespace sg
