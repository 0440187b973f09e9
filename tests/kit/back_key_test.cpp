/*
 * Checks which of several live panels gets an Escape press. The panels built by the fixture append
 * their names to one shared list when their back handlers run, and the test compares that list
 * after every press. Creation order matters, as the newest shown panel is expected to answer.
 */
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "kit/panel_kit.h"
#include "platform/input.h"

namespace karvell::testing {
namespace {

struct BackKey : ::testing::Test {
  Harness h;
  std::vector<std::string> heard;

  platform::GameObject* panel(const std::string& name, bool closes) {
    platform::GameObject* root = h.scene().Create(name);
    // The handler tests this Ref before calling Destroy, so a root that is already gone is not
    // destroyed again.
    platform::Ref<platform::GameObject> ref = root;
    panel_kit::on_back_key(root, [this, name, ref, closes] {
      heard.push_back(name);
      if (closes && ref) h.scene().Destroy(ref.get());
    });
    return root;
  }
  void back() {
    h.engine().input().press_key(platform::Key::Escape);
    h.step_frames(3);
  }
};

TEST_F(BackKey, OnlyTheNewestShownPanelGetsEachPress) {
  panel("hud", false);
  platform::Ref<platform::GameObject> inventory = panel("inventory", true);
  platform::GameObject* hidden = panel("hidden", false);
  // The newest of the three but inactive, so the first press has to pass over it to inventory.
  hidden->SetActive(false);
  h.step_frames(1);

  back();
  EXPECT_EQ(heard, (std::vector<std::string>{"inventory"})) << "a panel closing on the key does not pass it on";
  EXPECT_FALSE(inventory) << "it closed";
  back();
  EXPECT_EQ(heard, (std::vector<std::string>{"inventory", "hud"}));
  hidden->SetActive(true);
  back();
  EXPECT_EQ(heard, (std::vector<std::string>{"inventory", "hud", "hidden"}));
}

}  // namespace
}  // namespace karvell::testing
