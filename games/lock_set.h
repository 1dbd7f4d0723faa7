#pragma once
// A set of named input locks. Each lock names a piece of work under way (a pattern being
// shown, a round being judged, blocks sliding, the game ending); each input handler asks
// whether every lock that is on is one it tolerates, and drops its input on the spot when
// not. Locks are plain flags, not counters. No engine in here: a scene owns one set.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

class LockSet {
 public:
  // The named lock is on (a name never used before is fine).
  void set_lock(std::string_view name);
  // The named lock is off (a name never used before is fine: it is then known, and off).
  void clear_lock(std::string_view name);
  // Every lock is off: the set is emptied.
  void clear_locks();

  // True when every lock that is on is named in `allowed` (plain name equality, in any
  // order); with no names, true when no lock is on. An empty set always passes.
  bool locks_free_except(std::initializer_list<std::string_view> allowed = {}) const;
  bool locks_free_except(const std::vector<std::string>& allowed) const;

  bool is_on(std::string_view name) const;
  // Every known lock with its state, in name order ("animation=off moving_tile=on"); "none"
  // for an empty set. For log lines.
  std::string describe() const;
  // Every known lock (on or off) by name.
  const std::map<std::string, bool, std::less<>>& entries() const { return locks_; }

 private:
  template <class Names>
  bool free_except(const Names& allowed) const;
  std::map<std::string, bool, std::less<>> locks_;
};

}  // namespace sg
