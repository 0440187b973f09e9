// The preference keys: everything that outlives a campaign. Each key is spelled here only; the
// helpers below give a key's meaning when it is absent, where that is not plain 0 / 0.0 / "".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Prefs;
}

namespace karvell::pref {

// int: game mode of the next sector scene.
inline constexpr std::string_view IdGame = "IdGame";
inline constexpr int kGameCampaign = 1;
inline constexpr int kGameSkirmish = 2;

// int, development: 1 records every session of the game window into <data>/replays/.
inline constexpr std::string_view dev_record = "dev_record";

// int: interface language; absent also means no language has been chosen yet.
inline constexpr std::string_view lang_id = "lang_id";
inline constexpr int kLangRussian = 0;
inline constexpr int kLangEnglish = 1;

// int: written as 1 on agreeing to the privacy policy; its presence alone counts.
inline constexpr std::string_view policy_ok = "policy_ok";

// int: the player's credits (CRDT); written as kStartingCredits when the menu first starts.
inline constexpr std::string_view pfmn = "pfmn";
inline constexpr int kStartingCredits = 2500;

// int: index 0..3 used in the last quick-save name.
inline constexpr std::string_view lsinx = "lsinx";

// int: present (as 1) when the 60-frames option is off; the target frame rate is then 30.
inline constexpr std::string_view lowfps = "lowfps";

// int: icon packs, 0 default, 1 alternative; zelker (human warrior) portraits and mutants.
inline constexpr std::string_view iczlid = "iczlid";
inline constexpr std::string_view icmid = "icmid";

// float 0..1: the five volumes, stored as a set; "opt_vol_music" present means all five are.
inline constexpr std::string_view opt_vol_music = "opt_vol_music";
inline constexpr std::string_view opt_vol_fight = "opt_vol_fight";
inline constexpr std::string_view opt_vol_replic = "opt_vol_replic";
inline constexpr std::string_view opt_vol_intf = "opt_vol_intf";
inline constexpr std::string_view opt_vol_ambient = "opt_vol_ambient";

// float: map camera speed (also its maximum speed) and inertia.
inline constexpr std::string_view opt_cam_speed = "opt_cam_speed";
inline constexpr std::string_view opt_cam_inert = "opt_cam_inert";
inline constexpr float kCamSpeedDefault = 0.7f;
inline constexpr float kCamInertDefault = 10.0f;

// int: 1 = that skirmish sector has been unlocked with credits.
std::string fglo(int sector_id);
// int: skirmish games finished; best result (whole credits earned in one skirmish); 1 while a
// new best waits to be announced.
inline constexpr std::string_view fgag = "fgag";
inline constexpr std::string_view fgbs = "fgbs";
inline constexpr std::string_view fgnbs = "fgnbs";

// int: a bought mercenary squad waits in that slot (from 0); the value is its level.
std::string merc(int slot);

// The custom group (group 10). "mgp_name" present is the flag that the group exists; deleting
// the group deletes that key only.
inline constexpr std::string_view mgp_name = "mgp_name";              // string
inline constexpr std::string_view mgp_namelegend = "mgp_namelegend";  // string
inline constexpr std::string_view mgp_idicon = "mgp_idicon";          // int
inline constexpr std::string_view mgp_gpvoice = "mgp_gpvoice";        // int
inline constexpr std::string_view mgp_relat = "mgp_relat";            // string, see encode_relations
inline constexpr int kCustomRanks = 5;
// int, per rank 0..4: warrior icon, weapon, armour ("mgp_w" + rank + "_ic" / "_wpn" / "_arm").
std::string mgp_w_ic(int rank);
std::string mgp_w_wpn(int rank);
std::string mgp_w_arm(int rank);

// Typed readings with the meaning of an absent key.

bool language_chosen(platform::Prefs& prefs);
// The formatting language of a "lang_id" value: "en" for English, "ru" otherwise.
std::string_view lang_code(int lang);
std::string_view lang_code(platform::Prefs& prefs);

bool consent_given(platform::Prefs& prefs);

// Writes the starting credits when "pfmn" is absent (the menu's first start); returns the credits.
int ensure_starting_credits(platform::Prefs& prefs);

int target_frame_rate(platform::Prefs& prefs);

float cam_speed(platform::Prefs& prefs);
float cam_inertia(platform::Prefs& prefs);

struct Volumes {
  float music = 0, fight = 0, replic = 0, intf = 0, ambient = 0;
  bool operator==(const Volumes&) const = default;
};
// Only when "opt_vol_music" exists; a set without it is ignored as a whole.
std::optional<Volumes> stored_volumes(platform::Prefs& prefs);
void store_volumes(platform::Prefs& prefs, const Volumes& volumes);

bool sector_unlocked(platform::Prefs& prefs, int sector_id);
// The level of the squad waiting in `slot`, or none for an empty slot.
std::optional<int> mercenary_in_slot(platform::Prefs& prefs, int slot);

bool custom_group_exists(platform::Prefs& prefs);
struct CustomRank {
  int ic = 0, wpn = 0, arm = 0;
  bool operator==(const CustomRank&) const = default;
};
std::array<CustomRank, kCustomRanks> read_custom_ranks(platform::Prefs& prefs);
void write_custom_ranks(platform::Prefs& prefs, const std::array<CustomRank, kCustomRanks>& ranks);

// "mgp_relat": each relation in decimal followed by "!" (the last one too): -500!0!100!
std::string encode_relations(const std::vector<int>& relations);
// `count` relations read in order from the pieces; a missing or unreadable piece reads 0 (not
// hostile). The empty piece after the final "!" is never parsed.
std::vector<int> decode_relations(std::string_view text, size_t count);

// Quick saves cycle through four names, "quicksave 0" .. "quicksave 3".
inline constexpr std::string_view kQuicksavePrefix = "quicksave ";
// The index after `current`: one more, or 0 once 3 would be exceeded.
int next_quicksave_index(int current);
std::string quicksave_name(int index);
// The quick-save button's step: advances "lsinx", stores it, returns the new index.
int advance_quicksave_index(platform::Prefs& prefs);

}  // namespace karvell::pref
