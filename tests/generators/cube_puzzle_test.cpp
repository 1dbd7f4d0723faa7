/*
 * Checks the cube puzzle generator, from the letters shown in a single corner view up to complete
 * rounds with one right picture and several wrong ones. The tests of count_matching_views come
 * before the round tests, which rely on it to judge that a right picture fits one view and a wrong
 * picture fits none. Seeded sources give repeatable variety, while scripted and constant ones
 * force a chosen path. Rounds can write to the engine log, so tests that make them empty the log
 * capture, and the test that counts messages also empties it beforehand.
 */
#include "games/cube_puzzle.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/log.h"
#include "tests/generators/constant_random.h"

namespace sg {
namespace {

std::string as_text(const CubeView& v) { return std::string(v.begin(), v.end()); }

CubeColoring one_color(int color) {
  CubeColoring c{};
  c.fill(color);
  return c;
}

// The search resumes one character after each hit, so it counts occurrences of the text anywhere
// in the log, not whole lines.
size_t count_lines(const std::string& log, const std::string& line) {
  size_t n = 0;
  for (size_t pos = log.find(line); pos != std::string::npos; pos = log.find(line, pos + 1)) ++n;
  return n;
}

// Rotations 3 and 1 of the same corner hold the same twelve letters in groups of four. The groups
// change place and turn: A to D come last as DCBA in the first row and in the middle as CADB in
// the second.
TEST(CornerView, KnownPictures) {
  struct Case {
    int net, corner, rotation;
    const char* slots;
  };
  const Case cases[] = {
      {1, 3, 3, "TSLKRQJIDCBA"},
      {1, 3, 1, "QIRJCADBKLST"},
      {2, 1, 3, "CADBWUXVEFMN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(as_text(corner_view(c.net, c.corner, c.rotation)), c.slots)
        << "net " << c.net << " corner " << c.corner << " rotation " << c.rotation;
}

// A set of twelve means that no facelet is shown twice. With four facelets to a face, twelve of
// them on three faces also means that each visible face is seen whole.
TEST(CornerView, EveryViewShowsTwelveDifferentFaceletsOfThreeFaces) {
  for (int net = 1; net <= 2; ++net)
    for (int corner = 1; corner <= 8; ++corner)
      for (int rotation = 1; rotation <= 3; ++rotation) {
        CubeView v = corner_view(net, corner, rotation);
        EXPECT_EQ(std::set<char>(v.begin(), v.end()).size(), 12u);
        std::set<int> faces;
        for (char f : v) faces.insert(cube_face_of(f));
        EXPECT_EQ(faces.size(), 3u);
      }
}

// When all facelets share a color, no view can be told from another, so the count reaches its
// maximum of 8 corners * 3 rotations = 24.
TEST(CountMatchingViews, OneColourCubeMatchesEveryView) {
  for (int net = 1; net <= 2; ++net)
    for (int color = 0; color < CUBE_PALETTE_SIZE; ++color)
      for (int corner = 1; corner <= 8; ++corner)
        for (int rotation = 1; rotation <= 3; ++rotation)
          EXPECT_EQ(count_matching_views(net, one_color(color), one_color(color), corner_view(net, corner, rotation)), 24);
}

TEST(CountMatchingViews, RotationsOfACornerScoreTheSame) {
  SeededRandom rng(7);
  for (int trial = 0; trial < 50; ++trial) {
    CubeStyle style = trial % 2 ? CubeStyle::multi : CubeStyle::solid;
    CubeColoring c = random_coloring(style, rng);
    for (int net = 1; net <= 2; ++net)
      for (int corner = 1; corner <= 8; ++corner) {
        int first = count_matching_views(net, c, c, corner_view(net, corner, 1));
        // The picture was taken from this very coloring, so it must match at least its own view.
        // Turning the picture must not change how many views it matches, which the next two lines
        // check.
        EXPECT_GE(first, 1);
        EXPECT_EQ(count_matching_views(net, c, c, corner_view(net, corner, 2)), first);
        EXPECT_EQ(count_matching_views(net, c, c, corner_view(net, corner, 3)), first);
      }
  }
}

// A solid cube must use the whole palette, and each facelet is compared with the first one of its
// face to show that the face has a single color.
TEST(RandomColoring, SolidUsesAllFourColoursFaceByFace) {
  SeededRandom rng(11);
  for (int trial = 0; trial < 200; ++trial) {
    CubeColoring c = random_coloring(CubeStyle::solid, rng);
    std::set<int> used(c.begin(), c.end());
    EXPECT_EQ(used.size(), 4u);
    for (const auto& face : CUBE_FACES)
      for (char f : face) EXPECT_EQ(c[static_cast<size_t>(f - 'A')], c[static_cast<size_t>(face[0] - 'A')]);
  }
}

TEST(MakeDistractor, StartsFromOppositeFaceletsExchanged) {
  SeededRandom seeded(5);
  for (int net = 1; net <= 2; ++net) {
    CubeColoring truth = random_coloring(CubeStyle::multi, seeded);
    // Solid style with every coin above one half: no face exchanges follow.
    ScriptedRandom rng({}, std::vector<double>(10, 0.99));
    CubeColoring c = make_distractor(net, truth, CubeStyle::solid, rng);
    // The table is indexed by net minus one, and a letter becomes a color index by subtracting
    // 'A'. Both directions are checked, so copying one side over the other instead of exchanging
    // them would fail.
    for (const auto& pair : OPPOSITE_FACELETS[static_cast<size_t>(net - 1)]) {
      EXPECT_EQ(c[static_cast<size_t>(pair[0] - 'A')], truth[static_cast<size_t>(pair[1] - 'A')]);
      EXPECT_EQ(c[static_cast<size_t>(pair[1] - 'A')], truth[static_cast<size_t>(pair[0] - 'A')]);
    }
  }
  // The pairs named for each net.
  EXPECT_EQ(OPPOSITE_FACELETS[0][0][0], 'A');
  EXPECT_EQ(OPPOSITE_FACELETS[0][0][1], 'W');
  EXPECT_EQ(OPPOSITE_FACELETS[1][11][0], 'A');
  EXPECT_EQ(OPPOSITE_FACELETS[1][11][1], 'R');
}

// The four facelets of the face get different colors, so each can be traced: A, B, D, C hold 0, 1,
// 2, 3 in order round the face. After one place A, B, D, C hold 1, 2, 3, 0. These have to be read
// from truth, not from the copy with opposite facelets exchanged.
TEST(MakeDistractor, FaceTurnReadsTrueColours) {
  CubeColoring truth{};
  for (int i = 0; i < CUBE_FACELETS; ++i) truth[static_cast<size_t>(i)] = i % 4;
  truth[0] = 0;  // A
  truth[1] = 1;  // B
  truth[3] = 2;  // D
  truth[2] = 3;  // C
  // Turn face 1 by one place; no exchange, no repaint.
  ScriptedRandom rng({1, 1}, {0.0, 0.99, 0.99});
  CubeColoring c = make_distractor(1, truth, CubeStyle::multi, rng);
  EXPECT_EQ(c['A' - 'A'], truth['B' - 'A']);
  EXPECT_EQ(c['B' - 'A'], truth['D' - 'A']);
  EXPECT_EQ(c['D' - 'A'], truth['C' - 'A']);
  EXPECT_EQ(c['C' - 'A'], truth['A' - 'A']);
}

// Rules for any round: choice 0 is the right one, and the letters are all different.
void expect_sound_round(const CubeRound& round, size_t wanted_choices) {
  ASSERT_EQ(round.choices.size(), wanted_choices);
  EXPECT_TRUE(round.choices[0].right);
  EXPECT_EQ(round.choices[0].coloring, round.coloring);
  // Exactly one matching view makes the right answer unambiguous; a count of 2 would mean that the
  // cube shows the same picture from elsewhere.
  EXPECT_EQ(count_matching_views(round.net, round.coloring, round.coloring, round.choices[0].view), 1);
  std::set<char> letters;
  for (size_t i = 0; i < round.choices.size(); ++i) {
    const auto& ch = round.choices[i];
    letters.insert(ch.letter);
    if (i > 0) {
      EXPECT_FALSE(ch.right);
      // The picture is painted with the wrong coloring but searched for on the true cube. Zero
      // means that no corner or rotation of the true cube could produce it.
      EXPECT_EQ(count_matching_views(round.net, ch.coloring, round.coloring, ch.view), 0);
    }
    // Pictures are compared slot by slot in the colors they show, because two different colorings
    // can still look identical from the views chosen.
    for (size_t j = 0; j < i; ++j) {
      bool same = true;
      for (int s = 1; s <= CUBE_SLOTS; ++s)
        same = same && slot_color(ch.coloring, ch.view, s) == slot_color(round.choices[j].coloring, round.choices[j].view, s);
      EXPECT_FALSE(same) << "choices " << j << " and " << i << " look alike";
    }
  }
  EXPECT_EQ(letters.size(), round.choices.size());
}

TEST(MakeCubeRound, EveryLevelHasOneRightAndDifferentWrongPictures) {
  for (int level = 1; level <= 10; ++level) {
    CubeLevel settings = cube_level(level);
    std::set<int> nets;
    std::set<char> right_letters;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      // Multiplying the seed by 100 gives each level and seed its own stream: seed 1 at level 10
      // uses 110, and seed 2 at level 1 uses 201.
      SeededRandom rng(seed * 100 + static_cast<uint64_t>(level));
      int net = draw_cube_net(settings, rng);
      nets.insert(net);
      CubeRound round = make_cube_round(settings.style, net, settings.num_false, rng);
      EXPECT_EQ(round.net, net);
      expect_sound_round(round, static_cast<size_t>(settings.num_false + 1));
      right_letters.insert(round.choices[0].letter);
    }
    // Over 40 rounds, a level that allows either net must have drawn both, and any other level
    // must have kept to one.
    EXPECT_EQ(nets.size(), settings.either_net ? 2u : 1u) << "level " << level;
    EXPECT_GT(right_letters.size(), 1u) << "level " << level;
  }
  eng::take_log_capture();
}

TEST(MakeCubeRound, LevelTable) {
  struct Case {
    int level;
    CubeStyle style;
    bool either_net;
    int num_false;
  };
  const Case cases[] = {{1, CubeStyle::solid, false, 2}, {2, CubeStyle::solid, false, 3},
                        {3, CubeStyle::solid, true, 2},  {5, CubeStyle::solid, true, 4},
                        {6, CubeStyle::multi, false, 2}, {7, CubeStyle::multi, false, 3},
                        {9, CubeStyle::multi, true, 3},  {10, CubeStyle::multi, true, 4}};
  for (const auto& c : cases) {
    CubeLevel l = cube_level(c.level);
    EXPECT_EQ(l.style, c.style) << c.level;
    EXPECT_EQ(l.either_net, c.either_net) << c.level;
    EXPECT_EQ(l.num_false, c.num_false) << c.level;
  }
  EXPECT_EQ(cube_level(0).num_false, 2);  // clamped to level 1
  EXPECT_EQ(cube_level(99).num_false, 4);  // clamped to level 10
}

TEST(MakeCubeRound, PositionsRunLeftToRightWithTheirLetters) {
  SeededRandom rng(3);
  CubeRound round = make_cube_round(CubeStyle::multi, 2, 4, rng);
  std::map<char, double> x;
  // Choices are stored with the right one first, not in screen order, so positions are collected
  // by letter. Five choices stand 90 apart around 0, which puts the ends at -180 and 180.
  for (const auto& ch : round.choices) x[ch.letter] = ch.dx;
  EXPECT_EQ(x, (std::map<char, double>{{'a', -180}, {'b', -90}, {'c', 0}, {'d', 90}, {'e', 180}}));
  eng::take_log_capture();
}

// A source that always gives the same draw never yields a usable colouring: the round
// still has exactly one right picture, and the failure is logged once.
TEST(MakeCubeRound, DegenerateRandomStillGivesOneRightPicture) {
  for (CubeStyle style : {CubeStyle::solid, CubeStyle::multi})
    for (int net = 1; net <= 2; ++net) {
      eng::take_log_capture();
      ConstantRandom rng(0.0);
      CubeRound round = make_cube_round(style, net, 2, rng);
      // At least one choice is required rather than three, since a constant source may not yield
      // enough different wrong pictures. Those that are present must still match no view.
      ASSERT_GE(round.choices.size(), 1u);
      EXPECT_TRUE(round.choices[0].right);
      EXPECT_EQ(count_matching_views(net, round.coloring, round.coloring, round.choices[0].view), 1);
      for (size_t i = 1; i < round.choices.size(); ++i)
        EXPECT_EQ(count_matching_views(net, round.choices[i].coloring, round.coloring, round.choices[i].view), 0);
      std::string log = eng::take_log_capture();
      EXPECT_EQ(count_lines(log, "ERROR, cube is not unique. Try again."), 1u) << log;
    }
}

}  // namespace
}  // namespace sg
