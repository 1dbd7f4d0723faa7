/*
 * Builds a piece's box and display groups, flashes finished pieces, keeps a dragged piece on the
 * screen and ends the game once. Delayed steps hold display objects weakly and skip those that are
 * gone by then.
 */
#include "games/piece_scene.h"

#include <algorithm>

#include "app/app.h"
#include "app/audio.h"
#include "app/game.h"
#include "app/winbox.h"
#include "games/gamescreen_tangram.h"

namespace sg {

// num must be set beforehand, since both group names use it.
void PieceBase::start(const Piece& piece_cells, double s, eng::Group& pieces, eng::Group& shadows, const std::string& prefix) {
  cells = piece_cells;
  if (!cells.empty()) {
    // Starting from a real cell keeps the default 0 out of the minimums. Cells (2,3), (3,3), (3,4)
    // at size 30 give a 60 by 60 box.
    minr = maxr = cells.front()[0];
    minc = maxc = cells.front()[1];
  }
  for (const Cell& c : cells) {
    minr = std::min(minr, c[0]);
    maxr = std::max(maxr, c[0]);
    minc = std::min(minc, c[1]);
    maxc = std::max(maxc, c[1]);
  }
  _width = s * (maxc - minc + 1);
  _height = s * (maxr - minr + 1);
  group = eng::new_group(&pieces);
  group->name = prefix + "_piece_" + std::to_string(num);
  shadow = eng::new_group(&shadows);
  shadow->name = prefix + "_shadow_" + std::to_string(num);
  shadow->alpha = 0.5;
}

void PieceScene::flash(const std::vector<std::vector<std::weak_ptr<eng::Rect>>>& pieces) {
  app().audio().play(TANGRAM_SUCCESS, QUIET5_CHANNEL);
  Random& rng = app().random();
  for (const auto& squares : pieces) {
    const double wait = rng.integer(1, TANGRAM_FLASH_MAX_WAIT_MS);
    after(wait, [this, squares] {
      for (const auto& w : squares) {
        auto sq = w.lock();
        if (!sq) continue;
        eng::Tween up;
        up.alpha = 1;
        up.time = TANGRAM_FLASH_FADE_MS;
        std::weak_ptr<eng::Rect> ws = sq;
        up.on_complete = [this, ws] {
          if (auto q = ws.lock()) {
            eng::Tween down;
            down.alpha = 0;
            down.time = TANGRAM_FLASH_FADE_MS;
            to(q, down);
          }
        };
        to(sq, up);
      }
    });
  }
}

void PieceScene::finish(const std::string& gamename, eng::Group& front, bool passed, double delay_ms) {
  // The first call decides the pass flag and the delay; later ones are ignored, even while the
  // result box is still pending.
  if (finished_) return;
  finished_ = true;
  mark_game_over(front);
  nlohmann::json result{{"gamename", gamename}};
  if (passed) result["pass"] = true;
  std::weak_ptr<eng::DisplayObject> wf = front.weak();
  after(delay_ms, [this, wf, result] {
    auto f = std::dynamic_pointer_cast<eng::Group>(wf.lock());
    if (!f) return;
    ++num_do_win_;
    do_win(*f, result);
  });
}

// The position is a cell centre, so the box's left edge lies s/2 before x. With a screen from 0 to
// 320, w 90 and s 30, x is held between 15 and 245.
eng::Point PieceScene::hold_on_screen(double x, double y, double w, double h, double s) {
  eng::Engine& e = engine();
  const double left = e.screen_origin_x(), top = e.screen_origin_y();
  x = std::max(x, left + s / 2);
  x = std::min(x, left + e.actual_content_width() - w + s / 2);
  y = std::max(y, top + s / 2);
  y = std::min(y, top + e.actual_content_height() - h + s / 2);
  return {x, y};
}

}  // namespace sg
