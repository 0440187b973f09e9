/*
 * Trains queued squads one at a time and spawns them at the player's base. A composition passes
 * the checks in queue_squad_for_training, is paid for and lands in a free slot; FindNewNow picks
 * the first queued slot, and Update counts its time, creates the squad, frees the slot and calls
 * FindNewNow again. A non-empty NameSq marks a slot as taken, while Create and IndexNow tell
 * whether a squad is training and in which slot. Code that ends a training must reset Create,
 * times and IndexNow before FindNewNow, which starts nothing while Create is set.
 */
#include "units/creater.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/factory.h"
#include "platform/ui/ui.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "units/squade.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr const char* kIdleCaption = "KARVELL";

Groups_Scripts* player_group() { return Loader::msc ? Loader::msc->player_group() : nullptr; }

// Two indices lead to the picture: the rank, then the icon pack, which is 0 when lngc is absent.
// An index outside its list, such as kNone for an empty place, gives an empty key instead of a
// read past the end.
AssetKey rank_icon(int rank) {
  const Groups_Scripts* g = player_group();
  if (!g || rank < 0 || rank >= static_cast<int>(g->ArrayWarrior.size())) return {};
  const auto& icons = g->ArrayWarrior[static_cast<size_t>(rank)].ArrayIcon;
  const int pack = Loader::lngc ? Loader::lngc->IdPackIcon : 0;
  if (pack < 0 || pack >= static_cast<int>(icons.size())) return {};
  return icons[static_cast<size_t>(pack)];
}

std::string caps(platform::Engine& engine, const std::string& text) { return platform::upper(text, sim::language(engine)); }

std::string seconds_text(float s) {
  // Training times are whole seconds in the content; keep a fraction only when there is one.
  const float whole = static_cast<float>(static_cast<int>(s));
  // Cutting to int changes nothing for a whole number, so 12.0 prints as 12, while 7.5 differs
  // from 7 and goes on to print as 7.5.
  if (whole == s) return std::to_string(static_cast<int>(s));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(s));
  return buf;
}

}  // namespace

CreaterSqClass Creater_Scripts::free_slot() {
  CreaterSqClass slot;
  slot.NameSq = std::string();
  return slot;
}

// A slot the save left empty (null) is free like one whose name is "": only a named composition
// is an order, or a restored queue would train squads of nobody.
bool Creater_Scripts::is_queued(const CreaterSqClass& slot) { return slot.NameSq && !slot.NameSq->empty(); }

Creater_Scripts* Creater_Scripts::of(platform::Scene& scene) { return scene.FindObjectOfType<Creater_Scripts>(); }

// Redraws the slots from array_Squades and leaves the queue itself unchanged. It copes with fewer
// pictures than slots.
void Creater_Scripts::refresh() {
  if (!Create && t_name_now_squade) t_name_now_squade->text = kIdleCaption;
  for (size_t i = 0; i < array_Squades.size(); ++i) {
    platform::Image* icon = i < Icon_Squades.size() ? Icon_Squades[i].get() : nullptr;
    // The empty picture goes in first, so a freed slot loses its old icon even though the loop
    // then skips it.
    if (icon) icon->sprite = NullSquadeIcon;
    const CreaterSqClass& slot = array_Squades[i];
    if (!is_queued(slot)) continue;
    if (t_name_now_squade) t_name_now_squade->text = caps(engine(), *slot.NameSq);
    // The first filled place lends the slot its icon: the ranks kNone, 2, 0, kNone show rank 2.
    for (int rank : slot.Warrior_Array_idsrank)
      if (rank != kNone) {
        if (icon) icon->sprite = rank_icon(rank);
        break;
      }
  }
}

