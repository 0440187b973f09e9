// A one-line text input. A click focuses it (the Input service then reports that text input is
// wanted, so the backend opens the on-screen keyboard or starts text events); typed UTF-8 text is
// inserted at the caret, which moves by code point; Backspace and Delete remove a whole code point;
// Enter or a press elsewhere ends the edit. The text is shown as typed (no rich-text tags).
#pragma once

#include <string>

#include "platform/ui/selectable.h"

namespace platform {

class Text;

class InputField : public Selectable, public KeyboardFocus, public LayoutClient {
 public:
  Ref<Text> textComponent;
  Ref<GameObject> placeholder;  // shown while the text is empty
  int characterLimit = 0;       // code points; 0: no limit
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  Color caretColor{1, 1, 1, 1};
  float caretWidth = 1.5f;  // canvas units

  const std::string& text() const { return text_; }
  void set_text(std::string_view t);  // cut to the limit; notifies on a change
  void SetTextWithoutNotify(std::string_view t);
  size_t caret_position() const { return caret_; }  // code points from the start
  void set_caret_position(size_t cp);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  bool takes_drags() const override { return false; }
  void Start() override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnTextInput(std::string_view utf8) override;
  void OnKeyInput(Key key) override;
  void OnFocusLost() override;
  void layout_before_children(Ui& ui) override;

 private:
  std::string limited(std::string_view t) const;
  void changed();
  void show();  // the text and the placeholder as they stand
  float caret_x(Ui& ui, size_t cp) const;  // canvas units from the text rect's left edge
  std::string text_;
  size_t caret_ = 0;
  bool focused_ = false;
  Ref<GameObject> caret_object_;
};

}  // namespace platform
