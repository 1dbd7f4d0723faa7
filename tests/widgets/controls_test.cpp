/*
 * Plays finger paths on sliders, picker wheels and push buttons in a headless engine and checks
 * the values, phases and callbacks that come out. The slider and picker fixtures put their widget
 * at fixed coordinates, so an expected number can be worked out from where a touch lands. Tests
 * move time on through the driver, which lets them look at a widget halfway through an ease. The
 * tables of cases build a new fixture for each row, so no state carries over from one case to the
 * next.
 */
#include <cmath>

#include "engine/widgets/picker_wheel.h"
#include "engine/widgets/push_button.h"
#include "engine/widgets/slider.h"
#include "widget_fixture.h"

using namespace eng;
using widget_test::Fixture;

// ---- Slider: track from x 100 to 300, its middle line at y 100 + 15.

namespace {

// Keeps each phase and value the listener hears, in order. The track stands for values 0 to 100,
// so a touch at x on it gives (x - 100) / 2. The listener holds this, so a fixture has to stay
// where it was built.
struct SliderFixture : Fixture {
  std::shared_ptr<Slider> s;
  std::vector<std::pair<std::string, double>> events;
  explicit SliderFixture(double value = 50) {
    SliderOptions o;
    o.left = 100;
    o.top = 100;
    o.width = 200;
    o.value = value;
    o.listener = [this](const SliderEvent& ev) { events.emplace_back(ev.phase, ev.value); };
    s = new_slider(*e, &root(), o);
  }
  int ended() const {
    int n = 0;
    for (auto& [p, v] : events) n += p == "ended";
    return n;
  }
};

}  // namespace

// A path of one point is a press and release in place. Only x decides the value: x 150 gives 25,
// and x 260 gives 80 even though the finger ends 85 points below the middle line. Beyond the ends
// the value stays at 0 or 100.
TEST(Slider, ReportsItsValueOnReleaseClampedToItsRange) {
  struct Case {
    const char* what;
    std::vector<Point> path;
    double value;
  } cases[] = {
      {"to the middle of the left half", {{200, 115}, {150, 115}}, 25},
      {"far past the right end", {{200, 115}, {470, 120}}, 100},
      {"far past the left end", {{200, 115}, {-50, 90}}, 0},
      {"off the track vertically", {{200, 115}, {260, 200}}, 80},
      {"a touch on the track", {{250, 112}}, 75},
      {"a touch just beyond the right end", {{305, 115}}, 100},
  };
  for (auto& c : cases) {
    SliderFixture f;
    f.d.drag(c.path, 200);
    // Stops here when nothing ended, since back() below needs at least one event.
    ASSERT_EQ(f.ended(), 1) << c.what;
    EXPECT_EQ(f.events.back().first, "ended") << c.what;
    EXPECT_DOUBLE_EQ(f.events.back().second, c.value) << c.what;
    EXPECT_DOUBLE_EQ(f.s->value(), c.value) << c.what;
    // The range has to hold for the events on the way too, not just for the last one.
    for (auto& [p, v] : f.events) {
      EXPECT_GE(v, 0) << c.what;
      EXPECT_LE(v, 100) << c.what;
    }
  }
}

TEST(Slider, NothingEndsWhileTheFingerIsDown) {
  SliderFixture f;
  f.d.touch("began", 200, 115);
  f.d.advance(50);
  f.d.touch("moved", 260, 115);
  f.d.advance(50);
  f.d.touch("moved", 240, 115);
  EXPECT_EQ(f.ended(), 0);
  EXPECT_TRUE(f.s->is_pressed());
  ASSERT_FALSE(f.events.empty());
  // The latest position counts: x 240 gives 70, not the 80 of x 260 before it.
  EXPECT_EQ(f.events.back(), std::make_pair(std::string("moved"), 70.0));
  f.d.touch("ended", 240, 115);
  EXPECT_EQ(f.ended(), 1);
  EXPECT_DOUBLE_EQ(f.events.back().second, 70);
  EXPECT_FALSE(f.s->is_pressed());
  // Touches elsewhere leave it alone.
  f.d.tap(200, 160);
  EXPECT_EQ(f.ended(), 1);
}

// A start value is rounded to a whole number without a message, one outside 0 to 100 is logged and
// moved to the nearer end, and NAN is logged and replaced by 50.
TEST(Slider, StartValuesAreClamped) {
  struct Case {
    double given, used;
    bool logged;
  } cases[] = {{0, 0, false}, {100, 100, false}, {37.4, 37, false}, {150, 100, true}, {-3, 0, true}, {NAN, 50, true}};
  for (auto& c : cases) {
    // Throws away what was logged earlier, so the check below sees this slider's messages alone.
    take_log_capture();
    SliderFixture f(c.given);
    EXPECT_DOUBLE_EQ(f.s->value(), c.used) << c.given;
    EXPECT_EQ(take_log_capture().find("Slider:") != std::string::npos, c.logged) << c.given;
  }
  SliderFixture f;
  f.s->set_value(250);
  EXPECT_DOUBLE_EQ(f.s->value(), 100);
  EXPECT_TRUE(f.events.empty());  // setting it from code tells nobody
}