void Creater_Scripts::FindNewNow() {
  refresh();
  // A running training is never replaced: with Create set, the call just redraws. Otherwise the
  // scan starts at slot 0, so slot order decides and not the time of ordering: a squad put into
  // slot 0 trains before one waiting in slot 2.
  if (!Create) {
    for (size_t i = 0; i < array_Squades.size(); ++i) {
      const CreaterSqClass& slot = array_Squades[i];
      if (!is_queued(slot)) continue;
      platform::Image* icon = i < Icon_Squades.size() ? Icon_Squades[i].get() : nullptr;
      if (rct_slider_selecter) {
        if (icon && icon->gameObject().parent()) {
          rct_slider_selecter->SetParent(icon->gameObject().parent());
          // Under the squad's picture: the frame's dark middle would hide it.
          rct_slider_selecter->SetAsFirstSibling();
          if (auto* rt = platform::ui::rect(rct_slider_selecter.get())) rt->stretch();
        }
        rct_slider_selecter->SetActive(true);
      }
      IndexNow = static_cast<int>(i);
      timeToCreate = slot.TimeToCreate;
      if (sl_Progress) {
        // The slider is fed the elapsed time directly, so its upper end is the training time
        // itself.
        sl_Progress->maxValue = timeToCreate;
        sl_Progress->gameObject().SetActive(true);
      }
      // times is not reset here. Whatever ended the last training has set it to 0 already; a
      // remainder would count towards this squad.
      Create = true;
      if (t_name_now_squade) t_name_now_squade->text = caps(engine(), *slot.NameSq);
      break;
    }
  }
  // Both ways of ending a training set IndexNow to kNone first, so it still has that value here
  // when the scan found nothing queued.
  if (IndexNow == kNone) {
    if (t_name_now_squade) t_name_now_squade->text = kIdleCaption;
    if (rct_slider_selecter) rct_slider_selecter->SetActive(false);
    if (sl_Progress) sl_Progress->gameObject().SetActive(false);
  }
}

void Creater_Scripts::clear() {
  if (t_name_now_squade) t_name_now_squade->text.clear();
  // The training time belongs to the squad that was in training; the next one writes its own.
  if (t_timeremaining) t_timeremaining->text.clear();
  if (rct_slider_selecter)
    if (auto* rt = platform::ui::rect(rct_slider_selecter.get())) {
      // The frame was stretched over its slot; collapsing the anchors to the centre lets the
      // offset move it away. Both callers go on to FindNewNow, which hides it or stretches it over
      // the next slot.
      rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
      rt->anchoredPosition = {0, -100};
    }
}

void Creater_Scripts::Update() {
  if (!Create) return;
  times += engine().time.deltaTime;
  if (sl_Progress) sl_Progress->SetValueWithoutNotify(times);
  if (t_timeremaining) t_timeremaining->text = seconds_text(timeToCreate);
  if (times < timeToCreate) return;

  MainScript* msc = Loader::msc.get();
  Groups_Scripts* player = player_group();
  // Losing the base cancels the queue first, so this only waits out a moment without one.
  if (!msc || !player || !player->BaseLocal || IndexNow < 0 || IndexNow >= static_cast<int>(array_Squades.size())) {
    // Holding the time at its end keeps it from growing and makes the next frame try again, so the
    // squad appears as soon as the conditions are met.
    times = timeToCreate;
    return;
  }
  // Must be false before FindNewNow below, or that call would only redraw and the next squad would
  // not start.
  Create = false;
  times = 0;
  if (sl_Progress) sl_Progress->SetValueWithoutNotify(0);

  const platform::Vec2 base = player->BaseLocal->position();
  const platform::Vec2 ground = platform::map_to_ground(base);
  // One point in two spaces: the map position uses x and y, the ground position uses x and z with
  // a height of 0.
  position_spawn = {base.x, base.y, 0};
  position_move = {ground.x, 0, ground.y};

  CreaterSqClass& slot = array_Squades[static_cast<size_t>(IndexNow)];
  // The squad takes a fresh call-sign as it spawns. The name is emptied only after
  // create_new_squade has had the slot; left set, it would make FindNewNow train the same squad
  // again. The population count stays as it is, because these warriors were counted when they were
  // queued.
  slot.NameSq = MainMethods_Scripts::get_squade_name();
  last_spawned = msc->create_new_squade(slot, player->IdGroup, position_spawn, position_move, false);
  slot.NameSq = std::string();

  msc->SendFastMessage(msc->time_header() + MainScript::event_text(105));
  MainMethods_Scripts::Play_Squade_Spawn(player->IdVoices);
  IndexNow = kNone;
  clear();
  FindNewNow();
}

