/*
 * Turns a DrawList into SDL_Renderer calls. draw() resets the clip state, loads pictures, paints
 * the ground and hands the remaining commands to replay(), which keeps the clip stack and passes
 * the rest to the drawing methods. Sprites, lines and rings build triangles in the shared
 * vertices_ and indices_, which flush() sends and empties. A software renderer takes other routes
 * where it can: sprites and fills as ready-made pictures from soft_, the ground from a kept
 * texture. Commands expect blending to be on, so code that switches it off switches it back.
 */
#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/log.h"

namespace platform::sdl {

namespace {

Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color to_sdl(Color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }

Vec2 normalized(Vec2 v) {
  const float len = v.length();
  return len > 0 ? v / len : Vec2{};
}
// A quarter turn to the left as seen on screen, where y grows downwards: a line running right, (1,
// 0), gets (0, -1), which points up. line() relies on this side when it looks for the outside of a
// bend.
Vec2 left_normal(Vec2 dir) { return {dir.y, -dir.x}; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// A route line is a few hundred pixels; this only guards against a tiny repeat length.
constexpr int kMaxLineQuads = 4096;
// Longest mitre allowed, in half widths. A mitre is hw / c long, with c the cosine of half the
// turn, so 2 admits c down to 0.5, which is a turn of 120 degrees.
constexpr float kMiterLimit = 2.0f;

}  // namespace

namespace {
bool is_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string_view(info.name) == "software";
}
}  // namespace

// Members are initialised in the order the class declares them, not the order written here, so
// software_, fonts_ and soft_ must stay declared before text_, which is built from all three.
Renderer::Renderer(SDL_Renderer* renderer, Assets& assets)
    : renderer_(renderer),
      software_(is_software(renderer)),
      textures_(renderer, assets),
      fonts_(choose_fonts(assets)),
      soft_(renderer),
      text_(renderer, fonts_, software_ ? &soft_ : nullptr) {}

Renderer::~Renderer() {
  if (ground_) SDL_DestroyTexture(ground_);
}

// Draws the collected triangles in one call, then empties both buffers but keeps their memory for
// the next shape. The clearing matters even when nothing was drawn: sprite() and ring() number
// their vertices from 0, so leftovers would make their indices point at old corners. A null
// texture leaves just the vertex colours.
void Renderer::flush(SDL_Texture* texture) {
  if (!vertices_.empty() && !indices_.empty())
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

void Renderer::draw(const DrawList& list) {
  clips_.clear();
  clipped_out_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (SDL_GetRendererOutputSize(renderer_, &output_w_, &output_h_) != 0) output_w_ = output_h_ = 0;
  preload_pictures(list);
  const bool kept = draw_kept_ground(list);
  if (!kept) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Color clear = to_sdl(list.clear);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // A kept ground is already on screen, so the loop starts behind its commands. No clip change is
  // lost that way, because draw_kept_ground() refuses a ground that holds anything but sprites.
  for (size_t i = kept ? list.ground : 0; i < list.commands.size(); ++i) replay(list.commands[i]);
  if (!clips_.empty()) {
    log::warn_once("draw-unbalanced-clip", "draw list ends with a clip still pushed");
    clips_.clear();
    apply_clip();
  }
  text_.end_frame();
  soft_.end_frame();
  textures_.end_frame();
  // scene_changed() sets the counter to 2, so it is 1 after the next frame and 0 after the one
  // that follows, when the drop happens; -1 then keeps it from happening again. The callback makes
  // soft_ give up the pictures derived from a texture that goes.
  if (drop_in_ > 0 && --drop_in_ == 0) {
    drop_in_ = -1;
    textures_.drop_unused_since(scene_changed_at_, [this](SDL_Texture* t) { soft_.forget(t); });
  }
}

void Renderer::scene_changed() {
  scene_changed_at_ = textures_.frame();
  drop_in_ = 2;
}

// True means the sprite is dealt with, not that something was drawn: one wholly off screen counts
// as done. False sends it on to the triangle path in sprite().
bool Renderer::soft_sprite(const DrawSprite& s, const Texture* tex, SDL_Color color, bool sliced) {
  if (!software_ || s.rotation != 0) return false;
  // Truncated as the software renderer itself places a quad.
  const SDL_Rect d{static_cast<int>(s.dst.x), static_cast<int>(s.dst.y), static_cast<int>(s.dst.w),
                   static_cast<int>(s.dst.h)};
  if (d.w <= 0 || d.h <= 0) return false;
  if (d.x >= output_w_ || d.y >= output_h_ || d.x + d.w <= 0 || d.y + d.h <= 0) return true;  // off screen
  if (!tex) return soft_fill(s.dst, color);
  if (!tex->texture || tex->placeholder || s.uv.x != 0 || s.uv.y != 0 || s.uv.w != 1 || s.uv.h != 1) return false;
  const bool white = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
  // Copied 1:1 untinted it is as fast as it gets already.
  if (!sliced && white && d.w == tex->width && d.h == tex->height) return false;
  SoftSprites::Ready ready;
  if (sliced) {
    const int border = static_cast<int>(std::lround(s.slice_border));
    const int source = static_cast<int>(std::lround(s.slice_source > 0 ? s.slice_source : s.slice_border));
    ready = soft_.sliced(tex->texture, d.w, d.h, color, border, source);
  } else {
    ready = soft_.picture(tex->texture, d.w, d.h, color);
  }
  if (!ready.texture) return false;
  SDL_RenderCopy(renderer_, ready.texture, nullptr, &d);
  return true;
}

bool Renderer::soft_fill(const Rect& r, SDL_Color color) {
  if (!software_) return false;
  // At least one pixel each way, so that a thin fill still shows: a width of 0.4 truncates to 0
  // and is raised to 1.
  const SDL_Rect d{static_cast<int>(r.x), static_cast<int>(r.y), std::max(1, static_cast<int>(r.w)),
                   std::max(1, static_cast<int>(r.h))};
  if (color.a == 255) {
    // The software renderer blends whatever the alpha once blending is on; an opaque fill is a plain fill.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &d);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
  }
  // The picture is kept opaque and the alpha set on it just before each copy, so a fading
  // rectangle reuses one picture through all its steps instead of needing one for each alpha.
  const auto ready = soft_.fill(color, d.w, d.h);
  if (!ready.texture) return false;
  SDL_SetTextureAlphaMod(ready.texture, color.a);
  SDL_RenderCopy(renderer_, ready.texture, nullptr, &d);
  return true;
}

void Renderer::preload_pictures(const DrawList& list) {
  names_.clear();
  for (const DrawCommand& c : list.commands) {
    if (const auto* s = std::get_if<DrawSprite>(&c); s && !s->sprite.empty()) names_.push_back(s->sprite);
    else if (const auto* l = std::get_if<DrawLine>(&c); l && !l->texture.empty()) names_.push_back(l->texture);
  }
  textures_.preload(names_);
}

// Clip commands come before the clipped_out_ test. Were they skipped inside an empty clip, the pop
// that ends it would be missed and the rest of the list would stay hidden.
void Renderer::replay(const DrawCommand& command) {
  if (const auto* c = std::get_if<PushClip>(&command)) {
    push_clip(c->rect);
    return;
  }
  if (std::holds_alternative<PopClip>(command)) {
    pop_clip();
    return;
  }
  if (clipped_out_) return;
  std::visit(
      [this](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, DrawSprite>) sprite(c);
        else if constexpr (std::is_same_v<T, DrawText>) text_.draw(c);
        else if constexpr (std::is_same_v<T, DrawLine>) line(c);
        else if constexpr (std::is_same_v<T, DrawRing>) ring(c);
        else if constexpr (std::is_same_v<T, DrawRect>) rect(c);
      },
      command);
}

// Only the software renderer keeps the ground: scaling the 1840-pixel map into the window is most
// of its frame, while a GPU scales it for free. What the ground showed is compared as the bytes of
// its commands, so any change of camera, picture or tint draws it afresh.
bool Renderer::draw_kept_ground(const DrawList& list) {
  if (!software_ || list.ground == 0 || list.ground > list.commands.size() || output_w_ <= 0 || output_h_ <= 0)
    return false;
  std::string& key = key_scratch_;
  key.clear();
  auto add = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
  add(&list.clear, sizeof list.clear);
  add(&output_w_, sizeof output_w_);
  add(&output_h_, sizeof output_h_);
  for (size_t i = 0; i < list.ground; ++i) {
    const auto* s = std::get_if<DrawSprite>(&list.commands[i]);
    if (!s) return false;
    // The length in front marks where the name ends, so that its last characters cannot be
    // mistaken for the numbers that follow.
    const auto n = static_cast<uint32_t>(s->sprite.size());
    add(&n, sizeof n);
    key += s->sprite;
    add(&s->dst, sizeof s->dst);
    add(&s->uv, sizeof s->uv);
    add(&s->color, sizeof s->color);
    add(&s->rotation, sizeof s->rotation);
    const float slice[3] = {s->sliced ? 1.0f : 0.0f, s->slice_border, s->slice_source};
    add(slice, sizeof slice);
  }
  // A new texture has no defined contents. Clearing the old key forces the redraw below, since the
  // new key holds at least the colour and size and so is never empty.
  if (!ground_ || ground_w_ != output_w_ || ground_h_ != output_h_) {
    if (ground_) SDL_DestroyTexture(ground_);
    ground_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, output_w_, output_h_);
    ground_w_ = output_w_;
    ground_h_ = output_h_;
    ground_key_.clear();
    if (!ground_) return false;
    SDL_SetTextureBlendMode(ground_, SDL_BLENDMODE_NONE);
  }
  if (key != ground_key_) {
    if (SDL_SetRenderTarget(renderer_, ground_) != 0) return false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Color clear = to_sdl(list.clear);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < list.ground; ++i) replay(list.commands[i]);
    SDL_SetRenderTarget(renderer_, nullptr);
    // Recorded only after the redraw, so when the target cannot be switched the old key stays and
    // the next frame tries again. The swap also leaves the old key's memory in key_scratch_ for
    // reuse.
    ground_key_.swap(key);
  }
  SDL_RenderCopy(renderer_, ground_, nullptr, nullptr);
  return true;
}

