#pragma once
// Playing one game to its result box as a player would: by touches at content points,
// finding the winning moves through what the game's scene shows of its own state.
#include <string>

#include "tools/play/session.h"

namespace play {

struct Played {
  std::string game;
  std::string result_line;  // the result box's line; empty when no box showed
  bool tried_to_solve = false;
  bool passed = false;  // the pass button was used
};

// Plays the game whose scene is current until its result box has faded in: solves it with
// probability `solve_share` (the games whose winning moves are cheap to find), else, or when
// the solver does not get there, passes (round after round where a game has rounds).
Played play_current_game(Session& s, Dice& d, double solve_share);

// Taps the pass button (and "yes" when the app asks); true when a tap was made.
bool tap_pass(Session& s);

// Closes the help overlay when it is open (a game's first play opens its page by itself).
void close_help_if_open(Session& s);

}  // namespace play
