/*
 * Carries out scene changes as a queue of requests that update works through one at a time. go_to,
 * show_overlay and hide_overlay only append to the queue. When update takes a request it makes the
 * scene if needed, sends the hide and show events, and then either finishes at once or keeps the
 * change in fx while its effect runs over later frames. No further request is taken while fx is
 * active. A scene left by go_to stays created until it is removed, but an overlay is destroyed
 * once it has been hidden.
 */
#include "engine/scene.h"

#include <deque>
#include <vector>

#include "engine/easing.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

struct SceneManager::Impl {
  std::map<std::string, SceneFactory> factories;
  std::map<std::string, std::unique_ptr<Scene>> scenes;
  // current names the new scene from just before its show(Will), while its effect still runs;
  // overlay keeps its name until the hide has finished.
  std::string current, overlay;
  GroupPtr backdrop;  // an open modal overlay's touch shield
  Group* scene_layer = nullptr;
  Group* overlay_layer = nullptr;

  enum class Kind { GoTo, ShowOverlay, HideOverlay };
  struct Request {
    Kind kind;
    std::string name;
    SceneOptions opts;
  };
  std::deque<Request> queue;

  struct Change {
    bool active = false;
    Kind kind = Kind::GoTo;
    // Showing an overlay leaves from empty and hiding one leaves to empty; a lookup that finds no
    // scene gives null, and the effects then skip that side.
    std::string from, to;  // scene names (either may be empty)
    Effect effect = Effect::None;
    double time = 0, start = 0;
    nlohmann::json params;
  };
  Change fx;
  std::vector<std::string> remove_after_change;
  // Scenes removed while their code may still be running: deleted at the next frame step.
  std::vector<std::unique_ptr<Scene>> graveyard;

  // Destroys a created scene: its destroy event, then its view leaves the tree. The object
  // is deleted at the next frame step, as its own code may be on the stack.
  void destroy(const std::string& name) {
    auto it = scenes.find(name);
    if (it == scenes.end()) return;
    Scene* s = it->second.get();
    s->destroy();
    it = scenes.find(name);  // destroy may have changed the map
    if (it == scenes.end()) return;
    if (s->view_ptr()) s->view_ptr()->remove_self();
    graveyard.push_back(std::move(it->second));
    scenes.erase(it);
  }
};

// Made on first use, so the const methods test impl_ for null instead of calling this. A
// shared_ptr takes its deleter from make_shared, which lets the header leave Impl incomplete.
SceneManager::Impl& SceneManager::impl() {
  if (!impl_) impl_ = std::make_shared<Impl>();
  return *impl_;
}

namespace {

// Undoes whatever an effect did to a view. It runs before a show, as a kept scene is shown again
// with the same view, and again when the change ends. Visibility is left to the caller.
void reset_view(Group& v) {
  v.x = v.y = 0;
  v.xScale = v.yScale = 1;
  v.alpha = 1;
  v.rotation = 0;
}

}  // namespace

void SceneManager::register_scene(const std::string& name, SceneFactory f) { impl().factories[name] = std::move(f); }

bool SceneManager::is_registered(const std::string& name) const {
  return impl_ && impl_->factories.count(name) > 0;
}

void SceneManager::attach(Group* scene_layer, Group* overlay_layer) {
  impl().scene_layer = scene_layer;
  impl().overlay_layer = overlay_layer;
}

void SceneManager::go_to(const std::string& name, SceneOptions opts) {
  if (!is_registered(name)) {
    log_line("No scene named \"" + name + "\"");
    return;
  }
  impl().queue.push_back({Impl::Kind::GoTo, name, std::move(opts)});
}

void SceneManager::show_overlay(const std::string& name, SceneOptions opts) {
  if (!is_registered(name)) {
    log_line("No scene named \"" + name + "\"");
    return;
  }
  impl().queue.push_back({Impl::Kind::ShowOverlay, name, std::move(opts)});
}

