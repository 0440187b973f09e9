/*
 * Plays the part of an advertisement network whose start and loads are timers that end in events.
 * load records an entry, and update counts it down and posts Loaded or LoadFailed to the queue
 * handed over in initialize. show then builds a full-screen card for a loaded entry; from there
 * the card counts down by itself and reports through card_finished and card_closed, which post
 * RewardEarned and Closed. initialize has to come first, since update does nothing without a
 * queue. Only one card can be up at a time.
 */
#include "ads/house_ads.h"

#include <cmath>
#include <cstdio>

#include "kit/panel_kit.h"
#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "world/content_store.h"
#include "world/loader.h"
#include "world/text_tables.h"

namespace karvell {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
namespace ui = platform::ui;

namespace {

// Event text lines of the card.
constexpr int kLineHeader = 540;        // "Advertisement"
constexpr int kLineWatchHint = 541;     // watch to the end for the reward
constexpr int kLineRewardIn = 542;      // followed by the time left
constexpr int kLineRewardEarned = 543;
constexpr int kLineSkip = 544;          // close early, without the reward
constexpr int kLineClose = 545;
constexpr int kLineClosesIn = 546;      // interstitial, followed by the time left
constexpr int kLineTipTitle = 547;
constexpr int kLineTrailerTitle = 548;  // followed by the sector's name
constexpr int kLineFirstTip = 549;
constexpr int kTipCount = 6;
constexpr int kLineTrailerText = 555;

constexpr Vec2 kBoxSize{600, 310};
constexpr Color kBackdrop{0.03f, 0.035f, 0.03f, 0.94f};
constexpr Color kSilver = Color::rgb(0xA9ADA4);

// "0:07" for 6.2 seconds left.
std::string clock_text(float seconds) {
  // Rounding up keeps 0:00 for the very end: 0.3 seconds still reads 0:01, and 75 gives 1:15.
  const int s = std::max(0, static_cast<int>(std::ceil(seconds)));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
  return buf;
}

}  // namespace

// The card on the screen: counts down on real time (the game may be paused behind it), and tells
// its network when the countdown has run out and when it is closed.
class HouseAdCard : public platform::Component {
 public:
  // Not owned, and dereferenced only after provider_alive shows that the network still exists.
  HouseAdsProvider* provider = nullptr;
  std::weak_ptr<int> provider_alive;
  AdHandle ad = 0;
  AdPlacement placement = AdPlacement::Interstitial;
  std::string kind;  // "tip" or "trailer"
  int subject = 0;   // the tip's number or the sector's id
  float total = 1;
  float left = 1;
  // Set only when a rewarded countdown reaches zero. close does not look at it, so leaving early
  // posts Closed with no RewardEarned before it.
  bool earned = false;

  std::string lang;
  std::vector<std::string> lines;
  Ref<platform::Text> t_status, t_button;
  Ref<platform::Image> ic_fill;

  // Upper-cases by the card's language; the body texts bypass this and read line_at directly to
  // keep their case.
  std::string line(int n) const { return platform::upper(line_at(lines, static_cast<size_t>(n)), lang); }

  void refresh() {
    // The bar fills as time runs out: with 15 seconds in total and 3.75 left it stands at 0.75. A
    // total of zero shows a full bar instead of dividing by zero.
    if (ic_fill) ic_fill->fillAmount = total > 0 ? std::clamp(1.0f - left / total, 0.0f, 1.0f) : 1.0f;
    if (!t_status || !t_button) return;
    if (!is_rewarded(placement)) {
      t_status->text = line(kLineClosesIn) + " " + clock_text(left);
      t_button->text = line(kLineClose);
    } else if (earned) {
      t_status->text = "<color=#99FF9C>" + line(kLineRewardEarned) + "</color>";
      t_button->text = line(kLineClose);
    } else {
      t_status->text = line(kLineRewardIn) + " " + clock_text(left);
      t_button->text = line(kLineSkip);
    }
  }

