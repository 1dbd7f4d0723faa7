#pragma once
// The display tree: groups, images, text, shapes and sprites.
//
// A parent owns its children (shared_ptr). Anything that must outlive a call and refers
// to an object (transitions, timers, pending callbacks) holds a weak_ptr, and work aimed at
// an object that is no longer in the tree does nothing.
//
// Coordinates are content points (the 480 x 320 area), y down. An object's x, y is the
// position of its anchor point in its parent's coordinates; groups have no anchor (their
// origin is at x, y). Rotation is in degrees, clockwise.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/geometry.h"

namespace eng {

class DisplayObject;
class Group;
using ObjPtr = std::shared_ptr<DisplayObject>;
using WeakObj = std::weak_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

struct TouchEvent {
  std::string phase;  // "began", "moved", "ended", "cancelled"
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // where the touch began
  double time = 0;                // ms since launch
  int id = 1;
  DisplayObject* target = nullptr;  // the object whose handler runs
};

struct TapEvent {
  double x = 0, y = 0;
  int numTaps = 1;
  double time = 0;
  DisplayObject* target = nullptr;
};

// A handler returning true ends the event: no object beneath receives it.
using TouchHandler = std::function<bool(TouchEvent&)>;
using TapHandler = std::function<bool(TapEvent&)>;

struct SpriteEvent {
  std::string phase;  // "began", "next", "loop", "ended"
  class Sprite* target = nullptr;
};

enum class Kind { Group, Image, Text, Rect, Circle, Line, Sprite };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind k) : kind(k) {}
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  const Kind kind;
  double x = 0, y = 0;
  double rotation = 0;
  double xScale = 1, yScale = 1;
  double alpha = 1;
  double anchorX = 0.5, anchorY = 0.5;  // 0..1 of the object's own size; unused by groups
  bool isVisible = true;
  // Takes touches and taps even while invisible or at alpha 0 (an invisible hit area).
  bool isHitTestable = false;
  Color tint;  // multiplies the object's own colours
  std::string name;
  // Free fields a scene keeps on an object (a button's "locked", "options", ...).
  nlohmann::json props = nlohmann::json::object();

  TouchHandler on_touch;
  TapHandler on_tap;

  Group* parent() const { return parent_; }
  // True when the object is not (or no longer) part of a tree rooted at a stage.
  bool is_removed() const;
  // Removes the object from its parent (it stays alive while someone holds it).
  void remove_self();
  void to_front();
  void to_back();

  // Own size in local units, before scale (a group: the size of its children's bounds).
  virtual double width() const { return 0; }
  virtual double height() const { return 0; }

  Affine local_transform() const;   // to the parent's coordinates
  Affine content_transform() const; // to content coordinates (through every parent)
  Point local_to_content(Point p) const;
  Point content_to_local(Point p) const;
  // Bounds in content coordinates (axis-aligned box around the transformed corners).
  struct Bounds { double xMin, yMin, xMax, yMax; };
  Bounds content_bounds() const;
  // Alpha and visibility through every parent.
  double effective_alpha() const;
  bool effectively_visible() const;
  // Point in content coordinates inside the object's own shape?
  virtual bool contains_content_point(Point p) const;

  WeakObj weak() { return weak_from_this(); }
  ObjPtr ptr() { return shared_from_this(); }

  // Changes anywhere in a tree mark it for redraw; the engine reads and clears this.
  static bool& dirty_flag();

 protected:
  friend class Group;
  Group* parent_ = nullptr;
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}
  ~Group() override;
  // Appends (index < 0) or inserts at a 0-based index (clamped). Moves the object out of
  // any other group first.
  void insert(const ObjPtr& child, int index = -1);
  void remove(DisplayObject* child);
  void clear();
  int num_children() const { return static_cast<int>(children_.size()); }
  const std::vector<ObjPtr>& children() const { return children_; }
  ObjPtr child(int i) const { return children_.at(static_cast<size_t>(i)); }
  int index_of(const DisplayObject* child) const;
  double width() const override;
  double height() const override;
  bool contains_content_point(Point p) const override { return false; }
  // A group without a parent that counts as a tree root (the engine's stage).
  bool is_stage = false;
  // When set, children are drawn and take touches only inside this rectangle (in the
  // group's own coordinates), and the group's bounds end at it.
  std::optional<Bounds> clip;
  // Depth-first search by name (self included).
  ObjPtr find(const std::string& name);

 private:
  std::vector<ObjPtr> children_;
};

// An image file drawn at a given size. The path names the plain file ("graphics/x.40.png");
// the engine loads "@2x" / "@4x" files by the screen's scale when they exist.
class Image : public DisplayObject {
 public:
  Image(std::string path, double w, double h) : DisplayObject(Kind::Image), path(std::move(path)), w(w), h(h) {}
  std::string path;
  double w, h;
  // Part of the file to draw, in the plain file's pixels (empty: the whole file).
  std::optional<Bounds> source;
  double width() const override { return w; }
  double height() const override { return h; }
};

