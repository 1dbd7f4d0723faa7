#pragma once
// The four state files: general settings, reminder settings, difficulty levels and badges.
//
// Every change is a whole load-change-save: nothing is cached between two uses. The load
// functions return the file with the value every reader needs in place of a missing or
// mistyped key (the file itself is left as it is until the next change saves it).
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng { class Storage; }

namespace sg {

inline constexpr const char* GENERAL_FILE = "settings_general.json";
inline constexpr const char* NOTIFICATIONS_FILE = "settings_notifications.json";
inline constexpr const char* GAME_FILE = "settings_game.json";
inline constexpr const char* BADGES_FILE = "sg_badges.json";
// The words game's recent words (its loader lives with the game).
inline constexpr const char* WORDS_REMEMBER_FILE = "words_remember_words.json";

// The build's default for the daily reminder.
constexpr bool DEFAULT_NOTIFICATIONS = true;
constexpr double DEFAULT_SOUND_VOLUME = 80;
constexpr double DEFAULT_MUSIC_VOLUME = 50;
constexpr int DEFAULT_NOTIFICATIONS_HOUR = 18;
constexpr int DEFAULT_NOTIFICATIONS_MIN = 0;

// Defaults of newly created files.
nlohmann::json default_general(const std::string& version);
nlohmann::json default_notifications();
nlohmann::json default_game();    // the six first games at 3 in both maps
nlohmann::json default_badges();  // the first six games, overall, overall2, three count lists

// Loads a state file as an object. Nothing when it is absent, damaged (it does not parse,
// nests too deep, is too large, or holds something other than an object) or unreadable (it exists but cannot be read);
// each is logged. Saves then treat them apart: a damaged file is kept aside as
// "<name>.bad-<seconds>" before it is replaced, and stays as it is when that copy cannot be
// written; an unreadable file is never written over. Either way the session runs on the
// defaults in memory.
std::optional<nlohmann::json> load_object_file(eng::Storage& storage, const std::string& name);

// ---- start-up: creation and upgrades (each saves only what it adds) ----
// Loads the file or creates it with its defaults; returns its content.
nlohmann::json ensure_general(eng::Storage& storage, const std::string& version);
nlohmann::json ensure_notifications(eng::Storage& storage);
nlohmann::json ensure_game(eng::Storage& storage);
// Creates the badges file when absent and adds each later game's badge key and count list
// where missing (one save for each game that gets something).
nlohmann::json ensure_badges(eng::Storage& storage);
// Adds the later games' entries to `game` (the loaded or created difficulty file): each of
// wo_diff and pr_diff gets 3 for a game it lacks; no value that is there changes. One save
// for each game that gets something. Returns the upgraded content.
nlohmann::json upgrade_game(eng::Storage& storage, nlohmann::json game);

// ---- readers ----
// A number from a json value (a numeric text counts); nothing otherwise.
std::optional<double> number_of(const nlohmann::json& v);
// The level of a game in a map of levels, within 1..num_diffs: a number outside the range
// reads as the nearest level, anything else (or no entry) as 3.
int level_of(const nlohmann::json& map, const std::string& game);

// settings_general.json with sound_volume, music_volume (0..100) and num_plays (>= 0) as
// numbers, and confirm_pass and rated as booleans (absent: false). Other keys as stored.
nlohmann::json load_general(eng::Storage& storage);
// settings_notifications.json with notifications a boolean (absent: false, off),
// notifications_hour 0..23 and notifications_min 0..59 (absent: 18 and 0).
// is_default_notifications is left exactly as stored.
nlohmann::json load_notifications(eng::Storage& storage);
// settings_game.json with wo_diff and pr_diff maps holding a valid level for every game.
nlohmann::json load_game(eng::Storage& storage);
// sg_badges.json with every badge type at 0..3, every count list three whole numbers,
// overall_count a whole number; latest kept only when it is [level 1..3, badge type].
nlohmann::json load_badges(eng::Storage& storage);

// One change: load (as the load functions above), change, save the whole file. False when
// the save failed (logged; the file stays as it was).
using FileChange = std::function<void(nlohmann::json&)>;
bool update_general(eng::Storage& storage, const FileChange& change);
bool update_notifications(eng::Storage& storage, const FileChange& change);
bool update_game(eng::Storage& storage, const FileChange& change);
bool update_badges(eng::Storage& storage, const FileChange& change);

// The analytics default parameter from the stored is_default_notifications value (a raw
// value of the file; nothing when the key is absent).
std::string default_notifications_param(const std::optional<nlohmann::json>& is_default_notifications);

}  // namespace sg
