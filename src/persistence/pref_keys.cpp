/*
 * Gives typed access to the stored preferences: it builds the numbered keys, supplies what an
 * absent key means and converts lists to and from text. Several settings are told by a key's
 * presence and not by its value, so for them writing even 0 counts as set. No state is kept here;
 * everything goes through the Prefs passed in.
 */
#include "persistence/pref_keys.h"

#include <charconv>

#include "platform/prefs.h"

namespace karvell::pref {

namespace {

// Rank 2 with "_arm" gives "mgp_w2_arm".
std::string rank_key(int rank, std::string_view suffix) {
  return "mgp_w" + std::to_string(rank) + std::string(suffix);
}

}  // namespace

std::string fglo(int sector_id) { return "fglo" + std::to_string(sector_id); }
std::string merc(int slot) { return "merc" + std::to_string(slot); }
std::string mgp_w_ic(int rank) { return rank_key(rank, "_ic"); }
std::string mgp_w_wpn(int rank) { return rank_key(rank, "_wpn"); }
std::string mgp_w_arm(int rank) { return rank_key(rank, "_arm"); }

bool language_chosen(platform::Prefs& prefs) { return prefs.HasKey(lang_id); }

std::string_view lang_code(int lang) { return lang == kLangEnglish ? "en" : "ru"; }
std::string_view lang_code(platform::Prefs& prefs) { return lang_code(prefs.GetInt(lang_id)); }

bool consent_given(platform::Prefs& prefs) { return prefs.HasKey(policy_ok); }

int ensure_starting_credits(platform::Prefs& prefs) {
  // Tests for the key and not for zero: a player who has spent everything has 0 stored and must
  // not receive the starting credits again.
  if (!prefs.HasKey(pfmn)) prefs.SetInt(pfmn, kStartingCredits);
  return prefs.GetInt(pfmn);
}

int target_frame_rate(platform::Prefs& prefs) { return prefs.HasKey(lowfps) ? 30 : 60; }

float cam_speed(platform::Prefs& prefs) { return prefs.GetFloat(opt_cam_speed, kCamSpeedDefault); }
float cam_inertia(platform::Prefs& prefs) { return prefs.GetFloat(opt_cam_inert, kCamInertDefault); }

std::optional<Volumes> stored_volumes(platform::Prefs& prefs) {
  if (!prefs.HasKey(opt_vol_music)) return std::nullopt;
  return Volumes{prefs.GetFloat(opt_vol_music), prefs.GetFloat(opt_vol_fight), prefs.GetFloat(opt_vol_replic),
                 prefs.GetFloat(opt_vol_intf), prefs.GetFloat(opt_vol_ambient)};
}

void store_volumes(platform::Prefs& prefs, const Volumes& v) {
  // The music key last: it marks the set as complete.
  prefs.SetFloat(opt_vol_fight, v.fight);
  prefs.SetFloat(opt_vol_replic, v.replic);
  prefs.SetFloat(opt_vol_intf, v.intf);
  prefs.SetFloat(opt_vol_ambient, v.ambient);
  prefs.SetFloat(opt_vol_music, v.music);
}

bool sector_unlocked(platform::Prefs& prefs, int sector_id) { return prefs.GetInt(fglo(sector_id)) != 0; }

std::optional<int> mercenary_in_slot(platform::Prefs& prefs, int slot) {
  auto key = merc(slot);
  // Presence decides, so a stored level of 0 is still a waiting squad.
  if (!prefs.HasKey(key)) return std::nullopt;
  return prefs.GetInt(key);
}

bool custom_group_exists(platform::Prefs& prefs) { return prefs.HasKey(mgp_name); }

std::array<CustomRank, kCustomRanks> read_custom_ranks(platform::Prefs& prefs) {
  std::array<CustomRank, kCustomRanks> ranks;
  for (int r = 0; r < kCustomRanks; ++r)
    ranks[r] = {prefs.GetInt(mgp_w_ic(r)), prefs.GetInt(mgp_w_wpn(r)), prefs.GetInt(mgp_w_arm(r))};
  return ranks;
}

void write_custom_ranks(platform::Prefs& prefs, const std::array<CustomRank, kCustomRanks>& ranks) {
  for (int r = 0; r < kCustomRanks; ++r) prefs.SetInt(mgp_w_ic(r), ranks[r].ic);
  for (int r = 0; r < kCustomRanks; ++r) {
    prefs.SetInt(mgp_w_wpn(r), ranks[r].wpn);
    prefs.SetInt(mgp_w_arm(r), ranks[r].arm);
  }
}

std::string encode_relations(const std::vector<int>& relations) {
  std::string out;
  for (int v : relations) out += std::to_string(v) + "!";
  return out;
}

// The result has exactly `count` entries, and pieces beyond that are ignored. For example,
// "5!x!-3" with a count of 4 gives 5, 0, -3, 0.
std::vector<int> decode_relations(std::string_view text, size_t count) {
  std::vector<int> out(count, 0);
  for (size_t i = 0; i < count && !text.empty(); ++i) {
    size_t cut = text.find('!');
    std::string_view piece = text.substr(0, cut);
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be a number: "12a" stops early and stays 0, as does a value too large
    // for int.
    if (ec == std::errc() && end == piece.data() + piece.size()) out[i] = value;
    // This was the last piece. Going on would wrap npos + 1 to 0, remove nothing and read the same
    // piece into the next entry.
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return out;
}

// An index of 2 gives 3, while 3 or anything above it gives 0.
int next_quicksave_index(int current) { return current >= 3 ? 0 : current + 1; }

std::string quicksave_name(int index) { return std::string(kQuicksavePrefix) + std::to_string(index); }

int advance_quicksave_index(platform::Prefs& prefs) {
  // An absent key reads 0, so the first quick save gets index 1.
  int next = next_quicksave_index(prefs.GetInt(lsinx));
  prefs.SetInt(lsinx, next);
  return next;
}

}  // namespace karvell::pref