void SceneManager::hide_overlay(Effect effect, double time) {
  SceneOptions o;
  o.effect = effect;
  o.time = time;
  // The request carries no name: which overlay is meant is settled when update reaches it, after
  // the requests queued before it.
  impl().queue.push_back({Impl::Kind::HideOverlay, "", std::move(o)});
}

std::string SceneManager::current_name() const { return impl_ ? impl_->current : std::string(); }
std::string SceneManager::overlay_name() const { return impl_ ? impl_->overlay : std::string(); }

Scene* SceneManager::get(const std::string& name) const {
  if (!impl_) return nullptr;
  auto it = impl_->scenes.find(name);
  return it == impl_->scenes.end() ? nullptr : it->second.get();
}

Scene* SceneManager::current() const { return get(current_name()); }
Scene* SceneManager::overlay() const { return get(overlay_name()); }

// Already true when a request has merely been queued, before update has looked at it.
bool SceneManager::is_changing() const { return impl_ && (impl_->fx.active || !impl_->queue.empty()); }

void SceneManager::remove_scene(const std::string& name) {
  Impl& m = impl();
  if (!m.scenes.count(name)) return;
  if (name == m.current) {
    log_line("Scene \"" + name + "\" is the current scene and stays");
    return;
  }
  if (name == m.overlay) {
    log_line("Scene \"" + name + "\" is the open overlay and stays");
    return;
  }
  // The outgoing scene of a running effect is no longer current, but its view is still being moved
  // and its hide(Did) is still due, so finish_change removes it afterwards.
  if (m.fx.active && (name == m.fx.from || name == m.fx.to)) {
    m.remove_after_change.push_back(name);
    return;
  }
  m.destroy(name);
}

void SceneManager::remove_hidden() {
  Impl& m = impl();
  // The names are gathered first because remove_scene erases from the map, which would invalidate
  // the iterator of a loop over it.
  std::vector<std::string> names;
  for (auto& [n, s] : m.scenes)
    if (n != m.current && n != m.overlay) names.push_back(n);
  for (auto& n : names) remove_scene(n);
}

