// Pictures of the widgets, written into the build folder for a person to look at, and a
// check that a scroll view's content is cut off at its edges.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/widgets/picker_wheel.h"
#include "engine/widgets/push_button.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "widget_fixture.h"

using namespace eng;
using widget_test::Fixture;

namespace {

// The red and green of this colour, 238 and 230, are repeated as plain numbers in the clipping
// checks below, so they have to change together.
const Color PAPER = Color::rgb255(238, 230, 214);
const Color ROW_A = Color::rgb255(200, 60, 50);
const Color ROW_B = Color::rgb255(60, 90, 160);

struct Pixel {
  int r, g, b;
};

// Reads one pixel. x and y are picture pixels, not points, and must lie inside the surface.
Pixel pixel_at(SDL_Surface* s, int x, int y) {
  // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, whatever format the
  // picture was loaded in.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  // Rows are pitch bytes apart, which can be more than width * 4.
  Uint8* p = static_cast<Uint8*>(c->pixels) + y * c->pitch + x * 4;
  Pixel out{p[0], p[1], p[2]};
  SDL_FreeSurface(c);
  return out;
}

// With both anchors at 0 the rectangle is placed by its top left corner, so it covers 480 x 320
// from (0, 0).
void backdrop(Group& g) {
  auto bg = new_rect(&g, 0, 0, 480, 320);
  bg->anchorX = bg->anchorY = 0;
  bg->fill = PAPER;
}

// Tile i is centred at content y 40 + 80 * i and is 70 high, so 10 points stay open between tiles;
// the third covers 165 to 235. Eight tiles reach down to 635, far beyond the 240-point view, so
// there is something to scroll and to cut off.
std::shared_ptr<ScrollView> column(Engine& e, Group& g) {
  ScrollViewOptions o;
  o.left = 20;
  o.top = 40;
  o.width = 150;
  o.height = 240;
  o.horizontalScrollDisabled = true;
  auto v = new_scroll_view(e, &g, o);
  for (int i = 0; i < 8; ++i) {
    auto tile = std::make_shared<Group>();
    tile->x = 75;
    tile->y = 40 + 80.0 * i;
    auto r = new_rect(tile.get(), 0, 0, 130, 70);
    r->corner_radius = 10;
    r->fill = i % 2 ? ROW_B : ROW_A;
    auto t = new_text(tile.get(), "row " + std::to_string(i + 1), "Lato Light", 18);
    t->color = Color::grey(1);
    v->insert(tile);
  }
  return v;
}

}  // namespace

