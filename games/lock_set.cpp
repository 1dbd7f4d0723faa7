/*
 * Named on/off flags sit in an ordered map; setting or clearing a name overwrites its flag or adds
 * an entry, so a cleared name stays known until the whole set is emptied.
 */
#include "games/lock_set.h"

#include <algorithm>

namespace sg {

void LockSet::set_lock(std::string_view name) {
  auto it = locks_.find(name);
  if (it == locks_.end())
    locks_.emplace(std::string(name), true);
  else
    it->second = true;
}

void LockSet::clear_lock(std::string_view name) {
  auto it = locks_.find(name);
  if (it == locks_.end())
    locks_.emplace(std::string(name), false);
  else
    it->second = false;
}

void LockSet::clear_locks() { locks_.clear(); }

// Both public overloads come here, so either kind of name list is judged by one loop. Entries that
// are off are passed over: with animation on and moving_tile off, allowing only moving_tile gives
// false and allowing only animation gives true.
template <class Names>
bool LockSet::free_except(const Names& allowed) const {
  for (const auto& [name, on] : locks_) {
    if (!on) continue;
    const bool tolerated =
        std::any_of(allowed.begin(), allowed.end(), [&](const auto& a) { return std::string_view(a) == name; });
    if (!tolerated) return false;
  }
  return true;
}

bool LockSet::locks_free_except(std::initializer_list<std::string_view> allowed) const { return free_except(allowed); }

bool LockSet::locks_free_except(const std::vector<std::string>& allowed) const { return free_except(allowed); }

bool LockSet::is_on(std::string_view name) const {
  auto it = locks_.find(name);
  return it != locks_.end() && it->second;
}

std::string LockSet::describe() const {
  if (locks_.empty()) return "none";
  std::string out;
  for (const auto& [name, on] : locks_) {
    if (!out.empty()) out += ' ';
    out += name + (on ? "=on" : "=off");
  }
  return out;
}

}  // namespace sg
