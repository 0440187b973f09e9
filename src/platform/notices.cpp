/*
 * Queues notices until take empties the queue; told_ outlives that, so a repeated machine problem
 * stays dropped afterwards.
 */
#include "platform/notices.h"

namespace platform {

void Notices::post(Notice notice) {
  const bool every_time = notice == Notice::SaveFailed || notice == Notice::LoadFailed;
  if (!every_time && !told_.insert(notice).second) return;
  pending_.push_back(notice);
}

std::vector<Notice> Notices::take() {
  std::vector<Notice> out;
  out.swap(pending_);
  return out;
}

}  // namespace platform
