#pragma once
// Small list and table helpers shared by the scenes. Positions are counted from 1, as the
// scenes count; "nothing" is std::nullopt.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/random.h"

namespace sg {

// The app's random source (the one seeded at start-up; a seeded fallback before that).
Random& default_random();

// In-place shuffle (see app/random.h): for i from the length down to 2, swap element i with
// element j, j uniform in 1..i.
template <class T>
void shuffle(std::vector<T>& list) {
  shuffle(list, default_random());
}
// The same through a pointer; a null pointer stops the caller.
template <class T>
void shuffle(std::vector<T>* list, Random& rng) {
  if (list == nullptr) throw std::invalid_argument("table.shuffle() expected a table, got nil");
  shuffle(*list, rng);
}
template <class T>
void shuffle(std::vector<T>* list) {
  shuffle(list, default_random());
}

// The text's single characters (bytes), in order.
std::vector<std::string> string_to_table(const std::string& text);

// Logs a value, one line per leaf with the path of keys that leads to it, at most `limit`
// leaves, then one "ERROR: Item limit reached." line. Returns the remaining limit.
int rPrint(const nlohmann::json& value, int limit = 100, const std::string& indent = "");

// A new container with the same elements; the elements themselves are copied as values,
// so shared_ptr elements stay shared with the source.
template <class C>
C copy(const C& t) {
  return C(t);
}

// A new list in reverse order.
template <class T>
std::vector<T> reverse(const std::vector<T>& list) {
  return std::vector<T>(list.rbegin(), list.rend());
}

// The first position (1-based) whose element equals the value; nothing when none.
template <class T, class V>
std::optional<int> indexOf(const std::vector<T>& list, const V& value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i) + 1;
  return std::nullopt;
}
// Nothing when there is no list at all.
template <class T, class V>
std::optional<int> indexOf(const std::vector<T>* list, const V& value) {
  if (list == nullptr) return std::nullopt;
  return indexOf(*list, value);
}
// On json: nothing when the first argument is not a list.
std::optional<int> indexOf(const nlohmann::json& list, const nlohmann::json& value);

// True when any element (or any value of a map) equals the value.
template <class T, class V>
bool contains(const std::vector<T>& list, const V& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
template <class K, class T, class V>
bool contains(const std::map<K, T>& map, const V& value) {
  for (const auto& [k, v] : map)
    if (v == value) return true;
  return false;
}
// On json: plain equality, so a list or map value never equals anything.
bool contains(const nlohmann::json& t, const nlohmann::json& value);

// A value as a one-line literal: {1,2,x="a"}. A json object's keys "1", "2", ... up to the
// first missing one form the list part.
std::string tostring(const nlohmann::json& t);
std::string val_to_str(const nlohmann::json& v);
std::string key_to_str(const nlohmann::json& k);

// a, a + step, ... up to b inclusive where reached; for b < a the list of (b, a, step)
// reversed. Empty when |b - a| < step (so when a == b), or when step is not positive.
std::vector<int> srange(int a, int b, int step = 1);

}  // namespace sg
