#pragma once
// Test driver for a headless engine: touches at content coordinates, the virtual clock,
// searching and dumping the tree, offscreen pictures.
#include <string>
#include <vector>

#include "engine/engine.h"

namespace eng::testing {

class Driver {
 public:
  explicit Driver(Engine& e) : e_(e) {}
  Engine& engine() { return e_; }

  void advance(double ms) { e_.advance(ms); }
  // A tap: began and ended at one point, `hold_ms` apart (the clock moves by that much).
  void tap(double x, double y, double hold_ms = 50);
  void touch(const std::string& phase, double x, double y) { e_.inject_touch(phase, x, y); }
  // A drag along straight segments through the points, taking ms in all.
  void drag(std::vector<Point> path, double ms = 300, int steps_per_segment = 10);

  // First object (depth first, drawing order) with this name, or with this text.
  ObjPtr find(const std::string& name);
  std::shared_ptr<Text> find_text(const std::string& text);
  std::vector<ObjPtr> find_all(const std::string& name);
  // The tree as indented lines: kind, name, x, y, alpha, visibility, text or path.
  std::string dump_tree();
  bool screenshot(const std::string& path) { return e_.render_png(path); }

 private:
  Engine& e_;
};

}  // namespace eng::testing
