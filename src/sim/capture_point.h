// The capture marker: a ring around a local that fills while the capturing squad stays close,
// and the sector-complete panel.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render/scene_renderers.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace karvell {

// A warrior counts as present within this many ground units of the local's centre.
inline constexpr float kCapturePresence = 0.4f;

class CapturePoint_Scripts : public platform::Component {
 public:
  platform::Ref<platform::RingRenderer> ImageMycircle;
  platform::Ref<platform::GameObject> LocalZahvat;
  platform::Ref<platform::GameObject> SquafeZahvat;
  int id_zhv = 0;
  float Val = 0;
  float ttc = 0.5f;
  int Speed_capt_value = 20;

  void Start() override;
  void Update() override;

 private:
  // False when no warrior of the squad is close enough (or the squad is gone).
  bool presence_check() const;
  void abort_capture();
  void complete_capture();
};

class Sector_Capture_panel_Scripts : public platform::Component {
 public:
  platform::Ref<platform::Text> t_btn_close, t_label, t_protect_label, t_protect_line1, t_protect_line2,
      t_inf_grouplvl, t_info;
  platform::Ref<platform::Slider> sl_add;  // 0..1000
  int AddedExp = 500;
  int AllExp = 0;
  int TwoAddExp = 0;
  float NewExp = 0;
  float speed = 10;
  bool Work = false;

  void Start() override;
  void Update() override;
  // Called by the panel's animation once it is in place: the bar starts moving.
  void StartWork();
  void press_close();

 private:
  void show_level();
};

void register_capture_templates();

}  // namespace karvell
