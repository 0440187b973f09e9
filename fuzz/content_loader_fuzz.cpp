// The content loader under libFuzzer. The first byte picks one file of the content folder; the
// rest of the input takes its place in a copy of the shipped content. Loading must then either
// succeed or fail with an error that names that very file, and never crash, hang or read out of
// bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "world/content.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "content loader fuzz: %s\n", what.c_str());
  std::abort();
}

std::vector<std::string> file_list() {
  std::vector<std::string> files = {"catalogue/weapons.json", "catalogue/armour.json", "catalogue/equipment.json",
                                    "catalogue/artifacts.json", "catalogue/mutants.json", "catalogue/npcs.json",
                                    "groups.json", "icons.json", "perks.json", "mercenaries.json", "skirmish.json",
                                    "interface.json", "settings.json", "text/cited_lines.json"};
  for (int s = 0; s < karvell::kSectorCount; ++s) files.push_back(karvell::sector_file_name(s));
  return files;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& p, const char* data, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

struct Folder {
  fs::path dir;
  std::vector<std::string> files = file_list();
  std::map<std::string, std::string> originals;
};

Folder& folder() {
  static Folder f = [] {
    Folder out;
    const fs::path shm = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    out.dir = shm / ("karvell-content-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(out.dir);
    fs::copy(karvell::default_content_dir(), out.dir, fs::copy_options::recursive);
    for (const auto& f : out.files) out.originals[f] = slurp(out.dir / f);
    return out;
  }();
  return f;
}

}  // namespace

// With KARVELL_FUZZ_SEEDS=DIR the target writes its seed corpus (every shipped file behind its
// number) into DIR and stops: the list of files lives here only.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* seeds = std::getenv("KARVELL_FUZZ_SEEDS");
  if (!seeds) return 0;
  Folder& f = folder();
  fs::create_directories(seeds);
  for (size_t i = 0; i < f.files.size(); ++i) {
    std::string bytes(1, static_cast<char>(i));
    bytes += f.originals[f.files[i]];
    put(fs::path(seeds) / ("seed-" + std::to_string(i)), bytes.data(), bytes.size());
  }
  fs::remove_all(f.dir);
  std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Folder& f = folder();
  const std::string& file = f.files[data[0] % f.files.size()];
  put(f.dir / file, reinterpret_cast<const char*>(data + 1), size - 1);

  karvell::ContentError error;
  bool ok = true;
  if (file.starts_with("catalogue/")) {
    auto r = karvell::load_catalogues(f.dir);
    ok = r.ok(), error = r.error;
  } else if (file.starts_with("sectors/")) {
    auto r = karvell::load_sector(f.dir, std::stoi(file.substr(15, 2)));
    ok = r.ok(), error = r.error;
  } else {
    auto r = karvell::load_content(f.dir);
    ok = r.ok(), error = r.error;
  }
  if (!ok && error.file != file) fail("a damaged " + file + " was reported as " + error.to_string());
  if (!ok && error.message.empty()) fail("an error without a message in " + file);

  const std::string& original = f.originals[file];
  put(f.dir / file, original.data(), original.size());
  return 0;
}
