/*
 * Drives a scroll view with drags, flicks, taps and direct calls, and checks where its content
 * ends up, which phases its listener hears and which touches get through to the rows. Offsets are
 * 0 at the top and negative further down, so a finger moving up makes them fall. A drag whose last
 * point is repeated holds still before lifting and leaves no momentum, while a two-point drag of
 * 100 ms is a flick that carries on. Advancing the driver runs that motion, and the number of
 * frame listeners shows whether it has been cleaned up.
 */
#include <algorithm>
#include <cmath>

#include "engine/widgets/scroll_view.h"
#include "widget_fixture.h"

using namespace eng;
using widget_test::Fixture;

namespace {

// A view 200 x 280 at (100, 20) over ten 100-point rows: 1000 points of content, so the
// offset runs from -720 to 0.
struct ScrollFixture : Fixture {
  std::shared_ptr<ScrollView> view;
  std::vector<std::string> phases;
  // Kept so that tests can hang handlers on single rows; row i covers content y 100 * i to 100 * i
  // + 100.
  std::vector<std::shared_ptr<Rect>> rows;
  // A scroll_height of 0 lets the rows decide the content height, and num_rows may be 0 for an
  // empty view. The listener holds this, so the fixture has to stay where it was built.
  ScrollFixture(double scroll_height = 0, int num_rows = 10) {
    ScrollViewOptions o;
    o.left = 100;
    o.top = 20;
    o.width = 200;
    o.height = 280;
    o.scrollHeight = scroll_height;
    o.horizontalScrollDisabled = true;
    o.listener = [this](const ScrollEvent& ev) { phases.push_back(ev.phase); };
    view = new_scroll_view(*e, &root(), o);
    for (int i = 0; i < num_rows; ++i) {
      auto r = std::make_shared<Rect>(200, 100);
      r->anchorX = r->anchorY = 0;
      r->y = 100.0 * i;
      r->fill = Color::grey(i % 2 ? 0.8 : 0.9);
      view->insert(r);
      rows.push_back(r);
    }
  }
  double offset() const { return view->get_content_position().y; }
  int count(const std::string& phase) const {
    int n = 0;
    for (auto& p : phases) n += p == phase;
    return n;
  }
};

}  // namespace

TEST(ScrollView, DragMovesTheContentWithTheFinger) {
  ScrollFixture f;
  // Up 150 points, then held still before lifting: no momentum.
  f.d.drag({{200, 250}, {200, 100}, {200, 100}}, 600);
  // The content follows by the full 150 points; nothing is lost to the distance needed to tell a
  // drag from a tap.
  EXPECT_DOUBLE_EQ(f.offset(), -150);
  EXPECT_DOUBLE_EQ(f.view->get_content_position().x, 0);  // horizontal scrolling is off
  f.d.advance(1000);
  EXPECT_DOUBLE_EQ(f.offset(), -150);
  EXPECT_FALSE(f.view->is_moving());
  ASSERT_FALSE(f.phases.empty());
  EXPECT_EQ(f.phases.front(), "began");
  EXPECT_EQ(f.phases.back(), "ended");
  EXPECT_GT(f.count("moved"), 0);
  // "stopped" marks the end of motion that goes on after the finger has lifted, and here there was
  // none.
  EXPECT_EQ(f.count("stopped"), 0);
  EXPECT_EQ(f.e->num_frame_listeners(), 0u);
}