TEST(WidgetPictures, AllFourOnPaper) {
  Fixture f;
  backdrop(f.root());
  auto v = column(*f.e, f.root());
  v->scroll_to_position(-100, 0);  // rows cut at the view's top and bottom edges

  auto title = new_text(&f.root(), "volume", "Lato Light", 16);
  title->x = 235;
  title->y = 40;
  title->color = Color::grey(0.3);
  SliderOptions so;
  so.left = 200;
  so.top = 55;
  so.width = 100;
  so.value = 30;
  new_slider(*f.e, &f.root(), so);
  so.top = 95;
  so.value = 80;
  auto held = new_slider(*f.e, &f.root(), so);

  PushButtonOptions bo;
  bo.label = "Accept";
  bo.x = 250;
  bo.y = 180;
  new_push_button(*f.e, &f.root(), bo);
  bo.label = "pressed";
  bo.y = 240;
  new_push_button(*f.e, &f.root(), bo);

  PickerWheelOptions po;
  po.left = 330;
  po.top = 60;
  std::vector<std::string> hours, minutes;
  for (int i = 1; i <= 12; ++i) hours.push_back(std::to_string(i));
  for (int i = 0; i < 60; ++i) minutes.push_back((i < 10 ? "0" : "") + std::to_string(i));
  po.columns = {{hours, "right", 50, 6}, {minutes, "center", 50, 6}, {{"AM", "PM"}, "left", 40, 2}};
  po.fontSize = 18;
  new_picker_wheel(*f.e, &f.root(), po);

  // Hold the lower button down so its pressed look shows.
  f.d.touch("began", 250, 240);
  f.d.advance(20);
  // A failed write ends the test here; otherwise an older picture of the same name could be read
  // back below.
  ASSERT_TRUE(f.d.screenshot("widgets_all.png"));
  f.d.touch("ended", 250, 240);
  (void)held;

  SDL_Surface* s = IMG_Load("widgets_all.png");
  ASSERT_NE(s, nullptr);
  // The picture is measured in pixels and the layout in points, so positions are scaled by k.
  const double k = f.e->pixels_per_point();
  auto at = [&](double x, double y) { return pixel_at(s, static_cast<int>(x * k), static_cast<int>(y * k)); };
  // Inside the view a row shows; just above and below it the paper does.
  Pixel inside = at(95, 150), above = at(95, 35), below = at(95, 285);
  // The view covers y 40 to 280 and is scrolled by 100. Without clipping, y 35 would show content
  // y 95, on the second tile (85 to 155), and y 285 would show 345, on the fifth (325 to 395). So
  // paper at both points means the content was cut. y 150 is content y 210, on the third tile.
  EXPECT_TRUE(inside.r != 238 || inside.g != 230) << "a row inside the view";
  EXPECT_EQ(above.r, 238);
  EXPECT_EQ(above.g, 230);
  EXPECT_EQ(below.r, 238);
  EXPECT_EQ(below.g, 230);
  SDL_FreeSurface(s);
}

TEST(WidgetPictures, ScrollViewAtBothEnds) {
  // -1000 is beyond the end on purpose: the offset is held to its range, so the last rows show
  // without the test having to know the exact limit.
  for (double y : {0.0, -1000.0}) {
    Fixture f;
    backdrop(f.root());
    auto v = column(*f.e, f.root());
    v->scroll_to_position(y, 0);
    const std::string file = y == 0 ? "widgets_scroll_top.png" : "widgets_scroll_bottom.png";
    ASSERT_TRUE(f.d.screenshot(file));
    EXPECT_TRUE(std::filesystem::exists(file));
  }
}

TEST(WidgetPictures, ReminderPickerAtFullSize) {
  // Three wheels (right, centre and left aligned) over a white backing, and a button.
  Fixture f;
  backdrop(f.root());
  auto g = new_group(&f.root());
  g->x = 240;
  // The group stands at x 240, so -60 is x 180 on the page. The picker starts there too, and its
  // columns, 280 wide in all, end at x 460.
  auto white = new_rect(g.get(), -60, 0, 320, 320);
  white->anchorX = white->anchorY = 0;
  white->fill = Color::grey(1);
  PickerWheelOptions po;
  po.left = -60;
  po.top = 0;
  std::vector<std::string> hours, minutes;
  for (int i = 1; i <= 12; ++i) hours.push_back(std::to_string(i));
  for (int i = 0; i < 60; ++i) minutes.push_back((i < 10 ? "0" : "") + std::to_string(i));
  po.columns = {{hours, "right", 100, 6}, {minutes, "center", 100, 1}, {{"AM", "PM"}, "left", 80, 2}};
  auto p = new_picker_wheel(*f.e, g.get(), po);
  PushButtonOptions bo;
  bo.label = "Accept";
  bo.x = 100;
  bo.y = 270;
  new_push_button(*f.e, g.get(), bo);
  ASSERT_TRUE(f.d.screenshot("widgets_time_picker.png"));
  auto v = p->get_values();
  // Start rows count from 1: hour row 6 is "6", minute row 1 is "00" and row 2 of the last column
  // is "PM".
  EXPECT_EQ(v[0].value + ":" + v[1].value + v[2].value, "6:00PM");
}
