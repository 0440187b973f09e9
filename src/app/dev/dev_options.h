// The development options that start a sector without the main menu, shared by the game window
// and the headless runner.
#pragma once

#include <charconv>
#include <optional>
#include <string>

#include "app/cli.h"
#include "persistence/game_start.h"

namespace karvell::cli {

inline constexpr const char* kSectorOptionsHelp = R"(  --new-campaign         start a new campaign as the menu's new-campaign action prepares it
                         (implied by any of the four options below)
    --group G            the player's group 0..10 (default 0; 10 needs a custom group)
    --sector N           start sector 0..17 (default: the group's start sector)
    --difficulty D       0 easy, 1 medium (default), 2 hard
    --hour H             starting hour: 5 by day (default) or 3 at night
    --night              the same as --hour 3
  --load NAME            continue the campaign of the save NAME, as the save list shows it
  --skirmish-sector N    open skirmish sector N with a new default record
)";

// What the command line asked for. When error is empty, kind tells which of campaign, save_name
// and skirmish_sector counts; the others keep their defaults.
struct SectorOptions {
  enum class Kind { None, NewCampaign, Load, Skirmish } kind = Kind::None;
  NewCampaign campaign;
  std::string save_name;
  int skirmish_sector = 0;
  std::string error;
};

inline SectorOptions read_sector_options(Args& args) {
  SectorOptions o;
  // A missing option and a malformed one both give nullopt, but only the malformed one sets the
  // error. The whole text must be a number: for 5x the parser stops at the x, before the end, and
  // the value is refused.
  auto number = [&](const char* name) -> std::optional<int> {
    auto v = args.value(name);
    if (!v) return std::nullopt;
    int out = 0;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    if (ec != std::errc() || p != v->data() + v->size()) {
      o.error = std::string(name) + ": not a number: " + *v;
      return std::nullopt;
    }
    return out;
  };
  bool campaign = args.flag("--new-campaign");
  if (auto g = number("--group")) {
    campaign = true;
    o.campaign.group = *g;
  }
  if (auto s = number("--sector")) {
    campaign = true;
    o.campaign.sector = *s;
  }
  if (auto d = number("--difficulty")) {
    campaign = true;
    o.campaign.skill = *d;
  }
  if (auto h = number("--hour")) {
    campaign = true;
    // Only the two hours of new_campaign_hour pass: 5 leaves night false and 3 sets it.
    if (*h != new_campaign_hour(false) && *h != new_campaign_hour(true)) o.error = "--hour: a new campaign starts at 5 or at 3";
    o.campaign.night = *h == new_campaign_hour(true);
  }
  // Read after --hour, so --hour 5 together with --night starts at night.
  if (args.flag("--night")) {
    campaign = true;
    o.campaign.night = true;
  }
  const auto load = args.value("--load");
  const auto skirmish = number("--skirmish-sector");
  // Counts kinds of start, not options: --group 2 --sector 4 is one kind, while --load with
  // --night is two and an error. An error found earlier is kept, since it names the cause more
  // closely.
  const int kinds = (campaign ? 1 : 0) + (load ? 1 : 0) + (skirmish ? 1 : 0);
  if (kinds > 1 && o.error.empty()) o.error = "choose one of --new-campaign, --load and --skirmish-sector";
  if (campaign) o.kind = SectorOptions::Kind::NewCampaign;
  if (load) {
    o.kind = SectorOptions::Kind::Load;
    o.save_name = *load;
  }
  if (skirmish) {
    o.kind = SectorOptions::Kind::Skirmish;
    o.skirmish_sector = *skirmish;
  }
  return o;
}

// Prepares the record and the preferences for the chosen start; the scene to load, or the error.
inline SectorStart prepare_sector_start(platform::Engine& engine, const SectorOptions& o) {
  switch (o.kind) {
    case SectorOptions::Kind::NewCampaign: return prepare_new_campaign(engine, o.campaign);
    case SectorOptions::Kind::Load: return prepare_saved_campaign(engine, o.save_name);
    case SectorOptions::Kind::Skirmish: return prepare_skirmish(engine, o.skirmish_sector);
    case SectorOptions::Kind::None: break;
  }
  // Reached for None. The -1 stands where a scene index would be, and the text gives the reason.
  return {-1, "no sector start chosen"};
}

}  // namespace karvell::cli
