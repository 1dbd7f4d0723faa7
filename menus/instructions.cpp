/*
 * Builds the help overlay as a scene and holds the texts, pictures and positions it shows. The
 * scene's create picks a pager or a single page from its parameters and hangs each page as a group
 * on one panel. In the pager the pages stand side by side, and turn slides them all while fading
 * one out and the next in. Timers and transitions are recorded through keep, so that closing,
 * hiding or destroying the scene can cancel them. The make_overlay functions and fade_to need no
 * scene object.
 */
#include "menus/instructions.h"

#include <algorithm>

#include "app/app.h"
#include "app/catalog.h"
#include "app/game.h"
#include "app/reminder.h"
#include "engine/log.h"

namespace sg {

namespace {

const eng::Color GREY{80 / 255.0, 80 / 255.0, 80 / 255.0, 1};
const eng::Color INK{0.25, 0.22, 0.2, 1};
const eng::Color LINK_BLUE{160 / 255.0, 160 / 255.0, 250 / 255.0, 1};

}  // namespace

// Built once and not changed afterwards, so pointers from help_page_of stay valid. The order sets
// the page numbers: entry 0, shapes, is page 2, after the greeting. The eleven entries plus the
// greeting have to equal NUM_HELP_PAGES, since the pager takes that constant as its last page when
// it indexes pages_.
const std::vector<HelpPage>& help_pages() {
  static const std::vector<HelpPage> pages = [] {
    std::vector<HelpPage> p;
    // Entries are positional and follow the fields of HelpPage: the title data first, then the
    // text with its size, width and position, the image with its size and position, and last the
    // hand's position. A field added in the middle of the struct would shift the values after it.
    auto add = [&](HelpPage h) { p.push_back(std::move(h)); };
    add({"shapes", "shapes", false, 0, 0,
         "Fill the square with all of the pieces.\n\nDrag each piece into the frame until every cell is covered, "
         "leaving no gap.",
         12, 150, 76, 0, "graphics/instruct_shapes.jpg", 140, 140, -80, 5, 3, 107});
    add({"patterns", "patterns", false, 0, 0,
         "Place the pebbles on the grid so that every row and every column holds each colour once and each "
         "shape once.",
         12, 150, 76, 0, "graphics/instruct_patterns.jpg", 132.5, 151.7857142857143, -80, 10, 4, 119});
    add({"spatial", "spatial", false, 0, 0,
         "Only one of the cubes can be made by folding the flat shape at the top. Choose the folded cube that "
         "matches it. Only one side of the paper is coloured.\n\nHint: compare which colours are neighbours on the "
         "folded and on the unfolded cube.",
         11, 150, 76, 0, "graphics/instruct_spatial.jpg", 140, 140, -78, 0, 3, 115});
    add({"memory", "memory", false, 0, 0,
         "Turn the cards over two at a time to find pairs of matching symbols.\n\nWhen two cards don't match, "
         "remember where the cards you have seen lie.",
         11, 140, 76, 0, "graphics/instruct_memory2.png", 150, 150, -80, 10, -22, 72});
    add({"words", "words", false, 0, 0,
         "Drag the tiles along the rack to spell the scrambled word.\n\nThere are three words in every game.",
         12, 140, 76, 0, "graphics/instruct_words.jpg", 144, 84, -76, 10, 14, 84});
    add({"numbers", "numbers", false, 0, 0,
         "Arrange the numbered tiles in the boxes so that they give the right answer.",
         12, 150, 76, 0, "graphics/instruct_numbers.jpg", 150, 81, -82, 0, -22, 80});
    add({"logic", "logic", false, 0, 0,
         "Drag coloured balls onto the board to guess the hidden combination.\n\nThe gold coin's number counts the "
         "balls in the right position.\n\nThe silver coin's number counts other balls that have a right colour but "
         "are in a wrong position.",
         11, 180, 76, 0, "graphics/instruct_logic.jpg", 135.25, 174, -90, 10, -14, 105});
    add({"wordshapes", "words", true, 0, 35,
         "Arrange the pieces on the board so that every row makes a word.\n\nThe columns don't need to make "
         "words.",
         11, 160, 76, 0, "graphics/instruct_wordshapes.jpg", 131, 118, -80, 5, -5, 101});
    add({"planning", "planning", false, 0, 0,
         "Slide the blocks to make a path for the ball through the maze, with as few moves as possible.\n\nFrom "
         "level 11 on, some blocks may be left over.",
         11, 150, 76, -20, "graphics/instruct_planning.png", 217, 140, -77, 10, -5, 110});
    add({"memory2", "memory", true, 0, 47,
         "Watch closely as the tiles flip over.\n\nThen repeat the pattern by tapping the same tiles.",
         11, 150, 86, -20, "graphics/instruct_memory2.jpg", 144.5, 147, -75, 10, -20, 105});
    add({"sets", "sets", false, 17, 0,
         "Find sets of three cards.\n\nEvery card has a colour, a shape, a pattern and a number of shapes. In a set, "
         "each of these four is the same on all three cards, or different on all three.\n\nFor example: all "
         "triangles, or a triangle, a circle and a square, but not two triangles and a circle.",
         11, 190, 88, 10, "graphics/instruct_sets.png", 190, 190, -80, 10, -35, 130});
    return p;
  }();
  return pages;
}

const HelpPage* help_page_of(const std::string& game) {
  for (const auto& p : help_pages())
    if (p.game == game) return &p;
  return nullptr;
}

std::string support_mail_url(const Device& device) {
  return std::string("mailto:") + (device.isApple ? SUPPORT_MAIL_APPLE : SUPPORT_MAIL_OTHER);
}

std::string web_link_text(const std::string& url) {
  std::string t = url;
  // rfind with position 0 tests the start only, so a scheme later in the text stays. The loop
  // below drops every trailing slash, and its empty test keeps back() from being called on an
  // empty string.
  for (const char* scheme : {"https://", "http://"})
    if (t.rfind(scheme, 0) == 0) t = t.substr(std::string(scheme).size());
  while (!t.empty() && t.back() == '/') t.pop_back();
  return t;
}

namespace {

// Every page moves together by dx.
eng::Tween slide_by(double dx) {
  eng::Tween t;
  t.x = dx;
  // The move is relative to where each page stands, so the same tween fits pages at different x.
  t.delta = true;
  t.time = PAGE_SLIDE_MS;
  t.easing = eng::easing::in_out_quad;
  return t;
}

// In pager mode, page p stands at (p - page_) * DW once a slide has ended. With a single page,
// next_ and prev_ stay null, and the pager_ test in next_page and prev_page keeps turn from using
// them.
class Instructions : public eng::Scene {
 public:
  void create(const nlohmann::json& params) override {
    App& a = app();
    std::string game = "all";
    // The tests depend on their order: reading a missing key from a const json object with [] is
    // undefined, and get<std::string> throws on another type.
    if (params.is_object() && params.contains("game") && params["game"].is_string())
      game = params["game"].get<std::string>();
    else
      eng::log_line("instructions: no game given; showing every page");
    // After this check game is either "all" or a known name, so the single-page branch can
    // dereference help_page_of without a null test.
    if (game != "all" && !help_page_of(game)) {
      eng::log_line("instructions: unknown game \"" + game + "\"; showing every page");
      game = "all";
    }
    pager_ = game == "all";

    // 1. Backdrop and panel, both transparent until the fade-in.
    backdrop_ = make_overlay_backdrop(view(), a);
    front_ = make_overlay_front(view(), 500, 300, 449, 252);

    // 2. The pages.
    if (pager_) {
      pages_.push_back(build_greeting(a));
      for (size_t i = 0; i < help_pages().size(); ++i) {
        auto g = build_game_page(a, help_pages()[i]);
        // The pages wait to the right, one DW apart: shapes at DW, patterns at 2 * DW. They stay
        // transparent until turn fades them in.
        g->x = static_cast<double>(i + 1) * DW;
        g->alpha = 0;
        pages_.push_back(g);
      }
      page_ = 1;
      next_ = pager_button(a, "graphics/mainmenu/button_bg3.png", "next", 190);
      next_->name = "next_btn";
      next_->on_tap = [this](eng::TapEvent&) {
        next_page();
        return true;
      };
      prev_ = pager_button(a, "graphics/mainmenu/button_bg1.png", "prev", -190);
      prev_->name = "prev_btn";
      prev_->isVisible = false;
      prev_->on_tap = [this](eng::TapEvent&) {
        prev_page();
        return true;
      };
    } else {
      auto g = build_game_page(a, *help_page_of(game));
      g->x = 0;
      g->alpha = 1;
      pages_.push_back(g);
    }

    // 3. Close, its top-right corner at (220, -120).
    const double cw = a.device.is_iPad ? 60 : 70, ch = a.device.is_iPad ? 24 : 32;
    close_ = make_overlay_close(*front_, a, cw, ch, a.device.is_iPad ? 16 : 18, 220, -120);
    close_->on_touch = [](eng::TouchEvent& ev) { return touch_button_mm(*ev.target, ev); };
    close_->on_tap = [this](eng::TapEvent&) {
      close_help();
      return true;
    };

    // 4. Fade in.
    keep(engine().to(backdrop_, fade_to(0.25, HELP_FADE_MS)));
    keep(engine().to(front_, fade_to(1.0, HELP_FADE_MS)));
  }

