/*
 * Turns records into what the map shows: a local's state picks its marker picture and label text,
 * and a label is drawn as a name over its own shadow. The Update methods only set a label's text;
 * MapLabel::draw places it later from the camera and skips it while the text is empty. An exit's
 * caption depends on text tables that may not exist yet, so it is tried again on each update until
 * it has a name.
 */
#include "startup/sector_view.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/ui.h"
#include "persistence/pref_keys.h"
#include "units/seams.h"
#include "world/loader.h"
#include "world/text_tables.h"

namespace karvell {

void MapLabel::draw(const platform::SceneDrawContext& ctx) const {
  if (text.empty()) return;
  const platform::GameObject& o = gameObject();
  const float ppu = ctx.camera.pixels_per_unit() * o.lossyScale();
  platform::Vec2 c = ctx.camera.world_to_screen(o.position() + offset * o.lossyScale());
  const float px = size * ppu;
  const float w = px * 24, h = px * 1.6f;
  const float screen_w = static_cast<float>(o.engine().screen_width);
  if (c.x + w / 2 < 0 || c.y + h < 0 || c.x - w / 2 > screen_w || c.y - h > static_cast<float>(o.engine().screen_height))
    return;
  // A name whose place is on the screen is kept whole on it rather than cut at the edge.
  const float text_w = o.engine().ui().measurer().width(text, px, false) + 2 * px;
  // The width test comes first because std::clamp needs a lower bound that is not above the upper
  // one. On a screen 800 wide, a text_w of 200 at x 50 moves to 100. A place off the screen keeps
  // its x, so its name slides out with it.
  if (c.x > 0 && c.x < screen_w && text_w < screen_w) c.x = std::clamp(c.x, text_w / 2, screen_w - text_w / 2);
  // A dark copy one pixel down and right keeps the name readable on any ground.
  platform::DrawText shadow;
  shadow.runs.push_back({text, platform::Color{0, 0, 0, 0.75f * color.a}, px, false});
  shadow.box = {c.x - w / 2 + 1, c.y - h / 2 + 1, w, h};
  shadow.halign = platform::HAlign::Center;
  shadow.valign = platform::VAlign::Middle;
  shadow.wrap = false;
  platform::DrawText label = shadow;
  label.runs[0].color = color;
  label.box.x -= 1;
  label.box.y -= 1;
  ctx.out.add(std::move(shadow));
  ctx.out.add(std::move(label));
}

std::string map_picture_key(const SectorDef& sector) { return "maps/" + sector.key; }
std::string night_light_key(const SectorDef& sector) { return "maps/" + sector.key + "_night"; }

std::string local_marker_sprite(const Local_Scripts& local) {
  // Base is tested first, so a base that is also a shelter shows as a base.
  if (local.Base == 1) return "markers/local_base";
  if (local.ProtectId == 2) return "markers/local_shelter";
  return "markers/local";
}

void LocalView::Update() {
  if (!local) return;
  if (sprite) sprite->sprite = local_marker_sprite(*local);
  if (!label) return;
  const std::string& name = local->Status == 0 ? std::string() : local->NameLocal;
  // Capitals are made only when the name changes. Status 0 counts as an empty name, which also
  // switches the label off below.
  if (name != shown_name_) {
    shown_name_ = name;
    label->text = platform::upper(name, lang);
  }
  label->enabled = !label->text.empty();
}

void LocalView::OnPointerClick(const platform::PointerEvent&) {
  if (!local) return;
  if (GameInterface* ui = game_interface()) {
    ui->select_local(*local);
    return;
  }
  platform::log::info("selected local " + std::to_string(local->LocalId) + " '" + local->NameLocal + "'");
}

void ExitView::Update() {
  if (!label || !label->text.empty() || !Loader::lngc) return;
  const auto& names = Loader::lngc->SectorsName;
  const std::string& name = line_at(names, static_cast<size_t>(std::max(IdNextLocal, 0)));
  label->text = platform::upper(name, pref::lang_code(engine().prefs()));
}

}  // namespace karvell
