/*
 * Builds the badges overlay from the stored badge levels. create() loads them, turns every type
 * with a level from 1 to 3 into a medal and sets it at the place worked out from the type's
 * position in BADGE_TYPES, so an unearned badge leaves its place empty. The scene keeps the
 * handles of its two opening fades, and closing, hiding and destroying it all cancel them through
 * cancel_all().
 */
#include "menus/mm_badges.h"

#include <optional>

#include "app/app.h"
#include "app/catalog.h"
#include "app/game.h"
#include "app/state_files.h"
#include "engine/log.h"
#include "menus/instructions.h"

namespace sg {

std::optional<GridPlace> badge_grid_place(const std::string& badge_type) {
  for (size_t k = 0; k < BADGE_TYPES.size(); ++k) {
    if (BADGE_TYPES[k] != badge_type) continue;
    const int i = static_cast<int>(k) + 1;
    // The seventh type, for example, has i = 7 and row 2, so x = 84 * (7 - 5) - 252 = -84 and y =
    // 7. Columns run from -168 to 168, centred on 0.
    const int row = (i - 1) / 5 + 1;
    // Three rows of five: a sixteenth badge type would need a fourth y here.
    static const double ROW_Y[] = {-80, 7, 94};
    return GridPlace{84.0 * (i - 5 * (row - 1)) - 252, ROW_Y[row - 1]};
  }
  return std::nullopt;
}

eng::GroupPtr make_medal(double size, const std::string& level_name, const std::string& badge_type) {
  const SceneState& s = app().scene_state;
  auto g = eng::new_group();
  g->name = "medal_" + badge_type;
  auto level = eng::new_image(g.get(), "graphics/medals/medal_" + level_name + ".90.png", size, size);
  level->name = "medal_level";
  auto type = eng::new_image(g.get(), "graphics/medals/medal_" + badge_type + ".90.png", size, size);
  type->name = "medal_type";
  // A missing caption is only logged; the medal is still made, with two empty lines.
  std::array<std::string, 2> lines{"", ""};
  auto it = s.medal_info.find(level_name + "_" + badge_type);
  if (it != s.medal_info.end())
    lines = it->second;
  else
    eng::log_line("mm_badges: no caption for \"" + level_name + "_" + badge_type + "\"");
  for (int j = 1; j <= 2; ++j) {
    auto t = eng::new_text(g.get(), lines[static_cast<size_t>(j - 1)], s.font_HNL, 8);
    t->name = "caption" + std::to_string(j);
    t->color = eng::Color{0.36, 0.33, 0.3, 1};
    t->x = 0;
    t->y = 30 + 8 * j;
  }
  return g;
}

namespace {

const eng::Color GREY{80 / 255.0, 80 / 255.0, 80 / 255.0, 1};

class MmBadges : public eng::Scene {
 public:
  void create(const nlohmann::json&) override {
    App& a = app();
    const bool ipad = a.device.is_iPad;
    backdrop_ = make_overlay_backdrop(view(), a);
    front_ = make_overlay_front(view(), 490, 366, 439, 308);

    auto medals = eng::new_group(front_.get());
    medals->name = "g_medals";
    auto title = eng::new_text(medals.get(), "achievements", a.scene_state.font_HNUL, ipad ? 22 : 24);
    title->name = "title";
    title->color = GREY;
    title->y = ipad ? -133 : -132;

    const nlohmann::json badges = load_badges(a.storage());
    for (const auto& type : BADGE_TYPES) {
      int level = 0;
      if (badges.contains(type) && badges[type].is_number()) level = badges[type].get<int>();
      // A missing or non-numeric entry counts as 0 and is skipped. The range check also guards the
      // index level - 1 into BADGE_LEVELS.
      if (level < 1 || level > 3) continue;
      auto medal = make_medal(90, BADGE_LEVELS[static_cast<size_t>(level - 1)], type);
      // Used unchecked below, since a type taken from BADGE_TYPES is always found.
      auto place = badge_grid_place(type);
      medal->x = place->x;
      medal->y = place->y;
      medals->insert(medal);
    }

    const double cw = ipad ? 60 : 70, ch = ipad ? 24 : 32;
    close_ = make_overlay_close(*front_, a, cw, ch, 14, 215, -149);
    close_->on_tap = [this](eng::TapEvent&) {
      close_badges();
      return true;
    };

    transitions_.push_back(engine().to(backdrop_, fade_to(0.25, BADGES_FADE_IN_MS)));
    transitions_.push_back(engine().to(front_, fade_to(1.0, BADGES_FADE_IN_MS)));
  }

  void hide(eng::Phase phase) override {
    if (phase == eng::Phase::Will) cancel_all();
  }
  void destroy() override { cancel_all(); }
  // Escape is a tap on "close".
  bool key(const std::string& key) override { return key == "escape" && close_ && engine().tap_by_key(*close_); }

  void close_badges() {
    // A second tap or Escape during the fade-out must not hide the overlay again.
    if (closing_) return;
    closing_ = true;
    eng::log_line("CLOSE!!!");
    // The fade-in may still be running when the player closes early, so it is stopped before the
    // cross-fade starts.
    cancel_all();
    engine().scenes().hide_overlay(eng::Effect::CrossFade, BADGES_FADE_OUT_MS);
  }

 private:
  void cancel_all() {
    for (auto h : transitions_) engine().cancel(h);
    // With the list emptied, later calls from hide() and destroy() find nothing to cancel.
    transitions_.clear();
  }

  bool closing_ = false;
  std::shared_ptr<eng::Rect> backdrop_;
  eng::GroupPtr front_, close_;
  std::vector<eng::TransitionHandle> transitions_;
};

}  // namespace

std::unique_ptr<eng::Scene> make_mm_badges() { return std::make_unique<MmBadges>(); }

}  // namespace sg
