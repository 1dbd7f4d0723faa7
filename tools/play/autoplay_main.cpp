// serenigma-autoplay: plays daily workouts back to back on the headless backend, as a
// player would through the menu, a day apart, and checks at the end that the state files
// hold what was played (also when a second process reads them).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "app/catalog.h"
#include "app/state_files.h"
#include "app/winbox.h"
#include "menus/instructions.h"
#include "menus/mainmenu.h"
#include "tools/play/session.h"
#include "tools/play/solvers.h"

// Runs a simulated player against the app while keeping its own account of what should have been
// saved. For each day main may let Player practise a game or open an overlay, then has it play a
// workout, and moves the date on. Player reports results to Expected, whose JSON form is compared
// with the state files, first in this process and then by a copy of the program that reads it from
// the data folder. A failure in Player ends the loop early, and failures from every stage decide
// the exit code.
extern char** environ;

namespace {

using nlohmann::json;
using play::Dice;
using play::FRAME;
using play::Session;

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro when it builds with the address sanitizer; main then prints the memory
// growth without judging it.
constexpr bool UNDER_ASAN = true;
#else
constexpr bool UNDER_ASAN = false;
#endif

const char* const HELP = R"(serenigma-autoplay: plays daily workouts on the headless backend.

Usage: serenigma-autoplay [options]

Each workout starts from the main menu's workout tile; each of its four games is solved
through its own rules (or passed, now and then, or when no solution is found), the result
box's difficulty slider is moved now and then, "next game" leads on and the last box leads
back to the menu. Between workouts the autoplayer sometimes practises a game from its tile
(and plays it again), opens the help or badges overlay or the settings panel; then the
date moves on by a day. One line is printed per workout.

At the end it checks the badge levels and streaks, the play count of every game and the
workout counter in the state files against what it played, has a second process read the
files again, and reports resident memory (growth from workout 100, or the middle of a
shorter run, to the last).

Options:
  --workouts N      workouts to play (default 20)
  --seed N          the seed of every choice (default 1)
  --data DIR        the folder of the state files (default: a new folder under /tmp);
                    its state files are removed first
  --solve P         share of games the autoplayer tries to solve, 0 to 1 (default 0.85)
  --max-growth MB   the largest resident memory growth accepted (default 5; not checked
                    under the address sanitizer, whose quarantine holds freed memory)
  --pictures DIR    writes a picture of each game's first result box (and of the last
                    box of the first workout) into DIR
  --quiet           no line per workout
  --help            this text

Exit code: 0 when every check holds, 1 when one fails, 2 for a bad command line.
)";

// The defaults are also written out in HELP, so a change here needs one there.
struct Options {
  int workouts = 20;
  uint64_t seed = 1;
  std::string data;
  double solve = 0.85;
  double max_growth = 5;
  bool quiet = false;
  std::string pictures;
  std::string verify;  // internal: the second process's folder
};

// Fills o from left to right, so a repeated option keeps its last value. Returns false with the
// reason in err, which main turns into exit code 2. Asking for help prints the text and ends the
// process here with 0.
bool parse(int argc, char** argv, Options& o, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it. With "--seed --quiet"
    // the value is "--quiet", which std::stoull refuses, so the error is a bad value for --seed.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        err = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    try {
      if (a == "--help" || a == "-h") {
        std::cout << HELP;
        std::exit(0);
      } else if (a == "--workouts") {
        const char* v = value("--workouts");
        if (!v) return false;
        o.workouts = std::stoi(v);
        // The comma sets err first and then returns false.
        if (o.workouts < 1) return err = "--workouts must be 1 or more", false;
      } else if (a == "--seed") {
        const char* v = value("--seed");
        if (!v) return false;
        o.seed = std::stoull(v);
      } else if (a == "--data") {
        const char* v = value("--data");
        if (!v) return false;
        o.data = v;
      } else if (a == "--solve") {
        const char* v = value("--solve");
        if (!v) return false;
        o.solve = std::stod(v);
        // Written as a negated range so that "nan", which std::stod accepts, is refused too: every
        // comparison with it is false.
        if (!(o.solve >= 0 && o.solve <= 1)) return err = "--solve must be between 0 and 1", false;
      } else if (a == "--max-growth") {
        const char* v = value("--max-growth");
        if (!v) return false;
        o.max_growth = std::stod(v);
      } else if (a == "--pictures") {
        const char* v = value("--pictures");
        if (!v) return false;
        o.pictures = v;
      } else if (a == "--quiet") {
        o.quiet = true;
      } else if (a == "--verify-files") {
        const char* v = value("--verify-files");
        if (!v) return false;
        o.verify = v;
      } else {
        err = "unknown option " + a + " (see --help)";
        return false;
      }
    } catch (const std::exception&) {
      // std::stoi, std::stoull and std::stod throw for text that is no number and for numbers out
      // of range. a still holds the option's name, not its value.
      err = "bad value for " + a;
      return false;
    }
  }
  return true;
}

