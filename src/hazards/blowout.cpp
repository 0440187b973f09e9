/*
 * Plays one blowout from start to finish. CallBlow instantiates the template, whose animator clip
 * is the clock: its events call the sound, message and kill steps at the moments in BlowTimeline,
 * and its end calls blow_end. Meanwhile Update turns the same clock into the positions and alphas
 * that BlowoutShade draws, so picture and events stay in step. The main script is looked up again
 * in each step, and the steps do without it when it is gone. blow_end sets the countdown to the
 * next blowout and destroys the object with all its components.
 */
#include "hazards/blowout.h"

#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui/animator.h"
#include "sim/main_script.h"
#include "sim/voice_pref.h"
#include "units/warrior.h"
#include "world/loader.h"

namespace karvell {

namespace {

// Half the side of the square map in canvas units: the map runs from -460 to 460 on both axes.
constexpr float kMapHalf = 460;

MainScript* main_script() { return Loader::msc.get(); }

// Stays silent when the main script, its ambient source or the clip name is missing, so callers
// need no checks.
void play_on_ambient(const std::string& clip) {
  if (MainScript* msc = main_script(); msc && msc->AS_Ambient && !clip.empty()) msc->AS_Ambient->PlayOneShot(clip);
}

void play_one_of(platform::Engine& engine, const std::vector<std::string>& list) {
  if (list.empty()) return;
  // The pick comes from cosmetic(), while rule draws such as HourToBlow come from random(). The
  // upper bound is size - 1 to keep the index inside the list.
  play_on_ambient(list[static_cast<size_t>(engine.cosmetic().Range(0, static_cast<int>(list.size()) - 1))]);
}

// 0 before `a`, 1 after `b`, linear between.
float ramp(float t, float a, float b) { return std::clamp((t - a) / (b - a), 0.0f, 1.0f); }

}  // namespace

// The clip order does not follow the sector order: sector 6 gives 0, sector 7 gives 2, sector 13
// gives 1.
int blow_message_clip(int sector) {
  if (sector <= 6) return 0;
  if (sector <= 12) return 2;
  return 1;
}

// Phases 0, 1 and 2 each have their own list in the voice bank; another phase is ignored. Start
// speaks phase 1 and blow_end phase 2.
void BlowMessageComes(int phase) {
  MainScript* msc = main_script();
  VoicePref_Scripts* bank = Loader::Voice.get();
  if (!msc || !bank || !msc->AS_Replic) return;
  const std::vector<std::string>* list = phase == 0   ? &bank->BlowMes_Phase_1
                                         : phase == 1 ? &bank->BlowMes_Phase_2
                                         : phase == 2 ? &bank->BlowMes_Phase_3
                                                      : nullptr;
  if (!list) return;
  // With no loader the sector counts as 0, which selects clip 0.
  const int clip = blow_message_clip(Loader::lngc ? Loader::lngc->IdSector : 0);
  // A list too short to hold the clip for this sector means silence, not another sector's line.
  if (clip < static_cast<int>(list->size())) msc->AS_Replic->PlayOneShot((*list)[static_cast<size_t>(clip)]);
}

void CallBlow(MainScript& msc) {
  platform::GameObject* blow = msc.scene().Instantiate(msc.blow_template);
  if (!blow) return;
  // The shade draws from kMapHalf and its own front_x, so this pose does not move the picture.
  blow->localPosition = {};
  blow->localScale = 1;
  blow->rotation = 0;
}

// Adds up to three layers from bottom to top: the dimming of the whole map, the darkness west of
// the front, then the band. West of the front the first two overlap, which makes it darker there.
void BlowoutShade::draw(const platform::SceneDrawContext& ctx) const {
  const platform::Vec2 tl = ctx.camera.world_to_screen({-kMapHalf, kMapHalf});
  const platform::Vec2 br = ctx.camera.world_to_screen({kMapHalf, -kMapHalf});
  if (dim_alpha > 0) ctx.out.add(platform::DrawRect{{tl.x, tl.y, br.x - tl.x, br.y - tl.y}, dark.with_alpha(dim_alpha), 0});
  // The front starts and ends outside the map; the clamp keeps the dark rectangle from spilling
  // over the edges.
  const float edge = std::clamp(front_x, -kMapHalf, kMapHalf);
  if (behind_alpha > 0 && edge > -kMapHalf) {
    const float x = ctx.camera.world_to_screen({edge, 0}).x;
    ctx.out.add(platform::DrawRect{{tl.x, tl.y, x - tl.x, br.y - tl.y}, dark.with_alpha(behind_alpha), 0});
  }
  // The band is cut to the map, its picture with it, so that it enters and leaves at the edges.
  const float left = front_x - band_width / 2, right = front_x + band_width / 2;
  const float l = std::max(left, -kMapHalf), r = std::min(right, kMapHalf);
  // False while the band lies wholly outside the map, where the cut would have no width.
  if (band_alpha > 0 && r > l) {
    const platform::Vec2 a = ctx.camera.world_to_screen({l, kMapHalf});
    const platform::Vec2 b = ctx.camera.world_to_screen({r, -kMapHalf});
    platform::DrawSprite band;
    band.sprite = band_sprite;
    band.dst = {a.x, a.y, b.x - a.x, b.y - a.y};
    // The picture is cut by the same share as the band. With width 420 and front_x at -460, the
    // band spans -670 to -250 and the visible part starts at -460, so u starts at 210 / 420 = 0.5
    // and covers 0.5.
    band.uv = {(l - left) / band_width, 0, (r - l) / band_width, 1};
    band.color = platform::Color{1, 1, 1, band_alpha};
    ctx.out.add(std::move(band));
  }
}

float BlowOut_Script::elapsed() const { return _animator ? _animator->state_time() : 0; }

void BlowOut_Script::Start() {
  BlowMessageComes(1);
  MainScript* msc = main_script();
  if (!msc) return;
  msc->Add_New_Message_in_Histroy(MainScript::event_text(136));
  msc->SendFastMessage(msc->time_header() + MainScript::event_text(323));
}

// Every value is computed afresh from the elapsed time, with nothing carried over between frames,
// so a long frame cannot put the shade out of step.
void BlowOut_Script::Update() {
  BlowoutShade* s = shade.get();
  if (!s) return;
  const float t = elapsed();
  // The sky darkens from the start, the front crosses the map up to the kill, the night of the
  // blowout holds a little and then lifts.
  const float sweep = ramp(t, BlowTimeline::start_message, BlowTimeline::kill);
  // Stays 1 until the last mix sound at 26 s, then falls to 0 at 36 s; at 31 s it is 0.5.
  const float lift = 1 - ramp(t, BlowTimeline::mix[2], BlowTimeline::end);
  // The extra band width puts the whole band outside at both ends: front_x goes from -670 at 5 s
  // through 0 at 12.5 s to 670 at the kill, 20 s.
  s->front_x = -kMapHalf - s->band_width / 2 + sweep * (2 * kMapHalf + s->band_width);
  s->band_alpha = 0.9f * ramp(t, BlowTimeline::start_message - 1, BlowTimeline::start_message) * (1 - ramp(t, BlowTimeline::kill, BlowTimeline::kill + 2));
  // Already 0.5 at the start, but draw() shows nothing of it until the front passes the west edge,
  // at about 7.4 s.
  s->behind_alpha = 0.5f * lift;
  // Reaches 0.18 at 5 s, rises to 0.30 between the blast at 19 s and the kill at 20 s, then fades
  // with lift.
  s->dim_alpha = (0.18f * ramp(t, 0, BlowTimeline::start_message) + 0.12f * ramp(t, BlowTimeline::blow, BlowTimeline::kill)) * lift;
}

void BlowOut_Script::play_siren() { play_on_ambient(clop_siren); }
void BlowOut_Script::play_blow() { play_on_ambient(clip_blow); }
// Each call picks independently, so the same clip can play twice in a row.
void BlowOut_Script::play_mix() { play_one_of(engine(), def_mix_clip); }
void BlowOut_Script::play_end_mix() { play_one_of(engine(), end_mix_clip); }

// Text 136, which Start put in the history, now goes out as a fast message, and the history gets
// text 320.
void BlowOut_Script::blow_start_message() {
  MainScript* msc = main_script();
  if (!msc) return;
  msc->SendFastMessage(msc->time_header() + MainScript::event_text(136));
  msc->Add_New_Message_in_Histroy(MainScript::event_text(320));
}

// Kills each living warrior whose blowSafe is 0.
void BlowOut_Script::kill_zelker() {
  MainScript* msc = main_script();
  // A death can take its squad and its squad mates' objects with it: hold them by handle.
  std::vector<platform::Ref<Warrior_Scripts>> warriors;
  for (platform::GameObject* o : scene().FindGameObjectsWithTag(kTagWarriorObject))
    if (Warrior_Scripts* w = o->GetComponent<Warrior_Scripts>()) warriors.emplace_back(w);
  for (const auto& ref : warriors) {
    Warrior_Scripts* w = ref.get();
    // An earlier death in this loop may have removed or killed this warrior since the list was
    // made.
    if (!w || !w->is_living()) continue;
    if (w->blowSafe != 0) {
      // Protection is used up by one blowout and must be set again before the next.
      w->blowSafe = 0;
      continue;
    }
    // Copied first, because the warrior may not outlive Death() and the history line still needs
    // the name.
    const std::string name = w->NameWarrior;
    w->die = true;
    w->Death();
    if (msc) msc->Add_New_Message_in_Histroy(name + ": " + MainScript::event_text(321));
  }
}

void BlowOut_Script::blow_end() {
  MainScript* msc = main_script();
  if (msc) {
    msc->HourToBlow = engine().random().Range(8, 11);
    BlowMessageComes(2);
    msc->Add_New_Message_in_Histroy(MainScript::event_text(322));
    msc->SendFastMessage(msc->time_header() + MainScript::event_text(324));
    msc->ReloadAllAnomalies();
  }
  // Outside the check, so the object goes even when there is no main script.
  self_destroy();
}

void BlowOut_Script::self_destroy() { scene().Destroy(&gameObject()); }

void register_blowout_template() {
  platform::Scene::RegisterTemplate("BlowOut", [](platform::Scene& scene, platform::GameObject* parent) {
    platform::GameObject* root = scene.Create("BlowOut", parent);
    auto* blow = root->AddComponent<BlowOut_Script>();
    auto* shade = root->AddComponent<BlowoutShade>();
    shade->sorting_layer = platform::sorting::kOverlay;
    blow->shade = shade;

    auto* animator = root->AddComponent<platform::Animator>();
    animator->unscaled_time = false;
    auto& clip = animator->add_clip("blowout", BlowTimeline::end);
    // The events hold a plain pointer, which works because the animator and the script sit on the
    // same object and go with it.
    clip.event(BlowTimeline::siren, [blow] { blow->play_siren(); });
    clip.event(BlowTimeline::start_message, [blow] { blow->blow_start_message(); });
    // The last of these moments also starts the fading in Update, so moving it shifts both sound
    // and picture.
    for (float t : BlowTimeline::mix) clip.event(t, [blow] { blow->play_mix(); });
    clip.event(BlowTimeline::blow, [blow] { blow->play_blow(); });
    clip.event(BlowTimeline::kill, [blow] { blow->kill_zelker(); });
    clip.event(BlowTimeline::end_mix, [blow] { blow->play_end_mix(); });
    clip.on_end([blow] { blow->blow_end(); });
    blow->_animator = animator;
    return root;
  });
}

}  // namespace karvell
