/*
 * Encodes finished assets, writes them below the output folder and gathers the records that become
 * the manifest. Encoding and disk work happen before the lock is taken, so tasks sharing a sink
 * hold each other up only while a record is added. A record is added after its write returns, so a
 * write that throws leaves none. The manifest is built from copies taken under the lock, so it
 * covers just the tasks finished by then.
 */
#include "registry.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;

void Sink::write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  // An unchanged file is left alone so that its time stamp stays put.
  std::error_code ec;
  // A missing file sets ec instead of throwing. Comparing sizes first avoids reading a file that
  // cannot match.
  if (fs::file_size(path, ec) == bytes.size() && !ec) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> old(bytes.size());
    if (in.read(reinterpret_cast<char*>(old.data()), static_cast<std::streamsize>(old.size())) && old == bytes) return;
  }
  // The bytes go to a sibling file that then replaces the old one, so a run stopped midway leaves
  // the old file whole. The inner scope closes the stream before the rename.
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, path);
}

void Sink::image(const std::string& name, const Image& img, bool keep_alpha) {
  std::vector<uint8_t> bytes = encode_png(img, keep_alpha);
  write(out_ / (name + ".png"), bytes);
  std::lock_guard lock(mu_);
  entries_.push_back({name, "image", name + ".png", img.w, img.h, 0, bytes.size()});
}

// Quality 95 without chroma subsampling keeps the fine ground grain (about 47 dB PSNR).
constexpr int kPhotoQuality = 95;

void Sink::photo(const std::string& name, const Image& img) {
  std::vector<uint8_t> bytes = encode_jpeg(img, kPhotoQuality);
  write(out_ / (name + ".jpg"), bytes);
  std::lock_guard lock(mu_);
  entries_.push_back({name, "image", name + ".jpg", img.w, img.h, 0, bytes.size()});
}

void Sink::sound(const std::string& name, const Wave& w) {
  // The serial depends on the name alone, so an unchanged wave encodes to the same bytes and
  // write() can skip it.
  std::vector<uint8_t> bytes = encode_ogg(w, static_cast<uint32_t>(fnv1a(name)));
  write(out_ / (name + ".ogg"), bytes);
  std::lock_guard lock(mu_);
  entries_.push_back({name, "sound", name + ".ogg", 0, 0, w.seconds(), bytes.size()});
}

void Sink::file(const std::string& name, const std::string& ext, const std::string& kind, const std::vector<uint8_t>& bytes) {
  write(out_ / (name + ext), bytes);
  std::lock_guard lock(mu_);
  entries_.push_back({name, kind, name + ext, 0, 0, 0, bytes.size()});
}

void Sink::list(const std::string& name, std::vector<std::string> names) {
  std::lock_guard lock(mu_);
  lists_[name] = std::move(names);
}

void Sink::data(const std::string& key, std::string json_text) {
  std::lock_guard lock(mu_);
  extra_[key] = std::move(json_text);
}

// Tasks may finish in any order; sorting by name keeps that order out of the manifest.
std::vector<ManifestEntry> Sink::entries() const {
  std::lock_guard lock(mu_);
  std::vector<ManifestEntry> e = entries_;
  std::sort(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return e;
}
std::map<std::string, std::vector<std::string>> Sink::lists() const {
  std::lock_guard lock(mu_);
  return lists_;
}
std::map<std::string, std::string> Sink::extra() const {
  std::lock_guard lock(mu_);
  return extra_;
}

std::string manifest_json(const Sink& sink, uint64_t seed) {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  nlohmann::ordered_json assets = nlohmann::ordered_json::object();
  for (const auto& e : sink.entries()) {
    nlohmann::ordered_json a;
    a["kind"] = e.kind;
    a["file"] = e.file;
    if (e.kind == "image") {
      a["width"] = e.width;
      a["height"] = e.height;
    }
    if (e.kind == "sound") a["seconds"] = std::round(e.seconds * 1000.0) / 1000.0;
    a["bytes"] = e.bytes;
    assets[e.name] = a;
  }
  j["assets"] = assets;
  j["lists"] = sink.lists();
  // These keys share the top level with "seed", "assets" and "lists", so an equal key would
  // replace that part. Text that is not valid JSON throws here.
  for (const auto& [k, v] : sink.extra()) j[k] = nlohmann::ordered_json::parse(v);
  return j.dump(1) + "\n";
}

}  // namespace assetgen