  void hide(eng::Phase phase) override {
    // destroy cancels too; cancel_all empties its lists, so a repeated call finds nothing left to
    // do.
    if (phase == eng::Phase::Will) cancel_all();
  }
  void destroy() override { cancel_all(); }
  // Escape is a tap on "close".
  bool key(const std::string& key) override { return key == "escape" && close_ && engine().tap_by_key(*close_); }

  int page() const { return page_; }

  void next_page() {
    // A tap during the lock is dropped, not queued. The page test after it ensures that turn has a
    // neighbouring page to go to.
    if (!pager_ || closing_ || locked_) return;
    if (page_ >= NUM_HELP_PAGES) return;
    turn(+1);
  }

  void prev_page() {
    if (!pager_ || closing_ || locked_) return;
    if (page_ <= 1) return;
    turn(-1);
  }

  void close_help() {
    if (closing_) return;
    // Set first, so that a second tap on close, or a page turn during the fade, does nothing.
    // cancel_all also drops the timer that would release locked_, which no longer matters because
    // closing_ is not reset.
    closing_ = true;
    cancel_all();
    engine().scenes().hide_overlay(eng::Effect::CrossFade, HELP_FADE_MS);
  }

 private:
  // Turns one page forward (+1) or back (-1).
  void turn(int dir) {
    // The lock lasts 1000 ms and the slide 800 ms, so each relative slide is meant to start from
    // pages at rest. A lock shorter than the slide would let two slides overlap.
    locked_ = true;
    keep(engine().after(PAGE_TURN_LOCK_MS, [this] { locked_ = false; }, 1, front_->weak()));
    const int left = page_;
    page_ = std::clamp(page_ + dir, 1, NUM_HELP_PAGES);
    // Forward means to the left: turning from page 1 to 2 takes page 1 from 0 to -DW and page 2
    // from DW to 0. The other pages move too, which keeps the spacing for later turns.
    for (auto& p : pages_)
      keep(engine().to(p, slide_by(-dir * DW)));
    const double fade_out = (dir > 0 && left == 1) ? 120 : 200;
    keep(engine().to(pages_[static_cast<size_t>(left - 1)], fade_to(0.0, fade_out)));
    eng::GroupPtr arriving = pages_[static_cast<size_t>(page_ - 1)];
    // The fade-in starts at 600 ms and takes 200 ms, so it ends with the slide at 800 ms. The weak
    // pointer keeps the waiting callback from holding the page alive, and the inner keep lets
    // close_help cancel the fade as well.
    std::weak_ptr<eng::Group> weak_arriving = arriving;
    keep(engine().after(
        PAGE_FADE_IN_DELAY_MS,
        [this, weak_arriving] {
          if (auto p = weak_arriving.lock()) keep(engine().to(p, fade_to(1.0, 200)));
        },
        1, arriving->weak()));
    next_->isVisible = page_ < NUM_HELP_PAGES;
    prev_->isVisible = page_ > 1;
    next_->alpha = 1;
    prev_->alpha = 1;
  }

