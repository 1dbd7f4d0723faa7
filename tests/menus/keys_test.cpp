// Escape and Return through the engine's key events, on the whole app: Escape closes what
// is on top, Return takes a dialog's default button, and keys obey the same locks as taps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/state_files.h"
#include "engine/log.h"
#include "games/gamescreen_conundra.h"
#include "menus/instructions.h"
#include "menus/mainmenu_settings.h"
#include "tests/menus/menu_fixture.h"
#include "menus/mm_badges.h"

namespace {

using menutest::Launch;

const char* const WORDS_SCENE = "gamescreen_conundra";

// The menu after its reveal, with confirm_pass on so that the pass button asks first.
std::unique_ptr<Launch> launch_menu() {
  // The 4000 ms lie well past the menu's fade-in and its start prompt step at 1600 ms, so a key
  // sent afterwards cannot meet a menu that is still building or a prompt that has yet to open.
  auto l = std::make_unique<Launch>(960, 640, sgtest::played_storage(5, true, true));
  l->at(4000);
  return l;
}

sg::GamescreenConundra* words_game(Launch& l) {
  // The result is null when the scene is not loaded or is of another type. Only dialog_alpha
  // checks for that; the other callers dereference it at once, so they must run after enter_words.
  return dynamic_cast<sg::GamescreenConundra*>(l.engine->scenes().get(WORDS_SCENE));
}

void tap_centre(Launch& l, eng::DisplayObject& o) {
  const auto b = o.content_bounds();
  l.driver->tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

// The words game entered from the menu, its tiles risen.
void enter_words(Launch& l) {
  // Going to the scene directly skips the tile's launch delay. settle() lets the change finish,
  // since input during a change is refused.
  l.engine->scenes().go_to(WORDS_SCENE);
  l.settle();
  l.driver->advance(1500);
}

// Its pass button tapped: the "are you sure?" dialog shows.
void open_pass_dialog(Launch& l) {
  enter_words(l);
  tap_centre(l, *sg::child_named(*words_game(l)->front(), "pass_button"));
  l.driver->advance(100);
}

// The settings panel's paper and dimmer.
double panel_alpha() {
  // The panel is held through a weak pointer, so -1 means it does not exist, while 0 means it
  // exists but is hidden. A test that expects 0 therefore also proves that the panel is still
  // there.
  auto o = sg::settings_panel().settings_front.lock();
  return o ? o->alpha : -1;
}
double dimmer_alpha() {
  auto o = sg::settings_panel().settings_bg.lock();
  return o ? o->alpha : -1;
}

// Two absences give -1: no words scene, or no dialog in its front group. A closed dialog reads 0
// because it stays in the group and only turns transparent.
double dialog_alpha(Launch& l) {
  auto* g = words_game(l);
  if (!g) return -1;
  auto d = sg::child_named(*g->front(), "areyousure_front");
  return d ? d->alpha : -1;
}

// One row of the table: `open` brings up the situation, the key is sent 600 ms later, and `expect`
// looks at the outcome once any closing animation has had time to end.
struct KeyCase {
  const char* what;
  std::function<void(Launch&)> open;
  const char* key;
  bool taken;  // send_key's answer
  std::function<void(Launch&)> expect;  // 1500 ms after the key
};

TEST(Keys, EscapeClosesWhatIsOnTopAndReturnTakesTheDefault) {
  auto open_settings = [](Launch&) { sg::show_settings(); };
  // The picker goes on top of a panel that has had 300 ms to come in. With the loop's own 600 ms,
  // the key arrives 900 ms after show_settings.
  auto open_picker = [](Launch& l) {
    sg::show_settings();
    l.driver->advance(300);
    sg::open_time_picker();
  };
  auto menu_untouched = [](Launch& l) {
    EXPECT_EQ(l.current(), sg::MAINMENU_SCENE);
    EXPECT_EQ(l.engine->scenes().overlay_name(), "");
    EXPECT_EQ(panel_alpha(), 0);
  };
  // Each situation is tried with both keys. Where `taken` is false, `expect` also checks that
  // nothing changed, so a key that is refused but still has an effect fails the row.
  const std::vector<KeyCase> cases = {
      {"the menu alone", [](Launch&) {}, "escape", false, menu_untouched},
      {"the menu alone", [](Launch&) {}, "return", false, menu_untouched},
      {"the help pager", [](Launch& l) { l.menu->open_help(); }, "escape", true,
       [](Launch& l) { EXPECT_EQ(l.engine->scenes().overlay_name(), ""); }},
      {"the help pager", [](Launch& l) { l.menu->open_help(); }, "return", false,
       [](Launch& l) { EXPECT_EQ(l.engine->scenes().overlay_name(), sg::INSTRUCTIONS_SCENE); }},
      {"the badges overlay", [](Launch& l) { l.menu->open_badges(); }, "escape", true,
       [](Launch& l) { EXPECT_EQ(l.engine->scenes().overlay_name(), ""); }},
      {"the settings panel", open_settings, "escape", true,
       [](Launch& l) {
         EXPECT_EQ(panel_alpha(), 0);
         EXPECT_EQ(dimmer_alpha(), 0);
       }},
      {"the settings panel", open_settings, "return", false,
       [](Launch& l) { EXPECT_EQ(panel_alpha(), 1); }},
      {"the time picker", open_picker, "escape", true,
       [](Launch& l) {
         // An expired weak pointer shows that the picker was really removed, not just faded out.
         EXPECT_FALSE(sg::settings_panel().timewheel.lock());
         EXPECT_EQ(panel_alpha(), 1) << "the panel stays open beneath";
         EXPECT_EQ(eng::take_log_capture().find("reminder at"), std::string::npos) << "nothing stored";
       }},
      {"the time picker", open_picker, "return", true,
       [](Launch& l) {
         EXPECT_FALSE(sg::settings_panel().timewheel.lock());
         EXPECT_EQ(panel_alpha(), 1);
         // No wheel is turned before the key, so 18:00 is the time the picker opens on. The log
         // line is what tells accepting from cancelling, as the picker disappears in both cases.
         EXPECT_NE(eng::take_log_capture().find("time picker: reminder at 18:00"), std::string::npos) << "accepted";
       }},
      {"the pass dialog", open_pass_dialog, "escape", true,
       [](Launch& l) {
         EXPECT_EQ(dialog_alpha(l), 0);
         EXPECT_EQ(words_game(l)->num_passes(), 0) << "escape is \"no\"";
       }},
      {"the pass dialog", open_pass_dialog, "return", true,
       [](Launch& l) {
         EXPECT_EQ(dialog_alpha(l), 0);
         EXPECT_EQ(words_game(l)->num_passes(), 1) << "return is \"yes\"";
       }},
      {"a game without a dialog", enter_words, "escape", false,
       [](Launch& l) {
         EXPECT_EQ(l.current(), WORDS_SCENE);
         EXPECT_EQ(words_game(l)->num_passes(), 0);
       }},
      {"a game without a dialog", enter_words, "return", false,
       [](Launch& l) { EXPECT_EQ(words_game(l)->num_passes(), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + c.key);
    // Every row gets an app of its own, so passes, open panels and stored times cannot leak from
    // one row into the next.
    auto l = launch_menu();
    c.open(*l);
    l->driver->advance(600);
    // This call throws away what was logged while launching and opening. The picker rows then
    // search only what the key itself caused, which the "nothing stored" check depends on.
    eng::take_log_capture();
    EXPECT_EQ(l->engine->send_key(c.key), c.taken);
    l->driver->advance(1500);
    c.expect(*l);
  }
}

// A key acts only where a tap would: not twice inside a button's lock, not during a scene
// change, not while a finger is down, and only on what is on top.
TEST(Keys, KeysFollowTheLocksOfTaps) {
  {
    SCOPED_TRACE("return twice on the dialog, 50 ms apart");
    auto l = launch_menu();
    open_pass_dialog(*l);
    EXPECT_TRUE(l->engine->send_key("return"));
    l->driver->advance(50);
    // The answer to the second key is left unchecked on purpose of the count below: what matters
    // is that two keys make one pass, not two.
    l->engine->send_key("return");
    l->driver->advance(1500);
    EXPECT_EQ(words_game(*l)->num_passes(), 1);
  }
  {
    SCOPED_TRACE("escape twice on the help pager");
    auto l = launch_menu();
    l->menu->open_help();
    l->driver->advance(600);
    EXPECT_TRUE(l->engine->send_key("escape"));
    // No time passes between the two keys, so the overlay is still present here. It must refuse
    // the second key already while closing, and the menu beneath must not receive it.
    EXPECT_FALSE(l->engine->send_key("escape")) << "the overlay is on its way out";
    l->driver->advance(1500);
    EXPECT_EQ(l->engine->scenes().overlay_name(), "");
    EXPECT_EQ(l->current(), sg::MAINMENU_SCENE);
  }
  {
    SCOPED_TRACE("keys during the slide into a game");
    auto l = launch_menu();
    // The slide lasts 800 ms and the keys come at 100 ms. The assertion on is_changing() keeps the
    // test from passing merely because the change was already over.
    l->engine->scenes().go_to(WORDS_SCENE, {eng::Effect::SlideLeft, 800});
    l->driver->advance(100);
    ASSERT_TRUE(l->engine->scenes().is_changing());
    for (const char* key : {"escape", "return"}) EXPECT_FALSE(l->engine->send_key(key)) << key;
  }
  {
    SCOPED_TRACE("escape while a finger is down on the settings panel");
    auto l = launch_menu();
    sg::show_settings();
    l->driver->advance(600);
    l->driver->touch("began", 5, 5);  // on the dimmer beside the panel
    EXPECT_FALSE(l->engine->send_key("escape"));
    l->driver->touch("ended", 5, 5);
    l->driver->advance(600);
    // The panel is still open 600 ms after the finger lifts, so the refused key was not kept for
    // later.
    EXPECT_EQ(panel_alpha(), 1);
  }
  {
    SCOPED_TRACE("return once the result box lies over the home dialog's place");
    auto l = launch_menu();
    enter_words(*l);
    auto* g = words_game(*l);
    // pass_word_round() is called directly, without the dialog, and only once the game has
    // unlocked. Three rounds end the game, which is why 3 passes and 1 win are expected below.
    for (int round = 1; round <= 3; ++round) {
      while (g->is_locked()) l->driver->advance(100);
      g->pass_word_round();
    }
    // This tap falls in the gap before the result box appears, so a home dialog and the box
    // compete for the same place when Return is sent.
    tap_centre(*l, *sg::child_named(*g->front(), "home_button"));  // between the last word and the box
    l->driver->advance(4000);
    ASSERT_TRUE(sg::child_named(*g->front(), "winbox_front"));
    l->engine->send_key("return");
    l->driver->advance(1500);
    EXPECT_EQ(l->current(), WORDS_SCENE) << "neither the dialog's \"yes\" nor a button of the box was taken";
    EXPECT_EQ(g->num_passes(), 3);
    EXPECT_EQ(g->num_do_win(), 1);
  }
  {
    SCOPED_TRACE("the help page a game opens on its first play, over its pass dialog's place");
    auto l = std::make_unique<Launch>(960, 640, sgtest::played_storage(5, true, true));
    l->at(4000);
    // Without its play count, "words" looks like a game never played, and entering it opens the
    // help page. The erase must come before enter_words; elsewhere the stored counts keep that
    // page away.
    sg::update_general(l->app->storage(), [](nlohmann::json& g) { g["num_plays_per_game"].erase("words"); });
    enter_words(*l);
    ASSERT_EQ(l->engine->scenes().overlay_name(), sg::INSTRUCTIONS_SCENE);
    EXPECT_FALSE(l->engine->send_key("return")) << "the help page has no default button";
    EXPECT_TRUE(l->engine->send_key("escape"));
    l->driver->advance(1500);
    EXPECT_EQ(l->engine->scenes().overlay_name(), "");
    EXPECT_EQ(l->current(), WORDS_SCENE);
    // Escape closed the help page alone. A count of 0 shows that neither key reached the pass
    // dialog's buttons underneath.
    EXPECT_EQ(words_game(*l)->num_passes(), 0);
  }
}

}  // namespace
