/*
 * Keeps the object tree of a scene and answers questions about it: who is active, where an object
 * stands, and which child a path names. An object without a parent is listed in the scene's roots,
 * so each move edits the list that currently holds it. World positions are computed from the
 * parent chain on every call, while the active state is cached against a version number kept by
 * the scene. Components reach the engine through their object, so they must be attached first.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/scene.h"

namespace platform {

Engine& Component::engine() const { return object_->engine(); }
Scene& Component::scene() const { return object_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled && !destroyed_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

void Component::Invoke(std::function<void()> fn, float seconds) { engine().schedule(this, seconds, std::move(fn)); }

void Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
  engine().schedule(this, delay, std::move(fn), interval);
}

void Component::CancelInvoke() { engine().cancel_scheduled(this); }

GameObject::GameObject(Scene& scene, std::string object_name) : name(std::move(object_name)), scene_(&scene) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

// The cached answer holds while the scene's version stands still. After a change the first call
// walks up the parents, refreshing the outdated caches it meets; later calls return at once.
bool GameObject::activeInHierarchy() const {
  const uint64_t version = scene_->hierarchy_version_;
  if (active_version_ != version) {
    active_cached_ = active_ && (!parent_ || parent_->activeInHierarchy());
    active_version_ = version;
  }
  return active_cached_;
}

void GameObject::hierarchy_changed() {
  if (children_.empty()) {
    // Nothing below depends on it: only its own answer changes (tracers and markers come and
    // go every frame in a fight, and must not make every object ask its parents again).
    active_version_ = 0;
    activeInHierarchy();
  } else {
    // One increment outdates every cached answer in the scene, so the descendants need not be
    // visited here.
    ++scene_->hierarchy_version_;
  }
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  hierarchy_changed();
}

void GameObject::detach_from_parent() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
}

// Giving the current parent again is allowed and moves the object to the end of the list.
void GameObject::SetParent(GameObject* new_parent, bool keep_world) {
  if (new_parent == this || (new_parent && new_parent->IsChildOf(this))) return;  // would make a cycle
  // Must be read before detaching, while the old parent chain still determines it.
  const Vec2 world = position();
  detach_from_parent();
  parent_ = new_parent;
  hierarchy_changed();
  (new_parent ? new_parent->children_ : scene_->roots_).push_back(this);
  if (keep_world) set_position(world);
}

GameObject* GameObject::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The object is already out of the list, so the largest valid index is the count of the others:
  // with four siblings, 9 becomes 3, the last place. This also lets SetAsLastSibling pass the full
  // size.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()));
}

// Each round takes one name and descends one level: "a/b" finds "a" here, then "b" below it. The
// first living match is followed without backtracking to a later sibling of the same name. An
// empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // A destroyed child stays listed until the end of the frame; it is gone for everyone already.
    for (GameObject* c : at->children_)
      if (c->name == part && !c->destroyed_) { next = c; break; }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

Vec2 GameObject::position() const {
  Vec2 p = localPosition;
  // Works outwards from the nearest parent. A local (3, 1) under a parent at (10, 0) with scale 2
  // gives (16, 2). Rotation plays no part.
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->localPosition + p * o->localScale;
  return p;
}

void GameObject::set_position(Vec2 world) {
  if (!parent_) { localPosition = world; return; }
  const float s = parent_->lossyScale();
  // The inverse of position(): world (16, 2) under a parent at (10, 0) with scale 2 gives local
  // (3, 1). A zero scale cannot be inverted, so 1 replaces it to avoid dividing by zero.
  localPosition = (world - parent_->position()) / (s == 0 ? 1.0f : s);
}

float GameObject::lossyScale() const {
  float s = localScale;
  for (const GameObject* o = parent_; o; o = o->parent_) s *= o->localScale;
  return s;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  scene_->register_component(raw);
  // Runs last, so Awake can already use gameObject(), engine() and scene(), and GetComponent finds
  // the new component.
  raw->Awake();
  return raw;
}

void GameObject::RemoveComponent(Component* c) { scene_->DestroyComponent(c); }

}  // namespace platform
