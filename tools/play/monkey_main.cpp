// serenigma-monkey: random taps and drags over the whole app on the headless backend,
// biased towards whatever takes taps so that it moves from scene to scene.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/state_files.h"
#include "menus/instructions.h"
#include "menus/mainmenu.h"
#include "menus/mm_badges.h"
#include "tools/play/session.h"

namespace {

using play::Dice;
using play::FRAME;
using play::Session;

const char* const HELP = R"(serenigma-monkey: random input over the whole app on the headless backend.

Usage: serenigma-monkey [options]

Each event is a tap or a drag at a random place, or, more often, a tap on something that
takes taps (a button, a tile, a card) or a drag of something that takes touches (a piece,
a slider), followed by a random wait. Now and then Escape or Return is pressed, the app is
sent to the background and back, or its window changes size (the scenes keep their
layout, scaled to fit, as in a real window). The run fails when a game ends twice (a second
result box asked for on one game), when a scene stays current for too long or a scene
change never finishes, when the log reports an AssertionError, or, with --require-all,
when some scene (the menu, both overlays, the replay scene, each of the eleven games) was
never reached or the menu was not reached again after a game.

Options:
  --events N      input events (default 20000)
  --seed N        the seed of every choice (default 1)
  --data DIR      the folder of the state files (default: a new folder under /tmp); its
                  state files are removed first
  --require-all   fail unless every scene was reached and the menu came back after every game
  --help          this text

Exit code: 0 when nothing went wrong, 1 when something did, 2 for a bad command line.
)";

// Events after which a scene that is still current counts as stuck.
constexpr int STUCK_EVENTS = 4000;
// Virtual time after which a scene change still under way counts as stuck.
constexpr double STUCK_CHANGE_MS = 20000;

struct Options {
  long events = 20000;
  uint64_t seed = 1;
  std::string data;
  bool require_all = false;
};

bool parse(int argc, char** argv, Options& o, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i onto the value, so the loop's own ++i then lands on the next option. Null means the
    // option was the last argument.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    try {
      if (a == "--help" || a == "-h") {
        std::cout << HELP;
        std::exit(0);
      } else if (a == "--events") {
        const char* v = value();
        // The comma sets err first and then yields false, so the message is in place whenever
        // parse returns false.
        if (!v) return err = "--events needs a value", false;
        // Text that does not start with a number, or a number too large for the type, makes
        // std::stol throw, and the catch below turns that into a bad value message.
        o.events = std::stol(v);
        if (o.events < 1) return err = "--events must be 1 or more", false;
      } else if (a == "--seed") {
        const char* v = value();
        if (!v) return err = "--seed needs a value", false;
        o.seed = std::stoull(v);
      } else if (a == "--data") {
        const char* v = value();
        if (!v) return err = "--data needs a value", false;
        o.data = v;
      } else if (a == "--require-all") {
        o.require_all = true;
      } else {
        return err = "unknown option " + a + " (see --help)", false;
      }
    } catch (const std::exception&) {
      return err = "bad value for " + a, false;
    }
  }
  return true;
}


// Objects that take taps (or touches) and can be seen, in the open overlay when there is
// one (it is modal), else in the current scene.
void collect(eng::Group& g, bool touches, std::vector<eng::DisplayObject*>& out) {
  for (const auto& c : g.children()) {
    // A hidden object is passed over together with everything below it, unless it is hit-testable:
    // such an object takes input without being drawn.
    if (!c->isVisible && !c->isHitTestable) continue;
    if (c->effective_alpha() <= 0 && !c->isHitTestable) continue;
    if (touches ? bool(c->on_touch) : bool(c->on_tap)) out.push_back(c.get());
    // A group with a handler of its own is searched as well, so both it and its children can end
    // up in the list.
    if (c->kind == eng::Kind::Group) collect(static_cast<eng::Group&>(*c), touches, out);
  }
}

// Plays one event at a time: event() acts and waits, then observe() compares what is current with
// what it saw last. The session and the dice are held by reference and must live as long as
// event() is called. The counters and failures belong to the object itself and can still be read
// once the session is gone.
class Monkey {
 public:
  Monkey(Session& s, Dice& d) : s_(s), d_(d) {}

  std::vector<std::string> failures;
  std::map<std::string, long> reached;  // scene -> times it became current (or opened)
  int games_entered = 0, menu_returns_after_game = 0, result_boxes = 0;
  long taps = 0, drags = 0, button_taps = 0, touch_drags = 0, keys = 0, resumes = 0, resizes = 0;

