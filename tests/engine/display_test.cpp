/*
 * Checks the display tree, sprite playback and the maths that fits the content into a window. The
 * tree and sprite tests hang objects under a bare stage, change their fields and read back order,
 * bounds or frames, with no engine running. Sprites move on only through the times passed to
 * update(), so playback is tested without waiting. The window tests go from content size to a
 * letterbox for the launch window and then to its fit in a later size, and two of them send
 * touches through a headless engine. Each test builds its own stage or engine, so their order does
 * not matter.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/services_test.h"

using namespace eng;

namespace {

// A plain group flagged as the stage is root enough for the tree tests.
GroupPtr make_stage() {
  auto s = std::make_shared<Group>();
  s->is_stage = true;
  return s;
}

}  // namespace

TEST(DisplayTree, InsertAtIndexMoveToFrontAndRemove) {
  auto stage = make_stage();
  auto a = new_rect(stage.get(), 0, 0, 10, 10);
  auto b = new_rect(stage.get(), 0, 0, 10, 10);
  // Made without a parent, unlike the new_rect() calls, so the insert below is what first attaches
  // it.
  auto c = std::make_shared<Rect>(5, 5);
  stage->insert(c, 1);
  EXPECT_EQ(stage->index_of(a.get()), 0);
  EXPECT_EQ(stage->index_of(c.get()), 1);
  EXPECT_EQ(stage->index_of(b.get()), 2);
  // Index 0 is the back and the last index the front: a, c, b becomes c, b, a.
  a->to_front();
  EXPECT_EQ(stage->index_of(a.get()), 2);
  stage->insert(b, 99);  // clamped to the end, moved not duplicated
  EXPECT_EQ(stage->num_children(), 3);
  EXPECT_EQ(stage->index_of(b.get()), 2);
  // The order was c, a, b after the insert above and is b, c, a from here.
  b->to_back();
  EXPECT_EQ(stage->index_of(b.get()), 0);

  // Inserting into another group takes the object out of its old parent, where index_of then gives
  // -1. Such a move must not mark it as removed; only remove_self() below does.
  auto other = new_group(stage.get());
  other->insert(c);
  EXPECT_EQ(c->parent(), other.get());
  EXPECT_EQ(stage->index_of(c.get()), -1);
  EXPECT_FALSE(c->is_removed());
  c->remove_self();
  EXPECT_TRUE(c->is_removed());
  EXPECT_EQ(other->num_children(), 0);
}

TEST(DisplayTree, GroupCannotContainItself) {
  auto stage = make_stage();
  auto g = new_group(stage.get());
  auto inner = new_group(g.get());
  // g already holds inner, so this would close a loop cut off from the stage, and a walk up the
  // parents would never end. The insert is refused and both groups stay as they were.
  inner->insert(g);
  EXPECT_EQ(g->parent(), stage.get());
  EXPECT_EQ(inner->num_children(), 0);
}

TEST(DisplayTree, ChildrenOfADestroyedGroupAreRemoved) {
  auto stage = make_stage();
  auto g = new_group(stage.get());
  auto r = new_rect(g.get(), 0, 0, 1, 1);
  g->remove_self();
  // The test's own pointer keeps r alive after its group is gone, so parent() has to read null and
  // not lead to a destroyed group.
  g.reset();
  EXPECT_EQ(r->parent(), nullptr);
  EXPECT_TRUE(r->is_removed());
}

TEST(DisplayTree, PointConversionThroughRotatedScaledGroups) {
  auto stage = make_stage();
  auto g = new_group(stage.get());
  g->x = 100;
  g->y = 50;
  g->rotation = 90;
  g->xScale = g->yScale = 2;
  // Scale, then turn, then move: (10, 0) becomes (20, 0), a quarter turn with y pointing down
  // makes it (0, 20), and adding (100, 50) gives (100, 70).
  Point p = g->local_to_content({10, 0});
  EXPECT_NEAR(p.x, 100, 1e-9);
  EXPECT_NEAR(p.y, 70, 1e-9);
  Point back = g->content_to_local(p);
  EXPECT_NEAR(back.x, 10, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);

  // The centre lands on (100, 70). The turn swaps the sides: the width 4, doubled to 8, runs along
  // y (66..74), and the height 2, doubled to 4, along x (98..102).
  auto r = new_rect(g.get(), 10, 0, 4, 2);  // centred on (10, 0) of the group
  auto b = r->content_bounds();
  EXPECT_NEAR(b.xMin, 98, 1e-9);
  EXPECT_NEAR(b.xMax, 102, 1e-9);
  EXPECT_NEAR(b.yMin, 66, 1e-9);
  EXPECT_NEAR(b.yMax, 74, 1e-9);
}

TEST(DisplayTree, AnchorPlacesTheBox) {
  auto stage = make_stage();
  auto r = new_rect(stage.get(), 100, 100, 40, 20);
  // With anchor (0, 1) the position is the bottom left corner, so the box runs right and up from
  // (100, 100); without it the position is the centre.
  r->anchorX = 0;
  r->anchorY = 1;
  auto b = r->content_bounds();
  EXPECT_DOUBLE_EQ(b.xMin, 100);
  EXPECT_DOUBLE_EQ(b.yMin, 80);
  EXPECT_DOUBLE_EQ(b.xMax, 140);
  EXPECT_DOUBLE_EQ(b.yMax, 100);
  EXPECT_TRUE(r->contains_content_point({139, 81}));
  EXPECT_FALSE(r->contains_content_point({99, 90}));
}

TEST(DisplayTree, AlphaAndVisibilityAreInherited) {
  auto stage = make_stage();
  auto outer = new_group(stage.get());
  auto inner = new_group(outer.get());
  auto r = new_rect(inner.get(), 0, 0, 1, 1);
  outer->alpha = 0.5;
  inner->alpha = 0.5;
  r->alpha = 0.8;
  // Alphas multiply up the tree: 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_DOUBLE_EQ(r->effective_alpha(), 0.2);
  EXPECT_TRUE(r->effectively_visible());
  // Hiding an ancestor is enough; the rectangle's own flag is not touched.
  outer->isVisible = false;
  EXPECT_FALSE(r->effectively_visible());
}

TEST(DisplayTree, GroupSizeIsItsChildrenBounds) {
  auto stage = make_stage();
  auto g = new_group(stage.get());
  new_rect(g.get(), 0, 0, 10, 10);     // -5..5
  new_rect(g.get(), 20, 10, 10, 4);    // 15..25, 8..12
  // The union of both boxes: x from -5 to 25 is 30 wide, y from -5 to 12 is 17 high.
  EXPECT_DOUBLE_EQ(g->width(), 30);
  EXPECT_DOUBLE_EQ(g->height(), 17);
  EXPECT_EQ(g->find("nothing"), nullptr);
  g->child(1)->name = "second";
  // find() looks below direct children too: the named rectangle is a grandchild of the stage.
  EXPECT_EQ(stage->find("second"), g->child(1));
}

TEST(DisplayTree, CircleContainsOnlyItsDisc) {
  auto stage = make_stage();
  auto c = new_circle(stage.get(), 50, 50, 10);
  // This point is 9 from the centre; (58, 58) is about 11.3 away, beyond the radius of 10 though
  // within the box 40..60.
  EXPECT_TRUE(c->contains_content_point({50, 41}));
  EXPECT_FALSE(c->contains_content_point({58, 58}));  // inside the box, outside the disc
}

// ---- Sprites

namespace {
// Four columns (40 / 10) by two rows (40 / 20), which makes the eight frames.
SpriteSheet sheet_4x2() {
  SpriteSheet s;
  s.path = "graphics/test.sprite.png";
  s.frame_w = 10;
  s.frame_h = 20;
  s.num_frames = 8;
  s.sheet_w = 40;
  s.sheet_h = 40;
  return s;
}
}  // namespace

TEST(Sprite, FrameRectsGoLeftToRightThenDown) {
  SpriteSheet s = sheet_4x2();
  // Frames count from 1, so frame 5 has four before it, a full row, and starts the second row at
  // (0, 20).
  struct Case { int frame; double x, y; } cases[] = {{1, 0, 0}, {4, 30, 0}, {5, 0, 20}, {8, 30, 20}};
  for (auto c : cases) {
    auto r = s.frame_rect(c.frame);
    EXPECT_EQ(r.xMin, c.x) << c.frame;
    EXPECT_EQ(r.yMin, c.y) << c.frame;
    EXPECT_EQ(r.xMax - r.xMin, 10);
    EXPECT_EQ(r.yMax - r.yMin, 20);
  }
}

TEST(Sprite, SequencesPlayExplicitFrameLists) {
  auto stage = make_stage();
  // Each entry holds a name, its frames, the time of one whole pass and the number of passes,
  // where 0 means no end.
  std::vector<SpriteSequence> seqs = {
      {"up", {1, 2, 3}, 300, 1},
      {"down", {8, 6, 4, 2}, 400, 2},  // descending, not contiguous, twice
      {"blink", {5, 5, 7}, 300, 0},    // repeated frame, forever
  };
  auto sp = new_sprite(stage.get(), sheet_4x2(), seqs, 10, 20);
  std::vector<std::string> events;
  sp->on_sprite = [&](const SpriteEvent& e) { events.push_back(e.phase); };

  sp->set_sequence("down");
  EXPECT_FALSE(sp->is_playing());
  EXPECT_EQ(sp->sheet_frame(), 8);  // the first frame shows without playing
  // Time passing before play() must not advance the sequence.
  sp->update(1000);
  EXPECT_EQ(sp->sheet_frame(), 8);

  sp->play();
  // A pass of 400 over four frames gives each 100: at 250 the third frame (4) shows, at 750 the
  // second pass is 350 in and shows its fourth (2), and at 800 both passes are over.
  struct Step { double t; int sheet_frame; bool playing; } steps[] = {
      {0, 8, true}, {100, 6, true}, {250, 4, true}, {399, 2, true},
      {400, 8, true},  // second pass
      {750, 2, true}, {800, 2, false},  // two passes done: stays on the last frame
  };
  for (auto s : steps) {
    sp->update(s.t);
    EXPECT_EQ(sp->sheet_frame(), s.sheet_frame) << "at " << s.t;
    EXPECT_EQ(sp->is_playing(), s.playing) << "at " << s.t;
  }
  EXPECT_EQ(events.front(), "began");
  EXPECT_EQ(events.back(), "ended");
  EXPECT_NE(std::find(events.begin(), events.end(), "loop"), events.end());

  // The last sequence has ended, so the new one needs its own play(). Its time counts from 2000,
  // the first update after that.
  sp->set_sequence("blink");
  sp->play();
  sp->update(2000);
  EXPECT_EQ(sp->sheet_frame(), 5);
  // A repeated frame keeps its own share of the time: 5 fills two slots of 100, so 7 comes only at
  // 2200.
  sp->update(2100);
  EXPECT_EQ(sp->sheet_frame(), 5);
  sp->update(2200);
  EXPECT_EQ(sp->sheet_frame(), 7);
  sp->update(2300 + 3000);  // forever
  EXPECT_TRUE(sp->is_playing());

  sp->set_sequence("nope");  // unknown: logged, nothing changes
  EXPECT_EQ(sp->sequence(), "blink");
}

// ---- Screen maths

TEST(Letterbox, FitsAndCentresTheContent) {
  // The smaller of the two ratios is the scale: 1200 x 640 gives min(2.5, 2) = 2. The content
  // takes 960 pixels, which leaves 120 on each side, so the visible screen starts at -120 / 2 =
  // -60 and is 1200 / 2 = 600 units wide.
  struct Case { double w, h, scale, ox, oy, origin_x, origin_y, actual_w, actual_h; } cases[] = {
      {480, 320, 1, 0, 0, 0, 0, 480, 320},
      {960, 640, 2, 0, 0, 0, 0, 480, 320},
      {1200, 640, 2, 120, 0, -60, 0, 600, 320},
      {960, 800, 2, 0, 80, 0, -40, 480, 400},
      {1920, 1080, 3.375, 150, 0, -150 / 3.375, 0, 1920 / 3.375, 320},
      {240, 320, 0.5, 0, 80, 0, -160, 480, 640},
  };
  for (auto c : cases) {
    Letterbox b = compute_letterbox(480, 320, c.w, c.h);
    EXPECT_NEAR(b.scale, c.scale, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.offset_x, c.ox, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.offset_y, c.oy, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.screen_origin_x, c.origin_x, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.screen_origin_y, c.origin_y, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.actual_w, c.actual_w, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.actual_h, c.actual_h, 1e-9) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, ScreenLimitKeepsTheVisibleScreenWithinTheBackgrounds) {
  // Limit 570 x 360: a 2.5:1 window shows 570 wide with black bars beside; a square one
  // 360 high; a window inside the limit is unchanged.
  struct Case { double w, h, origin_x, origin_y, actual_w, actual_h; } cases[] = {
      {1000, 400, -45, 0, 570, 320},
      {600, 600, 0, -20, 480, 360},
      {1200, 640, -45, 0, 570, 320},
      {960, 640, 0, 0, 480, 320},
  };
  for (auto c : cases) {
    // At 1000 x 400 the scale is 1.25 and the window 800 units wide, cut to 570; the 90 units
    // beyond the content are shared by both sides, so the origin is -45.
    Letterbox b = compute_letterbox(480, 320, c.w, c.h, 570, 360);
    EXPECT_NEAR(b.actual_w, c.actual_w, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.actual_h, c.actual_h, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.screen_origin_x, -(c.actual_w - 480) / 2, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(b.screen_origin_y, c.origin_y, 1e-9) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, AResizedWindowShowsTheLayoutItWasBuiltWithScaledAndCentred) {
  struct Case {
    double launch_w, launch_h, w, h;
    double scale, ox, oy, shown_x, shown_w;  // shown: the drawn part, in content units
  };
  const Case cases[] = {
      // 3 : 2 launch, maximised to 16 : 9: the layout fills the height, the backgrounds
      // cover the sides.
      {960, 640, 1920, 1080, 3.375, 150, 0, 240 - 1920 / 3.375 / 2, 1920 / 3.375},
      // ... and to a very wide window: the width beyond the backgrounds stays black.
      {960, 640, 1200, 500, 1.5625, 225, 0, -45, 570},
      // A wide launch keeps its wider layout when the window turns 3 : 2.
      {1200, 640, 960, 640, 960.0 / 570, 45 * 960.0 / 570, (640 - 320 * 960.0 / 570) / 2, -45, 570},
      // The size it was built for: the plain letterbox.
      {1200, 640, 1200, 640, 2, 120, 0, -45, 570},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.launch_w) + " -> " + std::to_string(c.w) + "x" + std::to_string(c.h));
    // The launch size alone fixes the layout; the later window only scales and centres it.
    const Letterbox layout = compute_letterbox(480, 320, c.launch_w, c.launch_h, 570, 360);
    // The layout's visible screen is what gets fitted, not the bare content. A 570 x 320 layout in
    // 960 x 640 takes min(960 / 570, 2), about 1.684, and content x = 0 lies 45 units, about 75.8
    // pixels, from the left edge.
    const Letterbox b = fit_letterbox(layout, 480, 320, c.w, c.h, 570, 360);
    EXPECT_NEAR(b.scale, c.scale, 1e-9);
    EXPECT_NEAR(b.offset_x, c.ox, 1e-9);
    EXPECT_NEAR(b.offset_y, c.oy, 1e-9);
    EXPECT_NEAR(b.screen_origin_x, c.shown_x, 1e-9);
    EXPECT_NEAR(b.actual_w, c.shown_w, 1e-9);
    // The layout's whole visible screen lies inside the window.
    EXPECT_GE(b.offset_x + layout.screen_origin_x * b.scale, -1e-9);
    // The wide layout in the 960 x 640 window ends exactly on the right edge (75.8 + 525 * 1.684 =
    // 960), so rounding needs the small allowance.
    EXPECT_LE(b.offset_x + (layout.screen_origin_x + layout.actual_w) * b.scale, c.w + 1e-9);
    EXPECT_GE(b.offset_y + layout.screen_origin_y * b.scale, -1e-9);
    EXPECT_LE(b.offset_y + (layout.screen_origin_y + layout.actual_h) * b.scale, c.h + 1e-9);
  }
}

TEST(Letterbox, AfterAResizeTheMetricsStayAndTouchesMapThroughTheFit) {
  EngineConfig cfg;
  cfg.window_w = 960;
  cfg.window_h = 640;
  auto e = Engine::create_headless(cfg, eng::testing::make_test_services());
  e->set_screen_limit(570, 360);
  auto target = new_rect(&e->stage(), 470, 310, 20, 20);  // near the content's bottom-right
  // The position checks sit inside the handler and would be skipped if no touch arrived, so the
  // calls are counted as well.
  int touches = 0;
  target->on_touch = [&](TouchEvent& ev) {
    ++touches;
    EXPECT_NEAR(ev.x, 470, 1e-9);
    EXPECT_NEAR(ev.y, 310, 1e-9);
    return true;
  };
  e->resize_window(1920, 1080);
  // These keep the values of the 960 x 640 launch, so objects placed by them stay where they
  // belong after the resize.
  EXPECT_EQ(e->screen_origin_x(), 0);
  EXPECT_EQ(e->actual_content_width(), 480);
  EXPECT_EQ(e->actual_content_height(), 320);
  // Pixel (1736.25, 1046.25) less the offset 150 in x, divided by 3.375, is (470, 310), the centre
  // of the target. inject_touch() takes content units, so this conversion has to come first.
  const Point p = e->window_to_content(150 + 470 * 3.375, 310 * 3.375);
  e->inject_touch("began", p.x, p.y);
  e->inject_touch("ended", p.x, p.y);
  EXPECT_EQ(touches, 2);
  // A picture is drawn at the new size.
  const std::string out = ::testing::TempDir() + "/sg_resized.png";
  ASSERT_TRUE(e->render_png(out));
  SDL_Surface* s = IMG_Load(out.c_str());
  // IMG_Load gives null on failure, so the test must stop here before reading the size.
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 1920);
  EXPECT_EQ(s->h, 1080);
  SDL_FreeSurface(s);
}

TEST(Letterbox, TouchesInTheBarsBeyondTheScreenLimitReachNothing) {
  auto e = Engine::create_headless({}, eng::testing::make_test_services());
  e->set_window_size(1000, 400);  // 800 x 320 content units wide
  e->set_screen_limit(570, 360);
  // The rectangle spans x from -160 to 640, the whole window with its bars, so a touch at -80 is
  // over it and only the screen limit can hold it back.
  auto bg = new_rect(&e->stage(), 240, 160, 800, 320);
  int touches = 0;
  bg->on_touch = [&](TouchEvent&) { ++touches; return true; };
  e->inject_touch("began", -80, 160);  // in the bar left of the visible screen (x < -45)
  e->inject_touch("ended", -80, 160);
  EXPECT_EQ(touches, 0);
  e->inject_touch("began", -40, 160);
  e->inject_touch("ended", -40, 160);
  EXPECT_EQ(touches, 2);
}

TEST(Letterbox, DegenerateWindowKeepsTheContentSize) {
  // A size of 0 would give a scale of 0 and then a division by it, so the scale falls back to 1.
  Letterbox b = compute_letterbox(480, 320, 0, 0);
  EXPECT_EQ(b.scale, 1);
  EXPECT_EQ(b.actual_w, 480);
}

TEST(ImageSuffix, ChosenByPixelsPerPoint) {
  // The suffix with the highest threshold reached wins, and none below the first. The thresholds
  // sit just under 1.75 and 3, so those scales count as reached while 1.7498 and 2.998 fall short.
  const std::vector<ImageSuffix> table = {{"@2x", 1.7499}, {"@4x", 2.999}};
  struct Case { double scale; const char* suffix; } cases[] = {
      {1.0, ""}, {1.7498, ""}, {1.75, "@2x"}, {2.0, "@2x"}, {2.998, "@2x"}, {3.0, "@4x"}, {8.0, "@4x"},
  };
  for (auto c : cases) EXPECT_EQ(choose_image_suffix(table, c.scale), c.suffix) << c.scale;
}
