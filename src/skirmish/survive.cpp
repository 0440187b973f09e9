/*
 * Runs the survival variant as a loop of countdown, release and fight. Start_Wait_Wave prepares a
 * wave, Update counts down, and at zero CreateWawe schedules CreatePartion, which spawns through
 * CreateMonster and schedules itself again while mt_Count is above zero. Each monster carries a
 * component that calls Check_Wave_Complete when it is destroyed; once MonsterLive falls to zero,
 * the groups are paid and the next wait begins. checkSquades ends the game when the player's group
 * has no squad left.
 */
#include "skirmish/survive.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui/animator.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "skirmish/skirmish_common.h"
#include "units/monster.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr int kKindsUnchanged = -1;

// The rows must stay in rising order of wave, because survival_wave_step stops at the first one
// beyond the current wave.
struct WaveRow {
  int wave;
  int min, max;  // max kKindsUnchanged: the earlier value holds; 0 at wave 20: every kind
  int armour, damage, level, ceiling;
};

// The steps; a row applies from its wave on.
constexpr std::array<WaveRow, 9> kWaveSteps = {{
    {1, 0, 3, 10, 15, 1, 15},
    {5, 1, 6, 17, 25, 2, 20},
    {10, 2, 10, 25, 45, 3, 25},
    {15, 2, 13, 25, 55, 4, 30},
    {20, 2, 0, 35, 65, 5, 35},
    {25, 5, kKindsUnchanged, 45, 90, 6, 40},
    {30, 7, kKindsUnchanged, 55, 105, 7, 40},
    {40, 10, kKindsUnchanged, 55, 150, 8, 45},
    {50, 1, kKindsUnchanged, 75, 200, 9, 45},
}};

constexpr float kFirstPartyDelay = 5;
constexpr int kSplitFrom = 12;  // a release of this many or more comes in two halves
constexpr float kSkipAbove = 2;
constexpr float kTopEdge = 460;  // canvas y of the map's top edge
constexpr int kPerkHunterBonusFrom = 25;
constexpr int kPerkHunterHealth = 50;

}  // namespace

// Replays the rows from the first up to the wave, later ones overwriting earlier ones. With wave
// 27, extra 6 and 16 kinds, the row of wave 25 is the last to apply: minimum 5, maximum still 16
// from the row of wave 20, level 6 and a ceiling of 40 + 6 = 46. Below wave 1 the result is the
// values passed in.
SurvivalWaveStep survival_wave_step(int wave, int extra, int kinds, const SurvivalWaveStep& before) {
  SurvivalWaveStep s = before;
  for (const WaveRow& r : kWaveSteps) {
    if (wave < r.wave) break;
    s.mt_min_Monster = r.min;
    if (r.max != kKindsUnchanged) s.mt_max_Monster = r.wave == 20 ? kinds : r.max;
    s.bonus_armore = r.armour;
    s.bonus_damage = r.damage;
    s.LevelMutant = r.level;
    s.mt_MaxCount = r.ceiling + extra;
  }
  return s;
}

void Survive_Scripts::Increase_Mutant_Level() {
  const Items* items = Loader::itmc;
  const int kinds = items ? static_cast<int>(items->array_all_mutant.size()) : 0;
  const SurvivalWaveStep now{mt_min_Monster, mt_max_Monster, bonus_armore, bonus_damage, LevelMutant, mt_MaxCount};
  const SurvivalWaveStep s = survival_wave_step(Wawe, added_for_count, kinds, now);
  mt_min_Monster = s.mt_min_Monster;
  mt_max_Monster = s.mt_max_Monster;
  bonus_armore = s.bonus_armore;
  bonus_damage = s.bonus_damage;
  LevelMutant = s.LevelMutant;
  mt_MaxCount = s.mt_MaxCount;
  // Worked out afresh for each wave, not added up: wave 12 gives 120, or 170 with the perk, which
  // needs a value of 26 or more.
  hp_addded = 10 * Wawe;
  if (MainScript* msc = skirmish::main_script(); msc && msc->up_muthunt > kPerkHunterBonusFrom) hp_addded += kPerkHunterHealth;
}

