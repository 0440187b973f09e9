// After the build every picture and clip the content names is there, where the game looks for it,
// and is a readable file with something in it.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "harness/harness.h"
#include "platform/assets.h"
#include "support.h"

#include "stb_image_static.h"

#include <vorbis/vorbisfile.h>

namespace karvell::asset_tests {
namespace {

using nlohmann::json;

// Walks a JSON tree and gathers every string value shaped like an asset key: lower case, with at
// least one slash. "sfx/click" qualifies, "Icon" does not. Iterating an object yields its values,
// so member names are not gathered.
void collect_keys(const json& j, std::set<std::string>& out) {
  // Static, so that the pattern is compiled once and not on each recursive call.
  static const std::regex key(R"(^[a-z][a-z0-9_]*(/[a-z0-9_]+)+$)");
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (std::regex_match(s, key)) out.insert(s);
  } else if (j.is_structured()) {
    for (const auto& v : j) collect_keys(v, out);
  }
}

class AssetCoverage : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on an "assets"
  // member being present.
  void SetUp() override {
    fs::path m = asset_dir() / "manifest.json";
    ASSERT_TRUE(fs::exists(m)) << m << " is missing: the build (target karvell_assets) makes it";
    manifest_ = read_json(m);
    ASSERT_TRUE(manifest_.contains("assets"));
  }
  // The name is looked up first because operator[] on a const json object must not be given a key
  // that is absent.
  bool in_manifest(const std::string& name, const char* kind) const {
    const json& a = manifest_["assets"];
    return a.contains(name) && a[name].value("kind", "") == kind;
  }
  platform::Assets& assets() { return harness_.engine().assets(); }

  json manifest_;
  karvell::testing::Harness harness_;
};

TEST_F(AssetCoverage, EveryKeyTheContentNamesResolvesToAFile) {
  std::set<std::string> keys;
  for (const auto& f : content_json_files()) collect_keys(read_json(f), keys);
  // Without a lower bound a wrong or empty content directory would pass, as there would be no key
  // left to fail.
  ASSERT_GT(keys.size(), 300u) << "the content names hardly any assets; is KARVELL_CONTENT_DIR right?";
  json groups = read_json(content_dir() / "groups.json");
  std::set<std::string> voice_sets;
  for (const auto& v : groups.value("voice_sets", json::array())) voice_sets.insert(v.get<std::string>());
  for (const auto& k : keys) {
    // Voice sets have the shape of a key but no manifest entry of their own is asked of them; the
    // first clip of each cue is looked up instead.
    if (voice_sets.count(k)) {
      // A voice set is a folder of clips, per language.
      for (const char* lang : {"ru", "en"})
        for (const char* cue : {"move_0", "spawn_0", "death_0", "capture_0", "attack_0", "kill_0", "sample"})
          EXPECT_FALSE(assets().sound_path(k + "/" + lang + "/" + cue).empty()) << k << "/" << lang << "/" << cue;
      continue;
    }
    // The manifest and the lookup are checked separately, so an entry whose file cannot be found
    // fails too. An entry has one kind, so at most one of the two flags is true.
    bool image = in_manifest(k, "image"), sound = in_manifest(k, "sound");
    EXPECT_TRUE(image || sound) << k << " is named by the content but was not generated";
    if (image) {
      EXPECT_FALSE(assets().image_path(k).empty()) << k;
    }
    if (sound) {
      EXPECT_FALSE(assets().sound_path(k).empty()) << k;
    }
  }
}

TEST_F(AssetCoverage, EachSectorHasItsMapNightLayerPictureAndPreviews) {
  for (const auto& e : fs::directory_iterator(content_dir() / "sectors")) {
    json s = read_json(e.path());
    // The names below are built from the key, so a sector without one ends the test at once.
    std::string key = s.value("key", "");
    ASSERT_FALSE(key.empty()) << e.path();
    for (const std::string& n : {"maps/" + key, "maps/" + key + "_night", "sectors/" + key}) EXPECT_TRUE(in_manifest(n, "image")) << n;
    const json& map = manifest_["assets"]["maps/" + key];
    EXPECT_EQ(map.value("width", 0), 1840);
    EXPECT_EQ(map.value("height", 0), 1840);
    for (const auto& l : s["locals"]) EXPECT_TRUE(in_manifest(l.value("Prewiw", ""), "image")) << e.path() << " " << l.value("key", "");
  }
}

