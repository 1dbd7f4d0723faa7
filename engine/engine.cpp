/*
 * Runs the engine from layout to screen: it fits the content area to the window, turns touches and
 * keys into handler calls, steps time-driven work and draws frames. A headless engine is driven by
 * advance(), which moves a virtual clock, and draws on request through render_png(). A window
 * engine is driven by run(), which handles SDL events, calls step() and then present_window(),
 * using the GPU or falling back to software. Layout lives in box_ and the current pixel size in
 * cfg_, and a display letterbox built from both serves pointer mapping. A shared dirty flag tells
 * run() that another frame is needed.
 */
#include "engine/engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/canvas.h"
#include "engine/engine_internal.h"
#include "engine/frame_damage.h"
#include "engine/gpu_renderer.h"
#include "engine/log.h"

namespace eng {

// Scales the content to fit whole, centres it, and reports how much of the window is visible in
// content units. Content 320x480 in a 640x1136 window gives scale min(2, 2.37) = 2, offset_y (1136
// - 960) / 2 = 88, actual_h 568 and screen_origin_y -44, so the visible screen runs from -44 to
// 524.
Letterbox compute_letterbox(double content_w, double content_h, double window_w, double window_h,
                            double max_w, double max_h) {
  Letterbox b;
  // Written as !(x > 0) so that NaN is caught along with zero and negative sizes, before anything
  // is divided by them.
  if (!(content_w > 0) || !(content_h > 0) || !(window_w > 0) || !(window_h > 0)) {
    b.actual_w = content_w > 0 ? content_w : 0;
    b.actual_h = content_h > 0 ? content_h : 0;
    return b;
  }
  b.scale = std::min(window_w / content_w, window_h / content_h);
  b.offset_x = (window_w - content_w * b.scale) / 2;
  b.offset_y = (window_h - content_h * b.scale) / 2;
  b.screen_origin_x = -b.offset_x / b.scale;
  b.screen_origin_y = -b.offset_y / b.scale;
  b.actual_w = window_w / b.scale;
  b.actual_h = window_h / b.scale;
  // A limit of 0 means none, and a limit smaller than the content is raised to the content size,
  // so content is never cut. With max_h 500 the example above gets actual_h 500 and
  // screen_origin_y -10, while scale and offset stay as they were.
  if (max_w > 0 && b.actual_w > std::max(max_w, content_w)) b.actual_w = std::max(max_w, content_w);
  if (max_h > 0 && b.actual_h > std::max(max_h, content_h)) b.actual_h = std::max(max_h, content_h);
  b.screen_origin_x = -(b.actual_w - content_w) / 2;
  b.screen_origin_y = -(b.actual_h - content_h) / 2;
  return b;
}

// Shows an existing layout in a window of another size without laying it out again. A layout of
// 320x568 with origin (0, -44) in a 1280x1136 window gets scale min(4, 2) = 2, offset_x (1280 -
// 640) / 2 = 320 and offset_y 0 + 88, so content y 0 still lands 88 pixels down.
Letterbox fit_letterbox(const Letterbox& layout, double content_w, double content_h, double window_w, double window_h,
                        double max_w, double max_h) {
  if (!(layout.actual_w > 0) || !(layout.actual_h > 0) || !(window_w > 0) || !(window_h > 0)) return layout;
  Letterbox b;
  b.scale = std::min(window_w / layout.actual_w, window_h / layout.actual_h);
  b.offset_x = (window_w - layout.actual_w * b.scale) / 2 - layout.screen_origin_x * b.scale;
  b.offset_y = (window_h - layout.actual_h * b.scale) / 2 - layout.screen_origin_y * b.scale;
  // What the window shows, centred where the layout is, up to the limit.
  b.actual_w = window_w / b.scale;
  b.actual_h = window_h / b.scale;
  // The layout's own size is among the lower bounds, so a limit never hides something that was
  // already laid out. In the example the visible width is 640 without a limit; with max_w 400 it
  // becomes 400 and the origin moves to 160 - 200 = -40.
  if (max_w > 0) b.actual_w = std::min(b.actual_w, std::max({max_w, content_w, layout.actual_w}));
  if (max_h > 0) b.actual_h = std::min(b.actual_h, std::max({max_h, content_h, layout.actual_h}));
  const double cx = layout.screen_origin_x + layout.actual_w / 2, cy = layout.screen_origin_y + layout.actual_h / 2;
  b.screen_origin_x = cx - b.actual_w / 2;
  b.screen_origin_y = cy - b.actual_h / 2;
  return b;
}

// Picks the suffix with the largest min_scale that the scale still reaches, whatever the order of
// the table. With minimums 1.5 and 3, a scale of 2 takes the 1.5 entry. Of two equal minimums the
// first wins, and an empty string comes back when none is reached.
std::string choose_image_suffix(const std::vector<ImageSuffix>& table, double scale) {
  std::string best;
  double best_min = -INFINITY;
  for (const auto& s : table) {
    if (scale >= s.min_scale && s.min_scale > best_min) {
      best = s.suffix;
      best_min = s.min_scale;
    }
  }
  return best;
}

namespace {

// Time that moves only when told to, so headless runs are repeatable. The wall time follows now_
// in whole seconds: at now_ = 2500 it is two seconds past the start.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(std::time_t wall_start) : wall_start_(wall_start) {}
  double now_ms() const override { return now_; }
  std::time_t wall_time() const override { return wall_start_ + static_cast<std::time_t>(std::floor(now_ / 1000)); }
  // Moves the wall time alone; now_ stays put, so nothing measured in engine milliseconds becomes
  // due.
  void skip_wall(std::time_t seconds) { wall_start_ += seconds; }
  double now_ = 0;