// ---- what the state files must hold, from what was played

// The result lines that count as a perfect game, by game.
bool perfect(const std::string& game, const std::string& line) {
  if (game == "shapes" || game == "patterns" || game == "wordshapes" || game == "sets") return line == "you won!";
  if (game == "planning") return line == "you won with minimal moves!";
  // rfind with position 0 only looks at the start of the line, so this tests for a prefix and
  // accepts whatever follows it.
  if (game == "logic") return line.rfind("you won after ", 0) == 0;
  if (game == "spatial") return line == "you got it first time!";
  if (game == "memory") return line == "you didn't make any mistakes!";
  if (game == "words") return line == "you got all the words!";
  if (game == "numbers") return line == "you got all the number puzzles!";
  if (game == "memory2") return line.rfind("you won all ", 0) == 0;
  // A game not listed above never counts as perfect, so a new game earns no expected badge until
  // it gets a line here.
  return false;
}

// For these games a badge level takes three perfect results at that level with no failure between
// them. The other games earn it with one.
bool has_streak(const std::string& game) {
  return game == "shapes" || game == "patterns" || game == "wordshapes" || game == "sets" || game == "logic" ||
         game == "spatial";
}

// Works out the badge rules again, apart from the app's own code, so that the two can be checked
// against each other. If the app's thresholds or streak games change, this has to change with
// them.
struct Expected {
  std::map<std::string, int> level;                 // badge type -> level
  std::map<std::string, std::array<int, 3>> streak;  // streak games
  std::map<std::string, int> plays;                 // game -> times its scene was entered
  int workouts = 0;

  // L runs from 1 to 3 and picks the streak counter at L - 1. Three perfect games at level 2 take
  // the counters from 0,0,0 to 0,3,0 and set the badge to 2. A miss at level 2 then clears the
  // middle counter only, and the badge stays, because std::max never lowers it.
  void game_ended(const std::string& game, const std::string& line, int L) {
    const bool good = perfect(game, line);
    if (has_streak(game)) {
      // A first visit creates three zeros, so even a game that was only lost gets an entry to
      // compare.
      auto& s = streak[game];
      if (good) {
        ++s[static_cast<size_t>(L - 1)];
        if (s[static_cast<size_t>(L - 1)] >= 3) level[game] = std::max(level[game], L);
      } else {
        s[static_cast<size_t>(L - 1)] = 0;
      }
    } else if (good) {
      level[game] = std::max(level[game], L);
    }
  }
  void workout_done() {
    ++workouts;
    // The thresholds are tested from the highest down, so only the top one reached applies: 30
    // workouts give overall 2, and 100 start overall2 at 1. The count grows by one at a time, so
    // overall has already got its 3 at 50 and keeps it.
    const int n = workouts;
    if (n >= 365) level["overall2"] = std::max(level["overall2"], 3);
    else if (n >= 200) level["overall2"] = std::max(level["overall2"], 2);
    else if (n >= 100) level["overall2"] = std::max(level["overall2"], 1);
    else if (n >= 50) level["overall"] = std::max(level["overall"], 3);
    else if (n >= 25) level["overall"] = std::max(level["overall"], 2);
    else if (n >= 5) level["overall"] = std::max(level["overall"], 1);
  }
  // compare_files reads these four keys, both straight from here and from the file that the second
  // process loads.
  json to_json() const {
    json j;
    j["level"] = level;
    j["streak"] = streak;
    j["plays"] = plays;
    j["workouts"] = workouts;
    return j;
  }
};

