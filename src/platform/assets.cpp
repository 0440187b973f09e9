/*
 * Picks the asset and content folders once, at construction, and then turns asset names into file
 * paths by trying each extension in turn. Results are not cached, so a file added during the run
 * is found by the next lookup. A miss gives an empty path and is logged once per key.
 */
#include "platform/assets.h"

#include <cstdlib>
#include <string>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace platform {

Assets& Engine::assets() { return service<Assets>(); }

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

fs::path env_path(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to empty text counts as unset.
  return value && *value ? fs::path(value) : fs::path();
}

fs::path executable_dir() {
  std::error_code ec;
  // On Linux this link names the running executable, whatever the working directory is. If it
  // cannot be read, the empty path makes the constructor skip the folders beside the executable.
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

bool is_dir(const fs::path& p) {
  // The error_code form reports failure without throwing, so a folder that cannot be examined
  // counts as absent.
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The first candidate that is a folder; with none, the first one given, so that the misses
// that follow name a sensible place.
fs::path first_folder(std::initializer_list<fs::path> candidates, std::string_view what) {
  for (const auto& c : candidates)
    if (is_dir(c)) return c;
  fs::path fallback;
  // Empty candidates stand for locations that are not known in this build or run, so they are
  // passed over here too.
  for (const auto& c : candidates)
    if (!c.empty()) {
      fallback = c;
      break;
    }
  log::warn_once(std::string("assets-no-") + std::string(what),
                 "no " + std::string(what) + " folder found (tried " + fallback.string() + " first)");
  return fallback;
}

}  // namespace

Assets::Assets(Engine&) {
  fs::path exe = executable_dir();
  // For /opt/game/bin/app, exe is /opt/game/bin and this gives /opt/game/assets.
  fs::path exe_assets = exe.empty() ? fs::path() : exe.parent_path() / "assets";
  fs::path exe_content = exe.empty() ? fs::path() : exe.parent_path() / "content";
  fs::path env_assets = env_path("KARVELL_ASSET_DIR");
  fs::path env_content = env_path("KARVELL_CONTENT_DIR");
#ifdef KARVELL_BUILD_DIR
  fs::path build_assets = fs::path(KARVELL_BUILD_DIR) / "assets";
#else
  fs::path build_assets;
#endif
  // An explicit setting is used even when the folder does not exist yet: a miss then names it.
  asset_dir_ = !env_assets.empty() ? env_assets : first_folder({exe_assets, build_assets}, "asset");
  // Content looks in the source tree before the folder beside the executable, while assets try the
  // executable's side first.
  content_dir_ = !env_content.empty() ? env_content
                                      : first_folder({fs::path(KARVELL_SOURCE_DIR) / "content", exe_content}, "content");
}

bool Assets::is_valid_name(std::string_view name) {
  // A leading slash would make the path join in find drop asset_dir_ altogether, and a NUL would
  // cut the name short once it reaches a C file call.
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    // Whole parts are compared, so "ui/../x" is refused while "ui/a..b" passes.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

fs::path Assets::find(std::string_view name, std::initializer_list<std::string_view> extensions) {
  std::string key(name);
  if (!is_valid_name(name)) {
    log::warn_once("asset-refused:" + key, "asset name refused: '" + key + "'");
    return {};
  }
  // The order of the list is the preference: when both x.png and x.jpg exist, the .png is
  // returned.
  for (auto ext : extensions) {
    // The extension is appended, not substituted, so a name with a dot such as "ui/v1.2" becomes
    // "ui/v1.2.png".
    fs::path candidate = asset_dir_ / (key + std::string(ext));
    if (is_file(candidate)) return candidate;
  }
  std::string tried;
  // Builds text such as ".png or .jpg" for the message.
  for (auto ext : extensions) tried += (tried.empty() ? "" : " or ") + std::string(ext);
  log::warn_once("asset-missing:" + key, "asset missing: " + (asset_dir_ / key).string() + " (" + tried + ")");
  return {};
}

fs::path Assets::image_path(std::string_view name) { return find(name, {".png", ".jpg"}); }

fs::path Assets::sound_path(std::string_view name) { return find(name, {".ogg", ".wav"}); }

fs::path Assets::font_path() {
  fs::path own = asset_dir_ / "fonts" / "main.ttf";
  if (is_file(own)) return own;
  if (is_file(kSystemFont)) return kSystemFont;
  log::warn_once("asset-missing:font", "no font: neither " + own.string() + " nor " + kSystemFont);
  return {};
}

}  // namespace platform