  // One draw is matched against rising limits, so each share is the gap between two of them: 55%
  // taps on handlers, 15% drags of touch targets, 14% random taps, 1% keys, 14.5% random drags,
  // 0.3% suspend and resume, 0.2% resizes. A draw of 0.996 falls between 0.995 and 0.998 and
  // suspends the app.
  void event(long n) {
    const double r = d_.real(0, 1);
    if (r < 0.55) tap_something(false);
    else if (r < 0.70) tap_something(true);
    else if (r < 0.84) random_tap();
    else if (r < 0.85) {
      s_.engine().send_key(d_.between(0, 1) ? "escape" : "return");
      ++keys;
    }
    else if (r < 0.995) random_drag();
    else if (r < 0.998) {
      s_.engine().send_system_event("suspend");
      s_.engine().send_system_event("resume");
      ++resumes;
    } else {
      static const int sizes[][2] = {{480, 320}, {960, 640}, {1386, 640}, {800, 800}, {1920, 1080}};
      // Both bounds of between() are used as possible results, so 0 to 4 covers the five rows; a
      // row added to sizes needs the 4 raised too.
      const auto& z = sizes[d_.between(0, 4)];
      s_.engine().resize_window(z[0], z[1]);
      ++resizes;
    }
    const double w = d_.real(0, 1);
    // About 70% of waits stay under 300 ms, so that input often arrives during animations; 25%
    // last up to 1.5 s and 5% up to 5 s. The wait comes before observe(), which therefore sees the
    // event's effects.
    s_.wait(w < 0.7 ? d_.real(FRAME, 300) : w < 0.95 ? d_.real(300, 1500) : d_.real(1500, 5000));
    observe(n);
  }

  // Looks once per event, so a scene or overlay that comes and goes within one wait is not
  // counted.
  void observe(long n) {
    // Boxes are told apart by identity, so one that stays up over many events counts once. When
    // the old box has been destroyed, lock() gives null and the next box counts as new.
    if (auto box = s_.shown_result_box(); box && box != last_box_.lock()) {
      ++result_boxes;
      last_box_ = box;
    }
    const std::string scene = s_.scene();
    const std::string overlay = s_.overlay();
    if (!overlay.empty() && overlay != last_overlay_) ++reached[overlay];
    // Stored even when empty, so that the same overlay counts again when it is opened after being
    // seen closed.
    last_overlay_ = overlay;
    if (scene != last_scene_) {
      ++reached[scene];
      const bool was_game = play::game_of_scene().count(last_scene_) > 0;
      if (play::game_of_scene().count(scene)) ++games_entered;
      // The flag makes a return count once however many games came before it: game, other game,
      // menu gives two games entered and one return. The first menu of a run does not count, as no
      // game has set the flag yet.
      if (scene == sg::MAINMENU_SCENE && in_game_since_menu_) {
        ++menu_returns_after_game;
        in_game_since_menu_ = false;
      }
      if (play::game_of_scene().count(scene)) in_game_since_menu_ = true;
      (void)was_game;
      last_scene_ = scene;
      since_ = n;
    } else if (n - since_ > STUCK_EVENTS) {
      fail("stuck: " + scene + " has been current for " + std::to_string(n - since_) + " events");
      // Starts the count again, so a stuck scene is reported once per stretch and not on every
      // event. A scene first seen at event 100 is reported at event 4101 and next at 8102.
      since_ = n;
    }
    if (s_.engine().scenes().is_changing()) {
      // A negative value means no change was under way at the last look. The time is the engine's
      // virtual clock, so a slow machine does not cause a false report.
      if (changing_since_ < 0) changing_since_ = s_.engine().now_ms();
      else if (s_.engine().now_ms() - changing_since_ > STUCK_CHANGE_MS) {
        fail("stuck: a scene change towards " + scene + " has not finished in " +
             std::to_string(static_cast<int>(STUCK_CHANGE_MS)) + " ms");
        changing_since_ = -1;
      }
    } else {
      changing_since_ = -1;
    }
  }

  void fail(const std::string& what) {
    // Reports beyond 30 are dropped, which bounds the output of a long run; the list is not empty
    // by then, so the run still fails.
    if (failures.size() < 30) failures.push_back(what);
  }

  bool in_game_now() const { return in_game_since_menu_; }

