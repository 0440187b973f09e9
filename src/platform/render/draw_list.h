// What one frame shows, as plain commands in window pixels, built headless from the scene and the
// widget tree. The SDL backend only replays it; tests and the headless runner can read it.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace platform {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A sprite is an image asset by name ("ui/button", "map/sector_03"); the backend resolves it to a
// file and draws a visible placeholder when the file is missing.
struct DrawSprite {
  std::string sprite;
  Rect dst;                   // pixels
  Rect uv{0, 0, 1, 1};        // part of the image, 0..1 from its top-left (fill amount crops through this)
  Color color;                // tint and alpha
  float rotation = 0;         // degrees, around the centre of dst, counter-clockwise on screen
  bool sliced = false;        // 9-slice: keep the corners, stretch the middle (panel frames)
  float slice_border = 0;     // corner size in pixels when sliced
  float slice_source = 0;     // corner size in image pixels; 0: the same as slice_border
  float radial_fill = 1;      // < 1: only the sector clockwise from the top up to this fraction
};

// One run of rich text after the tags were applied.
struct TextRun {
  std::string utf8;
  Color color;
  float size = 11;            // in pixels
  bool bold = false;
};

struct DrawText {
  std::vector<TextRun> runs;  // "\n" inside a run breaks the line
  Rect box;                   // pixels
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = true;
  float line_spacing = 1.0f;
};

// A polyline with a texture repeated along it and scrolled by `uv_offset` (route lines).
struct DrawLine {
  std::vector<Vec2> points;   // pixels
  float width = 2;
  std::string texture;        // empty: solid colour
  float uv_offset = 0;        // texture lengths
  float uv_length = 16;       // pixels per texture repeat
  Color color;
};

// A ring (or disc when inner is 0) filled clockwise from the top up to `fill` (0..1).
struct DrawRing {
  Vec2 center;                // pixels
  float inner = 0, outer = 10;
  float fill = 1;
  Color color;
};

struct DrawRect {
  Rect rect;
  Color color;
  float border = 0;           // 0: filled; > 0: outline of that width
};

// Clipping for scroll views: everything between a push and its pop is clipped to the rect.
struct PushClip {
  Rect rect;
};
struct PopClip {};

using DrawCommand = std::variant<DrawSprite, DrawText, DrawLine, DrawRing, DrawRect, PushClip, PopClip>;

struct DrawList {
  Color clear{0.05f, 0.06f, 0.05f, 1};
  std::vector<DrawCommand> commands;
  // The first `ground` commands draw the map's own layer (its picture, the night light), which
  // changes only when the camera does; a backend may keep their picture between frames.
  size_t ground = 0;
  // Built in place: moving a whole DrawCommand in trips GCC 12's maybe-uninitialized warning.
  template <class C>
  void add(C&& c) {
    commands.emplace_back(std::forward<C>(c));
  }
};

}  // namespace platform
