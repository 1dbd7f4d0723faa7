/*
 * Gives each widget test its own headless engine, with the font registered first, and a driver to
 * feed it touches and time.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/log.h"

namespace widget_test {

struct Fixture {
  // Has to stay declared before d, which is built from *e.
  std::unique_ptr<eng::Engine> e;
  eng::testing::Driver d;
  Fixture() : e(make()), d(*e) {}
  static std::unique_ptr<eng::Engine> make() {
    eng::fonts::register_font("Lato Light", "/usr/share/fonts/truetype/lato/Lato-Light.ttf");
    return eng::Engine::create_headless({}, {});
  }
  eng::Group& root() { return e->top(); }
};

}  // namespace widget_test
