/*
 * Builds the deck of 81 cards and searches by random replacement for a deal whose number of sets
 * lies in a wanted range. create_symbols drives the search: it shuffles a copy of the shared deck,
 * counts with count_sets, and swaps single cards guided by the marks that count leaves. Card
 * positions are 1-based, so vector access subtracts 1. sets_level is a separate table lookup.
 */
#include "games/sets_deal.h"

#include <algorithm>

#include "engine/log.h"

namespace sg {

namespace {

bool in_range(int count, int minimum, int maximum) { return count >= minimum && count <= maximum; }

// Each attribute must be all equal or all different on the three cards.
bool attribute_ok(int a, int b, int c) { return (a == b && b == c) || (a != b && b != c && a != c); }

// A new list with the deck's records in a uniformly random order: the record at position i
// goes to a random position from 1 to i and the record found there moves to i.
std::vector<Card> shuffled(const std::vector<Card>& deck, Random& rng) {
  std::vector<Card> out(deck.size());
  for (size_t i = 1; i <= deck.size(); ++i) {
    size_t j = static_cast<size_t>(rng.integer(1, static_cast<int>(i)));
    // The card at j has to move to i before the new record overwrites its place. When j equals i,
    // the slot is simply filled.
    out[i - 1] = out[j - 1];
    out[j - 1] = deck[i - 1];
  }
  return out;
}

}  // namespace

const std::vector<Card>& card_choices() {
  static const std::vector<Card> deck = [] {
    std::vector<Card> d;
    for (int col = 0; col < 3; ++col)
      for (int shp = 0; shp < 3; ++shp)
        for (int num = 0; num < 3; ++num)
          for (int fil = 0; fil < 3; ++fil) d.push_back(Card{col, shp, num, fil});
    return d;
  }();
  return deck;
}

bool is_set(const Card& a, const Card& b, const Card& c) {
  return attribute_ok(a.col, b.col, c.col) && attribute_ok(a.shp, b.shp, c.shp) &&
         attribute_ok(a.num, b.num, c.num) && attribute_ok(a.fil, b.fil, c.fil);
}

std::string set_key(int i, int j, int k) {
  std::array<int, 3> p{i, j, k};
  std::sort(p.begin(), p.end());
  return std::to_string(p[0]) + "_" + std::to_string(p[1]) + "_" + std::to_string(p[2]);
}

// Tries each triple i < j < k once, so no set is counted twice. Keys come out in number order, not
// text order: 1_2_9 stands before 1_2_10.
SetCount count_sets(const std::vector<Card>& deal, int maximum) {
  SetCount out;
  const int n = static_cast<int>(deal.size());
  out.marked.assign(deal.size(), false);
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      for (int k = j + 1; k <= n; ++k) {
        if (!is_set(deal[static_cast<size_t>(i - 1)], deal[static_cast<size_t>(j - 1)], deal[static_cast<size_t>(k - 1)]))
          continue;
        ++out.count;
        out.keys.push_back(set_key(i, j, k));
        out.marked[static_cast<size_t>(i - 1)] = out.marked[static_cast<size_t>(j - 1)] =
            out.marked[static_cast<size_t>(k - 1)] = true;
        // With maximum 1, the second set found ends the search; keys and marked then cover those
        // two sets only.
        if (out.count > maximum) return out;
      }
  return out;
}

std::optional<SetsDeal> create_symbols(int n, int minimum, int maximum, Random& rng, const AlertFn& on_alert,
                                       int attempt) {
  if (n < 0 || n > SETS_DECK_SIZE) {
    eng::log_line("create_symbols: " + std::to_string(n) + " cards asked; dealing " +
                  std::to_string(std::clamp(n, 0, SETS_DECK_SIZE)));
    n = std::clamp(n, 0, SETS_DECK_SIZE);
  }
  const size_t cards = static_cast<size_t>(n);
  std::vector<Card> deck = card_choices();
  for (; attempt <= SETS_MAX_ATTEMPTS; ++attempt) {
    // Each attempt reshuffles the order left by the previous one. The cards after the first n are
    // spares, used in deck order: with n = 12, next_spare starts at 13.
    deck = shuffled(deck, rng);
    std::vector<Card> deal(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(cards));
    size_t next_spare = cards + 1;  // 1-based position in the deck
    SetCount latest = count_sets(deal, maximum);

    // Puts the next spare card at deal position p (1-based) and counts again; false once
    // the spare cards have run out (the last record of the deck is never dealt this way).
    auto replace = [&](int p) {
      if (next_spare >= SETS_DECK_SIZE) return false;
      deal[static_cast<size_t>(p - 1)] = deck[next_spare - 1];
      ++next_spare;
      // The card is already swapped here, but latest still describes the deal before it, so the
      // attempt has to be given up on false.
      if (next_spare >= SETS_DECK_SIZE) return false;
      latest = count_sets(deal, maximum);
      return true;
    };

    bool ran_out = false;
    if (latest.count < minimum) {
      // Swapping only unmarked cards keeps the sets already found. If every card is marked nothing
      // can change, and the limit of ten passes ends the loop.
      for (int pass = 1; pass <= 10 && !ran_out && !in_range(latest.count, minimum, maximum); ++pass)
        for (int p = 1; p <= n; ++p) {
          if (latest.marked[static_cast<size_t>(p - 1)]) continue;
          if (!replace(p)) {
            ran_out = true;
            break;
          }
          if (in_range(latest.count, minimum, maximum)) break;
        }
    } else if (latest.count > maximum) {
      // Swapping a marked card breaks the sets it lies in, though the new card may form others.
      // After this single pass, a deal still out of range is dropped.
      for (int p = 1; p <= n; ++p) {
        if (!latest.marked[static_cast<size_t>(p - 1)]) continue;
        if (!replace(p)) {
          ran_out = true;
          break;
        }
        if (in_range(latest.count, minimum, maximum)) break;
      }
    }
    // A count in range is at most maximum, so count_sets ran to its end and keys lists every set.
    if (!ran_out && in_range(latest.count, minimum, maximum))
      return SetsDeal{std::move(deal), latest.count, std::move(latest.keys)};
  }
  eng::log_line("BUG in create_symbols");
  if (on_alert) on_alert("BUG", "BUG in create_symbols");
  return std::nullopt;
}

SetsLevel sets_level(int level) {
  // Rows follow the field order of SetsLevel: level 11 gives 4 rows, 5 columns, minimum 10 and
  // maximum 15.
  static constexpr SetsLevel LEVELS[15] = {
      {2, 2, 1, 1},   {2, 3, 1, 1},   {2, 3, 2, 2},   {3, 3, 2, 2},   {3, 3, 3, 3},
      {3, 3, 4, 4},   {3, 4, 4, 4},   {3, 4, 5, 5},   {3, 5, 7, 7},   {3, 5, 9, 9},
      {4, 5, 10, 15}, {4, 5, 16, 20}, {4, 6, 20, 23}, {4, 6, 23, 26}, {4, 6, 27, 30},
  };
  if (level < 1 || level > 15) {
    eng::log_line("sets: level " + std::to_string(level) + " is out of range 1-15; using " +
                  std::to_string(std::clamp(level, 1, 15)));
    level = std::clamp(level, 1, 15);
  }
  return LEVELS[level - 1];
}

}  // namespace sg
