// Scene objects and their components. The scene owns every object; everything else holds Refs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class Engine;
class Scene;
class GameObject;
class Body;
struct PointerEvent;

class Component : public Tracked {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *object_; }
  Engine& engine() const;
  Scene& scene() const;

  // A disabled component gets no Update and no callbacks, but still exists.
  bool enabled = true;
  bool isActiveAndEnabled() const;

  // Run `fn` after `seconds` of game time; dropped silently if this component dies first.
  void Invoke(std::function<void()> fn, float seconds);
  // Run `fn` every `interval` seconds of game time, first after `delay`.
  void InvokeRepeating(std::function<void()> fn, float delay, float interval);
  void CancelInvoke();

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}

  // Trigger contacts: `self` is this object's body or sphere, `other` the body it met.
  virtual void OnTriggerEnter(Body& /*self*/, Body& /*other*/) {}
  virtual void OnTriggerExit(Body& /*self*/, Body& /*other*/) {}

  // Pointer gestures on this object (through the camera) or on its widget.
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  // True when this component wants pointer gestures (hit testing skips the others).
  virtual bool wants_pointer() const { return false; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* object_ = nullptr;
  bool started_ = false;
  bool destroyed_ = false;
  // Which of Start, Update and FixedUpdate the component's class overrides (kHook* bits): the
  // scene calls only those, instead of asking tens of thousands of markers and spheres each frame.
  uint8_t hooks_ = 0xFF;
};

inline constexpr uint8_t kHookStart = 1, kHookUpdate = 2, kHookFixedUpdate = 4;

// The frame hooks a component class overrides, known when it is added.
template <class T>
constexpr uint8_t component_hooks() {
  uint8_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) h |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
  return h;
}

class GameObject final : public Tracked {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }

  GameObject* parent() const { return parent_; }
  // Appends to the new parent's children (or the scene's roots for nullptr); keeps the world
  // position when `keep_world` is set, the local position otherwise.
  void SetParent(GameObject* new_parent, bool keep_world = false);
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Child by name, or by a path of names "a/b/c"; inactive children included.
  GameObject* FindChild(std::string_view path) const;
  bool IsChildOf(const GameObject* ancestor) const;

  // Transform: a translation hierarchy in map canvas units plus a per-object scale and angle.
  Vec2 localPosition;
  float localScale = 1.0f;
  float rotation = 0.0f;  // degrees, counter-clockwise
  Vec2 position() const;
  void set_position(Vec2 world);
  float lossyScale() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  void RemoveComponent(Component* c);

  // Serial number in creation order, unique within a run.
  uint64_t id() const { return id_; }

 private:
  friend class Scene;
  Component* attach(std::unique_ptr<Component> c);
  // Detached objects are destroyed or being moved, so nobody's activeInHierarchy changes here.
  void detach_from_parent();
  void hierarchy_changed();

  Scene* scene_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyed_ = false;
  bool kept_ = false;
  uint64_t id_ = 0;
  // activeInHierarchy as it was at the scene's hierarchy version `active_version_`.
  mutable bool active_cached_ = true;
  mutable uint64_t active_version_ = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  static_cast<Component*>(raw)->hooks_ = component_hooks<T>();
  attach(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  if (!include_inactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (GameObject* child : children_)
    if (auto* t = child->GetComponentInChildren<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace platform