  // The countdown is no longer entered once left is 0, so its end is handled once and the reward
  // is posted once per card. A rewarded card then stays up until it is closed, while an
  // interstitial closes itself.
  void Update() override {
    if (left > 0) {
      left -= engine().time.unscaledDeltaTime;
      if (left <= 0) {
        left = 0;
        if (is_rewarded(placement)) {
          earned = true;
          if (!provider_alive.expired()) provider->card_finished(ad, placement);
        } else {
          refresh();
          close();
          return;
        }
      }
      refresh();
    }
  }

  void close() {
    if (!alive()) return;
    const AdHandle closed = ad;
    // Cleared before reporting, so a second close before the object is gone cannot post Closed
    // twice.
    ad = 0;
    if (closed && !provider_alive.expired()) provider->card_closed(closed, placement);
    scene().Destroy(&gameObject());
  }
};

HouseAdsProvider::HouseAdsProvider(platform::Engine& engine, GameObject* host, HouseAdsOptions options)
    : engine_(engine), host_(host), options_(options) {}

// Takes the card down without going through close, so no Closed event is posted for it.
HouseAdsProvider::~HouseAdsProvider() {
  if (card_) card_->scene().Destroy(card_.get());
}

void HouseAdsProvider::initialize(const AdsConfig& config, AdEventQueue& events) {
  (void)config;  // the house network needs no identifiers to start; each load checks its own
  // Kept as a bare pointer, so the queue has to outlive every later update and card report.
  events_ = &events;
  // Only arms the timer: Initialized comes from a later update, and another call restarts the
  // wait. An unreachable network leaves the timer alone, so this call gets no answer.
  if (!unreachable_) init_left_ = options_.init_seconds;
}

AdHandle HouseAdsProvider::load(AdPlacement placement, const std::string& placement_id, const AdRequest&) {
  // Handles count up from 1, which leaves 0 free to mean no advertisement, as in the card's ad
  // field.
  const AdHandle handle = next_++;
  Ad ad{placement, options_.load_seconds, false, false, {}};
  // Success or failure is settled here but told only after load_seconds, so a set_fail_loads made
  // in between affects later loads and not this one.
  if (placement_id.empty()) {
    ad.fail = true;
    ad.why = "no placement identifier in the settings";
  } else if (fail_[index_of(placement)]) {
    ad.fail = true;
    ad.why = "no advertisement to fill the placement";
  }
  ads_[handle] = ad;
  return handle;
}

bool HouseAdsProvider::show(AdHandle handle) {
  auto it = ads_.find(handle);
  // Refuses an unknown or still loading handle, a second card on top of the first, and a host that
  // has gone, all before anything is built.
  if (it == ads_.end() || !it->second.loaded || showing() || !host_) return false;
  const AdPlacement placement = it->second.placement;

  platform::Prefs& prefs = engine_.prefs();
  const int lang_id = prefs.GetInt(pref::lang_id);
  ContentStore& store = engine_.service<ContentStore>();

  GameObject* root = ui::create(host_.get(), "HouseAd");
  auto* card = root->AddComponent<HouseAdCard>();
  ui::rect(root)->stretch();
  card->provider = this;
  card->provider_alive = alive_;
  card->ad = handle;
  card->placement = placement;
  card->total = card->left = is_rewarded(placement) ? options_.rewarded_seconds : options_.interstitial_seconds;
  card->lang = std::string(pref::lang_code(lang_id));
  if (store.ready()) card->lines = split_lines(store.texts().events.pick(lang_id));

  // What the house advertises: a sector other than the one being played, or a tip.
  std::vector<int> sectors;
  // Until the store is ready the list stays empty, which rules out a trailer; the trailer branch
  // below relies on this when it reads the store without asking again.
  if (store.ready())
    for (const SectorDef& s : store.content().sectors)
      if (!Loader::lngc || s.IdSector != Loader::lngc->IdSector) sectors.push_back(s.IdSector);
  platform::Random& dice = engine_.cosmetic();
  // Even odds between trailer and tip, with no draw made when there is no sector to advertise.
  const bool trailer = !sectors.empty() && dice.Range(0, 1) == 1;
  card->kind = trailer ? "trailer" : "tip";
  card->subject = trailer ? sectors[static_cast<size_t>(dice.Range(0, static_cast<int>(sectors.size()) - 1))]
                          : dice.Range(0, kTipCount - 1);

  platform::Image* shade = ui::make_image(root, "backdrop", "", kBackdrop);
  ui::rect(&shade->gameObject())->stretch();
  platform::Image* box = ui::make_image(root, "Box", "ui/panel");
  box->type = platform::Image::Type::Sliced;
  ui::rect(&box->gameObject())->anchor_at({0.5f, 0.5f}, {}, kBoxSize);
  GameObject* b = &box->gameObject();

  platform::Text* header = ui::make_text(b, "t_header", card->line(kLineHeader), 9);
  header->color = kSilver;
  ui::rect(&header->gameObject())->anchor_at({0, 1}, {16, -10}, {300, 14});

  constexpr float kPicture = 170;
  platform::Image* frame = ui::make_image(b, "PictureFrame", "ui/slot");
  frame->type = platform::Image::Type::Sliced;
  frame->raycastTarget = false;
  ui::rect(&frame->gameObject())->anchor_at({0, 1}, {18, -32}, {kPicture, kPicture});
  platform::Image* picture = ui::make_image(&frame->gameObject(), "ic_picture");
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  // A trailer picture nearly fills the 170 frame (170 - 6 = 164), while the tip's icon is held to
  // 110.
  ui::rect(&picture->gameObject())->stretch(trailer ? 3 : 30, trailer ? 3 : 30, trailer ? 3 : 30, trailer ? 3 : 30);

  platform::Text* title = ui::make_text(b, "t_title", "", 16);
  title->bold = true;
  title->color = panel_kit::kAmber;
  // The text column starts at 18 + 170 + 18 = 206 and is 600 - 170 - 58 = 372 wide, so it ends at
  // 578, inside the box's 600.
  ui::rect(&title->gameObject())->anchor_at({0, 1}, {18 + kPicture + 18, -34}, {kBoxSize.x - kPicture - 58, 44});
  platform::Text* body = ui::make_text(b, "t_body", "", 12);
  body->color = panel_kit::kText;
  body->lineSpacing = 1.2f;
  ui::rect(&body->gameObject())->anchor_at({0, 1}, {18 + kPicture + 18, -84}, {kBoxSize.x - kPicture - 58, 118});
  if (trailer) {
    // The sector names are a list on the first line of the names text, indexed by sector id.
    const auto names = split_list(line_at(split_lines(store.texts().names.pick(lang_id)), 0));
    const std::string& name = line_at(names, static_cast<size_t>(card->subject));
    std::string key;
    for (const SectorDef& s : store.content().sectors)
      if (s.IdSector == card->subject) key = s.key;
    picture->sprite = "sectors/" + key;
    title->text = "<size=10><color=silver>" + card->line(kLineTrailerTitle) + "</color></size>\n" + platform::upper(name, card->lang);
    body->text = line_at(card->lines, kLineTrailerText);
  } else {
    picture->sprite = "hud/info";
    title->text = card->line(kLineTipTitle);
    body->text = line_at(card->lines, static_cast<size_t>(kLineFirstTip + card->subject));
  }

  if (is_rewarded(placement)) {
    platform::Text* hint = ui::make_text(b, "t_hint", card->line(kLineWatchHint), 9);
    hint->color = kSilver;
    hint->alignment = platform::HAlign::Right;
    ui::rect(&hint->gameObject())->anchor_at({1, 1}, {-16, -10}, {300, 14});
  }

  platform::Image* bar = ui::make_image(b, "bar", "ui/bar_bg");
  bar->type = platform::Image::Type::Sliced;
  bar->slice_border = 3;
  ui::rect(&bar->gameObject())->anchor_at({0, 0}, {18, 54}, {kBoxSize.x - 36, 8});
  platform::Image* fill = ui::make_image(&bar->gameObject(), "fill", "ui/bar_fill", panel_kit::kAmber);
  fill->type = platform::Image::Type::Filled;
  fill->fillAmount = 0;
  ui::rect(&fill->gameObject())->stretch(1, 1, 1, 1);
  card->ic_fill = fill;

  platform::Text* status = ui::make_text(b, "t_status", "", 11);
  status->color = panel_kit::kText;
  status->verticalAlignment = platform::VAlign::Middle;
  ui::rect(&status->gameObject())->anchor_at({0, 0}, {18, 14}, {300, 30});
  card->t_status = status;

  // The handlers hold a Ref and not the plain pointer, so a click or back key that arrives after
  // the card is gone finds it empty and does nothing.
  Ref<HouseAdCard> self = card;
  panel_kit::labelled_button(b, "btn_close", {1, 0}, {-16, 14}, {220, 30}, card->t_button, /*bold=*/true)
      ->onClick.AddListener([self] {
        if (self) self->close();
      });
  // Has to follow the creation of the bar and both texts: refresh returns early while either text
  // is missing, and the status would stay blank until the first Update.
  card->refresh();
  // The back key closes the card (without the reward) before it reaches anything behind it.
  panel_kit::on_back_key(root, [self] {
    if (self) self->close();
  });

  auto* anim = root->AddComponent<platform::Animator>();
  anim->add_clip("open", 0.2f).alpha("", {{0, 0.0f}, {0.2f, 1.0f}}).scale("Box", {{0, 0.94f}, {0.2f, 1.0f}});
  anim->add_clip("shown", 1, true).alpha("", {{0, 1.0f}});
  anim->on_end("open", "shown");

  // From here showing() is true, until the card object is destroyed.
  card_ = root;
  return true;
}

// Forgets the entry only; a card already on the screen has its own copy of the handle and plays
// on.
void HouseAdsProvider::destroy(AdHandle handle) { ads_.erase(handle); }

void HouseAdsProvider::update(float dt) {
  if (!events_) return;
  // Below zero means idle, so crossing zero posts Initialized once per start. The start belongs to
  // no advertisement, hence handle 0.
  if (init_left_ >= 0) {
    init_left_ -= dt;
    if (init_left_ < 0) events_->post({AdEvent::Kind::Initialized, AdPlacement::Interstitial, 0, {}});
  }
  for (auto& [handle, ad] : ads_) {
    // A finished load keeps its negative load_left, which stops a failed entry from being reported
    // again and a used one from becoming ready again.
    if (ad.loaded || ad.load_left < 0) continue;
    ad.load_left -= dt;
    if (ad.load_left >= 0) continue;
    if (ad.fail) {
      events_->post({AdEvent::Kind::LoadFailed, ad.placement, handle, ad.why});
    } else {
      ad.loaded = true;
      events_->post({AdEvent::Kind::Loaded, ad.placement, handle, {}});
    }
  }
}

bool HouseAdsProvider::showing() const { return static_cast<bool>(card_); }

HouseAdCard* HouseAdsProvider::card() const { return card_ ? card_->GetComponent<HouseAdCard>() : nullptr; }

nlohmann::json HouseAdsProvider::describe_card() const {
  HouseAdCard* c = card();
  if (!c) return nullptr;
  return {{"placement", std::string(placement_name(c->placement))},
          {"kind", c->kind},
          {"subject", c->subject},
          {"seconds_left", c->left},
          {"reward_earned", c->earned}};
}

// The card calls this while it is still up, so RewardEarned is posted ahead of Closed.
void HouseAdsProvider::card_finished(AdHandle ad, AdPlacement placement) {
  if (events_) events_->post({AdEvent::Kind::RewardEarned, placement, ad, {}});
}

// The entry may have been destroyed while its card was up, so it is looked up and not assumed.
// Clearing loaded makes show refuse this handle afterwards; another showing takes a new load.
void HouseAdsProvider::card_closed(AdHandle ad, AdPlacement placement) {
  if (!events_) return;
  events_->post({AdEvent::Kind::Closed, placement, ad, {}});
  // A shown advertisement is used up.
  if (auto it = ads_.find(ad); it != ads_.end()) it->second.loaded = false;
}

}  // namespace karvell