void Survive_Scripts::Start() {
  if (t_skip) t_skip->text = skirmish::caps_text(engine(), 483);
  if (t_wait_label) t_wait_label->text = skirmish::caps_text(engine(), 484);
  // CountPlayers must be set before this runs. Three players raise the ceiling by 9, a single
  // player by nothing.
  if (CountPlayers > 1) added_for_count = 3 * CountPlayers;
  Increase_Mutant_Level();
  if (MainScript* msc = skirmish::main_script()) {
    msc->play_effect(In_Pda_alarm);
    // The announcer follows the alarm, in the interface language.
    const std::string line = "voices/announcer/" + sim::language(engine()) + "/" + surStartReplic;
    const float after = static_cast<float>(engine().audio().clip_length(In_Pda_alarm));
    platform::Ref<MainScript> ref = msc;
    Invoke([ref, line] {
      if (ref && ref->AS_Replic) ref->AS_Replic->PlayOneShot(line);
    }, after);
  }
  Wawe = 1;
  Start_Wait_Wave();
}

// The list of warriors is a snapshot taken once per wave; CreateMonster copes with those that have
// died since.
void Survive_Scripts::Start_Wait_Wave() {
  AllWarriors.clear();
  for (GameObject* body : scene().FindGameObjectsWithTag(kTagWarriorBody)) AllWarriors.emplace_back(body);
  // Has to come before mt_Count is drawn, which depends on the new mt_MaxCount; a ceiling of 15
  // gives bounds of 10 and 14.
  Increase_Mutant_Level();
  Wait = true;
  MonsterLive = 0;
  TimeToRound = static_cast<float>(TimeToWait);
  sec = 1;
  // Wave 3 with two players gives (1500 + 2500) / 2 = 2000 each; a player count of zero is taken
  // as one.
  Reward4wave = (500 * Wawe + 2500) / std::max(CountPlayers, 1);
  mt_Count = engine().random().Range(mt_MaxCount - 5, mt_MaxCount - 1);

  platform::Engine& e = engine();
  if (t_wave_now) t_wave_now->text = std::to_string(Wawe);
  if (t_reward_next) t_reward_next->text = skirmish::caps_text(e, 145) + " " + skirmish::amount(Reward4wave) + " RUB";
  if (t_wave_newxt) t_wave_newxt->text = skirmish::caps_text(e, 93) + " <color=#FFCB70>" + std::to_string(Wawe) + "</color>";
  if (t_monster_next)
    t_monster_next->text = skirmish::text(327) + " " + std::to_string(mt_Count) + " (" + skirmish::text(134) + " " +
                           std::to_string(LevelMutant) + ")";
  sectime = std::clamp(static_cast<int>(std::floor(TimeToRound)), 1, 100);
  if (t_timer) t_timer->text = std::to_string(sectime);
  if (btn_skip) btn_skip->SetActive(true);
  show_live();
}

void Survive_Scripts::Update() {
  if (!Wait || ended()) return;
  const float dt = engine().time.deltaTime;
  TimeToRound -= dt;
  sec -= dt;
  // Only the shown number waits for this one-second timer; the release depends on TimeToRound, so
  // resetting sec to 1 costs it no time.
  if (sec <= 0) {
    sec = 1;
    sectime = std::clamp(static_cast<int>(std::floor(TimeToRound)), 1, 100);
    if (t_timer) t_timer->text = std::to_string(sectime);
  }
  if (TimeToRound <= 0) {
    // Cleared first, so the release happens once per wave: Update returns early until the next
    // wait.
    Wait = false;
    if (auto* anim = gameObject().GetComponent<platform::Animator>()) anim->SetTrigger("Close");
    if (btn_skip) btn_skip->SetActive(false);
    CreateWawe();
    if (MainScript* msc = skirmish::main_script()) msc->play_effect(wawe_comes);
  }
}

void Survive_Scripts::Press_SkipTime() {
  // Only sets the clock to zero; the next Update does the release. In the last two seconds the
  // press is ignored.
  if (Wait && TimeToRound > kSkipAbove) TimeToRound = 0;
}

void Survive_Scripts::CreateWawe() {
  platform::Ref<Survive_Scripts> self = this;
  Invoke([self] {
    if (self) self->CreatePartion();
  }, kFirstPartyDelay);
}

void Survive_Scripts::CreatePartion() {
  if (ended()) return;
  // The split is tested again at each call. A count of 25 sends 12, then 6 of the remaining 13,
  // then the last 7.
  const int n = mt_Count < kSplitFrom ? mt_Count : mt_Count / 2;
  mt_Count -= n;
  platform::Random& rnd = engine().random();
  for (int i = 0; i < n; ++i) CreateMonster(rnd.Range(mt_min_Monster, mt_max_Monster - 1));
  if (mt_Count > 0) {
    platform::Ref<Survive_Scripts> self = this;
    Invoke([self] {
      if (self) self->CreatePartion();
    }, static_cast<float>(rnd.Range(5, 9)));
  }
}