  // The button hangs on front_, not on a page, so it keeps its place while the pages slide.
  eng::GroupPtr pager_button(App& a, const std::string& image, const std::string& label, double x) {
    auto b = make_overlay_button(*front_, image, 60, a.device.is_iPad ? 28 : 32, label, a.scene_state.font_HNUL,
                                 a.device.is_iPad ? 16 : 18, x, 10);
    b->on_touch = [](eng::TouchEvent& ev) { return touch_button_mm(*ev.target, ev); };
    return b;
  }

  // Positions count from the panel's centre; the paper of 449 x 252 reaches 224.5 to each side and
  // 126 up and down. The group keeps its default x and alpha, because the pager opens on this
  // page.
  eng::GroupPtr build_greeting(App& a) {
    const SceneState& s = a.scene_state;
    auto g = eng::new_group(front_.get());
    g->name = "g_general";
    auto photo = eng::new_image(g.get(), "graphics/ilse_and_runa.jpg", 144, 100);
    photo->x = -135;
    photo->y = -60;

    auto greet = eng::new_text(g.get(),
                               "Hi, I'm Ilse Varnom, the developer of Serenigma.\n"
                               "Each of the eleven games is designed to sharpen a different mental faculty. "
                               "Use the free Daily Workout to keep your mind in shape!\n",
                               s.font_HN, 11);
    place_block(*greet, -48, -70, 260);
    auto second = eng::new_text(g.get(),
                                "There are no scores or timers, just do a bit every day. "
                                "Tap next to learn more about the games...\n\n"
                                "I hope you enjoy\u00A0my game!",
                                s.font_HN, 11);
    place_block(*second, -48, -6, 190);

    auto sig = eng::new_image(g.get(), "graphics/ilse_varnom_signature.png", 120, 30);
    sig->alpha = 0.8;
    sig->x = 20;
    sig->y = 87;

    // The link shows a shortened address, but a tap opens the full lvplay_url. The label it passes
    // on tells this link from the games button in the analytics event.
    auto web = eng::new_text(g.get(), web_link_text(a.G.lvplay_url), s.font_HN, 11);
    web->name = "web_link";
    web->color = LINK_BLUE;
    web->x = 134;
    web->y = 111;
    web->on_tap = [](eng::TapEvent&) {
      open_maker_page("instructions_text");
      return true;
    };

    line(*g, "You can email me at:", s.font_HN, 10, -135, 9);
    auto mail = line(*g, SUPPORT_MAIL_SHOWN, s.font_HNL, 9, -135, 23);
    mail->name = "mail_link";
    mail->color = LINK_BLUE;
    mail->on_tap = [](eng::TapEvent&) {
      open_support_mail();
      return true;
    };

    line(*g, "If you like this game please rate it!", s.font_HN, 11, -135, 42);
    auto rate = make_link_button(*g, a, "rate!", -135, 62);
    rate->name = "rate_btn";
    rate->on_tap = [](eng::TapEvent& ev) {
      setup_onetime_button(*ev.target, ev, [](eng::DisplayObject&, eng::TapEvent&) {
        rate_app();
        return true;
      }, false);
      return true;
    };

    // Where this line and button are left out, the web link above still opens the same url.
    if (!a.device.isWindowsPhone) {
      line(*g, "Check out my other games here:", s.font_HN, 11, -135, 86);
      auto games = make_link_button(*g, a, "games", -135, 105);
      games->name = "games_btn";
      games->on_tap = [](eng::TapEvent& ev) {
        setup_onetime_button(*ev.target, ev, [](eng::DisplayObject&, eng::TapEvent&) {
          open_maker_page("instructions_button");
          return true;
        }, false);
        return true;
      };
    }

    auto sil = eng::new_image(g.get(), "graphics/mainmenu/sil_1.400.png", 200, 200);
    sil->x = 0;
    sil->y = -130;
    return g;
  }

