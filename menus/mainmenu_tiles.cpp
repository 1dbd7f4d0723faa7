/*
 * Tapping a game tile runs one chain here: place_tile builds an icon and arms it, the handler
 * passes the tap to tap_tile, and that plays the sound, starts the animation and schedules the
 * scene change. Nine games are described by a table of sprite data, while patterns and numbers are
 * assembled and animated by their own code. The animation code finds an icon's parts by name, so
 * the names given in make_tile_icon must match those looked up by the play functions. MenuShared
 * carries the launch lock and the timers, and delayed steps hold it weakly and stop if it is gone.
 */
#include "menus/mainmenu_tiles.h"

#include <map>

#include "app/app.h"
#include "app/audio.h"
#include "app/game.h"
#include "app/util.h"
#include "engine/log.h"

namespace sg {

namespace {

using eng::GroupPtr;

// Frame size, frame count and whole sheet size, in the order the table's brace initialisers rely
// on; moving a field would silently shift the numbers.
struct SheetArt {
  std::string path;
  int fw = 0, fh = 0, frames = 0, sw = 0, sh = 0;
};

// A sprite game's icon: sprite, shadow, label, animation.
struct SpriteTile {
  // Stem of the part names: play_sprites looks up this plus "_al" and "_sh", and popup_icon finds
  // the whole icon by it.
  std::string field;
  SheetArt sprite;
  double sx, sy;  // sprite position
  SheetArt shadow;
  double shadow_alpha;
  // The table writes some of these as sprite position plus offset: shapes has 4 - 5 and -3 + 17,
  // which puts the shadow at (-1, 14).
  double shx, shy;  // shadow position (absolute within the icon)
  std::string label;
  double lw, lh, lx, ly;
  // One sequence name serves both sprite and shadow, so play_sprites can select it on either.
  std::string seq;
  std::vector<int> frames;
  double time_ms;
  // When false the shadow gets a sequence of frame 1 alone and play_sprites leaves it still.
  bool shadow_plays = true;
};

// The first list is taken by value, so appending changes only the local copy.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Built on the first call and kept for the rest of the run, so the references and iterators taken
// from it stay valid. The keys are game names; the first value in each entry is the icon's field
// name, which differs from the key.
const std::map<std::string, SpriteTile>& sprite_tiles() {
  static const std::map<std::string, SpriteTile> t = [] {
    std::map<std::string, SpriteTile> m;
    m["shapes"] = {"crane", {"graphics/crane.sprite.71.png", 86, 71, 31, 602, 355}, 4, -3,
                   {"graphics/cranesh_sha.sprite.64.png", 77, 64, 31, 539, 320}, 0.5, 4 - 5, -3 + 17,
                   "graphics/mainmenu_shapes_txt.18.png", 54, 18, 0, 41.5, "rock", srange(1, 31), 1000};
    m["spatial"] = {"cube", {"graphics/mainmenu/mmcube.sprite.73.png", 73, 73, 49, 511, 511}, 0, -4,
                    {"graphics/mainmenu/mmcubesh.sprite.73.png", 73, 73, 49, 511, 511}, 0.75, 0, -4,
                    "graphics/mainmenu_spatial_txt.18.png", 46, 18, 0, 41.75, "rock", srange(1, 49), 800};
    // The shadow sheet has more frames than the sprite sheet, 31 against 16, but both play the one
    // frame list given here.
    m["memory"] = {"card", {"graphics/mainmenu/card_rot.sprite.70.png", 64, 79, 16, 256, 316}, 0, -10,
                   {"graphics/mainmenu/cardsh_rot.sprite.70.png", 64, 79, 31, 448, 395}, 0.5, 3, -7,
                   "graphics/mainmenu_memory_txt.15.png", 62, 15, 0, 43, "spin_f", srange(1, 16), 600};
    // Frame 1 is added at the end so that the animation finishes on the picture the icon rests on.
    m["words"] = {"tile", {"graphics/mainmenu/mm_tile.sprite.64.png", 64, 64, 21, 384, 256}, 0, -2,
                  {"graphics/mainmenu/mm_tilesh.sprite.72.png", 72, 72, 21, 432, 288}, 0.5, 2, 2,
                  "graphics/mainmenu_words_txt.15.png", 47, 15, 0, 40, "flip", join(srange(1, 21), {1}), 450};
    m["logic"] = {"tower", {"graphics/mmind/icon_mmind.sprite.72.png", 58, 72, 16, 232, 288}, -10, -10,
                  {"graphics/mmind/icon_mmind_sha.sprite.40.png", 65, 40, 16, 260, 160}, 1, -7, 6,
                  "graphics/mainmenu_logic_txt.17.png", 33, 17, 2, 41.75, "play", join(srange(1, 16), {15, 16}), 600};
    m["wordshapes"] = {"wordblock", {"graphics/wordshapes/icon_wordshapes.sprite.800.png", 42, 65, 8, 168, 130}, -3, -2,
                       {"graphics/wordshapes/icon_wordshapes_sha.sprite.800.png", 57, 70, 8, 228, 140}, 0.5, 5, 0,
                       "graphics/mainmenu_wordshapes_txt.16.png", 52, 16, 4, 39, "play",
                       join(srange(1, 8), {1, 2, 3, 4, 3, 2, 1, 2, 1}), 600};
    m["planning"] = {"slide", {"graphics/slide/icon_slide.sprite.240.png", 46, 47, 16, 184, 188}, 0, 0,
                     {"graphics/slide/icon_slidesh_sha.sprite.240.png", 55, 52, 1, 55, 52}, 1, 5, 5,
                     "graphics/mainmenu_planning_txt.17.png", 60, 17, 2, 41.75, "play", srange(1, 16), 1000,
                     /*shadow_plays=*/false};
    m["memory2"] = {"reversi", {"graphics/memory2/reversi.sprite.630.png", 40, 44, 48, 320, 264}, 0, 0,
                    {"graphics/memory2/reversish_sha.sprite.630.png", 60, 60, 48, 480, 360}, 1, 10, 10,
                    "graphics/mainmenu_memory2_txt.19.png", 68, 19, 2, 40.75, "play", join({8}, srange(48, 9)), 1400};
    m["sets"] = {"card_set", {"graphics/sets/icon_sets.sprite.380.png", 46, 68, 16, 184, 272}, 0, -4,
                 {"graphics/sets/iconsh_sets_sha.sprite.190.png", 55, 36, 16, 220, 144}, 0.5, 4, 13,
                 "graphics/mainmenu_sets_txt.13.png", 30, 13, 4, 39, "play", srange(1, 16), 750};
    return m;
  }();
  return t;
}

// The order is the order of the animation, and the names are also parts of the image paths and the
// children's names. "plus" comes first because it is the symbol shown at rest; cycle_symbols
// counts on exactly five entries.
const std::vector<std::string> NUMBER_SYMBOLS = {"plus", "minus", "multiply", "divide", "equals"};

eng::SpriteSheet sheet_of(const SheetArt& a) {
  eng::SpriteSheet s;
  s.path = a.path;
  s.frame_w = a.fw;
  s.frame_h = a.fh;
  s.num_frames = a.frames;
  s.sheet_w = a.sw;
  s.sheet_h = a.sh;
  return s;
}

std::shared_ptr<eng::Image> add_image(eng::Group& g, const std::string& path, double w, double h, double x, double y,
                                      const std::string& name, double alpha = 1) {
  auto im = eng::new_image(&g, path, w, h);
  im->x = x;
  im->y = y;
  im->name = name;
  im->alpha = alpha;
  return im;
}

// A missing or non-boolean "inert" counts as false. The type is checked before the read because
// get<bool> throws on any other JSON type.
bool is_inert(const eng::DisplayObject& icon) {
  auto it = icon.props.find("inert");
  return it != icon.props.end() && it->is_boolean() && it->get<bool>();
}

// Searches direct children only and stops at the first one with the name; if that child is of
// another type the result is null, so callers test it.
template <class T>
std::shared_ptr<T> part(eng::Group& icon, const std::string& name) {
  for (const auto& c : icon.children())
    if (c->name == name) return std::dynamic_pointer_cast<T>(c);
  return nullptr;
}

// An empty path is what tile_sound gives for an unknown game, and it plays nothing.
void play_sound(const TileSound& s) {
  if (s.path.empty()) return;
  app().audio().play(s.path, s.channel);
}

// The patterns pebble's bounce: three hops of 0.8 t each, the next at 0.4 of the height.
void bounce_pebble(std::weak_ptr<MenuShared> wshared, eng::Group& icon, double t, double h) {
  auto shared = wshared.lock();
  if (!shared) return;
  auto pebble = part<eng::Group>(icon, "pebble_al");
  auto shadow = part<eng::Image>(icon, "pebble_sh");
  if (!pebble || !shadow) return;
  // A hop is one leg up and one down. With t = 290 a leg lasts 116 ms and a hop 232 ms, so the
  // three hops end near 696 ms, inside the 860 ms launch delay of patterns.
  const double leg = 0.4 * t;
  eng::Tween sh_down;
  // The shadow shrinks as the pebble rises, in proportion to the hop: to 0.9 of its size at h = 1
  // and to 0.96 at h = 0.4.
  sh_down.xScale = sh_down.yScale = 1 - 0.1 * h;
  sh_down.time = leg;
  sh_down.easing = eng::easing::out_quad;
  eng::WeakObj wsh = shadow;
  sh_down.on_complete = [wshared, wsh, leg] {
    auto s = wshared.lock();
    auto o = wsh.lock();
    if (!s || !o) return;
    eng::Tween back;
    back.xScale = back.yScale = 1;
    back.time = leg;
    back.easing = eng::easing::in_quad;
    s->to(o, back);
  };
  shared->to(shadow, sh_down);

  eng::Tween up;
  up.x = -4 * h;
  up.y = -6 * h;
  up.time = leg;
  up.easing = eng::easing::out_quad;
  eng::WeakObj wpeb = pebble;
  eng::WeakObj wicon = icon.weak();
  // The fall is started from the end of the rise, since both move the same x and y and must not
  // run together.
  up.on_complete = [wshared, wpeb, wicon, leg, t, h] {
    auto s = wshared.lock();
    auto o = wpeb.lock();
    if (!s || !o) return;
    eng::Tween down;
    down.x = 0;
    down.y = 0;
    down.time = leg;
    down.easing = eng::easing::in_quad;
    down.on_complete = [wshared, wicon, t, h] {
      auto ic = std::dynamic_pointer_cast<eng::Group>(wicon.lock());
      // Heights run 1, 0.4, 0.16; the last is not above 0.2, so the recursion ends there. t is
      // passed on unchanged, which gives low hops the same duration as high ones.
      if (ic && h > 0.2) bounce_pebble(wshared, *ic, t, h * 0.4);
    };
    s->to(o, down);
  };
  shared->to(pebble, up);
}

// The numbers symbols: one symbol gives way to the next every 150 ms, back to plus.
void cycle_symbols(MenuShared& shared, eng::Group& icon) {
  // Five steps of 150 ms take 750 ms, which ends before the 860 ms launch delay of numbers.
  constexpr double STEP = 150;
  for (int i = 0; i < 5; ++i) {
    const std::string out = NUMBER_SYMBOLS[static_cast<size_t>(i)];
    // The remainder closes the circle: at i = 4 "equals" fades out and index 0, "plus", fades in,
    // leaving the icon as it was at rest.
    const std::string in = NUMBER_SYMBOLS[static_cast<size_t>((i + 1) % 5)];
    std::vector<std::pair<eng::ObjPtr, double>> fades = {{part<eng::Image>(icon, out), 0},
                                                          {part<eng::Image>(icon, in), 1},
                                                          {part<eng::Image>(icon, out + "_sh"), 0},
                                                          {part<eng::Image>(icon, in + "_sh"), 0.7}};
    for (auto& [obj, a] : fades) {
      if (!obj) continue;
      eng::Tween tw;
      tw.alpha = a;
      tw.time = STEP;
      // All fades are queued at once and kept apart by their delays: the pair for i = 2 starts at
      // 300 ms.
      tw.delay = STEP * i;
      shared.to(obj, tw);
    }
  }
}

// Does nothing for a game outside the table, which includes patterns and numbers; tap_tile sends
// those two elsewhere.
void play_sprites(eng::Group& icon, const std::string& game) {
  auto it = sprite_tiles().find(game);
  if (it == sprite_tiles().end()) return;
  const SpriteTile& t = it->second;
  if (auto s = part<eng::Sprite>(icon, t.field + "_al")) {
    s->set_sequence(t.seq);
    s->play();
  }
  if (!t.shadow_plays) return;
  if (auto s = part<eng::Sprite>(icon, t.field + "_sh")) {
    s->set_sequence(t.seq);
    s->play();
  }
}

}  // namespace

std::string icon_field(const std::string& game) {
  if (game == "patterns") return "pebble";
  if (game == "numbers") return "ops";
  auto it = sprite_tiles().find(game);
  return it == sprite_tiles().end() ? std::string() : it->second.field;
}

// Counted from the tap, not from the start of the animation. It need not cover the whole
// animation: shapes has a 1000 ms sequence and launches after 660 ms.
double launch_delay_ms(const std::string& game) {
  if (game == "patterns" || game == "spatial" || game == "numbers") return TILE_LONG_DELAY_MS;
  // The extra 100 ms is the late start that tap_tile gives this game; the two numbers must change
  // together.
  if (game == "words") return 100 + TILE_BASE_DELAY_MS;
  if (game == "planning" || game == "memory2") return TILE_BASE_DELAY_MS + 600;
  if (game == "sets") return TILE_BASE_DELAY_MS + 300;
  return TILE_BASE_DELAY_MS;
}

std::vector<int> tile_frames(const std::string& game) {
  auto it = sprite_tiles().find(game);
  return it == sprite_tiles().end() ? std::vector<int>{} : it->second.frames;
}

TileSound tile_sound(const std::string& game) {
  static const std::map<std::string, TileSound> sounds = {
      {"shapes", {"sound/chime3.mp3", 0}},
      {"patterns", {"sound/stone.mp3", QUIET5_CHANNEL}},
      {"spatial", {"sound/pop1.mp3", QUIET4_CHANNEL}},
      {"memory", {"sound/flip_card2.mp3", 0}},
      {"words", {"sound/air_whoosh.mp3", 0}},
      {"numbers", {"sound/scribble.mp3", QUIET4_CHANNEL}},
      {"logic", {"sound/wood_knock.mp3", 0}},
      {"wordshapes", {"sound/117652__thud3.mp3", 0}},
      {"planning", {"sound/184325_whoosh.mp3", 0}},
      {"memory2", {"sound/air_whoosh.mp3", 0}},
      {"sets", {"sound/air_whoosh.mp3", 0}}};
  auto it = sounds.find(game);
  return it == sounds.end() ? TileSound{} : it->second;
}

GroupPtr make_tile_icon(const std::string& game, bool inert) {
  auto icon = eng::new_group();
  if (inert) icon->props["inert"] = true;
  icon->props["game"] = game;
  if (game == "patterns") {
    icon->name = "pebble";
    add_image(*icon, "graphics/mainmenu_pebble_shadow.85.png", 85, 85, 3, 3, "pebble_sh", 0.8);
    // Stone and shape share a group of their own so that bounce_pebble can move them as one while
    // the shadow stays in place.
    auto pebble = eng::new_group(icon.get());
    pebble->name = "pebble_al";
    add_image(*pebble, "graphics/mainmenu_pebble.90.png", 90, 90, 0, 0, "pebble_img");
    add_image(*pebble, "graphics/mainmenu_shape.36.png", 36, 36, 0, 0, "pebble_shape");
    add_image(*icon, "graphics/mainmenu_patterns_txt.17.png", 60, 17, 0, 42, "pebble_txt");
    return icon;
  }
  if (game == "numbers") {
    icon->name = "ops";
    // All ten pictures are created now, stacked, with only plus and its shadow visible; the
    // animation merely changes alphas.
    for (const auto& s : NUMBER_SYMBOLS) {
      const bool rest = s == "plus";
      add_image(*icon, "graphics/mainmenu/mm_brush_" + s + "_sh.64.png", 64, 64, 2, 2, s + "_sh", rest ? 0.7 : 0);
      add_image(*icon, "graphics/mainmenu/mm_brush_" + s + ".64.png", 64, 64, 0, 0, s, rest ? 1 : 0);
    }
    add_image(*icon, "graphics/mainmenu_numbers_txt.15.png", 66, 15, 0, 40, "ops_txt");
    return icon;
  }
  auto it = sprite_tiles().find(game);
  if (it == sprite_tiles().end()) {
    eng::log_line("mainmenu: no tile for game \"" + game + "\"");
    return nullptr;
  }
  const SpriteTile& t = it->second;
  icon->name = t.field;
  eng::SpriteSequence seq{t.seq, t.frames, t.time_ms, 1};
  auto shadow_seq = seq;
  // The name stays the same, so the set_sequence call below works for a still shadow too.
  if (!t.shadow_plays) shadow_seq = {t.seq, {1}, t.time_ms, 1};
  auto sh = eng::new_sprite(icon.get(), sheet_of(t.shadow), {shadow_seq}, t.shadow.fw, t.shadow.fh);
  sh->name = t.field + "_sh";
  sh->x = t.shx;
  sh->y = t.shy;
  sh->alpha = t.shadow_alpha;
  sh->set_sequence(t.seq);
  auto sp = eng::new_sprite(icon.get(), sheet_of(t.sprite), {seq}, t.sprite.fw, t.sprite.fh);
  sp->name = t.field + "_al";
  sp->x = t.sx;
  sp->y = t.sy;
  sp->set_sequence(t.seq);
  add_image(*icon, t.label, t.lw, t.lh, t.lx, t.ly, t.field + "_txt");
  return icon;
}

eng::GroupPtr place_tile(MenuShared& shared, eng::Group& content, const std::string& game, double x, double y) {
  for (const auto& c : content.children())
    if (c->name == game) {
      c->remove_self();
      // Leaving at once keeps the loop from advancing over a list that has just lost a child. One
      // match is enough, as each placement removes the previous tile.
      break;
    }
  auto icon = make_tile_icon(game);
  if (!icon) return nullptr;
  auto tile = eng::new_group(&content);
  tile->name = game;
  tile->x = x;
  tile->y = y;
  tile->insert(icon);
  // The icon is hidden rather than the tile, so whatever reveals it must raise the icon's own
  // alpha.
  icon->alpha = 0;
  arm_icon(shared, game, *icon);
  return tile;
}

void arm_icon(MenuShared& shared, const std::string& game, eng::Group& icon) {
  // The handler holds the menu's state and the icon weakly: a tap that arrives after
  // either is gone does nothing.
  std::weak_ptr<MenuShared> wshared = shared.self;
  eng::WeakObj wicon = icon.weak();
  icon.on_tap = [wshared, wicon, game](eng::TapEvent&) {
    auto s = wshared.lock();
    auto ic = std::dynamic_pointer_cast<eng::Group>(wicon.lock());
    if (s && ic) tap_tile(*s, game, *ic);
    return true;
  };
}

bool tap_tile(MenuShared& shared, const std::string& game, eng::Group& icon) {
  const bool inert = is_inert(icon);
  // Inert icons pass a closed lock because the workout popup plays them after tap_workout has
  // already closed it.
  if (shared.launch_locked && !inert) return false;
  // Closed before any timer is set, so a second tap during the launch delay is refused. tap_tile
  // does not open it again.
  shared.launch_locked = true;
  const TileSound sound = tile_sound(game);
  play_sound(sound);
  std::weak_ptr<MenuShared> wshared = shared.self;
  eng::WeakObj wicon = icon.weak();
  // Shared by the immediate and the delayed start, hence the fresh check that menu and icon still
  // exist.
  auto start = [wshared, wicon, game, inert] {
    auto s = wshared.lock();
    auto ic = std::dynamic_pointer_cast<eng::Group>(wicon.lock());
    if (!s || !ic) return;
    if (game == "patterns")
      bounce_pebble(wshared, *ic, 290, 1);
    else if (game == "numbers")
      cycle_symbols(*s, *ic);
    else
      play_sprites(*ic, game);
    if (!inert) {
      // This timer starts inside start, which for words is already 100 ms late: 760 - 100 = 660 ms
      // here, 760 ms from the tap.
      const double delay = launch_delay_ms(game) - (game == "words" ? 100 : 0);
      const std::string scene = scene_of(game);
      s->after(delay, [wshared, scene] {
        if (auto s2 = wshared.lock()) s2->launch(scene);
      });
    }
  };
  // A launch from the column is single practice, so a workout list left from before must not
  // remain. Inert icons skip this, since show_workout_popup has just filled the list.
  if (!inert) app().scene_state.workout.clear();
  // Memory sounds twice, at the tap and again 200 ms later.
  if (game == "memory") shared.after(200, [sound] { play_sound(sound); });
  if (game == "words")
    shared.after(100, start);
  else
    start();
  return true;
}

}  // namespace sg