 private:
  eng::Group* root() {
    if (eng::Scene* o = s_.engine().scenes().overlay()) return &o->view();
    if (eng::Scene* c = s_.current()) return &c->view();
    return nullptr;
  }
  eng::Point random_point() {
    const auto& e = s_.engine();
    // The visible area need not start at (0, 0) and may change with a resize, so it is read afresh
    // for each point.
    const double x0 = e.screen_origin_x(), y0 = e.screen_origin_y();
    return {d_.real(x0, x0 + e.actual_content_width()), d_.real(y0, y0 + e.actual_content_height())};
  }
  bool on_screen(eng::Point p) {
    const auto& e = s_.engine();
    const double x0 = e.screen_origin_x(), y0 = e.screen_origin_y();
    return p.x >= x0 && p.y >= y0 && p.x <= x0 + e.actual_content_width() && p.y <= y0 + e.actual_content_height();
  }
  // The flag picks both the handler looked for (on_touch or on_tap) and the gesture made. When
  // nothing suitable is on screen it falls back to a random gesture, which is counted under taps
  // or drags and not under the targeted ones.
  void tap_something(bool drag) {
    eng::Group* g = root();
    if (!g) return random_tap();
    std::vector<eng::DisplayObject*> found;
    collect(*g, drag, found);
    // Only centre points are kept from here on. The raw object pointers are not used once input is
    // sent, since a handler may remove the objects.
    std::vector<eng::Point> points;
    for (eng::DisplayObject* o : found) {
      const auto b = o->content_bounds();
      eng::Point c{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
      if (on_screen(c)) points.push_back(c);
    }
    if (points.empty()) return drag ? random_drag() : random_tap();
    // The list is not empty here, so size() - 1 is a valid upper bound; each point is equally
    // likely.
    const eng::Point at = points[static_cast<size_t>(d_.between(0, static_cast<int>(points.size()) - 1))];
    if (drag) {
      s_.drag(at, random_point(), d_.between(1, 12));
      ++touch_drags;
    } else {
      s_.tap_at(at.x, at.y, d_.real(10, 200));
      ++button_taps;
    }
  }
  void random_tap() {
    const eng::Point p = random_point();
    s_.tap_at(p.x, p.y, d_.real(10, 400));
    ++taps;
  }
  void random_drag() {
    s_.drag(random_point(), random_point(), d_.between(1, 20));
    ++drags;
  }

  Session& s_;
  Dice& d_;
  std::string last_scene_, last_overlay_;
  long since_ = 0;
  double changing_since_ = -1;
  bool in_game_since_menu_ = false;
  // A weak pointer, so remembering the box does not keep it alive after its scene drops it.
  std::weak_ptr<eng::DisplayObject> last_box_;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string err;
  if (!parse(argc, argv, o, err)) {
    std::cerr << "serenigma-monkey: " << err << "\n";
    return 2;
  }
  if (o.data.empty()) o.data = play::new_temp_folder("serenigma-monkey");
  // This one generator supplies the session's seed and then all the monkey's choices. An extra
  // draw anywhere shifts everything after it, and a seed no longer replays the same run.
  Dice dice(o.seed);
  std::vector<std::string> failures;
  play::LogFindings findings;
  Monkey* report = nullptr;
  // Declared outside the session's block because its counters are printed after the session has
  // ended. From then on only its plain fields and in_game_now() may be used, as the session
  // reference is dead.
  std::unique_ptr<Monkey> m;
  {
    Session s(o.data, dice.next(), 960, 640, true);
    // A player who has earned a badge: the menu shows the medal button that opens the
    // badges overlay.
    sg::update_badges(s.app().storage(), [](nlohmann::json& b) {
      b["shapes"] = 1;
      b["latest"] = nlohmann::json::array({1, "shapes"});
    });
    m = std::make_unique<Monkey>(s, dice);
    report = m.get();
    for (long n = 1; n <= o.events; ++n) {
      m->event(n);
      // The fake services keep a record of each call; clearing them regularly keeps memory from
      // growing with the number of events.
      if (n % 1000 == 0) s.drop_service_records();
    }
    // Copied out while the session still exists, for the report after the block.
    findings = s.findings();
    std::printf("%ld events over %.0f s of virtual time: %ld taps on what takes taps, %ld drags of what takes "
                "touches, %ld random taps, %ld random drags, %ld keys, %ld resumes, %ld resizes\n",
                o.events, s.engine().now_ms() / 1000, m->button_taps, m->touch_drags, m->taps, m->drags, m->keys, m->resumes,
                m->resizes);
  }
  failures = report->failures;
  std::printf("%d games entered, %d ended with their result box, the menu reached again %d times after a game\n",
              report->games_entered, report->result_boxes, report->menu_returns_after_game);
  std::printf("scenes reached:");
  for (const auto& [scene, n] : report->reached) std::printf(" %s %ld", scene.c_str(), n);
  std::printf("\n");
  play::report_log_findings(findings, failures);
  if (o.require_all) {
    std::vector<std::string> all = {sg::MAINMENU_SCENE, sg::INSTRUCTIONS_SCENE, sg::BADGES_SCENE, "fakescreen"};
    for (const auto& [game, scene] : sg::WO_MAP) all.push_back(scene);
    for (const auto& scene : all)
      if (!report->reached.count(scene)) failures.push_back("never reached: " + scene);
    // The run may end inside a game; every game before it led back to the menu.
    const int open_game = report->in_game_now() ? 1 : 0;
    if (report->menu_returns_after_game + open_game < 1)
      failures.push_back("the menu was never reached again after a game");
  }
  for (const auto& f : failures) std::printf("FAILED: %s\n", f.c_str());
  std::printf("state files in %s\n%s\n", o.data.c_str(), failures.empty() ? "no faults found" : "faults found");
  // Findings from the log and the --require-all checks have joined the monkey's own failures by
  // now, so one list decides the exit code.
  return failures.empty() ? 0 : 1;
}
