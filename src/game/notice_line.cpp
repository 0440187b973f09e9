#include "game/notice_line.h"

#include <map>

#include "kit/panel_kit.h"
#include "persistence/pref_keys.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/factory.h"
#include "sim/main_script.h"
#include "world/content_store.h"
#include "world/loader.h"
#include "world/text_tables.h"

namespace karvell {

namespace {

using platform::Notice;

// Event lines 500-504 and menu lines 170-171 (the reliability blocks of the text files).
struct Lines {
  const char* file;
  int title;  // -1: none
  int text;
};

Lines lines_of(Notice n) {
  switch (n) {
    case Notice::SaveFailed: return {"events.txt", 500, 501};
    case Notice::LoadFailed: return {"events.txt", 502, 503};
    case Notice::NoSound: return {"events.txt", -1, 504};
    case Notice::SettingsUnreadable: return {"menu.txt", -1, 170};
    case Notice::SettingsUnwritable: return {"menu.txt", -1, 171};
  }
  return {"events.txt", -1, 504};
}

// The text files' lines, read when first needed: a notice must be told even where no sector has
// loaded its tables.
class NoticeTexts : public platform::Service {
 public:
  explicit NoticeTexts(platform::Engine&) {}
  std::map<std::string, std::vector<std::string>> files;
};

// Seconds the line outside a sector stays, in real time (the game may be paused).
constexpr float kLineSeconds = 8.0f;

// Above every other canvas (the language and loading screens draw at 900 and up).
constexpr int kNoticeSortOrder = 2000;

// The line's own canvas, kept across a scene change while it shows, so a line told on the
// language screen is still read when the next scene comes; it goes when its time is up.
class NoticeLine : public platform::Component {
 public:
  float left = kLineSeconds;
  platform::Ref<platform::Text> label;
  void Update() override {
    left -= engine().time.unscaledDeltaTime;
    if (left <= 0) scene().Destroy(&gameObject());
  }
};

void show_line(platform::Engine& engine, const std::string& text) {
  for (platform::GameObject* o : engine.scene().roots())
    if (auto* line = o->GetComponent<NoticeLine>(); line && !o->destroyed() && line->label) {
      line->label->text += "\n" + text;
      line->left = kLineSeconds;
      return;
    }
  platform::GameObject* canvas = engine.ui().create_canvas("NoticeCanvas", kNoticeSortOrder);
  engine.scene().KeepAcrossLoads(canvas);
  auto* line = canvas->AddComponent<NoticeLine>();
  platform::Image* back = platform::ui::make_image(canvas, "NoticeLine", "", platform::Color{0.118f, 0.129f, 0.106f, 0.92f});
  auto* rt = platform::ui::rect(&back->gameObject());
  rt->anchorMin = {0.1f, 1};
  rt->anchorMax = {0.9f, 1};
  rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, -6};
  rt->sizeDelta = {0, 30};
  platform::Text* label = platform::ui::make_text(&back->gameObject(), "Text", text, 11);
  label->color = panel_kit::kAmber;
  label->alignment = platform::HAlign::Center;
  label->verticalAlignment = platform::VAlign::Middle;
  platform::ui::rect(&label->gameObject())->stretch();
  line->label = label;
}

void show_notices(platform::Engine& engine) {
  platform::Notices* notices = engine.find_service<platform::Notices>();
  if (!notices || notices->empty()) return;
  for (Notice n : notices->take()) {
    const NoticeText t = notice_text(engine, n);
    MainScript* msc = Loader::msc.get();
    if (msc && !t.title.empty()) msc->show_panel_message(t.title, t.text);
    else if (msc) msc->SendFastMessage(msc->time_header() + t.text);
    else show_line(engine, platform::upper(t.text, pref::lang_code(engine.prefs())));
  }
}

}  // namespace

NoticeText notice_text(platform::Engine& engine, Notice notice) {
  const Lines l = lines_of(notice);
  const int lang = engine.prefs().GetInt(pref::lang_id);
  const auto dir = engine.assets().content_dir();
  auto& cache = engine.service<NoticeTexts>().files;
  const std::string key = std::string(pref::lang_code(lang)) + "/" + l.file;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, split_lines(read_text_file(dir, pref::lang_code(lang), l.file))).first;
  const std::vector<std::string>& file = it->second;
  return {l.title < 0 ? std::string() : line_at(file, static_cast<size_t>(l.title)), line_at(file, static_cast<size_t>(l.text))};
}

void register_notice_display(platform::Engine& engine) {
  engine.add_hook(platform::Phase::Update, [&engine] { show_notices(engine); });
}

}  // namespace karvell
