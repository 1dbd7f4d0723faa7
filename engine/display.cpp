/*
 * Keeps a tree of drawable objects, composes transforms up the parent chain, gathers bounds down
 * through children, steps sprite animation and measures text with SDL_ttf. Groups hold children by
 * shared pointer and each child has a raw back pointer, so insert, remove, clear and the group
 * destructor must keep the two in step. Edits to the tree, to text and to the shown sprite frame
 * raise one shared dirty flag; writing a public field such as x does not. Text sizes flow from
 * Text through fonts::measure to layout_lines and open_font, which share one font registry.
 */
#include "engine/display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/engine_internal.h"
#include "engine/log.h"

namespace eng {

namespace {

using Bounds = DisplayObject::Bounds;

// The inverted infinite box lets the first add_point set both minimum and maximum without a
// special case. A box of zero width is not empty by this test.
Bounds empty_bounds() { return {INFINITY, INFINITY, -INFINITY, -INFINITY}; }
bool is_empty(const Bounds& b) { return b.xMin > b.xMax; }

void add_point(Bounds& b, Point p) {
  b.xMin = std::min(b.xMin, p.x);
  b.yMin = std::min(b.yMin, p.y);
  b.xMax = std::max(b.xMax, p.x);
  b.yMax = std::max(b.yMax, p.y);
}

// All four corners are mapped because rotation can make any of them the extreme one: a 10 x 20 box
// turned by 90 degrees becomes 20 x 10. Empty boxes leave early, before their infinities reach the
// matrix.
Bounds transform_bounds(const Affine& m, const Bounds& b) {
  Bounds out = empty_bounds();
  if (is_empty(b)) return out;
  add_point(out, m.apply({b.xMin, b.yMin}));
  add_point(out, m.apply({b.xMax, b.yMin}));
  add_point(out, m.apply({b.xMin, b.yMax}));
  add_point(out, m.apply({b.xMax, b.yMax}));
  return out;
}

// The object's extent in its own coordinates (after the anchor shift, before its local
// transform): [0, w] x [0, h] for shapes, the points for lines, the children for groups.
Bounds own_box(const DisplayObject& o);

Bounds group_box(const Group& g) {
  Bounds b = empty_bounds();
  for (const auto& c : g.children()) {
    Bounds cb = transform_bounds(c->local_transform(), own_box(*c));
    // An empty child, such as a group without children, would stretch b to infinity through its
    // infinite corners.
    if (is_empty(cb)) continue;
    add_point(b, {cb.xMin, cb.yMin});
    add_point(b, {cb.xMax, cb.yMax});
  }
  if (g.clip && !is_empty(b)) {
    // Intersects with the clip: children spanning x 0..100 under a clip of 20..60 give 20..60.
    b = {std::max(b.xMin, g.clip->xMin), std::max(b.yMin, g.clip->yMin), std::min(b.xMax, g.clip->xMax),
         std::min(b.yMax, g.clip->yMax)};
    // is_empty looks at x alone, so a clip missed only in y must be turned into the standard empty
    // box here.
    if (b.xMin > b.xMax || b.yMin > b.yMax) return empty_bounds();
  }
  return b;
}

Bounds own_box(const DisplayObject& o) {
  switch (o.kind) {
    case Kind::Group: return group_box(static_cast<const Group&>(o));
    case Kind::Line: {
      Bounds b = empty_bounds();
      for (auto p : static_cast<const Line&>(o).points) add_point(b, p);
      return b;
    }
    default: return {0, 0, o.width(), o.height()};
  }
}

}  // namespace

// Starts true, so a redraw is already due before anything changes.
bool& DisplayObject::dirty_flag() {
  static bool dirty = true;
  return dirty;
}

// Judged from the root, so everything below a detached group counts as removed, even though each
// object still has a parent.
bool DisplayObject::is_removed() const {
  const DisplayObject* p = this;
  while (p->parent_) p = p->parent_;
  return !(p->kind == Kind::Group && static_cast<const Group*>(p)->is_stage);
}

void DisplayObject::remove_self() {
  // If the parent held the last reference, the object is destroyed before this call returns, so no
  // member may be touched afterwards.
  if (parent_) parent_->remove(this);
}

void DisplayObject::to_front() {
  // insert detaches the child first, which makes reinserting into the same parent a move to the
  // end of the list.
  if (parent_) parent_->insert(ptr(), -1);
}

void DisplayObject::to_back() {
  if (parent_) parent_->insert(ptr(), 0);
}

// Factors act on a point from right to left: anchor shift, scale, rotation, then position. An
// unrotated, unscaled 100 x 40 shape at (200, 100) with anchors of 0.5 has its local (0, 0) at
// (150, 80) in the parent.
Affine DisplayObject::local_transform() const {
  Affine m = Affine::translate(x, y);
  if (rotation != 0) m = m * Affine::rotate_deg(rotation);
  if (xScale != 1 || yScale != 1) m = m * Affine::scale(xScale, yScale);
  if (kind != Kind::Group && kind != Kind::Line) m = m * Affine::translate(-anchorX * width(), -anchorY * height());
  return m;
}

Affine DisplayObject::content_transform() const {
  Affine m = local_transform();
  // Each parent multiplies from the left because its transform acts after those of the objects
  // beneath it.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->local_transform() * m;
  return m;
}

Point DisplayObject::local_to_content(Point p) const {
  // Group coordinates are the group's own; other objects' local points are relative to
  // their anchor position, as for a group at x, y.
  if (kind == Kind::Group || kind == Kind::Line) return content_transform().apply(p);
  // This is local_transform without the anchor shift, so (0, 0) means the anchor point here, while
  // content_transform maps (0, 0) to the shape's top left corner.
  Affine m = Affine::translate(x, y);
  if (rotation != 0) m = m * Affine::rotate_deg(rotation);
  m = m * Affine::scale(xScale, yScale);
  for (const DisplayObject* q = parent_; q; q = q->parent_) m = q->local_transform() * m;
  return m.apply(p);
}

// Inverts the same matrix that local_to_content builds; the two must change together to remain
// opposites.
Point DisplayObject::content_to_local(Point p) const {
  if (kind == Kind::Group || kind == Kind::Line) return content_transform().inverse().apply(p);
  Affine m = Affine::translate(x, y);
  if (rotation != 0) m = m * Affine::rotate_deg(rotation);
  m = m * Affine::scale(xScale, yScale);
  for (const DisplayObject* q = parent_; q; q = q->parent_) m = q->local_transform() * m;
  return m.inverse().apply(p);
}

DisplayObject::Bounds DisplayObject::content_bounds() const {
  Bounds b = transform_bounds(content_transform(), own_box(*this));
  if (is_empty(b)) {
    // An object without extent reports a zero-size box at its origin, so callers do not receive
    // infinities.
    Point p = content_transform().apply({0, 0});
    return {p.x, p.y, p.x, p.y};
  }
  return b;
}

double DisplayObject::effective_alpha() const {
  double a = alpha;
  for (const DisplayObject* p = parent_; p; p = p->parent_) a *= p->alpha;
  // Only the final product is clamped. Alpha 0.5 inside a group of alpha 0.5 gives 0.25.
  return std::clamp(a, 0.0, 1.0);
}

bool DisplayObject::effectively_visible() const {
  for (const DisplayObject* p = this; p; p = p->parent_)
    if (!p->isVisible) return false;
  return true;
}

bool DisplayObject::contains_content_point(Point p) const {
  // Testing in the object's own space lets a plain box check cover rotation and scale; points on
  // the edge count as inside.
  Point l = content_transform().inverse().apply(p);
  return l.x >= 0 && l.y >= 0 && l.x <= width() && l.y <= height();
}

bool Circle::contains_content_point(Point p) const {
  Point l = content_transform().inverse().apply(p);
  // Local space starts at the corner of the bounding square, which puts the centre at (radius,
  // radius).
  double dx = l.x - radius, dy = l.y - radius;
  return dx * dx + dy * dy <= radius * radius;
}

// ---- Group

Group::~Group() {
  // Children may outlive the group through other shared pointers, and would otherwise keep a
  // dangling parent_.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const ObjPtr& child, int index) {
  if (!child || child.get() == this) return;
  // Finding the child among this group's ancestors means the insertion would close a loop, and
  // every walk along parent_ would then run forever.
  for (const DisplayObject* p = this; p; p = p->parent_) {
    if (p == child.get()) {
      log_line("A group cannot be inserted into itself or one of its children");
      return;
    }
  }
  // child may refer to the very slot that remove erases, as in insert(g.children()[0]), so a copy
  // of the pointer is used from here on.
  ObjPtr keep = child;
  if (child->parent_) child->parent_->remove(child.get());
  // The position is worked out after the removal, so it counts in the shortened list: moving A to
  // index 1 in [A, B, C] gives [B, A, C]. Negative or too large indices append.
  size_t at = (index < 0 || static_cast<size_t>(index) > children_.size()) ? children_.size() : static_cast<size_t>(index);
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), keep);
  keep->parent_ = this;
  dirty_flag() = true;
}