TEST(ScrollView, AFlickCarriesOnAndSlowsToAStop) {
  ScrollFixture f;
  f.d.drag({{200, 250}, {200, 150}}, 100);  // 1 point per ms
  const double at_release = f.offset();
  EXPECT_NEAR(at_release, -100, 1e-9);
  EXPECT_EQ(f.phases.back(), "ended");
  // Frame by frame the content keeps going the same way, each step shorter.
  double prev = at_release, prev_step = INFINITY;
  // Half a second at 60 frames a second. The infinite starting prev_step lets the first frame take
  // a step of any size, and 1e-9 leaves room for rounding.
  for (int i = 0; i < 30; ++i) {
    f.d.advance(1000.0 / 60);
    const double step = prev - f.offset();
    EXPECT_GT(step, 0) << "frame " << i;
    EXPECT_LT(step, prev_step + 1e-9) << "frame " << i;
    prev_step = step;
    prev = f.offset();
  }
  f.d.advance(5000);
  EXPECT_FALSE(f.view->is_moving());
  EXPECT_LT(f.offset(), at_release - 100);  // it coasted a good way
  EXPECT_GE(f.offset(), -720);
  EXPECT_EQ(f.count("stopped"), 1);
  EXPECT_EQ(f.phases.back(), "stopped");
  EXPECT_EQ(f.e->num_frame_listeners(), 0u);
}

// Goes past both ends in two ways: a pull held there (three points, 600 ms) and a flick (two
// points, 100 ms). From -650, a flick of 100 points up asks for -750, which is 30 beyond the
// bottom.
TEST(ScrollView, ADragPastAnEndSpringsBack) {
  struct Case {
    const char* what;
    double start_offset;
    std::vector<Point> path;
    double end_offset;
  } cases[] = {
      {"pulled down at the top", 0, {{200, 60}, {200, 260}, {200, 260}}, 0},
      {"pushed up at the bottom", -720, {{200, 260}, {200, 60}, {200, 60}}, -720},
      {"flicked up into the bottom", -650, {{200, 260}, {200, 160}}, -720},
      {"flicked down into the top", -50, {{200, 60}, {200, 160}}, 0},
  };
  for (auto& c : cases) {
    ScrollFixture f;
    f.view->scroll_to_position(c.start_offset, 0);
    f.d.drag(c.path, c.path.size() == 3 ? 600 : 100);
    // Held past the end, the content moves less than the finger (the rubber band).
    const double pulled = f.offset() - c.start_offset;
    const double finger = c.path.back().y - c.path.front().y;
    double overshoot = 0;
    for (int i = 0; i < 120; ++i) {
      // The distance beyond whichever end was passed; at most one of the two terms is above 0.
      // Offset 30 gives 30, and so does -750. It is sampled before each advance, so the position
      // at release counts too.
      overshoot = std::max(overshoot, std::max(f.offset(), 0.0) + std::max(-720 - f.offset(), 0.0));
      f.d.advance(1000.0 / 60);
    }
    // Only the held drags start right at an end, so that their whole way is slowed; the flicks
    // cover their first 50 or 70 points inside the range.
    if (c.path.size() == 3) {
      EXPECT_LT(std::abs(pulled), std::abs(finger)) << c.what;
    }
    EXPECT_GT(overshoot, 0) << c.what;
    EXPECT_LT(overshoot, 280 / 2.0) << c.what;
    EXPECT_DOUBLE_EQ(f.offset(), c.end_offset) << c.what;
    EXPECT_FALSE(f.view->is_moving()) << c.what;
    // Coasting past the end and springing back are one motion, with a single "stopped".
    EXPECT_EQ(f.count("stopped"), 1) << c.what;
  }
}

