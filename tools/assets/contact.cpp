// Contact sheets: every picture of a category on one page, labelled, over a checkerboard so that
// transparency shows; sounds get a page of waveforms. For looking, not for the game.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "registry.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Returns the whole file as bytes. A file that can't be opened gives an empty vector instead of an
// exception, which Label turns into ok = false and the sheets pass on to the decoders.
std::vector<uint8_t> read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// stbtt_InitFont keeps a pointer into ttf, so info is valid only while this object's own vector
// stays unchanged. Pass a Label by reference, as the sheets do: a copy's info would still point
// into the first object's bytes.
struct Label {
  std::vector<uint8_t> ttf;
  stbtt_fontinfo info{};
  bool ok = false;

  explicit Label(const fs::path& font) : ttf(read_all(font)) {
    ok = !ttf.empty() && stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
  }

  // y is the top of the text line; the baseline lies ascent * scale below it. Each byte is taken
  // as one code point, and without a usable font nothing is drawn, so pages still come out, only
  // unlabelled.
  void draw(Image& img, float x, float y, float px, const std::string& text, RGBA colour) {
    if (!ok) return;
    float scale = stbtt_ScaleForPixelHeight(&info, px);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float pen = x;
    for (unsigned char ch : text) {
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info, ch, &adv, &lsb);
      int w = 0, h = 0, xo = 0, yo = 0;
      unsigned char* bm = stbtt_GetCodepointBitmap(&info, scale, scale, ch, &w, &h, &xo, &yo);
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          // pen stays a float and is cut to a whole pixel per glyph only, so the rounding does not
          // add up along the line.
          int px_x = static_cast<int>(pen) + xo + i, px_y = static_cast<int>(y + ascent * scale) + yo + j;
          if (px_x < 0 || px_y < 0 || px_x >= img.w || px_y >= img.h) continue;
          img.at(px_x, px_y) = over(img.at(px_x, px_y), colour * (bm[j * w + i] / 255.0f));
        }
      stbtt_FreeBitmap(bm, nullptr);
      pen += adv * scale;
    }
  }
};

void checker(Image& img, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h && y < img.h; ++y)
    for (int x = x0; x < x0 + w && x < img.w; ++x) {
      bool dark = ((x - x0) / 8 + (y - y0) / 8) % 2;
      img.at(x, y) = dark ? hex(0x3A3A3A) : hex(0x505050);
    }
}