 private:
  std::time_t wall_start_;
};

// Milliseconds come from the steady clock, counted from construction, so a change of the system
// date cannot make them jump. Only wall_time() follows the system date.
class RealClock : public Clock {
 public:
  double now_ms() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  std::time_t wall_time() const override { return std::time(nullptr); }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

template <class F>
struct Listener {
  int id;
  F fn;
};

// Ids come from a counter the caller owns. The engine passes the same one for frame, system and
// key listeners, so an id is not repeated between the lists.
template <class F>
int add_listener(std::vector<Listener<F>>& list, int& next_id, F fn) {
  const int id = next_id++;
  list.push_back({id, std::move(fn)});
  return id;
}

// An id that is not in the list changes nothing, so removing twice does no harm.
template <class F>
void remove_listener(std::vector<Listener<F>>& list, int id) {
  std::erase_if(list, [&](const auto& l) { return l.id == id; });
}

// Touches that move less than this (content points) from where they began are taps.
constexpr double TAP_SLOP = 10;
// One frame at 60 a second, about 16.67 ms. It is both the step of advance() and the pace of
// run().
constexpr double FRAME_MS = 1000.0 / 60.0;

}  // namespace

struct Engine::Impl {
  bool headless = true;
  // Not owned: it points into the clock held by clock_, and stays null in a window engine, which
  // is how the advance calls tell the two apart.
  VirtualClock* vclock = nullptr;
  GroupPtr scene_layer, overlay_layer;

  std::vector<Listener<std::function<void(double)>>> frame_listeners;
  std::vector<Listener<std::function<void(const std::string&)>>> system_listeners;
  std::vector<Listener<std::function<bool(const std::string&)>>> key_listeners;
  // Starts at 1, so 0 is never handed out as a listener id.
  int next_listener = 1;

  // Weak, so holding the focus does not keep a removed object alive; focus() and inject_touch()
  // check it at each use.
  WeakObj focus;
  // State of the one touch being followed. touch_ignored marks a touch refused when it began, and
  // tap_cancelled stops its end from counting as a tap; both are set afresh at the next "began".
  bool touch_down = false, touch_ignored = false, tap_cancelled = false;
  double x_start = 0, y_start = 0;
  // Set once the "start" event is due, by step() in a headless engine and by run() after the first
  // presented frame in a window engine.
  bool started = false;
  bool quit = false;

  // Offscreen rendering (created on demand).
  SDL_Surface* off_surface = nullptr;
  // Decoded pictures, shared by the window and offscreen drawing.
  detail::TextureCache* cache = nullptr;

  // Window (window engines only): frames are drawn by the GPU renderer when there is one;
  // otherwise composed straight into the window's surface, or into `frame_pixels` and
  // converted when the surface has another pixel format.
  struct SDL_Window* window = nullptr;
  std::unique_ptr<GpuRenderer> gpu;
  std::vector<uint32_t> frame_pixels;
  // What the window's surface shows, so that a frame draws and shows only what changed.
  // The surface is named by its address and its pixels: SDL makes a new one on a resize.
  canvas::Damage damage;
  // Compared as addresses only, never read through: SDL owns the surface and may have replaced it
  // since the last frame.
  const void* shown_surface = nullptr;
  const void* shown_pixels = nullptr;
  std::vector<SDL_Rect> shown_rects;
  // The last frame was the same picture as the one before: nothing was drawn or shown.
  bool unchanged = false;

