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

class NoticeLine : public platform::Component {
 public:
  float left = kLineSeconds;
  void Update() override {
    left -= engine().time.unscaledDeltaTime;
    if (left <= 0) scene().Destroy(&gameObject());
  }
};

void show_line(platform::Engine& engine, const std::string& text) {
  platform::Ui& ui = engine.ui();
  platform::GameObject* canvas = ui.canvas();
  platform::GameObject* old = nullptr;
  for (platform::GameObject* c : canvas->children())
    if (c->name == "NoticeLine" && !c->destroyed()) old = c;
  platform::Text* label = nullptr;
  if (old) {
    label = old->GetComponentInChildren<platform::Text>();
    if (label) label->text += "\n" + text;
    old->GetComponent<NoticeLine>()->left = kLineSeconds;
    return;
  }
  platform::Image* back = platform::ui::make_image(canvas, "NoticeLine", "", platform::Color{0.118f, 0.129f, 0.106f, 0.92f});
  platform::GameObject* root = &back->gameObject();
  root->AddComponent<NoticeLine>();
  auto* rt = platform::ui::rect(root);
  rt->anchorMin = {0.1f, 1};
  rt->anchorMax = {0.9f, 1};
  rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, -6};
  rt->sizeDelta = {0, 24};
  label = platform::ui::make_text(root, "Text", text, 11);
  label->color = panel_kit::kAmber;
  label->alignment = platform::HAlign::Center;
  label->fit_height = true;
  auto* lt = platform::ui::rect(&label->gameObject());
  lt->anchorMin = {0, 1};
  lt->anchorMax = {1, 1};
  lt->pivot = {0.5f, 1};
  lt->sizeDelta = {-12, 0};
  lt->anchoredPosition = {0, -5};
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
