/*
 * Owns the scene's objects and carries them from creation through their frame hooks to release.
 * Create and register_component append to lists in creation order; objects_ alone owns the
 * objects, and the other lists hold raw pointers. Destruction has two phases: Destroy and
 * DestroyComponent mark and queue, then reclaim_destroyed runs OnDestroy and frees the memory.
 * Between the two, a destroyed object still sits in objects_, so the lookups here test destroyed_
 * first.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {
// A function-local static is built on first use, so templates can be registered from other files'
// static initialisers in whatever order those run.
std::map<std::string, TemplateFn>& templates() {
  static std::map<std::string, TemplateFn> registry;
  return registry;
}
}  // namespace

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
  // Tear down without callbacks into a half-destroyed engine: components first, so that no
  // destructor sees a component of an object that is already gone.
  for (auto& o : objects_) o->components_.clear();
  objects_.clear();
}

GameObject* Scene::Create(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = owned.get();
  raw->id_ = next_id_++;
  objects_.push_back(std::move(owned));
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(raw);
  return raw;
}

void Scene::RegisterTemplate(const std::string& name, TemplateFn fn) { templates()[name] = std::move(fn); }
bool Scene::HasTemplate(const std::string& name) { return templates().count(name) != 0; }

GameObject* Scene::Instantiate(const std::string& template_name, GameObject* parent) {
  auto it = templates().find(template_name);
  if (it == templates().end()) {
    log::warn_once("template:" + template_name, "unknown template '" + template_name + "'");
    return nullptr;
  }
  return it->second(*this, parent);
}

// The hook bits are read once, here, so they must be set before the component is registered.
void Scene::register_component(Component* c) {
  components_.push_back(c);
  unstarted_.push_back(c);
  if (c->hooks_ & kHookUpdate) updaters_.push_back(c);
  if (c->hooks_ & kHookFixedUpdate) fixed_updaters_.push_back(c);
}

// Recursion queues a parent's components before its children's, but the children themselves before
// the parent. A component already destroyed on its own is not queued again, so its OnDestroy runs
// once.
void Scene::mark_destroyed(GameObject* object) {
  if (object->destroyed_) return;
  object->destroyed_ = true;
  object->invalidate();
  for (auto& c : object->components_) {
    if (!c->destroyed_) {
      c->destroyed_ = true;
      c->invalidate();
      doomed_components_.push_back(c.get());
    }
  }
  for (GameObject* child : object->children_) mark_destroyed(child);
  doomed_.push_back(object);
}

void Scene::Destroy(GameObject* object, float delay) {
  if (!object || object->destroyed_) return;
  if (delay > 0.0f) {
    // The callback holds a Ref, not a bare pointer: the object may be destroyed by other means
    // before the delay is over, and the Ref then reads as empty.
    Ref<GameObject> target(object);
    engine_.schedule(object, delay, [this, target] {
      if (target) Destroy(target.get());
    });
    return;
  }
  engine_.cancel_scheduled(object);
  mark_destroyed(object);
  object->detach_from_parent();
}

void Scene::DestroyComponent(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  c->invalidate();
  doomed_components_.push_back(c);
}

GameObject* Scene::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    if (name.front() == '/') name.remove_prefix(1);
    const size_t slash = name.find('/');
    const std::string_view root_name = name.substr(0, slash);
    // Several roots may share a name, so a root without an active match for the rest of the path
    // does not end the search. "/Canvas/Menu/Play" tries "Menu/Play" under each root called
    // "Canvas".
    for (GameObject* r : roots_) {
      if (r->name != root_name) continue;
      GameObject* found = r->FindChild(name.substr(slash + 1));
      if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
  }
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

size_t Scene::object_count() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed_; }));
}

void Scene::KeepAcrossLoads(GameObject* root) {
  if (!root || root->destroyed_) return;
  // Only the topmost object's kept_ counts, as kept() climbs to the root to read it, so a child
  // has to become a root first.
  if (root->parent_) root->SetParent(nullptr, true);
  root->kept_ = true;
}

bool Scene::kept(const GameObject* object) const {
  while (object && object->parent_) object = object->parent_;
  return object && object->kept_;
}

void Scene::start_pending() {
  // Start runs once, before the first Update of a component that is active; components added
  // during this frame's updates start next frame.
  const size_t n = unstarted_.size();
  bool any = false;
  // Start may add components and make the vector reallocate, so the loop goes by index up to the
  // old size; iterators would dangle. Components that are not active stay listed and are tried
  // again on the next call.
  for (size_t i = 0; i < n; ++i) {
    Component* c = unstarted_[i];
    if (!c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      any = true;
      if (c->hooks_ & kHookStart) c->Start();
    }
  }
  if (any) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

// Starts nothing itself: a component gets no FixedUpdate until start_pending, called from
// run_update, has started it.
void Scene::run_fixed_update() {
  const size_t n = fixed_updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = fixed_updaters_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
  }
}

void Scene::run_update() {
  start_pending();
  const size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Scene::reclaim_destroyed() {
  // OnDestroy may destroy more objects; keep going until nothing new is doomed.
  // Each round takes its objects together with their components, so an object doomed by an
  // OnDestroy of this round is freed only after its own components have had theirs.
  while (!doomed_components_.empty() || !doomed_.empty()) {
    // The queues are emptied before any hook runs, so whatever an OnDestroy dooms lands in fresh
    // lists and is handled in the next round.
    auto comps = std::move(doomed_components_);
    doomed_components_.clear();
    auto objs = std::move(doomed_);
    doomed_.clear();
    for (Component* c : comps) {
      engine_.cancel_scheduled(c);
      c->OnDestroy();
    }
    auto gone = [](const Component* c) { return c->destroyed_; };
    std::erase_if(components_, gone);
    std::erase_if(unstarted_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(fixed_updaters_, gone);
    // Components of a living object are freed one by one here; those of a destroyed object go with
    // it. This must come before the objects are erased below, because it reads each component's
    // owner.
    for (Component* c : comps) {
      GameObject* owner = c->object_;
      if (!owner->destroyed_) {
        auto& list = owner->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
      }
    }
    if (!objs.empty()) {
      std::sort(objs.begin(), objs.end());
      objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                    [&](const auto& o) { return std::binary_search(objs.begin(), objs.end(), o.get()); }),
                     objects_.end());
    }
  }
}

void Scene::unload_all_but_kept() {
  // Works on a copy, since Destroy detaches each root and can change roots_ during the loop.
  const auto roots = roots_;
  for (GameObject* r : roots)
    if (!r->kept_) Destroy(r);
  reclaim_destroyed();
}

}  // namespace platform
