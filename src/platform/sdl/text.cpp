/*
 * Draws rich text in two cached steps: layout() turns a DrawText into placed pieces, and texture()
 * rasterises each piece's string in white for draw() to copy in the piece's own colour. Measuring
 * and rasterising both take their fonts from Fonts, which opens a face at each pixel size on
 * demand. Cache entries carry the frame of their last use; end_frame() advances that counter and
 * sweeps out the stale ones. When a SoftSprites is given, it holds copies made from the white
 * textures, so it must forget a texture before that texture is destroyed.
 */
#include "platform/sdl/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/sdl/soft_sprites.h"

namespace platform::sdl {

namespace {
constexpr const char* kSystemBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes animate (scaled panels), so fonts of many sizes come and go; past this many, start over.
constexpr size_t kMaxFonts = 48;
// Frames a text texture or layout survives unused.
constexpr uint64_t kKeepFrames = 180;

// The error_code overload makes an unreadable path count as no file instead of throwing.
bool is_file(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Clamps before scaling, since a value outside 0..255 would not survive the cast; 0.5 becomes
// 127.5 and rounds to 128.
Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// An empty `bold` is a valid result: Fonts then emboldens the regular face. A main.ttf without its
// bold partner ends that way and is not paired with the system's bold.
FontFiles choose_fonts(Assets& assets) {
  FontFiles files;
  files.regular = assets.font_path();
  if (files.regular.empty()) return files;
  if (files.regular == assets.asset_dir() / "fonts" / "main.ttf") {
    auto bold = assets.asset_dir() / "fonts" / "main_bold.ttf";
    if (is_file(bold)) files.bold = bold;
  } else {
    // Looks beside the regular face first: DejaVuSans.ttf leads to DejaVuSans-Bold.ttf in the same
    // folder.
    auto bold = files.regular.parent_path() / (files.regular.stem().string() + "-Bold.ttf");
    if (is_file(bold)) files.bold = bold;
    else if (is_file(kSystemBold)) files.bold = kSystemBold;
  }
  return files;
}

Fonts::Fonts(FontFiles files) : files_(std::move(files)) { TTF_Init(); }

Fonts::~Fonts() {
  // Fonts have to be closed while SDL_ttf is still initialised, so this comes before TTF_Quit.
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  TTF_Quit();
}

// Nearby sizes share one font: 10.6 and 11.4 both give 11. The lower bound turns size 0 into 1
// pixel.
int Fonts::pixel_size(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 512); }

TTF_Font* Fonts::get(float size, bool bold) const {
  const int px = pixel_size(size);
  // Weight sits in the lowest bit, so 12 regular is 24 and 12 bold is 25, and no two pairs
  // collide.
  const int key = px * 2 + (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (files_.regular.empty()) return nullptr;
  // Closing the fonts invalidates every pointer handed out earlier, so callers use a font at once
  // and never keep it across another get().
  if (fonts_.size() >= kMaxFonts) {
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
  }
  const bool own_bold = bold && !files_.bold.empty();
  const auto& file = own_bold ? files_.bold : files_.regular;
  TTF_Font* font = TTF_OpenFont(file.c_str(), px);
  if (!font) {
    // A failure is not cached: later calls try the file again, and only the message is limited to
    // once.
    log::warn_once("font-broken:" + file.string(), "font " + file.string() + " could not be opened: " + TTF_GetError());
    return nullptr;
  }
  // Only for the regular file standing in; a real bold face would be thickened twice.
  if (bold && !own_bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_.emplace(key, font);
  return font;
}

float Fonts::width(std::string_view utf8, float size, bool bold) const {
  TTF_Font* font = get(size, bold);
  if (!font || utf8.empty()) return 0;
  int w = 0, h = 0;
  // SDL_ttf needs a terminated string, which a string_view does not promise, hence the copy.
  if (TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

FontMetrics Fonts::metrics(float size, bool bold) const {
  TTF_Font* font = get(size, bold);
  if (!font) {
    const float px = static_cast<float>(pixel_size(size));
    // Without a font, lines still get a plausible height: size 20 gives ascent 16, height 20 and
    // line skip 24.
    return {px * 0.8f, px, px * 1.2f};
  }
  return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(TTF_FontHeight(font)),
          static_cast<float>(TTF_FontLineSkip(font))};
}

// The renderer, fonts and `soft` are borrowed. The renderer and `soft` must outlive this object,
// whose destructor still uses them.
TextRenderer::TextRenderer(SDL_Renderer* renderer, Fonts& fonts, SoftSprites* soft)
    : renderer_(renderer), fonts_(fonts), soft_(soft) {}

TextRenderer::~TextRenderer() {
  for (auto& [key, t] : textures_) {
    if (soft_) soft_->forget(t.texture);
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
}

// The returned reference holds until end_frame() drops the entry; adding other layouts does not
// move it.
const TextLayout& TextRenderer::layout(const DrawText& text) {
  // Everything but the box's position, which only shifts the pieces.
  std::string key;
  key.reserve(64);
  auto add = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
  add(&text.box.w, sizeof(float));
  add(&text.box.h, sizeof(float));
  add(&text.line_spacing, sizeof(float));
  const char flags[3] = {static_cast<char>(text.halign), static_cast<char>(text.valign), static_cast<char>(text.wrap)};
  add(flags, 3);
  for (const TextRun& r : text.runs) {
    add(&r.size, sizeof r.size);
    // Colour belongs in the key because the pieces carry it. A fading label therefore gets a
    // layout per shade, while its white texture is shared.
    add(&r.color, sizeof r.color);
    key.push_back(r.bold ? 'b' : 'r');
    // The length marks where the text ends, so its bytes cannot be taken for the next run's
    // fields.
    const auto n = static_cast<uint32_t>(r.utf8.size());
    add(&n, sizeof n);
    key += r.utf8;
  }
  auto it = layouts_.find(key);
  if (it == layouts_.end()) it = layouts_.emplace(std::move(key), CachedLayout{layout_text(text, fonts_), 0}).first;
  it->second.used = frame_;
  return it->second.layout;
}

// A failed rendering is stored too, with a null texture, so it is not attempted again on every
// draw while the entry lives.
const TextRenderer::CachedTexture* TextRenderer::texture(const std::string& utf8, float size, bool bold) {
  const int px = Fonts::pixel_size(size);
  std::string key = std::to_string(px) + (bold ? "b:" : "r:") + utf8;
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.used = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  CachedTexture t;
  t.used = frame_;
  // Rendered white once; each run's colour is applied as a tint when it is drawn.
  if (TTF_Font* font = fonts_.get(size, bold)) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
      // Having a `soft_` also means the renderer is the software one, whose textures must be
      // readable for SoftSprites::picture().
      t.texture = make_texture(renderer_, s, soft_ != nullptr);
      t.width = s->w;
      t.height = s->h;
      SDL_FreeSurface(s);
      if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
    if (!t.texture) log::warn_once("text-render", std::string("text could not be drawn: ") + SDL_GetError());
  }
  auto& stored = textures_.emplace(std::move(key), t).first->second;
  return stored.texture ? &stored : nullptr;
}

void TextRenderer::draw(const DrawText& text) {
  const TextLayout& lay = layout(text);
  for (const TextPiece& p : lay.pieces) {
    // Invisible pieces are skipped before a texture is made for them.
    if (p.color.a <= 0) continue;
    const CachedTexture* t = texture(p.utf8, p.size, p.bold);
    if (!t) continue;
    // Whole pixels keep glyphs as sharp as they were rasterised.
    const SDL_Rect dst{static_cast<int>(std::lround(text.box.x + p.x)), static_cast<int>(std::lround(text.box.y + p.y)),
                       t->width, t->height};
    const SDL_Color tint{to_byte(p.color.r), to_byte(p.color.g), to_byte(p.color.b), to_byte(p.color.a)};
    if (soft_) {
      // The ready copy already contains colour and opacity, so no modulation is set. A null one
      // falls through to the ordinary tinted copy.
      if (const auto ready = soft_->picture(t->texture, t->width, t->height, tint); ready.texture) {
        SDL_RenderCopy(renderer_, ready.texture, nullptr, &dst);
        continue;
      }
    }
    // Modulation stays on the shared texture, so it is set before each copy; another run may have
    // left its own colour there.
    SDL_SetTextureColorMod(t->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t->texture, tint.a);
    SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
  }
}

void TextRenderer::end_frame() {
  ++frame_;
  // Sweeps on every 60th frame only. An entry last used at frame 10 survives the sweep at 180 (age
  // 170) and goes at 240 (age 230).
  if (frame_ % 60 != 0) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.used > kKeepFrames) {
      if (soft_) soft_->forget(it->second.texture);
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(layouts_, [this](const auto& kv) { return frame_ - kv.second.used > kKeepFrames; });
}

}  // namespace platform::sdl
