/*
 * Runs the whole app on a headless engine with test services, so that tools can play it through
 * taps, drags and waits in virtual time. Time moves only when a method advances the engine, and
 * the methods that advance it or send a tap or drag then read the captured log, where signs of
 * trouble are counted as findings. Scenes and objects are looked up by name in the live engine, so
 * results hold only for the moment of the call. The constructor builds services, engine, app and
 * driver in that order, and the destructor takes them down from the driver back.
 */
#include "tools/play/session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/catalog.h"
#include "app/config.h"
#include "app/main.h"
#include "app/random.h"
#include "app/state_files.h"
#include "app/winbox.h"
#include "engine/cli.h"
#include "engine/log.h"
#include "program/scenes.h"

namespace play {

namespace {

// The files a run starts without when asked to start afresh.
const char* const STATE_FILES[] = {sg::GENERAL_FILE, sg::NOTIFICATIONS_FILE, sg::GAME_FILE, sg::BADGES_FILE,
                                   "words_remember_words.json"};

// Accepts a null scene, so callers can pass the overlay or the current scene without checking that
// there is one.
eng::ObjPtr find_in(eng::Scene* s, const std::string& name) {
  if (!s) return nullptr;
  return s->view().find(name);
}

}  // namespace

// Turns the game-to-scene map round on the first call and keeps the result for the rest of the
// run.
const std::map<std::string, std::string>& game_of_scene() {
  static const std::map<std::string, std::string> m = [] {
    std::map<std::string, std::string> out;
    for (const auto& [game, scene] : sg::WO_MAP) out[scene] = game;
    return out;
  }();
  return m;
}

std::string new_temp_folder(const std::string& prefix) {
  std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the final name over the X characters, so it needs a writable buffer ending in a
  // zero. On failure the result is a plain relative name, which the Session constructor then
  // creates as a folder.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back(0);
  if (!::mkdtemp(buf.data())) return prefix + "-data";
  return buf.data();
}

void report_log_findings(const LogFindings& f, std::vector<std::string>& failures) {
  if (f.ended_twice) failures.push_back("a game ended twice (" + std::to_string(f.ended_twice) + " times)");
  if (f.assertion_errors) failures.push_back(std::to_string(f.assertion_errors) + " AssertionError lines in the log");
  for (const auto& l : f.samples) std::printf("log: %s\n", l.c_str());
}

Session::Session(const std::string& data_dir, uint64_t seed, int window_w, int window_h, bool reset_files)
    : data_dir_(data_dir) {
  std::error_code ec;
  std::filesystem::create_directories(data_dir_, ec);
  // Must happen before the app starts, or it could load the old state. A file that does not exist
  // is no error here.
  if (reset_files)
    for (const char* f : STATE_FILES) std::filesystem::remove(std::filesystem::path(data_dir_) / f, ec);
  services_ = eng::testing::make_test_services(data_dir_);
  eng::EngineConfig cfg = sg::engine_config_for(sg::content_config());
  cfg.window_w = window_w;
  cfg.window_h = window_h;
  cfg.asset_dir = eng::program_dir();
  engine_ = eng::Engine::create_headless(cfg, services_);
  app_ = &sg::start_app(*engine_, sg::register_scenes);
  app_->rng = std::make_unique<sg::SeededRandom>(seed);
  driver_ = std::make_unique<eng::testing::Driver>(*engine_);
  // Runs a first frame and reads the log, so that findings include what was logged during startup.
  engine_->advance(FRAME);
  read_log();
}

// The driver refers to the engine and the app was started on it, so both go before the engine
// does.
Session::~Session() {
  driver_.reset();
  sg::reset_app();
  engine_.reset();
}

void Session::wait(double ms) {
  engine_->advance(ms);
  read_log();
}

void Session::settle(double limit_ms) {
  const double end = engine_->now_ms() + limit_ms;
  // Advances at least one frame before asking, which gives a change requested by the last input a
  // chance to begin. Reaching the limit ends the loop without any sign to the caller.
  do engine_->advance(FRAME);
  while (engine_->scenes().is_changing() && engine_->now_ms() < end);
  read_log();
}

bool Session::wait_for_scene(const std::string& name, double limit_ms) {
  const double end = engine_->now_ms() + limit_ms;
  while (engine_->now_ms() < end) {
    engine_->advance(FRAME);
    // The name alone is not enough: the scene must also have finished its change, so that input
    // sent next meets a scene at rest.
    if (!engine_->scenes().is_changing() && engine_->scenes().current_name() == name) {
      read_log();
      return true;
    }
  }
  read_log();
  return false;
}

std::string Session::scene() const { return engine_->scenes().current_name(); }
std::string Session::overlay() const { return engine_->scenes().overlay_name(); }
eng::Scene* Session::current() const { return engine_->scenes().current(); }

std::string Session::current_game() const {
  auto it = game_of_scene().find(scene());
  return it == game_of_scene().end() ? std::string() : it->second;
}

eng::ObjPtr Session::find(const std::string& name) const {
  // The overlay lies over the scene, so its object wins when both have one of that name.
  if (auto o = find_in(engine_->scenes().overlay(), name)) return o;
  return find_in(current(), name);
}

std::shared_ptr<eng::Text> Session::find_text_starting(const std::string& prefix) const {
  eng::Scene* s = current();
  if (!s) return nullptr;
  std::shared_ptr<eng::Text> found;
  std::vector<eng::Group*> stack{&s->view()};
  while (!stack.empty() && !found) {
    eng::Group* g = stack.back();
    stack.pop_back();
    for (const auto& c : g->children()) {
      // rfind with position 0 can match only at the start of the text. The search covers the
      // current scene, not an overlay, and with several matches the one returned need not be the
      // first in display order.
      if (auto t = std::dynamic_pointer_cast<eng::Text>(c); t && t->text().rfind(prefix, 0) == 0) {
        found = t;
        break;
      }
      if (c->kind == eng::Kind::Group) stack.push_back(static_cast<eng::Group*>(c.get()));
    }
  }
  return found;
}

void Session::tap(const eng::DisplayObject& o, double hold_ms) {
  const auto b = o.content_bounds();
  tap_at((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, hold_ms);
}

void Session::tap_at(double x, double y, double hold_ms) {
  driver_->tap(x, y, hold_ms);
  read_log();
}

void Session::drag(eng::Point from, eng::Point to, int moves) {
  // Keeps the division by moves valid. The last step lands exactly on the target: x from 0 to 100
  // in 4 moves gives 25, 50, 75, 100.
  if (moves < 1) moves = 1;
  driver_->touch("began", from.x, from.y);
  for (int k = 1; k <= moves; ++k) {
    engine_->advance(FRAME);
    driver_->touch("moved", from.x + (to.x - from.x) * k / moves, from.y + (to.y - from.y) * k / moves);
  }
  driver_->touch("ended", to.x, to.y);
  read_log();
}

eng::ObjPtr Session::shown_result_box() const {
  if (current_game().empty()) return nullptr;
  auto box = find_in(current(), "winbox_front");
  // A box that is still fading in, or is hidden, does not count as shown.
  if (!box || box->effective_alpha() < 0.99) return nullptr;
  return box;
}

void Session::read_log() {
  const std::string text = eng::take_log_capture();
  if (text.empty()) return;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    bool bad = false;
    if (line.find("do_win: this game has already ended") != std::string::npos) {
      ++findings_.ended_twice;
      bad = true;
    }
    if (line.find("AssertionError") != std::string::npos) {
      ++findings_.assertion_errors;
      bad = true;
    }
    // A line matching both texts raises both counts but gives one sample. Samples stop at 10 while
    // the counts go on; the scene named is the one current when the log is read.
    if (bad && findings_.samples.size() < 10) findings_.samples.push_back(scene() + ": " + line);
  }
}

void Session::drop_service_records() {
  if (auto a = std::dynamic_pointer_cast<eng::testing::FakeAudio>(services_.audio)) a->plays.clear();
  if (auto a = std::dynamic_pointer_cast<eng::testing::FakeAnalytics>(services_.analytics)) {
    a->screens.clear();
    a->events.clear();
  }
  if (auto a = std::dynamic_pointer_cast<eng::testing::FakeAlerts>(services_.alerts)) a->shown.clear();
}

void Session::sleep_days(int days) {
  engine_->send_system_event("suspend");
  // The wall clock jumps while the app is suspended, so the app meets the new date on resume, as
  // after a real absence.
  engine_->advance_wall_clock(86400.0 * days);
  engine_->send_system_event("resume");
  wait(FRAME);
}

double Session::resident_mb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return 0;
  // The second number in statm is resident memory in pages: 25600 pages of 4096 bytes give 100 MB.
  // An unreadable file gives 0.
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace play