void SceneManager::update(double now_ms) {
  Impl& m = impl();
  m.graveyard.clear();

  auto view_of = [&](const std::string& n) -> Group* {
    Scene* s = get(n);
    return s ? s->view_ptr().get() : nullptr;
  };

  auto create_scene = [&](const std::string& name, const nlohmann::json& params, bool overlay) -> Scene* {
    // A scene that already exists is reused with the layer and is_overlay_ it was made with;
    // create does not run again, and the new params reach it through show only.
    if (Scene* s = get(name)) return s;
    auto fit = m.factories.find(name);
    if (fit == m.factories.end() || !fit->second) return nullptr;
    std::unique_ptr<Scene> s = fit->second();
    if (!s) {
      log_line("Scene \"" + name + "\" could not be made");
      return nullptr;
    }
    s->name_ = name;
    s->engine_ = &engine_;
    s->is_overlay_ = overlay;
    s->view_ = std::make_shared<Group>();
    s->view_->name = name;
    s->view_->isVisible = false;
    Group* layer = overlay ? m.overlay_layer : m.scene_layer;
    if (layer) layer->insert(s->view_);
    Scene* raw = s.get();
    // Stored before create runs, so that the scene's own code can already find it with get.
    m.scenes[name] = std::move(s);
    raw->create(params);
    // Looked up again because create may have removed the scene; the result is then null and the
    // caller drops the request.
    return get(name);
  };

  // Visual state of a running effect at fraction p of its time.
  auto apply_effect = [&](double p) {
    Group* a = view_of(m.fx.from);
    Group* b = view_of(m.fx.to);
    const double w = engine_.actual_content_width();
    const double cx = engine_.content_width() / 2, cy = engine_.content_height() / 2;
    // Scales a view about the centre of the content. With cx = 160 and s = 0.5, x becomes 80, so
    // the point at 160 lands on 80 + 0.5 * 160 = 160 and stays in place.
    auto zoom = [&](Group* v, double s) {
      if (!v) return;
      v->xScale = v->yScale = s;
      v->x = cx * (1 - s);
      v->y = cy * (1 - s);
    };
    const double e = easing::in_out_quad(p);
    switch (m.fx.effect) {
      case Effect::None: break;
      case Effect::Fade:
        // The old scene fades out in the first half and the new one in during the second: at p =
        // 0.25 the alphas are 0.5 and 0, at p = 0.75 they are 0 and 0.5.
        if (a) a->alpha = p < 0.5 ? 1 - 2 * p : 0;
        if (b) b->alpha = p < 0.5 ? 0 : 2 * p - 1;
        break;
      case Effect::CrossFade:
        if (a) a->alpha = 1 - p;
        if (b) b->alpha = p;
        break;
      case Effect::SlideLeft:
        // Both views move by the same amount and stay one width apart: with w = 400 and e = 0.5
        // the old one is at -200 and the new one at 200.
        if (a) a->x = -w * e;
        if (b) b->x = w * (1 - e);
        break;
      case Effect::SlideRight:
        if (a) a->x = w * e;
        if (b) b->x = -w * (1 - e);
        break;
      case Effect::FromRight:
        if (b) b->x = w * (1 - e);
        break;
      case Effect::FromLeft:
        if (b) b->x = -w * (1 - e);
        break;
      case Effect::ZoomInOut:
        if (p < 0.5) {
          zoom(a, 1 - 2 * p);
          if (b) b->alpha = 0;
        } else {
          if (a) a->alpha = 0;
          if (b) b->alpha = 1;
          zoom(b, 2 * p - 1);
        }
        break;
      case Effect::ZoomOutIn:
        if (p < 0.5) {
          // The old view grows from 1 to 2 while fading out, then the new one shrinks from 2 to 1
          // while fading in; at p = 0.75 it has scale 1.5 and alpha 0.5.
          zoom(a, 1 + 2 * p);
          if (a) a->alpha = 1 - 2 * p;
          if (b) b->alpha = 0;
        } else {
          if (a) a->alpha = 0;
          zoom(b, 2 - (2 * p - 1));
          if (b) b->alpha = 2 * p - 1;
        }
        break;
    }
    DisplayObject::dirty_flag() = true;
  };

  auto finish_change = [&]() {
    Impl::Change fx = m.fx;
    // Cleared before the handlers and the pending removals run; otherwise remove_scene would put
    // those names back on the waiting list instead of destroying them.
    m.fx.active = false;
    if (Group* a = view_of(fx.from)) {
      reset_view(*a);
      a->isVisible = false;
    }
    if (Group* b = view_of(fx.to)) reset_view(*b);
    switch (fx.kind) {
      case Impl::Kind::GoTo:
        if (Scene* a = get(fx.from)) a->hide(Phase::Did);
        if (Scene* b = get(fx.to)) b->show(Phase::Did, fx.params);
        break;
      case Impl::Kind::ShowOverlay:
        if (Scene* b = get(fx.to)) b->show(Phase::Did, fx.params);
        break;
      case Impl::Kind::HideOverlay:
        if (Scene* a = get(fx.from)) a->hide(Phase::Did);
        // The shield stays until the hiding effect is over, so it still covers the scene beneath
        // while the overlay leaves.
        if (m.backdrop) {
          m.backdrop->remove_self();
          m.backdrop.reset();
        }
        if (m.overlay == fx.from) m.overlay.clear();
        m.destroy(fx.from);
        break;
    }
    // Moved to a local list because destroy handlers may call remove_scene while the loop runs.
    auto pending = std::move(m.remove_after_change);
    m.remove_after_change.clear();
    for (auto& n : pending) remove_scene(n);
    DisplayObject::dirty_flag() = true;
  };

  auto begin_change = [&](Impl::Kind kind, const std::string& from, const std::string& to, const SceneOptions& o) {
    m.fx.active = true;
    m.fx.kind = kind;
    m.fx.from = from;
    m.fx.to = to;
    m.fx.effect = o.effect;
    m.fx.time = o.time;
    m.fx.start = now_ms;
    m.fx.params = o.params;
    // Written as !(time > 0) so that a NaN time also finishes at once, as zero and negative times
    // do; fx is then inactive again when begin_change returns.
    if (o.effect == Effect::None || !(o.time > 0)) {
      finish_change();
    } else {
      apply_effect(0);
    }
  };

  // Closes the open overlay at once (before a scene change or another overlay).
  auto close_overlay_now = [&]() {
    if (m.overlay.empty()) return;
    // A copy is needed, as finish_change clears m.overlay while the name is still in use.
    std::string name = m.overlay;
    if (Scene* o = get(name)) o->hide(Phase::Will);
    // Default options mean no effect, so the overlay is hidden and destroyed before this returns
    // and the caller can start its own change.
    begin_change(Impl::Kind::HideOverlay, name, "", SceneOptions{});
  };

  if (m.fx.active) {
    // Started at 1000 with a time of 500, a step at 1250 gives p = 0.5. A clock reading before the
    // start gives a negative p, which is raised to 0.
    double p = m.fx.time > 0 ? (now_ms - m.fx.start) / m.fx.time : 1;
    if (p >= 1) finish_change();
    else apply_effect(std::max(0.0, p));
  }

  // Changes without an effect finish inside the loop, so several may run in one step, including
  // those queued by handlers meanwhile. One with an effect leaves fx active and the rest wait.
  while (!m.fx.active && !m.queue.empty()) {
    Impl::Request r = std::move(m.queue.front());
    m.queue.pop_front();
    switch (r.kind) {
      case Impl::Kind::GoTo: {
        // Runs before the check below, so going to the scene already on show still closes an open
        // overlay.
        close_overlay_now();
        if (r.name == m.current) {
          log_line("Scene \"" + r.name + "\" is already on show");
          break;
        }
        Scene* b = create_scene(r.name, r.opts.params, false);
        if (!b) break;
        // Kept before m.current is overwritten, since the effect and hide(Did) need the old name.
        std::string from = m.current;
        if (Scene* a = get(from)) a->hide(Phase::Will);
        if (!get(r.name)) break;  // removed by a hide handler
        m.current = r.name;
        Group* bv = view_of(r.name);
        reset_view(*bv);
        bv->isVisible = true;
        // The new view must be on top: FromRight and FromLeft slide it over the old one, which
        // does not move.
        bv->to_front();
        get(r.name)->show(Phase::Will, r.opts.params);
        begin_change(Impl::Kind::GoTo, from, r.name, r.opts);
        break;
      }
      case Impl::Kind::ShowOverlay: {
        close_overlay_now();
        Scene* o = create_scene(r.name, r.opts.params, true);
        if (!o) break;
        m.overlay = r.name;
        // The shield goes into the overlay layer before the overlay's to_front call below, which
        // places the overlay above it. It draws nothing, and its handlers return true for each
        // touch and tap.
        if (r.opts.modal && m.overlay_layer) {
          auto shield = std::make_shared<Rect>(10000, 10000);
          shield->x = engine_.content_width() / 2;
          shield->y = engine_.content_height() / 2;
          shield->isVisible = false;
          shield->isHitTestable = true;
          shield->name = "overlay_backdrop";
          shield->on_touch = [](TouchEvent&) { return true; };
          shield->on_tap = [](TapEvent&) { return true; };
          m.backdrop = std::make_shared<Group>();
          m.backdrop->insert(shield);
          m.overlay_layer->insert(m.backdrop);
        }
        Group* ov = view_of(r.name);
        reset_view(*ov);
        ov->isVisible = true;
        ov->to_front();
        get(r.name)->show(Phase::Will, r.opts.params);
        begin_change(Impl::Kind::ShowOverlay, "", r.name, r.opts);
        break;
      }
      case Impl::Kind::HideOverlay: {
        // With no overlay open the request is dropped silently, for instance when an earlier
        // request has already closed it.
        if (m.overlay.empty()) break;
        std::string name = m.overlay;
        if (Scene* o = get(name)) o->hide(Phase::Will);
        begin_change(Impl::Kind::HideOverlay, name, "", r.opts);
        break;
      }
    }
  }
}

}  // namespace eng
