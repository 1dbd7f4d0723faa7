// The set of named input locks, on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/lock_set.h"

namespace {

using sg::LockSet;

// Replays short scripts of lock operations on a fresh LockSet and checks what the set then
// answers. A table row holds its script as Op values; run() applies them in order, and the
// finished set is asked whether it is free with no lock excused, with one and with two. The second
// test looks at the entries themselves, where a lock that is off still differs from a name that
// was not used.
struct Op {
  char what;  // '+' set_lock, '-' clear_lock, '0' clear_locks
  std::string name;
};

// An Op with another character in what changes nothing, so a mistyped row would run a shorter
// script than it shows. For '0' the name is not read.
LockSet run(const std::vector<Op>& ops) {
  LockSet s;
  for (const Op& op : ops) {
    if (op.what == '+') s.set_lock(op.name);
    if (op.what == '-') s.clear_lock(op.name);
    if (op.what == '0') s.clear_locks();
  }
  return s;
}

// Excusing more names can only free a set further: with just "pass" on, the three answers are
// false, false, true.
struct Case {
  const char* title;
  std::vector<Op> ops;
  bool free;               // locks_free_except()
  bool free_but_pattern;   // locks_free_except({"show_pattern"})
  bool free_but_two;       // locks_free_except({"pass", "show_pattern"})
};

TEST(LockSet, TestsAfterSequencesOfOperations) {
  const std::vector<Case> cases = {
      {"a fresh set", {}, true, true, true},
      {"show_pattern on alone", {{'+', "show_pattern"}}, false, true, true},
      {"show_pattern and pass on", {{'+', "show_pattern"}, {'+', "pass"}}, false, false, true},
      {"pass on alone", {{'+', "pass"}}, false, false, true},
      {"check_for_win on", {{'+', "check_for_win"}}, false, false, false},
      {"on, then off", {{'+', "show_pattern"}, {'-', "show_pattern"}}, true, true, true},
      {"on twice, off once: a flag, not a counter",
       {{'+', "pass"}, {'+', "pass"}, {'-', "pass"}},
       true, true, true},
      {"off, then on again", {{'+', "pass"}, {'-', "pass"}, {'+', "pass"}}, false, false, true},
      {"clearing a name never used", {{'-', "animation"}}, true, true, true},
      {"an entry that is off counts as missing",
       {{'+', "win"}, {'-', "win"}, {'+', "show_pattern"}},
       false, true, true},
      {"clear_locks after any sequence",
       {{'+', "show_pattern"}, {'+', "pass"}, {'+', "check_for_win"}, {'-', "pass"}, {'0', ""}},
       true, true, true},
      {"locks set again after clear_locks", {{'+', "pass"}, {'0', ""}, {'+', "show_pattern"}}, false, true, true},
      {"names are compared exactly", {{'+', "show_patterns"}}, false, false, false},
      {"names are compared exactly (case)", {{'+', "Show_pattern"}}, false, false, false},
      {"an empty name is a name like any other", {{'+', ""}}, false, false, false},
  };
  for (const Case& c : cases) {
    const LockSet s = run(c.ops);
    EXPECT_EQ(s.locks_free_except(), c.free) << c.title;
    EXPECT_EQ(s.locks_free_except({}), c.free) << c.title << " (empty list)";
    EXPECT_EQ(s.locks_free_except({"show_pattern"}), c.free_but_pattern) << c.title;
    EXPECT_EQ(s.locks_free_except({"pass", "show_pattern"}), c.free_but_two) << c.title;
    EXPECT_EQ(s.locks_free_except({"show_pattern", "pass"}), c.free_but_two) << c.title << " (other order)";
    EXPECT_EQ(s.locks_free_except(std::vector<std::string>{"show_pattern"}), c.free_but_pattern) << c.title;
    EXPECT_EQ(s.locks_free_except(std::vector<std::string>{}), c.free) << c.title;
  }
}

TEST(LockSet, EntriesStatesAndTheLogLine) {
  LockSet s;
  EXPECT_EQ(s.describe(), "none");
  s.set_lock("moving_tile");
  s.clear_lock("animation");  // never used before: known, and off
  EXPECT_TRUE(s.is_on("moving_tile"));
  EXPECT_FALSE(s.is_on("animation"));
  EXPECT_FALSE(s.is_on("win"));
  // Two, not three: clearing "animation" made an entry, while asking is_on("win") made none.
  EXPECT_EQ(s.entries().size(), 2u);
  // "moving_tile" was set first but is printed second, so the line goes by name and not by order
  // of use.
  EXPECT_EQ(s.describe(), "animation=off moving_tile=on");
  s.clear_locks();
  // The entries are removed, not switched off; otherwise the next line would list both names as
  // off.
  EXPECT_TRUE(s.entries().empty());
  EXPECT_EQ(s.describe(), "none");
}

}  // namespace
