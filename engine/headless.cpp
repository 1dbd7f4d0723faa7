/*
 * Drives an engine by injecting touches and advancing its clock, and searches or prints its
 * display tree. Gestures alternate touch events with clock advances, so time passes in the engine
 * between one event and the next. The searches share one depth-first walk from the stage, which
 * visits a parent before its children; the dump recurses by itself because it also needs the
 * depth.
 */
#include "engine/headless.h"

#include <cstdio>
#include <functional>
#include <sstream>

namespace eng::testing {

namespace {

// False from the callback only keeps the walk out of that object's children. Siblings are still
// visited, so a search that has its match must go on returning false.
void walk(const ObjPtr& o, const std::function<bool(const ObjPtr&)>& fn) {
  if (!fn(o)) return;
  if (o->kind == Kind::Group)
    for (auto& c : static_cast<Group&>(*o).children()) walk(c, fn);
}

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::Group: return "group";
    case Kind::Image: return "image";
    case Kind::Text: return "text";
    case Kind::Rect: return "rect";
    case Kind::Circle: return "circle";
    case Kind::Line: return "line";
    case Kind::Sprite: return "sprite";
  }
  return "?";
}

std::string num(double v) {
  // Six significant digits are kept, so 1234567 prints as 1.23457e+06 and smaller differences do
  // not show in a dump.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

void Driver::tap(double x, double y, double hold_ms) {
  e_.inject_touch("began", x, y);
  e_.advance(hold_ms);
  e_.inject_touch("ended", x, y);
}

void Driver::drag(std::vector<Point> path, double ms, int steps_per_segment) {
  if (path.empty()) return;
  if (steps_per_segment < 1) steps_per_segment = 1;
  e_.inject_touch("began", path[0].x, path[0].y);
  // A lone point counts as one segment, which keeps the divisor below from being zero.
  const size_t segments = path.size() > 1 ? path.size() - 1 : 1;
  // Three points, 300 ms and 10 steps give 300 / (2 * 10) = 15 ms before each of 20 moves.
  // Segments take equal time whatever their length.
  const double step_ms = ms / static_cast<double>(segments * static_cast<size_t>(steps_per_segment));
  Point last = path[0];
  for (size_t s = 0; s + 1 < path.size(); ++s) {
    for (int i = 1; i <= steps_per_segment; ++i) {
      double f = static_cast<double>(i) / steps_per_segment;
      last = {path[s].x + (path[s + 1].x - path[s].x) * f, path[s].y + (path[s + 1].y - path[s].y) * f};
      e_.advance(step_ms);
      e_.inject_touch("moved", last.x, last.y);
    }
  }
  // No move was sent for a lone point, so the whole duration passes here.
  if (path.size() == 1) e_.advance(ms);
  e_.inject_touch("ended", last.x, last.y);
}

ObjPtr Driver::find(const std::string& name) {
  ObjPtr found;
  walk(e_.stage().ptr(), [&](const ObjPtr& o) {
    if (found) return false;
    if (o->name == name) found = o;
    return !found;
  });
  return found;
}

std::shared_ptr<Text> Driver::find_text(const std::string& text) {
  std::shared_ptr<Text> found;
  walk(e_.stage().ptr(), [&](const ObjPtr& o) {
    if (found) return false;
    // The kind is tested first because neither cast checks the type.
    if (o->kind == Kind::Text && static_cast<Text&>(*o).text() == text) found = std::static_pointer_cast<Text>(o);
    return !found;
  });
  return found;
}

std::vector<ObjPtr> Driver::find_all(const std::string& name) {
  std::vector<ObjPtr> out;
  walk(e_.stage().ptr(), [&](const ObjPtr& o) {
    if (o->name == name) out.push_back(o);
    return true;
  });
  return out;
}

std::string Driver::dump_tree() {
  std::ostringstream out;
  std::function<void(const ObjPtr&, int)> dump = [&](const ObjPtr& o, int depth) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << kind_name(o->kind);
    if (!o->name.empty()) out << " \"" << o->name << "\"";
    out << " x=" << num(o->x) << " y=" << num(o->y) << " alpha=" << num(o->alpha);
    if (!o->isVisible) out << " hidden";
    if (o->kind == Kind::Text) out << " text=\"" << static_cast<Text&>(*o).text() << "\"";
    if (o->kind == Kind::Image) out << " path=" << static_cast<Image&>(*o).path;
    if (o->kind == Kind::Sprite) out << " path=" << static_cast<Sprite&>(*o).sheet.path;
    out << '\n';
    if (o->kind == Kind::Group)
      for (auto& c : static_cast<Group&>(*o).children()) dump(c, depth + 1);
  };
  dump(e_.stage().ptr(), 0);
  return out.str();
}

}  // namespace eng::testing
