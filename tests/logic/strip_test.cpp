// The scrolling strip in both forms: the logic board along x and the sets column along y.
// The arithmetic is tested directly; the strip itself on a bare headless engine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/engine.h"
#include "engine/services_test.h"
#include "games/scroll_strip.h"

namespace {

using sg::ScreenEdges;
using sg::StripForm;

const ScreenEdges PLAIN{0, 0, 480, 320};
const ScreenEdges WIDE{-106.5, 0, 693, 320};
const ScreenEdges TALL{0, -58.5, 480, 437};

TEST(StripRange, BothFormsOnEveryScreen) {
  struct Case {
    const StripForm* form;
    int n;
    ScreenEdges screen;
    double lo, hi;
  };
  const StripForm& logic = sg::logic_board_form();
  const StripForm& sets = sg::sets_column_form();
  const Case cases[] = {
      {&logic, 1, PLAIN, 25, 455},  // one segment: its centre 25 inside either edge
      {&logic, 3, PLAIN, -75, 455},
      {&logic, 35, PLAIN, -1675, 455},  // every round counts, recycled segments too
      {&logic, 1, WIDE, -81.5, 561.5},
      {&sets, 0, PLAIN, 15, 275},  // no row yet
      {&sets, 1, PLAIN, 15, 305},  // the one row's centre 15 above the bottom edge
      {&sets, 7, PLAIN, 15, 485},
      {&sets, 0, TALL, -43.5, 333.5},
  };
  for (const Case& c : cases) {
    const sg::StripRange r = sg::strip_range(*c.form, c.n, c.screen);
    EXPECT_DOUBLE_EQ(r.lo, c.lo) << c.n;
    EXPECT_DOUBLE_EQ(r.hi, c.hi) << c.n;
  }
}

TEST(StripRange, ClampAppliesTheLowerBoundFirst) {
  const StripForm& logic = sg::logic_board_form();
  EXPECT_DOUBLE_EQ(sg::clamp_strip(logic, -1000, 1, PLAIN), 25);
  EXPECT_DOUBLE_EQ(sg::clamp_strip(logic, 1000, 1, PLAIN), 455);
  EXPECT_DOUBLE_EQ(sg::clamp_strip(logic, 300, 1, PLAIN), 300);
  // A screen too narrow for both bounds: the upper one has the last word.
  EXPECT_DOUBLE_EQ(sg::clamp_strip(logic, 0, 1, ScreenEdges{0, 0, 40, 320}), 15);
}

TEST(StripItems, PlacesAlongTheAxis) {
  EXPECT_DOUBLE_EQ(sg::item_place(sg::logic_board_form(), 1).x, 0);
  EXPECT_DOUBLE_EQ(sg::item_place(sg::logic_board_form(), 4).x, 150);
  EXPECT_DOUBLE_EQ(sg::item_place(sg::logic_board_form(), 4).y, 0);
  EXPECT_DOUBLE_EQ(sg::item_place(sg::sets_column_form(), 1).y, 0);
  EXPECT_DOUBLE_EQ(sg::item_place(sg::sets_column_form(), 3).y, -60);
  EXPECT_DOUBLE_EQ(sg::item_place(sg::sets_column_form(), 3).x, -5);
}

TEST(PaperTiles, PlacementByPosition) {
  constexpr double T = 256;
  struct Case {
    const StripForm* form;
    double pos;
    std::optional<double> start;
  };
  const StripForm& logic = sg::logic_board_form();
  const StripForm& sets = sg::sets_column_form();
  const Case cases[] = {
      {&logic, 240, -384},                    // the build position: the first placement
      {&logic, 129, -384},
      {&logic, 128, std::nullopt},            // exactly between two placements
      {&logic, 127, -128},
      {&logic, -100, -128},
      {&logic, 895, -896},
      {&logic, 896, std::nullopt},            // 3.5 T: past the last placement
      {&logic, -48.5 * T, std::nullopt},
      {&logic, -48.5 * T + 1, 49 * T - 384},
      {&sets, 160, -384},
      {&sets, 14000, -54 * T - 384},
      {&sets, 55.5 * T, std::nullopt},
      {&sets, 55.5 * T - 1, -54 * T - 384},
  };
  for (const Case& c : cases) {
    const auto got = sg::paper_tile_start(*c.form, c.pos);
    ASSERT_EQ(got.has_value(), c.start.has_value()) << c.pos;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.start) << c.pos;
    }
  }
  const auto first = sg::initial_tile_places(logic);
  EXPECT_EQ(first, (std::array<double, 4>{-384, -128, 128, 384}));
}

