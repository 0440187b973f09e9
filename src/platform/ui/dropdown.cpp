/*
 * Shows the chosen option and, when clicked, builds a list of options on a canvas of its own,
 * which is destroyed again on closing. In the list, a clear blocker fills the canvas behind the
 * panel and turns outside clicks into Hide, while item buttons lead to choose, which closes the
 * list and sets the value. Because the list is not a child of the drop-down, a watcher on its root
 * removes it when its owner is destroyed or disabled.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace platform {

// Sits on the open list: closes it when the drop-down is gone or hidden, and when the blocker
// behind the list is clicked.
class DropdownListWatch : public Component {
 public:
  Ref<Dropdown> owner;
  void Update() override {
    if (!owner || !owner->isActiveAndEnabled()) scene().Destroy(&gameObject());
  }
};

namespace {

class Blocker : public Component {
 public:
  Ref<Dropdown> owner;
  // Asks for pointer events, so that clicks beside the panel arrive here.
  bool wants_pointer() const override { return true; }
  void OnPointerClick(const PointerEvent&) override {
    if (owner) owner->Hide();
  }
};

}  // namespace

// With three options, 7 becomes 2 and -1 becomes 0. The empty case is handled apart because
// std::clamp must not get an upper bound of -1 below its lower bound of 0.
int Dropdown::clamp_value(int v) const {
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::set_value(int v) {
  v = clamp_value(v);
  if (v == value_) {
    // The same index may now stand for a changed option, so the caption is redrawn, but listeners
    // are not told.
    RefreshShownValue();
    return;
  }
  // Stored before the listeners run, so value() already gives them the new index.
  value_ = v;
  RefreshShownValue();
  onValueChanged.Invoke(v);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value_ = clamp_value(v);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, ""});
  RefreshShownValue();
}

// Resets the value to 0 without notifying listeners.
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // Clamped again because options is public and may have shrunk since value_ was set; value_
  // itself is left as it is.
  const DropdownOption* o = options.empty() ? nullptr : &options[static_cast<size_t>(clamp_value(value_))];
  if (captionText) captionText->text = o ? o->text : "";
  if (captionImage) {
    captionImage->sprite = o ? o->sprite : "";
    // An enabled Image without a sprite would draw a plain rectangle, so it is switched off.
    captionImage->enabled = o && !o->sprite.empty();
  }
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDestroy() {
  Selectable::OnDestroy();
  Hide();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  if (IsExpanded()) Hide();
  else Show();
}

void Dropdown::Hide() {
  if (list_) scene().Destroy(list_.get());
  // Makes IsExpanded false at once, so a repeated Hide does nothing and Show can build a new list.
  list_.reset();
}

void Dropdown::choose(int index) {
  // Closed first, so a listener called by set_value finds the list shut and may open it again.
  Hide();
  set_value(index);
}

void Dropdown::Show() {
  // A second list would overwrite list_ and leave the first without an owner to hide it.
  if (IsExpanded() || options.empty()) return;
  Ui& ui = engine().ui();
  // Brings the layout up to date, as the list's position and width are taken from the drop-down's
  // box.
  ui.layout();
  const auto own = ui.canvas_box(&gameObject());
  if (!own) return;

  GameObject* root = ui.create_canvas("Dropdown List", kListSortOrder);
  list_ = root;
  root->AddComponent<DropdownListWatch>()->owner = this;

  GameObject* blocker = ui::create(root, "Blocker");
  ui::rect(blocker)->stretch();
  // Alpha 0 draws nothing, yet the Image still gives the blocker an area that can be clicked.
  blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
  blocker->AddComponent<Blocker>()->owner = this;

  const float full = itemHeight * static_cast<float>(options.size());
  // Ten items of 22 need 220, so with the default limit the panel is 160 high and scrolls.
  const float h = std::min(full, maxListHeight);
  // Below the drop-down when it fits, else above it.
  const float top = own->min.y - h >= 0 ? own->min.y : std::min(own->max.y + h, ui.canvas_size().y);
  GameObject* panel = ui::create(root, "List");
  auto* prt = ui::rect(panel);
  // Anchored to the canvas's bottom left and placed by its top left corner, so top is the panel's
  // upper edge. With h = 160 and a drop-down from y 100 to 124, there is no room below, so top is
  // 284, or the canvas height if that is less.
  prt->anchorMin = prt->anchorMax = {0, 0};
  prt->pivot = {0, 1};
  prt->anchoredPosition = {own->min.x, top};
  prt->sizeDelta = {own->width(), h};
  auto* bg = panel->AddComponent<Image>();
  bg->sprite = listSprite;
  bg->color = listColor;
  if (!listSprite.empty()) bg->type = Image::Type::Sliced;
  panel->AddComponent<RectMask>();
  auto* scroll = panel->AddComponent<ScrollRect>();

  GameObject* content = ui::create(panel, "Content");
  auto* crt = ui::rect(content);
  // Hangs from the panel's top edge at full width; its height is that of all items, and the mask
  // above cuts off what does not fit.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, full};
  scroll->content = content;

  const float pad = 4;
  for (size_t i = 0; i < options.size(); ++i) {
    const DropdownOption& o = options[i];
    GameObject* item = ui::create(content, "Item " + std::to_string(i));
    auto* irt = ui::rect(item);
    irt->anchorMin = {0, 1};
    irt->anchorMax = {1, 1};
    irt->pivot = {0.5f, 1};
    irt->sizeDelta = {0, itemHeight};
    // Item tops go down from the content's top: item 3 sits at -66 with the default height.
    irt->anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
    auto* img = item->AddComponent<Image>();
    img->sprite = itemSprite;
    img->color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
    auto* button = item->AddComponent<Button>();
    // The callback holds a Ref instead of a bare this, so a click after the drop-down is destroyed
    // does nothing.
    Ref<Dropdown> self(this);
    const int index = static_cast<int>(i);
    button->onClick.AddListener([self, index] {
      if (self) self->choose(index);
    });
    float left = pad;
    if (!o.sprite.empty()) {
      GameObject* icon = ui::create(item, "Icon");
      auto* icrt = ui::rect(icon);
      icrt->anchorMin = {0, 0};
      icrt->anchorMax = {0, 1};
      icrt->pivot = {0, 0.5f};
      // With a height of 22 and padding of 4, the icon box is 14 by 14: the negative height is
      // taken off the stretched anchors.
      icrt->sizeDelta = {itemHeight - 2 * pad, -2 * pad};
      icrt->anchoredPosition = {pad, 0};
      auto* ic = icon->AddComponent<Image>();
      ic->sprite = o.sprite;
      ic->preserveAspect = true;
      ic->raycastTarget = false;
      // The label then starts at 4 + 18 = 22: the icon ends at 18 and a gap of 4 follows.
      left += itemHeight - pad;
    }
    GameObject* label = ui::create(item, "Label");
    ui::rect(label)->stretch(left, 0, pad, 0);
    auto* t = label->AddComponent<Text>();
    t->text = o.text;
    t->fontSize = itemFontSize;
    t->color = itemTextColor;
    t->verticalAlignment = VAlign::Middle;
    t->wrap = false;
  }
  // Open on the chosen item when the list scrolls.
  if (full > h && options.size() > 1) {
    // The new objects need a layout pass before the scroll position can be worked out from their
    // sizes.
    ui.layout();
    // 1 is the top and 0 the bottom: item 5 of 11 options gives 1 - 5/10 = 0.5. The check for more
    // than one option avoids dividing by zero.
    scroll->set_verticalNormalizedPosition(1.0f - static_cast<float>(value_) / static_cast<float>(options.size() - 1));
  }
}

}  // namespace platform
