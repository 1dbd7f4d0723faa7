/*
 * Supplies the fixed content configurations and turns the compiled-in settings text into an
 * AppSettings. Parsing tolerates bad input: a faulty key leaves its field at a default instead of
 * stopping the start-up. The results of the accessors are function statics, built on first use and
 * shared by reference afterwards.
 */
#include "app/config.h"

#include <nlohmann/json.hpp>

#include "app_settings_json.h"  // generated from app/settings.json
#include "engine/log.h"

namespace sg {

using nlohmann::json;

const ContentConfig& content_config() {
  static const ContentConfig c{320, 480, false, "letterbox", {{"@2x", 1.7499}, {"@4x", 2.999}}, 0};
  return c;
}

const ContentConfig& config_default() {
  static const ContentConfig c{320, 480, false, "letterbox", {{"@2x", 2}, {"@3x", 3}, {"@4x", 4}}, 1};
  return c;
}

const ContentConfig& config_amazon() {
  static const ContentConfig c{
      320, 480, false, "letterbox", {{"@1_875x", 1.874999}, {"@3x", 3}, {"@3_75x", 3.74999}}, 1};
  return c;
}

eng::EngineConfig engine_config_for(const ContentConfig& c) {
  eng::EngineConfig e;
  // Width and height swap here: the portrait 320 x 480 becomes a content area 480 wide and 320
  // high.
  e.content_w = c.height;
  e.content_h = c.width;
  e.image_suffixes = c.image_suffixes;
  return e;
}

namespace {

std::string text_at(const json& j, const json::json_pointer& p) {
  // contains must come first, since reading a missing pointer from a const json throws. It is also
  // false when a parent such as "web" is missing.
  if (j.contains(p) && j[p].is_string()) return j[p].get<std::string>();
  eng::log_line("settings: " + p.to_string() + " is missing or not a text");
  return "";
}

}  // namespace

AppSettings parse_app_settings(const std::string& text) {
  AppSettings s;
  // With exceptions turned off, a syntax error gives a discarded value, which the next test
  // catches together with valid JSON that is not an object.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    eng::log_line("settings: the build settings do not parse; every setting is empty");
    return s;
  }
  s.display_name = text_at(j, "/display_name"_json_pointer);
  s.package_id = text_at(j, "/package_id"_json_pointer);
  s.version = text_at(j, "/version"_json_pointer);
  s.mode = text_at(j, "/mode"_json_pointer);
  // Only a boolean false turns release off; a missing key or the text "false" leaves it true.
  s.release = !j.contains("release") || !j["release"].is_boolean() || j["release"].get<bool>();
  s.ios_app_id = text_at(j, "/ios_app_id"_json_pointer);
  // Entries that are not texts are skipped, and the rest keep their order.
  if (j.contains("android_stores") && j["android_stores"].is_array())
    for (const auto& v : j["android_stores"])
      if (v.is_string()) s.android_stores.push_back(v.get<std::string>());
  s.store_page = text_at(j, "/store_page"_json_pointer);
  s.analytics_test_id = text_at(j, "/analytics_test_id"_json_pointer);
  s.analytics_prod_id = text_at(j, "/analytics_prod_id"_json_pointer);
  s.web_home = text_at(j, "/web/home"_json_pointer);
  s.web_amazon = text_at(j, "/web/amazon"_json_pointer);
  s.web_android = text_at(j, "/web/android"_json_pointer);
  s.web_apple = text_at(j, "/web/apple"_json_pointer);
  if (j.contains("fonts") && j["fonts"].is_object())
    for (const auto& [name, file] : j["fonts"].items())
      if (file.is_string()) s.fonts[name] = file.get<std::string>();
  return s;
}

const AppSettings& app_settings() {
  static const AppSettings s = parse_app_settings(APP_SETTINGS_JSON);
  return s;
}

}  // namespace sg