  // The caller places the page: offset and transparent in the pager, at x 0 and opaque for a
  // single game.
  eng::GroupPtr build_game_page(App& a, const HelpPage& h) {
    const SceneState& s = a.scene_state;
    auto g = eng::new_group(front_.get());
    g->name = "g_" + h.game;
    const double title_size = a.device.is_iPad ? 20 : 24;
    auto title = eng::new_text(g.get(), h.title, s.font_HNUL, title_size);
    title->name = "title";
    title->color = GREY;
    title->x = h.title_x;
    title->y = -97;
    // The raised 2 is five sizes smaller than the title and sits 8 higher: 19 beside 24, or 15
    // beside 20 on an iPad.
    if (h.raised_two) {
      auto two = eng::new_text(g.get(), "2", s.font_HNUL, title_size - 5);
      two->color = GREY;
      two->x = h.raised_x;
      two->y = -105;
    }
    // No anchors are set here, unlike in place_block, so text_x is the middle of the block. For
    // shapes, 150 wide at 76, it runs from about 1 to 151, clear of the picture, which ends at -80
    // + 70 = -10.
    auto text = eng::new_text(g.get(), h.text, s.font_HN, h.text_size);
    text->name = "text";
    text->align = "left";
    text->wrap_width = h.text_width;
    text->color = INK;
    text->x = h.text_x;
    text->y = h.text_y;
    auto pic = eng::new_image(g.get(), h.image, h.image_w, h.image_h);
    pic->name = "illustration";
    pic->x = h.image_x;
    pic->y = h.image_y;
    auto hand = eng::new_image(g.get(), "graphics/hand.123.png", 88, 123);
    hand->name = "hand";
    hand->x = h.hand_x;
    hand->y = h.hand_y;
    return g;
  }