TEST_F(AssetCoverage, ListsTheGameDrawsFromNameExistingClips) {
  const json& lists = manifest_["lists"];
  // ASSERT_TRUE returns only from this lambda: a missing list is reported, its lookup is skipped,
  // and the remaining lists are still checked.
  auto check = [&](const std::string& list, size_t at_least) {
    ASSERT_TRUE(lists.contains(list)) << list;
    EXPECT_GE(lists[list].size(), at_least) << list;
    for (const auto& n : lists[list]) EXPECT_TRUE(in_manifest(n.get<std::string>(), "sound")) << list << ": " << n;
  };
  check("ambientDay", 2);
  check("ambientNight", 2);
  check("ShootDistanceArray", 1);
  check("def_mix_clip", 1);
  check("end_mix_clip", 1);
  check("Music_Back", 3);
  // Each phase has a list per language, such as "BlowMes_Phase_1/ru", six in all.
  for (const char* lang : {"ru", "en"})
    for (int phase = 1; phase <= 3; ++phase) check("BlowMes_Phase_" + std::to_string(phase) + "/" + lang, 3);
  json groups = read_json(content_dir() / "groups.json");
  // List names end in the bare cue, such as "move", while the clips looked up by path in the first
  // test carry a number, such as "move_0".
  for (const auto& v : groups["voice_sets"])
    for (const char* lang : {"ru", "en"})
      for (const char* cue : {"move", "spawn", "death", "capture", "attack", "kill"})
        check(v.get<std::string>() + "/" + lang + "/" + cue, 1);
  for (const char* fixed : {"sfx/click", "sfx/fast_message", "sfx/blowout_siren", "sfx/blowout_blast", "sfx/weapon_change",
                            "sfx/medkit_eat", "sfx/conserv_eat", "sfx/antirad", "sfx/tablet", "sfx/invent_click",
                            "sfx/detector_open", "sfx/end_game", "sfx/survival_alarm", "sfx/survival_wave", "music/menu"})
    EXPECT_TRUE(in_manifest(fixed, "sound")) << fixed;
}

TEST_F(AssetCoverage, PicturesAreReadableAndNotBlank) {
  size_t checked = 0;
  for (const auto& [name, a] : manifest_["assets"].items()) {
    if (a.value("kind", "") != "image") continue;
    auto bytes = read_bytes(asset_dir() / a.value("file", ""));
    int w = 0, h = 0, n = 0;
    // The final 4 makes the decoder deliver four channels whatever the file holds, so the alpha at
    // px[i * 4 + 3] exists even for a picture stored without one.
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    // Has to be fatal, since the loop below reads the pixels.
    ASSERT_NE(px, nullptr) << name << " does not decode";
    EXPECT_EQ(w, a.value("width", -1)) << name;
    EXPECT_EQ(h, a.value("height", -1)) << name;
    // Something is drawn: some pixels are visible, and there is a shape (opaque against clear)
    // or shading within it. Tintable white markers have only the first.
    size_t visible = 0;
    // The ranges start inverted so that the first pixel sets both ends. With no visible pixel hi -
    // lo stays at -255 and cannot pass as shading.
    int lo = 255, hi = 0, alpha_lo = 255, alpha_hi = 0;
    for (int i = 0; i < w * h; ++i) {
      int alpha = px[i * 4 + 3];
      alpha_lo = std::min(alpha_lo, alpha);
      alpha_hi = std::max(alpha_hi, alpha);
      // Brightness is taken from visible pixels only; colour stored under clear ones would
      // otherwise pass for shading.
      if (alpha > 16) {
        ++visible;
        // Weighted brightness from 0 to 255: white gives 255, pure green 153, pure red 76.
        int l = (px[i * 4] * 3 + px[i * 4 + 1] * 6 + px[i * 4 + 2]) / 10;
        lo = std::min(lo, l);
        hi = std::max(hi, l);
      }
    }
    stbi_image_free(px);
    // More than one pixel in a hundred must be visible: a 64 by 64 picture has 4096 pixels and
    // needs at least 41.
    EXPECT_GT(visible, static_cast<size_t>(w * h) / 100) << name << " is (nearly) transparent";
    EXPECT_TRUE(hi - lo > 12 || alpha_hi - alpha_lo > 64) << name << " is one flat colour edge to edge";
    ++checked;
  }
  EXPECT_GT(checked, 500u);
}