void Creater_Scripts::PrssCancel(int IdCreat) {
  if (IdCreat < 0 || IdCreat >= static_cast<int>(array_Squades.size())) return;
  CreaterSqClass& slot = array_Squades[static_cast<size_t>(IdCreat)];
  // A free slot is left alone, so pressing cancel twice cannot take its warriors off the count
  // twice.
  if (!is_queued(slot)) return;
  MainScript* msc = Loader::msc.get();
  // The timer and the frame belong to the slot in training. Cancelling a waiting slot leaves them
  // running, and FindNewNow below then only redraws.
  if (Create && IdCreat == IndexNow) {
    Create = false;
    times = 0;
    if (sl_Progress) sl_Progress->SetValueWithoutNotify(0);
    if (msc) msc->AddMoney(slot.price, msc->player_group_id());
    IndexNow = kNone;
    clear();
  }
  // Takes back what queue_squad_for_training added, which opens these places again under the
  // population limit.
  ensure_savefile_controller(scene()).savedata.current_warriors_count -= slot.warriorscount;
  slot.NameSq = std::string();
  FindNewNow();
}

void Creater_Scripts::CancelledAll() {
  // Each cancel ends in FindNewNow, which may start another squad. By then the slots up to i are
  // free, so the one started has a higher index and is cancelled in its turn; the loop ends with
  // the queue idle.
  for (int i = 0; i < static_cast<int>(array_Squades.size()); ++i) PrssCancel(i);
}

// Sums over the filled places: if rank 0 trains in 10 and rank 2 in 30, the ranks 0, 0, 2, kNone
// give three warriors and a time of 50.
CreaterSqClass player_composition(const std::array<int, 4>& ranks) {
  CreaterSqClass c;
  c.Warrior_Array_idsrank = ranks;
  const Groups_Scripts* g = player_group();
  for (int rank : ranks) {
    if (rank == kNone) continue;
    c.warriorscount += 1;
    if (g && rank >= 0 && rank < static_cast<int>(g->ArrayWarrior.size())) {
      c.TimeToCreate += g->ArrayWarrior[static_cast<size_t>(rank)].time_to_training;
      c.price += g->ArrayWarrior[static_cast<size_t>(rank)].PriceWarrior;
    }
  }
  // The name is what makes a composition an order, so four empty places get an empty name and
  // queue_squad_for_training turns them down.
  c.NameSq = c.warriorscount > 0 ? MainMethods_Scripts::get_squade_name() : std::string();
  return c;
}

// All the checks come before the first change, so a refusal leaves the count, the money and the
// slots as they were. When several reasons apply, the earliest check names the one returned.
std::string queue_squad_for_training(Creater_Scripts& queue, const CreaterSqClass& composition) {
  MainScript* msc = Loader::msc.get();
  Groups_Scripts* player = player_group();
  if (!msc || !player || composition.warriorscount <= 0 || !Creater_Scripts::is_queued(composition))
    return "an empty composition";
  saveclass& rec = ensure_savefile_controller(queue.scene()).savedata;
  if (!player->BaseLocal) return MainScript::event_text(222);
  // Reaching the limit exactly is allowed: with a limit of 20, four more warriors fit at 16 but
  // not at 17.
  if (rec.current_warriors_count + composition.warriorscount > rec.max_warriors_count) return MainScript::event_text(57);
  if (player->money < composition.price) return MainScript::event_text(32);
  auto free = std::find_if(queue.array_Squades.begin(), queue.array_Squades.end(),
                           [](const CreaterSqClass& s) { return !Creater_Scripts::is_queued(s); });
  if (free == queue.array_Squades.end()) return MainScript::event_text(178);
  rec.current_warriors_count += composition.warriorscount;
  msc->AddMoney(-composition.price, player->IdGroup);
  *free = composition;
  // Starts the training if the queue was idle; if a squad is already training, this only shows the
  // new icon.
  queue.FindNewNow();
  return {};
}