// ---- Picker wheel: the reminder's three columns.

namespace {

// Both ends are included: 0 to 59 with two_digits gives "00", "01" and so on up to "59".
std::vector<std::string> numbered(int from, int to, bool two_digits) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back((two_digits && i < 10 ? "0" : "") + std::to_string(i));
  return out;
}

// Start rows count from 1, so minute 6 shows "05", because that column begins at "00".
struct PickerFixture : Fixture {
  std::shared_ptr<PickerWheel> p;
  PickerFixture(int hour, int minute, int ampm) {
    PickerWheelOptions o;
    o.left = 100;
    o.top = 40;
    o.columns = {{numbered(1, 12, false), "right", 100, hour},
                 {numbered(0, 59, true), "center", 100, minute},
                 {{"AM", "PM"}, "left", 80, ampm}};
    p = new_picker_wheel(*e, &root(), o);
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (auto& v : p->get_values()) out.push_back(v.value);
    return out;
  }
  // Drags a column (0-based) by dy points, holding still before letting go.
  void spin(int column, double dy) {
    // The columns are 100, 100 and 80 wide from x 100 on, so their middles lie at 150, 250 and
    // 340; the last is 10 short of the even spacing.
    const double x = 100 + 50 + 100 * column - (column == 2 ? 10 : 0);
    const double y = 40 + PickerWheel::HEIGHT / 2;
    d.drag({{x, y}, {x, y + dy}, {x, y + dy}}, 400);
  }
};

using Labels = std::vector<std::string>;

}  // namespace

TEST(PickerWheel, StartsAtTheGivenRows) {
  PickerFixture f(6, 6, 2);
  EXPECT_EQ(f.labels(), (Labels{"6", "05", "PM"}));
  auto v = f.p->get_values();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].index, 6);
  EXPECT_EQ(v[1].index, 6);
  EXPECT_EQ(v[2].index, 2);
}

// Moving the finger up goes to later rows. From minute row 6, 2.4 rows rounds to 2 and 2.6 rounds
// to 3. Hours moved down by 1.55 from 6 come to 4.45 and settle on 4. Past either end the first or
// last row is used.
TEST(PickerWheel, SnapsToTheNearestRow) {
  struct Case {
    const char* what;
    int column;
    double rows;  // how far the finger moves, in rows (up is negative)
    Labels expected;
  } cases[] = {
      {"minutes up by 2.4 rows", 1, -2.4, {"6", "07", "PM"}},
      {"minutes up by 2.6 rows", 1, -2.6, {"6", "08", "PM"}},
      {"minutes down by 0.4 rows", 1, 0.4, {"6", "05", "PM"}},
      {"hours down by 1.5 rows and a bit", 0, 1.55, {"4", "05", "PM"}},
      {"hours far past the first row", 0, 9, {"1", "05", "PM"}},
      {"minutes far past the last row", 1, -80, {"6", "59", "PM"}},
      {"AM/PM up a row", 2, -1, {"6", "05", "PM"}},
      {"AM/PM down a row", 2, 1, {"6", "05", "AM"}},
  };
  for (auto& c : cases) {
    PickerFixture f(6, 6, 2);
    f.spin(c.column, c.rows * PickerWheel::ROW_HEIGHT);
    // The values name the row the wheel is heading for as soon as the finger lifts, before the
    // ease has ended.
    EXPECT_EQ(f.labels(), c.expected) << c.what << " (right after release)";
    f.d.advance(PickerWheel::SNAP_MS + 50);
    EXPECT_EQ(f.labels(), c.expected) << c.what;
    // Settled exactly on a row.
    auto col = std::static_pointer_cast<Group>(f.p->find("picker_column_" + std::to_string(c.column + 1)));
    ASSERT_TRUE(col);
    const double y = std::static_pointer_cast<Group>(col->child(0))->y;
    // Row 1 rests at y 0 and each later row needs the group one ROW_HEIGHT higher, so index 8
    // rests at -7 row heights.
    EXPECT_DOUBLE_EQ(y, -(f.p->get_values()[static_cast<size_t>(c.column)].index - 1) * PickerWheel::ROW_HEIGHT)
        << c.what;
    // Once settled, the snap must have given up its frame listener.
    EXPECT_EQ(f.e->num_frame_listeners(), 0u) << c.what;
  }
}