// Intersects dst with the innermost clip, or with the window when there is none, then cuts uv by
// the same fractions. A quad 400 wide at x = -100 in a window 200 wide keeps x from 0 to 200, so a
// full uv then starts at 100 / 400 = 0.25 and is 200 / 400 = 0.5 wide.
bool Renderer::clip_quad(Rect& dst, Rect& uv, const Texture* tex) const {
  Rect clip{0, 0, static_cast<float>(output_w_), static_cast<float>(output_h_)};
  if (!clips_.empty()) {
    const SDL_Rect& c = clips_.back();
    clip = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w), static_cast<float>(c.h)};
  }
  if (clip.w <= 0 || clip.h <= 0) return true;  // size unknown: leave the quad to the renderer
  float x0 = std::max(dst.x, clip.x), y0 = std::max(dst.y, clip.y);
  float x1 = std::min(dst.x + dst.w, clip.x + clip.w), y1 = std::min(dst.y + dst.h, clip.y + clip.h);
  if (x1 <= x0 || y1 <= y0) return false;
  if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) return true;
  // Only flipped quads keep their whole size; nothing draws them far off screen.
  if (uv.w <= 0 || uv.h <= 0) return true;
  if (software_) {
    // The software renderer works in whole pixels.
    x0 = std::floor(x0);
    y0 = std::floor(y0);
    x1 = std::ceil(x1);
    y1 = std::ceil(y1);
  }
  Rect cut{uv.x + (x0 - dst.x) / dst.w * uv.w, uv.y + (y0 - dst.y) / dst.h * uv.h, (x1 - x0) / dst.w * uv.w,
           (y1 - y0) / dst.h * uv.h};
  if (software_ && tex && tex->width > 0 && tex->height > 0) {
    // It also cuts the texture in whole texels, truncating the coordinates it is given; start and
    // size rounded to the nearest texel instead keep the picture within half a texel of its place.
    const auto tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    const float sx = std::round(cut.x * tw), sy = std::round(cut.y * th);
    const float sw = std::max(1.0f, std::round(cut.w * tw)), sh = std::max(1.0f, std::round(cut.h * th));
    // The quarter texel absorbs rounding errors before the truncation: texel 250 of 1000 comes
    // back as about 250.25 and truncates to 250, where a result of 249.999 would have become 249.
    cut = {(sx + 0.25f) / tw, (sy + 0.25f) / th, sw / tw, sh / th};
  }
  dst = {x0, y0, x1 - x0, y1 - y0};
  uv = cut;
  return true;
}

