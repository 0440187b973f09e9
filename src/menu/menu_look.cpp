/*
 * Builds the widgets that the menu panels have in common and keeps their look and sound alike. The
 * builders wrap the platform's factories, place the rect and hand the widget back to the caller.
 * Both button builders run keep_known_states and then attach a listener that plays the click
 * before the caller's action. set_enabled and set_selected restyle a button afterwards, and the
 * latter runs keep_known_states again because it assigns a new state picture.
 */
#include "menu/menu_look.h"

#include "persistence/pref_keys.h"
#include <filesystem>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "world/content_store.h"

namespace karvell::menu_look {

using namespace platform;

Text* label(GameObject* parent, const std::string& name, const std::string& text, float size, Color color, Vec2 anchor,
            Vec2 offset, Vec2 box, HAlign h, VAlign v) {
  Text* t = ui::make_text(parent, name, text, size);
  t->color = color;
  t->alignment = h;
  t->verticalAlignment = v;
  ui::rect(&t->gameObject())->anchor_at(anchor, offset, box);
  return t;
}

Image* frame(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 offset, Vec2 box,
             Color color) {
  Image* i = ui::make_image(parent, name, sprite, color);
  i->type = Image::Type::Sliced;
  ui::rect(&i->gameObject())->anchor_at(anchor, offset, box);
  return i;
}

Button* button(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 box, Ref<Text>& text,
               std::function<void()> click, bool bold) {
  Button* b = panel_kit::labelled_button(parent, name, anchor, offset, box, text, bold);
  keep_known_states(b);
  Engine* engine = &parent->engine();
  // The listener keeps the engine pointer rather than the parent, so it does not depend on the
  // parent object at click time. An empty click is allowed: the button then only makes its sound.
  b->onClick.AddListener([engine, click = std::move(click)] {
    play_click(*engine);
    if (click) click();
  });
  return b;
}

Button* picture_button(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 offset,
                       Vec2 box, std::function<void()> click, const std::string& back) {
  Button* b = ui::make_button(parent, name, "", back);
  keep_known_states(b);
  ui::rect(&b->gameObject())->anchor_at(anchor, offset, box);
  if (auto* img = b->gameObject().GetComponent<Image>()) img->type = Image::Type::Sliced;
  Image* pic = ui::make_image(&b->gameObject(), "Icon", sprite);
  pic->preserveAspect = true;
  pic->raycastTarget = false;
  ui::rect(&pic->gameObject())->stretch(4, 4, 4, 4);
  Engine* engine = &parent->engine();
  b->onClick.AddListener([engine, click = std::move(click)] {
    play_click(*engine);
    if (click) click();
  });
  return b;
}

void keep_known_states(Button* b) {
  if (!b) return;
  const auto& dir = b->engine().assets().asset_dir();
  auto known = [&dir](const std::string& name) {
    std::error_code ec;
    // Either a .png or a .jpg of that name is enough. The error_code overload makes a failed disk
    // query count as absent instead of throwing, and an empty name is refused before the disk is
    // asked.
    return !name.empty() && (std::filesystem::exists(dir / (name + ".png"), ec) || std::filesystem::exists(dir / (name + ".jpg"), ec));
  };
  for (std::string* sprite : {&b->highlightedSprite, &b->pressedSprite, &b->disabledSprite})
    if (!known(*sprite)) sprite->clear();
}

void play_click(Engine& engine) {
  Scene& scene = engine.scene();
  // The first click creates the object and its source, and later clicks find both by name. The
  // volume is read from the preferences at every click, so a changed setting applies to the next
  // one; with nothing stored the source keeps the volume it has.
  GameObject* o = scene.Find("MenuSounds");
  if (!o) o = scene.Create("MenuSounds");
  auto* source = o->GetComponent<AudioSource>();
  if (!source) {
    source = o->AddComponent<AudioSource>();
    source->group = AudioGroup::Interface;
  }
  if (auto v = pref::stored_volumes(engine.prefs())) source->volume = v->intf;
  source->PlayOneShot("sfx/click");
}

void set_shown(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

void set_enabled(Button* b, bool enabled) {
  if (!b) return;
  b->interactable = enabled;
  // The label fades with the button, so a disabled button reads as one.
  if (GameObject* label = b->gameObject().FindChild("Text"))
    if (auto* t = label->GetComponent<Text>()) t->color.a = enabled ? 1.0f : 0.4f;
}

void set_selected(Button* b, bool selected) {
  if (!b) return;
  // The chosen one of a row of choices: it cannot be pressed again and stands out in amber.
  b->interactable = !selected;
  // A selected button is not interactable, so its look comes from the disabled state. Giving that
  // state the highlight picture and an untinted colour makes it look chosen instead of greyed out.
  // Both fields are set on either path, so deselecting undoes it.
  b->disabledSprite = selected ? "ui/button_highlight" : "ui/button_disabled";
  b->disabledColor = selected ? Color{1, 1, 1, 1} : Color{0.85f, 0.85f, 0.85f, 0.7f};
  keep_known_states(b);
  if (GameObject* label = b->gameObject().FindChild("Text"))
    if (auto* t = label->GetComponent<Text>()) t->color = selected ? kAmber : kText;
}

MenuFiles read_menu_files(Engine& engine) {
  const auto dir = engine.assets().content_dir();
  MenuFiles f;
  f.menu = {read_text_file(dir, "ru", "menu.txt"), read_text_file(dir, "en", "menu.txt")};
  f.names = {read_text_file(dir, "ru", "names.txt"), read_text_file(dir, "en", "names.txt")};
  return f;
}

}  // namespace karvell::menu_look
