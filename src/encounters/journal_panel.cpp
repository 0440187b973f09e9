/*
 * Fills the journal's two faces, the message history and the encyclopedia, with entries made from
 * templates. Start() labels the tabs and copies the main script's messages into the history once;
 * a press on a kind's tab clears the encyclopedia list, makes an entry per id and describes id 0.
 * An entry holds its id and tag and hands them back to ShowInfoItem() when pressed, so ids must
 * stay positions in the catalogues that Loader gives access to. The tag string alone decides which
 * catalogue is read, in the count, the name and the description alike.
 */
#include "encounters/journal_panel.h"

#include <cmath>

#include "items/item_view.h"
#include "persistence/pref_keys.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "world/content_store.h"
#include "world/loader.h"
#include "world/text_tables.h"

namespace karvell {

using platform::GameObject;

namespace {

// Both names must match the ones given to RegisterTemplate in register_journal_templates().
constexpr const char* kEntryTemplate = "Journal_InfoPanel_Item";
constexpr const char* kHistoryTemplate = "Journal_History_Item";

std::string ev(int n) { return MainScript::event_text(n); }

void set_label(const platform::Ref<platform::Text>& t, platform::Engine& e, int line) {
  if (t) t->text = caps(e, ev(line));
}

// Ids run from 0 to the count less one. Equipment leaves out the last two of its catalogue and
// groups leave out the last one: 10 pieces of equipment give ids 0 to 7. The floor at 0 keeps a
// short catalogue from giving a negative count, and an unknown tag gives 0.
int entry_count(const std::string& tag) {
  const Items* items = Loader::itmc;
  MainScript* msc = Loader::msc.get();
  if (!items) return 0;
  if (tag == kTagWeapon || tag == kTagArmore || tag == kTagArt) return items->catalogue_size(tag);
  if (tag == kTagEquip) return std::max(0, items->catalogue_size(tag) - 2);
  if (tag == "Mutant") return static_cast<int>(items->array_all_mutant.size());
  if (tag == "Gp") return msc ? std::max(0, static_cast<int>(msc->AllGC.size()) - 1) : 0;
  return 0;
}

}  // namespace

// The first branch also keeps a length of 0 away from length - 1, which would wrap around in
// size_t. 100 characters give 35, 101 to 200 give 50, and 201 give 65.
float Journal_Panel_scripts::history_entry_height(size_t length) {
  return length <= 100 ? 35.0f : 35.0f + 15.0f * static_cast<float>((length - 1) / 100);
}

void Journal_Panel_scripts::Start() {
  platform::Engine& e = engine();
  const int lang = e.prefs().GetInt(pref::lang_id);
  // Any other language id keeps the text already there, which make_journal() sets to the Russian
  // one.
  if (lang == 1) nameGrouphistory = nameGrouphistory_eng;
  else if (lang == 0) nameGrouphistory = nameGrouphistory_rus;

  set_label(t_btn_wapon, e, 4);
  set_label(t_btn_armore, e, 5);
  set_label(t_btn_artifact, e, 173);
  set_label(t_btn_equip, e, 256);
  set_label(t_btn_monster, e, 257);
  set_label(t_btn_groups, e, 247);
  set_label(t_btn_history, e, 266);
  set_label(t_btn_info, e, 258);
  set_label(t_label_journal, e, 26);
  if (t_journal_history) t_journal_history->text.clear();

  if (MainScript* msc = Loader::msc.get(); msc && history_parent) {
    // Bounded by the message count and by the array's size, whichever is smaller. Empty messages
    // are skipped but still use up their index, so the entry names can have gaps.
    for (int i = 0; i < msc->LastMessages && i < static_cast<int>(msc->MessagesArray.size()); ++i) {
      const MainScript::Class_Message& m = msc->MessagesArray[static_cast<size_t>(i)];
      if (m.Message.empty()) continue;
      GameObject* entry = scene().Instantiate(kHistoryTemplate, history_parent.get());
      if (!entry) continue;
      entry->name = "history_" + std::to_string(i);
      if (auto* text = entry->GetComponent<platform::Text>())
        text->text += "<color=#FFCB70><size=8>" + m.TimeSenden + "</size></color>\n" + m.Message + "\n\n";
      // Counted in characters, not bytes: 60 Cyrillic letters take 120 bytes in UTF-8 but must get
      // the height of 60, which is 35 and not 50.
      platform::ui::rect(entry)->sizeDelta.y = history_entry_height(platform::utf8_length(m.Message));
    }
  }
  Press_show_history();
}

// Drops the encyclopedia's entries as it hides them; they are made anew at the next press on a
// kind. The history entries stay as Start() built them.
void Journal_Panel_scripts::Press_show_history() {
  DestroyAll();
  if (Panel_Histry) Panel_Histry->SetActive(true);
  if (Panel_iteminfo) Panel_iteminfo->SetActive(false);
}

void Journal_Panel_scripts::DestroyAll() {
  // Out of the list's layout at once: the new entries may be laid out before the frame ends.
  for (GameObject* o : pedia_entries()) {
    o->SetActive(false);
    scene().Destroy(o);
  }
}

// Rebuilds the list from nothing for the chosen kind and brings the encyclopedia face forward. The
// scroll goes back to the top first, so a long list left half way down does not set the start of
// the next.
void Journal_Panel_scripts::Press_to_Show_pedia(const std::string& TagItem) {
  DestroyAll();
  if (items_scroll) {
    items_scroll->StopMovement();
    items_scroll->set_verticalNormalizedPosition(1);
  }
  const int count = entry_count(TagItem);
  // Line n of the text belongs to group id n, so the split must keep the order of the lines.
  if (TagItem == "Gp") ArrayDescriptGroupsgistory = split_lines(nameGrouphistory);
  if (!contentItems) return;
  for (int id = 0; id < count; ++id) {
    GameObject* o = scene().Instantiate(kEntryTemplate, contentItems.get());
    auto* entry = o ? o->GetComponent<Journal_InfoPanel_Item_Scripts>() : nullptr;
    if (!entry) continue;
    o->name = "entry_" + std::to_string(id);
    // DestroyAll() finds entries by this tag; an entry without it would stay in the list when the
    // kind changes.
    o->tag = std::string(kTagJournalEntry);
    // created() reads the id and the tag to find the name, so these fields are set before it is
    // called.
    entry->IdItem = id;
    entry->TagItem = TagItem;
    entry->MainPanelJour = this;
    entry->created();
  }
  ShowInfoItem(0, TagItem);
  if (Panel_Histry) Panel_Histry->SetActive(false);
  if (Panel_iteminfo) Panel_iteminfo->SetActive(true);
}

// Picks picture and text by tag and checks the id against that kind's catalogue. An id out of
// range returns early and leaves the former description standing.
void Journal_Panel_scripts::ShowInfoItem(int Id, const std::string& Tag) {
  MainScript* msc = Loader::msc.get();
  const Items* items = Loader::itmc;
  if (!msc || !items) return;
  platform::Engine& e = engine();
  auto picture = [&](const std::string& sprite, platform::Vec2 size) {
    if (!Ic_item) return;
    Ic_item->sprite = sprite;
    platform::ui::rect(&Ic_item->gameObject())->sizeDelta = size;
  };
  auto text = [&](const std::string& t) {
    if (t_pedia_infoitem) t_pedia_infoitem->text = caps(e, t);
    // Back to the top, or a new text would open at the old one's scroll position.
    if (describe_scroll) {
      describe_scroll->StopMovement();
      describe_scroll->set_verticalNormalizedPosition(1);
    }
  };
  if (Tag == kTagWeapon || Tag == kTagArmore || Tag == kTagEquip || Tag == kTagArt) {
    if (!items->exists(Tag, Id)) return;
    const platform::Vec2 size = Tag == kTagWeapon ? platform::Vec2{122, 35} : Tag == kTagArmore ? platform::Vec2{55, 55} : platform::Vec2{30, 30};
    picture(item_icon(Tag, Id), size);
    text(msc->GetDescript_Items(Id, Tag));
  } else if (Tag == "Mutant") {
    if (Id < 0 || Id >= static_cast<int>(items->array_all_mutant.size())) return;
    const Monster& m = items->array_all_mutant[static_cast<size_t>(Id)];
    const int pack = Loader::lngc ? Loader::lngc->IdPacIcon_M : 0;
    // An icon pack the monster has no picture for gives an empty sprite name instead of an index
    // past the end.
    picture(pack >= 0 && pack < static_cast<int>(m.Icon.size()) ? m.Icon[static_cast<size_t>(pack)] : std::string(), {90, 50});
    // Damage over SpeedAttack, rounded down: 25 over 2 is 12.5 and shows as 12.
    const int per_second = static_cast<int>(std::floor(static_cast<float>(m.Damage) / m.SpeedAttack));
    text("<color=#FFCB70>" + m.NameMonster + "</color>\n" + ev(13) + " " + std::to_string(per_second) + "\n" + ev(16) + " " +
         std::to_string(m.Armore) + " %\n" + ev(255) + " " + item_name(kTagEquip, m.IdEquip));
  } else if (Tag == "Gp") {
    const Groups_Scripts* g = msc->group(Id);
    if (!g) return;
    picture(g->IconGp, {90, 45});
    std::string leader;
    if (g->idLeader_npc >= 0 && g->idLeader_npc < static_cast<int>(items->array_all_npc.size()))
      leader = items->array_all_npc[static_cast<size_t>(g->idLeader_npc)].Name;
    // A group with no line of its own in the text gets an empty story; its name and leader still
    // show.
    const std::string history =
        Id >= 0 && Id < static_cast<int>(ArrayDescriptGroupsgistory.size()) ? ArrayDescriptGroupsgistory[static_cast<size_t>(Id)] : std::string();
    text("<color=#FFCB70>" + ev(7) + " " + g->Name_Groups + "</color>\n" + ev(243) + " " + leader + "\n" + history);
  }
}

std::vector<GameObject*> Journal_Panel_scripts::history_entries() const {
  std::vector<GameObject*> out;
  if (history_parent)
    for (GameObject* c : history_parent->children())
      if (!c->destroyed() && c->activeSelf()) out.push_back(c);
  return out;
}

// Entries already marked for removal can still hang under the list, so they are passed over.
// Inactive ones count, unlike in history_entries().
std::vector<GameObject*> Journal_Panel_scripts::pedia_entries() const {
  std::vector<GameObject*> out;
  if (contentItems)
    for (GameObject* c : contentItems->children())
      if (!c->destroyed() && c->tag == kTagJournalEntry) out.push_back(c);
  return out;
}

void Journal_InfoPanel_Item_Scripts::created() {
  const Items* items = Loader::itmc;
  std::string name;
  if (TagItem == "Mutant") {
    if (items && IdItem >= 0 && IdItem < static_cast<int>(items->array_all_mutant.size()))
      name = items->array_all_mutant[static_cast<size_t>(IdItem)].NameMonster;
  } else if (TagItem == "Gp") {
    MainScript* msc = Loader::msc.get();
    const Groups_Scripts* g = msc ? msc->group(IdItem) : nullptr;
    // The group's id is not reused: with group 2 unavailable the list shows 0, 1 and 3, and each
    // still opens its own description.
    if (!g || !g->GroupAwailible) {
      scene().Destroy(&gameObject());
      return;
    }
    name = g->Name_Groups;
  } else {
    name = item_name(TagItem, IdItem);
  }
  if (t_name_item) t_name_item->text = name;
}

void Journal_InfoPanel_Item_Scripts::Press() {
  if (MainPanelJour) MainPanelJour->ShowInfoItem(IdItem, TagItem);
}

}  // namespace karvell
