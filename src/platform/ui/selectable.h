// Widgets the player presses: the shared Selectable base (interactable flag, pressed and disabled
// tints of its target graphic), Button, Toggle and ToggleGroup.
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/ui/event.h"
#include "platform/ui/ui.h"

namespace platform {

class Selectable : public Component, public PointerTraits {
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  // Under the mouse; above 1 lightens (the drawn colour is clamped).
  Color highlightedColor{1.3f, 1.3f, 1.3f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Pictures the target image shows in a state instead of its own; empty keeps its own. A picture
  // the drawing backend does not know is never swapped in.
  std::string highlightedSprite, pressedSprite, disabledSprite;

  // The graphic tinted by the state; the Graphic on the same object unless set.
  void set_target_graphic(Graphic* g);
  Graphic* target_graphic() const { return target_.get(); }

  // The own flag and every CanvasGroup above allow interaction.
  bool IsInteractable() const;
  // Held down by the pointer that pressed it (and not dragged away).
  bool pressed() const;
  // Under the mouse (see Input::hovered).
  bool hovered() const;
  Color current_tint() const;
  // The state's picture for a graphic whose own picture is `own`.
  const std::string& current_sprite(const std::string& own) const;

  bool wants_pointer() const override { return true; }
  void Awake() override;
  void OnDestroy() override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;

 protected:
  bool pressed_ = false;
  int press_pointer_ = 0;

 private:
  Ref<Graphic> target_;
};

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  // Drags that start on a button belong to whatever scrolls behind it.
  bool takes_drags() const override { return false; }
  void OnPointerClick(const PointerEvent&) override;
};

class Toggle;

// At most one toggle of the group is on; with allowSwitchOff false, exactly one once any is on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }
  Toggle* active_toggle() const;

 private:
  friend class Toggle;
  void add(Toggle* t);
  void remove(Toggle* t);
  void turned_on(Toggle* t);
  std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  // Shown while on (the check mark).
  Ref<GameObject> graphic;

  bool isOn() const { return on_; }
  void SetIsOn(bool on);  // notifies when it changes
  void SetIsOnWithoutNotify(bool on);
  void set_group(ToggleGroup* group);
  ToggleGroup* group() const { return group_.get(); }

  bool takes_drags() const override { return false; }
  void Start() override;
  void OnDestroy() override;
  void OnPointerClick(const PointerEvent&) override;

 private:
  void apply(bool on, bool notify);
  bool on_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace platform
