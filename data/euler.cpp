/*
 * Converts pebble codes to and from colour and shape indices, counts the ways a partly filled grid
 * can be completed, and turns JSON modules into checked puzzle records. A puzzle is an n by n grid
 * stored row by row, where a given of 0 is an empty cell. Checking comes in two stages: loading
 * applies the cheap structural rules to every record, while the search for a single completion
 * waits until a record is picked. Bad records are logged and dropped rather than treated as fatal,
 * and a built-in record stands in when none is left. The search and the record checks number a
 * pebble colour * n + shape, so a set of pebbles fits in one 32-bit mask (25 bits at size 5).
 */
#include "data/euler.h"

#include <algorithm>
#include <bit>

#include "data/module_files.h"
#include "data/module_json.h"
#include "engine/log.h"

namespace sg::data {

// Size 4 gives "euler_4x4_4"; load_euler adds the ".json".
std::string euler_module_name(int size) {
  std::string s = std::to_string(size);
  return "euler_" + s + "x" + s + "_" + s;
}

// The code is a plain sum, so decoding relies on every colour and shape pair having its own sum,
// none above 165. The indices are not checked here and must be below EULER_MAX_SIZE.
int euler_code(int colour_index, int shape_index) {
  return EULER_COLOUR_VALUES[static_cast<size_t>(colour_index)] + EULER_SHAPE_VALUES[static_cast<size_t>(shape_index)];
}

// Inverts euler_code by table lookup. Returns nothing for a code outside the table, one that no
// pebble has, or a pebble too large for size n, so a size 5 code can be refused at size 3.
std::optional<PebbleIndex> decode_euler_code(int code, int n) {
  // Codes by value: colour index * 8 + shape index + 1; 0 for no pebble.
  static const std::array<uint8_t, 166> table = [] {
    // Built once, on the first call, for the largest size and shared by all sizes. The 166 entries
    // cover codes 0 to 165; a larger pebble value would need a larger table.
    std::array<uint8_t, 166> t{};
    for (int c = 0; c < EULER_MAX_SIZE; ++c)
      for (int s = 0; s < EULER_MAX_SIZE; ++s) t[static_cast<size_t>(euler_code(c, s))] = static_cast<uint8_t>(c * 8 + s + 1);
    return t;
  }();
  if (n < 1 || n > EULER_MAX_SIZE || code < 0 || code >= static_cast<int>(table.size())) return std::nullopt;
  const int v = table[static_cast<size_t>(code)];
  if (v == 0) return std::nullopt;
  // Undoes the packing with its factor of 8, which does not depend on n: colour 2 and shape 1 are
  // stored as 18, and 17 / 8 = 2, 17 % 8 = 1.
  const int c = (v - 1) / 8, s = (v - 1) % 8;
  if (c >= n || s >= n) return std::nullopt;
  return PebbleIndex{c, s};
}

namespace {

// Exact search: every empty cell takes one unused pebble whose colour and shape are new to
// its row and column; the most constrained cell is filled first.
class EulerSolver {
 public:
  // The solver keeps the two pointers without owning them, and both may be null: without first no
  // completion is written out, without rng candidates are tried in ascending order.
  EulerSolver(int n, int limit, std::vector<int>* first, std::mt19937_64* rng)
      : n_(n), limit_(limit), first_(first), rng_(rng), grid_(static_cast<size_t>(n * n), -1) {}

  // False when the givens themselves clash.
  bool place_givens(const std::vector<int>& givens) {
    // The length is checked first because the loop indexes all n * n cells. After a false return
    // some givens may already be placed, so the solver should be dropped, not run.
    if (static_cast<int>(givens.size()) != n_ * n_) return false;
    for (int i = 0; i < n_ * n_; ++i) {
      int code = givens[static_cast<size_t>(i)];
      if (code == 0) continue;
      auto p = decode_euler_code(code, n_);
      if (!p || !fits(i, p->colour, p->shape)) return false;
      put(i, p->colour, p->shape);
    }
    return true;
  }