  detail::TextureCache& the_cache() {
    if (!cache) cache = detail::new_texture_cache();
    return *cache;
  }
};

// Builds the stage with its scene, overlay and top groups, which exist before the scene manager is
// attached to the first two. The clock is not set here; the create functions do that afterwards.
Engine::Engine(EngineConfig cfg, Services services)
    : impl_(std::make_unique<Impl>()), cfg_(std::move(cfg)), services_(std::move(services)) {
  scenes_ = std::make_unique<SceneManager>(*this);
  stage_ = std::make_shared<Group>();
  stage_->is_stage = true;
  stage_->name = "stage";
  impl_->scene_layer = new_group(stage_.get());
  impl_->scene_layer->name = "scene_layer";
  impl_->overlay_layer = new_group(stage_.get());
  impl_->overlay_layer->name = "overlay_layer";
  top_ = new_group(stage_.get());
  top_->name = "top";
  scenes_->attach(impl_->scene_layer.get(), impl_->overlay_layer.get());
  // Reads clock_ at each call rather than now, because it is still empty during construction;
  // until it is set the time is 0.
  animator_.set_time_source([this] { return clock_ ? clock_->now_ms() : 0.0; });
  box_ = compute_letterbox(cfg_.content_w, cfg_.content_h, cfg_.window_w, cfg_.window_h, screen_max_w_, screen_max_h_);
}

std::unique_ptr<Engine> Engine::create_headless(EngineConfig cfg, Services services, std::time_t wall_start) {
  std::unique_ptr<Engine> e(new Engine(std::move(cfg), std::move(services)));
  auto clock = std::make_unique<VirtualClock>(wall_start);
  // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
  e->impl_->vclock = clock.get();
  e->clock_ = std::move(clock);
  e->impl_->headless = true;
  return e;
}

Engine::~Engine() {
  // Scenes go first: their destroy handlers may still use the engine.
  scenes_.reset();
  animator_.clear();
  if (impl_->cache) detail::free_texture_cache(impl_->cache);
  impl_->cache = nullptr;
  if (impl_->off_surface) SDL_FreeSurface(impl_->off_surface);
  // The renderer was made for this window, so it goes before the window does.
  impl_->gpu.reset();
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Lays the screen out anew for this size by recomputing box_. resize_window() differs: it keeps
// box_ and only changes the scale at which the layout is shown.
void Engine::set_window_size(int w, int h) {
  if (w < 1 || h < 1) {
    log_line("Ignoring a window size of " + std::to_string(w) + "x" + std::to_string(h));
    return;
  }
  cfg_.window_w = w;
  cfg_.window_h = h;
  box_ = compute_letterbox(cfg_.content_w, cfg_.content_h, w, h, screen_max_w_, screen_max_h_);
  DisplayObject::dirty_flag() = true;
}

// Records the new pixel size but leaves box_ alone, so objects placed by the old layout keep their
// positions and the picture is scaled instead.
void Engine::resize_window(int w, int h) {
  if (w < 1 || h < 1) {
    log_line("Ignoring a window size of " + std::to_string(w) + "x" + std::to_string(h));
    return;
  }
  // Frames and size events both report the size, so an unchanged one is common and must not ask
  // for a redraw.
  if (w == cfg_.window_w && h == cfg_.window_h) return;
  cfg_.window_w = w;
  cfg_.window_h = h;
  const Letterbox shown = display_letterbox(w, h);
  log_line("window resized to " + std::to_string(w) + "x" + std::to_string(h) + "; the layout is scaled by " +
           std::to_string(shown.scale) + " and centred");
  DisplayObject::dirty_flag() = true;
}

Letterbox Engine::display_letterbox(int pixel_w, int pixel_h) const {
  return fit_letterbox(box_, cfg_.content_w, cfg_.content_h, pixel_w, pixel_h, screen_max_w_, screen_max_h_);
}

// Takes drawable pixels, not window units, and undoes the display offset and scale. With scale 2
// and offset_y 88, pixel y 188 becomes content y 50.
Point Engine::window_to_content(double px, double py) const {
  const Letterbox b = display_letterbox(cfg_.window_w, cfg_.window_h);
  return {(px - b.offset_x) / b.scale, (py - b.offset_y) / b.scale};
}

// Sets the largest visible screen in content units and lays out again. Zero, negative and NaN
// limits all become 0, which means no limit.
void Engine::set_screen_limit(double max_w, double max_h) {
  screen_max_w_ = max_w > 0 ? max_w : 0;
  screen_max_h_ = max_h > 0 ? max_h : 0;
  box_ = compute_letterbox(cfg_.content_w, cfg_.content_h, cfg_.window_w, cfg_.window_h, screen_max_w_, screen_max_h_);
  DisplayObject::dirty_flag() = true;
}

double Engine::now_ms() const { return clock_->now_ms(); }
std::time_t Engine::wall_time() const { return clock_->wall_time(); }

// ---- Input

void Engine::set_focus(DisplayObject* obj) {
  impl_->focus = obj ? obj->weak() : WeakObj{};
}

void Engine::cancel_tap() { impl_->tap_cancelled = true; }

// Null when nothing has the focus, or when its object is gone or removed from the stage. The
// pointer returned does not keep the object alive.
DisplayObject* Engine::focus() const {
  auto f = impl_->focus.lock();
  if (!f || f->is_removed()) return nullptr;
  return f.get();
}

bool Engine::dispatch_tap(DisplayObject& obj, TapEvent ev) {
  if (!obj.on_tap) return false;
  // The copy keeps the running function alive if on_tap is reassigned during the call.
  TapHandler h = obj.on_tap;  // the handler may replace itself
  ev.target = &obj;
  // A zero time counts as not given and is filled in with the current time.
  if (ev.time == 0) ev.time = now_ms();
  return h(ev);
}

namespace {

bool takes_input(const DisplayObject& o) { return static_cast<bool>(o.on_touch) || static_cast<bool>(o.on_tap); }

// Front to back: last child first, children before their group.
void collect_hits(DisplayObject& o, double parent_alpha, Point p, std::vector<DisplayObject*>& out) {
  // Alpha multiplies down the tree, so one fully transparent group makes everything below it count
  // as not shown.
  const double a = parent_alpha * o.alpha;
  const bool shown = o.isVisible && a > 0;
  if (o.kind == Kind::Group) {
    auto& g = static_cast<Group&>(o);
    bool inside_clip = true;
    if (g.clip) {
      // The clip is in the group's own coordinates, so the content point is taken back through the
      // group's transform first.
      Point l = o.content_transform().inverse().apply(p);
      inside_clip = l.x >= g.clip->xMin && l.x <= g.clip->xMax && l.y >= g.clip->yMin && l.y <= g.clip->yMax;
    }
    // Tests isVisible rather than shown: below a group with zero alpha there may still be children
    // marked isHitTestable. An invisible group hides its children from hits altogether.
    if (o.isVisible && inside_clip) {
      const auto& kids = g.children();
      for (size_t i = kids.size(); i-- > 0;) collect_hits(*kids[i], a, p, out);
    }
    // Added after the children, so a group is offered the touch behind them. A group without
    // children is never hit, and neither is a hidden one unless it is isHitTestable.
    if (takes_input(o) && (shown || o.isHitTestable) && g.num_children() > 0) {
      auto b = o.content_bounds();
      if (p.x >= b.xMin && p.x <= b.xMax && p.y >= b.yMin && p.y <= b.yMax) out.push_back(&o);
    }
    return;
  }
  if (!takes_input(o)) return;
  if (!shown && !o.isHitTestable) return;
  if (o.contains_content_point(p)) out.push_back(&o);
}

}  // namespace

// All objects at a content point that take touches or taps, front-most first. The pointers are
// plain ones: turn them into weak references before calling handlers that may remove objects.
std::vector<DisplayObject*> Engine::hit_test(double x, double y) {
  std::vector<DisplayObject*> out;
  collect_hits(*stage_, 1.0, {x, y}, out);
  return out;
}

// Entry point for all touches, in content coordinates, from the mouse, tap_by_key() or a caller. A
// touch goes to the focused object, or else front to back until a handler returns true; an end
// near the start then becomes a tap as well.
void Engine::inject_touch(const std::string& phase, double x, double y) {
  Impl& m = *impl_;
  if (phase != "began" && phase != "moved" && phase != "ended" && phase != "cancelled") {
    log_line("Unknown touch phase \"" + phase + "\"");
    return;
  }
  if (phase == "began") {
    m.touch_down = true;
    m.tap_cancelled = false;
    m.x_start = x;
    m.y_start = y;
    // Touches are not taken while the scene changes, nor in the black bars beyond the
    // visible screen (nothing is drawn there).
    const double sx = box_.screen_origin_x, sy = box_.screen_origin_y;
    const bool off_screen = x < sx || y < sy || x > sx + box_.actual_w || y > sy + box_.actual_h;
    // Decided once, at the start: a refused touch stays refused until it ends, so no handler sees
    // a move or an end without its beginning.
    m.touch_ignored = scenes_->is_changing() || off_screen;
    if (m.touch_ignored) return;
  } else {
    // Moves and ends with no touch down are dropped.
    if (!m.touch_down) return;
    if (m.touch_ignored) {
      if (phase == "ended" || phase == "cancelled") m.touch_down = false;
      return;
    }
  }
  const bool last = phase == "ended" || phase == "cancelled";
  TouchEvent ev;
  ev.phase = phase;
  ev.x = x;
  ev.y = y;
  ev.xStart = m.x_start;
  ev.yStart = m.y_start;
  ev.time = now_ms();

  // Checks again right before each call, as an earlier handler may have removed the object. The
  // strong reference it is given keeps the object alive during the call.
  auto send = [&](const ObjPtr& o, const TouchHandler& h) {
    if (!o || o->is_removed() || !h) return false;
    TouchEvent e = ev;
    e.target = o.get();
    return h(e);
  };

  auto focus_obj = m.focus.lock();
  // A focused object gets the moves and the end wherever the pointer is, so a drag can leave its
  // bounds. "began" always goes by position.
  if (phase != "began" && focus_obj && !focus_obj->is_removed()) {
    send(focus_obj, focus_obj->on_touch);
  } else {
    // Handlers as they were when the touch arrived; an object removed on the way gets no
    // further calls.
    std::vector<std::pair<WeakObj, TouchHandler>> targets;
    for (auto* o : hit_test(x, y))
      if (o->on_touch) targets.emplace_back(o->weak(), o->on_touch);
    // A handler that returns true keeps the touch from the objects behind it.
    for (auto& [w, h] : targets)
      if (send(w.lock(), h)) break;
  }

  // Only the distance between start and end counts, and it must be below the limit: an end 6
  // across and 8 down from the start is exactly 10 away and is no tap.
  if (phase == "ended" && !m.tap_cancelled && std::hypot(x - m.x_start, y - m.y_start) < TAP_SLOP) {
    std::vector<std::pair<WeakObj, TapHandler>> targets;
    // Hit testing is done again, because the touch handlers above may have moved or removed
    // objects.
    for (auto* o : hit_test(x, y))
      if (o->on_tap) targets.emplace_back(o->weak(), o->on_tap);
    // Tap handlers are tried front to back until one returns true; objects removed by an earlier
    // one are passed over.
    for (auto& [w, h] : targets) {
      auto o = w.lock();
      if (!o || o->is_removed()) continue;
      TapEvent te;
      te.x = x;
      te.y = y;
      te.time = ev.time;
      te.target = o.get();
      if (h(te)) break;
    }
  }
  if (last) {
    m.touch_down = false;
    // The focus lasts for one touch only, so the next starts without it.
    m.focus.reset();
  }
  DisplayObject::dirty_flag() = true;
}

// ---- Listeners

int Engine::add_frame_listener(std::function<void(double)> fn) {
  return add_listener(impl_->frame_listeners, impl_->next_listener, std::move(fn));
}

void Engine::remove_frame_listener(int id) { remove_listener(impl_->frame_listeners, id); }

int Engine::add_system_listener(std::function<void(const std::string&)> fn) {
  return add_listener(impl_->system_listeners, impl_->next_listener, std::move(fn));
}

void Engine::remove_system_listener(int id) { remove_listener(impl_->system_listeners, id); }

// Calls a copy of the list, so listeners may add or remove others meanwhile. One removed during
// the event is still called this time, and one added waits for the next event.
void Engine::send_system_event(const std::string& type) {
  auto snapshot = impl_->system_listeners;
  for (auto& l : snapshot)
    if (l.fn) l.fn(type);
}

int Engine::add_key_listener(std::function<bool(const std::string&)> fn) {
  return add_listener(impl_->key_listeners, impl_->next_listener, std::move(fn));
}

void Engine::remove_key_listener(int id) { remove_listener(impl_->key_listeners, id); }

// Offers the key to the listeners in the order they were added, then to the front scene, and
// returns whether anything took it. Listeners get it even during a scene change or a touch; scenes
// do not.
bool Engine::send_key(const std::string& key) {
  auto snapshot = impl_->key_listeners;
  for (auto& l : snapshot)
    if (l.fn && l.fn(key)) return true;
  if (scenes_->is_changing() || impl_->touch_down) return false;
  // What is on top gets the key: an open overlay is modal.
  Scene* target = scenes_->overlay();
  // An overlay that has a name but no scene object still blocks the key from the scene below.
  if (!target && scenes_->overlay_name().empty()) target = scenes_->current();
  return target && target->key(key);
}

bool Engine::touch_is_down() const { return impl_->touch_down; }

// Taps a control at its centre through the normal touch path, so its touch and tap handlers behave
// as under a finger. It returns false without touching anything when another object lies in front
// at that point.
bool Engine::tap_by_key(DisplayObject& control) {
  if (scenes_->is_changing() || impl_->touch_down || control.is_removed()) return false;
  const auto b = control.content_bounds();
  const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  const auto hits = hit_test(x, y);
  if (hits.empty()) return false;
  // The front-most object that takes input there must be the control or inside it.
  const DisplayObject* o = hits.front();
  while (o && o != &control) o = o->parent();
  if (!o) return false;
  inject_touch("began", x, y);
  inject_touch("ended", x, y);
  return true;
}

size_t Engine::num_frame_listeners() const { return impl_->frame_listeners.size(); }

// ---- Frames

namespace {
// Visibility is not considered: a playing sprite in a hidden group is collected too, so its
// animation keeps time and run() keeps drawing frames.
void collect_playing(DisplayObject& o, std::vector<std::weak_ptr<Sprite>>& out) {
  if (o.kind == Kind::Sprite) {
    auto& s = static_cast<Sprite&>(o);
    if (s.is_playing()) out.push_back(std::static_pointer_cast<Sprite>(s.ptr()));
  } else if (o.kind == Kind::Group) {
    for (auto& c : static_cast<Group&>(o).children()) collect_playing(*c, out);
  }
}
}  // namespace

bool Engine::has_playing_sprites() {
  std::vector<std::weak_ptr<Sprite>> playing;
  collect_playing(*stage_, playing);
  return !playing.empty();
}

// Advances everything once to the current time: animations first, then sprites, frame listeners
// and scenes, so listeners see values already updated for this frame.
void Engine::step() {
  const double now = now_ms();
  animator_.update(now);
  std::vector<std::weak_ptr<Sprite>> playing;
  collect_playing(*stage_, playing);
  // Held weakly and checked again, since updating one sprite may lead to another being removed.
  for (auto& w : playing)
    if (auto s = w.lock(); s && !s->is_removed()) s->update(now);
  auto frame = impl_->frame_listeners;
  for (auto& l : frame)
    if (l.fn) l.fn(now);
  scenes_->update(now);
  // With no window to present, the first completed step stands for the first frame. A window
  // engine does the same in run(), after presenting.
  if (impl_->headless && !impl_->started) {
    impl_->started = true;
    if (services_.audio) services_.audio->first_frame_shown();
    send_system_event("start");
  }
}

// Moves virtual time in frame-sized steps and ends exactly at the requested time: 40 ms gives
// steps at 16.67, 33.33 and 40. Zero or less runs a single step without moving the clock.
void Engine::advance(double ms) {
  if (!impl_->vclock) {
    log_line("advance() needs a headless engine");
    return;
  }
  if (!(ms > 0)) {
    step();
    return;
  }
  const double start = impl_->vclock->now_;
  const double end = start + ms;
  for (long long i = 1;; ++i) {
    // Each time is counted from the start rather than added to the last, so rounding errors do not
    // build up over long runs.
    double t = std::min(end, start + FRAME_MS * static_cast<double>(i));
    impl_->vclock->now_ = t;
    step();
    if (t >= end) break;
  }
}

// Skips wall time without running any step. Parts of a second are dropped, so 90.7 skips 90.
void Engine::advance_wall_clock(double seconds) {
  if (!impl_->vclock) {
    log_line("advance_wall_clock() needs a headless engine");
    return;
  }
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  impl_->vclock->skip_wall(static_cast<std::time_t>(std::floor(seconds)));
}

// Only sets a flag. run() finishes the pass it is in and then returns.
void Engine::quit() { impl_->quit = true; }

// ---- Rendering

bool Engine::present_window() {
  impl_->unchanged = false;
  if (impl_->gpu && present_gpu()) return true;
  // Also the frame the GPU could not draw: it is drawn again here.
  return present_software();
}

bool Engine::present_gpu() {
  Impl& m = *impl_;
  int w = 0, h = 0;
  if (!m.gpu->output_size(w, h)) {
    drop_gpu(std::string("its size cannot be told: ") + SDL_GetError());
    return false;
  }
  // Brings cfg_ to the size about to be drawn, which pointer mapping also uses, so touches land
  // where things appear.
  if (w != cfg_.window_w || h != cfg_.window_h) resize_window(w, h);
  const bool drawn = m.gpu->draw(detail::record_stage(m.the_cache(), *this, w, h), w, h);
  // Called whether or not drawing worked, so every recorded stage is also finished before the
  // renderer may be dropped.
  detail::finish_stage(m.the_cache(), *this, w, h);
  if (!drawn) {
    drop_gpu(m.gpu->error());
    return false;
  }
  SDL_RenderPresent(m.gpu->sdl());
  return true;
}

// Gives up the GPU for the rest of the engine's life; does nothing if it is already gone.
// Forgetting the damage makes the next software frame a whole one.
void Engine::drop_gpu(const std::string& why) {
  Impl& m = *impl_;
  if (!m.gpu) return;
  log_line("The GPU renderer stopped (" + why + "): drawing in software from now on");
  m.gpu.reset();
  m.damage.forget();
}

std::string Engine::renderer_name() const { return impl_->gpu ? impl_->gpu->name() : "software"; }

// Size in pixels of what frames are drawn into, which on a high-density display can exceed the
// window's size in window units.
bool Engine::drawable_size(int& w, int& h) {
  Impl& m = *impl_;
  if (m.gpu) return m.gpu->output_size(w, h);
  SDL_Surface* s = m.window ? SDL_GetWindowSurface(m.window) : nullptr;
  if (!s) return false;
  w = s->w;
  h = s->h;
  return true;
}

// Composes the frame on the CPU and shows only the changed regions where it can. Failures forget
// the damage, so the next attempt does not rely on pixels that may never have reached the window.
bool Engine::present_software() {
  Impl& m = *impl_;
  SDL_Surface* surface = m.window ? SDL_GetWindowSurface(m.window) : nullptr;
  if (!surface || surface->w < 1 || surface->h < 1) {
    log_line(std::string("Cannot draw into the window: ") + SDL_GetError());
    m.damage.forget();
    return false;
  }
  if (surface->w != cfg_.window_w || surface->h != cfg_.window_h) resize_window(surface->w, surface->h);
  // 32-bit pixels with red, green and blue where the compositor puts them take the frame
  // directly; any other format gets a converted copy.
  const Uint32 f = surface->format->format;
  // The compositor counts rows in whole 32-bit pixels (pitch / 4 below), so a pitch that is not a
  // multiple of 4 cannot be drawn into directly.
  const bool direct = (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) && surface->pitch % 4 == 0;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    m.damage.forget();
    return false;
  }
  // A surface other than the one drawn last holds none of its pixels.
  if (!direct || surface != m.shown_surface || surface->pixels != m.shown_pixels) m.damage.forget();
  m.shown_surface = surface;
  m.shown_pixels = surface->pixels;
  canvas::Frame& frame = detail::record_stage(m.the_cache(), *this, surface->w, surface->h);
  const std::vector<canvas::IRect> regions = m.damage.next(frame, surface->w, surface->h);
  const bool whole = canvas::Damage::whole(regions, surface->w, surface->h);
  if (direct) {
    const canvas::Target target{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
    if (whole) {
      frame.run(target);
    } else {
      frame.run(target, regions);
    }
  } else {
    // Starts from opaque black every time, because this path draws the whole frame rather than
    // regions.
    m.frame_pixels.assign(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h), 0xFF000000u);
    frame.run(canvas::Target{m.frame_pixels.data(), surface->w, surface->h, surface->w});
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, m.frame_pixels.data(), surface->w * 4, f,
                      surface->pixels, surface->pitch);
  }
  detail::finish_stage(m.the_cache(), *this, surface->w, surface->h);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // Nothing changed: the window already shows this frame.
  m.unchanged = regions.empty();
  // Counts as success; run() reads the flag so that such a frame is not counted as shown.
  if (m.unchanged) return true;
  int shown = 0;
  if (whole) {
    shown = SDL_UpdateWindowSurface(m.window);
  } else {
    m.shown_rects.clear();
    // Regions are given by their edges and SDL wants sizes: x0 10 and x1 30 become x 10 with width
    // 20.
    for (const canvas::IRect& r : regions) m.shown_rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    shown = SDL_UpdateWindowSurfaceRects(m.window, m.shown_rects.data(), static_cast<int>(m.shown_rects.size()));
  }
  if (shown != 0) {
    log_line(std::string("Cannot show the frame: ") + SDL_GetError());
    m.damage.forget();
    return false;
  }
  return true;
}