// Rows are 40 points high, so letting go 1.4 rows up leaves the group at -56, while the nearest
// row, the second, rests at -40. Halfway through SNAP_MS the group must be strictly between the
// two.
TEST(PickerWheel, TheSnapEasesOverAShortTime) {
  PickerFixture f(1, 1, 1);
  f.spin(1, -1.4 * PickerWheel::ROW_HEIGHT);  // let go 0.4 rows past "01"
  auto rows = std::static_pointer_cast<Group>(std::static_pointer_cast<Group>(f.p->find("picker_column_2"))->child(0));
  const double released = rows->y;
  EXPECT_NEAR(released, -56, 1e-9);
  f.d.advance(PickerWheel::SNAP_MS / 2);
  EXPECT_GT(rows->y, released);
  EXPECT_LT(rows->y, -40);
  f.d.advance(PickerWheel::SNAP_MS);
  EXPECT_DOUBLE_EQ(rows->y, -40);
}

// A start index is clamped to its own column: 0 gives the first label, "a", and 9 gives the last,
// "y". A column with no labels reports an empty value and index 0, which is never a real row.
TEST(PickerWheel, BadColumnsAreLoggedAndClamped) {
  Fixture f;
  take_log_capture();
  PickerWheelOptions o;
  o.columns = {{{"a", "b", "c"}, "middle", 100, 0}, {{"x", "y"}, "left", -3, 9}, {{}, "center", 50, 1}};
  auto p = new_picker_wheel(*f.e, &f.root(), o);
  auto v = p->get_values();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].value, "a");
  EXPECT_EQ(v[1].value, "y");
  EXPECT_EQ(v[2].value, "");
  EXPECT_EQ(v[2].index, 0);
  const std::string log = take_log_capture();
  EXPECT_NE(log.find("unknown alignment \"middle\""), std::string::npos);
  EXPECT_NE(log.find("start index 0 is outside 1 to 3"), std::string::npos);
  EXPECT_NE(log.find("start index 9 is outside 1 to 2"), std::string::npos);
  EXPECT_NE(log.find("width must be above 0"), std::string::npos);
  EXPECT_NE(log.find("no labels"), std::string::npos);
  // Dragging the empty column does nothing and breaks nothing.
  f.d.drag({{225, 100}, {225, 20}}, 100);
  f.d.advance(300);
  EXPECT_EQ(p->get_values()[2].value, "");
}

// ---- Push button: 120 x 40 centred at (240, 160), spanning x 180..300, y 140..180.

TEST(PushButton, ReleasesOnlyOverItself) {
  // A release counts when the touch both began on the button and ended on it; where the finger
  // went in between makes no difference.
  struct Case {
    const char* what;
    std::vector<Point> path;
    int releases;
  } cases[] = {
      {"a tap", {{240, 160}}, 1},
      {"a slide inside it", {{200, 150}, {290, 175}}, 1},
      {"slid off and let go outside", {{240, 160}, {240, 230}}, 0},
      {"slid off and back on", {{240, 160}, {400, 160}, {250, 165}}, 1},
      {"began outside and slid on", {{100, 160}, {240, 160}}, 0},
  };
  for (auto& c : cases) {
    Fixture f;
    int releases = 0;
    PushButtonOptions o;
    o.label = "Accept";
    o.x = 240;
    o.y = 160;
    o.on_release = [&](const ButtonEvent& ev) {
      ++releases;
      EXPECT_EQ(ev.phase, "ended");
    };
    new_push_button(*f.e, &f.root(), o);
    f.d.drag(c.path, 200);
    EXPECT_EQ(releases, c.releases) << c.what;
  }
}

TEST(PushButton, LooksPressedWhileTheFingerIsOverIt) {
  Fixture f;
  PushButtonOptions o;
  o.label = "Accept";
  o.left = 180;
  o.top = 140;
  auto b = new_push_button(*f.e, &f.root(), o);
  // Placing by left and top still leaves x and y at the button's centre: 180 + 120 / 2 = 240 and
  // 140 + 40 / 2 = 160.
  EXPECT_DOUBLE_EQ(b->x, 240);
  EXPECT_DOUBLE_EQ(b->y, 160);
  EXPECT_FALSE(b->is_pressed());
  f.d.touch("began", 240, 160);
  EXPECT_TRUE(b->is_pressed());
  // 20 points past the right edge: the pressed look goes, and comes back when the same touch
  // returns.
  f.d.touch("moved", 320, 160);
  EXPECT_FALSE(b->is_pressed());
  f.d.touch("moved", 290, 170);
  EXPECT_TRUE(b->is_pressed());
  // A cancelled touch drops the pressed look even though the finger is over the button.
  f.d.touch("cancelled", 290, 170);
  EXPECT_FALSE(b->is_pressed());
  EXPECT_EQ(b->label(), "Accept");
}

TEST(PushButton, ARemovedButtonIsNotCalled) {
  Fixture f;
  int releases = 0;
  PushButtonOptions o;
  o.x = 240;
  o.y = 160;
  o.on_release = [&](const ButtonEvent&) { ++releases; };
  auto b = new_push_button(*f.e, &f.root(), o);
  f.d.touch("began", 240, 160);
  // b still holds the button, so it is the removal, not destruction, that must keep the release
  // from being reported when the finger lifts over the old place.
  b->remove_self();
  f.d.touch("ended", 240, 160);
  EXPECT_EQ(releases, 0);
}
