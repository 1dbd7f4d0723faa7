/*
 * Plays the current game by sending drags and taps through the Session, taking the winning
 * arrangement from the scene object's own state. play_current_game looks up a solver by the game's
 * name, runs it on a roll of the dice, and then presses the pass button in a bounded loop while no
 * result box has appeared. The solvers return nothing, so success is judged only by that box. Each
 * wait or touch runs frames of the app, and the scene can change meanwhile, which is why the
 * looping solvers cast the current scene again as they go.
 */
#include "tools/play/solvers.h"

#include <algorithm>
#include <map>

#include "app/catalog.h"
#include "games/colorshapes_rules.h"
#include "games/gamescreen_colorshapes.h"
#include "games/gamescreen_concentration.h"
#include "games/gamescreen_conmath.h"
#include "games/gamescreen_conundra.h"
#include "games/gamescreen_cube.h"
#include "games/gamescreen_logic.h"
#include "games/gamescreen_memory2.h"
#include "games/gamescreen_sets.h"
#include "games/gamescreen_slide.h"
#include "games/gamescreen_tangram.h"
#include "games/gamescreen_wordshapes.h"
#include "menus/instructions.h"

namespace play {

namespace {

// Null both when there is no current scene and when it is of another type, so one check covers
// both. The pointer is borrowed from the session.
template <class G>
G* scene_as(Session& s) {
  return dynamic_cast<G*>(s.current());
}

bool box_shown(Session& s) { return s.shown_result_box() != nullptr; }

// Waits until the result box has faded in (true) or `ms` have passed.
bool wait_for_box(Session& s, double ms) {
  // The limit is on the engine's clock, which moves on through s.wait, not on real time.
  const double end = s.engine().now_ms() + ms;
  while (s.engine().now_ms() < end) {
    if (box_shown(s)) return true;
    s.wait(50);
  }
  // One last look, for a box that appeared during the final wait.
  return box_shown(s);
}

// The point on a piece where a touch reaches it first (not under another piece).
template <class P>
std::optional<eng::Point> grip(Session& s, const P& p) {
  // Each segment's centre is tried in turn, since another piece may cover some of them. The first
  // object in the hit list that has a touch handler decides: if it is this segment's group the
  // point will do, otherwise the next segment is tried.
  for (const auto& seg : p.segments) {
    eng::Point c = seg.group->local_to_content({0, 0});
    for (eng::DisplayObject* o : s.engine().hit_test(c.x, c.y)) {
      if (!o->on_touch) continue;
      if (o == seg.group.get()) return c;
      break;
    }
  }
  return std::nullopt;
}

// Drags a piece so that its position (the centre of its box's top-left cell) lands on the
// board cell (minr, minc).
template <class G, class P>
void drag_piece_home(Session& s, G& g, P& p) {
  auto at = grip(s, p);
  if (!at) return;
  // The cells are stored row by row while minr and minc count from 1: on a board of 10 columns,
  // row 2, column 3 is index 12.
  const auto& c = g.cells()[static_cast<size_t>((p.minr - 1) * g.cols() + (p.minc - 1))];
  // The grip point is seldom the piece's own position, so the drag keeps the offset between them.
  // A piece at (100, 100) held at (120, 100) and bound for a cell at (300, 200) is dropped at
  // (320, 200).
  s.drag(*at, {at->x + c.x - p.x(), at->y + c.y - p.y()});
  s.wait(3 * FRAME);
}

// Pieces the player still has to lay: the shapes game fixes some in place.
bool to_lay(const sg::TangramPiece& p) { return !p.fixed; }
bool to_lay(const sg::WordshapesPiece& p) { return !p.cells.empty(); }

// Drags every loose piece of a piece game (shapes, wordshapes) to its place on the board.
template <class G>
void solve_pieces(Session& s) {
  s.wait(600);
  auto* g = scene_as<G>(s);
  if (!g) return;
  for (size_t i = 0; i < g->pieces().size() && !box_shown(s); ++i) {
    if (!scene_as<G>(s)) return;
    auto& p = g->pieces()[i];
    if (to_lay(p)) drag_piece_home(s, *g, p);
  }
}

void solve_patterns(Session& s) {
  s.wait(600);
  auto* g = scene_as<sg::GamescreenColorshapes>(s);
  if (!g) return;
  for (size_t i = 0; i < g->pebbles().size() && !box_shown(s); ++i) {
    if (!scene_as<sg::GamescreenColorshapes>(s)) return;
    const auto& p = g->pebbles()[i];
    if (p.fixed) continue;
    const eng::Point h = sg::cell_centre(g->n(), p.home_row, p.home_col);
    s.drag({p.x(), p.y()}, h);
    s.wait(3 * FRAME);
  }
}

void solve_spatial(Session& s) {
  s.wait(800);
  auto* g = scene_as<sg::GamescreenCube>(s);
  if (!g) return;
  // Stops at the first right tile, so at most one tile is tapped.
  for (auto& t : g->tiles())
    if (t.right) {
      const eng::Point c = t.group->local_to_content({0, 0});
      s.tap_at(c.x, c.y);
      return;
    }
}

void solve_memory(Session& s) {
  s.wait(800);
  auto* g = scene_as<sg::GamescreenConcentration>(s);
  if (!g) return;
  std::map<int, std::vector<int>> by_symbol;
  for (size_t i = 0; i < g->cards().size(); ++i) by_symbol[g->cards()[i].symbol].push_back(static_cast<int>(i));
  for (const auto& [symbol, cards] : by_symbol) {
    // Cards of one symbol are turned in pairs: four of them give 0 with 1, then 2 with 3. An odd
    // card at the end is left alone.
    for (size_t k = 0; k + 1 < cards.size(); k += 2) {
      if (box_shown(s) || !scene_as<sg::GamescreenConcentration>(s)) return;
      for (int c : {cards[k], cards[k + 1]}) {
        const auto& card = g->cards()[static_cast<size_t>(c)];
        if (card.sprite) s.tap(*card.sprite);
      }
    }
  }
}

void solve_words(Session& s) {
  const double end = s.engine().now_ms() + 60000;
  while (!box_shown(s) && s.engine().now_ms() < end) {
    auto* g = scene_as<sg::GamescreenConundra>(s);
    if (!g) return;
    s.wait(sg::CONUNDRA_RISE_DELAY_MS + sg::CONUNDRA_RISE_MS + 4 * FRAME);
    sg::ConundraRound* r = g->current_round();
    // Trying again cannot spin without end, as the wait above has already moved the clock towards
    // the limit.
    if (!r || g->is_locked()) continue;
    const std::string target = r->word;
    const int n = static_cast<int>(target.size());
    // Fills the slots from left to right. For the target CAT and a rack of TCA, slot 1 needs C,
    // which is found in slot 2 and dragged to slot 1. The rack is read afresh for every slot
    // because each drop rearranges it.
    for (int i = 1; i <= n; ++i) {
      if (g->current_round() != r || g->is_locked()) break;
      const std::string now = sg::rack_word(r->array, r->letters);
      if (now.size() != target.size()) break;
      if (now[static_cast<size_t>(i - 1)] == target[static_cast<size_t>(i - 1)]) continue;
      // Only slots to the right are searched, since those on the left already hold their right
      // letters.
      int j = i + 1;
      while (j <= n && now[static_cast<size_t>(j - 1)] != target[static_cast<size_t>(i - 1)]) ++j;
      if (j > n) break;
      const double y = sg::rack_line_y();
      s.drag({sg::slot_x(n, j), y}, {sg::slot_x(n, i), y + 3}, 1);
      s.wait(sg::CONUNDRA_SLIDE_MS + 2 * FRAME);
    }
    s.wait(500);
  }
}

void solve_numbers(Session& s) {
  const double end = s.engine().now_ms() + 60000;
  while (!box_shown(s) && s.engine().now_ms() < end) {
    auto* g = scene_as<sg::GamescreenConmath>(s);
    if (!g) return;
    const double until = s.engine().now_ms() + 3000;
    while (g->is_locked() && s.engine().now_ms() < until && !box_shown(s)) s.wait(FRAME);
    // Still locked after three seconds: back to the outer loop, which checks the box and the
    // overall limit.
    if (g->is_locked()) continue;
    auto& tiles = g->tiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
      // Decoys and tiles with a negative home_box have no box to go to. A lock that sets in
      // partway skips the rest of this pass.
      if (tiles[i].fake || tiles[i].home_box < 0 || g->is_locked()) continue;
      const auto& b = g->boxes()[static_cast<size_t>(tiles[i].home_box)];
      s.drag({tiles[i].x(), tiles[i].y()}, {b.x, b.y}, 3);
      s.wait(2 * FRAME);
    }
    s.wait(500);
  }
}

void solve_logic(Session& s) {
  s.wait(900);
  auto* g = scene_as<sg::GamescreenLogic>(s);
  if (!g) return;
  const std::vector<std::string> code = g->code();
  for (size_t k = 0; k < code.size(); ++k) {
    if (!scene_as<sg::GamescreenLogic>(s) || box_shown(s)) return;
    sg::LogicBall* b = g->free_ball(code[k]);
    // With no ball to lay, the solver gives up and play_current_game goes on to passing.
    if (!b) return;
    s.drag(b->group->local_to_content({0, 0}), g->slot_point(static_cast<int>(k)));
  }
}

void solve_planning(Session& s) {
  s.wait(1400);
  auto* g = scene_as<sg::GamescreenSlide>(s);
  if (!g) return;
  const std::vector<int> moves = g->board().mv;
  for (int k : moves) {
    if (!scene_as<sg::GamescreenSlide>(s) || box_shown(s)) return;
    // The gap is read before every move because the last tap shifted it. The tile to tap lies at
    // the gap plus the move's offset: gap (2, 3) and offset (0, -1) give cell (2, 2).
    const auto gap = g->gap();
    const auto m = sg::data::SLIDE_MOVES[static_cast<size_t>(k)];
    const eng::Point p = g->board_group()->local_to_content(sg::slide_cell_point(gap.x + m.x, gap.y + m.y));
    s.tap_at(p.x, p.y, 20);
    s.wait(300);
  }
}

void solve_memory2(Session& s) {
  const double end = s.engine().now_ms() + 60000;
  int played_round = 0;
  while (!box_shown(s) && s.engine().now_ms() < end) {
    auto* g = scene_as<sg::GamescreenMemory2>(s);
    if (!g) return;
    const int r = g->round_num();
    eng::Group* button = g->show_pattern_button();
    // Waits until a round has begun that was not played yet and its button is fully opaque.
    // played_round starts at 0, which no round uses, as rounds count from 1.
    if (r < 1 || r == played_round || !button || button->alpha < 1) {
      s.wait(100);
      continue;
    }
    const auto b = button->local_to_content({0, 0});
    s.tap_at(b.x, b.y);
    // The tiles are tapped only after the pattern has been shown for its full time.
    s.wait(sg::MEMORY2_PLAY_DELAY + sg::MEMORY2_SHOW_AT + sg::MEMORY2_SHOW_FOR + 2 * FRAME);
    if (!scene_as<sg::GamescreenMemory2>(s)) return;
    const auto& pattern = g->round_patterns()[static_cast<size_t>(r - 1)];
    for (int n : pattern) {
      sg::Memory2Tile* t = g->tile(n);
      if (!t || !t->hit) continue;
      const auto p = t->hit->local_to_content({0, 0});
      s.tap_at(p.x, p.y);
      s.wait(FRAME);
    }
    played_round = r;
  }
}

void solve_sets(Session& s) {
  s.wait(900);
  auto* g = scene_as<sg::GamescreenSets>(s);
  if (!g || !g->has_deal()) return;
  const std::vector<std::string> keys = g->ans_sets();
  for (const auto& key : keys) {
    if (!scene_as<sg::GamescreenSets>(s) || box_shown(s) || g->is_ended()) return;
    auto cards = sg::sets_key_positions(key);
    if (!cards) continue;
    for (int n : *cards) {
      // Positions in a key count from 1, the cards from 0.
      const auto& c = g->cards()[static_cast<size_t>(n - 1)];
      s.tap_at(c.origx, c.origy, 20);
    }
    s.wait(300);
  }
}

using Solver = void (*)(Session&);
// The keys must equal the names current_game() returns; a game without an entry goes straight to
// passing.
const std::map<std::string, Solver>& solvers() {
  static const std::map<std::string, Solver> m = {
      {"shapes", solve_pieces<sg::GamescreenTangram>},   {"patterns", solve_patterns}, {"spatial", solve_spatial},
      {"memory", solve_memory},   {"words", solve_words},       {"numbers", solve_numbers},
      {"logic", solve_logic},     {"wordshapes", solve_pieces<sg::GamescreenWordshapes>}, {"planning", solve_planning},
      {"memory2", solve_memory2}, {"sets", solve_sets}};
  return m;
}

std::string result_line(Session& s) {
  // Empty when there is no box, when it is not a group, or when it holds no text of that name. The
  // kind check is what makes the static_cast below valid.
  auto box = s.shown_result_box();
  if (!box || box->kind != eng::Kind::Group) return "";
  auto line = std::dynamic_pointer_cast<eng::Text>(static_cast<eng::Group&>(*box).find("winbox_result"));
  return line ? line->text() : "";
}

}  // namespace

