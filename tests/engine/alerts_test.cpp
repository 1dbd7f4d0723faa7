// Alerts drawn by the engine: modal, one at a time, buttons in the given order, the pressed
// one's index to the callback, and the frame loop running on beneath.
#include "engine/alerts.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/services_test.h"

namespace {

using namespace eng;

// Puts an alert system on a headless engine, with a full-screen rect under it whose tap count
// shows whether input got past an alert. Tests let time pass with engine->advance and press
// buttons through the driver or with keys.
class AlertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts::register_font("Lato Regular", "/usr/share/fonts/truetype/lato/Lato-Regular.ttf");
    engine = Engine::create_headless({}, eng::testing::make_test_services());
    alerts = make_in_app_alerts(*engine, [] {
      AlertStyle st;
      st.title_font = st.text_font = st.button_font = "Lato Regular";
      return st;
    });
    driver = std::make_unique<eng::testing::Driver>(*engine);
    // A scene's button beneath the alert (scenes draw below the engine's top layer).
    below = new_rect(nullptr, 240, 160, 480, 320);
    engine->stage().insert(below, 0);
    below->on_tap = [this](TapEvent&) {
      ++taps_below;
      return true;
    };
  }
  // The content point of button k (1-based) of the open alert.
  Point button(int k) {
    Group* a = open_alert(*engine);
    // With no open alert or no such button the point lies far outside the content, so a tap there
    // hits neither a button nor the rect below.
    if (!a) return {-1000, -1000};
    auto b = driver->find("alert_button_" + std::to_string(k));
    return b ? b->local_to_content({0, 0}) : Point{-1000, -1000};
  }

  // Declared first so that it is destroyed last: the alerts and the driver are both built on a
  // reference to it.
  std::unique_ptr<Engine> engine;
  std::shared_ptr<Alerts> alerts;
  std::unique_ptr<eng::testing::Driver> driver;
  std::shared_ptr<Rect> below;
  int taps_below = 0;
};

TEST_F(AlertsTest, ButtonsKeepTheirOrderAndThePressedIndexComesBack) {
  struct Case {
    std::vector<std::string> buttons;
    int press;
  };
  const std::vector<Case> cases = {{{"Rate!", "Cancel"}, 1}, {{"Rate!", "Cancel"}, 2}, {{"OK"}, 1}, {{"a", "b", "c"}, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttons[0] + " " + std::to_string(c.press));
    // A vector rather than a single int, so that a callback run twice for one press would show up.
    std::vector<int> got;
    alerts->show("Serenigma", "A message long enough to be wrapped over more than one line of the panel.", c.buttons,
                 [&](int i) { got.push_back(i); });
    engine->advance(200);
    ASSERT_NE(open_alert(*engine), nullptr);
    EXPECT_TRUE(got.empty()) << "the callback waits for a press";
    // Compares neighbouring pairs: three buttons give 1 with 2 and 2 with 3, and a single button
    // gives no comparison.
    for (size_t k = 0; k + 1 < c.buttons.size(); ++k)
      EXPECT_LT(button(static_cast<int>(k) + 1).x, button(static_cast<int>(k) + 2).x) << "left to right";
    for (size_t k = 0; k < c.buttons.size(); ++k) {
      auto label = driver->find("alert_button_" + std::to_string(k + 1));
      ASSERT_TRUE(label);
      // The label is expected as the last child of the button's group, so adding a child after it
      // would break this lookup.
      EXPECT_EQ(std::static_pointer_cast<Group>(label)->children().back()->kind, Kind::Text);
      EXPECT_EQ(std::static_pointer_cast<Text>(std::static_pointer_cast<Group>(label)->children().back())->text(),
                c.buttons[k]);
    }
    const Point p = button(c.press);
    driver->tap(p.x, p.y);
    // The callback has run by the time the tap returns, before the closing fade gets any time.
    EXPECT_EQ(got, std::vector<int>{c.press});
    engine->advance(300);
    EXPECT_EQ(open_alert(*engine), nullptr);
    EXPECT_EQ(driver->find("alert_closing"), nullptr) << "gone once faded";
  }
  EXPECT_EQ(taps_below, 0);
}