std::string queue_ranks_for_training(platform::Scene& scene, std::string_view ranks) {
  std::array<int, 4> slots{kNone, kNone, kNone, kNone};
  size_t count = 0;
  // The bound includes the size itself so that an empty list or a trailing comma yields one last
  // empty piece, which the number check rejects. For "0,1" begin goes 0, 2, 4 and the loop stops.
  for (size_t begin = 0; begin <= ranks.size();) {
    // Without a further comma, find returns npos, the largest value, and min turns it into the end
    // of the text.
    const size_t end = std::min(ranks.find(',', begin), ranks.size());
    const std::string_view piece = ranks.substr(begin, end - begin);
    int rank = -1;
    const auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), rank);
    // The roster offers the four ranks below the legend.
    if (ec != std::errc() || p != piece.data() + piece.size() || rank < 0 || rank >= kRankCount - 1)
      return "a rank is a number 0.." + std::to_string(kRankCount - 2) + ": '" + std::string(piece) + "'";
    // Checked before the write, so a fifth rank is refused instead of landing past the end of the
    // array.
    if (count == slots.size()) return "a squad has four places at most";
    slots[count++] = rank;
    begin = end + 1;
  }
  Creater_Scripts* queue = Creater_Scripts::of(scene);
  if (!queue) return "this scene has no training queue (a campaign sector has one)";
  return queue_squad_for_training(*queue, player_composition(slots));
}

Creater_Scripts* make_training_queue(GameObject& owner, GameObject& parent) {
  auto* queue = owner.AddComponent<Creater_Scripts>();
  platform::Image* back = platform::ui::make_image(&parent, "PanelCreater", "ui/panel_plain", platform::Color::rgb(0x1E211B, 0.92f));
  back->type = platform::Image::Type::Sliced;
  GameObject* panel = &back->gameObject();
  platform::ui::rect(panel)->anchor_at({1, 0}, {-8, 60}, {170, 78});

  platform::Text* caption = platform::ui::make_text(panel, "t_name_now_squade", kIdleCaption, 9);
  caption->color = platform::Color::rgb(0xFFCB70);
  platform::ui::rect(&caption->gameObject())->anchor_at({0, 1}, {8, -6}, {120, 14});
  platform::Text* time = platform::ui::make_text(panel, "t_timeremaining", "", 9);
  time->color = platform::Color::rgb(0xC0C0C0);
  time->alignment = platform::HAlign::Right;
  platform::ui::rect(&time->gameObject())->anchor_at({1, 1}, {-8, -6}, {40, 14});

  for (int i = 0; i < kQueueSlots; ++i) {
    platform::Image* slot = platform::ui::make_image(panel, "slot_" + std::to_string(i), "ui/slot");
    // The step of 31 is the slot's width of 28 plus a gap of 3, which puts the slots at 8, 39, 70,
    // 101 and 132.
    platform::ui::rect(&slot->gameObject())->anchor_at({0, 0}, {8.0f + 31.0f * static_cast<float>(i), 20}, {28, 28});
    platform::Image* icon = platform::ui::make_image(&slot->gameObject(), "icon", queue->NullSquadeIcon);
    icon->preserveAspect = true;
    platform::ui::rect(&icon->gameObject())->stretch(2, 2, 2, 2);
    // Pictures are added in slot order, because refresh and FindNewNow pair Icon_Squades with
    // array_Squades by index.
    queue->Icon_Squades.emplace_back(icon);
  }
  platform::Image* frame = platform::ui::make_image(panel, "rct_slider_selecter", "ui/slot_selected");
  frame->raycastTarget = false;
  frame->gameObject().SetActive(false);
  queue->rct_slider_selecter = &frame->gameObject();

  // The range 0 to 1 is only a start value; FindNewNow sets the real upper end and shows the
  // slider when a training begins.
  platform::Slider* slider = platform::ui::make_slider(panel, "sl_Progress", 0, 1, 0);
  slider->interactable = false;
  platform::ui::rect(&slider->gameObject())->anchor_at({0.5f, 0}, {0, 8}, {154, 8});
  slider->gameObject().SetActive(false);
  queue->sl_Progress = slider;
  queue->t_name_now_squade = caption;
  queue->t_timeremaining = time;
  // The queue is returned idle. Slots filled other than through queue_squad_for_training need a
  // call of FindNewNow, since Update does nothing until Create is set.
  return queue;
}

}  // namespace karvell
