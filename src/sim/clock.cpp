// The game clock: minutes and hours on scaled time, the blowout and anomaly countdowns, and day,
// evening and night with the map tint.
#include <cstdio>

#include "platform/engine.h"
#include "platform/render/scene_renderers.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"

namespace karvell {

namespace {

// Indexed by day status, like kDayMessage below, so a status must stay within 0 to 2 and both
// tables must keep the same order.
constexpr std::array<platform::Color, 3> kDayColours = {
    platform::Color{1, 1, 1, 1}, platform::Color{0.6f, 0.6f, 0.6f, 1}, platform::Color{0.4f, 0.4f, 0.4f, 1}};

constexpr int kDayMessage[3] = {245, 246, 244};

// The map picture carries its colour in its sprite; a map drawn without one is darkened by a
// full-map tint of black, as dark as the colour is grey.
platform::Color map_colour(const platform::GameObject& map) {
  if (auto* sprite = map.GetComponent<platform::SpriteRenderer>()) return sprite->color;
  if (auto* tint = map.GetComponent<platform::MapTint>()) {
    // The inverse of set_map_colour: a tint alpha of 0.4 reads back as grey 0.6.
    const float grey = 1 - tint->color.a;
    return {grey, grey, grey, 1};
  }
  return {};
}

void set_map_colour(platform::GameObject& map, platform::Color c) {
  if (auto* sprite = map.GetComponent<platform::SpriteRenderer>()) sprite->color = c;
  // Red alone sets the darkness, which is enough because the day colours are greys.
  if (auto* tint = map.GetComponent<platform::MapTint>()) tint->color = {0, 0, 0, platform::clamp01(1 - c.r)};
}

}  // namespace

// Night is 23 to 4, day 5 to 18, evening 19 to 22. The night test comes first, so the day test
// needs no lower bound.
int day_status_of_hour(int hour) {
  if (hour <= 4 || hour >= 23) return kDayStatusNight;
  if (hour <= 18) return kDayStatusDay;
  return kDayStatusEvening;
}

std::string MainScript::GetNowTime() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d:%s%d", hh <= 9 ? "0" : "", hh, mm <= 9 ? "0" : "", mm);
  return buf;
}

void MainScript::Update() {
  timeMinute += engine().time.deltaTime;
  // One game minute passes when more than TimGameMin has gathered. The excess is dropped, so a
  // long frame still advances a single minute.
  if (timeMinute <= TimGameMin) return;
  timeMinute = 0;
  mm += 1;
  if (mm >= 60) hour_tick();
  delete_corpse();
  MainMethods_Scripts::ambientPlay();
}

void MainScript::hour_tick() {
  hh += 1;
  mm = 0;
  HourToBlow -= 1;
  // The warning comes one hour ahead; the next tick brings the countdown to 0 and starts the
  // blowout.
  if (HourToBlow == 1) {
    MainMethods_Scripts::BlowMessageComes(0);
    SendFastMessage(time_header() + event_text(133));
    Add_New_Message_in_Histroy(event_text(133));
  }
  if (HourToBlow <= 0) {
    // Set far ahead, since a countdown left at zero or below would start a blowout every hour.
    HourToBlow = 999;
    CallBlow();
  }
  if (hh >= 24) hh = 0;
  CheckToChangeDayNight(true);
  hourtoupdateanomal -= 1;
  if (hourtoupdateanomal <= 0) {
    hourtoupdateanomal = engine().random().Range(2, 4);
    ReloadAllAnomalies();
  }
}

void MainScript::CheckToChangeDayNight(bool announce) {
  const int status = day_status_of_hour(hh);
  // Called every hour, but acts only when the status changes, so a fade and its message are not
  // repeated.
  if (status == DayStatus) return;
  DayStatus = status;
  if (platform::GameObject* night = sim::night_objects()) night->SetActive(status == kDayStatusNight);
  gameObject().AddComponent<DayStatusChange_Scripts>()->Enbl(status);
  if (announce) SendFastMessage(time_header() + event_text(kDayMessage[status]));
}

void DayStatusChange_Scripts::Enbl(int status) {
  ColorStat = kDayColours;
  MapTx = scene().FindWithTag("Maptextures");
  Nowcolor = ColorStat[static_cast<size_t>(status)];
  enabled = true;
  // The fade component lives five seconds and then removes itself, since each change of status
  // adds a new one.
  Invoke([this] { scene().DestroyComponent(this); }, 5.0f);
}

void DayStatusChange_Scripts::Update() {
  if (!MapTx) return;
  // Each frame covers a share of the remaining difference, starting from the map's current colour,
  // so a change slows as it nears its goal. The clamp keeps a long frame from overshooting.
  const float t = platform::clamp01(speed * engine().time.deltaTime);
  const platform::Color c = map_colour(*MapTx);
  set_map_colour(*MapTx, {platform::lerp(c.r, Nowcolor.r, t), platform::lerp(c.g, Nowcolor.g, t),
                          platform::lerp(c.b, Nowcolor.b, t), platform::lerp(c.a, Nowcolor.a, t)});
}

}  // namespace karvell