class Text : public DisplayObject {
 public:
  Text(std::string text, std::string font, double size)
      : DisplayObject(Kind::Text), text_(std::move(text)), font_(std::move(font)), size_(size) {}
  const std::string& text() const { return text_; }
  void set_text(const std::string& t);
  const std::string& font() const { return font_; }
  void set_font(const std::string& f);
  double size() const { return size_; }
  void set_size(double s);
  Color color{0, 0, 0, 1};
  std::string align = "center";  // "left", "center", "right": line alignment within the block
  double wrap_width = 0;         // 0: one line per "\n"-separated line
  double width() const override;
  double height() const override;

 private:
  std::string text_, font_;
  double size_;
  // Measured size, valid for the text, font, size and wrap width it was measured with.
  mutable bool measured_ = false;
  mutable double measured_wrap_ = 0, measured_w_ = 0, measured_h_ = 0;
  void measure_() const;
};

class Rect : public DisplayObject {
 public:
  Rect(double w, double h) : DisplayObject(Kind::Rect), w(w), h(h) {}
  double w, h;
  double corner_radius = 0;
  std::optional<Color> fill = Color{1, 1, 1, 1};
  std::optional<Color> stroke;
  double stroke_width = 0;
  double width() const override { return w; }
  double height() const override { return h; }
};

class Circle : public DisplayObject {
 public:
  explicit Circle(double r) : DisplayObject(Kind::Circle), radius(r) {}
  double radius;
  std::optional<Color> fill = Color{1, 1, 1, 1};
  std::optional<Color> stroke;
  double stroke_width = 0;
  double width() const override { return 2 * radius; }
  double height() const override { return 2 * radius; }
  bool contains_content_point(Point p) const override;
};

// A polyline in local coordinates (anchor unused; the points are relative to x, y).
class Line : public DisplayObject {
 public:
  Line() : DisplayObject(Kind::Line) {}
  std::vector<Point> points;
  Color color{0, 0, 0, 1};
  double stroke_width = 1;
  double width() const override;
  double height() const override;
  bool contains_content_point(Point p) const override { return false; }
};

// A sheet of uniform frames, numbered from 1, left to right then top to bottom.
struct SpriteSheet {
  std::string path;      // plain file, as for Image
  int frame_w = 0, frame_h = 0;  // frame size in the plain file's pixels
  int num_frames = 0;
  int sheet_w = 0, sheet_h = 0;  // the plain file's size in pixels
  int columns() const { return frame_w > 0 ? sheet_w / frame_w : 1; }
  DisplayObject::Bounds frame_rect(int frame) const;  // 1-based
};

struct SpriteSequence {
  std::string name;
  std::vector<int> frames;  // explicit sheet frames, 1-based: any order, repeats allowed
  double time_ms = 0;       // for the whole sequence; 0: 1000/30 ms a frame
  int loop_count = 1;       // 0: forever
};

class Sprite : public DisplayObject {
 public:
  Sprite(SpriteSheet sheet, std::vector<SpriteSequence> sequences, double w, double h);
  SpriteSheet sheet;
  std::vector<SpriteSequence> sequences;
  double w, h;  // drawn size of one frame
  // Shows the named sequence's first frame, stopped.
  void set_sequence(const std::string& name);
  void play();
  void pause();
  // 1-based index within the current sequence.
  void set_frame(int index);
  int frame() const { return index_; }
  int sheet_frame() const;
  const std::string& sequence() const { return seq_name_; }
  bool is_playing() const { return playing_; }
  std::function<void(const SpriteEvent&)> on_sprite;
  double width() const override { return w; }
  double height() const override { return h; }
  // Advances the animation to the engine's clock; called by the engine every frame.
  void update(double now_ms);

 private:
  const SpriteSequence* current() const;
  std::string seq_name_;
  int index_ = 1;
  bool playing_ = false;
  double started_ = -1;  // clock time of frame 1 of the current pass; -1: not yet
  int loops_done_ = 0;
};

// Factories: make an object and insert it into the parent (when given).
GroupPtr new_group(Group* parent = nullptr);
std::shared_ptr<Image> new_image(Group* parent, const std::string& path, double w, double h);
std::shared_ptr<Text> new_text(Group* parent, const std::string& text, const std::string& font, double size);
std::shared_ptr<Rect> new_rect(Group* parent, double x, double y, double w, double h);
std::shared_ptr<Circle> new_circle(Group* parent, double x, double y, double r);
std::shared_ptr<Line> new_line(Group* parent, std::vector<Point> points);
std::shared_ptr<Sprite> new_sprite(Group* parent, const SpriteSheet& sheet, std::vector<SpriteSequence> seqs, double w, double h);

// Fonts by name ("Lato Light" or any name the app registers), used by Text.
namespace fonts {
void register_font(const std::string& name, const std::string& file_path);
std::string path_of(const std::string& name);  // empty when unknown
// Size of a text block at the given font size in points (wrap 0: no wrapping).
Point measure(const std::string& font, double size, const std::string& text, double wrap_width);
}  // namespace fonts

}  // namespace eng
