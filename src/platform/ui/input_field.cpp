/*
 * Edits a string held in text_ with a caret counted in code points, converting the caret to byte
 * offsets when it inserts or erases. Typing and deleting end in changed(), which refreshes the
 * display before it notifies; programmatic writes go through SetTextWithoutNotify, with set_text
 * adding the notification. The edits rely on the caret staying between 0 and the code point count.
 * Each layout pass copies text_ to the Text again and places a caret image by caret_x, the same
 * measurement that turns a click into a caret position.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace platform {

std::string InputField::limited(std::string_view t) const {
  std::string clean = utf8::sanitize(t);
  if (characterLimit > 0) clean = std::string(utf8::prefix(clean, static_cast<size_t>(characterLimit)));
  return clean;
}

void InputField::SetTextWithoutNotify(std::string_view t) {
  text_ = limited(t);
  // A shorter text pulls the caret back to its end; otherwise the caret keeps its index.
  caret_ = std::min(caret_, utf8::length(text_));
  show();
}

void InputField::show() {
  if (textComponent) textComponent->text = text_;
  // An empty field also hides its placeholder while focused.
  if (placeholder) placeholder->SetActive(text_.empty() && !focused_);
}

void InputField::set_text(std::string_view t) {
  const std::string before = text_;
  SetTextWithoutNotify(t);
  // Compares the stored result, so a text that the limit cuts back to the old value stays silent.
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::set_caret_position(size_t cp) { caret_ = std::min(cp, utf8::length(text_)); }

void InputField::changed() {
  show();
  onValueChanged.Invoke(text_);
}

void InputField::Start() {
  if (textComponent) {
    textComponent->richText = false;
    // caret_x measures the text as a single line, so wrapping would put the caret in the wrong
    // place.
    textComponent->wrap = false;
  }
  show();
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  engine().input().set_focus(this);
  show();
}

void InputField::DeactivateInputField() {
  if (engine().input().focus() == this) engine().input().set_focus(nullptr);
  else if (focused_) OnFocusLost();
}

void InputField::OnFocusLost() {
  if (!focused_) return;
  // Cleared before the callback, so an onEndEdit handler that ends the edit again meets the guard
  // above and does not notify twice.
  focused_ = false;
  show();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEvent& e) {
  if (!IsInteractable()) return;
  // The caret goes to the code point boundary nearest to the click.
  Ui& ui = engine().ui();
  size_t best = utf8::length(text_);
  if (textComponent) {
    if (auto box = ui.canvas_box(&textComponent->gameObject())) {
      const float x = e.canvas_pos.x - box->min.x;
      float best_d = INFINITY;
      // Runs through n inclusive, so the end of the text is a candidate. With boundaries at 0, 6
      // and 12 units, a click at 8 gives distances 8, 2 and 4 and picks index 1.
      for (size_t i = 0, n = utf8::length(text_); i <= n; ++i) {
        const float d = std::abs(caret_x(ui, i) - x);
        if (d < best_d) {
          best_d = d;
          best = i;
        }
      }
    }
  }
  caret_ = best;
  ActivateInputField();
}

void InputField::OnTextInput(std::string_view utf8_text) {
  if (!focused_ || !IsInteractable()) return;
  std::string add = utf8::sanitize(utf8_text);
  if (characterLimit > 0) {
    const size_t have = utf8::length(text_);
    // The comparison keeps the unsigned subtraction from wrapping when the text already exceeds a
    // limit lowered later. With limit 10 and 8 present, room is 2, so the rest of a longer input
    // is dropped.
    const size_t room = have >= static_cast<size_t>(characterLimit) ? 0 : static_cast<size_t>(characterLimit) - have;
    add = std::string(utf8::prefix(add, room));
  }
  if (add.empty()) return;
  text_.insert(utf8::offset_of(text_, caret_), add);
  caret_ += utf8::length(add);
  changed();
}

void InputField::OnKeyInput(Key key) {
  if (!focused_) return;
  const size_t n = utf8::length(text_);
  switch (key) {
    case Key::Backspace:
      if (caret_ > 0 && IsInteractable()) {
        // Two byte offsets bracket one code point: in "aé" with the caret at 2 they are 1 and 3,
        // so both bytes of the é go.
        const size_t from = utf8::offset_of(text_, caret_ - 1), to = utf8::offset_of(text_, caret_);
        text_.erase(from, to - from);
        // Moved before changed(), so listeners see a caret that fits the new text.
        --caret_;
        changed();
      }
      break;
    case Key::Delete:
      if (caret_ < n && IsInteractable()) {
        const size_t from = utf8::offset_of(text_, caret_), to = utf8::offset_of(text_, caret_ + 1);
        text_.erase(from, to - from);
        changed();
      }
      break;
    case Key::Left: if (caret_ > 0) --caret_; break;
    case Key::Right: if (caret_ < n) ++caret_; break;
    case Key::Home: caret_ = 0; break;
    case Key::End: caret_ = n; break;
    case Key::Enter: DeactivateInputField(); break;
    default: break;
  }
}

float InputField::caret_x(Ui& ui, size_t cp) const {
  if (!textComponent) return 0;
  const Text& t = *textComponent;
  const float s = ui.scale();
  const float px = t.fontSize * s;
  // Measured at the on-screen pixel size, then divided by the scale to return to canvas units.
  const float full = ui.measurer().width(text_, px, t.bold) / s;
  const float before = ui.measurer().width(utf8::prefix(text_, cp), px, t.bold) / s;
  float start = 0;
  if (auto p = ui.placement(&t.gameObject())) {
    // The start depends on the full width, not the prefix: an 80-unit text centred in 200 starts
    // at 60, and a 30-unit prefix puts the caret at 90.
    if (t.alignment == HAlign::Center) start = (p->size.x - full) / 2;
    else if (t.alignment == HAlign::Right) start = p->size.x - full;
  }
  return start + before;
}

void InputField::layout_before_children(Ui& ui) {
  show();
  if (!textComponent) return;
  GameObject& host = textComponent->gameObject();
  if (!caret_object_) {
    GameObject* c = ui::create(&host, "Caret");
    auto* img = c->AddComponent<Image>();
    img->raycastTarget = false;
    caret_object_ = c;
  }
  GameObject* c = caret_object_.get();
  // Unscaled time keeps the caret blinking in a paused game, on for the first half of each second.
  const bool blink_on = std::fmod(engine().time.unscaledTime, 1.0) < 0.5;
  c->SetActive(focused_ && blink_on);
  auto* rt = c->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0.5f};
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {caret_x(ui, caret_), 0};
  rt->sizeDelta = {caretWidth, textComponent->fontSize * 1.2f};
  c->GetComponent<Image>()->color = caretColor;
}

}  // namespace platform
