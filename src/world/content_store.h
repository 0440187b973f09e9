// The run's content, loaded once from the content folder and shared by every sector scene: the
// catalogues (renamed in place at each sector start), groups, sectors, tunables and the text files.
#pragma once

#include <optional>
#include <string>

#include "platform/engine.h"
#include "world/content.h"
#include "world/loader.h"

namespace karvell {

// The five text files of the sector scenes, in both languages.
struct SectorTexts {
  TextAssetPair locals, items, events, npc, names;
};

class ContentStore : public platform::Service {
 public:
  explicit ContentStore(platform::Engine& engine);

  // Loads on first use; false (with error()) when the content folder cannot be read.
  bool ready();
  const std::string& error() const { return error_; }
  // Valid only when ready().
  GameContent& content() { return *content_; }
  const SectorTexts& texts() const { return texts_; }
  // How long reading the content took (once a run; wall clock seconds).
  double load_seconds() const { return load_seconds_; }

 private:
  platform::Engine& engine_;
  bool tried_ = false;
  std::optional<GameContent> content_;
  SectorTexts texts_;
  std::string error_;
  double load_seconds_ = 0;
};

// The text file `file` ("events.txt" ...) of language folder `lang` ("ru", "en"); empty when
// it cannot be read.
std::string read_text_file(const std::filesystem::path& content_dir, std::string_view lang, std::string_view file);

}  // namespace karvell
