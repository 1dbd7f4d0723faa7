#pragma once
// Patterns puzzles: Graeco-Latin squares of order n (3, 4 or 5) over pebble codes, each with
// n cells given in advance whose completion is unique.
//
// Files: data/euler_3x3_3.json, data/euler_4x4_4.json, data/euler_5x5_5.json, each
//   {"puzzles": [[colours, shapes, [givens...], [solution...]], ...]}
// with n*n entries row-major in givens (a pebble code or "") and in solution.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sg::data {

// Pebble code = colour value + shape value.
inline constexpr std::array<int, 5> EULER_COLOUR_VALUES = {10, 20, 40, 80, 160};
inline constexpr std::array<int, 5> EULER_SHAPE_VALUES = {1, 2, 3, 4, 5};
inline constexpr int EULER_MIN_SIZE = 3;
inline constexpr int EULER_MAX_SIZE = 5;

struct EulerRecord {
  int num_colours = 0;          // distinct colours among the givens
  int num_shapes = 0;           // distinct shapes among the givens
  std::vector<int> givens;      // n*n entries, row-major; 0 for an empty cell
  std::vector<int> solution;    // n*n pebble codes, row-major
  bool operator==(const EulerRecord&) const = default;
};

// "euler_3x3_3" for 3, and so on.
std::string euler_module_name(int size);

// Colour and shape indices (0-based) of a code of a grid of size n, or nothing when the
// code is not one of that size's n*n pebbles.
struct PebbleIndex {
  int colour = 0;
  int shape = 0;
};
std::optional<PebbleIndex> decode_euler_code(int code, int n);
int euler_code(int colour_index, int shape_index);

// Why the record breaks rules 1, 2, 3 or 5 (pebbles, rows and columns, givens, counts), or
// nothing when it keeps them. Uniqueness of the completion is checked by the solver.
std::optional<std::string> euler_record_fault(const EulerRecord& rec, int n);

// Counts the completions of `givens` (n*n entries, 0 = empty) that use each remaining pebble
// once and keep every row and column free of repeated colours and shapes, stopping at
// `limit`. The first completion found goes to `first` when given. With `rng`, candidates
// are tried in random order (so that an empty grid yields a random square).
int count_euler_completions(int n, const std::vector<int>& givens, int limit,
                            std::vector<int>* first = nullptr, std::mt19937_64* rng = nullptr);

// Rules 1-5 in full, uniqueness included.
std::optional<std::string> euler_record_fault_full(const EulerRecord& rec, int n);

nlohmann::json euler_record_to_json(const EulerRecord& rec);

// The puzzles of size n (3, 4 or 5) read afresh from data_dir; malformed or rule-breaking
// records are skipped with a log line naming the file and the record's number. When the file is missing,
// broken or holds no good record, a built-in record of that size is returned instead (with
// a log line), so a board can always be dealt. An unknown size yields the 3 x 3 records.
std::vector<EulerRecord> load_euler(int size, const std::string& data_dir);

// One record drawn uniformly (pick(m) returns a whole number from 1 to m). The drawn record
// is checked in full, uniqueness included; a record that fails is logged, dropped from
// `records` and another is drawn. With no good record left, the built-in one is returned.
EulerRecord pick_euler_record(std::vector<EulerRecord>& records, int n, const std::function<int(int)>& pick);

// The built-in record of size n used when the module cannot give one.
EulerRecord fallback_euler_record(int n);

}  // namespace sg::data