void Group::remove(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const ObjPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  ObjPtr keep = *it;  // the object lives until this call ends
  keep->parent_ = nullptr;
  children_.erase(it);
  dirty_flag() = true;
}

void Group::clear() {
  std::vector<ObjPtr> old;
  // Emptying the list first means that children released at the end of this call are destroyed
  // when the group no longer lists them.
  old.swap(children_);
  for (auto& c : old) c->parent_ = nullptr;
  dirty_flag() = true;
}

int Group::index_of(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

// Walks the whole subtree on each call, as nothing is cached; keep the result when it is needed
// repeatedly.
double Group::width() const {
  Bounds b = group_box(*this);
  return is_empty(b) ? 0 : b.xMax - b.xMin;
}

double Group::height() const {
  Bounds b = group_box(*this);
  return is_empty(b) ? 0 : b.yMax - b.yMin;
}

ObjPtr Group::find(const std::string& n) {
  if (name == n) return ptr();
  for (auto& c : children_) {
    if (c->name == n) return c;
    // A child's subtree is searched before its next sibling, so a deep match can win over a later
    // direct child.
    if (c->kind == Kind::Group) {
      if (auto f = static_cast<Group&>(*c).find(n)) return f;
    }
  }
  return nullptr;
}

// ---- Text

void Text::set_text(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  measured_ = false;
  dirty_flag() = true;
}

void Text::set_font(const std::string& f) {
  if (f == font_) return;
  font_ = f;
  measured_ = false;
  dirty_flag() = true;
}

void Text::set_size(double s) {
  if (s == size_) return;
  size_ = s;
  measured_ = false;
  dirty_flag() = true;
}

void Text::measure_() const {
  // wrap_width is a public field without a setter to clear measured_, so its value is compared
  // with the one last measured.
  if (measured_ && measured_wrap_ == wrap_width) return;
  Point m = fonts::measure(font_, size_, text_, wrap_width);
  measured_w_ = m.x;
  measured_h_ = m.y;
  measured_wrap_ = wrap_width;
  measured_ = true;
}

double Text::width() const {
  measure_();
  return measured_w_;
}

double Text::height() const {
  measure_();
  return measured_h_;
}

// ---- Line

double Line::width() const {
  Bounds b = own_box(*this);
  return is_empty(b) ? 0 : b.xMax - b.xMin;
}

double Line::height() const {
  Bounds b = own_box(*this);
  return is_empty(b) ? 0 : b.yMax - b.yMin;
}

// ---- Sprite

DisplayObject::Bounds SpriteSheet::frame_rect(int frame) const {
  // Sheet width 256 with 64 x 64 frames gives 4 columns, so frame 6 has i = 5 and starts at (64,
  // 64). The minimum of 1 column prevents division by zero when the sheet is narrower than a
  // frame.
  int cols = std::max(1, columns());
  int i = std::max(0, frame - 1);
  double fx = (i % cols) * frame_w, fy = (i / cols) * frame_h;
  return {fx, fy, fx + frame_w, fy + frame_h};
}

Sprite::Sprite(SpriteSheet sh, std::vector<SpriteSequence> seqs, double w, double h)
    : DisplayObject(Kind::Sprite), sheet(std::move(sh)), sequences(std::move(seqs)), w(w), h(h) {
  // Reads the member because seqs has already been moved from.
  if (!sequences.empty()) seq_name_ = sequences.front().name;
}

// Falls back to the first sequence when the name matches none. The pointer refers into the public
// vector and is valid only until that vector changes.
const SpriteSequence* Sprite::current() const {
  for (const auto& s : sequences)
    if (s.name == seq_name_) return &s;
  return sequences.empty() ? nullptr : &sequences.front();
}

void Sprite::set_sequence(const std::string& n) {
  bool known = std::any_of(sequences.begin(), sequences.end(), [&](const SpriteSequence& s) { return s.name == n; });
  // An unknown name leaves the running animation untouched.
  if (!known) {
    log_line("Sprite has no sequence named " + n);
    return;
  }
  seq_name_ = n;
  index_ = 1;
  playing_ = false;
  started_ = -1;
  loops_done_ = 0;
  dirty_flag() = true;
}

void Sprite::play() {
  const SpriteSequence* s = current();
  if (!s || s->frames.empty()) return;
  if (!playing_) {
    playing_ = true;
    started_ = -1;  // anchored to the clock at the next update
  }
}

// index_ and loops_done_ are kept, so play() resumes from the same frame and pass.
void Sprite::pause() { playing_ = false; }

void Sprite::set_frame(int index) {
  const SpriteSequence* s = current();
  int n = s ? static_cast<int>(s->frames.size()) : 0;
  if (n == 0) return;
  index_ = std::clamp(index, 1, n);
  // Makes a playing sprite re-anchor to the clock from the new frame, which also sends "began"
  // again at the next update.
  started_ = -1;
  dirty_flag() = true;
}

int Sprite::sheet_frame() const {
  const SpriteSequence* s = current();
  if (!s || s->frames.empty()) return 1;
  return s->frames[static_cast<size_t>(std::clamp(index_, 1, static_cast<int>(s->frames.size())) - 1)];
}

void Sprite::update(double now_ms) {
  if (!playing_) return;
  const SpriteSequence* s = current();
  if (!s || s->frames.empty()) {
    playing_ = false;
    return;
  }
  const int n = static_cast<int>(s->frames.size());
  // time_ms covers the whole sequence: 400 ms over 4 frames is 100 ms each.
  const double frame_ms = s->time_ms > 0 ? s->time_ms / n : 1000.0 / 30.0;
  // Back-dates the start so that the current frame and pass come out unchanged. With 4 frames of
  // 100 ms, frame 3, one loop done and a clock of 1000, started_ is 1000 - 200 - 400 = 400; step
  // is then 6, which is pass 1, frame 3 again.
  if (started_ < 0) {
    // Playing continues from the frame on show.
    started_ = now_ms - (index_ - 1) * frame_ms - loops_done_ * n * frame_ms;
    if (on_sprite) on_sprite({"began", this});
    // The handler may have paused the sprite or switched its sequence.
    if (!playing_) return;
  }
  // The small addend keeps a time that rounding left just under a frame boundary from showing the
  // previous frame.
  long long step = static_cast<long long>(std::floor((now_ms - started_) / frame_ms + 1e-9));
  if (step < 0) step = 0;
  long long pass = step / n;
  if (s->loop_count > 0 && pass >= s->loop_count) {
    // Rests on the last frame, and a later play() continues from there unless set_frame or
    // set_sequence rewinds. All state is settled before "ended" goes out, so the handler can start
    // another sequence.
    index_ = n;
    playing_ = false;
    started_ = -1;
    loops_done_ = 0;
    dirty_flag() = true;
    if (on_sprite) on_sprite({"ended", this});
    return;
  }
  int idx = static_cast<int>(step % n) + 1;
  // One update sends at most one of these events, however many frames were skipped. Comparing the
  // pass as well lets a one-frame sequence report "loop".
  if (idx != index_ || pass != loops_done_) {
    bool looped = pass != loops_done_;
    index_ = idx;
    loops_done_ = static_cast<int>(pass);
    dirty_flag() = true;
    if (on_sprite) on_sprite({looped ? "loop" : "next", this});
  }
}

// ---- Factories

GroupPtr new_group(Group* parent) {
  auto g = std::make_shared<Group>();
  if (parent) parent->insert(g);
  return g;
}

std::shared_ptr<Image> new_image(Group* parent, const std::string& path, double w, double h) {
  auto o = std::make_shared<Image>(path, w, h);
  if (parent) parent->insert(o);
  return o;
}

std::shared_ptr<Text> new_text(Group* parent, const std::string& text, const std::string& font, double size) {
  auto o = std::make_shared<Text>(text, font, size);
  if (parent) parent->insert(o);
  return o;
}

// x, y place the anchor, the centre by default: a 40 x 20 rect at (100, 50) covers 80..120 by
// 40..60.
std::shared_ptr<Rect> new_rect(Group* parent, double x, double y, double w, double h) {
  auto o = std::make_shared<Rect>(w, h);
  o->x = x;
  o->y = y;
  if (parent) parent->insert(o);
  return o;
}

std::shared_ptr<Circle> new_circle(Group* parent, double x, double y, double r) {
  auto o = std::make_shared<Circle>(r);
  o->x = x;
  o->y = y;
  if (parent) parent->insert(o);
  return o;
}

std::shared_ptr<Line> new_line(Group* parent, std::vector<Point> points) {
  auto o = std::make_shared<Line>();
  o->points = std::move(points);
  if (parent) parent->insert(o);
  return o;
}

// The sprite starts stopped on the first frame of its first sequence; play() sets it going.
std::shared_ptr<Sprite> new_sprite(Group* parent, const SpriteSheet& sheet, std::vector<SpriteSequence> seqs, double w, double h) {
  auto o = std::make_shared<Sprite>(sheet, std::move(seqs), w, h);
  if (parent) parent->insert(o);
  return o;
}

// ---- Fonts

namespace {

// Maps names to files and owns the opened fonts, keyed by name and pixel size; a null entry
// records a failed opening.
struct FontRegistry {
  std::map<std::string, std::string> paths;
  std::map<std::pair<std::string, int>, TTF_Font*> open;
  std::set<std::string> reported;
  FontRegistry() {
    const std::string dir = "/usr/share/fonts/truetype/lato/";
    for (const char* w : {"Hairline", "Light", "Regular"}) {
      std::string p = dir + "Lato-" + w + ".ttf";
      if (std::filesystem::exists(p)) paths["Lato " + std::string(w)] = p;
    }
  }
  ~FontRegistry() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [k, f] : open)
      if (f) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
  }
};

