// Builders of common widgets with their usual parts, for panel templates and tests. Each returns
// the main component; its object is named `name` under `parent`, anchored at the parent's centre
// with a default size (set the RectTransform afterwards). Parts are named children, so
// ui::find and FindChild reach them: a button's label is "<name>/Text".
#pragma once

#include <string>
#include <vector>

#include "platform/ui/animator.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace platform::ui {

Image* make_image(GameObject* parent, std::string name, std::string sprite = "", Color color = {});
Text* make_text(GameObject* parent, std::string name, std::string text, float size = 11);
// Image + Button; label child "Text" (centred).
Button* make_button(GameObject* parent, std::string name, std::string label, std::string sprite = "");
// Children "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
Slider* make_slider(GameObject* parent, std::string name, float min, float max, float value);
// Children "Background/Checkmark" and "Label".
Toggle* make_toggle(GameObject* parent, std::string name, std::string label, bool on);
// Children "Label" (caption) and "Icon" (caption sprite).
Dropdown* make_dropdown(GameObject* parent, std::string name, std::vector<DropdownOption> options);
// Children "Text Area/Placeholder" and "Text Area/Text".
InputField* make_input_field(GameObject* parent, std::string name, std::string placeholder);
// A clipping viewport with a "Content" child anchored at its top, stretched across; with
// `list` the content is a vertical LayoutGroup that fits its children.
ScrollRect* make_scroll_view(GameObject* parent, std::string name, bool list = true);

}  // namespace platform::ui
