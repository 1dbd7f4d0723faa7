// The help overlay and the badges overlay, on the headless engine with the real app.
#include <gtest/gtest.h>

#include <cmath>

#include "app/app.h"
#include "app/catalog.h"
#include "app/config.h"
#include "app/main.h"
#include "app/state_files.h"
#include "engine/engine_internal.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/services_test.h"
#include "tests/support/app_launch.h"
#include "menus/instructions.h"
#include "menus/mm_badges.h"

namespace {

using nlohmann::json;
using namespace eng::testing;

// Drives the help pager and the badges overlay inside a whole app on a headless engine. A test
// that needs the app calls launch first, opens an overlay over the main menu, taps objects by name
// and then reads the display tree. Time passes as the driver advances it, so the waits between
// taps are exact and decide which fades, locks and timers have run out. Badge levels reach their
// overlay through the storage, so they have to be written before it is opened. Links and analytics
// events end up in fakes, which the tests read back.
class Overlays : public ::testing::Test, public sgtest::HeadlessApp {
 protected:
  // The storage is filled before the app starts, and the device model is put on the fake platform
  // by the prepare hook. A test that wants another device passes another model; all else about the
  // launch stays the same.
  void launch(const std::string& model = "Linux desktop") {
    // Past the first launch, so that the menu opens no help pager of its own.
    auto st = std::make_shared<MemoryStorage>();
    json general = sg::default_general("5.3");
    general["num_plays"] = 2;
    st->save(sg::GENERAL_FILE, general);
    sgtest::LaunchSteps steps;
    steps.prepare = [&](eng::Services& s) { std::static_pointer_cast<FakePlatform>(s.platform)->value.model = model; };
    steps.first_ms = 100;
    HeadlessApp::launch(0, 0, st, steps);
  }
  // Also runs after tests that never launch, such as SupportMailByDevice, and once more after a
  // test that has called it by hand. So shut_down has to cope with an app that is not running.
  void TearDown() override { shut_down(); }

  // "all" gives the pager and the name of a game gives that game's page alone. Any other name is
  // logged and falls back to the pager.
  void open_help(const std::string& game) {
    eng::SceneOptions o;
    o.effect = eng::Effect::ZoomInOut;
    o.time = 200;
    o.modal = true;
    o.params = {{"game", game}};
    engine->scenes().show_overlay(sg::INSTRUCTIONS_SCENE, o);
    driver->advance(500);  // the zoom and the fade-in are over
  }
  void open_badges() {
    eng::SceneOptions o;
    o.effect = eng::Effect::ZoomInOut;
    o.time = 200;
    o.modal = true;
    engine->scenes().show_overlay(sg::BADGES_SCENE, o);
    driver->advance(500);
  }

