/*
 * Tests the loading, checking and picking of Euler square records, where each row and column holds
 * each colour and each shape once and no pebble repeats. Shipped records are loaded for sizes 3 to
 * 5 and checked by the library, then by a separate backtracking solver, so that one faulty solver
 * can't vouch for itself. Broken modules are written to scratch folders to see what the loader
 * drops, logs and replaces. Log captures are emptied before a call whose messages matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/euler.h"
#include "data_test_util.h"
#include "engine/log.h"

namespace {

using sg::data::EulerRecord;

// A plain solver, written apart from the library's: cells in reading order, each taking
// any unused pebble whose colour and shape are new to its row and column.
struct PlainSolver {
  // The side of the square, at most 5, since the mask arrays below have five entries.
  int n;
  std::vector<int> grid;  // code or 0
  // Holds at most two grids: run() stops at the second, which is enough to disprove uniqueness.
  std::vector<std::vector<int>> found;
  // One mask per row and column, where bit c or s is set while that colour or shape is on the
  // line. This makes each conflict test a single shift.
  unsigned row_c[5] = {}, row_s[5] = {}, col_c[5] = {}, col_s[5] = {};
  unsigned used = 0;  // bit c * 5 + s

  // Dropping the units leaves the colour value, so 43 becomes 40 and 165 becomes 160; the result
  // is that value's index, or -1 when the table lacks it.
  static int colour_of(int code) {
    for (int c = 0; c < 5; ++c)
      if (code / 10 * 10 == sg::data::EULER_COLOUR_VALUES[static_cast<size_t>(c)]) return c;
    return -1;
  }
  // Tries to put a pebble on a cell. Both tests run before the first write, so a refusal leaves
  // the state untouched. A colour at index 2 with shape 2 has s = 1 and takes bit 2 * 5 + 1 = 11
  // of used.
  bool place(int cell, int code) {
    int r = cell / n, k = cell % n, c = colour_of(code), s = code % 10 - 1;
    if (c < 0 || s < 0 || ((used >> (c * 5 + s)) & 1u)) return false;
    if (((row_c[r] | col_c[k]) >> c) & 1u || ((row_s[r] | col_s[k]) >> s) & 1u) return false;
    row_c[r] |= 1u << c, col_c[k] |= 1u << c, row_s[r] |= 1u << s, col_s[k] |= 1u << s;
    used |= 1u << (c * 5 + s);
    grid[static_cast<size_t>(cell)] = code;
    return true;
  }
  // Undoes place() exactly. Clearing the bits is right because place() never lets two pebbles on a
  // line share a colour or shape. The cell must be filled, as an empty one has no colour index to
  // shift by.
  void lift(int cell) {
    int code = grid[static_cast<size_t>(cell)], r = cell / n, k = cell % n, c = colour_of(code), s = code % 10 - 1;
    row_c[r] &= ~(1u << c), col_c[k] &= ~(1u << c), row_s[r] &= ~(1u << s), col_s[k] &= ~(1u << s);
    used &= ~(1u << (c * 5 + s));
    grid[static_cast<size_t>(cell)] = 0;
  }
  void run(int cell, const std::vector<int>& givens) {
    if (found.size() > 1) return;
    if (cell == n * n) {
      found.push_back(grid);
      return;
    }
    // Givens were placed before the search began, so their bits are already set and placing them
    // again would be refused.
    if (givens[static_cast<size_t>(cell)] != 0) return run(cell + 1, givens);
    for (int c = 0; c < n; ++c)
      for (int s = 0; s < n; ++s) {
        int code = sg::data::EULER_COLOUR_VALUES[static_cast<size_t>(c)] + sg::data::EULER_SHAPE_VALUES[static_cast<size_t>(s)];
        if (!place(cell, code)) continue;
        run(cell + 1, givens);
        // Needed before the next candidate, or its colour and shape would stay blocked for the
        // rest of the search.
        lift(cell);
      }
  }
};

std::vector<std::vector<int>> plain_completions(int n, const std::vector<int>& givens) {
  // Only the size and the empty grid are set here; the masks start at zero through their own
  // initialisers.
  PlainSolver s{n, std::vector<int>(givens.size(), 0), {}};
  // All givens go in before the search so that early cells already respect givens further on. Two
  // givens that clash mean no completion, hence the empty result.
  for (size_t i = 0; i < givens.size(); ++i)
    if (givens[i] != 0 && !s.place(static_cast<int>(i), givens[i])) return {};
  s.run(0, givens);
  return s.found;
}

struct ShippedCase {
  int n;
  // Bounds on the number of records, both inclusive, so that small changes to the shipped lists
  // don't break the test.
  size_t min_count, max_count;
};

class ShippedEuler : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedEuler, EveryRecordKeepsTheRulesAndHasOneCompletion) {
  const auto [n, min_count, max_count] = GetParam();
  eng::take_log_capture();
  auto recs = sg::data::load_euler(n, data_test::shipped_dir());
  EXPECT_EQ(eng::take_log_capture(), "") << "no shipped record is skipped";
  ASSERT_GE(recs.size(), min_count);
  ASSERT_LE(recs.size(), max_count);
  std::set<std::vector<int>> distinct;
  for (size_t i = 0; i < recs.size(); ++i) {
    const auto& r = recs[i];
    SCOPED_TRACE("record " + std::to_string(i + 1));
    // The structural check comes first and stops the test, so the decoding and solving below work
    // on records of the right shape.
    ASSERT_EQ(sg::data::euler_record_fault(r, n), std::nullopt);
    for (int code : r.solution) {
      auto p = sg::data::decode_euler_code(code, n);
      ASSERT_TRUE(p);
      EXPECT_LT(p->colour, n);
      EXPECT_LT(p->shape, n);
    }
    // Uniqueness by the library's solver for every record; the plain solver, much slower
    // on 5 x 5, checks all smaller records and every tenth 5 x 5 one.
    ASSERT_EQ(sg::data::euler_record_fault_full(r, n), std::nullopt);
    // For 5 x 5 this takes records 0, 10, 20 and so on.
    if (n < 5 || i % 10 == 0) {
      auto completions = plain_completions(n, r.givens);
      ASSERT_EQ(completions.size(), 1u);
      EXPECT_EQ(completions[0], r.solution);
    }
    // Records count as the same when their givens match, whatever their other fields say.
    distinct.insert(r.givens);
  }
  EXPECT_EQ(distinct.size(), recs.size()) << "no record is shipped twice";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShippedEuler,
                         ::testing::Values(ShippedCase{3, 950, 1050}, ShippedCase{4, 950, 1050}, ShippedCase{5, 1100, 1300}));

TEST(EulerData, ThreeByThreeCodesAreTheNineOfThatSize) {
  // The tens are 1, 2 or 4 for the colour and the units 1 to 3 for the shape. In the givens, 0
  // marks an empty cell.
  const std::set<int> allowed = {11, 12, 13, 21, 22, 23, 41, 42, 43};
  for (const auto& r : sg::data::load_euler(3, data_test::shipped_dir())) {
    for (int c : r.solution) EXPECT_TRUE(allowed.count(c)) << c;
    for (int g : r.givens) EXPECT_TRUE(g == 0 || allowed.count(g)) << g;
  }
}

TEST(EulerData, CountPairsMatchTheShippedMix) {
  // 3 x 3 and 4 x 4 records use exactly the three pairs (n-1, n-1), (n-1, n), (n, n-1).
  for (int n : {3, 4}) {
    std::set<std::pair<int, int>> pairs;
    for (const auto& r : sg::data::load_euler(n, data_test::shipped_dir())) pairs.insert({r.num_colours, r.num_shapes});
    // For n = 3 these are (2,2), (2,3) and (3,2). Comparing whole sets also demands that each pair
    // really occurs.
    std::set<std::pair<int, int>> want = {{n - 1, n - 1}, {n - 1, n}, {n, n - 1}};
    EXPECT_EQ(pairs, want) << "size " << n;
  }
}

TEST(EulerData, FallbackRecordsAreSoundAndUnique) {
  for (int n = 3; n <= 5; ++n) {
    auto r = sg::data::fallback_euler_record(n);
    EXPECT_EQ(sg::data::euler_record_fault_full(r, n), std::nullopt) << n;
    EXPECT_EQ(plain_completions(n, r.givens).size(), 1u) << n;
  }
}

TEST(EulerData, DecodeRejectsCodesOutsideTheSize) {
  EXPECT_TRUE(sg::data::decode_euler_code(43, 3));
  EXPECT_FALSE(sg::data::decode_euler_code(44, 3));   // diamond is the fourth shape
  EXPECT_FALSE(sg::data::decode_euler_code(81, 3));   // red is the fourth colour
  EXPECT_TRUE(sg::data::decode_euler_code(165, 5));
  // 165 is colour value 160 with shape 5, the last shape there is at size 5, so 166 is one too
  // far.
  EXPECT_FALSE(sg::data::decode_euler_code(166, 5));
  EXPECT_FALSE(sg::data::decode_euler_code(0, 5));
}

// A module of one good record followed by the broken one; the loader keeps the good one.
struct BrokenCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* record;
};

class BrokenEuler : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenEuler, RecordIsSkippedWithALogLine) {
  auto dir = data_test::scratch_dir("euler_broken");
  auto good = sg::data::euler_record_to_json(sg::data::fallback_euler_record(3)).dump();
  data_test::write_file(dir + "/euler_3x3_3.json", std::string("{\"puzzles\": [") + good + ", " + GetParam().record + "]}");
  eng::take_log_capture();
  auto recs = sg::data::load_euler(3, dir);
  std::string log = eng::take_log_capture();
  // Has to stop the test, since the next line reads the first element.
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0], sg::data::fallback_euler_record(3));
  EXPECT_NE(log.find("puzzle 2 skipped"), std::string::npos) << log;
}

// Most rows alter one thing in a sound record whose givens are 42, 11 and 41. Those have colours
// 4, 1, 4 and shapes 2, 1, 1, so the right counts are 2 and 2, and "CountsWrong" claims 3 colours.
// "BothCountsFull" has correct counts, but its givens 42, 21 and 13 show three colours and three
// shapes, a pair the shipped mix does not contain.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenEuler,
    ::testing::Values(
        BrokenCase{"NotAList", "{\"a\": 1}"},
        BrokenCase{"ThreeFields", "[2, 2, [42, \"\", 11, \"\", \"\", \"\", \"\", 41, \"\"]]"},
        BrokenCase{"Truncated", "[2, 2, [42, \"\", 11], [42, 23, 11, 21, 12, 43, 13, 41, 22]]"},
        BrokenCase{"TextCode", "[2, 2, [42, \"\", \"11\", \"\", \"\", \"\", \"\", 41, \"\"], [42, 23, 11, 21, 12, 43, 13, 41, 22]]"},
        BrokenCase{"PebbleOfLargerSize", "[2, 2, [42, \"\", 11, \"\", \"\", \"\", \"\", 41, \"\"], [42, 23, 11, 21, 12, 43, 13, 41, 24]]"},
        BrokenCase{"RepeatedPebble", "[2, 2, [42, \"\", 11, \"\", \"\", \"\", \"\", 41, \"\"], [42, 23, 11, 21, 12, 43, 13, 41, 41]]"},
        BrokenCase{"RowRepeatsColour", "[2, 2, [42, \"\", 11, \"\", \"\", \"\", \"\", 41, \"\"], [42, 11, 23, 21, 12, 43, 13, 41, 22]]"},
        BrokenCase{"GivenDiffersFromSolution", "[2, 2, [42, \"\", 12, \"\", \"\", \"\", \"\", 41, \"\"], [42, 23, 11, 21, 12, 43, 13, 41, 22]]"},
        BrokenCase{"TooManyGivens", "[2, 2, [42, 23, 11, \"\", \"\", \"\", \"\", 41, \"\"], [42, 23, 11, 21, 12, 43, 13, 41, 22]]"},
        BrokenCase{"CountsWrong", "[3, 2, [42, \"\", 11, \"\", \"\", \"\", \"\", 41, \"\"], [42, 23, 11, 21, 12, 43, 13, 41, 22]]"},
        BrokenCase{"BothCountsFull", "[3, 3, [42, \"\", \"\", 21, \"\", \"\", 13, \"\", \"\"], [42, 23, 11, 21, 12, 43, 13, 41, 22]]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EulerData, MissingOrEmptyModuleFallsBackToTheBuiltInRecord) {
  auto dir = data_test::scratch_dir("euler_empty");
  data_test::write_file(dir + "/euler_4x4_4.json", "{\"puzzles\": []}");
  data_test::write_file(dir + "/euler_5x5_5.json", "{\"puzzles\": [[4, 4, [");  // truncated
  // Each size meets a different failure: no file for 3, an empty list for 4 and cut-off JSON for
  // 5.
  for (int n = 3; n <= 5; ++n) {
    eng::take_log_capture();
    auto recs = sg::data::load_euler(n, dir);
    EXPECT_NE(eng::take_log_capture(), "");
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0], sg::data::fallback_euler_record(n));
  }
}

TEST(EulerData, PickDropsARecordWhoseCompletionIsNotUnique) {
  // Search the built-in square's cell triples for givens that keep the structural rules
  // yet leave two completions.
  const int n = 4;
  EulerRecord base = sg::data::fallback_euler_record(n);
  std::optional<EulerRecord> found;
  // One bit per cell, so 2^16 masks are run through, but only the 1820 with exactly n = 4 bits set
  // become records.
  for (unsigned mask = 0; mask < (1u << 16) && !found; ++mask) {
    if (__builtin_popcount(mask) != n) continue;
    EulerRecord r = base;
    r.givens.assign(16, 0);
    std::set<int> colours, shapes;
    for (int i = 0; i < 16; ++i)
      if ((mask >> i) & 1u) {
        int code = base.solution[static_cast<size_t>(i)];
        r.givens[static_cast<size_t>(i)] = code;
        colours.insert(code / 10), shapes.insert(code % 10);
      }
    // The counts are taken from the chosen givens, as counts left over from the base record could
    // fail the structural check for the wrong reason.
    r.num_colours = static_cast<int>(colours.size());
    r.num_shapes = static_cast<int>(shapes.size());
    // The cheap check runs first, so the solver is spared the records that break a rule.
    if (!sg::data::euler_record_fault(r, n) && plain_completions(n, r.givens).size() > 1) found = r;
  }
  ASSERT_TRUE(found) << "some triple of givens leaves two completions";
  std::vector<EulerRecord> recs = {*found, base};
  eng::take_log_capture();
  // The draw always answers 1, the first record in the list. The ambiguous one is drawn first and
  // removed from recs, and the next draw then lands on base.
  auto picked = sg::data::pick_euler_record(recs, n, [](int) { return 1; });
  EXPECT_EQ(picked, base);
  EXPECT_EQ(recs.size(), 1u);
  EXPECT_NE(eng::take_log_capture().find("more than one completion"), std::string::npos);

  std::vector<EulerRecord> only_bad = {*found};
  EXPECT_EQ(sg::data::pick_euler_record(only_bad, n, [](int) { return 1; }), base) << "built-in record when none is left";
}

}  // namespace
