// The interface's own lines of the event text table (its block, 400-439).
#pragma once

namespace karvell::hud_text {

// Names the line numbers that the interface passes to hud::event and hud::caps_event, so that the
// panels need not spell them out. Each value is an index into the event text table: changing one
// here makes the widget show another line, so the table has to change with it.
inline constexpr int kTipPauseMenu = 400;
inline constexpr int kTipSpeedNormal = 401;
inline constexpr int kTipSpeedTurbo = 402;
inline constexpr int kTipQuicksave = 403;
inline constexpr int kTipPda = 404;
inline constexpr int kTipTraining = 405;
inline constexpr int kTipPerks = 406;
inline constexpr int kPausedSign = 407;
inline constexpr int kTipHeal = 408;
inline constexpr int kTipInventory = 409;
inline constexpr int kTipInteraction = 410;
inline constexpr int kMakeBase = 411;
inline constexpr int kTipClose = 412;
inline constexpr int kTipDamage = 413;
inline constexpr int kTipArmour = 414;
inline constexpr int kTipRadiation = 415;
inline constexpr int kTipHunger = 416;
inline constexpr int kSquadLost = 417;
inline constexpr int kAllSquadsLost = 418;
inline constexpr int kOpenTasks = 419;
inline constexpr int kTipProtected = 421;
inline constexpr int kTipShelter = 422;
inline constexpr int kTipCancelTraining = 423;
inline constexpr int kTipMapControls = 424;
inline constexpr int kQueueSquad = 425;
// The values do not rise with the order of the list: 420 stands after 425. Look through the whole
// block before giving a number to a new line.
inline constexpr int kPauseTitle = 420;
inline constexpr int kContinue = 427;
inline constexpr int kBack = 428;
inline constexpr int kSaves = 429;
inline constexpr int kNewSave = 430;
inline constexpr int kCamera = 431;
inline constexpr int kVolume = 432;
inline constexpr int kTipPopulation = 433;
inline constexpr int kHealNotWounded = 434;
inline constexpr int kHealNoMedkit = 435;
inline constexpr int kTipCancelRefund = 436;

}  // namespace karvell::hud_text