FontRegistry& registry() {
  static FontRegistry r;
  return r;
}

void report_once(const std::string& key, const std::string& message) {
  // insert reports true only for a new key, so a failure repeated at every layout is logged once.
  if (registry().reported.insert(key).second) log_line(message);
}

int text_px(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// The result has at least one entry: empty text gives one empty line, and "a\n" gives "a" and an
// empty line. Dropping '\r' makes Windows line ends work.
std::vector<std::string> split_paragraphs(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

}  // namespace

namespace fonts {

// Sizes already looked up under this name stay cached in open, so register a font before text
// using it is measured.
void register_font(const std::string& name, const std::string& file_path) { registry().paths[name] = file_path; }

std::string path_of(const std::string& name) {
  auto& r = registry();
  auto it = r.paths.find(name);
  if (it != r.paths.end()) return it->second;
  std::error_code ec;
  // A name may also be a file path; the error_code overload reports failure without throwing.
  if (!name.empty() && std::filesystem::is_regular_file(name, ec)) return name;
  return {};
}

Point measure(const std::string& font, double size, const std::string& text, double wrap_width) {
  const int px = std::max(1, static_cast<int>(std::lround(size * detail::TEXT_LAYOUT_SCALE)));
  TTF_Font* f = detail::open_font(font, px);
  auto lines = detail::layout_lines(font, size, text, wrap_width);
  if (!f) {
    // Without the font, an estimate keeps layout going.
    size_t longest = 0;
    for (auto& l : lines) longest = std::max(longest, detail::utf8_length(l));
    // Size 20 with two lines, the longer of 10 characters, gives 110 x 48.
    return {0.55 * size * static_cast<double>(longest), 1.2 * size * static_cast<double>(lines.size())};
  }
  int w = 0;
  for (auto& l : lines) w = std::max(w, text_px(f, l));
  int skip = TTF_FontLineSkip(f);
  // Measured in scaled pixels, then divided back to points.
  return {w / detail::TEXT_LAYOUT_SCALE, skip * static_cast<double>(lines.size()) / detail::TEXT_LAYOUT_SCALE};
}

}  // namespace fonts

namespace detail {

void firm_glyph_coverage(SDL_Surface* surface) {
  // Pixels are read below as Uint32, which fits only four-byte formats.
  if (!surface || surface->format->BytesPerPixel != 4) return;
  // coverage^(1 / 1.6): 0.25 -> 0.42, 0.5 -> 0.65, 0.75 -> 0.84.
  static const std::array<Uint8, 256> curve = [] {
    std::array<Uint8, 256> c{};
    for (int i = 0; i < 256; ++i) c[static_cast<size_t>(i)] = static_cast<Uint8>(std::lround(255 * std::pow(i / 255.0, 1 / 1.6)));
    return c;
  }();
  const Uint32 amask = surface->format->Amask;
  const int ashift = surface->format->Ashift;
  if (amask == 0) return;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // pitch counts bytes and may include padding, so the row offset is added before the cast to
    // Uint32.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 a = (row[x] & amask) >> ashift;
      row[x] = (row[x] & ~amask) | (static_cast<Uint32>(curve[a & 0xff]) << ashift);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte "é" counts once.
size_t utf8_length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The registry keeps ownership of the returned font, so callers must not close it, and must handle
// null.
TTF_Font* open_font(const std::string& font, int pixel_size) {
  auto& r = registry();
  auto key = std::make_pair(font, pixel_size);
  auto it = r.open.find(key);
  if (it != r.open.end()) return it->second;
  TTF_Font* f = nullptr;
  std::string path = fonts::path_of(font);
  if (path.empty()) {
    report_once("font:" + font, "Unknown font \"" + font + "\"");
  } else {
    if (!TTF_WasInit() && TTF_Init() != 0) {
      report_once("ttf", std::string("Cannot start the font renderer: ") + TTF_GetError());
    } else {
      f = TTF_OpenFont(path.c_str(), pixel_size);
      if (!f) report_once("fontfile:" + path, "Cannot open the font file " + path + ": " + TTF_GetError());
    }
  }
  r.open[key] = f;  // failures are remembered too
  return f;
}

std::vector<std::string> layout_lines(const std::string& font, double size, const std::string& text, double wrap_width) {
  auto paragraphs = split_paragraphs(text);
  // Without wrapping, spaces stay as written; the wrapping path below collapses runs of them.
  if (wrap_width <= 0) return paragraphs;
  const int px = std::max(1, static_cast<int>(std::lround(size * TEXT_LAYOUT_SCALE)));
  TTF_Font* f = open_font(font, px);
  const double limit = wrap_width * TEXT_LAYOUT_SCALE;
  auto width_of = [&](const std::string& s) -> double {
    if (f) return text_px(f, s);
    // Uses the same per-character estimate as fonts::measure, so wrapping and measured width agree
    // without a font.
    return 0.55 * size * TEXT_LAYOUT_SCALE * static_cast<double>(utf8_length(s));
  };
  std::vector<std::string> out;
  for (const auto& para : paragraphs) {
    std::vector<std::string> words;
    std::string cur;
    for (char c : para) {
      if (c == ' ') {
        if (!cur.empty()) words.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) words.push_back(cur);
    if (words.empty()) {
      // Keeps a blank paragraph as a blank line.
      out.emplace_back();
      continue;
    }
    // Fills lines greedily. With words 40 wide, spaces 10 and a limit of 100, two words take 90
    // and a third would need 140, so it starts a new line. A single word wider than the limit is
    // not split.
    std::string line = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
      std::string candidate = line + " " + words[i];
      if (width_of(candidate) <= limit) {
        line = std::move(candidate);
      } else {
        out.push_back(line);
        line = words[i];
      }
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace detail

}  // namespace eng
