/*
 * Shows modal alerts one at a time in the engine's top group. A request joins a queue; when no
 * alert is open, the front one is built as a dimmer, a panel and buttons, faded in and given a key
 * listener. A button tap or a key leads to press, which closes the alert, runs its callback and
 * then opens the next in the queue. The weak pointer open_ tells which alert is on show, and
 * presses count only for that one. Handlers held by the engine test life_ before they use this
 * object.
 */
#include "engine/alerts.h"

#include <algorithm>
#include <deque>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

namespace {

constexpr const char* ALERT_NAME = "alert";
constexpr const char* CLOSING_NAME = "alert_closing";
constexpr double PAD = 18;        // around the panel's content
constexpr double GAP = 10;        // between the title, the message and the buttons
constexpr double BUTTON_STEP = 100;

bool swallow_touch(TouchEvent&) { return true; }
bool swallow_tap(TapEvent&) { return true; }

class InAppAlerts : public Alerts {
 public:
  InAppAlerts(Engine& e, AlertStyleSource style) : e_(e), style_(std::move(style)) {}
  // The engine may be gone by then: nothing of it is touched (the handlers it holds check
  // that this object still lives).
  ~InAppAlerts() override = default;

  void show(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
            std::function<void(int)> done) override {
    std::vector<std::string> b = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
    std::string all;
    for (const auto& x : b) all += (all.empty() ? "" : " | ") + x;
    log_line("alert \"" + title + "\": \"" + text + "\" [" + all + "]");
    queue_.push_back({title, text, std::move(b), std::move(done)});
    // open_ also expires when the group is destroyed from elsewhere; the next request then gets
    // the queue moving again, from its front.
    if (!open_.lock()) show_next();
  }

 private:
  struct Pending {
    std::string title, text;
    std::vector<std::string> buttons;
    std::function<void(int)> done;
  };

  Engine& e_;
  AlertStyleSource style_;
  std::deque<Pending> queue_;
  std::weak_ptr<Group> open_;
  Pending current_;
  int key_listener_ = 0;
  // The number is not used: only the lifetime matters. Handlers capture a raw `this` with a weak
  // pointer to life_, and must test that pointer before reading a member.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);

