// The blowout: a catastrophe that rolls over the whole sector (template "BlowOut",
// MainScript.blow_template). Its timeline runs on game time and calls the steps below; the kill
// step takes every warrior that is neither sheltered nor protected by an item. A dark front
// sweeps across the map while it lasts.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

#include "platform/render/scene_renderers.h"

namespace platform {
class Animator;
}  // namespace platform

namespace karvell {

class MainScript;

// Moments of the timeline, seconds of game time after the blowout begins.
struct BlowTimeline {
  static constexpr float siren = 1;
  static constexpr float start_message = 5;
  static constexpr float mix[] = {8, 14, 26};
  static constexpr float blow = 19;
  static constexpr float kill = 20;
  static constexpr float end_mix = 29;
  static constexpr float end = 36;
};

// The darkening of the map: a front that sweeps from the west edge to the east, dark behind it,
// over a faint dimming of the whole map. Drawn above the units.
class BlowoutShade : public platform::SceneRenderer {
 public:
  float front_x = -1000;   // canvas units
  float band_width = 420;  // the glowing band at the front
  float band_alpha = 0;
  float behind_alpha = 0;  // darkness behind the front
  float dim_alpha = 0;     // over the whole map
  platform::Color dark = platform::Color::rgb(0x12060E);
  std::string band_sprite = "markers/blowout_overlay";
  void draw(const platform::SceneDrawContext& ctx) const override;
};

class BlowOut_Script : public platform::Component {
 public:
  std::string clip_blow = "sfx/blowout_blast";
  std::string clop_siren = "sfx/blowout_siren";
  std::vector<std::string> def_mix_clip{"sfx/blowout_mix_0", "sfx/blowout_mix_1", "sfx/blowout_mix_2"};
  std::vector<std::string> end_mix_clip{"sfx/blowout_fade_0", "sfx/blowout_fade_1"};
  platform::Ref<platform::Animator> _animator;
  platform::Ref<BlowoutShade> shade;

  void play_siren();
  void play_blow();
  void play_mix();
  void play_end_mix();
  void blow_start_message();
  void kill_zelker();
  void blow_end();
  void self_destroy();

  // Seconds of the timeline so far.
  float elapsed() const;

  void Start() override;
  void Update() override;
};

// MainScript.CallBlow.
void CallBlow(MainScript& msc);
// MainMethods_Scripts.BlowMessageComes: the announcer's line of `phase` for the open sector.
void BlowMessageComes(int phase);
// The clip index of the announcements in sector `sector`.
int blow_message_clip(int sector);

void register_blowout_template();

}  // namespace karvell