// Decoded samples of an Ogg Vorbis file (first channel), or nothing when it does not decode.
std::vector<float> decode_vorbis(const fs::path& file, long& rate) {
  std::vector<float> out;
  OggVorbis_File vf;
  // On failure rate is left untouched and the empty result tells the caller.
  if (ov_fopen(file.c_str(), &vf) != 0) return out;
  rate = ov_info(&vf, -1)->rate;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns how many samples per channel were decoded, often fewer than asked for, 0 at the end
    // and a negative value on an error. Either of the last two ends the loop, keeping what was
    // read so far.
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    out.insert(out.end(), pcm[0], pcm[0] + n);
  }
  // Also closes the file that ov_fopen opened.
  ov_clear(&vf);
  return out;
}

TEST_F(AssetCoverage, SoundsAreOggVorbisWithSomethingToHear) {
  size_t checked = 0;
  for (const auto& [name, a] : manifest_["assets"].items()) {
    if (a.value("kind", "") != "sound") continue;
    const fs::path file = asset_dir() / a.value("file", "");
    ASSERT_EQ(file.extension(), ".ogg") << name;
    long rate = 0;
    const std::vector<float> samples = decode_vorbis(file, rate);
    ASSERT_FALSE(samples.empty()) << name << " does not decode";
    EXPECT_TRUE(rate == 44100 || rate == 22050) << name << ": " << rate << " Hz";
    // The tolerance of 2 ms is about 88 samples at 44100 Hz, so a file that stops decoding early
    // is caught by its length.
    EXPECT_NEAR(static_cast<double>(samples.size()) / static_cast<double>(rate), a.value("seconds", 0.0), 0.002) << name;
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    // Decoded samples run from about -1 to 1, so the limit is given as a 16-bit level over full
    // scale, roughly 0.046.
    EXPECT_GT(peak, 1500.0f / 32768.0f) << name << " is (nearly) silent";
    EXPECT_GT(a.value("seconds", 0.0), 0.03) << name;
    ++checked;
  }
  // Guards against a manifest with few or no sounds, for which the loop would have nothing to fail
  // on.
  EXPECT_GT(checked, 250u);
}

TEST_F(AssetCoverage, TheIconPickersOfferEnoughChoices) {
  json icons = read_json(content_dir() / "icons.json");
  EXPECT_GE(icons["warrior_portraits"].size(), 47u);
  EXPECT_GE(icons["group_emblems"].size(), 11u);
  for (const auto& n : icons["warrior_portraits"]) EXPECT_TRUE(in_manifest(n.get<std::string>(), "image")) << n;
  for (const auto& n : icons["group_emblems"]) EXPECT_TRUE(in_manifest(n.get<std::string>(), "image")) << n;
  json mutants = read_json(content_dir() / "catalogue/mutants.json");
  EXPECT_GE(mutants.size(), 13u);
  // Icon holds one picture for each of the two packs, so its length is checked for every mutant.
  for (const auto& m : mutants) EXPECT_EQ(m["Icon"].size(), 2u) << "one picture per mutant icon pack: " << m.value("key", "");
}

}  // namespace
}  // namespace karvell::asset_tests