// The view takes a touch over only after it has moved far enough: 4 points across and 3 down is
// still a tap for the row, while 40 points down is a scroll. The row then hears "cancelled" and
// gets no tap, even when the finger returns to where it began.
TEST(ScrollView, ATapOnContentReachesItAndDoesNotScroll) {
  struct Case {
    const char* what;
    std::vector<Point> path;  // empty: a plain tap at (150, 70)
    int taps;
    bool cancelled;
    double offset;  // from -300
  } cases[] = {
      {"a tap", {}, 1, false, -300},
      {"a small wobble", {{150, 70}, {154, 73}, {150, 70}}, 1, false, -300},
      {"a drag", {{150, 70}, {150, 110}, {150, 110}}, 0, true, -260},
      {"a drag and back to where it began", {{150, 70}, {150, 110}, {150, 70}, {150, 70}}, 0, true, -300},
  };
  for (auto& c : cases) {
    ScrollFixture f;
    f.view->scroll_to_position(-300, 0);
    // (150, 70) is content y 70 - 20 + 300 = 350: row 3.
    int taps = 0;
    std::vector<std::string> seen;
    f.rows[3]->on_tap = [&](TapEvent&) {
      ++taps;
      return true;
    };
    f.rows[3]->on_touch = [&](TouchEvent& ev) {
      seen.push_back(ev.phase);
      return false;
    };
    if (c.path.empty())
      f.d.tap(150, 70);
    else
      f.d.drag(c.path, 600);
    f.d.advance(1000);
    EXPECT_EQ(taps, c.taps) << c.what;
    ASSERT_FALSE(seen.empty()) << c.what;
    EXPECT_EQ(seen.front(), "began") << c.what;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "cancelled") != seen.end(), c.cancelled) << c.what;
    EXPECT_DOUBLE_EQ(f.offset(), c.offset) << c.what;
    // "ended" comes once in each case, taps included, so it is no sign that anything scrolled;
    // "moved" comes just in the cases where the row's touch was cancelled.
    EXPECT_EQ(f.count("ended"), 1) << c.what;
    EXPECT_EQ(f.count("moved") > 0, c.cancelled) << c.what;
  }
}

TEST(ScrollView, ContentTapsAfterAScrolledDrag) {
  // Scrolled into the middle first, a drag moves by the finger and a tap then hits the row
  // under the finger at its new place.
  ScrollFixture f;
  f.view->scroll_to_position(-300, 0);
  f.d.drag({{150, 200}, {150, 100}, {150, 100}}, 600);
  EXPECT_DOUBLE_EQ(f.offset(), -400);
  int tapped = -1;
  // The handlers take i by value, since the loop variable is gone by the time the tap arrives.
  for (int i = 0; i < 10; ++i)
    f.rows[static_cast<size_t>(i)]->on_tap = [&tapped, i](TapEvent&) {
      tapped = i;
      return true;
    };
  f.d.tap(150, 130);  // content y = 130 - 20 + 400 = 510: row 5
  // At the earlier offset of -300 the same point would be content y 410, row 4, so a 5 shows that
  // the hit uses the new place.
  EXPECT_EQ(tapped, 5);
}

// The lowest offset is the view height less the content height, but not above 0. A scroll height
// of 1500 gives 280 - 1500 = -1220, while two rows, 200 points, fit inside the view and leave 0 as
// the only offset.
TEST(ScrollView, OffsetIsReadAndSetWithinItsRange) {
  struct Case {
    const char* what;
    double scroll_height;
    int rows;
    double asked;
    double expected;
  } cases[] = {
      {"inside the range", 0, 10, -100, -100},
      {"above the top", 0, 10, 50, 0},
      {"below the bottom", 0, 10, -5000, -720},
      {"exactly the bottom", 0, 10, -720, -720},
      {"content shorter than the view", 0, 2, -100, 0},
      {"no content at all", 0, 0, -100, 0},
      {"a scroll height larger than the content", 1500, 10, -5000, -1220},
  };
  for (auto& c : cases) {
    ScrollFixture f(c.scroll_height, c.rows);
    f.view->scroll_to_position(c.asked, 0);
    EXPECT_DOUBLE_EQ(f.offset(), c.expected) << c.what;
    // The reported position and the y of the content group itself must agree.
    EXPECT_DOUBLE_EQ(f.view->get_content_position().y, f.view->content().y) << c.what;
  }
}

