// The content resets: what each puts back on every node of a subtree, which blueprints they reset,
// and a blueprint that resets itself in the middle of a chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint_defined/bluedefined.h"
#include "engine_node_fixture.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/vision/style_components.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::NodePtr;
using testing::Exec;
using testing::GraphDescription;
using testing::TraceLine;
using value::Value;

std::string Path(const std::string& file) {
  return "bluecore.bluenodes.load." + file;
}

// Sets up host, child and grandchild, with an animation on the child and a frame animation and a
// morph on the grandchild. A reset run from the host must therefore go down two levels to reach
// them all.
class ContentReset : public testing::EngineNodeFixture {
 protected:
  void SetUp() override {
    EngineNodeFixture::SetUp();
    child = NewNode("child", host);
    grandchild = NewNode("grandchild", child);
    animation = Add<tamrixcore::AnimationComponent>(child, tamrixcore::CT_ANIMATION);
    animation->AddAnimation("clip", 20, 10.0);
    // The clip starts from 6.0 and not from 0, so finding it at frame 0 later shows that the reset
    // moved it.
    animation->Reset(6.0);
    animation->Play();
    frames = Add<tamrixcore::FrameAnimationComponent>(grandchild, tamrixcore::CT_FRAME_PLAYER);
    entity = frames->AddAnimationEntity(10, 10.0);
    entity->Clock().Play();
    entity->Clock().Reset(3.0);
    morph = Add<vision::AIMorphComponent>(grandchild, vision::CT_AI_MORPH);
  }
  // Each update: "Do Once", then the reset, then the trace "after": the trace runs at every update
  // only when the reset reopened "Do Once", that is reset the blueprint.
  void RunTwice(const std::string& file) {
    GraphDescription d;
    d.nodes = {{"tick", "bluecore.bluenodes.event.tick"},
               {"once", "bluecore.bluenodes.controlflow.do_once"},
               {"reset", Path(file)},
               {"after", testing::kTracePath, {{1, Value("after")}}}};
    d.links = {Exec("tick", 1, "once"), Exec("once", 1, "reset"), Exec("reset", 1, "after")};
    Start(d);
    // The first update passes "Do Once" in either case. The second passes only if the first one's
    // reset reopened it, so a test sees two traces or one.
    bp->Update(0.016);
    bp->Update(0.016);
  }

  NodePtr child, grandchild;
  std::shared_ptr<tamrixcore::AnimationComponent> animation;
  std::shared_ptr<tamrixcore::FrameAnimationComponent> frames;
  std::shared_ptr<tamrixcore::FrameAnimationEntity> entity;
  std::shared_ptr<vision::AIMorphComponent> morph;
};

TEST_F(ContentReset, TheNewResetStopsEverythingAtItsStartAndResetsItsOwnBlueprintMidChain) {
  // The key under which the host holds the blueprint decides whether the old reset reaches it; the
  // new one resets it under this key too.
  HoldBlueprintOnHost(blueprint_defined::SceneInstanceKey);
  RunTwice("reset_all_content_new");
  EXPECT_EQ(testing::TakeTraceLines(log),
            (std::vector<std::string>{TraceLine("after", "nil"), TraceLine("after", "nil")}));
  EXPECT_EQ(animation->GetAnimationStatus(), tamrixcore::AS_STOP);
  EXPECT_EQ(animation->GetCurrentFrameID(), 0);
  EXPECT_EQ(entity->GetAnimationStatus(), tamrixcore::AS_STOP);
  EXPECT_EQ(entity->GetCurrentFrameID(), 0);
  // One reset for each of the two updates, since the second got through "Do Once" as well.
  EXPECT_EQ(morph->Resets(), 2);
  EXPECT_TRUE(bp->isrunning);
}

TEST_F(ContentReset, TheOldResetOnlyResetsBlueprintsUnderTheBlueprintScriptPathAndStopsNothing) {
  struct Case {
    std::string_view key;
    std::size_t traces;
  };
  for (const Case& c :
       {Case{blueprint_defined::BlueprintInstanceKey, 2}, Case{blueprint_defined::SceneInstanceKey, 1}}) {
    // Each case needs a new blueprint held under its own key, so the one before is stopped and its
    // component taken off the host.
    if (bp->isrunning) bp->Stop();
    host->DeleteComponent(tamrixcore::CT_BLUEPRINT);
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    HoldBlueprintOnHost(c.key);
    // The round before left the clip at its start, so it is moved away and played again.
    animation->Reset(6.0);
    animation->Play();
    RunTwice("reset_all_content");
    EXPECT_EQ(testing::TakeTraceLines(log).size(), c.traces) << c.key;
    // Still playing, yet at frame 0: the old reset puts the time back without stopping the clip.
    EXPECT_EQ(animation->GetAnimationStatus(), tamrixcore::AS_PLAYING) << c.key;
    EXPECT_EQ(animation->GetCurrentFrameID(), 0) << c.key;
    EXPECT_EQ(entity->GetAnimationStatus(), tamrixcore::AS_PLAYING) << c.key;
  }
  // Two resets from the first case and one from the second, where "Do Once" stayed shut: 2 + 1 =
  // 3.
  EXPECT_EQ(morph->Resets(), 3);
}

}  // namespace
}  // namespace glimmora::blueprint