  // Call once, after place_givens has returned true. The result stops at the limit, so it means
  // "at least this many" when it equals the limit.
  int run() {
    search();
    return count_;
  }

 private:
  // A pebble fits when it is unused in the whole grid and neither its colour nor its shape is in
  // the cell's row or column yet.
  bool fits(int cell, int c, int s) const {
    int r = cell / n_, k = cell % n_;
    uint32_t pc = 1u << c, ps = 1u << s;
    if ((used_ >> (c * n_ + s)) & 1u) return false;
    return !((row_c_[r] | col_c_[k]) & pc) && !((row_s_[r] | col_s_[k]) & ps);
  }
  // Sets the row, column, used and grid entries together. It does not test anything, so the pebble
  // must have passed fits or come from candidates.
  void put(int cell, int c, int s) {
    int r = cell / n_, k = cell % n_;
    row_c_[r] |= 1u << c, col_c_[k] |= 1u << c, row_s_[r] |= 1u << s, col_s_[k] |= 1u << s;
    used_ |= 1u << (c * n_ + s);
    grid_[static_cast<size_t>(cell)] = c * n_ + s;
  }
  // Must mirror put exactly. Clearing bits is correct only because fits and candidates never let a
  // bit be set twice in the same mask.
  void take(int cell, int c, int s) {
    int r = cell / n_, k = cell % n_;
    row_c_[r] &= ~(1u << c), col_c_[k] &= ~(1u << c), row_s_[r] &= ~(1u << s), col_s_[k] &= ~(1u << s);
    used_ &= ~(1u << (c * n_ + s));
    grid_[static_cast<size_t>(cell)] = -1;
  }
  // Fills out with the pebbles that fit the cell and returns how many; entries past that count are
  // stale or zero. The inverted masks have their high bits set too, which does no harm as only
  // bits below n are read.
  int candidates(int cell, std::array<int, 25>& out) const {
    int r = cell / n_, k = cell % n_;
    uint32_t free_c = ~(row_c_[r] | col_c_[k]), free_s = ~(row_s_[r] | col_s_[k]);
    int m = 0;
    for (int c = 0; c < n_; ++c) {
      if (!((free_c >> c) & 1u)) continue;
      for (int s = 0; s < n_; ++s)
        if (((free_s >> s) & 1u) && !((used_ >> (c * n_ + s)) & 1u)) out[static_cast<size_t>(m++)] = c * n_ + s;
    }
    return m;
  }
  // One level of backtracking: picks a cell, tries each of its candidates and recurses. Each put
  // is paired with a take, even when the limit stops the search, so the grid is back to the givens
  // when the outermost call returns.
  void search() {
    int best = -1, best_m = 1 << 30;
    std::array<int, 25> cand{}, best_cand{};
    for (int i = 0; i < n_ * n_; ++i) {
      if (grid_[static_cast<size_t>(i)] >= 0) continue;
      int m = candidates(i, cand);
      // The strict comparison keeps the earliest cell among equals. The candidates are copied
      // because cand is overwritten by the next cell.
      if (m < best_m) {
        best = i, best_m = m, best_cand = cand;
        // An empty cell with no candidate makes this branch a dead end, so no other cell needs
        // looking at.
        if (m == 0) return;
      }
    }
    // No empty cell was found, so the grid is a full completion. Only the first one is written
    // out, as codes; later ones are just counted.
    if (best < 0) {
      if (count_ == 0 && first_) {
        first_->assign(grid_.size(), 0);
        for (size_t i = 0; i < grid_.size(); ++i) (*first_)[i] = euler_code(grid_[i] / n_, grid_[i] % n_);
      }
      ++count_;
      return;
    }
    // Only the first best_m entries are real candidates, so the shuffle must stop there. It
    // changes which completion is met first, not how many exist.
    if (rng_) std::shuffle(best_cand.begin(), best_cand.begin() + best_m, *rng_);
    for (int j = 0; j < best_m && count_ < limit_; ++j) {
      // Splits the pebble number again: at n = 5, number 17 is colour 3 and shape 2.
      int p = best_cand[static_cast<size_t>(j)];
      put(best, p / n_, p % n_);
      search();
      take(best, p / n_, p % n_);
    }
  }

