#pragma once
// Scenes: registered by name, created on first use, shown and hidden with an effect.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display.h"

namespace eng {

class Engine;

enum class Phase { Will, Did };
enum class Effect { None, Fade, CrossFade, SlideLeft, SlideRight, ZoomInOut, ZoomOutIn, FromRight, FromLeft };

class Scene {
 public:
  virtual ~Scene() = default;
  // Called once, before the first show; params are those of the call that created it.
  virtual void create(const nlohmann::json& params) {}
  virtual void show(Phase phase, const nlohmann::json& params) {}
  virtual void hide(Phase phase) {}
  // Called when the scene is removed; its view goes with it.
  virtual void destroy() {}
  // A key press ("escape", "return", ...) for what this scene shows on top; true when the
  // scene took it. Sent only to the open overlay, else to the current scene (Engine::send_key).
  virtual bool key(const std::string& key) { return false; }

  const std::string& name() const { return name_; }
  Group& view() { return *view_; }
  const GroupPtr& view_ptr() const { return view_; }
  Engine& engine() { return *engine_; }
  bool is_overlay() const { return is_overlay_; }

 private:
  friend class SceneManager;
  std::string name_;
  GroupPtr view_;
  Engine* engine_ = nullptr;
  bool is_overlay_ = false;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

struct SceneOptions {
  Effect effect = Effect::None;
  double time = 500;  // ms
  nlohmann::json params = nlohmann::json::object();
  bool modal = false;  // overlays: touches never reach the scene beneath
};

// Event order of go_to(B) while A is current:
//   B.create (when new), A.hide(Will), B.show(Will), the effect runs, A.hide(Did),
//   B.show(Did).
// A scene change is carried out between frames, never inside a draw or a dispatch; a
// change while an overlay is open hides the overlay first.
class SceneManager {
 public:
  explicit SceneManager(Engine& e) : engine_(e) {}
  void register_scene(const std::string& name, SceneFactory f);
  bool is_registered(const std::string& name) const;
  void go_to(const std::string& name, SceneOptions opts = {});
  void show_overlay(const std::string& name, SceneOptions opts = {});
  void hide_overlay(Effect effect = Effect::None, double time = 0);
  // Destroys a scene that is not the current one (does nothing for the current scene).
  void remove_scene(const std::string& name);
  // Destroys every created scene except the current one and an open overlay.
  void remove_hidden();
  std::string current_name() const;
  std::string overlay_name() const;
  Scene* get(const std::string& name) const;  // created scenes only
  Scene* current() const;
  Scene* overlay() const;
  bool is_changing() const;  // a change or its effect is under way

  // Engine-side: the layer the scene views live in, and the per-frame step.
  void attach(Group* scene_layer, Group* overlay_layer);
  void update(double now_ms);

 private:
  struct Impl;
  Engine& engine_;
  std::shared_ptr<Impl> impl_;
  Impl& impl();
};

}  // namespace eng
