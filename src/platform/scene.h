// The open scene: owner of every scene object, in creation order, plus the template factories
// that stand in for editor-made prefabs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace platform {

class Engine;

// A template builds an object (and its children and widgets) under `parent`.
using TemplateFn = std::function<GameObject*(Scene&, GameObject* parent)>;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Clones a registered template; nullptr (and a one-time report) for an unknown name.
  GameObject* Instantiate(const std::string& template_name, GameObject* parent = nullptr);
  static void RegisterTemplate(const std::string& name, TemplateFn fn);
  static bool HasTemplate(const std::string& name);

  // Destroyed objects read as empty through every Ref at once; OnDestroy runs and memory is
  // reclaimed at the end of the frame. A delay counts game time.
  void Destroy(GameObject* object, float delay = 0.0f);
  void DestroyComponent(Component* component);

  // Active objects only, in creation order. A name with "/" is a path from a root object.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;

  const std::vector<GameObject*>& roots() const { return roots_; }
  // Every living object, in creation order (inactive ones included).
  std::vector<GameObject*> objects() const;
  size_t object_count() const;

  // Objects marked here survive scene loads (only root objects can be kept).
  void KeepAcrossLoads(GameObject* root);
  bool kept(const GameObject* object) const;

  // Frame steps, driven by the engine.
  void run_fixed_update();
  void run_update();
  void reclaim_destroyed();
  void unload_all_but_kept();

 private:
  friend class GameObject;
  void register_component(Component* c);
  void mark_destroyed(GameObject* object);
  void start_pending();

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // creation order; dead entries swept at frame end
  // The same, only those that have not started yet, override Update, override FixedUpdate.
  std::vector<Component*> unstarted_, updaters_, fixed_updaters_;
  std::vector<GameObject*> doomed_;
  std::vector<Component*> doomed_components_;
  uint64_t next_id_ = 1;
  // Grows whenever an object is switched on or off or moves in the hierarchy: objects remember
  // whether they are active in the hierarchy until it changes (every component asks each frame).
  uint64_t hierarchy_version_ = 1;
};

template <class T>
T* Scene::FindObjectOfType() const {
  for (const auto& o : objects_)
    if (!o->destroyed() && o->activeInHierarchy())
      if (auto* t = o->GetComponent<T>(); t && t->enabled) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
  std::vector<T*> out;
  for (const auto& o : objects_)
    if (!o->destroyed() && o->activeInHierarchy())
      for (T* t : o->GetComponents<T>()) out.push_back(t);
  return out;
}

}  // namespace platform
