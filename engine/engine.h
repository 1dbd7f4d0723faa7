#pragma once
// The engine: one event thread drives input, timers, transitions, frame events and scene
// changes. One frame is: timers and transitions, sprite animation and frame listeners,
// then a pending scene change, then the draw.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation.h"
#include "engine/display.h"
#include "engine/scene.h"
#include "engine/services.h"


namespace eng {

struct ImageSuffix {
  std::string suffix;  // "@2x"
  double min_scale;    // used from this many screen pixels per content point
};

// How a window draws its frames: on the GPU where there is one (auto), on the GPU whatever
// it is (gpu: also a GL driver that rasterizes on the CPU), or by the engine's compositor.
enum class RendererChoice { Auto, Gpu, Software };

struct EngineConfig {
  double content_w = 480, content_h = 320;
  std::vector<ImageSuffix> image_suffixes = {{"@2x", 1.7499}, {"@4x", 2.999}};
  std::string asset_dir = ".";  // folder holding graphics/, sound/, music/
  std::string title = "Serenigma";
  int window_w = 960, window_h = 640;  // window size in pixels
  bool fullscreen = false;
  RendererChoice renderer = RendererChoice::Auto;  // windows only
  // Image textures: the most memory they may hold (bytes; 0: chosen by the art's
  // resolution), and how long one that no display object names any more is kept.
  size_t texture_memory_bound = 0;
  double texture_grace_ms = 2000;
};

// What the decoded image pictures hold and have done.
struct TextureStats {
  size_t images = 0;  // textures held
  size_t bytes = 0;   // their pixel memory
  size_t bound = 0;   // the most they may hold
  uint64_t loads = 0, releases = 0;
  uint64_t opaque_draws = 0, blended_draws = 0;  // opaque: copied without blending
};

// Letterbox maths: content scaled uniformly to fit the window, centred.
struct Letterbox {
  double scale = 1;           // window pixels per content point
  double offset_x = 0, offset_y = 0;  // window pixel of content (0, 0)
  // The visible screen in content units.
  double screen_origin_x = 0, screen_origin_y = 0;  // content coords of the window's top-left (<= 0)
  double actual_w = 480, actual_h = 320;            // visible screen size in content units
};
// With max_w / max_h above 0, the visible screen is at most that many content units wide
// and high, centred on the content; the rest of the window stays black. The app sets this
// to its backgrounds' size, so that a window of any shape never shows past them.
Letterbox compute_letterbox(double content_w, double content_h, double window_w, double window_h,
                            double max_w = 0, double max_h = 0);
// The letterbox of a layout shown in a window of another size: the layout's visible screen
// (its screen origin and size) scaled to fit the window and centred; the window beyond it
// shows what lies there up to the screen limit (0: none), black past that.
Letterbox fit_letterbox(const Letterbox& layout, double content_w, double content_h, double window_w, double window_h,
                        double max_w = 0, double max_h = 0);
// The suffix of the largest threshold that `scale` reaches ("" for none).
std::string choose_image_suffix(const std::vector<ImageSuffix>& table, double scale);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now_ms() const = 0;          // since launch
  virtual std::time_t wall_time() const = 0;  // seconds since the epoch
};

class Engine {
 public:
  // A headless engine runs on a virtual clock (advance() moves it) with no window; it can
  // still render offscreen.
  static std::unique_ptr<Engine> create_headless(EngineConfig cfg, Services services, std::time_t wall_start = 1798275600);
  // A real SDL window (letterboxed, resizable).
  static std::unique_ptr<Engine> create_window(EngineConfig cfg, Services services);
  ~Engine();

  const EngineConfig& config() const { return cfg_; }
  Services& services() { return services_; }
  SceneManager& scenes() { return *scenes_; }
  Animator& animator() { return animator_; }
  // The root of everything drawn: the scene layer, then the overlay layer, then `top()`.
  Group& stage() { return *stage_; }
  Group& top() { return *top_; }  // above every scene (debug readouts)

  // Shortcuts to the animator.
  TransitionHandle to(const ObjPtr& obj, Tween tw) { return animator_.to(obj, std::move(tw)); }
  TimerHandle after(double ms, std::function<void()> fn, int iterations = 1, WeakObj owner = {}) {
    return animator_.after(ms, std::move(fn), iterations, std::move(owner));
  }
  void cancel(TransitionHandle h) { animator_.cancel(h); }
  void cancel(TimerHandle h) { animator_.cancel(h); }