TEST(ScrollView, ScrollToPositionEasesOverItsTime) {
  ScrollFixture f;
  f.view->scroll_to_position(-300, 400);
  // With a time above 0 nothing moves until the clock does; a time of 0 moves the content at once.
  EXPECT_DOUBLE_EQ(f.offset(), 0);
  f.d.advance(200);
  EXPECT_LT(f.offset(), -150);  // eased out: more than half way at half time
  EXPECT_GT(f.offset(), -300);
  f.d.advance(250);
  EXPECT_DOUBLE_EQ(f.offset(), -300);
  EXPECT_FALSE(f.view->is_moving());
  f.view->scroll_to_position(NAN, 0);  // ignored, logged
  EXPECT_DOUBLE_EQ(f.offset(), -300);
  EXPECT_NE(take_log_capture().find("cannot scroll"), std::string::npos);
}

TEST(ScrollView, ATouchStopsAMovingListWithoutTapping) {
  ScrollFixture f;
  int taps = 0;
  for (auto& r : f.rows)
    r->on_tap = [&](TapEvent&) {
      ++taps;
      return true;
    };
  f.d.drag({{200, 250}, {200, 150}}, 100);
  f.d.advance(100);
  // If the list were already at rest, the next tap would be an ordinary one and the test would
  // show nothing.
  ASSERT_TRUE(f.view->is_moving());
  f.d.tap(200, 150);
  const double stopped_at = f.offset();
  EXPECT_FALSE(f.view->is_moving());
  EXPECT_EQ(taps, 0);
  f.d.advance(500);
  EXPECT_DOUBLE_EQ(f.offset(), stopped_at);
  f.d.tap(200, 150);  // a tap on a list at rest goes through
  EXPECT_EQ(taps, 1);
}

// Both taps outside the view lie over content: y 330 is content y 310, on row 3, and (350, 40) is
// content (250, 20), on the 400-wide row. Only the view's rectangle, which ends at x 300 and y
// 300, keeps them away.
TEST(ScrollView, ContentOutsideTheViewTakesNoTouches) {
  ScrollFixture f;
  bool below = false, beside = false;
  // The assignment yields true, which is also the handler's result.
  f.rows[3]->on_tap = [&](TapEvent&) { return below = true; };  // content y 300..400: below the view
  auto wide = std::make_shared<Rect>(400, 50);
  wide->anchorX = wide->anchorY = 0;
  wide->y = 10;
  wide->on_tap = [&](TapEvent&) { return beside = true; };
  f.view->insert(wide);
  f.d.tap(150, 330);  // below the view's bottom (300), where row 3 would be
  f.d.tap(350, 40);   // right of the view, over the wide row
  EXPECT_FALSE(below);
  EXPECT_FALSE(beside);
  f.d.tap(250, 40);
  EXPECT_TRUE(beside);
  // The view's own extent ends at its rectangle.
  auto b = f.view->content_bounds();
  EXPECT_DOUBLE_EQ(b.xMax, 300);
  EXPECT_DOUBLE_EQ(b.yMax, 300);
}

