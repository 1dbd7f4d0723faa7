/*
 * Reads, repairs and writes the JSON state files. At start-up the ensure functions and
 * upgrade_game create files and add absent entries on disk, while the load functions repair values
 * in memory. Each update function runs the matching load function, applies the caller's change and
 * saves the whole object, so repairs made while loading reach the disk along with that change.
 */
#include "app/state_files.h"

#include <algorithm>
#include <cmath>

#include "app/catalog.h"
#include "engine/log.h"
#include "engine/services.h"

namespace sg {

using nlohmann::json;

namespace {

// Games whose badges file holds a count list.
const std::vector<std::string> COUNT_LIST_GAMES = {"shapes", "patterns", "spatial", "logic",
                                                   "wordshapes", "sets", "memory2", "planning"};

// The finite check is needed because floor of infinity equals infinity, which would pass as whole.
bool is_whole(double v) { return std::isfinite(v) && std::floor(v) == v; }

json zero_counts() { return json::array({0, 0, 0}); }

// Every save of a state file goes through here: a file that cannot be read is not written
// over, and a damaged one is kept aside before it is replaced.
bool save_logged(eng::Storage& storage, const std::string& name, const json& value) {
  return eng::save_state_file(storage, name, value, eng::must_be_object);
}

// A whole number from a value, bounded; the default (logged) when it is no number.
int bounded_int(const json& obj, const std::string& file, const std::string& key, int lo, int hi, int def) {
  // An absent key is not worth a log line here; a value of the wrong kind is.
  if (!obj.contains(key)) return def;
  auto n = number_of(obj[key]);
  if (!n || !std::isfinite(*n)) {
    eng::log_line("state files: " + file + " " + key + " is not a number (" + obj[key].dump() + "); using " +
                  std::to_string(def));
    return def;
  }
  double r = std::round(*n);
  // Clamping happens in double before the cast, because converting a double that does not fit an
  // int is undefined. With a range of 0 to 59, 75 becomes 59 and 12.4 becomes 12.
  int v = static_cast<int>(std::clamp(r, static_cast<double>(lo), static_cast<double>(hi)));
  // Numeric text is logged too, even when its value is kept, as with "18" read as 18.
  if (!obj[key].is_number() || r != *n || v != r)
    eng::log_line("state files: " + file + " " + key + " " + obj[key].dump() + " read as " + std::to_string(v));
  return v;
}

// A count read from one entry of a list or map: a whole number 0..2^53 (what a double holds
// exactly). A fraction or a negative number reads as the nearest count, a bigger one as
// 2^31 (beyond any real count, with room to grow), anything else as 0; each logged with
// `what`.
constexpr double MAX_EXACT_COUNT = 9007199254740992.0;
constexpr double HUGE_COUNT = 2147483648.0;
long long bounded_count(const json& v, const std::string& what) {
  auto n = number_of(v);
  if (!n) {
    eng::log_line("state files: " + what + " is not a count (" + v.dump() + "); read as 0");
    return 0;
  }
  // Examples: -3 gives 0, 2.5 gives 3 and 1e20 gives 2147483648. The argument order of std::max
  // matters for a NaN, which compares false and so yields 0.0.
  const double r = *n > MAX_EXACT_COUNT ? HUGE_COUNT : std::max(0.0, std::round(*n));
  if (!v.is_number() || r != *n)
    eng::log_line("state files: " + what + " " + v.dump() + " read as " + std::to_string(static_cast<long long>(r)));
  return static_cast<long long>(r);
}

double bounded_volume(const json& obj, const std::string& key, double def) {
  if (!obj.contains(key)) {
    eng::log_line("state files: settings_general.json has no " + key + "; using " + std::to_string(static_cast<int>(def)));
    return def;
  }
  auto n = number_of(obj[key]);
  if (!n || !std::isfinite(*n)) {
    eng::log_line("state files: settings_general.json " + key + " is not a number (" + obj[key].dump() + "); using " +
                  std::to_string(static_cast<int>(def)));
    return def;
  }
  if (*n < 0 || *n > 100)
    eng::log_line("state files: settings_general.json " + key + " " + obj[key].dump() + " is outside 0-100");
  else if (!obj[key].is_number())
    eng::log_line("state files: settings_general.json " + key + " " + obj[key].dump() + " is text; read as a number");
  // Unlike bounded_int this keeps fractions: 72.5 stays 72.5, while 130 becomes 100.
  return std::clamp(*n, 0.0, 100.0);
}

// There is no conversion: the number 1 or the text "true" is logged and reads as false.
bool bool_or_false(const json& obj, const std::string& file, const std::string& key) {
  if (!obj.contains(key)) return false;
  if (!obj[key].is_boolean()) {
    eng::log_line("state files: " + file + " " + key + " is not true or false (" + obj[key].dump() + "); read as false");
    return false;
  }
  return obj[key].get<bool>();
}

// Every game's level map: one that is missing or not a map becomes one with every game at
// the default level.
json full_default_levels() {
  json levels = json::object();
  for (const auto& g : ALL_GAMES) levels[g] = DEFAULT_LEVEL;
  return levels;
}

// Absent, damaged and unreadable files all become an empty object here, and the load functions
// then fill in the keys their readers need.
json load_or_empty(eng::Storage& storage, const std::string& name) {
  auto j = load_object_file(storage, name);
  return j ? *j : json::object();
}

// The file, or its defaults: created when absent, rebuilt when damaged (once kept aside).
// `held` tells when the file exists but cannot be read: it is left as it is.
json ensure_file(eng::Storage& storage, const std::string& name, const json& defaults, bool* held = nullptr) {
  eng::StateFound found = eng::StateFound::Absent;
  // A file that loads is returned as stored, without the repairs of the load functions.
  if (auto j = eng::load_state_file(storage, name, eng::must_be_object, &found)) return *j;
  if (held) *held = found == eng::StateFound::Unreadable;
  // This return must come before the save, so that a file which exists but cannot be read keeps
  // its content.
  if (found == eng::StateFound::Unreadable) return defaults;
  eng::log_line("state files: creating " + name + " with its defaults");
  save_logged(storage, name, defaults);
  return defaults;
}

// The change receives an object the loader has already repaired, so it can index the keys that
// loader guarantees without checking them. The result is that of the save.
bool update_file(eng::Storage& storage, const std::string& name, json (*loader)(eng::Storage&), const FileChange& change) {
  json j = loader(storage);
  change(j);
  return save_logged(storage, name, j);
}

}  // namespace

// The volumes repeat DEFAULT_SOUND_VOLUME and DEFAULT_MUSIC_VOLUME, which load_general uses for a
// missing key; change both places together.
json default_general(const std::string& version) {
  return json{{"version", version}, {"sound_volume", 80},  {"music_volume", 50},
              {"confirm_pass", true}, {"rated", false},     {"num_plays", 0}};
}

json default_notifications() {
  return json{{"is_default_notifications", DEFAULT_NOTIFICATIONS},
              {"notifications", DEFAULT_NOTIFICATIONS},
              {"notifications_hour", DEFAULT_NOTIFICATIONS_HOUR},
              {"notifications_min", DEFAULT_NOTIFICATIONS_MIN}};
}

// Lists the first games alone; upgrade_game adds the later ones, to a new file just as to an older
// one.
json default_game() {
  json levels = json::object();
  for (const auto& g : FIRST_GAMES) levels[g] = DEFAULT_LEVEL;
  return json{{"wo_diff", levels}, {"pr_diff", levels}};
}

// The later games' entries are left to ensure_badges, which adds them right after creating the
// file.
json default_badges() {
  json b = json::object();
  for (const auto& g : FIRST_GAMES) b[g] = 0;
  b["overall"] = 0;
  b["overall2"] = 0;
  b["shapes_count"] = zero_counts();
  b["patterns_count"] = zero_counts();
  b["spatial_count"] = zero_counts();
  b["overall_count"] = 0;
  return b;
}

std::optional<json> load_object_file(eng::Storage& storage, const std::string& name) {
  return eng::load_state_file(storage, name, eng::must_be_object);
}

json ensure_general(eng::Storage& storage, const std::string& version) {
  return ensure_file(storage, GENERAL_FILE, default_general(version));
}
json ensure_notifications(eng::Storage& storage) { return ensure_file(storage, NOTIFICATIONS_FILE, default_notifications()); }
json ensure_game(eng::Storage& storage) { return ensure_file(storage, GAME_FILE, default_game()); }

json ensure_badges(eng::Storage& storage) {
  bool held = false;
  // When the file is held, the loop below still completes the returned object, but saves nothing.
  json b = ensure_file(storage, BADGES_FILE, default_badges(), &held);
  for (const auto& g : LATER_GAMES) {
    bool added = false;
    if (!b.contains(g)) {
      b[g] = 0;
      added = true;
    }
    std::string counts = g + "_count";
    if (!b.contains(counts)) {
      b[counts] = zero_counts();
      added = true;
    }
    // b carries the additions of earlier rounds, so each save writes a complete file, and stopping
    // between two saves leaves a usable one that the next start completes.
    if (added && !held) {
      eng::log_line("state files: adding badge entries of " + g + " to " + std::string(BADGES_FILE));
      save_logged(storage, BADGES_FILE, b);
    }
  }
  return b;
}

// Works on its own copy of the difficulty file and returns it. The first loop guarantees that both
// keys hold maps, which the second loop needs before it can look up games in them.
json upgrade_game(eng::Storage& storage, json game) {
  for (const char* key : {"wo_diff", "pr_diff"}) {
    if (game.contains(key) && game[key].is_object()) continue;
    if (game.contains(key))
      eng::log_line(std::string("state files: settings_game.json ") + key + " is not a map (" + game[key].dump() +
                    "); every game is set to 3");
    else
      eng::log_line(std::string("state files: settings_game.json has no ") + key + "; every game is set to 3");
    // A value that is not a map has no levels to keep, so the whole map is replaced.
    game[key] = full_default_levels();
    save_logged(storage, GAME_FILE, game);
  }
  for (const auto& g : LATER_GAMES) {
    bool added = false;
    for (const char* key : {"wo_diff", "pr_diff"}) {
      json& map = game[key];
      // The contains check protects a level the player already chose from being reset.
      if (!map.contains(g)) {
        map[g] = DEFAULT_LEVEL;
        added = true;
      }
    }
    if (added) {
      eng::log_line("state files: adding difficulty entries of " + g + " to " + std::string(GAME_FILE));
      save_logged(storage, GAME_FILE, game);
    }
  }
  return game;
}

// Leading and trailing spaces are accepted in text, other leftovers are not: " 42 " gives 42,
// "42px" gives nothing. A boolean or null gives nothing as well.
std::optional<double> number_of(const json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty()) return std::nullopt;
    try {
      size_t used = 0;
      // stod throws on text without a number and on one out of range; the catch below turns both
      // into no result. It also parses "inf", which the isfinite test rejects.
      double d = std::stod(s, &used);
      while (used < s.size() && std::isspace(static_cast<unsigned char>(s[used]))) ++used;
      if (used == s.size() && std::isfinite(d)) return d;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

int level_of(const json& map, const std::string& game) {
  int top = num_diffs_of(game);
  if (top == 0) {
    eng::log_line("state files: no levels for a game named \"" + game + "\"; using 3");
    return DEFAULT_LEVEL;
  }
  // Looking up a missing key in a const json object is undefined, so contains has to come first.
  if (!map.is_object() || !map.contains(game)) return DEFAULT_LEVEL;
  const json& v = map[game];
  // Text is not converted here, so a level stored as "4" reads as the default.
  if (!v.is_number() || !std::isfinite(v.get<double>())) {
    eng::log_line("state files: level of " + game + " is not a number (" + v.dump() + "); using 3");
    return DEFAULT_LEVEL;
  }
  double r = std::round(v.get<double>());
  // With a top level of 10, 12 gives 10, 2.6 gives 3 and 0 gives 1.
  int level = static_cast<int>(std::clamp(r, 1.0, static_cast<double>(top)));
  if (level != v.get<double>()) eng::log_line("state files: level " + v.dump() + " of " + game + " read as " + std::to_string(level));
  return level;
}

json load_general(eng::Storage& storage) {
  json j = load_or_empty(storage, GENERAL_FILE);
  for (auto [key, def] : {std::pair{"sound_volume", DEFAULT_SOUND_VOLUME}, std::pair{"music_volume", DEFAULT_MUSIC_VOLUME}}) {
    double v = bounded_volume(j, key, def);
    // A whole volume goes back in as an integer, so that a later save writes 80 and not 80.0.
    j[key] = is_whole(v) ? json(static_cast<int>(v)) : json(v);
  }
  // The upper bound of 1073741824 leaves room to add to the count without overflowing an int.
  j["num_plays"] = bounded_int(j, GENERAL_FILE, "num_plays", 0, 1 << 30, 0);
  // An absent confirm_pass reads as false, although default_general writes true into a new file.
  j["confirm_pass"] = bool_or_false(j, GENERAL_FILE, "confirm_pass");
  j["rated"] = bool_or_false(j, GENERAL_FILE, "rated");
  if (j.contains("num_plays_per_game") && !j["num_plays_per_game"].is_object()) {
    eng::log_line("state files: settings_general.json num_plays_per_game is not a map (" + j["num_plays_per_game"].dump() +
                  "); read as empty");
    j["num_plays_per_game"] = json::object();
  }
  // The map stays absent if it was never stored; otherwise its values are repaired in place and
  // its keys are kept.
  if (j.contains("num_plays_per_game")) {
    json& plays = j["num_plays_per_game"];
    for (auto it = plays.begin(); it != plays.end(); ++it)
      *it = bounded_count(*it, "settings_general.json play count of " + it.key());
  }
  return j;
}

// refresh_notifications reads these three keys with get and no checks, so their types must be
// settled here.
json load_notifications(eng::Storage& storage) {
  json j = load_or_empty(storage, NOTIFICATIONS_FILE);
  j["notifications"] = bool_or_false(j, NOTIFICATIONS_FILE, "notifications");
  j["notifications_hour"] = bounded_int(j, NOTIFICATIONS_FILE, "notifications_hour", 0, 23, DEFAULT_NOTIFICATIONS_HOUR);
  j["notifications_min"] = bounded_int(j, NOTIFICATIONS_FILE, "notifications_min", 0, 59, DEFAULT_NOTIFICATIONS_MIN);
  return j;
}

json load_game(eng::Storage& storage) {
  json j = load_or_empty(storage, GAME_FILE);
  for (const char* key : {"wo_diff", "pr_diff"}) {
    json stored = j.contains(key) ? j[key] : json::object();
    // Starting from the stored map keeps entries for names outside ALL_GAMES, so a later save does
    // not drop them.
    json levels = stored.is_object() ? stored : json::object();
    for (const auto& g : ALL_GAMES) levels[g] = level_of(stored, g);
    j[key] = levels;
  }
  return j;
}

json load_badges(eng::Storage& storage) {
  json j = load_or_empty(storage, BADGES_FILE);
  for (const auto& t : BADGE_TYPES) j[t] = bounded_int(j, BADGES_FILE, t, 0, 3, 0);
  for (const auto& g : COUNT_LIST_GAMES) {
    std::string key = g + "_count";
    // A list of the wrong shape leaves these zeros standing, while a list of three is repaired
    // entry by entry: [4, "2", null] becomes [4, 2, 0].
    json fixed = zero_counts();
    if (j.contains(key)) {
      const json& stored = j[key];
      if (stored.is_array() && stored.size() == 3) {
        for (size_t k = 0; k < 3; ++k)
          fixed[k] = bounded_count(stored[k], "sg_badges.json " + key + " entry " + std::to_string(k + 1));
      } else {
        eng::log_line("state files: sg_badges.json " + key + " is not a list of 3 (" + stored.dump() + "); read as [0,0,0]");
      }
    }
    j[key] = fixed;
  }
  j["overall_count"] = bounded_int(j, BADGES_FILE, "overall_count", 0, 1 << 30, 0);
  if (j.contains("latest")) {
    const json& l = j["latest"];
    // The order of the tests matters: size and type are checked before each get, which would throw
    // on the wrong type. A level of 4 or 1.5 fails, as does a name not in BADGE_TYPES.
    bool ok = l.is_array() && l.size() == 2 && l[0].is_number() && is_whole(l[0].get<double>()) &&
              l[0].get<double>() >= 1 && l[0].get<double>() <= 3 && l[1].is_string() &&
              std::find(BADGE_TYPES.begin(), BADGE_TYPES.end(), l[1].get<std::string>()) != BADGE_TYPES.end();
    if (!ok) {
      // The log line comes before the erase because l refers to the entry being removed.
      eng::log_line("state files: sg_badges.json latest is not [level, badge type] (" + l.dump() + "); read as none");
      j.erase("latest");
    }
  }
  return j;
}

// The four update functions pair a file with its load function; a mismatched pair would save one
// file's content under another's name.
bool update_general(eng::Storage& storage, const FileChange& change) { return update_file(storage, GENERAL_FILE, load_general, change); }
bool update_notifications(eng::Storage& storage, const FileChange& change) {
  return update_file(storage, NOTIFICATIONS_FILE, load_notifications, change);
}
bool update_game(eng::Storage& storage, const FileChange& change) { return update_file(storage, GAME_FILE, load_game, change); }
bool update_badges(eng::Storage& storage, const FileChange& change) { return update_file(storage, BADGES_FILE, load_badges, change); }

// Tells three cases apart: an absent key reports the build's default, a boolean reports itself,
// and another type, such as the text "true", gives reminded_err1.
std::string default_notifications_param(const std::optional<json>& v) {
  if (!v) return DEFAULT_NOTIFICATIONS ? "is_reminded" : "reminded_err2";
  if (v->is_boolean()) return v->get<bool>() ? "is_reminded" : "not_reminded";
  return "reminded_err1";
}

}  // namespace sg
