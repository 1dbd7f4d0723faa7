#pragma once
// The sets game's deck and deal: 81 cards of four attributes, the set test, and a deal of n
// cards holding a wanted number of sets. Plain functions, no display; every random draw goes
// through the injected sg::Random.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/random.h"

namespace sg {

constexpr int SETS_DECK_SIZE = 81;
constexpr int SETS_MAX_ATTEMPTS = 1000;

// Attribute values in their list order.
inline constexpr std::array<const char*, 3> SETS_COLS = {"red", "green", "blue"};
inline constexpr std::array<const char*, 3> SETS_SHPS = {"square", "circle", "triangle"};
inline constexpr std::array<const char*, 3> SETS_NUMS = {"1", "2", "3"};
inline constexpr std::array<const char*, 3> SETS_FILS = {"empty", "half", "full"};

// A card holds the index (0..2) of its value in each attribute list.
struct Card {
  int col = 0, shp = 0, num = 0, fil = 0;
  std::string col_name() const { return SETS_COLS[static_cast<size_t>(col)]; }
  std::string shp_name() const { return SETS_SHPS[static_cast<size_t>(shp)]; }
  std::string num_name() const { return SETS_NUMS[static_cast<size_t>(num)]; }
  std::string fil_name() const { return SETS_FILS[static_cast<size_t>(fil)]; }
  bool operator==(const Card&) const = default;
};

// The deck in its fixed order: colour outermost, then shape, number, fill innermost.
const std::vector<Card>& card_choices();

bool is_set(const Card& a, const Card& b, const Card& c);

// Positions i < j < k (1-based), as "i_j_k".
std::string set_key(int i, int j, int k);

struct SetCount {
  int count = 0;
  std::vector<bool> marked;       // by deal position - 1: lies in a set found
  std::vector<std::string> keys;  // of the sets found, lexicographic
};
// Counts the sets of a deal; stops as soon as the count exceeds `maximum`, so a count above
// the maximum is maximum + 1 and covers only the sets found so far.
SetCount count_sets(const std::vector<Card>& deal, int maximum);

struct SetsDeal {
  std::vector<Card> cards;           // deal order; a card's number is its position 1..n
  int count = 0;                     // exact number of sets, minimum <= count <= maximum
  std::vector<std::string> ans_sets;  // keys of every set, lexicographic
};

// Called with (title, text) for a one-button "OK" alert.
using AlertFn = std::function<void(const std::string& title, const std::string& text)>;

// Deals n cards (3..81) holding between minimum and maximum sets. After 1000 failed attempts
// it calls on_alert("BUG", "BUG in create_symbols") once and returns nothing.
std::optional<SetsDeal> create_symbols(int n, int minimum, int maximum, Random& rng, const AlertFn& on_alert,
                                       int attempt = 1);

struct SetsLevel {
  int rows = 2, columns = 2, minimum = 1, maximum = 1;
};
// Levels 1..15 (out-of-range levels are clamped, with a log line).
SetsLevel sets_level(int level);

}  // namespace sg