// Differences between the state files and what was expected, one line each.
std::vector<std::string> compare_files(eng::Storage& st, const json& want) {
  std::vector<std::string> out;
  const json badges = sg::load_badges(st);
  const json general = sg::load_general(st);
  // A missing or non-numeric entry reads as 0, so a badge that was never earned matches an
  // expected 0.
  auto num = [](const json& j, const std::string& key) { return j.contains(key) && j[key].is_number() ? j[key].get<int>() : 0; };
  for (const auto& type : sg::BADGE_TYPES) {
    const int w = want["level"].value(type, 0);
    if (num(badges, type) != w)
      out.push_back("badge " + type + " is " + std::to_string(num(badges, type)) + ", played for " + std::to_string(w));
  }
  for (const auto& [game, counts] : want["streak"].items()) {
    // A count missing from the file becomes an empty array, which differs from the three expected
    // numbers and is reported.
    const json have = badges.value(game + "_count", json::array());
    if (have != counts) out.push_back(game + "_count is " + have.dump() + ", played for " + counts.dump());
  }
  if (num(badges, "overall_count") != want["workouts"].get<int>())
    out.push_back("overall_count is " + std::to_string(num(badges, "overall_count")) + ", played " +
                  want["workouts"].dump());
  const json per = general.value("num_plays_per_game", json::object());
  for (const auto& game : sg::ALL_GAMES) {
    const int w = want["plays"].value(game, 0);
    // Guards against a stored value that is no object; every play count then reads as 0.
    const int have = per.is_object() ? num(per, game) : 0;
    if (have != w) out.push_back("play count of " + game + " is " + std::to_string(have) + ", played " + std::to_string(w));
  }
  return out;
}

// ---- driving the menu

class Player {
 public:
  // Keeps references only, so the session, dice and options have to outlive the player.
  Player(Session& s, Dice& d, const Options& o) : s_(s), d_(d), o_(o) {}

  std::vector<std::string> failures;
  Expected expected;
  int solved = 0, passed = 0, slider_moves = 0, practices = 0, replays = 0, overlays = 0, settings = 0;

  void fail(const std::string& what) {
    // Caps the list, so one fault that repeats cannot flood the report.
    if (failures.size() < 50) failures.push_back(what);
  }

  // Back on the menu, its tiles revealed and nothing open over it.
  bool menu_ready() {
    if (!s_.wait_for_scene(sg::MAINMENU_SCENE, 10000)) {
      fail("the main menu did not come back (scene " + s_.scene() + ")");
      return false;
    }
    s_.wait(900);
    // Early in the run the pager may still be on its way, so this waits even when nothing is open
    // yet: 900 + 800 = 1700 ms, just past its 1600.
    if (s_.overlay() == sg::INSTRUCTIONS_SCENE || s_.engine().now_ms() < 3000) {
      s_.wait(800);  // the help pager of the first launch opens 1600 ms after the show
      play::close_help_if_open(s_);
    }
    return true;
  }

  sg::MainMenu* menu() { return sg::find_mainmenu(s_.engine()); }

  // A game's scene was entered: it is played to its box; returns its result line.
  std::string play_game(const std::string& game, const std::string& type) {
    // Counted on entry, before the outcome is known, because the play count to match is about
    // scenes entered and not games finished.
    ++expected.plays[game];
    play::Played p = play::play_current_game(s_, d_, o_.solve);
    // An empty line means that no result box appeared. Callers take the empty return as a sign to
    // stop.
    if (p.result_line.empty()) {
      fail(type + " " + game + ": no result box");
      return "";
    }
    p.tried_to_solve && !p.passed ? ++solved : ++passed;
    const json levels = sg::load_game(s_.app().storage());
    // Read before the slider below can move, since the badge belongs to the difficulty just played
    // and not to the next one.
    const int pr = levels["pr_diff"].value(game, 3);
    expected.game_ended(game, p.result_line, sg::badge_level_of(pr));
    picture(game);
    if (d_.chance(0.3)) move_slider();
    return p.result_line;
  }

