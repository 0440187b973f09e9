// A drop-down: shows the chosen option's label (and sprite) and, when clicked, opens a list of
// all options above everything else. Choosing an item sets the value and closes the list; a click
// anywhere outside the list closes it too. The list lives on its own top canvas while open.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/selectable.h"

namespace platform {

class Text;
class Image;

struct DropdownOption {
  std::string text;    // rich text
  std::string sprite;  // optional
};

class Dropdown : public Selectable {
 public:
  static constexpr int kListSortOrder = 30000;

  std::vector<DropdownOption> options;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  UiEvent<int> onValueChanged;

  // Look of the list.
  float itemHeight = 22;
  float maxListHeight = 160;
  float itemFontSize = 11;
  std::string listSprite;
  std::string itemSprite;
  Color listColor{0.12f, 0.13f, 0.11f, 1.0f};  // opaque: the fields below must not show through
  Color itemColor{1, 1, 1, 0};
  Color selectedItemColor{1, 1, 1, 0.12f};
  Color itemTextColor{1, 1, 1, 1};

  int value() const { return value_; }
  void set_value(int v);  // clamped to the options; notifies on a change
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the current option on the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list's root (a canvas; items are "Content/Item <i>"), or nullptr.
  GameObject* list() const { return list_.get(); }

  bool takes_drags() const override { return false; }
  void Start() override;
  void OnDestroy() override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  friend class DropdownListWatch;
  void choose(int index);
  int clamp_value(int v) const;
  int value_ = 0;
  Ref<GameObject> list_;
};

}  // namespace platform
