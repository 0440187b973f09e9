/*
 * Sends messages through a simulated sector's main controller and checks which boxes are on screen
 * as the clock moves on. The tests find boxes by object name and look them up again after
 * stepping, because a box that has run its time is destroyed. The kinds differ in how several at
 * once behave: fast messages form a queue, a quick message can have one other waiting, top
 * messages show side by side, and panel messages stay until they are closed. Waiting boxes already
 * exist as inactive objects, so existing and being shown are tested separately.
 */
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "sim/messages.h"
#include "sim_fixture.h"

namespace karvell::testing {
namespace {

using platform::GameObject;

// Null counts as not shown, and a box under an inactive parent counts as hidden too.
bool shown(GameObject* o) { return o && o->activeInHierarchy(); }

// Gives an empty string when the object has no Message_Scripts or no text label, so a badly built
// box fails the text comparison instead of crashing. `o` itself must not be null.
std::string box_text(GameObject* o) {
  auto* m = o->GetComponent<Message_Scripts>();
  return m && m->t_message ? m->t_message->text : std::string();
}

TEST(FastMessage, QueuedMessagesShowOneAfterAnotherInSendingOrder) {
  SimSector s;
  s.msc->SendFastMessage("first");
  s.msc->SendFastMessage("second");
  s.msc->SendFastMessage("third");
  auto boxes = s.objects_named("FastMessage");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(box_text(boxes[0]), "first");  // text kept as sent, not in capitals
  EXPECT_TRUE(shown(boxes[0]));
  EXPECT_FALSE(shown(boxes[1]));
  EXPECT_FALSE(shown(boxes[2]));
  // MesFast refers to the newest box in the queue, not to the one on screen.
  EXPECT_EQ(s.msc->MesFast.get(), boxes[2]);

  // The extra 0.1 seconds carries the clock just past one display time. The list is fetched again
  // because the first box is destroyed by then and its old pointer must not be used.
  s.step_game_seconds(kFastMessageSeconds + 0.1);
  boxes = s.objects_named("FastMessage");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(box_text(boxes[0]), "second");
  EXPECT_TRUE(shown(boxes[0]));
  EXPECT_FALSE(shown(boxes[1]));

  s.step_game_seconds(kFastMessageSeconds + 0.1);
  boxes = s.objects_named("FastMessage");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(box_text(boxes[0]), "third");
  EXPECT_TRUE(shown(boxes[0]));

  s.step_game_seconds(kFastMessageSeconds + 0.1);
  EXPECT_TRUE(s.objects_named("FastMessage").empty());
  EXPECT_FALSE(s.msc->MesFast);
  // With the queue empty a new message shows at once.
  s.msc->SendFastMessage("fourth");
  EXPECT_TRUE(shown(s.objects_named("FastMessage")[0]));
}

TEST(FastMessage, BannersRunOnRealTimeWhilePaused) {
  SimSector s;
  s.msc->SendFastMessage("paused");
  // Scaled time stands still from here on, so the box can leave only if its timer counts unscaled
  // time.
  s.engine().time.timeScale = 0;
  s.step_game_seconds(kFastMessageSeconds + 0.1);
  EXPECT_TRUE(s.objects_named("FastMessage").empty());
}

TEST(FastMessage, EachMessagePlaysItsSoundWhenSent) {
  // The clips come before the sector because its engine has to find the temporary asset folder
  // when it is created.
  TestClips clips({"sfx/fast_message"});
  SimSector s;
  auto& backend = dynamic_cast<platform::NullAudioBackend&>(s.engine().audio().backend());
  s.msc->SendFastMessage("a");
  s.msc->SendFastMessage("b");
  s.msc->SendFastMessage("c");
  // No frame runs between sending and counting, so the sounds of the two boxes still hidden count
  // as well.
  EXPECT_EQ(backend.playing_count(), 3);
}

TEST(History, The24thEntryRestartsTheHistory) {
  SimSector s;
  s.msc->hh = 7;
  s.msc->mm = 5;
  for (int i = 1; i <= 23; ++i) s.msc->Add_New_Message_in_Histroy("line " + std::to_string(i));
  EXPECT_EQ(s.msc->LastMessages, 23);
  EXPECT_EQ(s.msc->MessagesArray[22].Message, "line 23");
  EXPECT_EQ(s.msc->MessagesArray[22].TimeSenden, "07:05");
  EXPECT_EQ(s.msc->history().size(), 23u);

  // Instead of filling index 23, the entry overwrites index 0 and the count drops from 23 to 1.
  // history() then returns that single entry, although older lines remain in the array behind it.
  s.msc->Add_New_Message_in_Histroy("line 24");
  EXPECT_EQ(s.msc->LastMessages, 1);
  EXPECT_EQ(s.msc->MessagesArray[0].Message, "line 24");
  ASSERT_EQ(s.msc->history().size(), 1u);
  EXPECT_EQ(s.msc->history()[0].Message, "line 24");
  // The last two entries are never used.
  EXPECT_TRUE(s.msc->MessagesArray[23].Message.empty());
  EXPECT_TRUE(s.msc->MessagesArray[24].Message.empty());
}

TEST(QuickMessage, OnlyOneWaitsAndTheDisplacedOneIsNeverShown) {
  SimSector s;
  // These are Refs, not plain pointers, so that they test false once their box is destroyed, as
  // `second` must below.
  platform::Ref<GameObject> first = s.msc->show_quickmessage("first");
  platform::Ref<GameObject> second = s.msc->show_quickmessage("second");
  platform::Ref<GameObject> third = s.msc->show_quickmessage("third");
  s.h.step_frames(1);
  EXPECT_TRUE(shown(first.get()));
  EXPECT_FALSE(second);  // discarded
  EXPECT_FALSE(shown(third.get()));
  EXPECT_EQ(platform::ui::text_of(first.get()), "FIRST");

  s.step_game_seconds(kQuickMessageSeconds + 0.1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(shown(third.get()));
  EXPECT_EQ(platform::ui::text_of(third.get()), "THIRD");
  // The waiting one, once shown, is not the one on screen: the next shows beside it at once.
  EXPECT_FALSE(s.msc->old_quickmessage);
  GameObject* fourth = s.msc->show_quickmessage("fourth");
  EXPECT_TRUE(shown(fourth));
  EXPECT_EQ(s.msc->old_quickmessage.get(), fourth);
}

TEST(PanelMessage, ShowsTitleAndTextInCapitalsUntilClosed) {
  SimSector s;
  s.engine().prefs().SetInt("lang_id", 0);
  platform::Ref<GameObject> box = s.msc->show_panel_message("внимание", "мало денег <color=silver>rub</color>");
  ASSERT_TRUE(box);
  auto* message = box->GetComponent<Message_Scripts>();
  EXPECT_EQ(message->t_title->text, "ВНИМАНИЕ");
  // Capitals apply to the whole string, to the markup tags as well as to Cyrillic and Latin
  // letters.
  EXPECT_EQ(message->t_message->text, "МАЛО ДЕНЕГ <COLOR=SILVER>RUB</COLOR>");

  s.step_game_seconds(30);
  ASSERT_TRUE(box);
  s.engine().ui().layout();
  ASSERT_TRUE(s.h.tap_widget("Canvas/PanelMessage/Box/btn_close"));
  s.step_game_seconds(0.5);
  EXPECT_TRUE(s.objects_named("PanelMessage").empty());
}

TEST(TopMessage, ABoxWithoutATitleShowsOnlyItsTextAndLeavesByItself) {
  SimSector s;
  platform::Ref<GameObject> top = s.msc->show_top_message("new level");
  auto* message = top->GetComponent<Message_Scripts>();
  EXPECT_FALSE(message->t_title);
  EXPECT_EQ(message->t_message->text, "NEW LEVEL");
  // Top messages do not queue.
  GameObject* other = s.msc->show_top_message("found");
  s.h.step_frames(1);
  EXPECT_TRUE(shown(top.get()));
  EXPECT_TRUE(shown(other));
  s.step_game_seconds(kTopMessageSeconds + 0.1);
  EXPECT_TRUE(s.objects_named("TopMessage").empty());
}

TEST(MessageBox, ClosingShowsTheNextMessageOnlyIfItStillExists) {
  SimSector s;
  platform::Ref<GameObject> a = s.msc->show_panel_message("a", "a");
  platform::Ref<GameObject> b = s.msc->show_panel_message("b", "b");
  platform::Ref<GameObject> c = s.msc->show_panel_message("c", "c");
  // Panel messages do not queue by themselves, so the test builds the chain a, b, c by hand, with
  // b and c hidden as if waiting.
  b->SetActive(false);
  c->SetActive(false);
  a->GetComponent<Message_Scripts>()->NextMessage = b;
  b->GetComponent<Message_Scripts>()->NextMessage = c;
  // With b gone, nothing links a to c any more. Closing a must cope with the dead reference and
  // must not jump ahead to c.
  s.scene().Destroy(b.get());
  s.h.step_frames(1);
  a->GetComponent<Message_Scripts>()->destr();
  s.h.step_frames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(shown(c.get()));
}

}  // namespace
}  // namespace karvell::testing
