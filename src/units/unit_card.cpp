/*
 * Shows a card beside a pressed unit and a range circle around it. show_warrior() gathers a
 * warrior's data and passes it to show_unit(), which fills the card, reveals both parts and calls
 * place(); Update() then repeats place() each frame until hide() clears the state. The card
 * belongs to the panel found or built by of(), but the circle is a map object held by the main
 * controller, so each use allows for its absence.
 */
#include "units/unit_card.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/render/scene_renderers.h"
#include "platform/ui/factory.h"
#include "platform/ui/ui.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "units/warrior.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr platform::Vec2 kCardSize{118, 34};
constexpr platform::Vec2 kCardOffset{14, 12};  // canvas units right of and above the unit
constexpr float kTopClear = 26;                 // the in-game interface's top bar, with a gap
constexpr const char* kRangeSprite = "markers/range_circle";

GameObject* range_circle() {
  MainScript* msc = Loader::msc.get();
  return msc ? msc->m_circle_distane_attack.get() : nullptr;
}

platform::SpriteRenderer* circle_sprite(GameObject& circle) {
  auto* sprite = circle.GetComponent<platform::SpriteRenderer>();
  // A circle without a sprite is dressed on first use; later calls reuse that sprite, and the
  // caller sets its size.
  if (!sprite) {
    sprite = circle.AddComponent<platform::SpriteRenderer>();
    sprite->sprite = kRangeSprite;
    sprite->sorting_layer = platform::sorting::kOverlay;
    sprite->color = platform::Color::rgb(0xFFCB70, 0.7f);
  }
  return sprite;
}

SquadeInformerPanelScripts* build_card(platform::Engine& engine) {
  GameObject* root = platform::ui::create(sim::interface_root(engine), "SquadeInformer");
  platform::ui::rect(root)->stretch();
  auto* panel = root->AddComponent<SquadeInformerPanelScripts>();

  platform::Image* back = platform::ui::make_image(root, "card", "ui/panel_plain", platform::Color::rgb(0x1E211B, 0.92f));
  back->type = platform::Image::Type::Sliced;
  // The card lies near the pressed unit, so its images let the pointer through.
  back->raycastTarget = false;
  GameObject* card = &back->gameObject();
  auto* rt = platform::ui::rect(card);
  // With anchors and pivot in the lower left, anchoredPosition is the card's lower left corner in
  // canvas units, the form place() computes.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->sizeDelta = kCardSize;

  platform::Image* portrait = platform::ui::make_image(card, "ic_squade");
  portrait->raycastTarget = false;
  portrait->preserveAspect = true;
  platform::ui::rect(&portrait->gameObject())->anchor_at({0, 0.5f}, {3, 0}, {28, 28});

  platform::Text* name = platform::ui::make_text(card, "t_Name_informer", "", 9);
  name->color = platform::Color::rgb(0xFFCB70);
  name->verticalAlignment = platform::VAlign::Middle;
  platform::ui::rect(&name->gameObject())->stretch(35, 2, 4, 2);

  panel->card = card;
  panel->ic_squade = portrait;
  panel->t_Name_informer = name;
  // Only this child is switched off; the root with the panel component stays active, so Update()
  // can run.
  card->SetActive(false);
  return panel;
}

}  // namespace

SquadeInformerPanelScripts& SquadeInformerPanelScripts::of(platform::Engine& engine) {
  if (auto* existing = engine.scene().FindObjectOfType<SquadeInformerPanelScripts>()) return *existing;
  return *build_card(engine);
}

void SquadeInformerPanelScripts::show_warrior(Warrior_Scripts& warrior) {
  const Groups_Scripts* group = Loader::msc ? Loader::msc->group(warrior.IdGroups) : nullptr;
  show_unit(warrior.gameObject(), "Warrior", warrior.IconNPC, group ? group->Name_Groups : std::string(),
            2 * warrior.RangeWeapon);
}

void SquadeInformerPanelScripts::show_unit(GameObject& unit, std::string tag, const AssetKey& portrait,
                                           const std::string& name, float range_diameter) {
  Informer = &unit;
  NowTag = std::move(tag);
  diameter = range_diameter;
  if (ic_squade) ic_squade->sprite = portrait;
  if (t_Name_informer) t_Name_informer->text = platform::upper(name, sim::language(engine()));
  if (card) card->SetActive(true);
  if (GameObject* circle = range_circle()) {
    circle_sprite(*circle)->size = {diameter, diameter};
    circle->SetActive(true);
  }
  // Positions both parts at once, before the next Update(), so they don't appear at the previous
  // unit's place.
  place();
}

void SquadeInformerPanelScripts::hide() {
  Informer.reset();
  NowTag.clear();
  if (card) card->SetActive(false);
  if (GameObject* circle = range_circle()) circle->SetActive(false);
}

void SquadeInformerPanelScripts::Update() {
  // NowTag marks a shown card, not Informer: a destroyed unit empties that reference, and the card
  // must still be hidden below.
  if (NowTag.empty()) return;
  if (!Informer || !Informer->activeInHierarchy()) {
    hide();
    return;
  }
  place();
}

void SquadeInformerPanelScripts::place() {
  if (!Informer) return;
  const platform::Vec2 at = Informer->position();
  if (card)
    if (auto* rt = platform::ui::rect(card.get())) {
      platform::Engine& e = engine();
      const platform::Vec2 unit = e.ui().screen_to_canvas(e.camera().world_to_screen(at));
      const platform::Vec2 canvas = e.ui().canvas_size();
      // On a canvas 400 high the limit is 374: a unit at y 340 gives 352 + 34 = 386, so the card
      // drops to 340 - 12 - 34 = 294.
      platform::Vec2 p = unit + kCardOffset;
      // Near the top the card would cover the interface's top bar (money, clock): it goes below
      // the unit there; near the sides it stays whole on the screen.
      if (p.y + kCardSize.y > canvas.y - kTopClear) p.y = unit.y - kCardOffset.y - kCardSize.y;
      // The inner max keeps the upper bound from falling below 0 on a canvas narrower than the
      // card, as std::clamp requires ordered bounds.
      p.x = std::clamp(p.x, 0.0f, std::max(0.0f, canvas.x - kCardSize.x));
      p.y = std::clamp(p.y, 0.0f, std::max(0.0f, canvas.y - kTopClear - kCardSize.y));
      rt->anchoredPosition = p;
    }
  if (GameObject* circle = range_circle()) circle->set_position(at);
}

}  // namespace karvell
