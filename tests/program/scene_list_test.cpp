// The scene list: every way into a game (a tile, a workout, a replay) leads to that game's
// own scene, and a name with no scene leads nowhere harmful.
#include <gtest/gtest.h>

#include <string>

#include "app/catalog.h"
#include "engine/log.h"
#include "program/scenes.h"
#include "tests/support/app_launch.h"

namespace {

using nlohmann::json;

// Each test gets its own headless app, launched in SetUp and shut down in TearDown. Tests change
// scene through go() and then compare what the app leaves behind: the current scene's name, the
// analytics screens, the stored play counts and the log.
class SceneList : public ::testing::Test, public sgtest::HeadlessApp {
 protected:
  void SetUp() override { launch(480, 320, sgtest::played_storage(3, true, false), {}); }
  void TearDown() override { shut_down(); }

  // Lets the change settle and runs 100 ms more before returning, so callers can check the scene
  // straight away.
  void go(const std::string& scene, const json& params = json::object()) {
    eng::SceneOptions o;
    o.params = params;
    engine->scenes().go_to(scene, o);
    settle();
    engine->advance(100);
  }
  // A game with no entry yet counts as 0, so a first play still reads as one more than before.
  int plays_of_game(const std::string& game) {
    return file(sg::GENERAL_FILE)["num_plays_per_game"].value(game, 0);
  }
};

TEST_F(SceneList, EveryGameNameLeadsToThatGamesOwnScene) {
  ASSERT_EQ(sg::ALL_GAMES.size(), 11u);
  for (const auto& game : sg::ALL_GAMES) {
    const std::string scene = sg::WO_MAP.at(game);
    ASSERT_TRUE(engine->scenes().is_registered(scene)) << game;
    // Taken before entering, because the test checks the increase and not an absolute count.
    const int before = plays_of_game(game);
    // Without this, the screen left by the previous game would satisfy the emptiness check below.
    analytics().screens.clear();
    go(scene);
    EXPECT_EQ(engine->scenes().current_name(), scene) << game;
    // The scene that answers to the name is the game itself: it enters as that game.
    ASSERT_FALSE(analytics().screens.empty()) << game;
    EXPECT_EQ(analytics().screens.back(), game);
    EXPECT_EQ(plays_of_game(game), before + 1) << game;
    go("mainmenu");
    EXPECT_EQ(engine->scenes().current_name(), "mainmenu") << game;
  }
}

TEST_F(SceneList, TheReplayOfEveryGameEntersItAgain) {
  for (const auto& game : sg::ALL_GAMES) {
    go("fakescreen", json{{"gamename", game}});
    // The test never names the target scene itself; fakescreen has to move on to it within this
    // time.
    engine->advance(3000);
    settle();
    EXPECT_EQ(engine->scenes().current_name(), sg::WO_MAP.at(game)) << game;
    go("mainmenu");
  }
}

TEST_F(SceneList, NamesWithoutAScene) {
  struct Case {
    std::string what;
    std::string scene;
    json params;
  };
  const Case cases[] = {
      {"a scene name nobody registered", "gamescreen_chess", json::object()},
      {"the old stand-in's name", "placeholder", json::object()},
      {"a replay of a game outside the eleven", "fakescreen", json{{"gamename", "chess"}}},
      {"a replay with no game", "fakescreen", json::object()},
  };
  for (const auto& c : cases) {
    // The result is dropped on purpose, so that the log read further down belongs to this case
    // alone.
    eng::take_log_capture();
    go(c.scene, c.params);
    engine->advance(3000);
    settle();
    EXPECT_EQ(engine->scenes().current_name(), "mainmenu") << c.what;
    const std::string log = eng::take_log_capture();
    // The message depends on where the lookup fails: fakescreen opens and then finds no game,
    // while "gamescreen_chess" fails as a scene name and is quoted in the log.
    if (c.scene == "fakescreen")
      EXPECT_NE(log.find("fakescreen: no game scene for"), std::string::npos) << c.what;
    else
      EXPECT_NE(log.find("No scene named \"" + c.scene + "\""), std::string::npos) << c.what;
  }
}

}  // namespace
