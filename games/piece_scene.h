#pragma once
// What the two games of polyomino pieces share (shapes and wordshapes): the flash of a
// finished board, the one end of the game, and where a dragged piece may go.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_scene.h"
#include "games/pieces.h"

namespace sg {

// What a piece of either game has: the board cells where the generator cut it, the rows and
// columns of their bounding box, its group (placed at the centre of the box's top-left cell)
// and its shadow group (1.5 right and below the piece).
struct PieceBase {
  int num = 0;
  Piece cells;
  int minr = 0, maxr = 0, minc = 0, maxc = 0;
  double _width = 0, _height = 0;
  bool isFocus = false;
  double markx = 0, marky = 0;
  eng::GroupPtr group;
  eng::GroupPtr shadow;
  double x() const { return group ? group->x : 0; }
  double y() const { return group ? group->y : 0; }
  // Takes the cells and their box at cell size s, and makes the piece's group in `pieces`
  // and its half-transparent shadow group in `shadows`, named "<prefix>_piece_<num>" and
  // "<prefix>_shadow_<num>".
  void start(const Piece& cells, double s, eng::Group& pieces, eng::Group& shadows, const std::string& prefix);
};

class PieceScene : public GameScene {
 public:
  // How many times this game has asked for its result box (once, at most).
  int num_do_win() const { return num_do_win_; }

 protected:
  // The success sound, then for each piece, after a random 1 to 300 ms, its white squares
  // up to alpha 1 over 100 ms and back over 100 ms.
  void flash(const std::vector<std::vector<std::weak_ptr<eng::Rect>>>& pieces);
  // The result box for `gamename` after `delay_ms`, asked for once whatever is tapped.
  void finish(const std::string& gamename, eng::Group& front, bool passed, double delay_ms);
  bool finished() const { return finished_; }
  // A dragged piece's position (the centre of its box's top-left cell of size s, the box
  // w x h) held on the visible screen.
  eng::Point hold_on_screen(double x, double y, double w, double h, double s);
  // One touch event on a piece of cell size s: "began" takes the focus, brings the piece to
  // the front and takes it off every cell; a move of the touch holding it drags it on the
  // screen with its shadow (`place_shadow(p)`); the end, or a cancel (the window lost the
  // focus), lets it go where it is (`release(p)`). The caller refuses the lift first where
  // the game does.
  template <class P, class Cells, class Shadow, class Release>
  bool drag_with_touch(P& p, const eng::TouchEvent& ev, double s, Cells& cells, Shadow place_shadow, Release release) {
    if (ev.phase == "began") {
      p.markx = p.group->x;
      p.marky = p.group->y;
      p.isFocus = true;
      engine().set_focus(ev.target);
      p.group->to_front();
      for (auto& c : cells) std::erase(c.filled, p.num);
    } else if (p.isFocus && ev.phase == "moved") {
      const eng::Point at = hold_on_screen(p.markx + (ev.x - ev.xStart), p.marky + (ev.y - ev.yStart), p._width, p._height, s);
      p.group->x = at.x;
      p.group->y = at.y;
      place_shadow(p);
    } else if (p.isFocus && (ev.phase == "ended" || ev.phase == "cancelled")) {
      p.isFocus = false;
      engine().set_focus(nullptr);
      release(p);
    }
    return true;
  }

 private:
  bool finished_ = false;  // do_win is scheduled or done
  int num_do_win_ = 0;
};

}  // namespace sg