void sheet(const std::string& title, const std::vector<ManifestEntry>& items, const fs::path& root, const fs::path& dst,
           Label& label) {
  int maxdim = 0;
  for (const auto& e : items) maxdim = std::max({maxdim, e.width, e.height});
  int cell = std::clamp(maxdim, 96, 420);
  // The factor 1.6 gives more columns than rows, and 3600 limits the width. With 40 pictures and
  // cell 420: sqrt(64) = 8 columns, 3600 / 436 = 8 allowed, 5 rows, and a page 8 * 436 + 16 = 3504
  // pixels wide.
  int cols = std::clamp(static_cast<int>(std::ceil(std::sqrt(items.size() * 1.6))), 1, std::max(1, 3600 / (cell + 16)));
  int rows = static_cast<int>((items.size() + cols - 1) / cols);
  int cw = cell + 16, ch = cell + 34;
  Image page(cols * cw + 16, rows * ch + 56, hex(0x202020));
  label.draw(page, 12, 10, 26, title + "  (" + std::to_string(items.size()) + ")", hex(0xFFCB70));
  for (size_t i = 0; i < items.size(); ++i) {
    int cx = 16 + static_cast<int>(i % cols) * cw, cy = 48 + static_cast<int>(i / cols) * ch;
    checker(page, cx, cy, cell, cell);
    Image img;
    if (!decode_picture(read_all(root / items[i].file), img)) continue;
    float s = std::min(1.0f, std::min(static_cast<float>(cell) / img.w, static_cast<float>(cell) / img.h));
    // Pictures under half a cell both ways are enlarged to 60 percent of it. A 32 x 16 picture in
    // a 96 cell: min(3, 6) * 0.6 = 1.8, so about 58 x 29 pixels.
    if (img.w < cell / 2 && img.h < cell / 2) s = std::min(static_cast<float>(cell) / img.w, static_cast<float>(cell) / img.h) * 0.6f;
    float w = img.w * s, h = img.h * s;
    draw_scaled(page, img, cx + (cell - w) / 2, cy + (cell - h) / 2, w, h);
    // Without a slash find returns npos, and npos + 1 wraps to 0, which keeps the whole name.
    std::string name = items[i].name.substr(items[i].name.find('/') + 1);
    label.draw(page, static_cast<float>(cx), static_cast<float>(cy + cell + 4), 13, name, hex(0xDDDDDD));
  }
  fs::create_directories(dst.parent_path());
  auto bytes = encode_png(page, false);
  std::ofstream(dst, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void sound_sheet(const std::string& title, const std::vector<ManifestEntry>& items, const fs::path& root, const fs::path& dst,
                 Label& label) {
  const int row_h = 40, w = 1400;
  Image page(w, 56 + static_cast<int>(items.size()) * row_h, hex(0x202020));
  label.draw(page, 12, 10, 26, title + "  (" + std::to_string(items.size()) + ")", hex(0xFFCB70));
  for (size_t i = 0; i < items.size(); ++i) {
    int y = 48 + static_cast<int>(i) * row_h;
    label.draw(page, 10, static_cast<float>(y + 10), 13, items[i].name, hex(0xDDDDDD));
    Wave wv;
    if (!decode_sound(read_all(root / items[i].file), wv) || wv.s.empty()) continue;
    // Ten seconds span the strip; longer clips are squeezed so they still fit.
    float span = std::max(10.0f, wv.seconds());
    int x0 = 380, len = static_cast<int>((w - x0 - 10) * wv.seconds() / span);
    for (int x = 0; x < len; ++x) {
      // Samples behind column x. b is at least a + 1, so a clip with fewer samples than columns
      // still shows one sample in each.
      size_t a = wv.s.size() * x / len, b = std::max(a + 1, wv.s.size() * (x + 1) / len);
      float peak = 0;
      for (size_t k = a; k < b && k < wv.s.size(); ++k) peak = std::max(peak, std::abs(wv.s[k]));
      // Full scale reaches 17 pixels either side of the row's middle line, which leaves gaps
      // between rows; columns above 0.98 turn red.
      int hh = static_cast<int>(peak * (row_h / 2 - 3));
      for (int yy = -hh; yy <= hh; ++yy) page.at(x0 + x, y + row_h / 2 + yy) = hex(peak > 0.98f ? 0xFF5040 : 0x70C070);
    }
    label.draw(page, static_cast<float>(x0 + len + 6), static_cast<float>(y + 10), 12,
               std::to_string(static_cast<int>(wv.seconds() * 100) / 100.0).substr(0, 5) + " s", hex(0x999999));
  }
  // The folder must exist already; write_contact_sheets creates it before the first page.
  auto bytes = encode_png(page, false);
  std::ofstream(dst, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void write_contact_sheets(const Sink& sink, const fs::path& dir, const fs::path& font) {
  Label label(font);
  std::map<std::string, std::vector<ManifestEntry>> images, sounds;
  for (const auto& e : sink.entries()) {
    std::string cat = e.name.substr(0, e.name.find('/'));
    // Big families get one page per sub-folder so that each page stays readable.
    if (cat == "portraits" || cat == "mutants" || cat == "previews" || cat == "items" || cat == "voices") {
      // For items/weapon/sparrow the second slash cuts cat to items/weapon, which then becomes
      // items_weapon, because the page is a file name, not a folder path.
      size_t second = e.name.find('/', cat.size() + 1);
      if (second != std::string::npos) cat = e.name.substr(0, second);
    }
    for (char& c : cat)
      if (c == '/') c = '_';
    if (e.kind == "image") images[cat].push_back(e);
    if (e.kind == "sound") sounds[cat].push_back(e);
  }
  fs::create_directories(dir);
  for (const auto& [cat, items] : images) sheet(cat, items, sink.out(), dir / (cat + ".png"), label);
  for (const auto& [cat, items] : sounds) sound_sheet(cat, items, sink.out(), dir / ("sounds_" + cat + ".png"), label);
}

}  // namespace assetgen
