/*
 * Builds the drop-down command console of the game window and runs the lines typed into it.
 * attach_window_console creates the widgets under a root that outlives scene loads, hands them to
 * the component and leaves the panel hidden until F2 toggles it. Enter in the input field passes
 * the line to run, which sends it to the Console made in Awake, collects what was printed and
 * redraws the output text from a bounded list of lines.
 */
#include "console/window_console.h"

#include <sstream>

#include "console/console.h"
#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/widgets.h"

namespace karvell {

using platform::GameObject;

void DevConsole_Scripts::Awake() { console_ = std::make_unique<Console>(engine()); }

void DevConsole_Scripts::toggle() {
  if (!panel) return;
  panel->SetActive(!panel->activeSelf());
  if (field) {
    // The focus follows the visibility, so typing can start as soon as the panel opens and a
    // hidden field takes no keys.
    if (panel->activeSelf()) field->ActivateInputField();
    else field->DeactivateInputField();
  }
}

void DevConsole_Scripts::Update() {
  if (engine().input().key_pressed(platform::Key::F2)) toggle();
}

void DevConsole_Scripts::run(const std::string& line) {
  if (line.empty()) return;
  // Two streams keep answers and errors apart, so that error lines can be marked with "! ". The
  // errors are therefore listed after all normal output, whatever the order they were written in.
  std::ostringstream out, err;
  lines_.push_back("> " + line);
  // The console is drawn over the top of the screen; a command's taps (press, choose) must
  // reach the widgets under it, as they do in the headless runner, so it lets them through
  // while the command runs.
  auto* group = panel ? panel->GetComponent<platform::CanvasGroup>() : nullptr;
  if (group) group->blocksRaycasts = false;
  console_->run_line(line, out, err);
  if (group) group->blocksRaycasts = true;
  auto add = [this](const std::string& text, const std::string& prefix) {
    std::istringstream s(text);
    // getline drops the line ends: "a\nb\n" adds two lines, and an empty stream adds none.
    for (std::string l; std::getline(s, l);) lines_.push_back(prefix + l);
  };
  add(out.str(), "");
  add(err.str(), "! ");
  while (lines_.size() > kLines) lines_.pop_front();
  show_lines();
}

void DevConsole_Scripts::show_lines() {
  if (!output) return;
  std::string text;
  for (const std::string& l : lines_) text += l + "\n";
  output->text = text;
}

DevConsole_Scripts* attach_window_console(platform::Engine& engine) {
  platform::Scene& scene = engine.scene();
  GameObject* root = scene.Create("DevConsole");
  root->AddComponent<platform::RectTransform>()->stretch();
  root->AddComponent<platform::Canvas>()->sort_order = 2000;
  scene.KeepAcrossLoads(root);
  auto* console = root->AddComponent<DevConsole_Scripts>();

  platform::Image* back = platform::ui::make_image(root, "panel", "ui/panel_plain", platform::Color::rgb(0x1E211B, 0.92f));
  GameObject* panel = &back->gameObject();
  auto* rt = platform::ui::rect(panel);
  // Anchored to both top corners with the pivot on the top edge: a width delta of 0 means as wide
  // as the parent, and the panel hangs 230 down from the top.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {0, 230};
  panel->AddComponent<platform::CanvasGroup>();
  console->panel = panel;

  platform::Text* out = platform::ui::make_text(panel, "t_output", "", 9);
  platform::ui::rect(&out->gameObject())->stretch(8, 34, 8, 6);
  out->color = panel_kit::kText;
  // Markup in an answer is shown as plain characters instead of being applied.
  out->richText = false;
  out->verticalAlignment = platform::VAlign::Bottom;
  console->output = out;

  platform::InputField* field = platform::ui::make_input_field(panel, "field", "F2: command, Enter: run (help lists them)");
  auto* frt = platform::ui::rect(&field->gameObject());
  frt->anchorMin = {0, 0};
  frt->anchorMax = {1, 0};
  frt->pivot = {0.5f, 0};
  frt->anchoredPosition = {0, 6};
  // The width is relative to the panel, so -16 leaves 8 free on each side. The field takes the
  // strip from 6 to 30 above the bottom edge.
  frt->sizeDelta = {-16, 24};
  console->field = field;
  platform::Ref<DevConsole_Scripts> self = console;
  platform::Ref<platform::InputField> field_ref = field;
  platform::Engine* e = &engine;
  field->onEndEdit.AddListener([self, field_ref, e](const std::string& line) {
    // An edit also ends when the player presses elsewhere; only Enter runs the line.
    if (!self || !field_ref || !e->input().key_pressed(platform::Key::Enter)) return;
    self->run(line);
    // The field is emptied without a notification and focused again, so the next command can be
    // typed at once.
    field_ref->SetTextWithoutNotify("");
    field_ref->ActivateInputField();
  });
  panel->SetActive(false);
  return console;
}

}  // namespace karvell