TextureStats Engine::texture_stats() const {
  return impl_->cache ? detail::texture_stats(*impl_->cache) : TextureStats{};
}

// Draws the stage at the configured window size into an offscreen surface and saves it. The
// surface is kept for later calls and remade only when the size changes. It works with or without
// a window.
bool Engine::render_png(const std::string& path) {
  Impl& m = *impl_;
  const int w = cfg_.window_w, h = cfg_.window_h;
  if (w < 1 || h < 1) return false;
  if (m.off_surface && (m.off_surface->w != w || m.off_surface->h != h)) {
    SDL_FreeSurface(m.off_surface);
    m.off_surface = nullptr;
  }
  if (!m.off_surface) {
    m.off_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m.off_surface) {
      log_line(std::string("Cannot make an offscreen picture: ") + SDL_GetError());
      return false;
    }
  }
  detail::draw_stage(m.the_cache(), *this,
                     canvas::Target{static_cast<uint32_t*>(m.off_surface->pixels), w, h, m.off_surface->pitch / 4});
  if (path.empty()) return true;  // drawn only (benchmarks)
  if (IMG_SavePNG(m.off_surface, path.c_str()) != 0) {
    log_line("Cannot write the picture " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace eng

// ---- The window

namespace eng {

// Opens the window and picks the renderer, returning null when no window or drawable surface can
// be had. Early returns leave the rest of the tidying to the destructor.
std::unique_ptr<Engine> Engine::create_window(EngineConfig cfg, Services services) {
  std::unique_ptr<Engine> e(new Engine(std::move(cfg), std::move(services)));
  e->clock_ = std::make_unique<RealClock>();
  Impl& m = *e->impl_;
  m.headless = false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log_line(std::string("Cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  // Asks SDL to keep the window surface free of 3D acceleration. It must be set before the surface
  // is first fetched, below in drawable_size().
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (e->cfg_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // No GL is made at all where no GPU could be behind it: making it costs a cold start dear.
  const RendererChoice choice = e->cfg_.renderer;
  // An explicit GPU choice is tried even without a render node; the automatic choice needs one;
  // the software choice never tries.
  const bool try_gpu = choice == RendererChoice::Gpu || (choice == RendererChoice::Auto && has_render_node());
  auto open = [&](Uint32 f) {
    return SDL_CreateWindow(e->cfg_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, e->cfg_.window_w,
                            e->cfg_.window_h, f);
  };
  std::string why_not_gpu = choice == RendererChoice::Software ? "as asked (--renderer software)" : "no GPU device (no render node in /dev/dri)";
  if (try_gpu) {
    m.window = open(flags | SDL_WINDOW_OPENGL);
    // If the renderer cannot be made, the window already open is kept and drawn in software. The
    // reason string is passed along for the log line below.
    if (m.window) m.gpu = GpuRenderer::create(m.window, choice == RendererChoice::Gpu, why_not_gpu);
    else why_not_gpu = std::string("no GL window (") + SDL_GetError() + ")";
  }
  // Reached with no window either because the GPU was not tried or because the OpenGL window
  // failed; a plain one is opened instead.
  if (!m.window) m.window = open(flags);
  if (m.gpu) log_line("Drawing with the GPU: " + m.gpu->name());
  else log_line("Drawing in software: " + why_not_gpu);
  if (!m.window) {
    log_line(std::string("Cannot open the window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(m.window, 240, 160);
  // Without the GPU, frames are composed by the engine itself: the window needs only its
  // pixel surface, with no renderer made behind it.
  int pw = 0, ph = 0;
  // A GPU that cannot tell its size is dropped first, and the next check then asks for the
  // software surface.
  if (m.gpu && !e->drawable_size(pw, ph)) e->drop_gpu(std::string("its size cannot be told: ") + SDL_GetError());
  if (!m.gpu && !e->drawable_size(pw, ph)) {
    log_line(std::string("Cannot draw into the window: ") + SDL_GetError());
    return nullptr;
  }
  // Lays out for the real pixel size, which may differ from the one asked for: 320x480 on a
  // display with doubled pixels gives 640x960.
  e->set_window_size(pw, ph);
  return e;
}

namespace {

// SDL's own key names in lower case, so handlers compare with names such as "left" or "escape".
std::string key_name(SDL_Keycode k) {
  std::string n = SDL_GetKeyName(k);
  for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n;
}

}  // namespace

// The main loop: handle events, step, poll services, draw if something changed, pace. Returns 0
// after quit and 1 when there is no window to run.
int Engine::run() {
  Impl& m = *impl_;
  if (m.headless || !m.window) {
    log_line("run() needs a window");
    return 1;
  }
  bool minimised = false;
  bool mouse_down = false;
  bool need_draw = true;
  double last_poll = 0;  // the first poll a second in: nothing of it is needed for the first frame
  // With SERENIGMA_COUNT_FRAMES set, every frame shown is written to stderr as "frame N", for
  // benchmarks that count frames against the app's CPU time.
  const bool count_frames = std::getenv("SERENIGMA_COUNT_FRAMES") != nullptr;
  unsigned long long frames_shown = 0;

  // SDL reports the mouse in window units, while the letterbox works in pixels. In a window 400
  // wide with 800 pixels, x 100 becomes pixel 200. The lower bound of 1 prevents dividing by zero.
  auto to_content = [&](int wx, int wy) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m.window, &ww, &wh);
    const double rx = static_cast<double>(cfg_.window_w) / std::max(1, ww);
    const double ry = static_cast<double>(cfg_.window_h) / std::max(1, wh);
    return window_to_content(wx * rx, wy * ry);
  };

  auto handle = [&](const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT:
        // Sent before the flag is set, while the engine and its scenes are still whole, so
        // listeners can save their state.
        send_system_event("exit");
        m.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            // The flag pairs the events: one "suspend" per minimising, and a "resume" only after a
            // "suspend". SHOWN also arrives for windows that were never minimised.
            if (!minimised) {
              minimised = true;
              send_system_event("suspend");
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            m.damage.forget();
            if (minimised) {
              minimised = false;
              send_system_event("resume");
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouse_down) {
              mouse_down = false;
              Point p = to_content(0, 0);
              inject_touch("cancelled", p.x, p.y);
            }
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            m.damage.forget();
            int w = 0, h = 0;
            if (drawable_size(w, h)) resize_window(w, h);
            break;
          }
          case SDL_WINDOWEVENT_EXPOSED:
            // What the window showed may be lost: the next frame is shown whole.
            m.damage.forget();
            break;
          default: break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET: drop_gpu("its drawing targets were reset"); break;
      case SDL_RENDER_DEVICE_RESET: drop_gpu("its device was reset"); break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT && !mouse_down) {
          mouse_down = true;
          // Capturing the mouse keeps moves and the release coming when a drag leaves the window.
          SDL_CaptureMouse(SDL_TRUE);
          Point p = to_content(ev.button.x, ev.button.y);
          inject_touch("began", p.x, p.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouse_down) {
          Point p = to_content(ev.motion.x, ev.motion.y);
          inject_touch("moved", p.x, p.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && mouse_down) {
          mouse_down = false;
          SDL_CaptureMouse(SDL_FALSE);
          Point p = to_content(ev.button.x, ev.button.y);
          inject_touch("ended", p.x, p.y);
        }
        break;
      case SDL_KEYDOWN:
        // Holding a key down sends it once.
        if (!ev.key.repeat) send_key(key_name(ev.key.keysym.sym));
        break;
      default: break;
    }
    // Any event, even one ignored above, causes a draw; in software an identical picture then
    // costs no window update.
    need_draw = true;
  };

  while (!m.quit) {
    const bool busy = animator_.num_transitions() > 0 || !m.frame_listeners.empty() || scenes_->is_changing() ||
                      DisplayObject::dirty_flag() || need_draw || has_playing_sprites();
    SDL_Event ev;
    if (!busy) {
      // Nothing moves: sleep until input arrives or the next timer is due.
      double wait = 1000;
      // At most a second, so the service polls below keep running while idle. A timer already due
      // gives 0. Rounding up means 0.4 ms waits 1 ms instead of waking just before the timer is
      // due.
      if (auto due = animator_.next_timer_due()) wait = std::clamp(*due - now_ms(), 0.0, 1000.0);
      if (SDL_WaitEventTimeout(&ev, static_cast<int>(std::ceil(wait)))) handle(ev);
    }
    while (!m.quit && SDL_PollEvent(&ev)) handle(ev);
    if (m.quit) break;

    // Read before step(), which may run the timer and move on to the next one; a timer that came
    // due may have changed the picture without setting the dirty flag.
    const auto due_before = animator_.next_timer_due();
    step();
    if (due_before && *due_before <= now_ms()) need_draw = true;

    if ((services_.notifications || services_.links) && now_ms() - last_poll >= 1000) {
      last_poll = now_ms();
      if (services_.notifications) services_.notifications->poll(static_cast<double>(wall_time()));
      if (services_.links) services_.links->poll();
    }

    // Timers, listeners and polls above go on while minimised; only the drawing is left out.
    if (minimised) continue;
    if (need_draw || DisplayObject::dirty_flag() || animator_.num_transitions() > 0 || scenes_->is_changing() ||
        has_playing_sprites() || !m.frame_listeners.empty()) {
      // Cleared before drawing, so a change made while presenting or by a "start" listener asks
      // for another frame instead of being lost.
      DisplayObject::dirty_flag() = false;
      need_draw = false;
      const double t0 = now_ms();
      if (present_window() && count_frames && !m.unchanged) std::fprintf(stderr, "frame %llu\n", ++frames_shown);
      // Said when the frame is on the screen, not after the pause that paces the next one.
      if (!m.started) {
        m.started = true;
        log_line("first frame presented " + std::to_string(static_cast<long>(now_ms())) + " ms after the window was made");
        if (services_.audio) services_.audio->first_frame_shown();
        send_system_event("start");
      }
      // Keep to about 60 frames a second.
      const double spent = now_ms() - t0;
      // Sleeps for what is left of the frame: 5 ms spent leaves 11.67, cut to 11. A frame that
      // took longer is followed at once by the next pass.
      if (spent < FRAME_MS) SDL_Delay(static_cast<Uint32>(FRAME_MS - spent));
    }
  }
  return 0;
}

}  // namespace eng
