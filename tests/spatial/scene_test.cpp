// The spatial game scene on the headless backend, played through taps.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "spatial_fixture.h"

namespace spatialtest {
namespace {

// Where one choice is expected to stand. Tiles are matched to places by letter, because the right
// picture comes first in the tile list whatever letter it carries, so list order says nothing
// about position.
struct Place {
  char letter;
  double x, y;
};

TEST(SpatialScene, ChoicesStandAtTheirPlacesWithTheirLettersAtEveryLevel) {
  struct Case {
    int level;
    std::vector<Place> places;
  };
  // Neighbouring places are 90 apart and the row is centred on CX, so four choices start at CX -
  // 135 (one and a half steps) and five at CX - 180. The y values alternate between CY + 40 and CY
  // + 70, and the outer choices of a three-choice row are the lower ones.
  const Case cases[] = {
      {1, {{'a', sg::CX - 90, sg::CY + 70}, {'b', sg::CX, sg::CY + 40}, {'c', sg::CX + 90, sg::CY + 70}}},
      {4,
       {{'a', sg::CX - 135, sg::CY + 40},
        {'b', sg::CX - 45, sg::CY + 70},
        {'c', sg::CX + 45, sg::CY + 40},
        {'d', sg::CX + 135, sg::CY + 70}}},
      {5,
       {{'a', sg::CX - 180, sg::CY + 40},
        {'b', sg::CX - 90, sg::CY + 70},
        {'c', sg::CX, sg::CY + 40},
        {'d', sg::CX + 90, sg::CY + 70},
        {'e', sg::CX + 180, sg::CY + 40}}},
      {8, {{'a', sg::CX - 90, sg::CY + 70}, {'b', sg::CX, sg::CY + 40}, {'c', sg::CX + 90, sg::CY + 70}}},
      {10,
       {{'a', sg::CX - 180, sg::CY + 40},
        {'b', sg::CX - 90, sg::CY + 70},
        {'c', sg::CX, sg::CY + 40},
        {'d', sg::CX + 90, sg::CY + 70},
        {'e', sg::CX + 180, sg::CY + 40}}},
  };
  // One app serves every round. enter() removes the previous game scene and reseeds the random
  // source, so each level and seed gets a board of its own, and pointers into the old board must
  // not be used after the next enter().
  Spatial s;
  for (const Case& c : cases)
    for (uint64_t seed : {3, 4, 5}) {
      s.enter(c.level, seed);
      auto* g = s.game();
      ASSERT_TRUE(g);
      auto& tiles = g->tiles();
      // This has to be an ASSERT: it ends the test before front() could be called on an empty
      // list.
      ASSERT_EQ(tiles.size(), c.places.size()) << "level " << c.level;
      EXPECT_TRUE(tiles.front().right) << "the right picture is built first";
      std::set<char> seen;
      for (auto& t : tiles) {
        // Comparing addresses makes this hold for exactly one tile, the first in the list; a
        // second right picture would fail here.
        EXPECT_EQ(t.right, &t == &tiles.front());
        EXPECT_FALSE(t.tapped);
        seen.insert(t.ltr);
        const Place* p = nullptr;
        for (const Place& q : c.places)
          if (q.letter == t.ltr) p = &q;
        ASSERT_TRUE(p) << t.ltr;
        EXPECT_DOUBLE_EQ(t.group->x, p->x) << "level " << c.level << " " << t.ltr;
        EXPECT_DOUBLE_EQ(t.group->y, p->y) << "level " << c.level << " " << t.ltr;
        // The picture: its shadow, then the twelve facelets in stacking order, then the label.
        ASSERT_EQ(t.facelets.size(), 12u);
        EXPECT_EQ(t.group->index_of(t.shadow.get()), 0);
        for (size_t k = 0; k < 12; ++k) {
          // Slots are numbered from 1, which is why the box lookup below subtracts 1. The child
          // index is k + 1 because the shadow already takes index 0, so facelet 0 is child 1 and
          // facelet 11 is child 12.
          const int slot = sg::CUBE_STACK_ORDER[k];
          EXPECT_EQ(t.facelets[k]->path, sg::cube_facelet_image(slot, sg::slot_color(t.choice.coloring, t.choice.view, slot)));
          EXPECT_EQ(t.group->index_of(t.facelets[k].get()), static_cast<int>(k) + 1);
          // The image's part that holds the facelet, where the whole 100 x 100 image would
          // put it: centred on the picture.
          const auto& box = sg::CUBE_SLOT_BOXES[static_cast<size_t>(slot - 1)];
          ASSERT_TRUE(t.facelets[k]->source);
          EXPECT_DOUBLE_EQ(t.facelets[k]->source->xMin, box.x0);
          // A facelet's x and y are its centre, so half its size is taken off to get the left and
          // top edges. Boxes are measured from the corner of the 100 x 100 image and the group's
          // origin is its middle, hence the 50: a box starting at 20 must have its left edge at
          // -30.
          EXPECT_DOUBLE_EQ(t.facelets[k]->x - t.facelets[k]->w / 2, box.x0 - 50.0);
          EXPECT_DOUBLE_EQ(t.facelets[k]->y - t.facelets[k]->h / 2, box.y0 - 50.0);
          EXPECT_DOUBLE_EQ(t.facelets[k]->x + t.facelets[k]->w / 2, box.x1 - 50.0);
          EXPECT_DOUBLE_EQ(t.facelets[k]->y + t.facelets[k]->h / 2, box.y1 - 50.0);
        }
        EXPECT_DOUBLE_EQ(t.tile->y, 64);
        EXPECT_EQ(t.tile_sprite->sequence(), std::string(1, t.ltr) + "_right");
        // Each letter advances the sheet by two frames: a gives 1, b gives 3 and e gives 9.
        EXPECT_EQ(t.tile_sprite->sheet_frame(), 2 * (t.ltr - 'a') + 1) << "the letter shows";
        EXPECT_FALSE(t.tile_sprite->is_playing());
        EXPECT_EQ(t.shad->sheet_frame(), 33);
      }
      // Every letter seen was found among the places, so an equal count means that no two tiles
      // share a letter and no place is left empty.
      EXPECT_EQ(seen.size(), c.places.size());
      // The right letter differs between rounds; the level's style and net hold.
      EXPECT_EQ(g->setup().style, c.level <= 5 ? sg::CubeStyle::solid : sg::CubeStyle::multi);
      if (c.level == 1) {
        EXPECT_EQ(g->setup().net, 1);
      }
    }
}

TEST(SpatialScene, TheRightLetterIsSpreadOverThePlaces) {
  Spatial s;
  // Only the number of distinct letters is checked, not how evenly they fall. The seeds are fixed,
  // so the outcome is the same on each run.
  std::map<char, int> right;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    s.enter(1, seed);
    right[s.right_tile()->ltr]++;
  }
  EXPECT_EQ(right.size(), 3u) << "a, b and c each come up";
}

TEST(SpatialScene, NetIsDrawnAndRisesBetween800And1600) {
  Spatial s;
  for (int level : {1, 10}) {
    // enter() returns the clock as it was before the one frame it runs. Adding FRAME gives the
    // time after that frame, from which the offsets below are counted.
    const double t0 = s.enter(level, 12) + FRAME;
    auto* g = s.game();
    const int net = g->round().net;
    eng::Group* sq = g->squares();
    ASSERT_TRUE(sq);
    EXPECT_DOUBLE_EQ(sq->x, sg::CX - 130);
    EXPECT_DOUBLE_EQ(sq->y, 40);
    int squares = 0, strips = 0;
    for (const auto& c : sq->children()) {
      if (auto r = std::dynamic_pointer_cast<eng::Rect>(c)) {
        ++squares;
        // The last character of a square's name is its key: it selects the cell in the net and,
        // counted from 'A', the entry in the coloring.
        const char f = r->name.back();
        const auto cell = sg::net_cell(net, f);
        EXPECT_DOUBLE_EQ(r->x, 20.0 * cell[0]);
        EXPECT_DOUBLE_EQ(r->y, 20.0 * cell[1]);
        EXPECT_DOUBLE_EQ(r->w, 20);
        const auto& col = sg::CUBE_COLORS[static_cast<size_t>(g->round().coloring[static_cast<size_t>(f - 'A')])];
        // The net is drawn at 88% of the cube colour's brightness, so a channel of 0.5 comes out
        // as 0.44.
        EXPECT_NEAR(r->fill->r, 0.88 * col.r, 1e-9);
        EXPECT_NEAR(r->fill->g, 0.88 * col.g, 1e-9);
        EXPECT_NEAR(r->fill->b, 0.88 * col.b, 1e-9);
      } else if (auto i = std::dynamic_pointer_cast<eng::Image>(c)) {
        ++strips;
        EXPECT_EQ(i->path, sg::CUBE_FOLD_SHADING);
        EXPECT_DOUBLE_EQ(i->w, 40);
        EXPECT_DOUBLE_EQ(i->h, 10);
        EXPECT_DOUBLE_EQ(i->alpha, 0.1);
      }
    }
    // The loop checks only the children it recognises, so these totals are what catch a missing
    // square or strip.
    EXPECT_EQ(squares, 24);
    EXPECT_EQ(strips, net == 1 ? 4 : 5);
    eng::Sprite* sh = g->net_shadow();
    EXPECT_EQ(sh->sheet.path, sg::cube_net_shadow_sheet(net));
    EXPECT_DOUBLE_EQ(sh->x, sg::CX - 130 + (net == 1 ? 70 : 68));
    EXPECT_DOUBLE_EQ(sh->y, 44);
    EXPECT_EQ(sh->sheet_frame(), 1);
    EXPECT_FALSE(sh->is_playing());
    // The pictures are there from the start.
    EXPECT_FALSE(g->tiles().empty());
    s.at(t0, 790);
    EXPECT_DOUBLE_EQ(sq->y, 40);
    // Halfway between 800 and 1600, so the net should be halfway from 40 to 20. At an even speed
    // it moves 0.025 per ms, which makes the 0.8 tolerance worth about 32 ms, or two frames.
    s.at(t0, 1200);
    EXPECT_NEAR(sq->y, 30, 0.8);
    EXPECT_TRUE(sh->is_playing());
    EXPECT_EQ(sh->sequence(), "run");
    s.at(t0, 1610);
    EXPECT_DOUBLE_EQ(sq->y, 20);
    s.at(t0, 1700);
    EXPECT_FALSE(sh->is_playing());
    EXPECT_EQ(sh->sheet_frame(), 10);
  }
}

TEST(SpatialScene, WrongTapCountsOneErrorAndUnlocksAfter500) {
  Spatial s;
  s.enter(1, 21);
  auto* g = s.game();
  auto wrong = s.wrong_tiles();
  ASSERT_EQ(wrong.size(), 2u);
  sg::CubeTile* right = s.right_tile();
  // The play count runs for the whole life of the app, so later checks compare against this
  // starting value.
  const int sounds = s.plays_of(sg::CUBE_TILE_SOUND);
  s.tap_choice(*wrong[0]);
  // Read after the tap, so the offsets below count from the moment the tap has been handled. at()
  // only moves the clock forward, so offsets from one start must be given in rising order.
  const double t = s.engine->now_ms();
  EXPECT_EQ(g->num_errors(), 1);
  EXPECT_TRUE(g->is_locked());
  EXPECT_TRUE(wrong[0]->tapped);
  EXPECT_EQ(wrong[0]->tile_sprite->sequence(), std::string(1, wrong[0]->ltr) + "_wrong");
  EXPECT_TRUE(wrong[0]->tile_sprite->is_playing());
  EXPECT_TRUE(wrong[0]->shad->is_playing());
  EXPECT_EQ(s.plays_of(sg::CUBE_TILE_SOUND), sounds + 1);
  // Within the 500 ms, a tap on any picture (the right one too) is ignored.
  s.at(t, 250);
  // The right picture is tried first: if the lock let it through, the game would be won instead of
  // merely counting another error.
  s.tap_choice(*right);
  s.tap_choice(*wrong[1]);
  EXPECT_FALSE(right->tapped);
  EXPECT_FALSE(wrong[1]->tapped);
  EXPECT_EQ(g->num_errors(), 1);
  s.at(t, 490);
  EXPECT_TRUE(g->is_locked());
  s.at(t, 510);
  EXPECT_FALSE(g->is_locked());
  // The marked picture ends on its wrong mark and counts no more.
  EXPECT_EQ(wrong[0]->tile_sprite->sheet_frame(), 32);
  EXPECT_EQ(wrong[0]->shad->sheet_frame(), 42);
  s.tap_choice(*wrong[0]);
  EXPECT_EQ(g->num_errors(), 1);
  EXPECT_FALSE(g->is_locked());
  EXPECT_EQ(s.plays_of(sg::CUBE_TILE_SOUND), sounds + 1);
}

TEST(SpatialScene, RightTapLocksChimesAt500AndCallsDoWinAt1300) {
  struct Case {
    int wrong_taps;
    const char* line;
  };
  const Case cases[] = {{0, "you got it first time!"}, {1, "you made one error"}, {2, "you made two errors"}};
  for (const Case& c : cases) {
    // A new app for each case, since the chime counts below are absolute and must start from zero.
    Spatial s;
    s.enter(1, 30 + static_cast<uint64_t>(c.wrong_taps));
    auto* g = s.game();
    auto wrong = s.wrong_tiles();
    for (int k = 0; k < c.wrong_taps; ++k) {
      s.tap_choice(*wrong[static_cast<size_t>(k)]);
      // Outlasts the 500 ms lock of a wrong tap. With a shorter wait the next tap would be ignored
      // and the error count would fall short.
      s.driver->advance(520);
    }
    sg::CubeTile* right = s.right_tile();
    s.tap_choice(*right);
    const double t = s.engine->now_ms();
    EXPECT_TRUE(g->is_locked());
    EXPECT_TRUE(right->tapped);
    EXPECT_EQ(right->tile_sprite->sequence(), std::string(1, right->ltr) + "_right");
    EXPECT_TRUE(right->tile_sprite->is_playing());
    EXPECT_EQ(s.plays_of(sg::CUBE_SUCCESS), 0);
    s.at(t, 490);
    EXPECT_EQ(s.plays_of(sg::CUBE_SUCCESS), 0);
    s.at(t, 510);
    EXPECT_EQ(s.plays_of(sg::CUBE_SUCCESS), 1);
    EXPECT_EQ(right->tile_sprite->sheet_frame(), 22) << "the right mark";
    // Taps on the other pictures now do nothing; the lock stays on.
    for (auto* w : wrong)
      if (!w->tapped) {
        s.tap_choice(*w);
        EXPECT_FALSE(w->tapped);
      }
    EXPECT_EQ(g->num_errors(), c.wrong_taps);
    s.at(t, 1290);
    EXPECT_EQ(g->num_wins(), 0);
    EXPECT_FALSE(s.in_front("winbox_front"));
    s.at(t, 1310);
    EXPECT_EQ(g->num_wins(), 1);
    ASSERT_TRUE(s.in_front("winbox_front"));
    s.driver->advance(300);
    EXPECT_EQ(s.text_of("winbox_result"), c.line);
    EXPECT_TRUE(g->is_locked());
    // Long enough for a repeated win or chime to show up; both counts must stay at one.
    s.driver->advance(3000);
    EXPECT_EQ(g->num_wins(), 1);
    EXPECT_EQ(s.plays_of(sg::CUBE_SUCCESS), 1);
  }
}

// Both rounds run in the same app, so the streak stored by the first is what the second has to
// reset.
TEST(SpatialScene, TheErrorCountReachesTheBadgeFile) {
  Spatial s;
  // A first-time answer at level 2 (bronze) counts up the bronze streak ...
  s.enter(2, 8);
  s.tap_choice(*s.right_tile());
  // The result comes 1300 ms after the right tap; the other 300 give the box time to appear before
  // its text is read.
  s.driver->advance(1300 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you got it first time!");
  EXPECT_EQ(s.file(sg::BADGES_FILE)["spatial_count"], json::array({1, 0, 0}));
  // ... and three errors before the right answer reset it.
  s.enter(2, 9);
  auto wrong = s.wrong_tiles();
  ASSERT_EQ(wrong.size(), 3u);
  for (auto* w : wrong) {
    s.tap_choice(*w);
    // Each wait lets the lock run out, so all three wrong taps count.
    s.driver->advance(520);
  }
  EXPECT_EQ(s.game()->num_errors(), 3);
  s.tap_choice(*s.right_tile());
  s.driver->advance(1300 + 300);
  EXPECT_EQ(s.text_of("winbox_result"), "you made three errors");
  EXPECT_EQ(s.file(sg::BADGES_FILE)["spatial_count"], json::array({0, 0, 0}));
}

TEST(SpatialScene, PassResolvesEveryPictureAndEndsAt2000Once) {
  Spatial s;
  // A first-time answer at level 5 (silver) starts a streak that the pass must reset.
  s.enter(5, 43);
  s.tap_choice(*s.right_tile());
  s.driver->advance(1300 + 300);
  // Makes sure there is a streak to lose; without it the zeros checked at the end would prove
  // nothing about the pass.
  ASSERT_EQ(s.file(sg::BADGES_FILE)["spatial_count"], json::array({0, 1, 0}));
  s.enter(5, 44);
  // Fetched only after the second enter(), which removed the scene of the first round.
  auto* g = s.game();
  auto pass = s.in_front("pass_button");
  ASSERT_TRUE(pass);
  const int sounds = s.plays_of(sg::CUBE_TILE_SOUND);
  s.tap(pass);
  const double t = s.engine->now_ms();
  EXPECT_TRUE(g->is_locked());
  EXPECT_TRUE(g->is_finished());
  for (auto& tile : g->tiles()) {
    EXPECT_TRUE(tile.tapped);
    EXPECT_EQ(tile.tile_sprite->sequence(), std::string(1, tile.ltr) + (tile.right ? "_right" : "_wrong"));
    EXPECT_TRUE(tile.tile_sprite->is_playing());
  }
  // A pass marks every picture and each plays its own sound, so five pictures at this level add
  // five plays.
  EXPECT_EQ(s.plays_of(sg::CUBE_TILE_SOUND), sounds + static_cast<int>(g->tiles().size()));
  // A second pass once the button has unlocked, and taps on the pictures, change nothing.
  s.at(t, 510);
  // Two, because the chime from the first round is still in the count.
  EXPECT_EQ(s.plays_of(sg::CUBE_SUCCESS), 2) << "the right picture's chime";
  s.at(t, 1100);
  s.tap(pass);
  for (auto& tile : g->tiles()) s.tap_choice(tile);
  EXPECT_EQ(s.plays_of(sg::CUBE_TILE_SOUND), sounds + static_cast<int>(g->tiles().size()));
  s.at(t, 1310);
  // A right tap would have brought the result at 1300. A pass marks the right picture too, but its
  // result must wait until 2000.
  EXPECT_EQ(g->num_wins(), 0) << "the pass starts no result of the right picture's";
  s.at(t, 1990);
  EXPECT_EQ(g->num_wins(), 0);
  s.at(t, 2010);
  EXPECT_EQ(g->num_wins(), 1);
  s.driver->advance(300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
  EXPECT_EQ(s.file(sg::BADGES_FILE)["spatial_count"], json::array({0, 0, 0})) << "the pass resets the streak";
  auto& alerts = *std::static_pointer_cast<FakeAlerts>(s.services.alerts);
  EXPECT_TRUE(alerts.shown.empty()) << "no missing-counter alert after a pass";
  s.driver->advance(4000);
  EXPECT_EQ(g->num_wins(), 1);
  EXPECT_EQ(s.plays_of(sg::CUBE_SUCCESS), 2);
}

// Two timers overlap here: the wrong tap's unlock at 500 ms and the pass made about 100 ms after
// that tap. The unlock must not reopen a finished game.
TEST(SpatialScene, PassDuringAWrongTapsLockKeepsItsMarkAndTheLockForGood) {
  Spatial s;
  s.enter(2, 45);
  auto* g = s.game();
  auto wrong = s.wrong_tiles();
  s.tap_choice(*wrong[0]);
  s.driver->advance(100);
  s.tap(s.in_front("pass_button"));
  const double t = s.engine->now_ms();
  EXPECT_EQ(wrong[0]->tile_sprite->sequence(), std::string(1, wrong[0]->ltr) + "_wrong");
  for (auto& tile : g->tiles()) EXPECT_TRUE(tile.tapped);
  s.at(t, 600);  // past the wrong tap's unlock
  EXPECT_TRUE(g->is_locked());
  s.at(t, 2010);
  EXPECT_EQ(g->num_wins(), 1);
  s.driver->advance(300);
  EXPECT_EQ(s.text_of("winbox_result"), "you passed on the game");
}

// Tries a pass early in the wait for the result and again just before it. Neither may mark
// pictures or change the result line.
TEST(SpatialScene, PassAfterTheRightTapDoesNothing) {
  Spatial s;
  s.enter(1, 46);
  auto* g = s.game();
  s.tap_choice(*s.right_tile());
  const double t = s.engine->now_ms();
  s.driver->advance(200);
  s.tap(s.in_front("pass_button"));
  for (auto* w : s.wrong_tiles()) EXPECT_FALSE(w->tapped) << "not marked by a late pass";
  s.at(t, 1250);
  s.tap(s.in_front("pass_button"));
  s.at(t, 1310);
  EXPECT_EQ(g->num_wins(), 1);
  // A pass accepted at 1250 would end about 2000 ms later, near 3250. This wait runs to about
  // 4310, so a second win would be seen.
  s.driver->advance(3000);
  EXPECT_EQ(g->num_wins(), 1);
  EXPECT_EQ(s.plays_of(sg::CUBE_SUCCESS), 1);
  EXPECT_EQ(s.text_of("winbox_result"), "you got it first time!");
}

TEST(SpatialScene, PassWithConfirmationRunsAfterYes) {
  Spatial s(480, 320, played_storage(/*confirm_pass=*/true));
  s.enter(1, 2);
  auto* g = s.game();
  s.driver->advance(500);
  s.tap(s.in_front("pass_button"));
  // With confirmation on, the button only opens the question; the game is finished by the tap on
  // yes.
  EXPECT_FALSE(g->is_finished());
  EXPECT_EQ(s.text_of("areyousure_line1"), "pass this round");
  s.driver->advance(100);
  s.tap(s.in_front("yes"));
  EXPECT_TRUE(g->is_finished());
  s.driver->advance(2100);
  EXPECT_EQ(g->num_wins(), 1);
}

// With confirm_pass on, pass or home tapped between the right answer and the result box
// asks nothing: no dialog stands over the board, before or after the box.
TEST(SpatialScene, NoDialogBetweenTheRightTapAndTheResultBox) {
  for (const char* button : {"pass_button", "home_button"}) {
    // Names the button in any failure message, since both passes of the loop run the same checks.
    SCOPED_TRACE(button);
    Spatial s(480, 320, played_storage(/*confirm_pass=*/true));
    s.enter(1, 2);
    s.driver->advance(500);
    s.tap_choice(*s.right_tile());
    s.driver->advance(600);
    s.tap(s.in_front(button));
    // The dialog's group exists even when it is not showing, so the test reads its alpha instead
    // of checking that it is absent.
    EXPECT_EQ(s.in_front("areyousure_front")->alpha, 0);
    // With the 600 ms before it this makes 1600, past the result at 1300, so the dialog is checked
    // again with the box up.
    s.driver->advance(1000);
    ASSERT_EQ(s.game()->num_wins(), 1);
    EXPECT_EQ(s.in_front("areyousure_front")->alpha, 0);
    EXPECT_EQ(s.text_of("winbox_result"), "you got it first time!");
  }
}

TEST(SpatialScene, LeavingMidAnimationCancelsEverything) {
  Spatial s;
  for (int when : {0, 1}) {
    s.enter(1, 3);
    if (when == 0)
      s.tap_choice(*s.right_tile());
    else
      s.tap(s.in_front("pass_button"));
    s.driver->advance(100);  // the marks are playing, the net is rising
    s.tap(s.in_front("home_button"));
    // Longer than any of the pending steps: the chime at 500, the result at 1300 and the end of a
    // pass at 2000.
    s.driver->advance(3000);
    EXPECT_EQ(s.engine->scenes().current_name(), "mainmenu");
    EXPECT_FALSE(s.engine->scenes().get(sg::CUBE_SCENE)) << "the menu removes the game";
    // Both rounds share one app, so zero covers the right tap and the pass alike.
    EXPECT_EQ(s.plays_of(sg::CUBE_SUCCESS), 0) << "the chime was cancelled";
  }
}

TEST(SpatialScene, TheLevelComesFromTheWorkoutInAWorkout) {
  Spatial s;
  // The practice level is set to 1 as a decoy. set_level with workout writes only the workout
  // level, so a game reading the wrong setting would show level 1 and three pictures.
  sg::update_game(s.app->storage(), [](json& g) { g["pr_diff"]["spatial"] = 1; });
  s.set_level(10, /*workout=*/true);
  // enter() can't be used here: it sets a practice level and clears the workout.
  s.app->rng = std::make_unique<sg::SeededRandom>(5);
  s.engine->scenes().go_to(sg::CUBE_SCENE);
  s.driver->advance(FRAME);
  ASSERT_TRUE(s.game());
  EXPECT_EQ(s.game()->setup().level, 10);
  EXPECT_EQ(s.game()->tiles().size(), 5u);
}

TEST(SpatialScene, ABadLevelInTheSettingsFileStillGivesABoard) {
  Spatial s;
  for (int bad : {0, -3, 11, 99}) {
    sg::update_game(s.app->storage(), [bad](json& g) { g["pr_diff"]["spatial"] = bad; });
    // With no workout under way the game takes its level from the practice setting just written.
    s.app->scene_state.workout.clear();
    // The old game has to be removed first, so that the next one is built from the new setting. On
    // the first pass there is none and this does nothing.
    s.leave();
    s.engine->scenes().go_to(sg::CUBE_SCENE);
    s.driver->advance(FRAME);
    ASSERT_TRUE(s.game()) << bad;
    EXPECT_GE(s.game()->setup().level, 1);
    EXPECT_LE(s.game()->setup().level, 10);
    // Three is the smallest number of choices in the places table above. Which valid level a bad
    // value turns into is left open.
    EXPECT_GE(s.game()->tiles().size(), 3u) << bad;
  }
}

}  // namespace
}  // namespace spatialtest
