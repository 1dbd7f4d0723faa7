#pragma once
// The help overlay "instructions": a greeting page and one page per game. Opened with
// params {"game": "all"} it is a pager of twelve pages turned with "next" and "prev"; with a
// game name it shows that game's page alone.
#include <memory>
#include <string>
#include <vector>

#include "app/device.h"
#include "engine/animation.h"
#include "engine/display.h"
#include "engine/scene.h"

namespace sg {

inline constexpr const char* INSTRUCTIONS_SCENE = "instructions";
constexpr int NUM_HELP_PAGES = 12;         // the greeting and the eleven games
constexpr double PAGE_TURN_LOCK_MS = 1000;  // one page turn per second at most
constexpr double PAGE_SLIDE_MS = 800;
constexpr double PAGE_FADE_IN_DELAY_MS = 600;
constexpr double HELP_FADE_MS = 250;

// The support mailbox shown on the greeting page, and the one the mail link writes to.
inline constexpr const char* SUPPORT_MAIL_SHOWN = "help@serenigma.example";
inline constexpr const char* SUPPORT_MAIL_APPLE = "apple@serenigma.example";
inline constexpr const char* SUPPORT_MAIL_OTHER = "help@serenigma.example";

// The games' help pages: title, paragraph and illustration, with where they sit.
struct HelpPage {
  std::string game;
  std::string title;
  bool raised_two = false;  // "words" + raised "2", "memory" + raised "2"
  double title_x = 0;
  double raised_x = 0;
  std::string text;
  double text_size = 12, text_width = 150, text_x = 76, text_y = 0;
  std::string image;
  double image_w = 0, image_h = 0, image_x = 0, image_y = 0;
  double hand_x = 0, hand_y = 0;
};
// In `all_games` order.
const std::vector<HelpPage>& help_pages();
// The page of a game; nullptr for a name outside the eleven.
const HelpPage* help_page_of(const std::string& game);

// "mailto:" + the address for this kind of device.
std::string support_mail_url(const Device& device);
// The maker's web address as the greeting page writes it ("serenigma.example").
std::string web_link_text(const std::string& url);

std::unique_ptr<eng::Scene> make_instructions();

// ---- pieces both overlays share ----
class App;
// A linear alpha transition.
eng::Tween fade_to(double alpha, double ms);
// The backdrop: a black bgX x bgY2 rectangle centred on the content, alpha 0, that swallows
// every tap and touch.
std::shared_ptr<eng::Rect> make_overlay_backdrop(eng::Group& view, const App& a);
// A paper button: the image (w x h at alpha 0.5) under a grey label, centred on (x, y).
eng::GroupPtr make_overlay_button(eng::Group& parent, const std::string& image, double w, double h,
                                  const std::string& label, const std::string& font, double size, double x, double y);
// The panel: a group "overlay_front" at the centre, alpha 0, holding the paper's shadow
// (shadow_w x shadow_h) under the paper (paper_w x paper_h).
eng::GroupPtr make_overlay_front(eng::Group& view, double shadow_w, double shadow_h, double paper_w, double paper_h);
// The "close" paper button (w x h, label at `size`) with its top-right corner at (right, top).
eng::GroupPtr make_overlay_close(eng::Group& front, const App& a, double w, double h, double size, double right,
                                 double top);

}  // namespace sg