  eng::ObjPtr find(const std::string& name) { return driver->find(name); }
  // Taps the centre of a named object, in content coordinates.
  void tap(const std::string& name) {
    // An ASSERT here ends this helper, not the test that called it: a missing object is reported
    // as a failure, and the test goes on without the tap.
    auto o = find(name);
    ASSERT_TRUE(o) << name;
    auto b = o->content_bounds();
    driver->tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // Page numbers start at 1 and the greeting takes the first, so games are shifted by two: page 2
  // is ALL_GAMES[0], which gives "g_shapes".
  std::string page_name(int k) { return k == 1 ? "g_general" : "g_" + sg::ALL_GAMES[static_cast<size_t>(k - 2)]; }
  // The page on show: at x 0 and alpha 1, every other page one screen width per place away.
  void expect_on_page(int k) {
    // Looks at all pages, not just the one on show, so a page left visible or out of place by an
    // earlier turn is caught too. With page 3 on show, page 1 must be at -2 * DW and page 4 at DW.
    for (int p = 1; p <= sg::NUM_HELP_PAGES; ++p) {
      auto g = find(page_name(p));
      ASSERT_TRUE(g) << page_name(p);
      EXPECT_NEAR(g->x, (p - k) * sg::DW, 1e-6) << "page " << p << " while on " << k;
      EXPECT_NEAR(g->alpha, p == k ? 1.0 : 0.0, 1e-6) << "page " << p << " while on " << k;
    }
    // The buttons mark the ends of the pager: no "next" on the last page and no "prev" on the
    // first. Both objects exist throughout and are merely hidden.
    EXPECT_EQ(find("next_btn")->isVisible, k < sg::NUM_HELP_PAGES) << k;
    EXPECT_EQ(find("prev_btn")->isVisible, k > 1) << k;
  }
  FakeLinks& links() { return *std::static_pointer_cast<FakeLinks>(services.links); }
  // Lays the given levels over the stored ones, so badges that are not named keep their level. An
  // overlay already open does not show the change; the file is read on opening.
  void set_badges(const json& levels) {
    json b = sg::load_badges(*storage);
    for (auto& [k, v] : levels.items()) b[k] = v;
    storage->save(sg::BADGES_FILE, b);
  }
  void screenshot(const std::string& name) {
    // The window keeps this size for the rest of the test. Later taps still land, because they are
    // given in content coordinates.
    engine->set_window_size(960, 640);
    driver->advance(20);
    EXPECT_TRUE(driver->screenshot(std::string(SERENIGMA_RUNTIME_DIR) + "/overlays_" + name + ".png"));
  }
};

TEST_F(Overlays, PagerOpensOnTheGreetingWithOnlyNext) {
  launch();
  open_help("all");
  EXPECT_EQ(engine->scenes().overlay_name(), "instructions");
  expect_on_page(1);
  EXPECT_NEAR(find("overlay_bg")->alpha, 0.25, 1e-6);
  EXPECT_NEAR(find("overlay_front")->alpha, 1.0, 1e-6);
  EXPECT_TRUE(find("close"));
}

TEST_F(Overlays, NextToTheLastPageAndPrevBackToTheFirst) {
  launch();
  open_help("all");
  for (int k = 2; k <= 12; ++k) {
    tap("next_btn");
    // Together with the tap's own 50 ms this outlasts the 1000 ms lock on page turns. With a
    // shorter wait the next tap would be ignored and the page count would fall behind k.
    driver->advance(1000);
    expect_on_page(k);
  }
  for (int k = 11; k >= 1; --k) {
    tap("prev_btn");
    driver->advance(1000);
    expect_on_page(k);
  }
}

TEST_F(Overlays, ASecondTurnWithinTheLockIsIgnored) {
  launch();
  open_help("all");
  tap("next_btn");
  driver->advance(400);
  tap("next_btn");  // 450 ms after the first
  driver->advance(300);
  tap("prev_btn");  // 850 ms after the first: still locked
  // Long enough for a turn that had been stored to show itself. A queued "next" would have led to
  // page 3 and a queued "prev" back to page 1, so page 2 proves that both taps were dropped, not
  // postponed.
  driver->advance(1200);
  expect_on_page(2);
  tap("next_btn");  // the lock is off again
  driver->advance(1000);
  expect_on_page(3);
}

TEST_F(Overlays, LeavingFadesOutAndTheNewPageFadesInAfter600Ms) {
  launch();
  open_help("all");
  tap("next_btn");  // the tap itself holds 50 ms
  // The times bracket the end of the fade: at 90 ms the greeting must still be partly visible, at
  // 130 ms it must be gone. A fade of 120 ms fits between them.
  driver->advance(90);
  EXPECT_GT(find("g_general")->alpha, 0.0);
  driver->advance(40);
  EXPECT_NEAR(find("g_general")->alpha, 0.0, 1e-6);  // the greeting goes in 120 ms
  driver->advance(420);                               // 550 ms after the tap
  EXPECT_NEAR(find("g_shapes")->alpha, 0.0, 1e-6);
  driver->advance(400);  // 950 ms
  EXPECT_NEAR(find("g_shapes")->alpha, 1.0, 1e-6);
  // Brings the time since the first tap to 1050 ms, past the lock; without it the next tap would
  // not turn the page.
  driver->advance(100);
  tap("next_btn");  // leaving a game page takes 200 ms
  // The same bracket round 200 ms: still visible at 150 ms, gone at 210 ms.
  driver->advance(150);
  EXPECT_GT(find("g_shapes")->alpha, 0.0);
  driver->advance(60);
  EXPECT_NEAR(find("g_shapes")->alpha, 0.0, 1e-6);
}

TEST_F(Overlays, AGamePageAloneAtZeroWithoutPagerButtons) {
  for (const std::string game : {"spatial", "sets", "memory2"}) {
    launch();
    open_help(game);
    auto page = find("g_" + game);
    ASSERT_TRUE(page) << game;
    EXPECT_EQ(page->x, 0);
    EXPECT_EQ(page->alpha, 1);
    EXPECT_FALSE(find("next_btn")) << game;
    EXPECT_FALSE(find("prev_btn")) << game;
    EXPECT_FALSE(find("g_general")) << game;
    for (const auto& other : sg::ALL_GAMES)
      if (other != game) EXPECT_FALSE(find("g_" + other)) << other;
    EXPECT_TRUE(find("close"));
    // Shut down by hand so that the next game gets a fresh app and storage. After the last game
    // the test framework calls it once more.
    TearDown();
  }
}

TEST_F(Overlays, AnUnknownGameOpensThePager) {
  launch();
  // The text is thrown away: it clears the capture, so that the message found below must come from
  // opening the help and not from the launch.
  eng::take_log_capture();
  open_help("chess");
  EXPECT_NE(eng::take_log_capture().find("instructions: unknown game \"chess\""), std::string::npos);
  expect_on_page(1);
}

TEST_F(Overlays, CloseFadesOutAndRemovesTheOverlay) {
  launch();
  open_help("all");
  tap("close");
  // Closing is not instant: after 100 ms the overlay is still registered, and 300 ms later it has
  // to be gone. The scene itself must be removed, not just hidden, while the menu below stays
  // current.
  driver->advance(100);
  EXPECT_EQ(engine->scenes().overlay_name(), "instructions");
  driver->advance(300);
  EXPECT_EQ(engine->scenes().overlay_name(), "");
  EXPECT_EQ(engine->scenes().get("instructions"), nullptr);
  EXPECT_EQ(engine->scenes().current_name(), "mainmenu");
}

TEST_F(Overlays, ASecondCloseDuringTheFadeDoesNothing) {
  launch();
  open_help("all");
  // Fetched before the first close and held in a shared pointer, so there is still an object to
  // dispatch to while the overlay is fading.
  auto close = find("close");
  tap("close");
  driver->advance(50);
  engine->dispatch_tap(*close);  // straight to its handler: touches are held during the fade
  driver->advance(400);
  open_badges();  // a second queued close would shut this one
  driver->advance(1500);
  EXPECT_EQ(engine->scenes().overlay_name(), "mm_badges");
}

TEST_F(Overlays, PageTurnsPendingAtCloseDoNothing) {
  launch();
  // Counted before the overlay exists, so that timers it leaves behind show up as a surplus at the
  // end.
  const size_t timers_before = engine->animator().num_timers();
  open_help("all");
  tap("next_btn");
  driver->advance(10);
  auto close = find("close");
  engine->dispatch_tap(*close);  // inside the page turn: its 600 ms and 1000 ms timers wait
  // Longer than both pending timers, so they would have fired by now if closing had left them
  // running.
  driver->advance(2000);
  EXPECT_EQ(engine->scenes().overlay_name(), "");
  // An upper bound and not an equality, since timers that were already running before the overlay
  // opened may have ended during the wait.
  EXPECT_LE(engine->animator().num_timers(), timers_before + 0);
  open_help("all");  // a fresh opening starts on the greeting
  expect_on_page(1);
}

TEST_F(Overlays, LinksSendTheirEventsAndOpenTheirPages) {
  launch();
  open_help("all");
  const std::string url = sg::app().G.lvplay_url;
  // With an empty address the comparisons below could pass without showing that the configured
  // page was opened.
  ASSERT_FALSE(url.empty());
  tap("web_link");
  ASSERT_EQ(analytics().events.size(), 1u);
  EXPECT_EQ(analytics().events[0].category, "urlclick");
  EXPECT_EQ(analytics().events[0].action, "lorvenplay");
  EXPECT_EQ(analytics().events[0].label, "instructions_text");
  ASSERT_EQ(links().opened.size(), 1u);
  EXPECT_EQ(links().opened[0], url);

  // Tapped straight after the text link and still counted, so the link's tap does not lock this
  // button. Both open the same address; the event label tells them apart.
  tap("games_btn");
  driver->advance(300);
  tap("games_btn");  // within 1000 ms: nothing
  ASSERT_EQ(analytics().events.size(), 2u);
  EXPECT_EQ(analytics().events[1].label, "instructions_button");
  ASSERT_EQ(links().opened.size(), 2u);
  EXPECT_EQ(links().opened[1], url);

  // The rating button has a lock of its own: it answers although "games_btn" was tapped just
  // before. It asks for a popup and opens no link, which is why the mail address below is the
  // third link and not a later one.
  tap("rate_btn");
  driver->advance(300);
  tap("rate_btn");
  EXPECT_EQ(links().rate_popups.size(), 1u);
  driver->advance(1000);
  tap("rate_btn");
  EXPECT_EQ(links().rate_popups.size(), 2u);

  tap("mail_link");
  ASSERT_EQ(links().opened.size(), 3u);
  EXPECT_EQ(links().opened[2], "mailto:help@serenigma.example");
}

// Needs no app, as these are plain functions of their arguments. The link text is the address
// without its scheme and its closing slash.
TEST_F(Overlays, SupportMailByDevice) {
  sg::Device apple;
  apple.isApple = true;
  sg::Device other;
  other.isAndroid = true;
  EXPECT_EQ(sg::support_mail_url(apple), "mailto:apple@serenigma.example");
  EXPECT_EQ(sg::support_mail_url(other), "mailto:help@serenigma.example");
  EXPECT_EQ(sg::web_link_text("https://serenigma.example/"), "serenigma.example");
}

TEST_F(Overlays, WindowsPhoneHasNoOtherGamesLine) {
  // The model string alone takes away the line about other games, both the button and its text.
  // The rating button has to stay.
  launch("Not Supported Yet");
  open_help("all");
  EXPECT_FALSE(find("games_btn"));
  EXPECT_FALSE(driver->find_text("Check out my other games here:"));
  EXPECT_TRUE(find("rate_btn"));
}

TEST_F(Overlays, EveryGamePageHasTitleTextIllustrationAndHand) {
  launch();
  open_help("all");
  // One opening is enough for all games: the pager builds its pages together and keeps those not
  // on show at alpha 0, so they can be found and measured without turning to them.
  for (const auto& h : sg::help_pages()) {
    auto page = std::dynamic_pointer_cast<eng::Group>(find("g_" + h.game));
    ASSERT_TRUE(page) << h.game;
    auto pic = std::dynamic_pointer_cast<eng::Image>(page->find("illustration"));
    ASSERT_TRUE(pic) << h.game;
    EXPECT_EQ(pic->path, h.image);
    EXPECT_EQ(pic->x, h.image_x);
    EXPECT_TRUE(page->find("hand")) << h.game;
    auto text = std::dynamic_pointer_cast<eng::Text>(page->find("text"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->wrap_width, h.text_width);
    // The paragraph stays inside the panel.
    EXPECT_LT(text->height(), 252) << h.game;
  }
  EXPECT_EQ(sg::help_pages().size(), sg::ALL_GAMES.size());
  // The order matters as well as the number, because page_name finds the game of a page through
  // its place in ALL_GAMES.
  for (size_t i = 0; i < sg::ALL_GAMES.size(); ++i) EXPECT_EQ(sg::help_pages()[i].game, sg::ALL_GAMES[i]);
}

// In the pager, no line of a page's paragraph runs into the "next" or "prev" button: where
// a line's height meets a button's, the line ends short of it.
TEST_F(Overlays, NoParagraphLineRunsIntoThePagerButtons) {
  launch();
  open_help("all");
  constexpr double GAP = 2;  // points between the longest line and a button
  // Starts at 2 because the greeting is not a game page. The pages are really turned, since the
  // buttons that are visible depend on the page.
  for (int k = 2; k <= sg::NUM_HELP_PAGES; ++k) {
    tap("next_btn");
    driver->advance(1000);
    expect_on_page(k);
    auto page = std::dynamic_pointer_cast<eng::Group>(find(page_name(k)));
    ASSERT_TRUE(page);
    auto text = std::dynamic_pointer_cast<eng::Text>(page->find("text"));
    ASSERT_TRUE(text);
    const auto block = text->content_bounds();
    // Broken with the same font, size and wrap width as the text on show, so these are the lines
    // the player sees. Their number also gives the line height, on the footing that all lines are
    // equally high.
    const auto lines = eng::detail::layout_lines(text->font(), text->size(), text->text(), text->wrap_width);
    ASSERT_FALSE(lines.empty());
    const double line_h = (block.yMax - block.yMin) / static_cast<double>(lines.size());
    for (const char* button : {"next_btn", "prev_btn"}) {
      auto b = find(button);
      if (!b || !b->isVisible) continue;
      const auto box = b->content_bounds();
      for (size_t i = 0; i < lines.size(); ++i) {
        const double top = block.yMin + line_h * static_cast<double>(i), bottom = top + line_h;
        if (bottom <= box.yMin || top >= box.yMax) continue;
        // The wrap width of 0 measures the line as it stands, without breaking it again. Lines are
        // taken to start at the left edge of the block.
        const double left = block.xMin, right = left + eng::fonts::measure(text->font(), text->size(), lines[i], 0).x;
        EXPECT_TRUE(right + GAP <= box.xMin || left - GAP >= box.xMax)
            << page_name(k) << ", line \"" << lines[i] << "\" reaches " << right << "; " << button << " begins at " << box.xMin;
      }
    }
  }
}

// ---- badges

TEST_F(Overlays, BadgeGridPlaces) {
  struct Case {
    std::string type;
    double x, y;
  };
  // Rows lie 87 apart, at -80, 7 and 94. Columns are at -168, 0 and 168, except that "planning"
  // sits between two of them at -84.
  const Case cases[] = {{"shapes", -168, -80}, {"spatial", 0, -80},  {"overall", 168, -80}, {"memory", -168, 7},
                        {"overall2", 168, 7},  {"memory2", -168, 94}, {"planning", -84, 94}, {"sets", 0, 94}};
  for (const auto& c : cases) {
    auto p = sg::badge_grid_place(c.type);
    ASSERT_TRUE(p) << c.type;
    EXPECT_EQ(p->x, c.x) << c.type;
    EXPECT_EQ(p->y, c.y) << c.type;
  }
  EXPECT_FALSE(sg::badge_grid_place("chess"));
}

TEST_F(Overlays, OneBronzeSpatialMedal) {
  launch();
  set_badges({{"spatial", 1}});
  open_badges();
  auto medals = std::dynamic_pointer_cast<eng::Group>(find("g_medals"));
  ASSERT_TRUE(medals);
  // Checked first, so that a medal drawn for a badge that was not earned fails the test even
  // though nobody asks for it by name.
  ASSERT_EQ(medals->num_children(), 2);  // the title and one medal
  auto medal = std::dynamic_pointer_cast<eng::Group>(find("medal_spatial"));
  ASSERT_TRUE(medal);
  EXPECT_EQ(medal->x, 0);
  EXPECT_EQ(medal->y, -80);
  EXPECT_EQ(std::static_pointer_cast<eng::Image>(medal->find("medal_level"))->path,
            "graphics/medals/medal_bronze.90.png");
  EXPECT_EQ(std::static_pointer_cast<eng::Image>(medal->find("medal_type"))->path,
            "graphics/medals/medal_spatial.90.png");
  auto c1 = std::static_pointer_cast<eng::Text>(medal->find("caption1"));
  auto c2 = std::static_pointer_cast<eng::Text>(medal->find("caption2"));
  EXPECT_EQ(c1->text(), "3 with no mistakes");
  EXPECT_EQ(c2->text(), "on an easy level");
  EXPECT_EQ(c1->y, 38);
  EXPECT_EQ(c2->y, 46);
}

TEST_F(Overlays, MedalsAtTheirPlacesWithTheirLevels) {
  launch();
  // Levels 1, 2 and 3 stand for bronze, silver and gold; 0 is a badge not yet earned and gets no
  // medal.
  set_badges({{"sets", 3}, {"overall", 3}, {"overall2", 1}, {"shapes", 2}, {"words", 0}});
  open_badges();
  auto check = [&](const std::string& type, double x, double y, const std::string& level, const std::string& line1,
                   const std::string& line2) {
    auto medal = std::dynamic_pointer_cast<eng::Group>(find("medal_" + type));
    ASSERT_TRUE(medal) << type;
    EXPECT_EQ(medal->x, x) << type;
    EXPECT_EQ(medal->y, y) << type;
    EXPECT_EQ(std::static_pointer_cast<eng::Image>(medal->find("medal_level"))->path,
              "graphics/medals/medal_" + level + ".90.png");
    EXPECT_EQ(std::static_pointer_cast<eng::Text>(medal->find("caption1"))->text(), line1);
    EXPECT_EQ(std::static_pointer_cast<eng::Text>(medal->find("caption2"))->text(), line2);
  };
  check("sets", 0, 94, "gold", "3 in a row", "on a hard level");
  check("overall", 168, -80, "gold", "50 daily workouts", "");
  // The workout medals say everything in one line. Their second caption still exists and is empty,
  // so looking it up here is valid.
  check("overall2", 168, 7, "bronze", "100 daily workouts", "");
  check("shapes", -168, -80, "silver", "3 in a row", "on a medium level");
  EXPECT_FALSE(find("medal_words"));
  // The title and four medals; "words" at level 0 adds nothing.
  EXPECT_EQ(std::dynamic_pointer_cast<eng::Group>(find("g_medals"))->num_children(), 5);
}

TEST_F(Overlays, NoBadgesShowsTitleAndCloseOnly) {
  launch();
  open_badges();
  auto medals = std::dynamic_pointer_cast<eng::Group>(find("g_medals"));
  ASSERT_TRUE(medals);
  EXPECT_EQ(medals->num_children(), 1);
  EXPECT_TRUE(driver->find_text("achievements"));
  EXPECT_TRUE(find("close"));
}

TEST_F(Overlays, OutOfRangeBadgeLevelsShowNothing) {
  launch();
  json b = sg::load_badges(*storage);
  // One level is a number below the range and the other is not a number at all. Opening the
  // overlay must survive both and treat them as no badge.
  b["spatial"] = -2;
  b["logic"] = "gold";
  storage->files[sg::BADGES_FILE] = b.dump();
  open_badges();
  EXPECT_FALSE(find("medal_spatial"));
  EXPECT_FALSE(find("medal_logic"));
}

TEST_F(Overlays, BadgesCloseLogsAndFadesOverASecond) {
  launch();
  set_badges({{"memory", 2}});
  open_badges();
  eng::take_log_capture();
  tap("close");
  EXPECT_NE(eng::take_log_capture().find("CLOSE!!!"), std::string::npos);
  // This fade is slower than that of the help: after 600 ms the overlay is still up, and after
  // 1200 ms it is gone.
  driver->advance(600);
  EXPECT_EQ(engine->scenes().overlay_name(), "mm_badges");
  driver->advance(600);
  EXPECT_EQ(engine->scenes().overlay_name(), "");
  // A new opening reads the file again.
  set_badges({{"memory", 2}, {"numbers", 1}});
  open_badges();
  EXPECT_TRUE(find("medal_numbers"));
}

// ---- pictures for a person to look at

TEST_F(Overlays, Pictures) {
  launch();
  open_help("all");
  screenshot("help_greeting");
  // One turn per game, starting from the greeting, so the picture is named after the page it
  // shows. Nothing compares the pictures; the test fails if one cannot be made.
  for (const auto& game : sg::ALL_GAMES) {
    tap("next_btn");
    driver->advance(1000);
    screenshot("help_" + game);
  }
  tap("close");
  driver->advance(400);
  set_badges({{"shapes", 3}, {"spatial", 1}, {"overall", 2}, {"words", 2}, {"numbers", 1}, {"sets", 3},
              {"memory2", 1}, {"overall2", 1}});
  open_badges();
  screenshot("badges");
}

}  // namespace
