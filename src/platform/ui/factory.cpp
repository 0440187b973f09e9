/*
 * Assembles ready-made widgets from objects and components. The builders stack on each other:
 * widget makes a sized object, make_image and make_text add a graphic to it, and the larger
 * builders combine these, overriding default sizes and colours as they go. Parts are created first
 * and then linked to the main component, which is returned as a plain pointer to a component on
 * the new object. Starting values are set without notifying, so building a widget raises no change
 * event.
 */
#include "platform/ui/factory.h"

namespace platform::ui {
namespace {

// Sets just the size; anchors and position stay as create leaves them, which is why the builders
// below adjust the rect of their parts afterwards.
GameObject* widget(GameObject* parent, std::string name, Vec2 size) {
  GameObject* o = create(parent, std::move(name));
  rect(o)->sizeDelta = size;
  return o;
}

// Text that fills its parent: stretch replaces the fixed 160 by 30 from make_text. Callers needing
// a smaller area, such as the drop-down's caption, set the rect again.
Text* label(GameObject* parent, std::string name, std::string text, HAlign align) {
  Text* t = make_text(parent, std::move(name), std::move(text));
  rect(&t->gameObject())->stretch();
  t->alignment = align;
  t->verticalAlignment = VAlign::Middle;
  return t;
}

const Color kFrame{0.2f, 0.22f, 0.19f, 1};
const Color kField{0.08f, 0.09f, 0.08f, 1};
const Color kAccent{1.0f, 0.8f, 0.44f, 1};

}  // namespace

// An empty sprite is allowed and draws as a plain rectangle in the given colour; the builders
// below use this for their backgrounds.
Image* make_image(GameObject* parent, std::string name, std::string sprite, Color color) {
  GameObject* o = widget(parent, std::move(name), {100, 100});
  auto* img = o->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->color = color;
  return img;
}

Text* make_text(GameObject* parent, std::string name, std::string text, float size) {
  GameObject* o = widget(parent, std::move(name), {160, 30});
  auto* t = o->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  return t;
}

Button* make_button(GameObject* parent, std::string name, std::string text, std::string sprite) {
  Image* img = make_image(parent, std::move(name), std::move(sprite), kFrame);
  GameObject* o = &img->gameObject();
  rect(o)->sizeDelta = {160, 30};
  auto* b = o->AddComponent<Button>();
  // Without a sprite the button keeps the kFrame rectangle and the Button's own default state
  // colours.
  if (!img->sprite.empty()) {
    // A button picture carries its own look, and its states are pictures beside it
    // ("ui/button_highlight", "_pressed", "_disabled") where the artist drew them.
    img->type = Image::Type::Sliced;
    // White replaces kFrame, which would darken the artwork.
    img->color = {1, 1, 1, 1};
    b->highlightedSprite = img->sprite + "_highlight";
    b->pressedSprite = img->sprite + "_pressed";
    b->disabledSprite = img->sprite + "_disabled";
    b->highlightedColor = {1, 1, 1, 1};
    b->pressedColor = {0.92f, 0.92f, 0.92f, 1};
    b->disabledColor = {0.85f, 0.85f, 0.85f, 0.7f};
  }
  // The label covers the whole button, so it must not take the pointer from the image under it.
  label(o, "Text", std::move(text), HAlign::Center)->raycastTarget = false;
  return b;
}

Slider* make_slider(GameObject* parent, std::string name, float min, float max, float value) {
  GameObject* o = widget(parent, std::move(name), {160, 16});
  Image* bg = make_image(o, "Background", "", kField);
  // Insets of 4 at top and bottom leave a bar 8 high in the 16 high slider. The fill area uses the
  // same insets, so the two line up.
  rect(&bg->gameObject())->stretch(0, 4, 0, 4);
  GameObject* fill_area = create(o, "Fill Area");
  rect(fill_area)->stretch(0, 4, 0, 4);
  Image* fill = make_image(fill_area, "Fill", "", kAccent);
  // A sizeDelta of zero leaves the fill's size to its anchors alone, replacing the 100 by 100
  // default of make_image.
  rect(&fill->gameObject())->sizeDelta = {0, 0};
  fill->raycastTarget = false;
  GameObject* handle_area = create(o, "Handle Slide Area");
  rect(handle_area)->stretch();
  Image* handle = make_image(handle_area, "Handle", "", Color{0.9f, 0.89f, 0.85f, 1});
  // Fixed width of 10; the height comes from the anchors.
  rect(&handle->gameObject())->sizeDelta = {10, 0};
  auto* s = o->AddComponent<Slider>();
  s->set_target_graphic(handle);
  s->fillRect = &fill->gameObject();
  s->handleRect = &handle->gameObject();
  s->minValue = min;
  s->maxValue = max;
  // Comes after the range and the part rects, so the value is applied to a slider that is fully
  // set up.
  s->SetValueWithoutNotify(value);
  return s;
}

Toggle* make_toggle(GameObject* parent, std::string name, std::string text, bool on) {
  GameObject* o = widget(parent, std::move(name), {160, 20});
  Image* box = make_image(o, "Background", "", kField);
  rect(&box->gameObject())->anchor_at({0, 0.5f}, {0, 0}, {20, 20});
  Image* check = make_image(&box->gameObject(), "Checkmark", "", kAccent);
  rect(&check->gameObject())->stretch(4, 4, 4, 4);
  check->raycastTarget = false;
  Text* t = make_text(o, "Label", std::move(text));
  // The box is 20 wide, so the label starts after a gap of 6.
  rect(&t->gameObject())->stretch(26, 0, 0, 0);
  t->verticalAlignment = VAlign::Middle;
  // The toggle's hit area is its whole rect, label included.
  o->AddComponent<Image>()->color = {0, 0, 0, 0};
  auto* tg = o->AddComponent<Toggle>();
  tg->set_target_graphic(box);
  tg->graphic = &check->gameObject();
  tg->SetIsOnWithoutNotify(on);
  return tg;
}

Dropdown* make_dropdown(GameObject* parent, std::string name, std::vector<DropdownOption> options) {
  Image* bg = make_image(parent, std::move(name), "", kFrame);
  GameObject* o = &bg->gameObject();
  rect(o)->sizeDelta = {160, 24};
  Image* icon = make_image(o, "Icon");
  rect(&icon->gameObject())->anchor_at({0, 0.5f}, {4, 0}, {18, 18});
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  Text* caption = label(o, "Label", "", HAlign::Left);
  // The 20 kept free on the right holds the arrow, which is 14 wide and sits 4 from the edge.
  rect(&caption->gameObject())->stretch(6, 0, 20, 0);
  caption->wrap = false;
  Text* arrow = label(o, "Arrow", "v", HAlign::Center);
  rect(&arrow->gameObject())->anchor_at({1, 0.5f}, {-4, 0}, {14, 20});
  auto* d = o->AddComponent<Dropdown>();
  d->options = std::move(options);
  d->captionText = caption;
  d->captionImage = icon;
  // Needed because options was assigned directly: it puts the first option on the caption, or
  // blanks it when there are none, and disables the icon when there is no sprite.
  d->RefreshShownValue();
  return d;
}

InputField* make_input_field(GameObject* parent, std::string name, std::string placeholder) {
  Image* bg = make_image(parent, std::move(name), "", kField);
  GameObject* o = &bg->gameObject();
  rect(o)->sizeDelta = {160, 26};
  GameObject* area = create(o, "Text Area");
  // Insets of 6 at the sides and 2 at top and bottom leave 22 of the 26 height. Placeholder and
  // typed text both fill this area, so they start at the same place.
  rect(area)->stretch(6, 2, 6, 2);
  Text* ph = label(area, "Placeholder", std::move(placeholder), HAlign::Left);
  ph->color = {0.6f, 0.6f, 0.6f, 1};
  ph->wrap = false;
  Text* t = label(area, "Text", "", HAlign::Left);
  t->wrap = false;
  // Typed markup must appear as the characters entered instead of changing the text's look.
  t->richText = false;
  auto* f = o->AddComponent<InputField>();
  f->textComponent = t;
  f->placeholder = &ph->gameObject();
  return f;
}

ScrollRect* make_scroll_view(GameObject* parent, std::string name, bool list) {
  Image* bg = make_image(parent, std::move(name), "", kField);
  GameObject* o = &bg->gameObject();
  rect(o)->sizeDelta = {200, 200};
  // Cuts off content that reaches beyond the view.
  o->AddComponent<RectMask>();
  GameObject* content = create(o, "Content");
  auto* crt = rect(content);
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  // The content starts with no height. With list the LayoutGroup sizes it to its children;
  // otherwise the caller has to set the height.
  crt->sizeDelta = {0, 0};
  if (list) content->AddComponent<LayoutGroup>()->fit_content = true;
  auto* s = o->AddComponent<ScrollRect>();
  s->content = content;
  return s;
}

}  // namespace platform::ui