TEST_F(AlertsTest, ModalOverTheSceneAndCentredOnTheContent) {
  alerts->show("Title", "Text", {"OK"});
  engine->advance(200);
  auto panel = driver->find("alert_panel");
  ASSERT_TRUE(panel);
  EXPECT_DOUBLE_EQ(panel->local_to_content({0, 0}).x, 240);
  EXPECT_DOUBLE_EQ(panel->local_to_content({0, 0}).y, 160);
  // Corners, the space above the panel and the panel's own middle: none of these taps may reach
  // the rect or close the alert.
  for (Point p : {Point{5, 5}, Point{240, 20}, Point{475, 315}, Point{240, 160}}) driver->tap(p.x, p.y);
  EXPECT_EQ(taps_below, 0);
  EXPECT_NE(open_alert(*engine), nullptr);
  // Escape answers an alert with a single button as well.
  engine->send_key("escape");
  engine->advance(300);
  driver->tap(5, 5);
  // The same tap at 5, 5 now counts, which shows that the alert was what held it back earlier.
  EXPECT_EQ(taps_below, 1);
}

TEST_F(AlertsTest, AnimationsTimersAndSpritesAdvanceWhileAnAlertIsOpen) {
  auto moving = new_rect(&engine->stage(), 0, 0, 10, 10);
  Tween tw;
  tw.x = 100;
  tw.time = 1000;
  engine->to(moving, tw);
  int fired = 0;
  // A count of 0 repeats without end, so the timer is due at 400 and 800: once by the first check
  // at 500, twice by the second at 1000.
  engine->after(400, [&] { ++fired; }, 0);
  SpriteSheet sheet{"graphics/none.png", 10, 10, 10, 100, 10};
  // Ten frames over 1000 ms is 100 ms a frame, so after 500 ms the sprite must be well past frame
  // 3.
  auto sprite = new_sprite(&engine->stage(), sheet, {{"run", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1000, 0}}, 10, 10);
  sprite->set_sequence("run");
  sprite->play();

  alerts->show("Serenigma", "Open for a while", {"Rate!", "Cancel"});
  engine->advance(500);
  ASSERT_NE(open_alert(*engine), nullptr);
  EXPECT_NEAR(moving->x, 50, 2);
  EXPECT_EQ(fired, 1);
  EXPECT_GT(sprite->frame(), 3);
  engine->advance(500);
  EXPECT_NEAR(moving->x, 100, 1e-9);
  EXPECT_EQ(fired, 2);
  EXPECT_NE(open_alert(*engine), nullptr);
}

TEST_F(AlertsTest, AlertsAskedForMeanwhileWaitTheirTurn) {
  std::vector<std::string> order;
  alerts->show("first", "", {"OK"}, [&](int) {
    order.push_back("first");
    // One asked for from a callback shows after the queue's earlier ones.
    alerts->show("third", "", {"OK"}, [&](int) { order.push_back("third"); });
  });
  alerts->show("second", "", {"Yes", "No"}, [&](int i) { order.push_back("second " + std::to_string(i)); });
  engine->advance(200);
  EXPECT_TRUE(driver->find_text("first"));
  // A waiting alert isn't drawn at all until its turn comes.
  EXPECT_FALSE(driver->find_text("second"));
  // Return answers "first" here. Escape then answers "second" with 2, its "No" button, and the
  // last return answers "third", which gives the order checked at the end.
  engine->send_key("return");
  engine->advance(200);
  ASSERT_TRUE(driver->find_text("second"));
  // The closing alert's button does nothing to the one now open.
  engine->send_key("escape");
  engine->advance(200);
  engine->send_key("return");
  engine->advance(300);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second 2", "third"}));
  EXPECT_EQ(open_alert(*engine), nullptr);
}

TEST_F(AlertsTest, NoButtonsMeansOneOk) {
  // Starts at 0, an index no button has since they count from 1, so a 1 can come only from the
  // callback.
  int got = 0;
  alerts->show("t", "x", {}, [&](int i) { got = i; });
  engine->advance(200);
  ASSERT_TRUE(driver->find_text("OK"));
  const Point p = button(1);
  driver->tap(p.x, p.y);
  EXPECT_EQ(got, 1);
}

}  // namespace
