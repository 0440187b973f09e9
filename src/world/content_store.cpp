/*
 * Loads the content folder at most once. The first ready() call runs load_content, then reads the
 * five text files in both languages into texts_; later calls only report how that one attempt
 * ended. read_text_file gives back valid UTF-8 text, repaired with a logged warning where the
 * bytes were bad.
 */
#include "world/content_store.h"

#include <fstream>
#include <sstream>

#include "platform/assets.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/timings.h"

namespace karvell {

ContentStore::ContentStore(platform::Engine& engine) : engine_(engine) {}

std::string read_text_file(const std::filesystem::path& content_dir, std::string_view lang, std::string_view file) {
  std::ifstream in(content_dir / "text" / lang / file, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  // A file cut inside a character (or edited with another encoding) must not carry bytes that
  // every later step, from upper-casing to the dump, would have to guard against.
  std::string text = s.str();
  if (platform::utf8_valid(text)) return text;
  platform::log::warn_once("text-utf8:" + std::string(lang) + "/" + std::string(file),
                           "text file " + std::string(lang) + "/" + std::string(file) +
                               " is not valid UTF-8; the bad bytes read as U+FFFD");
  return platform::utf8_repaired(text);
}

bool ContentStore::ready() {
  if (tried_) return content_.has_value();
  // Set before the load, so a failure is final: later calls return false without touching the
  // disk, and error_ keeps its message.
  tried_ = true;
  const double started = platform::timing::now();
  const std::filesystem::path dir = engine_.assets().content_dir();
  auto loaded = load_content(dir);
  if (!loaded.ok()) {
    error_ = loaded.error.to_string();
    platform::log::warn("content: " + error_);
    return false;
  }
  content_ = std::move(*loaded.value);
  auto pair = [&](std::string_view file) {
    return TextAssetPair{read_text_file(dir, "ru", file), read_text_file(dir, "en", file)};
  };
  // The catalogues are already in place here, so a text file that cannot be opened leaves its
  // string empty and ready() still returns true.
  texts_.locals = pair("locals.txt");
  texts_.items = pair("items.txt");
  texts_.events = pair("events.txt");
  texts_.npc = pair("npc.txt");
  texts_.names = pair("names.txt");
  load_seconds_ = platform::timing::now() - started;
  return true;
}

}  // namespace karvell
