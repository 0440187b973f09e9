/*
 * Gives the panels one shared way to reach the running sector and to build small widgets. The
 * group, money and click helpers go through Loader::msc on each call and keep no pointer, so
 * without a main script they yield null, 0 or silence. The builders create a widget, place it
 * through its rect and return it for the caller to wire up; bar ends in style_bar, which also
 * serves sliders built elsewhere.
 */
#include "ui/hud_common.h"

#include "ads/ads_script.h"
#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell::hud {

using namespace platform;

const std::string& event(int n) { return sim::event_text(n); }

std::string caps(Engine& engine, std::string_view text) { return upper(text, sim::language(engine)); }

std::string caps_event(Engine& engine, int n) { return caps(engine, event(n)); }

std::string money_text(int amount) { return platform::money(amount); }

MainScript* main_script() { return Loader::msc.get(); }

Groups_Scripts* player_group() { return Loader::msc ? Loader::msc->player_group() : nullptr; }

int player_money() {
  // The group is looked up once and tested, so a caller may ask for money before a group exists
  // and gets 0.
  const Groups_Scripts* g = player_group();
  return g ? g->money : 0;
}

void click() {
  if (MainScript* msc = main_script()) msc->play_effect(msc->ac_click);
}

bool ad_showing() {
  const Ads_Script* ads = Ads_Script::Instance.get();
  return ads && ads->showing();
}

void pause(Engine& engine) { sim::pause_game(engine); }

void resume(Engine& engine) { sim::resume_game(engine); }

namespace {

// An icon on a button dims with it while the button cannot be pressed.
class IconFollowsButton : public Component {
 public:
  Ref<Button> button;
  Ref<Image> icon;
  void Update() override {
    // Written in each Update, so a button switched on or off anywhere is followed without being
    // told; only the alpha changes, the icon keeps its colour.
    if (button && icon) icon->color.a = button->IsInteractable() ? 1.0f : 0.35f;
  }
};

}  // namespace

Button* icon_button(GameObject* parent, const std::string& name, const std::string& icon, Vec2 anchor, Vec2 offset,
                    float size, std::function<std::string()> tooltip) {
  Button* b = ui::make_button(parent, name, "", "ui/button");
  ui::rect(&b->gameObject())->anchor_at(anchor, offset, {size, size});
  Image* pic = ui::make_image(&b->gameObject(), "icon", icon, panel_kit::kText);
  pic->raycastTarget = false;
  pic->preserveAspect = true;
  // The inset is 18% on each side: a button of size 30 gets 5.4 all round and a picture area of
  // 19.2.
  ui::rect(&pic->gameObject())->stretch(size * 0.18f, size * 0.18f, size * 0.18f, size * 0.18f);
  auto* follow = pic->gameObject().AddComponent<IconFollowsButton>();
  follow->button = b;
  follow->icon = pic;
  if (tooltip) b->gameObject().AddComponent<TooltipText>()->text = std::move(tooltip);
  return b;
}

Text* label(GameObject* parent, const std::string& name, float size, Vec2 anchor, Vec2 offset, Vec2 box) {
  Text* t = ui::make_text(parent, name, "", size);
  ui::rect(&t->gameObject())->anchor_at(anchor, offset, box);
  t->color = panel_kit::kText;
  return t;
}

Slider* bar(GameObject* parent, const std::string& name, float max, Vec2 anchor, Vec2 offset, Vec2 box, Color fill) {
  // The bar starts full: max is passed as the starting value too.
  Slider* s = ui::make_slider(parent, name, 0, max, max);
  ui::rect(&s->gameObject())->anchor_at(anchor, offset, box);
  style_bar(s, fill);
  return s;
}

void style_bar(Slider* s, Color fill) {
  if (!s) return;
  s->interactable = false;
  if (GameObject* handle = s->handleRect.get()) handle->SetActive(false);
  // A fill object, when there is one, must carry an Image; so must the background below.
  if (GameObject* f = s->fillRect.get()) f->GetComponent<Image>()->color = fill;
  // A bar reads as a bar, not as a greyed-out control, and its fill takes its whole height.
  s->disabledColor = {1, 1, 1, 1};
  if (auto* bg = s->gameObject().FindChild("Background")) {
    bg->GetComponent<Image>()->color = Color{0.2f, 0.21f, 0.18f, 0.95f};
    ui::rect(bg)->stretch();
  }
  if (auto* area = s->gameObject().FindChild("Fill Area")) ui::rect(area)->stretch(1, 1, 1, 1);
}

}  // namespace karvell::hud
