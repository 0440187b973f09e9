/*
 * Looks up the running skirmish's goal through the loader's panel references and forwards obtained
 * items to it. The lookup is repeated on each call, and without a loader or a goal the report is
 * dropped.
 */
#include "sim/seams.h"

#include "world/loader.h"

namespace karvell {

SkirmishGoals* skirmish_goals() {
  Loader* loader = Loader::lngc.get();
  if (!loader) return nullptr;
  // At most one goal panel exists in a skirmish.
  for (const auto* panel : {&loader->SurvivePanel, &loader->OperationPanel, &loader->TeamPanel, &loader->BestPanel})
    if (*panel)
      if (auto* goals = (*panel)->GetComponent<SkirmishGoals>()) return goals;
  return nullptr;
}

void report_item_obtained(int group, const std::string& tag, int id, int count) {
  if (count <= 0) return;
  if (SkirmishGoals* goals = skirmish_goals()) goals->item_obtained(group, tag, id, count);
}

}  // namespace karvell