// Wherever the strip stands in its range, its tiles cover -128 to 640 of the parent's
// coordinates (more than the widest screen shows) and sit whole tile lengths from where
// they started, so the paper never shows a gap or a seam.
TEST(PaperTiles, AlwaysCoverTheScreenWithoutASeam) {
  constexpr double T = 256;
  for (const StripForm* f : {&sg::logic_board_form(), &sg::sets_column_form()}) {
    const double lo = -48.5 * T, hi = (f->last_index - 50 + 1.5) * T;
    int placed = 0;
    for (double s = lo + 0.5; s < hi; s += 37.3) {
      const auto start = sg::paper_tile_start(*f, s);
      ASSERT_TRUE(start) << s;
      ++placed;
      EXPECT_LE(s + *start - T / 2, -128) << s;
      EXPECT_GE(s + *start + 3.5 * T, 640) << s;
      const double shift = (*start - (-1.5 * T)) / T;
      EXPECT_DOUBLE_EQ(shift, std::round(shift)) << s;
    }
    EXPECT_GT(placed, 300);
  }
}

TEST(StepScroll, StopsAndTimes) {
  struct Case {
    double start, target;
    std::vector<double> stops;
  };
  const Case cases[] = {
      {160, sg::column_target(1), {}},   // the first row: no scroll
      {160, sg::column_target(5), {}},   // rows 1 to 5 fit
      {160, sg::column_target(6), {165}},  // row 6: 5 points, one step
      {0, 250, {100, 200, 250}},
      {0, 200, {100, 200, 200}},  // the last stop repeats: that step has nothing to move
      {0, 100, {100, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(sg::step_stops(c.start, c.target), c.stops) << c.start << " " << c.target;
  EXPECT_DOUBLE_EQ(sg::column_target(6), 165);
  ASSERT_TRUE(sg::step_time(160, 165));
  EXPECT_DOUBLE_EQ(*sg::step_time(160, 165), 12);
  EXPECT_DOUBLE_EQ(*sg::step_time(0, 100), 240);
  EXPECT_FALSE(sg::step_time(200, 200)) << "never a scroll of no time";
  EXPECT_FALSE(sg::step_time(230, 200)) << "never a scroll backwards";
}

// ---- the strip on an engine

class StripOnEngine : public ::testing::Test {
 protected:
  void make(const StripForm& form, int window_w = 480, int window_h = 320) {
    eng::EngineConfig cfg;
    cfg.window_w = window_w;
    cfg.window_h = window_h;
    engine = eng::Engine::create_headless(cfg, eng::testing::make_test_services());
    engine->set_screen_limit(693, 437);
    root = eng::new_group(&engine->stage());
    background = eng::new_group(root.get());
    layer = eng::new_group(root.get());
    strip = std::make_unique<sg::ScrollStrip>(*engine, form, *layer, *background,
                                              [this](const eng::ObjPtr& o, eng::Tween t) {
                                                auto h = engine->to(o, std::move(t));
                                                ++transitions;
                                                return h;
                                              });
    strip->fade_in();
    engine->advance(600);
  }
  // Adds n items: small squares at their places along the strip.
  void add_items(int n) {
    for (int i = 0; i < n; ++i) {
      auto item = eng::new_group(&strip->group());
      const eng::Point p = sg::item_place(strip->form(), strip->count() + 1);
      item->x = p.x;
      item->y = p.y;
      eng::new_rect(item.get(), 0, 0, 20, 20);
      strip->segments.push_back(item);
    }
  }
  // A drag from (x, y) by (dx, dy), in a few moves.
  void drag(double x, double y, double dx, double dy) {
    engine->inject_touch("began", x, y);
    for (int k = 1; k <= 4; ++k) {
      engine->advance(16);
      engine->inject_touch("moved", x + dx * k / 4, y + dy * k / 4);
    }
    engine->inject_touch("ended", x + dx, y + dy);
  }
  // The content span the paper covers along the axis.
  std::pair<double, double> paper_span() {
    double lo = 1e9, hi = -1e9;
    for (const auto& t : strip->scrolls()) {
      const auto b = t->content_bounds();
      const bool x = strip->form().axis == sg::StripAxis::X;
      lo = std::min(lo, x ? b.xMin : b.yMin);
      hi = std::max(hi, x ? b.xMax : b.yMax);
    }
    return {lo, hi};
  }

  std::unique_ptr<eng::Engine> engine;
  eng::GroupPtr root, background, layer;
  std::unique_ptr<sg::ScrollStrip> strip;
  int transitions = 0;
};

TEST_F(StripOnEngine, BuildsLockedWithItsPaperAndShadow) {
  make(sg::logic_board_form());
  EXPECT_TRUE(strip->locked());
  EXPECT_DOUBLE_EQ(strip->group().x, 240);
  EXPECT_DOUBLE_EQ(strip->group().y, 145);
  EXPECT_EQ(strip->scrolls()[0]->parent(), &strip->shadow()) << "logic: the paper lies in sh";
  EXPECT_EQ(strip->scrollsh()->path, "graphics/tablesh.500.png");
  EXPECT_DOUBLE_EQ(strip->scrollsh()->w, 570);
  EXPECT_NEAR(strip->scrollsh()->h, 302.08, 1e-9);
  EXPECT_DOUBLE_EQ(strip->scrollsh()->y, 150);
  EXPECT_DOUBLE_EQ(strip->scrollsh()->alpha, 1) << "faded in";
  for (const auto& t : strip->scrolls()) {
    EXPECT_EQ(t->path, "graphics/scroll.256.jpg");
    EXPECT_DOUBLE_EQ(t->y, -13);
    EXPECT_DOUBLE_EQ(t->alpha, 1);
  }
  // A touch on the locked strip moves nothing.
  add_items(1);
  drag(240, 145, -100, 0);
  EXPECT_DOUBLE_EQ(strip->position(), 240);
}

TEST_F(StripOnEngine, SetsColumnTilesLieInTheStrip) {
  make(sg::sets_column_form());
  EXPECT_DOUBLE_EQ(strip->group().x, 90);
  EXPECT_DOUBLE_EQ(strip->group().y, 160);
  EXPECT_EQ(strip->scrolls()[0]->parent(), &strip->group());
  EXPECT_EQ(strip->scrolls()[0]->path, "graphics/paper_texture2.jpg");
  EXPECT_DOUBLE_EQ(strip->scrolls()[0]->w, 100);
  EXPECT_DOUBLE_EQ(strip->scrolls()[0]->h, 256);
  EXPECT_DOUBLE_EQ(strip->scrollsh()->x, 240 - 163);
  EXPECT_DOUBLE_EQ(strip->scrollsh()->h, 670);
}

TEST_F(StripOnEngine, LogicDragStaysWithinItsBoundsAndOnItsAxis) {
  make(sg::logic_board_form());
  strip->clear_build_lock();
  add_items(1);
  drag(240, 140, -400, 30);
  EXPECT_DOUBLE_EQ(strip->position(), 25);
  EXPECT_DOUBLE_EQ(strip->group().y, 145) << "never across the axis";
  EXPECT_DOUBLE_EQ(strip->shadow().x, 25);
  drag(30, 140, 600, 0);  // the finger leaves the strip: it still drags until lifted
  EXPECT_DOUBLE_EQ(strip->position(), 455);
  add_items(4);
  drag(455, 140, -900, 0);
  EXPECT_DOUBLE_EQ(strip->position(), 25 - 200);
}

TEST_F(StripOnEngine, SetsDragBoundsWithNoRowAndOnATallScreen) {
  for (auto [w, h, lo, hi] : {std::tuple{480, 320, 15.0, 275.0}, std::tuple{960, 874, -43.5, 333.5}}) {
    make(sg::sets_column_form(), w, h);
    strip->clear_build_lock();
    drag(90, 160, 5, -400);
    EXPECT_DOUBLE_EQ(strip->position(), lo) << h;
    EXPECT_DOUBLE_EQ(strip->group().x, 90);
    drag(90, 100, 0, 600);
    EXPECT_DOUBLE_EQ(strip->position(), hi) << h;
  }
}

TEST_F(StripOnEngine, PaperFollowsADragOverTheWholeRange) {
  make(sg::logic_board_form(), 1386, 640);  // the widest screen: 693 points
  strip->clear_build_lock();
  add_items(240);  // the placements reach about 250 rounds of 50 points
  const double left = engine->screen_origin_x(), right = left + engine->actual_content_width();
  double x = 240;
  for (int k = 0; k < 60; ++k) {
    drag(x, 140, -230, 0);
    const auto [lo, hi] = paper_span();
    EXPECT_LE(lo, left) << strip->position();
    EXPECT_GE(hi, right) << strip->position();
  }
  EXPECT_LT(strip->position(), -11900);
}

TEST_F(StripOnEngine, ATouchBegunDuringAShiftNeverMovesTheStrip) {
  make(sg::logic_board_form());
  strip->clear_build_lock();
  add_items(2);
  strip->hold();
  strip->shift(-50);
  engine->inject_touch("began", 240, 140);
  engine->advance(250);
  strip->let_go();
  engine->advance(300);
  EXPECT_FALSE(strip->locked());
  EXPECT_DOUBLE_EQ(strip->position(), 190);
  engine->inject_touch("moved", 100, 140);
  engine->inject_touch("ended", 100, 140);
  EXPECT_DOUBLE_EQ(strip->position(), 190);
}

TEST_F(StripOnEngine, ShiftsThatOverlapAddUp) {
  make(sg::logic_board_form());
  strip->clear_build_lock();
  add_items(3);
  strip->shift(-50);
  engine->advance(200);
  strip->shift(-50);
  engine->advance(600);
  EXPECT_DOUBLE_EQ(strip->position(), 140);
  EXPECT_DOUBLE_EQ(strip->shadow().x, 140);
}

// Rows added 50 ms apart each start a step scroll; the lock holds until the last of them
// has ended, and no step runs backwards or in no time.
TEST_F(StripOnEngine, StepScrollsRunTogetherAndTheLastOneUnlocks) {
  make(sg::sets_column_form());
  strip->clear_build_lock();
  for (int k = 1; k <= 12; ++k) {
    add_items(1);
    strip->bring_row_into_view(k);
    if (k >= 6) {
      EXPECT_TRUE(strip->locked()) << k;
    }
    engine->advance(50);
    // From row 7 on, each scroll takes 72 ms: the next begins while it runs.
    if (k >= 7) {
      EXPECT_TRUE(strip->locked()) << k;
    }
  }
  // 12 rows: target 345 from 160; the scrolls of rows 6 to 12 overlap.
  const double end = engine->now_ms() + 3000;
  while (strip->locked() && engine->now_ms() < end) {
    engine->advance(16);
    EXPECT_LE(strip->position(), sg::column_target(12) + 1e-9);
  }
  EXPECT_FALSE(strip->locked());
  EXPECT_EQ(strip->running(), 0);
  EXPECT_DOUBLE_EQ(strip->position(), sg::column_target(12));
  EXPECT_DOUBLE_EQ(strip->shadow().y, 160) << "the column's scroll moves the strip alone";
  // Row 13 brings it down once more, in one step.
  add_items(1);
  strip->bring_row_into_view(13);
  EXPECT_TRUE(strip->locked());
  engine->advance(100);
  EXPECT_FALSE(strip->locked());
  EXPECT_DOUBLE_EQ(strip->position(), sg::column_target(13));
}

TEST_F(StripOnEngine, AStepAlreadyReachedIsSkipped) {
  make(sg::sets_column_form());
  strip->clear_build_lock();
  add_items(12);
  strip->set_position(400);  // beyond row 12's target: the rows only ever bring it down
  strip->bring_row_into_view(12);
  EXPECT_FALSE(strip->locked());
  EXPECT_DOUBLE_EQ(strip->position(), 400);
  // A scroll that another has overtaken finishes without moving the strip back.
  strip->set_position(160);
  strip->bring_row_into_view(12);  // 160 -> 260 -> 345
  strip->bring_row_into_view(9);   // 160 -> 255
  engine->advance(2000);
  EXPECT_FALSE(strip->locked());
  EXPECT_DOUBLE_EQ(strip->position(), sg::column_target(12));
}

}  // namespace