void Survive_Scripts::CreateMonster(int kind) {
  MainScript* msc = skirmish::main_script();
  Loader* loader = Loader::lngc.get();
  if (!msc || !loader) return;
  platform::Random& rnd = engine().random();

  GameObject* hunted = nullptr;
  if (!AllWarriors.empty()) {
    const auto& drawn = AllWarriors[static_cast<size_t>(rnd.Range(0, static_cast<int>(AllWarriors.size()) - 1))];
    hunted = drawn.get();
    // If the drawn warrior is dead, the first living one is taken instead; with none left, the
    // monster heads for the player's base.
    if (!hunted)
      for (const auto& w : AllWarriors)
        if (w) {
          hunted = w.get();
          break;
        }
  }
  if (!hunted)
    if (const Groups_Scripts* player = skirmish::player_group()) hunted = player->BaseLocal.get();

  GameObject* object = scene().Instantiate(msc->mutant_template, msc->m_mutant_cnt.get());
  auto* m = object ? object->GetComponent<Monster_Scripts>() : nullptr;
  if (!m) {
    if (object) scene().Destroy(object);
    return;
  }
  object->rotation = 0;
  object->localScale = 1;
  object->localPosition = {static_cast<float>(rnd.Range(-450, 449)), kTopEdge};
  object->AddComponent<surviveMonster_Scripts>()->MainsurOnject = this;
  m->IdMonster = kind;
  m->TargetMove = hunted;
  m->Activate();
  // The bonuses go on top of the values the monster has after Activate. Health and full_health
  // rise together, so the bonus does not make it look wounded.
  m->Damage += bonus_damage;
  m->Armore += bonus_armore;
  m->Health += hp_addded;
  m->full_health += hp_addded;
  MonsterLive += 1;
  show_live();
}

void Survive_Scripts::Check_Wave_Complete() {
  if (ended()) return;
  MonsterLive -= 1;
  show_live();
  if (MonsterLive > 0) return;
  // Must run before Wawe goes up and Start_Wait_Wave replaces Reward4wave, or the groups would be
  // paid for the next wave. Wave 4 gives 100 experience.
  if (MainScript* msc = skirmish::main_script())
    for (int g = 0; g < static_cast<int>(msc->AllGC.size()); ++g) {
      if (!msc->group(g)) continue;
      msc->AddMoney(Reward4wave, g);
      msc->AddExp(25 * Wawe, g);
    }
  Wawe += 1;
  Start_Wait_Wave();
  if (auto* anim = gameObject().GetComponent<platform::Animator>()) anim->SetTrigger("Open");
}

// One active squad of the player's group with a warrior in it keeps the game going; other groups'
// squads do not count.
void Survive_Scripts::checkSquades() {
  if (ended()) return;
  Loader* loader = Loader::lngc.get();
  if (loader && loader->m_squade_cnt)
    for (const GameObject* o : loader->m_squade_cnt->children()) {
      const auto* squad = o->GetComponent<Squade_Scripts>();
      if (squad && o->activeInHierarchy() && squad->GroupId == loader->IdGroup && squad->warrior_count() > 0) return;
    }
  endGame();
}

void Survive_Scripts::endGame() {
  platform::Engine& e = engine();
  // The wave in progress does not count. Losing in wave 7 means 6 survived and 3000 paid, or 1500
  // with two or more players.
  const int survived = Wawe - 1;
  int payout = 500 * survived;
  if (CountPlayers >= 2) payout /= 2;
  Wait = false;
  finish(skirmish::caps_text(e, 94), skirmish::caps_text(e, 95) + " " + std::to_string(survived), static_cast<float>(payout));
}

void Survive_Scripts::show_live() {
  if (t_monster_live) t_monster_live->text = skirmish::text(327) + " " + std::to_string(std::max(MonsterLive, 0));
}

void surviveMonster_Scripts::OnDestroy() {
  // Counts every removal of the monster, whatever the cause, and so balances the increment in
  // CreateMonster.
  if (MainsurOnject) MainsurOnject->Check_Wave_Complete();
}

}  // namespace karvell
