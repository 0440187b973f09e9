// Wall-clock measurements for --timings and the frame-time overlay: the process's age, scene loads
// and the work of each frame, all on the monotonic clock. They never feed back into the game.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::timing {

// Seconds on the monotonic clock.
double now();
// Seconds since the kernel started this process (it counts in 10 ms ticks), so that the dynamic
// loader and static initialisation count too; 0 where the start time cannot be read.
double process_age();

// The parts of one frame, in seconds.
struct FrameParts {
  double step = 0;     // input events and the engine's frame
  double build = 0;    // the draw list from the scene and the widgets
  double draw = 0;     // replaying the draw list through the renderer
  double present = 0;  // screenshots and putting the picture on the screen
  double work() const { return step + build + draw + present; }
};

// The last `capacity` frames and their order statistics.
class FrameStats {
 public:
  explicit FrameStats(size_t capacity = 600);
  void add(const FrameParts& frame);
  size_t count() const { return count_; }
  void clear();

  struct Summary {
    size_t frames = 0;
    double median = 0, p95 = 0, max = 0;  // of the whole frame's work
    FrameParts median_parts;              // each part's own median
  };
  Summary summary() const;

 private:
  std::vector<FrameParts> ring_;
  size_t next_ = 0, count_ = 0;
};

// "frame work median 3.10 ms, p95 4.02, max 6.20 (step 0.52, draw list 0.31, draw 2.01, present
// 0.30) over 300 frames"
std::string describe(const FrameStats::Summary& s);

}  // namespace platform::timing
