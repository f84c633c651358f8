// The example gift (examples/gift, tools/authoring/gift_package.py) as the gift scene loads it: its
// output camera alone takes the host's target, its parts take their attributes, and its badge's
// blueprint listens on the event bus until the gift is released.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/object_model.h"
#include "pages/gift/gift_scene.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::pages::gift {
namespace {

using value::Value;
namespace Event = blueprint_defined::Event;

// Every gift the tests load goes into the `gift` member, so TearDown can release it even when a
// failed ASSERT ends a test early. That keeps its scene and its listeners from reaching the next
// test.
class GiftExample : public ::testing::Test {
 protected:
  void SetUp() override { files.SetGiftResourcePath(std::string(GLIMMORA_EXAMPLES_DIR) + "/gift/"); }
  void TearDown() override {
    // `gift` is null when a test loaded nothing or reset it. The release comes before the resource
    // path is cleared.
    if (gift) gift->Release();
    files.SetGiftResourcePath("");
  }
  std::shared_ptr<GiftScene> Load() {
    gift = core::ConstructAs<GiftScene>(runtime.Get<value::ClassTable>().ScriptClass<GiftScene>(),
                                        {value::Int(1001)});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // method returns the gift.
    EXPECT_TRUE(gift->LoadConfig("gift:scene.bundle"));
    EXPECT_TRUE(gift->LoadAttributeConfig("gift:custom_gift_config.json"));
    return gift;
  }
  bool TouchListened() {
    // True for a listener of whatever owner, so a test must first see false to put a later true
    // down to its gift.
    return runtime.Get<blueprint_events::EventDispatcher>().HasEventListener(
        Value(std::string(Event::TouchGlobalPath)), Value(std::string(Event::TouchGlobalEvent::TOUCH_PRESS)));
  }

  runtime::Runtime& runtime = runtime::Current();
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  std::shared_ptr<GiftScene> gift;
};

TEST_F(GiftExample, OnlyTheOutputCameraTakesTheHostsTarget) {
  Load();
  ASSERT_EQ(gift->OutputCameras().size(), 1u);
  EXPECT_EQ(gift->OutputCameras().front()->GetHostNode()->GetName(), "output camera");
  std::vector<std::string> cameras;
  for (const auto& camera : gift->AllCameras()) cameras.push_back(camera->GetHostNode()->GetName());
  // The comparison is exact in order and length: a third camera in the list would fail it too.
  EXPECT_EQ(cameras, (std::vector<std::string>{"output camera", "capture camera"})) << "Shadow left alone";
}

TEST_F(GiftExample, TheBadgesBlueprintListensUntilTheGiftIsReleased) {
  ASSERT_FALSE(TouchListened());
  Load();
  gift->Update(0.0);
  Value blueprints;
  ASSERT_TRUE(gift->GetBound("bluePrints", blueprints));
  ASSERT_TRUE(blueprints.asTable());
  EXPECT_EQ(blueprints.asTable()->length(), 1) << "the badge's";
  EXPECT_TRUE(TouchListened());
  // Counted while the gift is still loaded, so `scenes - 1` below means that its one scene went.
  const std::size_t scenes = runtime.Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes().size();
  gift->Release();
  EXPECT_FALSE(TouchListened()) << "the blueprint's listeners went with it";
  EXPECT_EQ(runtime.Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes().size(), scenes - 1);
  // A second release must change nothing.
  gift->Release();
  EXPECT_FALSE(TouchListened());
  // With the pointer empty, TearDown does not release the gift a third time.
  gift.reset();
}

}  // namespace
}  // namespace glimmora::pages::gift
