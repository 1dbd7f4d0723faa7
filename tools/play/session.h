#pragma once
// The whole app on a headless engine, for the programs that play it for a long time: the
// autoplayer and the random-input driver. The state files live in a folder on disk, so a
// second launch (or a second process) reads what this one wrote.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/services_test.h"

namespace play {

constexpr double FRAME = 1000.0 / 60;

// Whole numbers from a seed; every choice of a run comes from here.
class Dice {
 public:
  explicit Dice(uint64_t seed) : gen_(seed) {}
  // A whole number in lo .. hi.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
  bool chance(double p) { return real(0, 1) < p; }
  uint64_t next() { return gen_(); }

 private:
  std::mt19937_64 gen_;
};

// What the log said that a long run must not see.
struct LogFindings {
  int ended_twice = 0;       // a second do_win on one game
  int assertion_errors = 0;  // "AssertionError" lines
  std::vector<std::string> samples;  // the first few such lines
};

class Session {
 public:
  // Launches the app on a headless engine of the window size, its files in `data_dir`,
  // its random source seeded with `seed`. `reset_files` removes the four state files first.
  Session(const std::string& data_dir, uint64_t seed, int window_w, int window_h, bool reset_files);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  eng::Engine& engine() { return *engine_; }
  sg::App& app() { return *app_; }
  eng::testing::Driver& driver() { return *driver_; }
  const std::string& data_dir() const { return data_dir_; }

  // The clock moves on by ms (frame by frame); the log is read as it goes.
  void wait(double ms);
  // Frames until no scene change is under way and `name` is the current scene; false when
  // that does not happen within `limit_ms`.
  bool wait_for_scene(const std::string& name, double limit_ms = 8000);
  // Frames until no scene change is under way (at most `limit_ms`).
  void settle(double limit_ms = 8000);
  std::string scene() const;
  std::string overlay() const;
  eng::Scene* current() const;
  // The game whose scene is current, or "" (the menu, the replay scene, ...).
  std::string current_game() const;

  // First object named so in the open overlay, else in the current scene; null if none.
  eng::ObjPtr find(const std::string& name) const;
  // A text object whose text starts with `prefix`, in the current scene.
  std::shared_ptr<eng::Text> find_text_starting(const std::string& prefix) const;
  // A tap at the centre of the object's bounds (through hit testing, as a finger).
  void tap(const eng::DisplayObject& o, double hold_ms = 40);
  void tap_at(double x, double y, double hold_ms = 40);
  // A drag from one content point to another in `moves` moves, one frame apart.
  void drag(eng::Point from, eng::Point to, int moves = 4);

  // The result box of the current game once it has faded in, else null.
  eng::ObjPtr shown_result_box() const;
  // Reads what was logged since the last call into the findings.
  void read_log();
  const LogFindings& findings() const { return findings_; }

  // The records the test services keep (sounds played, analytics, alerts) are dropped, so
  // that a long run measures the app's memory and not theirs.
  void drop_service_records();
  // Sends the app to the background and back after the date has moved on by `days`.
  void sleep_days(int days);

  // Resident memory of this process, in MB.
  static double resident_mb();

 private:
  std::string data_dir_;
  eng::Services services_;
  std::unique_ptr<eng::Engine> engine_;
  sg::App* app_ = nullptr;
  std::unique_ptr<eng::testing::Driver> driver_;
  LogFindings findings_;
};

// A new empty folder under the system's temporary folder, named from `prefix`.
std::string new_temp_folder(const std::string& prefix);

// What the log findings mean for a run: one failure line each, and the sample lines printed.
void report_log_findings(const LogFindings& f, std::vector<std::string>& failures);

// The scene names of the eleven games (scene -> game).
const std::map<std::string, std::string>& game_of_scene();

}  // namespace play
