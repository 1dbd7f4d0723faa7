// The planning game's rules without a scene: the level table, the ball's colour and path,
// the digits' places and the undo step.
#include <gtest/gtest.h>

#include "app/app.h"
#include "games/gamescreen_slide.h"

namespace {

TEST(PlanningRules, LevelTuples) {
  struct Case {
    int level, m, d, s;
  };
  for (const Case& c : {Case{1, 2, 0, 2}, Case{4, 5, 0, 0}, Case{9, 7, 0, 1}, Case{10, 8, 0, 2}, Case{12, 7, 1, 1},
                        Case{15, 8, 2, 2}}) {
    const auto t = sg::slide_level_tuples(c.level);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].w * 10 + t[0].h, 33);
    EXPECT_EQ(t[1].w * 10 + t[1].h, 43);
    EXPECT_EQ(t[2].w * 10 + t[2].h, 44);
    for (const auto& u : t) {
      EXPECT_EQ(u.m, c.m) << c.level;
      EXPECT_EQ(u.d, c.d) << c.level;
      EXPECT_EQ(u.s, c.s) << c.level;
    }
  }
  EXPECT_EQ(sg::slide_level_tuples(0)[0].m, 2);
  EXPECT_EQ(sg::slide_level_tuples(40)[0].m, 8);
}

TEST(PlanningRules, BallColours) {
  EXPECT_EQ(sg::slide_ball_colour(1), "white");
  EXPECT_EQ(sg::slide_ball_colour(4), "red");
  EXPECT_EQ(sg::slide_ball_colour(11), "blue");
  EXPECT_EQ(sg::slide_ball_colour(15), "black");
  EXPECT_EQ(sg::slide_ball_frame("white"), 10);
  EXPECT_EQ(sg::slide_ball_frame("red"), 1);
  EXPECT_EQ(sg::slide_ball_frame("fern"), 8);
}

TEST(PlanningRules, DigitsAndSteps) {
  EXPECT_EQ(sg::slide_two_digit_x(1), (std::pair<double, double>{-6, 8}));
  EXPECT_EQ(sg::slide_two_digit_x(9), (std::pair<double, double>{-8, 9}));
  EXPECT_EQ(sg::slide_two_digit_x(7), (std::pair<double, double>{-6, 9}));
  EXPECT_EQ(sg::slide_two_digit_x(5), (std::pair<double, double>{-7, 9}));
  EXPECT_DOUBLE_EQ(sg::slide_undo_step_ms(4), 240);
  EXPECT_DOUBLE_EQ(sg::slide_undo_step_ms(10), 100);
  EXPECT_DOUBLE_EQ(sg::slide_undo_step_ms(100), 10);
  EXPECT_DOUBLE_EQ(sg::slide_undo_step_ms(400), 10);
}

TEST(PlanningRules, BoardIsCentred) {
  const eng::Point o = sg::slide_board_origin(4, 4);
  EXPECT_DOUBLE_EQ(o.x + 55 * 2.5, sg::CX);
  EXPECT_DOUBLE_EQ(o.y + 54 * 2.5, sg::CY);
}

TEST(PlanningRules, TheRollOfTheWorkedRecordPassesItsCorners) {
  // The 3 x 3 record whose path runs (0,1) (1,1) (2,1) (3,1) (3,2) (3,3) (4,3).
  const std::vector<sg::data::Cell> cells = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {4, 3}};
  const auto pts = sg::slide_ball_points(cells, 3, 3);
  ASSERT_FALSE(pts.empty());
  EXPECT_DOUBLE_EQ(pts.front().x, 0);
  EXPECT_DOUBLE_EQ(pts.front().y, 54);
  EXPECT_DOUBLE_EQ(pts.back().x, 55 * 4 + 6.25);
  EXPECT_DOUBLE_EQ(pts.back().y, 54 * 3);
  // Straight legs keep their edge midpoints: (27.5, 54), (82.5, 54), (137.5, 54).
  EXPECT_DOUBLE_EQ(pts[1].x, 27.5);
  EXPECT_DOUBLE_EQ(pts[3].x, 137.5);
  // The curve in cell (3, 1) from its left edge to its bottom edge rounds about the corner
  // (137.5, 81): five points, the last on the bottom edge, all about a radius away.
  const eng::Point corner{137.5, 81};
  for (int k = 4; k <= 8; ++k) {
    const double d = std::hypot(pts[static_cast<size_t>(k)].x - corner.x, pts[static_cast<size_t>(k)].y - corner.y);
    EXPECT_NEAR(d, std::sqrt((27.5 * 27.5 + 27 * 27) / 2), 1e-6) << k;
    EXPECT_GT(pts[static_cast<size_t>(k)].x, 137.5 - 1e-9);
  }
  EXPECT_NEAR(pts[8].x, 165, 0.8);
  EXPECT_NEAR(pts[8].y, 81, 1e-6);
  // From there straight down to (165, 135), then the second curve to the exit.
  EXPECT_DOUBLE_EQ(pts[9].x, 165);
  EXPECT_DOUBLE_EQ(pts[9].y, 135);
  EXPECT_EQ(pts.size(), 1u + 3 + 5 + 1 + 5 + 1);
}

}  // namespace