  // The first result box of each game, and the last box of the first workout.
  void picture(const std::string& game) {
    if (o_.pictures.empty()) return;
    std::string name = game;
    auto stamp = s_.find("stamp");
    // The workout is counted only after play_game returns, so at the last box of the first workout
    // the count is still 0. That box is saved as workout_end, and its game can still get a picture
    // under its own name later.
    if (expected.workouts == 0 && !pictured_.count("workout_end") && stamp && stamp->isVisible)
      name = "workout_end";
    if (pictured_.count(name)) return;
    pictured_.insert(name);
    // With an error code create_directories does not throw, so a folder that cannot be made does
    // not end the run.
    std::error_code ec;
    std::filesystem::create_directories(o_.pictures, ec);
    s_.driver().screenshot((std::filesystem::path(o_.pictures) / ("result_" + name + ".png")).string());
  }

  void move_slider() {
    auto puck = s_.find("puck");
    if (!puck) return;
    const auto b = puck->content_bounds();
    // Grips the puck at its middle across and 14 above its lower edge, then drags it sideways by
    // up to 200 either way.
    const eng::Point from{(b.xMin + b.xMax) / 2, b.yMax - 14};
    s_.drag(from, {from.x + d_.real(-200, 200), from.y}, 6);
    s_.wait(200);
    ++slider_moves;
  }

  bool tap_named(const std::string& name) {
    auto o = s_.find(name);
    // A missing button is a failure here, whereas a missing puck above is simply passed over.
    if (!o) {
      fail("no " + name + " in " + s_.scene());
      return false;
    }
    s_.tap(*o);
    return true;
  }

  // One daily workout from the tile to the last box's "main menu".
  std::string workout(int number) {
    // Grows game by game, so when a step fails the part already played is still returned and
    // printed; the reason goes to failures.
    std::string line;
    auto* m = menu();
    if (!m || !m->workout_tile()) {
      fail("no workout tile");
      return line;
    }
    auto hit = m->workout_tile()->find("gsil_hit");
    if (!hit) return line;
    s_.tap(*hit);
    s_.wait(1000 + 4800);
    // A copy, so the loop keeps its own list whatever becomes of the app's state while the games
    // are played.
    const std::vector<std::string> games = s_.app().scene_state.workout;
    if (games.size() != 4) {
      fail("workout " + std::to_string(number) + " drew " + std::to_string(games.size()) + " games");
      return line;
    }
    for (size_t i = 0; i < games.size(); ++i) {
      const std::string scene = sg::WO_MAP.at(games[i]);
      if (!s_.wait_for_scene(scene, 10000)) {
        fail("workout " + std::to_string(number) + ": " + scene + " was not entered (at " + s_.scene() + ")");
        return line;
      }
      const std::string result = play_game(games[i], "workout");
      if (result.empty()) return line;
      line += (i ? ", " : "") + games[i] + " \"" + result + "\"";
      // Every box but the last leads on to the next game, so the next pass waits for that game's
      // scene.
      if (i + 1 < games.size()) {
        if (!tap_named("winbox_next")) return line;
      } else {
        // Has to come before the stamp is compared, because the stamp includes the workout just
        // finished: after the first one it must show a count of 1.
        expected.workout_done();
        auto stamp = std::dynamic_pointer_cast<eng::Text>(s_.find("stamp_count"));
        const std::string want = sg::workout_count_line(expected.workouts);
        if (!stamp || stamp->text() != want)
          fail("workout " + std::to_string(number) + ": the stamp reads \"" + (stamp ? stamp->text() : "") +
               "\", not \"" + want + "\"");
        tap_named("winbox_mainmenu");
      }
    }
    return line;
  }

