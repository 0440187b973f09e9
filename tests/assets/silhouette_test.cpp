// A player tells items and buttons apart by their outline at a glance: two pictures of one folder
// and size may not share nearly the same silhouette, whatever their colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "support.h"

#include "stb_image_static.h"

namespace karvell::asset_tests {
namespace {

struct Silhouette {
  std::string name;
  int w = 0, h = 0;
  std::vector<bool> solid;  // the body itself: glows and drop shadows stay below this opacity
};

bool load_silhouette(const fs::path& file, Silhouette& out) {
  auto bytes = read_bytes(file);
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4), stbi_image_free);
  if (!px) return false;
  out.w = w;
  out.h = h;
  out.solid.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.solid.size(); ++i) out.solid[i] = px.get()[i * 4 + 3] > 200;
  return true;
}

// Shared area over joint area of the two outlines; 1 for the same outline.
double overlap(const Silhouette& a, const Silhouette& b) {
  size_t both = 0, any = 0;
  for (size_t i = 0; i < a.solid.size(); ++i) {
    both += a.solid[i] && b.solid[i];
    any += a.solid[i] || b.solid[i];
  }
  return any ? static_cast<double>(both) / static_cast<double>(any) : 1.0;
}

TEST(AssetSilhouettes, NoTwoItemsOrPictogramsOfOneFolderShareAnOutline) {
  // Guns of one kind still share a stock and a barrel line, full suits their torso; a copy of
  // another picture, or one told apart only by colour, sits at or near 1.
  const double kMostShared = 0.95;
  // Told apart by the sign inside the lens, as everywhere.
  const std::set<std::pair<std::string, std::string>> kAlike = {{"zoom_in", "zoom_out"}};
  for (const char* folder : {"items/weapon", "items/armour", "items/equip", "items/art", "hud"}) {
    fs::path dir = asset_dir() / folder;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::map<std::pair<int, int>, std::vector<Silhouette>> by_size;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".png") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      Silhouette s;
      s.name = f.stem().string();
      ASSERT_TRUE(load_silhouette(f, s)) << f;
      by_size[{s.w, s.h}].push_back(std::move(s));
    }
    for (const auto& [size, list] : by_size)
      for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j) {
          if (kAlike.count({list[i].name, list[j].name})) continue;
          EXPECT_LT(overlap(list[i], list[j]), kMostShared)
              << folder << ": " << list[i].name << " and " << list[j].name << " share that much of their outline";
        }
  }
}

}  // namespace
}  // namespace karvell::asset_tests
