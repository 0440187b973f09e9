/*
 * Works out a widget's look and its response to the pointer from state read at the moment of
 * asking. Tint and sprite come from the interactable check, the recorded press and the input's
 * hovered object, in that order of priority, so no refresh is needed when an ancestor CanvasGroup
 * changes. A Graphic reaches its Selectable through the back reference that set_target_graphic
 * keeps in it. A toggle that turns on tells its group, which turns the others off again through
 * their own SetIsOn.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

namespace platform {

void Selectable::Awake() {
  if (!target_) set_target_graphic(gameObject().GetComponent<Graphic>());
}

void Selectable::OnDestroy() {
  if (target_) target_->tint_source_.reset();
}

void Selectable::set_target_graphic(Graphic* g) {
  // The old graphic is let go only if it still refers to this widget, since another Selectable may
  // have claimed it since.
  if (target_ && target_->tint_source_ == this) target_->tint_source_.reset();
  target_ = g;
  if (g) g->tint_source_ = this;
}

bool Selectable::IsInteractable() const { return interactable && !ui::interaction_blocked(&gameObject()); }

bool Selectable::pressed() const {
  // A release the widget never saw (it was hidden meanwhile) must not leave it looking pressed.
  return pressed_ && engine().input().pointer_held(press_pointer_);
}

bool Selectable::hovered() const { return engine().input().hovered() == &gameObject(); }

Color Selectable::current_tint() const {
  if (!IsInteractable()) return disabledColor;
  if (pressed()) return pressedColor;
  return hovered() ? highlightedColor : normalColor;
}

const std::string& Selectable::current_sprite(const std::string& own) const {
  const std::string* pick = &own;
  if (!IsInteractable()) pick = &disabledSprite;
  else if (pressed()) pick = &pressedSprite;
  else if (hovered()) pick = &highlightedSprite;
  if (pick->empty() || pick == &own) return own;
  const Vec2 size = engine().ui().sprite_size(*pick);
  return size.x > 0 && size.y > 0 ? *pick : own;
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  // A press on a blocked widget is stored as not pressed, so it does not light up if interaction
  // returns while the pointer is still held.
  pressed_ = IsInteractable();
  press_pointer_ = e.pointer_id;
}
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

Toggle* ToggleGroup::active_toggle() const {
  for (const auto& t : toggles_)
    if (t && t->isOn()) return t.get();
  return nullptr;
}

void ToggleGroup::add(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::remove(Toggle* t) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [t](const Ref<Toggle>& r) { return !r || r == t; }),
                 toggles_.end());
}

void ToggleGroup::turned_on(Toggle* t) {
  // Iterates over a copy, because SetIsOn runs listeners that may add toggles to the group or
  // remove them.
  const auto others = toggles_;
  for (const auto& o : others)
    if (o && o.get() != t && o->isOn()) o->SetIsOn(false);
}

void Toggle::Start() {
  if (graphic) graphic->SetActive(on_);
}

void Toggle::OnDestroy() {
  Selectable::OnDestroy();
  if (group_) group_->remove(this);
}

void Toggle::set_group(ToggleGroup* group) {
  if (group_) group_->remove(this);
  group_ = group;
  if (group) {
    group->add(this);
    if (on_) group->turned_on(this);
  }
}

void Toggle::SetIsOn(bool on) { apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { apply(on, false); }

void Toggle::apply(bool on, bool notify) {
  if (graphic) graphic->SetActive(on);
  // The check mark is set before this early return, so it is brought in line even when the value
  // stays the same.
  if (on == on_) return;
  on_ = on;
  // on_ is already true here, so listeners of the toggles being turned off find this one on. They
  // are notified before this toggle's own listeners.
  if (on && group_) group_->turned_on(this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  // In a group that must keep one on, clicking the one that is on changes nothing.
  if (on_ && group_ && !group_->allowSwitchOff) return;
  SetIsOn(!on_);
}

}  // namespace platform