void close_help_if_open(Session& s) {
  if (s.overlay() != sg::INSTRUCTIONS_SCENE) return;
  // The overlay may still be zooming in.
  s.settle();
  if (auto close = s.find("close")) {
    s.tap(*close);
    s.settle();
    s.wait(300);
  }
}

bool tap_pass(Session& s) {
  auto pass = s.find("pass_button");
  if (!pass || s.current_game().empty()) return false;
  s.tap(*pass);
  s.wait(100);
  auto dialog = s.find("areyousure_front");
  // Finding the dialog is not enough, as it may be there but faded out; it counts as asking only
  // when more than half opaque.
  if (dialog && dialog->effective_alpha() > 0.5) {
    if (auto yes = s.find("yes")) {
      s.tap(*yes);
      s.wait(100);
    }
  }
  return true;
}

Played play_current_game(Session& s, Dice& d, double solve_share) {
  Played out;
  out.game = s.current_game();
  if (out.game.empty()) return out;
  // Kept so that the pass loop stops once the app leaves this scene.
  const std::string scene = s.scene();
  close_help_if_open(s);
  if (d.chance(solve_share)) {
    out.tried_to_solve = true;
    auto it = solvers().find(out.game);
    if (it != solvers().end()) it->second(s);
    close_help_if_open(s);
    wait_for_box(s, 6000);
  }
  // Pass, round after round, until the box shows.
  for (int k = 0; k < 8 && !box_shown(s) && s.scene() == scene; ++k) {
    close_help_if_open(s);
    if (tap_pass(s)) out.passed = true;
    wait_for_box(s, 6000);
    s.wait(1100);  // the pass button takes one tap per second
  }
  wait_for_box(s, 1000);
  out.result_line = result_line(s);
  return out;
}

}  // namespace play
