// The app's alerts drawn by the engine, in the app's own look: the rate prompt, the notice
// that settings and badges cannot be kept, and a link that cannot be opened.
#include <gtest/gtest.h>

#include <string>

#include "app/main.h"
#include "app/reminder.h"
#include "engine/alerts.h"
#include "engine/headless.h"
#include "tests/support/app_launch.h"

namespace {

using namespace eng::testing;

// Launches the app with the engine-drawn alerts installed and gives the tests helpers to tap an
// alert's button and read its texts, so a test goes through the same input path as a player.
class AlertApp : public sgtest::HeadlessApp {
 public:
  explicit AlertApp(bool links_open = true) {
    sgtest::LaunchSteps steps;
    // The alerts are installed through the hook that runs before the app starts. `links_open` is
    // captured by value because the link callback runs when a button is pressed, long after this
    // constructor has returned.
    steps.before_start = [links_open](eng::Engine& e) {
      sg::install_in_app_alerts(e, [links_open](const std::vector<std::string>&) { return links_open; });
    };
    steps.first_ms = 2500;  // past the menu's start-up steps
    launch(960, 640, sgtest::played_storage(6, true, true), steps);
  }
  // Taps the first button label with this text, at the label's own origin turned into content
  // coordinates. With no alert open or no such label it records a test failure and goes on, so
  // later checks still run.
  void press(const std::string& label) {
    for (const auto& b : driver->find_all("alert_button_label")) {
      auto t = std::static_pointer_cast<eng::Text>(b);
      if (t->text() != label || !eng::open_alert(*engine)) continue;
      const eng::Point p = t->local_to_content({0, 0});
      driver->tap(p.x, p.y);
      return;
    }
    ADD_FAILURE() << "no button " << label;
  }
  // A text of the alert on show ("" when none is open).
  std::string open_field(const std::string& name) {
    // A text counts only when its grandparent is the open alert, which leaves out texts of the
    // same name elsewhere. "?" means an alert is open but has no such text.
    eng::Group* a = eng::open_alert(*engine);
    if (!a) return "";
    for (const auto& t : driver->find_all(name))
      if (t->parent() && t->parent()->parent() == a) return std::static_pointer_cast<eng::Text>(t)->text();
    return "?";
  }
  std::string open_title() { return open_field("alert_title"); }
  std::string open_text() { return open_field("alert_text"); }
};

TEST(InAppAlerts, RatePromptInTheAppsLookAndItsRateButton) {
  AlertApp l;
  sg::show_rate_modal(*l.app);
  l.engine->advance(300);
  EXPECT_EQ(l.open_title(), "Serenigma");
  // The app's fonts and its paper.
  auto label = std::static_pointer_cast<eng::Text>(l.driver->find("alert_button_label"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->font(), l.app->scene_state.font_HNUL);
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(l.driver->find("alert_text"))->font(), l.app->scene_state.font_HNL);
  EXPECT_EQ(std::static_pointer_cast<eng::Image>(l.driver->find("alert_paper"))->path, "graphics/paper_bg.360.jpg");
  ASSERT_TRUE(l.driver->screenshot(std::string(SERENIGMA_RUNTIME_DIR) + "/alert_rate_prompt.png"));
  l.press("Rate!");
  l.engine->advance(300);
  EXPECT_EQ(l.open_title(), "");
  // The press went to the callback given to `install_in_app_alerts`, so the fake links service has
  // recorded no popup.
  EXPECT_EQ(std::static_pointer_cast<FakeLinks>(l.services.links)->rate_popups.size(), 0u) << "the app's own links";
}

TEST(InAppAlerts, FilesNotKeptNoticePicture) {
  AlertApp l;
  // Two different files fail in a row, yet one OK has to leave nothing open.
  sg::tell_files_not_kept(*l.app, "sg_badges.json");
  sg::tell_files_not_kept(*l.app, "settings_general.json");
  l.engine->advance(300);
  EXPECT_EQ(l.open_text(), sg::FILES_NOT_KEPT_TEXT);
  ASSERT_TRUE(l.driver->screenshot(std::string(SERENIGMA_RUNTIME_DIR) + "/alert_files_not_kept.png"));
  l.press("OK");
  l.engine->advance(300);
  EXPECT_EQ(l.open_title(), "") << "told once";
}

TEST(InAppAlerts, ALinkThatCannotBeOpenedTellsThePlayer) {
  AlertApp l(false);
  sg::show_rate_modal(*l.app);
  l.engine->advance(300);
  l.press("Rate!");
  l.engine->advance(300);
  EXPECT_EQ(l.open_text(), std::string(sg::LINK_FAILED_TEXT) + "\n" + sg::app_settings().store_page);
  l.press("OK");
  l.engine->advance(300);
  EXPECT_EQ(l.open_title(), "");
  // "Cancel" opens nothing.
  sg::show_rate_modal(*l.app);
  l.engine->advance(300);
  l.press("Cancel");
  l.engine->advance(300);
  EXPECT_EQ(l.open_title(), "");
}

}  // namespace
