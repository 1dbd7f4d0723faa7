#pragma once
// Alerts drawn by the engine inside the app: a paper panel with a title, a message and a
// row of buttons, centred on the content area over a dimmed screen and modal over whatever
// scene shows. The frame loop runs on while one is open (timers, transitions and sprites
// keep moving beneath it). One alert shows at a time; those asked for meanwhile wait their
// turn. The pressed button's 1-based index goes to the callback; the return key presses the
// first button and escape the last.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/services.h"

namespace eng {

class Engine;

// The look of the alert; the app gives its own fonts, paper and buttons.
struct AlertStyle {
  std::string title_font, text_font, button_font;
  double title_size = 20, text_size = 13, button_size = 18;
  Color title_color{0.2, 0.2, 0.2, 1}, text_color{0.3, 0.3, 0.3, 1}, button_color{0.2, 0.2, 0.2, 1};
  std::string paper_image, shadow_image;  // empty: a plain panel
  std::vector<std::string> button_plates;  // button k uses plate k modulo their number
  Color plate_tint{1, 1, 1, 1};
  double plate_alpha = 0.5;
  double plate_w = 90, plate_h = 36;
  double width = 300;      // of the panel, wider when the buttons need it
  double dim_alpha = 0.3;  // the black over the screen beneath
  double fade_ms = 150;
};

// Asked afresh at every alert, so that it can follow the app's fonts once they are chosen.
using AlertStyleSource = std::function<AlertStyle()>;

std::shared_ptr<Alerts> make_in_app_alerts(Engine& engine, AlertStyleSource style);

// The group of the alert on show (named "alert"), or nullptr.
Group* open_alert(Engine& engine);

}  // namespace eng