  // A left-aligned text block with its top-left corner at (x, y).
  static void place_block(eng::Text& t, double x, double y, double width) {
    t.align = "left";
    t.wrap_width = width;
    t.anchorX = 0;
    t.anchorY = 0;
    t.x = x;
    t.y = y;
    t.color = INK;
  }

  // One line centred on (x, y).
  static std::shared_ptr<eng::Text> line(eng::Group& g, const std::string& text, const std::string& font, double size,
                                         double x, double y) {
    auto t = eng::new_text(&g, text, font, size);
    t->x = x;
    t->y = y;
    t->color = INK;
    return t;
  }

  // The small "rate!" / "games" button, centred on (x, y).
  static eng::GroupPtr make_link_button(eng::Group& parent, App& a, const std::string& label, double x, double y) {
    auto b = eng::new_group(&parent);
    b->x = x;
    b->y = y;
    auto bg = eng::new_image(b.get(), "graphics/mainmenu/button_bg2.png", 50, 20);
    bg->alpha = 0.66;
    auto t = eng::new_text(b.get(), label, a.scene_state.font_HNX, 11);
    t->color = INK;
    return b;
  }

  // Either service may be absent and is then skipped. Being static, this can be called from tap
  // handlers that capture nothing.
  static void open_maker_page(const std::string& label) {
    App& a = app();
    if (auto& an = a.services().analytics) an->event("urlclick", "lorvenplay", label);
    if (auto& links = a.services().links) links->open(a.G.lvplay_url);
  }