  void show_next() {
    if (queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    const AlertStyle st = style_ ? style_() : AlertStyle{};
    const double cw = e_.content_width(), ch = e_.content_height();
    const int n = static_cast<int>(current_.buttons.size());

    auto g = new_group(&e_.top());
    g->name = ALERT_NAME;
    // The dimmer covers every window shape; it takes every touch and tap.
    auto dim = new_rect(g.get(), cw / 2, ch / 2, cw * 4, ch * 4);
    dim->name = "alert_dimmer";
    dim->fill = Color{0, 0, 0, 1};
    dim->alpha = st.dim_alpha;
    dim->on_touch = swallow_touch;
    dim->on_tap = swallow_tap;

    // With the default width of 300, two buttons need 2 * 100 + 36 = 236 and the panel stays at
    // 300; three need 336 and widen it.
    const double w = std::max(st.width, n * BUTTON_STEP + 2 * PAD);
    auto panel = new_group(g.get());
    panel->name = "alert_panel";
    panel->x = cw / 2;
    panel->y = ch / 2;
    auto title = new_text(panel.get(), current_.title, st.title_font, st.title_size);
    title->name = "alert_title";
    title->color = st.title_color;
    auto message = new_text(panel.get(), current_.text, st.text_font, st.text_size);
    message->name = "alert_text";
    message->color = st.text_color;
    message->wrap_width = w - 2 * PAD;
    // An empty title takes neither height nor gap. An empty message takes no height, but the gap
    // above the buttons stays.
    const double th = current_.title.empty() ? 0 : title->height();
    const double mh = current_.text.empty() ? 0 : message->height();
    // Title 24, message 40 and plate 36 give 18 + 24 + 10 + 40 + 10 + 36 + 18 = 156. Measured from
    // the panel's centre, y starts at -60, which puts the title at -48, the message at -6 and the
    // buttons at 42.
    const double h = PAD + th + (th > 0 ? GAP : 0) + mh + GAP + st.plate_h + PAD;
    double y = -h / 2 + PAD;
    title->y = y + th / 2;
    y += th + (th > 0 ? GAP : 0);
    message->y = y + mh / 2;
    y += mh + GAP;
    const double button_y = y + st.plate_h / 2;

    // The paper goes beneath the texts.
    if (!st.paper_image.empty()) {
      auto paper = new_image(nullptr, st.paper_image, w, h);
      paper->name = "alert_paper";
      panel->insert(paper, 0);
    } else {
      auto plain = new_rect(nullptr, 0, 0, w, h);
      plain->fill = Color{0.96, 0.94, 0.9, 1};
      plain->corner_radius = 6;
      panel->insert(plain, 0);
    }
    // This also goes in at index 0, after the paper, and so lands beneath it. Swapping the two
    // blocks would lay the shadow over the paper.
    if (!st.shadow_image.empty()) {
      auto shadow = new_image(nullptr, st.shadow_image, w * 1.1, h * 1.2);
      shadow->name = "alert_shadow";
      shadow->alpha = 0.5;
      panel->insert(shadow, 0);
    }
    // The panel takes its own touches, so that none goes through to the dimmer's owner.
    panel->on_touch = swallow_touch;
    panel->on_tap = swallow_tap;

    std::weak_ptr<int> alive = life_;
    for (int k = 0; k < n; ++k) {
      auto b = new_group(panel.get());
      b->name = "alert_button_" + std::to_string(k + 1);
      // Centres the row on the panel: two buttons stand at -50 and 50, three at -100, 0 and 100.
      b->x = (k - (n - 1) / 2.0) * BUTTON_STEP;
      b->y = button_y;
      if (!st.button_plates.empty()) {
        auto plate = new_image(b.get(), st.button_plates[static_cast<size_t>(k) % st.button_plates.size()], st.plate_w,
                               st.plate_h);
        plate->tint = st.plate_tint;
        plate->alpha = st.plate_alpha;
      } else {
        auto plate = new_rect(b.get(), 0, 0, st.plate_w, st.plate_h);
        plate->fill = st.plate_tint;
        plate->alpha = st.plate_alpha;
        plate->corner_radius = 6;
      }
      auto label = new_text(b.get(), current_.buttons[static_cast<size_t>(k)], st.button_font, st.button_size);
      label->name = "alert_button_label";
      label->color = st.button_color;
      const int index = k + 1;
      b->on_touch = swallow_touch;
      // Weak, because the group holds the button and the button holds this handler: a shared
      // pointer would form a cycle and the group would never be freed.
      std::weak_ptr<Group> mine = g;
      b->on_tap = [this, alive, mine, index](TapEvent&) {
        // A button of an alert that is already closing does nothing.
        if (!alive.expired() && mine.lock() && open_.lock() == mine.lock()) press(index);
        return true;
      };
    }

    g->alpha = 0;
    Tween in;
    in.alpha = 1;
    in.time = st.fade_ms;
    e_.to(g, in);
    // Set as soon as the fade-in starts, so buttons and keys already work while the alert is still
    // appearing.
    open_ = g;
    // With a single button, return and escape both give 1.
    key_listener_ = e_.add_key_listener([this, alive, n](const std::string& key) {
      if (alive.expired() || !open_.lock()) return false;
      if (Engine::is_return_key(key)) {
        press(1);
        return true;
      }
      if (key == "escape") {
        press(n);
        return true;
      }
      return false;
    });
  }

  // The open alert goes (fading out) and its callback gets the button.
  void press(int index) {
    auto g = open_.lock();
    if (!g) return;
    log_line("alert \"" + current_.title + "\" -> " + std::to_string(index));
    // Taken out before the callback runs, because the callback may call show, which can replace
    // current_.
    std::function<void(int)> done = std::move(current_.done);
    // Closing first leaves open_ empty, so a show call inside the callback opens an alert at once.
    // The test after the callback then keeps a second one from opening on top of it.
    close_open();
    if (done) done(index);
    if (!open_.lock()) show_next();
  }

  void close_open() {
    if (key_listener_) e_.remove_key_listener(key_listener_);
    key_listener_ = 0;
    auto g = open_.lock();
    open_.reset();
    if (!g) return;
    // The new name hides the fading group from open_alert, though it stays in the top group until
    // the fade ends.
    g->name = CLOSING_NAME;
    // Nothing of a closing alert takes touches.
    g->isHitTestable = false;
    // These are the dimmer and the panel. The buttons lie one level deeper and keep their
    // handlers, which do nothing once open_ no longer matches their group.
    for (auto& c : g->children()) {
      c->on_touch = nullptr;
      c->on_tap = nullptr;
    }
    // A fade-in still under way would go on writing alpha against the fade-out. With it cancelled,
    // the fade-out starts from the alpha reached so far.
    e_.animator().cancel_all_of(g.get());
    Tween out;
    out.alpha = 0;
    out.time = style_ ? style_().fade_ms : 150;
    std::weak_ptr<Group> weak = g;
    out.on_complete = [weak] {
      if (auto gg = weak.lock()) gg->remove_self();
    };
    e_.to(g, out);
  }
};

}  // namespace

std::shared_ptr<Alerts> make_in_app_alerts(Engine& engine, AlertStyleSource style) {
  return std::make_shared<InAppAlerts>(engine, std::move(style));
}

Group* open_alert(Engine& engine) {
  // The pointer is borrowed from the top group and must not be kept beyond the alert's removal.
  for (auto& c : engine.top().children())
    if (c->kind == Kind::Group && c->name == ALERT_NAME) return static_cast<Group*>(c.get());
  return nullptr;
}

}  // namespace eng