  // Practice of a game from its tile, now and then played again.
  std::string practise() {
    auto* m = menu();
    if (!m) return "";
    // The bounds are positions in ALL_GAMES and have to follow its length.
    const std::string game = sg::ALL_GAMES[static_cast<size_t>(d_.between(0, 10))];
    eng::Group* tile = m->tile(game);
    if (!tile) return "";
    eng::Point p = tile->local_to_content({0, 0});
    // The part of the content that can be seen. A tile within 40 of its upper or lower end is
    // scrolled before it is tapped.
    const double top = s_.engine().screen_origin_y();
    const double bottom = top + s_.engine().actual_content_height();
    if (p.y > bottom - 40 || p.y < top + 40) {
      // Scroll the column until the tile is near the middle, then let it come to rest.
      const double lift = std::clamp(p.y - 160, -240.0, 240.0);
      // A positive lift means the tile is too low, so the finger starts at 280 and goes up;
      // otherwise it starts at 40 and goes down. A tile at 350 gives a lift of 190 and a drag from
      // 280 to 90. The limit of 240 keeps the finger between 40 and 280.
      const eng::Point from{p.x, lift > 0 ? 280.0 : 40.0};
      s_.drag(from, {from.x, from.y - lift}, 10);
      s_.wait(1500);
      p = tile->local_to_content({0, 0});
      // Still out of reach after one scroll, so the practice is dropped. This is not a failure, as
      // practice is optional.
      if (p.y > bottom - 40 || p.y < top + 40) return "";
    }
    s_.tap_at(p.x, p.y);
    if (!s_.wait_for_scene(sg::WO_MAP.at(game), 8000)) {
      fail("practice of " + game + " did not start (at " + s_.scene() + ", tile tapped at " +
           std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")");
      return "";
    }
    ++practices;
    std::string out = "practice " + game;
    std::string result = play_game(game, "practice");
    if (result.empty()) return out;
    while (d_.chance(0.3)) {
      if (!tap_named("winbox_next")) return out;
      // The game to come has the same scene name as the one being left, so without this pause the
      // check below could be met by the old scene.
      s_.wait(200);
      if (!s_.wait_for_scene(sg::WO_MAP.at(game), 8000)) {
        fail("play again of " + game + " did not come back (at " + s_.scene() + ")");
        return out;
      }
      ++replays;
      out += " + again";
      if (play_game(game, "replay").empty()) return out;
    }
    tap_named("winbox_mainmenu");
    // Waits for the menu and its tiles, as the caller goes on from there to the workout tile.
    menu_ready();
    return out;
  }

  std::string open_something() {
    auto* m = menu();
    if (!m) return "";
    s_.wait(1500);  // the medal button comes 1200 ms after the menu shows
    const int pick = d_.between(0, 2);
    if (pick == 0) {
      s_.tap(*m->settings_button());
      s_.wait(600);
      if (auto close = s_.find("settings_close")) s_.tap(*close);
      s_.wait(1200);
      ++settings;
      return "settings";
    }
    eng::Group* button = pick == 1 ? m->help_button() : m->medal();
    // With no button to press nothing is opened, and the empty name tells main that there is
    // nothing to report.
    if (!button) return "";
    s_.tap(*button);
    s_.wait(700);
    s_.settle();
    // The name is read after the overlay has settled; an empty one means that the tap opened
    // nothing.
    const std::string name = s_.overlay();
    if (name.empty()) {
      fail("the " + std::string(pick == 1 ? "help" : "badges") + " overlay did not open");
      return "";
    }
    if (auto close = s_.find("close")) s_.tap(*close);
    s_.wait(800);
    s_.settle();
    if (!s_.overlay().empty()) fail("the overlay " + s_.overlay() + " did not close");
    ++overlays;
    return name;
  }

 private:
  Session& s_;
  Dice& d_;
  const Options& o_;
  // Names of the pictures already taken, so that later rounds do not write over them.
  std::set<std::string> pictured_;
};


// The second process: launches the app on the folder and compares what it reads.
int verify(const std::string& dir) {
  std::ifstream in(std::filesystem::path(dir) / "autoplay_expected.json");
  json want;
  try {
    in >> want;
  } catch (const std::exception&) {
    // Covers a missing file as well as broken text, since reading from a stream that did not open
    // fails to parse too.
    std::cerr << "autoplay: no readable autoplay_expected.json in " << dir << "\n";
    return 1;
  }
  Session s(dir, 1, 480, 320, false);
  const auto diffs = compare_files(s.app().storage(), want);
  // Standard output is shared with the first process, so these lines appear in its report.
  for (const auto& d : diffs) std::cout << "second process: " << d << "\n";
  return diffs.empty() ? 0 : 1;
}

