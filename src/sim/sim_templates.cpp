/*
 * Registers the scene templates of the simulation core and builds the main controller's object
 * tree. The MainScript template takes the game content from the content store when it is ready and
 * passes it to make_main_script, which creates the audio channels, the sound bank, the controller
 * and then the group objects. Without content the same tree is built with default values. The
 * message and capture templates are registered by their own functions, called from here.
 */
#include "sim/sim_templates.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render/scene_renderers.h"
#include "sim/capture_point.h"
#include "sim/main_script.h"
#include "sim/messages.h"
#include "sim/sector_access.h"
#include "sim/voice_pref.h"
#include "world/content_store.h"
#include "world/groups.h"

namespace karvell {

namespace {

using platform::AudioGroup;
using platform::GameObject;

// The source sits on a child object of its own, so each channel has a separate name, group and
// volume.
platform::AudioSource* channel(platform::Scene& scene, GameObject* parent, const char* name, AudioGroup group,
                               float volume) {
  auto* source = scene.Create(name, parent)->AddComponent<platform::AudioSource>();
  source->group = group;
  source->volume = volume;
  return source;
}

// Numbers start at 0: the prefix "ambient/day_" with count 4 gives "ambient/day_0" to
// "ambient/day_3". A count of 0 gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

}  // namespace

// Voice sets are stored in the order of the keys, so a set's index in the bank is its index in
// voice_set_keys. Every list is cleared or replaced, so filling the bank again, for example in
// another language, leaves nothing doubled. With the key "a" and language "en", the first attack
// sound is "a/en/attack_0".
void fill_default_voice_bank(VoicePref_Scripts& bank, const std::vector<std::string>& voice_set_keys,
                             const std::string& lang) {
  bank.ArrayGroup_voice.clear();
  for (const std::string& key : voice_set_keys) {
    const std::string dir = key + "/" + lang + "/";
    GroupVoice v;
    v.Attack = numbered(dir + "attack_", 3);
    v.Move = numbered(dir + "move_", 3);
    v.Spawn = numbered(dir + "spawn_", 3);
    v.Kill = numbered(dir + "kill_", 3);
    v.Death = numbered(dir + "death_", 3);
    v.CapturePoint = numbered(dir + "capture_", 3);
    bank.ArrayGroup_voice.push_back(std::move(v));
  }
  bank.ambientDay = numbered("ambient/day_", 4);
  bank.ambientNight = numbered("ambient/night_", 4);
  bank.ShootDistanceArray = numbered("sfx/shot_distant_", 4);
  bank.WeaponChange = "sfx/weapon_change";
  bank.MedkitEat = "sfx/medkit_eat";
  bank.ConservEat = "sfx/conserv_eat";
  bank.Antirad = "sfx/antirad";
  bank.Tablet = "sfx/tablet";
  bank.InventClick = "sfx/invent_click";
  bank.DetectorOpen = "sfx/detector_open";
  // The phase number in these names starts at 1 but the variant number at 0, so the first sound of
  // phase 1 ends in "blow_1_0".
  const std::string announcer = "voices/announcer/" + lang + "/blow_";
  bank.BlowMes_Phase_1 = numbered(announcer + "1_", 3);
  bank.BlowMes_Phase_2 = numbered(announcer + "2_", 3);
  bank.BlowMes_Phase_3 = numbered(announcer + "3_", 3);
}

// The order of the steps matters: channels and sound bank come before the MainScript component,
// and the groups last, because they are entered in that component's AllGC.
GameObject* make_main_script(platform::Scene& scene, GameObject* parent, const GameContent* content) {
  GameObject* root = scene.Create("MainScript", parent);
  const AudioVolumes volumes = content ? content->interface.audio_volumes : AudioVolumes{};
  channel(scene, root, "AS_Fight", AudioGroup::Combat, volumes.fight);
  channel(scene, root, "AS_Replic", AudioGroup::Voice, volumes.replic);
  channel(scene, root, "AS_Music", AudioGroup::Music, volumes.music);
  channel(scene, root, "AS_Interface", AudioGroup::Interface, volumes.intf);
  channel(scene, root, "AS_Ambient", AudioGroup::Ambient, volumes.ambient);

  auto* bank = root->AddComponent<VoicePref_Scripts>();
  fill_default_voice_bank(*bank, content ? content->groups.voice_sets : std::vector<std::string>{},
                          sim::language(scene.engine()));

  // The creation steps run here, with the channels and the sound set in place.
  auto* msc = root->AddComponent<MainScript>();
  // These fields are set after the component has been added, so its creation steps can't rely on
  // the content's colours, music or icons.
  if (content) {
    msc->cl_Frend = content->groups.cl_Frend;
    msc->cl_Neutral = content->groups.cl_Neutral;
    msc->cl_Enemy = content->groups.cl_Enemy;
    msc->Music_Back.assign(content->interface.music.begin(), content->interface.music.end());
    for (const MercLevelDef& level : content->mercenaries.levels) msc->merc_lvl_icons.push_back(level.sp_icon);
  }

  // The groups in id order: entry i of AllGC is group i.
  GameObject* groups = scene.Create("Groups", root);
  // Starting from an empty list keeps each group's position equal to its id.
  msc->AllGC.clear();
  for (int id = 0; id < kGroupCount; ++id) {
    GameObject* object = scene.Create("Group_" + std::to_string(id), groups);
    auto* record = object->AddComponent<Groups_Scripts>();
    record->IdGroup = id;
    // The definitions are matched by IdGroup, so their order in the content is free. A group
    // without a definition still gets its object and id, which keeps the later entries of AllGC in
    // place.
    if (content)
      for (const GroupDef& def : content->groups.groups)
        if (def.IdGroup == id) apply_group_def(def, *record);
    msc->AllGC.emplace_back(object);
  }
  return root;
}

void register_sim_templates() {
  // The store is asked each time the template is built, not at registration, so content that
  // becomes ready in between is used.
  platform::Scene::RegisterTemplate("MainScript", [](platform::Scene& scene, GameObject* parent) {
    ContentStore& store = scene.engine().service<ContentStore>();
    return make_main_script(scene, parent, store.ready() ? &store.content() : nullptr);
  });
  // The route line's own behaviour comes with the squad controller, which may register a fuller
  // template under the same name.
  if (!platform::Scene::HasTemplate("PathLine"))
    platform::Scene::RegisterTemplate("PathLine", [](platform::Scene& scene, GameObject* parent) {
      // This plain line is only the fallback: the HasTemplate test above keeps a PathLine template
      // that is already registered.
      GameObject* line = scene.Create("PathLine", parent);
      line->AddComponent<platform::LineRenderer>()->sorting_layer = platform::sorting::kOverlay;
      return line;
    });
  register_message_templates();
  register_capture_templates();
}

}  // namespace karvell
