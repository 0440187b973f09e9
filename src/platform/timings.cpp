/*
 * Reads the system clocks and boils the recent frames down to medians, a 95th percentile and a
 * maximum. A ring takes one entry per frame and overwrites the oldest once full. A summary copies
 * the filled slots into one list per figure and picks its order statistics from those, and the
 * formatter turns the result from seconds into a line in milliseconds.
 */
#include "platform/timings.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform::timing {

namespace {

double clock_seconds(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Nearest rank: 30 values at q 0.95 give 27.55 + 0.5, cut to index 28. The vector is taken by
// value because nth_element reorders it.
double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  const auto k = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

}  // namespace

double now() { return clock_seconds(CLOCK_MONOTONIC); }

double process_age() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces; the fields count from after it.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  // Field 22 of the line is the start time; the state (field 3) is the first after the name.
  for (int i = 3; i < 22 && fields >> field;) ++i;
  // The loop has used up fields 3 to 21, so the next read is field 22, in clock ticks.
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return 0;
  const long hz = sysconf(_SC_CLK_TCK);
  if (hz <= 0) return 0;
  // The start time counts from boot, as CLOCK_BOOTTIME does.
  return std::max(0.0, clock_seconds(CLOCK_BOOTTIME) - static_cast<double>(ticks) / static_cast<double>(hz));
}

// At least one slot, because add() takes a remainder by the ring's size.
FrameStats::FrameStats(size_t capacity) : ring_(std::max<size_t>(1, capacity)) {}

void FrameStats::add(const FrameParts& frame) {
  ring_[next_] = frame;
  next_ = (next_ + 1) % ring_.size();
  count_ = std::min(count_ + 1, ring_.size());
}

// Old entries stay in the ring, but writing restarts at slot 0 and summary() reads just the first
// count_ slots.
void FrameStats::clear() { next_ = count_ = 0; }

FrameStats::Summary FrameStats::summary() const {
  Summary s;
  s.frames = count_;
  if (count_ == 0) return s;
  std::vector<double> work, step, build, draw, present;
  for (size_t i = 0; i < count_; ++i) {
    const FrameParts& f = ring_[i];
    work.push_back(f.work());
    step.push_back(f.step);
    build.push_back(f.build);
    draw.push_back(f.draw);
    present.push_back(f.present);
  }
  s.median = percentile(work, 0.5);
  s.p95 = percentile(work, 0.95);
  s.max = *std::max_element(work.begin(), work.end());
  // These medians can come from different frames, so they need not add up to s.median.
  s.median_parts = {percentile(step, 0.5), percentile(build, 0.5), percentile(draw, 0.5), percentile(present, 0.5)};
  return s;
}

std::string describe(const FrameStats::Summary& s) {
  char buf[256];
  const FrameParts& p = s.median_parts;
  std::snprintf(buf, sizeof buf,
                "frame work median %.2f ms, p95 %.2f, max %.2f (step %.2f, draw list %.2f, draw %.2f, present %.2f) "
                "over %zu frames",
                s.median * 1e3, s.p95 * 1e3, s.max * 1e3, p.step * 1e3, p.build * 1e3, p.draw * 1e3, p.present * 1e3,
                s.frames);
  return buf;
}

}  // namespace platform::timing