  static void open_support_mail() {
    App& a = app();
    if (auto& links = a.services().links) links->open(support_mail_url(a.device));
  }

  // Handles pile up until cancel_all: a full page turn adds 2 timers and 14 transitions, which are
  // 12 slides and 2 fades. cancel therefore also receives handles of work that has already
  // finished.
  void keep(eng::TimerHandle h) { timers_.push_back(h); }
  void keep(eng::TransitionHandle h) { transitions_.push_back(h); }
  void cancel_all() {
    for (auto h : timers_) engine().cancel(h);
    for (auto h : transitions_) engine().cancel(h);
    timers_.clear();
    transitions_.clear();
  }

  bool pager_ = true;
  int page_ = 1;
  bool locked_ = false;
  bool closing_ = false;
  std::shared_ptr<eng::Rect> backdrop_;
  eng::GroupPtr front_, next_, prev_, close_;
  std::vector<eng::GroupPtr> pages_;
  std::vector<eng::TimerHandle> timers_;
  std::vector<eng::TransitionHandle> transitions_;
};

}  // namespace

std::unique_ptr<eng::Scene> make_instructions() { return std::make_unique<Instructions>(); }

// Only alpha and time are set, so a fade can run beside a slide of the same page, as turn does for
// the page it leaves.
eng::Tween fade_to(double alpha, double ms) {
  eng::Tween t;
  t.alpha = alpha;
  t.time = ms;
  return t;
}

std::shared_ptr<eng::Rect> make_overlay_backdrop(eng::Group& view, const App& a) {
  auto bg = eng::new_rect(&view, CX, CY, a.G.bgX, a.G.bgY2);
  bg->name = "overlay_bg";
  bg->fill = eng::Color{0, 0, 0, 1};
  bg->alpha = 0;
  bg->on_tap = do_nothing;
  bg->on_touch = do_nothing;
  return bg;
}

eng::GroupPtr make_overlay_button(eng::Group& parent, const std::string& image, double w, double h,
                                  const std::string& label, const std::string& font, double size, double x, double y) {
  auto b = eng::new_group(&parent);
  b->x = x;
  b->y = y;
  auto bg = eng::new_image(b.get(), image, w, h);
  // Only the image is half transparent. turn sets the alpha of the whole button group to 1, which
  // leaves this value alone.
  bg->alpha = 0.5;
  auto t = eng::new_text(b.get(), label, font, size);
  t->color = GREY;
  return b;
}

eng::GroupPtr make_overlay_front(eng::Group& view, double shadow_w, double shadow_h, double paper_w, double paper_h) {
  auto front = eng::new_group(&view);
  front->name = "overlay_front";
  front->x = CX;
  front->y = CY;
  front->alpha = 0;
  // The shadow is added first so that it lies beneath the paper. Both stay at the group's origin,
  // which puts (0, 0) at the paper's centre for everything added later.
  eng::new_image(front.get(), "graphics/paper_shadow.330.png", shadow_w, shadow_h);
  eng::new_image(front.get(), "graphics/paper_bg.360.jpg", paper_w, paper_h);
  return front;
}

eng::GroupPtr make_overlay_close(eng::Group& front, const App& a, double w, double h, double size, double right,
                                 double top) {
  // A button is placed by its centre, so the corner is moved in by half the size: 70 x 32 with its
  // corner at (220, -120) is centred on (185, -104).
  auto b = make_overlay_button(front, "graphics/mainmenu/button_bg2.png", w, h, "close", a.scene_state.font_HNUL, size,
                               right - w / 2, top + h / 2);
  b->name = "close";
  return b;
}

}  // namespace sg