  int n_, limit_;
  std::vector<int>* first_;
  std::mt19937_64* rng_;
  std::vector<int> grid_;
  // Bit c or s is set when that colour or shape is already in the row or column. The arrays hold
  // five entries, for the largest size.
  uint32_t row_c_[5] = {}, row_s_[5] = {}, col_c_[5] = {}, col_s_[5] = {};
  uint32_t used_ = 0;
  int count_ = 0;
};

}  // namespace

// Returns 0 both for unusable input (bad size, limit, length or clashing givens) and for givens
// with no completion; first is left untouched in those cases. A limit of 2 is enough to tell a
// single completion from several.
int count_euler_completions(int n, const std::vector<int>& givens, int limit, std::vector<int>* first,
                            std::mt19937_64* rng) {
  if (n < 1 || n > EULER_MAX_SIZE || limit <= 0) return 0;
  EulerSolver solver(n, limit, first, rng);
  if (!solver.place_givens(givens)) return 0;
  return solver.run();
}

// Returns the first broken rule as text, or nothing for a good record. Whether the givens have
// just one completion is not tested here, since that takes a search; euler_record_fault_full does
// it.
std::optional<std::string> euler_record_fault(const EulerRecord& rec, int n) {
  if (n < EULER_MIN_SIZE || n > EULER_MAX_SIZE) return "grid size " + std::to_string(n) + " is not 3, 4 or 5";
  // Both lengths must be settled before the loops below index the lists by cell.
  size_t cells = static_cast<size_t>(n * n);
  if (rec.solution.size() != cells) return "solution has " + std::to_string(rec.solution.size()) + " entries";
  if (rec.givens.size() != cells) return "givens have " + std::to_string(rec.givens.size()) + " entries";
  // Rule 1: every pebble of the size once.
  uint32_t seen = 0;
  std::array<PebbleIndex, EULER_MAX_SIZE * EULER_MAX_SIZE> sol{};
  for (size_t i = 0; i < cells; ++i) {
    const int code = rec.solution[i];
    auto p = decode_euler_code(code, n);
    if (!p) return "solution code " + std::to_string(code) + " is not a pebble of this size";
    const uint32_t bit = 1u << (p->colour * n + p->shape);
    if (seen & bit) return "solution holds " + std::to_string(code) + " twice";
    seen |= bit;
    sol[i] = *p;
  }
  // Rule 2: rows and columns hold distinct colours and distinct shapes.
  for (int a = 0; a < n; ++a) {
    uint32_t rc = 0, rs = 0, cc = 0, cs = 0;
    for (int b = 0; b < n; ++b) {
      const auto& pr = sol[static_cast<size_t>(a * n + b)];
      const auto& pc = sol[static_cast<size_t>(b * n + a)];
      rc |= 1u << pr.colour, rs |= 1u << pr.shape, cc |= 1u << pc.colour, cs |= 1u << pc.shape;
    }
    int full = n;
    // A repeat sets the same bit twice and lowers the count: colours 0, 1, 1, 3 in a row of four
    // set three bits, not four.
    if (std::popcount(rc) != full || std::popcount(rs) != full) return "row " + std::to_string(a + 1) + " repeats a colour or shape";
    if (std::popcount(cc) != full || std::popcount(cs) != full) return "column " + std::to_string(a + 1) + " repeats a colour or shape";
  }
  // Rule 3: exactly n givens, each the solution's entry.
  int given = 0;
  uint32_t colours = 0, shapes = 0;
  for (size_t i = 0; i < cells; ++i) {
    if (rec.givens[i] == 0) continue;
    ++given;
    if (rec.givens[i] != rec.solution[i]) return "given " + std::to_string(i + 1) + " differs from the solution";
    colours |= 1u << sol[i].colour, shapes |= 1u << sol[i].shape;
  }
  if (given != n) return std::to_string(given) + " givens instead of " + std::to_string(n);
  // Rule 5: the two counts describe the givens; n - 1 or n each, never both n.
  if (rec.num_colours != std::popcount(colours) || rec.num_shapes != std::popcount(shapes))
    return "colour and shape counts do not match the givens";
  // At size 5 this allows the pairs (4, 4), (4, 5) and (5, 4).
  auto ok = [n](int v) { return v == n - 1 || v == n; };
  if (!ok(rec.num_colours) || !ok(rec.num_shapes) || (rec.num_colours == n && rec.num_shapes == n))
    return "counts (" + std::to_string(rec.num_colours) + ", " + std::to_string(rec.num_shapes) + ") are outside the allowed pairs";
  return std::nullopt;
}

// The structural check runs first, so the search only sees a grid of the right length with givens
// taken from a valid solution.
std::optional<std::string> euler_record_fault_full(const EulerRecord& rec, int n) {
  if (auto f = euler_record_fault(rec, n)) return f;
  std::vector<int> found;
  int count = count_euler_completions(n, rec.givens, 2, &found);
  if (count != 1) return "givens admit " + std::string(count == 0 ? "no" : "more than one") + " completion";
  if (found != rec.solution) return "the one completion is not the stored solution";
  return std::nullopt;
}

// Writes the four-field form that euler_record_from_json reads: an empty cell becomes "" because
// the reader refuses the number 0 as a given.
nlohmann::json euler_record_to_json(const EulerRecord& rec) {
  nlohmann::json givens = nlohmann::json::array();
  for (int g : rec.givens) givens.push_back(g == 0 ? nlohmann::json("") : nlohmann::json(g));
  return nlohmann::json::array({rec.num_colours, rec.num_shapes, givens, rec.solution});
}

namespace {

// The record, or nothing when the entry has the wrong form or breaks a rule (`why` says how).
std::optional<EulerRecord> euler_record_from_json(simdjson::dom::element entry, int n, std::string* why) {
  auto fail = [why](const std::string& w) -> std::optional<EulerRecord> {
    if (why) *why = w;
    return std::nullopt;
  };
  simdjson::dom::array fields;
  // value_unsafe below skips simdjson's error check, so the test for exactly four fields has to
  // come before it.
  if (entry.get_array().get(fields) != simdjson::SUCCESS || fields.size() != 4) return fail("not a list of four fields");
  auto colours = whole_number(fields.at(0).value_unsafe()), shapes = whole_number(fields.at(1).value_unsafe());
  if (!colours || !shapes) return fail("counts are not whole numbers");
  simdjson::dom::array givens, solution;
  if (fields.at(2).get_array().get(givens) != simdjson::SUCCESS || fields.at(3).get_array().get(solution) != simdjson::SUCCESS)
    return fail("givens or solution is not a list");
  EulerRecord rec;
  // Clamped before narrowing so that a huge count cannot wrap into a plausible one: 4294967299
  // would become 3, but clamped it fails the range rule.
  rec.num_colours = static_cast<int>(std::clamp<int64_t>(*colours, INT32_MIN, INT32_MAX));
  rec.num_shapes = static_cast<int>(std::clamp<int64_t>(*shapes, INT32_MIN, INT32_MAX));
  // A rough bound that makes the cast to int lossless; euler_record_fault decides whether the code
  // is a real pebble.
  auto is_code = [](std::optional<int64_t> v) { return v && *v > 0 && *v < 1000; };
  rec.givens.reserve(givens.size());
  for (simdjson::dom::element g : givens) {
    std::string_view text;
    if (g.get_string().get(text) == simdjson::SUCCESS && text.empty()) rec.givens.push_back(0);
    else if (auto v = whole_number(g); is_code(v)) rec.givens.push_back(static_cast<int>(*v));
    else return fail("a given is neither a code nor \"\"");
  }
  rec.solution.reserve(solution.size());
  for (simdjson::dom::element e : solution) {
    auto v = whole_number(e);
    if (!is_code(v)) return fail("a solution entry is not a code");
    rec.solution.push_back(static_cast<int>(*v));
  }
  if (auto f = euler_record_fault(rec, n)) return fail(*f);
  return rec;
}

// Records of a parsed module; malformed or rule-breaking ones are skipped with a log line
// naming `source` and the record's number.
std::vector<EulerRecord> parse_euler_module(simdjson::dom::element doc, int n, const std::string& source) {
  std::vector<EulerRecord> out;
  simdjson::dom::array list;
  // simdjson carries an error along the chain, so a document that is not an object, a missing key
  // and a value of another type all end up here.
  if (doc["puzzles"].get_array().get(list) != simdjson::SUCCESS) {
    eng::log_line("data: " + source + " has no list 'puzzles'");
    return out;
  }
  out.reserve(list.size());
  size_t i = 0;
  for (simdjson::dom::element entry : list) {
    // Counted before parsing, so the logged number is the record's place in the file, starting at
    // 1, with skipped records included.
    ++i;
    std::string why;
    if (auto rec = euler_record_from_json(entry, n, &why)) out.push_back(std::move(*rec));
    else eng::log_line("data: " + source + " puzzle " + std::to_string(i) + " skipped: " + why);
  }
  return out;
}

}  // namespace

// Any size other than 4 or 5 gets the size 3 record.
EulerRecord fallback_euler_record(int n) {
  // One checked record per size (the first record the generator wrote for that size).
  switch (n) {
    case 4:
      return {3, 3, {0, 43, 0, 0, 0, 0, 23, 0, 0, 0, 0, 0, 0, 84, 0, 22},
              {24, 43, 82, 11, 81, 12, 23, 44, 42, 21, 14, 83, 13, 84, 41, 22}};
    case 5:
      return {4, 4, {0, 0, 82, 0, 0, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 165, 0, 0, 23, 0, 0, 81, 0, 0, 0},
              {21, 163, 82, 44, 15, 83, 45, 164, 11, 22, 42, 24, 13, 85, 161, 165, 12, 41, 23, 84, 14, 81, 25, 162, 43}};
    default:
      return {2, 2, {42, 0, 11, 0, 0, 0, 0, 41, 0}, {42, 23, 11, 21, 12, 43, 13, 41, 22}};
  }
}

// Asks pick for a number from 1 to the count given and returns a copy of that record once it
// passes the full check. Failing records are erased from the caller's list, so they are not drawn
// again and the loop must end. n has to be the size the records were loaded for.
EulerRecord pick_euler_record(std::vector<EulerRecord>& records, int n, const std::function<int(int)>& pick) {
  while (!records.empty()) {
    int m = static_cast<int>(records.size());
    // With 5 records a pick of 7 is clamped to 5 and becomes index 4.
    int k = std::clamp(pick(m), 1, m) - 1;
    auto fault = euler_record_fault_full(records[static_cast<size_t>(k)], n);
    if (!fault) return records[static_cast<size_t>(k)];
    eng::log_line("data: " + euler_module_name(n) + " puzzle skipped: " + *fault);
    records.erase(records.begin() + k);
  }
  eng::log_line("data: " + euler_module_name(n) + " has no good puzzle left; using the built-in one");
  return fallback_euler_record(n);
}

// Never returns an empty list: a size outside the range is read as the smallest one, and a file
// that is missing or holds no good record yields the built-in puzzle.
std::vector<EulerRecord> load_euler(int size, const std::string& data_dir) {
  int n = (size >= EULER_MIN_SIZE && size <= EULER_MAX_SIZE) ? size : EULER_MIN_SIZE;
  if (n != size) eng::log_line("data: no patterns puzzles of size " + std::to_string(size) + "; using size 3");
  std::string source = euler_module_name(n) + ".json";
  std::vector<EulerRecord> out;
  // The parsed document lives in the parser's memory, so the parser must outlive the call that
  // reads it.
  simdjson::dom::parser parser;
  if (auto doc = parse_module_file(parser, data_dir + "/" + source)) out = parse_euler_module(*doc, n, source);
  if (out.empty()) {
    eng::log_line("data: " + source + " gave no puzzles; using the built-in one");
    out.push_back(fallback_euler_record(n));
  }
  return out;
}

}  // namespace sg::data