void Renderer::sprite(const DrawSprite& s) {
  if (s.dst.w <= 0 || s.dst.h <= 0 || s.color.a <= 0) return;
  // No image: a plain tinted rectangle, as an image widget without a sprite shows.
  const Texture* tex = s.sprite.empty() ? nullptr : &textures_.get(s.sprite);
  const SDL_Color color = to_sdl(s.color);
  const bool sliced = s.sliced && s.slice_border > 0 && tex && tex->width > 0 && tex->height > 0;

  if (soft_sprite(s, tex, color, sliced)) return;

  Rect dst = s.dst, uv = s.uv;
  // A quad reaching past the window's edge (the map, zoomed in) is cut to what shows: the
  // software renderer would otherwise scale all of it through a temporary surface every frame.
  if (s.rotation == 0 && !sliced && !clip_quad(dst, uv, tex)) return;
  if (tex && tex->texture) {
    // An opaque picture drawn untinted is copied rather than blended: the same pixels, and the
    // software renderer then scales it straight into the window.
    const bool copy = tex->opaque && color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    // Set for each draw, because the texture is shared by the sprites that show this picture and
    // keeps the mode of its last use.
    SDL_SetTextureBlendMode(tex->texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }

  std::vector<float> xs{0, dst.w}, ys{0, dst.h};
  std::vector<float> us{uv.x, uv.x + uv.w}, vs{uv.y, uv.y + uv.h};
  if (sliced) {
    // A border takes at most half the size, so opposite borders meet but never cross: 16 on a
    // width of 20 becomes 10, and the middle column shrinks to nothing.
    const float bx = std::min(s.slice_border, s.dst.w / 2), by = std::min(s.slice_border, s.dst.h / 2);
    const float source = s.slice_source > 0 ? s.slice_source : s.slice_border;
    const float su = std::min(source / static_cast<float>(tex->width), std::abs(s.uv.w) / 2);
    const float sv = std::min(source / static_cast<float>(tex->height), std::abs(s.uv.h) / 2);
    xs = {0, bx, s.dst.w - bx, s.dst.w};
    ys = {0, by, s.dst.h - by, s.dst.h};
    us = {us[0], us[0] + su, us[1] - su, us[1]};
    vs = {vs[0], vs[0] + sv, vs[1] - sv, vs[1]};
  }

  const Vec2 half{dst.w / 2, dst.h / 2};
  const Vec2 center = dst.center();
  const float rad = s.rotation * std::numbers::pi_v<float> / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const int cols = static_cast<int>(xs.size());
  for (size_t j = 0; j < ys.size(); ++j)
    for (size_t i = 0; i < xs.size(); ++i) {
      // Corners are measured from the centre, so the quad turns about its own middle.
      const Vec2 p{xs[i] - half.x, ys[j] - half.y};
      // Counter-clockwise on a screen whose y axis points down.
      const Vec2 r = s.rotation == 0 ? p : Vec2{p.x * cs + p.y * sn, -p.x * sn + p.y * cs};
      vertices_.push_back(SDL_Vertex{{center.x + r.x, center.y + r.y}, color, {us[i], vs[j]}});
    }
  for (int j = 0; j + 1 < static_cast<int>(ys.size()); ++j)
    for (int i = 0; i + 1 < cols; ++i) {
      // Vertices lie row by row, so the corner below a is cols further on. A sliced sprite has 4
      // by 4 corners and its first cell is a = 0, b = 1, c = 4, d = 5, split along the diagonal
      // from a to d.
      const int a = j * cols + i, b = a + 1, c = a + cols, d = c + 1;
      indices_.insert(indices_.end(), {a, b, d, a, d, c});
    }
  flush(tex ? tex->texture : nullptr);
}

void Renderer::line(const DrawLine& l) {
  if (l.width <= 0 || l.color.a <= 0) return;
  // Points within 0.001 of the one before are dropped: a segment without length has no direction,
  // and its length is a divisor further down.
  std::vector<Vec2> pts;
  for (Vec2 p : l.points)
    if (pts.empty() || (p - pts.back()).length_sq() > 1e-6f) pts.push_back(p);
  if (pts.size() < 2) return;
  const float hw = l.width / 2;

  const size_t segments = pts.size() - 1;
  std::vector<Vec2> normal(segments);
  for (size_t i = 0; i < segments; ++i) normal[i] = left_normal(normalized(pts[i + 1] - pts[i]));
  // Edge offsets at the start and end of each segment. A joint is mitred when the mitre stays
  // short; a sharper one is bevelled: each segment keeps its own square end and a triangle fills
  // the outer gap between them.
  std::vector<Vec2> start_off(segments), end_off(segments);
  struct Bevel {
    size_t joint;
    Vec2 a, b;  // the two outer corners
  };
  std::vector<Bevel> bevels;
  start_off[0] = normal[0] * hw;
  end_off[segments - 1] = normal[segments - 1] * hw;
  for (size_t j = 1; j < segments; ++j) {
    const Vec2 n_in = normal[j - 1], n_out = normal[j];
    const Vec2 sum = n_in + n_out;
    // The mitre follows the mean of both normals, lengthened until it lies hw from either
    // segment's centre line; at a right angle c is 0.707 and the mitre 1.41 times hw. Both
    // segments use the same corners, so their quads join without a gap. When the line turns
    // straight back the normals cancel, and the test on sum sends that joint to the bevel.
    const Vec2 m = normalized(sum);
    const float c = dot(m, n_in);
    if (sum.length_sq() > 1e-6f && c >= 1.0f / kMiterLimit) {
      end_off[j - 1] = start_off[j] = m * (hw / c);
      continue;
    }
    end_off[j - 1] = n_in * hw;
    start_off[j] = n_out * hw;
    // The outer side is the one the line turns away from.
    const float side = dot(pts[j + 1] - pts[j], n_in) > 0 ? -1.0f : 1.0f;
    bevels.push_back(Bevel{j, pts[j] + n_in * (hw * side), pts[j] + n_out * (hw * side)});
  }

  const Texture* tex = l.texture.empty() ? nullptr : &textures_.get(l.texture);
  const SDL_Color color = to_sdl(l.color);
  float total = 0;
  std::vector<float> along(pts.size(), 0.0f);
  // Distance from the start of the line to each point, so that the texture runs on across joints
  // instead of starting afresh in each segment.
  for (size_t i = 0; i < segments; ++i) along[i + 1] = total += distance(pts[i], pts[i + 1]);
  // Pixels per texture repeat; a stretched texture when no repeat length is given.
  float repeat = l.uv_length > 0 ? l.uv_length : total;
  if (tex && total / repeat > kMaxLineQuads) repeat = total / kMaxLineQuads;
  auto u_at = [&](float distance_along) {
    const float u = distance_along / repeat + l.uv_offset;
    // floor, unlike truncation, also brings negative values into range: -0.25 gives 0.75.
    return u - std::floor(u);
  };

  auto quad = [&](Vec2 a_l, Vec2 a_r, Vec2 b_l, Vec2 b_r, float u0, float u1) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(SDL_Vertex{{a_l.x, a_l.y}, color, {u0, 0}});
    vertices_.push_back(SDL_Vertex{{a_r.x, a_r.y}, color, {u0, 1}});
    vertices_.push_back(SDL_Vertex{{b_l.x, b_l.y}, color, {u1, 0}});
    vertices_.push_back(SDL_Vertex{{b_r.x, b_r.y}, color, {u1, 1}});
    indices_.insert(indices_.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
  };

  for (size_t i = 0; i < segments; ++i) {
    const Vec2 al = pts[i] + start_off[i], ar = pts[i] - start_off[i];
    const Vec2 bl = pts[i + 1] + end_off[i], br = pts[i + 1] - end_off[i];
    const float len = along[i + 1] - along[i];
    if (!tex) {
      quad(al, ar, bl, br, 0, 0);
      continue;
    }
    // Textures do not wrap in every renderer, so a quad never spans a repeat boundary.
    float t0 = 0;
    // Each round goes to the next repeat boundary or to the segment's end. With a repeat of 64 and
    // a segment of 100 that starts at u = 0, the first quad covers t from 0 to 0.64 and u from 0
    // to 1, the second t from 0.64 to 1 and u from 0 to 0.5625.
    while (t0 < 1.0f) {
      const float frac0 = u_at(along[i] + t0 * len);
      const float t1 = std::min(1.0f, t0 + (1.0f - frac0) * repeat / len);
      const float frac1 = std::min(1.0f, frac0 + (t1 - t0) * len / repeat);
      auto at = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
      quad(at(al, bl, t0), at(ar, br, t0), at(al, bl, t1), at(ar, br, t1), frac0, frac1);
      // When the rest is too short to move t in float precision, the loop would never end without
      // this.
      if (t1 <= t0) break;
      t0 = t1;
    }
  }
  for (const Bevel& b : bevels) {
    const int base = static_cast<int>(vertices_.size());
    const SDL_FPoint uv{u_at(along[b.joint]), 0.5f};
    vertices_.push_back(SDL_Vertex{{pts[b.joint].x, pts[b.joint].y}, color, uv});
    vertices_.push_back(SDL_Vertex{{b.a.x, b.a.y}, color, uv});
    vertices_.push_back(SDL_Vertex{{b.b.x, b.b.y}, color, uv});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
  }
  flush(tex ? tex->texture : nullptr);
}

void Renderer::ring(const DrawRing& r) {
  const float fill = clamp01(r.fill);
  if (fill <= 0 || r.outer <= 0 || r.color.a <= 0) return;
  const SDL_Color color = to_sdl(r.color);
  // A full ring gets one segment per pixel of radius, but at least 32, and a partial one its
  // share: radius 100 filled to a quarter gives 25. The cap keeps huge rings from growing the
  // buffers without limit.
  const int segments = std::clamp(static_cast<int>(std::ceil(fill * std::max(32.0f, r.outer))), 1, 512);
  const float sweep = fill * 2 * std::numbers::pi_v<float>;
  const float inner = std::clamp(r.inner, 0.0f, r.outer);
  // Clockwise on screen from twelve o'clock.
  auto point = [&](float radius, float a) {
    return SDL_FPoint{r.center.x + radius * std::sin(a), r.center.y - radius * std::cos(a)};
  };
  for (int k = 0; k <= segments; ++k) {
    const float a = sweep * static_cast<float>(k) / static_cast<float>(segments);
    vertices_.push_back(SDL_Vertex{point(r.outer, a), color, {0, 0}});
    vertices_.push_back(SDL_Vertex{point(inner, a), color, {0, 0}});
  }
  for (int k = 0; k < segments; ++k) {
    // Each step added an outer and an inner vertex, so outer ones have even numbers and inner ones
    // odd. With an inner radius of 0 the inner vertices all lie on the centre, and the second
    // triangle would have no area.
    const int o0 = 2 * k, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
    indices_.insert(indices_.end(), {o0, o1, i1});
    if (inner > 0) indices_.insert(indices_.end(), {o0, i1, i0});
  }
  flush(nullptr);
}

void Renderer::rect(const DrawRect& r) {
  if (r.rect.w <= 0 || r.rect.h <= 0 || r.color.a <= 0) return;
  const SDL_Color c = to_sdl(r.color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  if (r.border <= 0) {
    if (soft_fill(r.rect, c)) return;
    const SDL_FRect f{r.rect.x, r.rect.y, r.rect.w, r.rect.h};
    SDL_RenderFillRectF(renderer_, &f);
    return;
  }
  const float b = std::min({r.border, r.rect.w / 2, r.rect.h / 2});
  // Top and bottom take the full width, the sides just the height between them. No pixel is
  // covered twice, which would show in the corners of a translucent border.
  const SDL_FRect sides[4] = {{r.rect.x, r.rect.y, r.rect.w, b},
                              {r.rect.x, r.rect.y + r.rect.h - b, r.rect.w, b},
                              {r.rect.x, r.rect.y + b, b, r.rect.h - 2 * b},
                              {r.rect.x + r.rect.w - b, r.rect.y + b, b, r.rect.h - 2 * b}};
  if (software_ && c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectsF(renderer_, sides, 4);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Fractions round outwards, so a partly covered pixel stays visible: x = 10.4 with w = 5.2 spans
// 10 to 16. The stack holds intersections rather than the rectangles given, so a nested clip
// cannot widen its parent and a pop has nothing to recompute. An empty result is pushed too, to
// keep pushes and pops paired.
void Renderer::push_clip(const Rect& r) {
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  const int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
  SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (!clips_.empty()) {
    SDL_Rect inter;
    rect = SDL_IntersectRect(&clips_.back(), &rect, &inter) ? inter : SDL_Rect{0, 0, 0, 0};
  }
  clips_.push_back(rect);
  apply_clip();
}

void Renderer::pop_clip() {
  if (clips_.empty()) {
    log::warn_once("draw-unbalanced-pop", "draw list pops a clip that was never pushed");
    return;
  }
  clips_.pop_back();
  apply_clip();
}

void Renderer::apply_clip() {
  if (clips_.empty()) {
    clipped_out_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect& top = clips_.back();
  // An empty clip skips drawing outright rather than trusting every renderer with an empty scissor.
  clipped_out_ = top.w <= 0 || top.h <= 0;
  // While clipped_out_ is set SDL keeps its earlier rectangle; replay() draws nothing then, and
  // the next push or pop comes through here again.
  if (!clipped_out_) SDL_RenderSetClipRect(renderer_, &top);
}

bool Renderer::save_screenshot(const std::filesystem::path& file) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
  if (ok) {
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, saving the file fails and
    // that is logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    ok = IMG_SavePNG(shot, file.c_str()) == 0;
  }
  if (!ok) log::warn("screenshot " + file.string() + " failed: " + SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace platform::sdl