// Taking a moving view out ends its motion without a "stopped", drops its frame listener and
// leaves the offset within its range. f.view keeps the view alive, so the first block can insert
// it again.
TEST(ScrollView, GoingAwayWhileMovingIsQuiet) {
  {
    ScrollFixture f;
    f.d.drag({{200, 250}, {200, 150}}, 100);
    ASSERT_TRUE(f.view->is_moving());
    f.view->remove_self();
    f.d.advance(100);
    EXPECT_EQ(f.e->num_frame_listeners(), 0u);
    EXPECT_EQ(f.count("stopped"), 0);
    // Put back, it is at rest within its range, and the first tap reaches the content.
    EXPECT_FALSE(f.view->is_moving());
    EXPECT_LE(f.offset(), 0);
    EXPECT_GE(f.offset(), -720);
    f.root().insert(f.view);
    int taps = 0;
    for (auto& r : f.rows)
      r->on_tap = [&](TapEvent&) {
        ++taps;
        return true;
      };
    // If the view still took itself to be moving, this tap would be spent on stopping it and taps
    // would stay 0.
    f.d.tap(200, 150);
    EXPECT_EQ(taps, 1);
  }
  {
    // Taken out while springing back past the top: put back, it rests at the top.
    ScrollFixture f;
    f.d.drag({{200, 60}, {200, 260}, {200, 260}}, 600);
    ASSERT_GT(f.offset(), 0);
    f.view->remove_self();
    f.d.advance(50);
    EXPECT_DOUBLE_EQ(f.offset(), 0);
    EXPECT_FALSE(f.view->is_moving());
  }
  {
    ScrollFixture f;
    f.d.drag({{200, 250}, {200, 150}}, 100);
    f.view->remove_self();
    // The fixture lets go of its own references to the view and rows in the middle of a coast; the
    // frames that follow must find no listener left behind.
    f.view.reset();
    f.rows.clear();
    f.d.advance(100);
    EXPECT_EQ(f.e->num_frame_listeners(), 0u);
  }
  {
    // Removed in the middle of a drag: the rest of the touch goes nowhere.
    ScrollFixture f;
    f.d.touch("began", 200, 250);
    f.d.advance(20);
    f.d.touch("moved", 200, 200);
    f.view->remove_self();
    f.d.touch("moved", 200, 150);
    f.d.touch("ended", 200, 150);
    f.d.advance(100);
    EXPECT_EQ(f.e->num_frame_listeners(), 0u);
  }
}

// A width or height that is not above 0 becomes 100, NAN included. A negative scrollHeight becomes
// 0, which with no rows leaves a content height of 0.
TEST(ScrollView, BadOptionsAreLoggedAndDefaulted) {
  Fixture f;
  take_log_capture();
  ScrollViewOptions o;
  o.width = -5;
  o.height = NAN;
  o.scrollHeight = -1;
  auto v = new_scroll_view(*f.e, &f.root(), o);
  EXPECT_DOUBLE_EQ(v->view_width(), 100);
  EXPECT_DOUBLE_EQ(v->view_height(), 100);
  EXPECT_DOUBLE_EQ(v->content_height(), 0);
  const std::string log = take_log_capture();
  EXPECT_NE(log.find("width must be above 0"), std::string::npos);
  EXPECT_NE(log.find("height must be above 0"), std::string::npos);
  EXPECT_NE(log.find("scrollHeight cannot be"), std::string::npos);
}

// rubber turns a distance past an end into the smaller one that is shown, which stays below the
// view size of 280, and unrubber turns it back. The allowed error grows with e, from 1e-6 at 0 to
// about 0.001 at 1000.
TEST(ScrollView, RubberBandIsGentleAndInvertible) {
  for (double e : {0.0, 1.0, 10.0, 100.0, 1000.0}) {
    const double shown = scroll_detail::rubber(e, 280);
    EXPECT_LE(shown, e);
    EXPECT_LT(shown, 280);
    EXPECT_NEAR(scroll_detail::unrubber(shown, 280), e, 1e-6 * (1 + e));
  }
}

// A scroll width of 600 in a 200-point view gives a range of -400 to 0, so a finger moving 100
// points left lands on -100, or on 0 when sideways scrolling is off.
TEST(ScrollView, ScrollsSidewaysOnlyWhenAllowed) {
  for (bool disabled : {false, true}) {
    Fixture f;
    ScrollViewOptions o;
    o.width = 200;
    o.height = 200;
    o.scrollWidth = 600;
    o.horizontalScrollDisabled = disabled;
    auto v = new_scroll_view(*f.e, &f.root(), o);
    f.d.drag({{150, 100}, {50, 100}, {50, 100}}, 600);
    EXPECT_DOUBLE_EQ(v->get_content_position().x, disabled ? 0 : -100) << disabled;
    EXPECT_DOUBLE_EQ(v->get_content_position().y, 0) << disabled;
  }
}