int run_second_process(const std::string& dir) {
  char exe[4096];
  // readlink adds no closing zero, so one byte is kept free and set below. The link names the
  // running program on Linux, which makes the second process the same build.
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return -1;
  exe[n] = 0;
  // argv needs writable characters, so the strings are held in locals that live until the child
  // has been started.
  std::string a0 = exe, a1 = "--verify-files", a2 = dir;
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
  pid_t pid = 0;
  // The second process's log stays out of the report.
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  // posix_spawn returns an error number directly, and 0 means that the child was started.
  const int rc = posix_spawn(&pid, exe, &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal has no exit code and gives -1, as does one that could not be
  // started. main takes anything but 0 as a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string err;
  if (!parse(argc, argv, o, err)) {
    std::cerr << "serenigma-autoplay: " << err << "\n";
    return 2;
  }
  // The second process leaves here, before a folder is made or a game is played, so it does not
  // start a further process.
  if (!o.verify.empty()) return verify(o.verify);
  if (o.data.empty()) o.data = play::new_temp_folder("serenigma-autoplay");

  // The same dice seed the session and make the player's choices, so one seed repeats a run. An
  // extra draw anywhere shifts all the choices after it.
  Dice dice(o.seed);
  int rc = 0;
  double rss_base = 0, rss_end = 0;
  // The workout whose memory use is the base: 20 workouts give 10, 300 give 100, and a single one
  // gives 1, so base and end are then the same reading.
  int base_at = std::min(100, std::max(1, o.workouts / 2));
  json want;
  std::vector<std::string> failures;
  play::LogFindings findings;
  {
    // The session lives in this block only and is gone before the second process opens the files.
    // What is needed later is copied into the variables above.
    Session s(o.data, dice.next(), 960, 640, true);
    Player p(s, dice, o);
    p.menu_ready();
    for (int w = 1; w <= o.workouts; ++w) {
      std::string before;
      if (dice.chance(0.2)) before = p.practise();
      if (dice.chance(0.15)) {
        const std::string opened = p.open_something();
        if (!opened.empty()) before += (before.empty() ? "" : ", ") + opened;
      }
      const std::string line = p.workout(w);
      if (!p.menu_ready()) break;
      // Dropped before memory is read, so these records do not count in the figures.
      s.drop_service_records();
      if (w == base_at) rss_base = Session::resident_mb();
      if (w == o.workouts) rss_end = Session::resident_mb();
      if (!o.quiet) {
        std::printf("workout %d: %s%s%s; rss %.1f MB\n", w, line.c_str(), before.empty() ? "" : "; before: ",
                    before.c_str(), Session::resident_mb());
        std::fflush(stdout);
      }
      // Stops at the first failed workout, as later ones would start from an unknown screen and
      // only add failures that follow from it.
      if (!p.failures.empty()) break;
      s.sleep_days(1);
    }
    s.wait(2000);
    findings = s.findings();
    want = p.expected.to_json();
    failures = p.failures;
    for (const auto& d : compare_files(s.app().storage(), want)) failures.push_back("state files: " + d);
    std::printf("played %d workouts: %d games solved, %d passed, %d practised (%d again), %d slider moves, "
                "%d overlays, %d settings panels\n",
                p.expected.workouts, p.solved, p.passed, p.practices, p.replays, p.slider_moves, p.overlays, p.settings);
    if (p.expected.workouts != o.workouts) failures.push_back("only " + std::to_string(p.expected.workouts) +
                                                               " of " + std::to_string(o.workouts) + " workouts completed");
  }
  play::report_log_findings(findings, failures);

  {
    // The block closes the stream, so the whole text is in the file before the second process
    // reads it.
    std::ofstream out(std::filesystem::path(o.data) / "autoplay_expected.json");
    out << want.dump(1) << "\n";
  }
  const int second = run_second_process(o.data);
  if (second != 0) failures.push_back("the second process read different state files (exit " + std::to_string(second) + ")");
  else std::printf("the second process read the same state files\n");

  // A run cut short can leave rss_end at 0 and make this negative. It has then failed already, so
  // the exit code does not depend on the growth check.
  const double growth = rss_end - rss_base;
  std::printf("resident memory: %.1f MB at workout %d, %.1f MB at workout %d (growth %.1f MB)%s\n", rss_base, base_at,
              rss_end, o.workouts, growth, UNDER_ASAN ? "; not checked under the address sanitizer" : "");
  if (!UNDER_ASAN && growth > o.max_growth)
    failures.push_back("resident memory grew by " + std::to_string(growth) + " MB");

  for (const auto& f : failures) std::printf("FAILED: %s\n", f.c_str());
  if (!failures.empty()) rc = 1;
  std::printf("state files in %s\n%s\n", o.data.c_str(), rc == 0 ? "all checks hold" : "checks failed");
  return rc;
}