  // Screen metrics, in content units.
  double content_width() const { return cfg_.content_w; }
  double content_height() const { return cfg_.content_h; }
  const Letterbox& letterbox() const { return box_; }
  double screen_origin_x() const { return box_.screen_origin_x; }
  double screen_origin_y() const { return box_.screen_origin_y; }
  double actual_content_width() const { return box_.actual_w; }
  double actual_content_height() const { return box_.actual_h; }
  double pixels_per_point() const { return box_.scale; }
  std::string image_suffix() const { return choose_image_suffix(cfg_.image_suffixes, box_.scale); }
  // Resize the (real or virtual) window; metrics follow.
  void set_window_size(int w, int h);
  // The window's size changed after the scenes were laid out: the metrics above stay as
  // they are (the scenes keep their layout), and the whole of it is scaled to fit the new
  // size and centred. Touches map through the same transform.
  void resize_window(int w, int h);
  // How the stage meets a picture of pixel_w x pixel_h: the layout fitted to it.
  Letterbox display_letterbox(int pixel_w, int pixel_h) const;
  // A pixel of the window's drawing in content coordinates.
  Point window_to_content(double px, double py) const;
  // The largest visible screen in content units (0: no limit); see compute_letterbox.
  void set_screen_limit(double max_w, double max_h);
  double screen_max_w() const { return screen_max_w_; }
  double screen_max_h() const { return screen_max_h_; }

  // Clock.
  double now_ms() const;
  std::time_t wall_time() const;
  Clock& clock() { return *clock_; }

  // Input. The mouse (or touchpad) is a single finger.
  // An object that holds the focus gets every further phase of the touch directly.
  void set_focus(DisplayObject* obj);
  DisplayObject* focus() const;
  // The touch under way ends without a tap, however little it moved (a scroll view that
  // scrolled, a touch that stopped a moving list).
  void cancel_tap();
  // Sends a made-up tap to the object's own tap handler; returns what it returned.
  bool dispatch_tap(DisplayObject& obj, TapEvent ev = {});
  // Feeds a touch at content coordinates through hit-testing (used by the backends).
  void inject_touch(const std::string& phase, double x, double y);
  // Deepest-first list of objects under a content point that take touches, front first.
  std::vector<DisplayObject*> hit_test(double x, double y);

  // Frame and system events. Listeners added or removed during a dispatch take effect
  // after it.
  int add_frame_listener(std::function<void(double now_ms)> fn);
  void remove_frame_listener(int id);
  int add_system_listener(std::function<void(const std::string& type)> fn);  // "start", "suspend", "resume", "exit"
  void remove_system_listener(int id);
  void send_system_event(const std::string& type);
  // Key presses ("s", "escape", ...).
  int add_key_listener(std::function<bool(const std::string& key)> fn);
  void remove_key_listener(int id);
  // Sends a key to the listeners in the order they were added, until one returns true;
  // when none takes it, to the open overlay (Scene::key), or to the current scene when no
  // overlay is open. Scenes get no keys while a scene change is under way or a touch is
  // down.
  bool send_key(const std::string& key);
  // A key standing in for a tap on `control`: a touch that begins and ends at the centre of
  // its bounds, so that its touch and tap handlers and their guards run as for a finger.
  // Nothing happens (false) while a scene change is under way or a touch is down, or when
  // something else would take a tap there first (the control is hidden or covered).
  bool tap_by_key(DisplayObject& control);
  // A touch has begun and not yet ended.
  bool touch_is_down() const;
  // The keys that take a dialog's default button.
  static bool is_return_key(const std::string& key) { return key == "return" || key == "keypad enter"; }
  size_t num_frame_listeners() const;
  bool has_playing_sprites();

  // One frame at the clock's time.
  void step();
  // Runs the window until it is closed; returns the exit code.
  int run();
  void quit();

  // Draws the current frame into a PNG file at the window's pixel size. False on failure.
  bool render_png(const std::string& path);

  // The decoded image pictures, shared by the window and offscreen drawing.
  TextureStats texture_stats() const;
  // What draws the window's frames: "software", or the GPU renderer's name.
  std::string renderer_name() const;

  // Headless only: moves the virtual clock by ms, stepping frames of 1000/60 ms.
  void advance(double ms);
  // Headless only: the date and time of day move on by `seconds` at once, as over a night
  // the machine slept; the milliseconds since launch (timers, transitions) do not.
  void advance_wall_clock(double seconds);

 private:
  Engine(EngineConfig cfg, Services services);
  // Composes the frame into the window and shows it; false when the window cannot take it.
  bool present_window();
  // The frame through the GPU renderer; false (and software from then on) when it fails.
  bool present_gpu();
  // The frame composed on the CPU into the window's surface.
  bool present_software();
  // Leaves the GPU path for good, with one log line.
  void drop_gpu(const std::string& why);
  // The window's size in drawing pixels; false when it cannot be told.
  bool drawable_size(int& w, int& h);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  EngineConfig cfg_;
  Services services_;
  std::unique_ptr<SceneManager> scenes_;
  Animator animator_;
  GroupPtr stage_, top_;
  Letterbox box_;
  double screen_max_w_ = 0, screen_max_h_ = 0;
  std::unique_ptr<Clock> clock_;
};

}  // namespace eng
