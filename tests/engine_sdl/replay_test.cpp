/*
 * Draws small display lists with the software renderer and reads pixels back to check what reached
 * the target. A test builds a DrawList over a black background, hands it to draw(), and then
 * samples single pixels or counts those of one colour in a region. Samples are taken away from
 * edges and colour changes, where blending would blur the answer. The fixture also captures log
 * lines, so tests can check that a bad picture is reported once. Later tests draw several frames
 * in a row, because what the drawer keeps between frames must not change the picture.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "sdl_fixture.h"

namespace karvell::testing {
namespace {

using platform::Color;
using platform::DrawLine;
using platform::DrawList;
using platform::DrawRect;
using platform::DrawRing;
using platform::DrawSprite;
using platform::DrawText;
using platform::PopClip;
using platform::PushClip;
using platform::Rect;

constexpr Color kWhite{1, 1, 1, 1};

// The background is opaque black, so a pixel that nothing was drawn on counts as black in the
// checks below.
DrawList black_list() {
  DrawList list;
  list.clear = Color{0, 0, 0, 1};
  return list;
}

// These four tests leave wide gaps between them. A blended pixel such as (128, 0, 0) is none of
// the four, so it is not counted as a solid colour.
bool is_red(Rgba c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool is_blue(Rgba c) { return c.b > 200 && c.r < 60 && c.g < 60; }
bool is_white(Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool is_black(Rgba c) { return c.r < 30 && c.g < 30 && c.b < 30; }

std::vector<std::string> g_log;
// The line arrives as a view and is stored as a string, so g_log does not depend on the caller's
// buffer.
void capture(std::string_view line) { g_log.emplace_back(line); }

class Replay : public SoftwareTarget {
 protected:
  void SetUp() override {
    // The base set-up runs first, since the picture is written below its asset directory. Clearing
    // the once-only keys matters because a message already given in an earlier test would
    // otherwise stay silent here.
    SoftwareTarget::SetUp();
    // Left half red, right half blue.
    write_png(assets_.path() / "ui" / "halves.png", 8, 8,
              [](int x, int) { return x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; });
    g_log.clear();
    platform::log::reset_once_keys();
    platform::log::set_sink(capture);
  }
  void TearDown() override {
    // The sink is taken away before the base class tears down, so nothing logged from then on
    // lands in g_log.
    platform::log::set_sink(nullptr);
    SoftwareTarget::TearDown();
  }
};

TEST_F(Replay, SpriteIsPlacedTintedAndCroppedByUv) {
  struct Case {
    const char* name;
    Rect uv;
    Color tint;
    // Half a tint gives 255 * 0.5 = 127.5, expected as 128. Half alpha over black comes to the
    // same number.
    Rgba left, right;  // expected colours well inside the two halves of the destination
  };
  const Case cases[] = {
      {"whole image", {0, 0, 1, 1}, kWhite, {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"tinted", {0, 0, 1, 1}, {0.5f, 1, 1, 1}, {128, 0, 0, 255}, {0, 0, 255, 255}},
      {"half transparent over black", {0, 0, 1, 1}, {1, 1, 1, 0.5f}, {128, 0, 0, 255}, {0, 0, 128, 255}},
      {"left half of the image", {0, 0, 0.5f, 1}, kWhite, {255, 0, 0, 255}, {255, 0, 0, 255}},
      {"right half of the image", {0.5f, 0, 0.5f, 1}, kWhite, {0, 0, 255, 255}, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list = black_list();
    // The sprite covers x 20 to 100 and y 20 to 60, with the colours meeting at x = 60. The
    // samples at 35 and 85 lie 25 pixels from that line; those at x 15, x 105 and y 65 lie just
    // outside the sprite.
    list.add(DrawSprite{"ui/halves", {20, 20, 80, 40}, c.uv, c.tint});
    draw(list);
    EXPECT_TRUE(near(pixel(35, 40), c.left.r, c.left.g, c.left.b)) << pixel(35, 40).r << "," << pixel(35, 40).b;
    EXPECT_TRUE(near(pixel(85, 40), c.right.r, c.right.g, c.right.b));
    EXPECT_TRUE(is_black(pixel(15, 40)));
    EXPECT_TRUE(is_black(pixel(105, 40)));
    EXPECT_TRUE(is_black(pixel(50, 65)));
  }
}

TEST_F(Replay, RotationIsCounterClockwiseOnScreen) {
  DrawList list = black_list();
  // The sprite turns about its centre, (100, 75). Being square it covers the same box after 90
  // degrees, so only the colours tell which way it went.
  list.add(DrawSprite{"ui/halves", {50, 25, 100, 100}, {0, 0, 1, 1}, kWhite, 90});
  draw(list);
  // The left (red) half turns down, the right (blue) half up.
  EXPECT_TRUE(is_red(pixel(100, 110)));
  EXPECT_TRUE(is_blue(pixel(100, 40)));
}

TEST_F(Replay, SlicedSpriteKeepsItsBorderWidth) {
  // 12 x 12: a 3-pixel green frame around blue.
  write_png(assets_.path() / "ui" / "frame.png", 12, 12, [](int x, int y) {
    // Columns and rows 0 to 2 and 9 to 11 are green, leaving a 6 x 6 blue middle.
    const bool border = x < 3 || y < 3 || x >= 9 || y >= 9;
    return border ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 255, 255};
  });
  auto green = [](Rgba c) { return c.g > 200 && c.r < 60 && c.b < 60; };
  DrawList list = black_list();
  DrawSprite frame{"ui/frame", {20, 20, 160, 100}};
  frame.sliced = true;
  // slice_border is the width on screen and slice_source the width in the picture, so 3 picture
  // pixels are drawn 6 pixels wide.
  frame.slice_border = 6;
  frame.slice_source = 3;
  list.add(frame);
  draw(list);
  EXPECT_TRUE(green(pixel(22, 22)));
  EXPECT_TRUE(green(pixel(100, 23)));   // top edge, stretched along
  EXPECT_TRUE(green(pixel(177, 70)));   // right edge
  // The whole 6-pixel border shows the image's 3-pixel frame.
  EXPECT_TRUE(green(pixel(25, 70)));
  EXPECT_TRUE(green(pixel(174, 70)));
  EXPECT_TRUE(is_blue(pixel(28, 70)));  // stretched without slicing, the frame would be 40 px wide here
  EXPECT_TRUE(is_blue(pixel(100, 70)));
}

TEST_F(Replay, MissingOrBrokenImageDrawsACheckerAndIsReportedOnce) {
  std::filesystem::create_directories(assets_.path() / "ui");
  // This file exists but cannot be decoded, while "ui/not_there" has no file. The two failures
  // must look the same and be logged the same way.
  std::ofstream(assets_.path() / "ui" / "broken.png") << "not a png";
  for (const char* name : {"ui/not_there", "ui/broken"}) {
    SCOPED_TRACE(name);
    g_log.clear();
    // Three frames ask for the picture three times, yet a single log line is expected.
    for (int frame = 0; frame < 3; ++frame) {
      DrawList list = black_list();
      list.add(DrawSprite{name, {40, 30, 120, 90}});
      draw(list);
    }
    const int area = 120 * 90;
    const int magenta = count(40, 30, 160, 120, [](Rgba c) { return c.r > 200 && c.b > 200 && c.g < 60; });
    const int black = count(40, 30, 160, 120, is_black);
    // A checker has about half its area in each colour, here 5400 of 10800 pixels. Asking for more
    // than a third leaves room for cut squares at the rim.
    EXPECT_GT(magenta, area / 3);
    EXPECT_GT(black, area / 3);
    ASSERT_EQ(g_log.size(), 1u);
    // Adding 3 skips "ui/", so only the picture's own name has to appear in the message.
    EXPECT_NE(g_log[0].find(name + 3), std::string::npos) << g_log[0];
  }
}

TEST_F(Replay, RingFillsClockwiseFromTheTop) {
  struct Case {
    // `inner` is the radius of the hole, 0 for a full disc, and `fill` is the share of a turn that
    // is drawn. `area` is the pixel count expected for an outer radius of 50.
    float inner, fill;
    double area;
    bool left_empty;
  };
  const double pi = 3.14159265358979;
  const Case cases[] = {
      {0, 0.5f, pi * 50 * 50 / 2, true},
      {0, 1.0f, pi * 50 * 50, false},
      {30, 1.0f, pi * (50 * 50 - 30 * 30), false},
      {30, 0.25f, pi * (50 * 50 - 30 * 30) / 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "inner " << c.inner << " fill " << c.fill);
    DrawList list = black_list();
    list.add(DrawRing{{100, 75}, c.inner, 50, c.fill, kWhite});
    draw(list);
    const int lit = count(0, 0, kWidth, kHeight, is_white);
    // The quarter ring should light about pi * 1600 / 4 = 1257 pixels. The 5 percent allows for
    // the curved edge, where pixels are partly covered.
    EXPECT_NEAR(lit, c.area, c.area * 0.05);
    if (c.left_empty) {
      // Stopping at x = 98 leaves two pixels of slack beside the centre line at x = 100. The check
      // below the centre, from y = 77, does the same.
      EXPECT_EQ(count(0, 0, 98, kHeight, is_white), 0);
    }
    if (c.fill == 0.25f) {
      EXPECT_EQ(count(0, 77, kWidth, kHeight, is_white), 0);  // the top-right quarter only
    }
    if (c.inner > 0) {
      EXPECT_TRUE(is_black(pixel(100, 75)));
    }
  }
}

TEST_F(Replay, ClipRectsNestAndAnEmptyOneHidesEverything) {
  struct Case {
    const char* name;
    std::vector<Rect> clips;
    int expected;
  };
  const Case cases[] = {
      {"one clip", {{50, 50, 20, 20}}, 400},
      {"nested clips intersect", {{50, 50, 20, 20}, {60, 60, 50, 50}}, 100},
      {"disjoint nested clips", {{10, 10, 20, 20}, {100, 100, 20, 20}}, 0},
      {"zero-sized clip", {{50, 50, 0, 20}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list = black_list();
    for (const Rect& r : c.clips) list.add(PushClip{r});
    // The white rectangle is larger than the clips, so the number of white pixels is the area of
    // the clip in force. For the nested pair, x and y 50 to 70 meet 60 to 110 in 60 to 70, which
    // is 10 * 10 = 100.
    list.add(DrawRect{{0, 0, 200, 150}, kWhite});
    // Each push needs its own pop, even when the clip was empty. The red square then shows that
    // clipping is fully undone; it lies outside the clips, so it covers no white that is counted.
    for (size_t i = 0; i < c.clips.size(); ++i) list.add(PopClip{});
    list.add(DrawRect{{0, 0, 10, 10}, {1, 0, 0, 1}});  // after the pops: not clipped
    draw(list);
    EXPECT_EQ(count(0, 0, kWidth, kHeight, is_white), c.expected);
    EXPECT_TRUE(is_red(pixel(5, 5)));
  }
}

TEST_F(Replay, RectOutlineAndFill) {
  DrawList list = black_list();
  list.add(DrawRect{{10, 10, 50, 40}, kWhite, 3});
  list.add(DrawRect{{100, 10, 50, 40}, kWhite});
  draw(list);
  // The outline of 3 lies inside the rectangle, so the hole is 50 - 6 = 44 by 40 - 6 = 34. That
  // leaves 2000 - 1496 = 504 white pixels.
  EXPECT_EQ(count(0, 0, 80, kHeight, is_white), 50 * 40 - 44 * 34);
  EXPECT_EQ(count(80, 0, kWidth, kHeight, is_white), 50 * 40);
}

TEST_F(Replay, LinesAreSolidOrCarryARepeatedScrollingTexture) {
  {
    DrawList list = black_list();
    list.add(DrawLine{{{20, 75}, {180, 75}}, 4, "", 0, 16, kWhite});
    draw(list);
    EXPECT_NEAR(count(0, 0, kWidth, kHeight, is_white), 160 * 4, 160 * 4 * 0.1);
  }
  {
    // A right-angle bend leaves no notch at its outer corner.
    DrawList list = black_list();
    list.add(DrawLine{{{20, 20}, {100, 20}, {100, 120}}, 6, "", 0, 16, kWhite});
    draw(list);
    // With a width of 6 the strokes reach 3 pixels to either side, so the outer corner is near
    // (103, 17). The sample at (102, 18) is beyond the end of both segments, and only the join
    // between them can cover it.
    EXPECT_TRUE(is_white(pixel(102, 18)));
    EXPECT_TRUE(is_white(pixel(60, 20)));
    EXPECT_TRUE(is_white(pixel(100, 80)));
  }
  // The texture repeats every 16 pixels: red over its first 8, blue over the next 8. An offset of
  // half a repeat swaps them.
  for (float offset : {0.0f, 0.5f, 3.0f}) {
    SCOPED_TRACE(offset);
    DrawList list = black_list();
    list.add(DrawLine{{{20, 75}, {180, 75}}, 6, "ui/halves", offset, 16, kWhite});
    draw(list);
    const bool swapped = offset == 0.5f;
    // x = 24 is the middle of the first 8-pixel stripe, 20 to 28, and x + 8 = 32 the middle of the
    // next. Stepping by 16 visits the same place in each repeat along the line.
    for (int x = 20 + 4; x < 180; x += 16) {
      EXPECT_EQ(is_red(pixel(x, 75)), !swapped) << x;
      EXPECT_EQ(is_blue(pixel(x + 8, 75)), !swapped) << x;
    }
  }
}

TEST_F(Replay, TextIsDrawnInItsRunColoursInsideItsBox) {
  // Text cannot be checked without a font on the machine, so the test is skipped rather than
  // failed.
  if (drawer().fonts().get(16, false) == nullptr) GTEST_SKIP() << "no font";
  DrawList list = black_list();
  DrawText text;
  text.runs = {{"Red ", {1, 0, 0, 1}, 24}, {"Blue", {0, 0, 1, 1}, 24}};
  text.box = {20, 40, 160, 60};
  list.add(text);
  draw(list);
  EXPECT_GT(count(20, 40, 180, 100, is_red), 30);
  EXPECT_GT(count(20, 40, 180, 100, is_blue), 30);
  // Anything not quite black counts as lit, so the soft edges of letters would also be noticed
  // above or below the box.
  auto lit = [](Rgba c) { return !is_black(c); };
  EXPECT_EQ(count(0, 0, kWidth, 38, lit), 0);
  EXPECT_EQ(count(0, 100, kWidth, kHeight, lit), 0);
  // Red comes first, to the left of blue.
  int red_max_x = 0, blue_min_x = kWidth;
  // Finds the rightmost red and the leftmost blue column. The counts above have already shown that
  // both colours are there, so the start values 0 and kWidth do not decide the comparison.
  for (int y = 40; y < 100; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (is_red(pixel(x, y))) red_max_x = std::max(red_max_x, x);
      if (is_blue(pixel(x, y))) blue_min_x = std::min(blue_min_x, x);
    }
  EXPECT_LT(red_max_x, blue_min_x);

  // The same label again reuses its textures.
  const size_t textures = drawer().text().texture_count();
  // If the runs were turned into new textures on every draw, a label that stays on screen would
  // make the count grow with each frame.
  draw(list);
  EXPECT_EQ(drawer().text().texture_count(), textures);
}

TEST_F(Replay, ScreenshotHoldsWhatWasDrawn) {
  DrawList list = black_list();
  list.add(DrawRect{{0, 0, 100, 150}, {1, 0, 0, 1}});
  drawer().draw(list);
  const auto file = assets_.path() / "shots" / "a.png";
  ASSERT_TRUE(drawer().save_screenshot(file));
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, kWidth);
  EXPECT_EQ(shot->h, kHeight);
  // A loaded PNG may have another pixel layout. After conversion a pixel is four bytes, which the
  // Uint32 access below relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  auto at = [&](int x, int y) {
    Uint8 r, g, b, a;
    // The pitch is the length of a row in bytes and may include padding, so it is divided by 4 and
    // used in place of the width.
    SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x], rgba->format, &r, &g, &b, &a);
    return Rgba{r, g, b, a};
  };
  EXPECT_TRUE(is_red(at(50, 75)));
  EXPECT_TRUE(is_black(at(150, 75)));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(shot);
}

// The software renderer's faster ways (a quad cut to what shows, pictures made ready at their size
// and tint, the map's ground kept between frames) must draw what the plain way draws.
TEST_F(Replay, QuadReachingPastTheEdgesShowsTheRightPart) {
  struct Case {
    const char* name;
    Rect dst;
    // The colours meet at dst.x plus half its width: -150 + 200 = 50 and -100 + 150 = 50, but 100
    // + 150 = 250 for the clipped case. A wrong cut of the quad would shift or stretch this line.
    int boundary;  // window x where red turns blue
    bool clipped;  // inside a clip of x 30..170
  };
  const Case cases[] = {
      {"past every edge", {-150, -300, 400, 900}, 50, false},
      {"past the left edge", {-100, 20, 300, 100}, 50, false},
      {"past the right edge, in a clip", {100, 20, 300, 100}, 250, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list = black_list();
    if (c.clipped) list.add(PushClip{{30, 0, 140, 150}});
    list.add(DrawSprite{"ui/halves", c.dst, {0, 0, 1, 1}, kWhite});
    if (c.clipped) list.add(PopClip{});
    draw(list);
    // The 8-pixel picture is magnified 50 times: its colours blend for 25 pixels either side.
    const int y = 60;
    // A colour is sampled only where its place is in view. For a boundary of 50 that means red at
    // x = 20 and blue at x = 80. For 250 neither place is on the target, so the clipped case has
    // its own samples: black at 25 and 175, red at 120.
    if (c.boundary - 30 >= (c.clipped ? 30 : 0) && c.boundary - 30 < kWidth) {
      EXPECT_TRUE(is_red(pixel(c.boundary - 30, y)));
    }
    if (c.boundary + 30 < kWidth) {
      EXPECT_TRUE(is_blue(pixel(c.boundary + 30, y)));
    }
    if (c.clipped) {
      EXPECT_TRUE(is_black(pixel(25, y)));
      EXPECT_TRUE(is_black(pixel(175, y)));
      EXPECT_TRUE(is_red(pixel(120, y)));
    }
  }
}

TEST_F(Replay, SlicedSpriteAtAFractionalPlaceHasNoSeams) {
  write_png(assets_.path() / "ui" / "frame.png", 12, 12, [](int x, int y) {
    const bool border = x < 3 || y < 3 || x >= 9 || y >= 9;
    return border ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 255, 255};
  });
  for (float offset : {0.0f, 0.3f, 0.5f, 0.7f}) {
    SCOPED_TRACE(offset);
    DrawList list = black_list();
    // Position, size and border are all fractions, so the edges of the nine pieces fall between
    // pixels. If neighbouring pieces rounded a shared edge differently, a gap would open.
    DrawSprite frame{"ui/frame", {20 + offset, 20 + offset, 150.6f, 90.4f}};
    frame.sliced = true;
    frame.slice_border = 6.4f;
    frame.slice_source = 3;
    list.add(frame);
    draw(list);
    // No row or column of the black background between the nine pieces.
    EXPECT_EQ(count(21, 21, 169, 109, is_black), 0);
  }
}

TEST_F(Replay, TintedScaledSpritesAndTranslucentFillsLookTheSameEveryFrame) {
  // Draws the same scene with the given tint and returns the target as one packed number a pixel,
  // red highest and blue lowest. Whole frames can then be compared with a single equality.
  auto frame = [this](Color tint) {
    DrawList list = black_list();
    list.add(DrawRect{{0, 0, 200, 150}, kWhite});
    list.add(DrawSprite{"ui/halves", {20.5f, 20.5f, 57, 33}, {0, 0, 1, 1}, tint});
    list.add(DrawRect{{100, 80, 60, 40}, {0, 0, 0, 0.5f}});
    draw(list);
    std::vector<int> px;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) px.push_back(pixel(x, y).r * 65536 + pixel(x, y).g * 256 + pixel(x, y).b);
    return px;
  };
  const Color tint{0.5f, 1, 1, 0.8f};
  const auto first = frame(tint);
  EXPECT_EQ(frame(tint), first) << "the second frame draws from what the first made ready";
  // Half-red over white at 80%: 0.8 * 128 + 0.2 * 255, within a level or two of rounding.
  EXPECT_TRUE(near(pixel(30, 35), 153, 51, 51, 3)) << pixel(30, 35).r << "," << pixel(30, 35).g;
  // Black at half alpha over white leaves 255 * 0.5, about 128. Its place is clear of the sprite.
  EXPECT_TRUE(near(pixel(130, 100), 128, 128, 128, 2)) << pixel(130, 100).r;
  EXPECT_TRUE(is_white(pixel(10, 10)));
  // Another tint is another picture, not the one made before.
  frame({1, 1, 1, 1});
  // Untinted and opaque, the same sprite is pure red with no white showing through. Reusing the
  // picture made for the first tint would give about (153, 51, 51) again.
  EXPECT_TRUE(near(pixel(30, 35), 255, 0, 0, 3));
}

TEST_F(Replay, KeptGroundFollowsTheCamera) {
  auto frame = [this](float map_x, Color overlay) {
    DrawList list = black_list();
    list.add(DrawSprite{"ui/halves", {map_x, -50, 400, 250}, {0, 0, 1, 1}, kWhite});
    // At this point the list holds just the map sprite, so a ground of 1 covers that one command
    // and leaves the overlay added next outside it.
    list.ground = 1;
    list.add(DrawRect{{90, 60, 20, 20}, overlay});
    draw(list);
  };
  // Red turns blue at x = map_x + 200, blended for 25 pixels either side.
  frame(-100, {0, 1, 0, 1});
  // With map_x = -100 the colours meet at x = 100, so 60 and 140 are 40 pixels clear of it. Row 20
  // is above the overlay, which covers y 60 to 80.
  EXPECT_TRUE(is_red(pixel(60, 20)));
  EXPECT_TRUE(is_blue(pixel(140, 20)));
  EXPECT_TRUE(near(pixel(100, 70), 0, 255, 0));
  // The same ground, another overlay: the square changes, the ground stays.
  frame(-100, {1, 1, 1, 1});
  EXPECT_TRUE(is_white(pixel(100, 70)));
  EXPECT_TRUE(is_red(pixel(60, 20)));
  EXPECT_TRUE(is_blue(pixel(140, 20)));
  // The camera moved: the ground is drawn afresh.
  frame(-40, {1, 1, 1, 1});
  // The colours now meet at -40 + 200 = 160. In the ground kept from before, x = 120 lay inside
  // the blend around 100, so it would not pass as red.
  EXPECT_TRUE(is_red(pixel(120, 20)));
  EXPECT_TRUE(is_blue(pixel(195, 20)));
}

TEST_F(Replay, PicturesOfTheLastSceneAreUnloadedOnceTheNextOneDraws) {
  write_png(assets_.path() / "ui" / "other.png", 4, 4, [](int, int) { return Rgba{0, 255, 0, 255}; });
  auto frame = [this](const char* sprite) {
    DrawList list = black_list();
    // The half alpha makes the drawer work from an altered copy of the picture, so unloading has
    // to deal with that copy as well as the picture.
    list.add(DrawSprite{sprite, {10, 10, 40, 40}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}});
    draw(list);
  };
  frame("ui/halves");
  frame("ui/other");
  EXPECT_EQ(drawer().textures().size(), 2u);
  // Only "ui/other" is drawn after the change. The first frame keeps both pictures, and the second
  // lets "ui/halves" go because the new scene has not used it.
  drawer().scene_changed();
  frame("ui/other");
  EXPECT_EQ(drawer().textures().size(), 2u) << "not before the new scene has drawn twice";
  frame("ui/other");
  EXPECT_EQ(drawer().textures().size(), 1u);
  // Asked for again, it loads again and draws as before (no stale tinted copy of the freed one).
  frame("ui/halves");
  EXPECT_EQ(drawer().textures().size(), 2u);
  EXPECT_TRUE(near(pixel(15, 30), 128, 0, 0, 3));
}

TEST_F(Replay, PictureSizesComeFromTheFileAndAFramesPicturesLoadTogether) {
  // A JPEG twice as wide as it is high, so swapped sides would show. It also shows that a name
  // without an extension finds a .jpg as well as a .png.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 6, 32, SDL_PIXELFORMAT_RGB888);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 255));
  ASSERT_EQ(IMG_SaveJPG(s, (assets_.path() / "ui" / "wide.jpg").c_str(), 90), 0);
  SDL_FreeSurface(s);
  std::ofstream(assets_.path() / "ui" / "broken.png") << "not a png";
  auto& cache = drawer().textures();
  EXPECT_EQ(cache.size_of("ui/halves"), (std::pair{8, 8}));
  EXPECT_EQ(cache.size_of("ui/wide"), (std::pair{12, 6}));
  EXPECT_EQ(cache.size(), 0u) << "a size is read from the header, nothing is loaded";
  // A size that cannot be found out comes back as 0 x 0, whether the file is missing or
  // unreadable. A caller that divides by it must check first.
  EXPECT_EQ(cache.size_of("ui/not_there"), (std::pair{0, 0}));
  EXPECT_EQ(cache.size_of("ui/broken"), (std::pair{0, 0}));

  DrawList list = black_list();
  list.add(DrawSprite{"ui/halves", {10, 10, 40, 40}});
  list.add(DrawSprite{"ui/wide", {60, 10, 48, 24}});
  // The broken picture is in the same frame as two good ones and must not keep them from being
  // drawn.
  list.add(DrawSprite{"ui/broken", {120, 10, 20, 20}});
  draw(list);
  EXPECT_TRUE(is_blue(pixel(80, 20)));
  EXPECT_TRUE(is_red(pixel(15, 30)));
  // The log has been collecting since SetUp, so this covers the size_of() call on the broken file
  // as well as the draw. Together they may give one line; lines about other pictures are not
  // counted.
  const auto broken = std::count_if(g_log.begin(), g_log.end(), [](const std::string& l) { return l.find("broken") != std::string::npos; });
  EXPECT_EQ(broken, 1) << "a picture that does not decode is told once";
}

}  // namespace
}  // namespace karvell::testing
