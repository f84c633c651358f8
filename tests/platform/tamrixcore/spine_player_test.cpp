// The Spine stand-in: atlas and skeleton readers, poses, skins and the animation queue, and the
// Spine node's quads.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/corelib/log.h"
#include "platform/spine/animation_state.h"
#include "platform/spine/atlas.h"
#include "platform/spine/skeleton_data.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/spine_component.h"
#include "runtime/runtime.h"
#include "testing/spine_files.h"
#include "testing/temp_dir.h"

namespace glimmora::tamrixcore {
namespace {

// Checks Spine playback at two levels. The lower tests give text straight to the atlas and
// skeleton parsers and drive an animation state by hand, while the others load files written into
// a temporary folder through a scene node. A node needs its metadata pushed before CreateResource;
// after that, pushed animations, skins and time steps show up in the render component's vertex
// stream, which is where the tests read the result. Angles, positions and texture coordinates can
// therefore be worked out from the key times and the region sizes.
class SpinePlayer : public ::testing::Test {
 protected:
  // Runs after the members are constructed, so the folder exists when the files are written into
  // it.
  void SetUp() override { files = testing::WriteSpineFiles(folder.path().string()); }
  // The material goes to the render component, the atlas and then the skeleton to the spine
  // component. CreateResource comes last because it works from the paths pushed before it.
  std::shared_ptr<SpineNode> Loaded() {
    auto scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("spine");
    auto node = std::static_pointer_cast<SpineNode>(scene->CreateNode(CT_SPINE_NODE));
    node->GetRenderComponent()->PushMetadata(
        std::make_shared<PathMetadata>("comm:documents/material/spine.material"));
    node->GetSpineComponent()->PushMetadata(std::make_shared<PathMetadata>(files.atlas));
    node->GetSpineComponent()->PushMetadata(std::make_shared<PathMetadata>(files.skeleton));
    EXPECT_TRUE(node->CreateResource());
    return node;
  }
  // x of the first quad's left-top corner.
  static float FirstLeft(const SpineNode& node) {
    // Reads the very first float of the position data, so it may be called only while the node
    // draws at least one quad; a slot without an attachment leaves the stream empty.
    auto render = node.GetComponentAs<RenderComponent>(CT_RENDER);
    return render->GetVertexStream()->Find(ATTRIBUTE_POSITION)->data[0];
  }
  testing::TempDir folder;
  testing::SpineFiles files;
};

TEST_F(SpinePlayer, TheAtlasReadsBothRegionForms) {
  // Region a gives its place and size on separate lines, region b in a single bounds line. The
  // leading blank line must not disturb the reader.
  const auto atlas =
      spine::ParseAtlas("\np.png\nsize: 64, 32\na\n  xy: 16, 8\n  size: 8, 4\nb\n  bounds: 0, 0, 32, 32\n");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->regions.size(), 2u);
  // Texture coordinates are pixels divided by the page size of 64 by 32: a starts at 16 / 64 =
  // 0.25 and ends at (8 + 4) / 32 = 0.375, and b ends at 32 / 64 = 0.5.
  EXPECT_FLOAT_EQ(atlas->Find("a")->u0, 0.25f);
  EXPECT_FLOAT_EQ(atlas->Find("a")->v1, 0.375f);
  EXPECT_FLOAT_EQ(atlas->Find("b")->u1, 0.5f);
  corelib::LogCapture log;
  EXPECT_FALSE(spine::ParseAtlas(""));
  EXPECT_FALSE(spine::ParseAtlas("p.png\nsize: 4, 4\nr\n  xy: 0, 0\n"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "the region r has no size"));
}

TEST_F(SpinePlayer, ABrokenSkeletonIsRefusedWithALoggedError) {
  // In order: text that ends too early, a top level that is not an object, an empty bone list, a
  // parent that no bone has, and a slot on an unknown bone. The last two are valid JSON and fail
  // only when names are resolved.
  const char* cases[] = {"{", "[]", R"({"bones": []})", R"({"bones": [{"name": "a", "parent": "zz"}]})",
                         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    corelib::LogCapture log;
    EXPECT_FALSE(spine::ParseSkeleton(text));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "the skeleton cannot be read"));
  }
}

TEST_F(SpinePlayer, TheQueueLoopsDelaysAndHoldsTheLastEntry) {
  // Animation a turns the bone evenly from 0 to 90 degrees over 2 s. In c the stepped first key
  // holds 10 degrees until the key at 1 s takes over with 20.
  const auto data = spine::ParseSkeleton(R"({"bones": [{"name": "b"}], "animations": {
      "a": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 90}]}}},
      "c": {"bones": {"b": {"rotate": [{"time": 0, "angle": 10, "curve": "stepped"}, {"time": 1, "angle": 20}]}}}}})");
  ASSERT_TRUE(data);
  auto shared = std::make_shared<const spine::SkeletonData>(*data);
  spine::Skeleton skeleton(shared);
  spine::AnimationState state;
  ASSERT_TRUE(state.Push(*data, "a", true, 0));
  // The delay of 3 s counts from the start of the entry before it, not from the end of one of its
  // runs, so c cuts in halfway through the second run of a.
  ASSERT_TRUE(state.Push(*data, "c", false, 3));
  EXPECT_FALSE(state.Push(*data, "none", false, 0));
  // Advances the queue, returns the bones to their setup pose and only then applies the animation,
  // so the angle read comes from the current time and not from what an earlier call left behind.
  // The steps add up: the calls below stand at 1, 2.5, 3.5 and 8.5 s.
  auto angleAfter = [&](float dt) {
    state.Update(dt);
    skeleton.SetToSetupPose();
    state.Apply(skeleton);
    return skeleton.Bones()[0].rotation;
  };
  // One second is half of the 2 s run, so half of 90 degrees.
  EXPECT_FLOAT_EQ(angleAfter(1.0f), 45.0f);
  EXPECT_FLOAT_EQ(angleAfter(1.5f), 22.5f) << "looping: 2.5 s is 0.5 s into the second run";
  EXPECT_FLOAT_EQ(angleAfter(1.0f), 10.0f)
      << "3 s after the first started, the second starts; its first key is stepped";
  EXPECT_FLOAT_EQ(angleAfter(5.0f), 20.0f) << "not looping: held on its last key";
}

TEST_F(SpinePlayer, ANodeDrawsItsRegionWhereTheAnimationPutsIt) {
  auto node = Loaded();
  auto spine = node->GetSpineComponent();
  EXPECT_EQ(spine->GetAllAnimationNames(), (std::vector<std::string>{"move", "swap"}));
  EXPECT_FLOAT_EQ(FirstLeft(*node), -8.0f);
  ASSERT_TRUE(spine->PushAnimation("move", false, 0));
  // Advances the time and rebuilds the vertices in one call. At 0.5 s the bone stands at x = 10
  // and the region's left edge lies 8 to its left, which gives the 2 checked next.
  ASSERT_TRUE(node->UpdateAnimation(0.5));
  EXPECT_FLOAT_EQ(FirstLeft(*node), 2.0f);
  auto bone = spine->FindBone("arm");
  ASSERT_TRUE(bone);
  EXPECT_EQ(bone->GetWorldPosition(), maths::vector2(10.0f, 0.0f));
  EXPECT_FALSE(spine->FindBone("leg"));
  // Puts the skeleton back to its rest pose and refreshes the vertices as well, so the edge
  // returns from 2 to -8.
  node->BindPose();
  EXPECT_FLOAT_EQ(FirstLeft(*node), -8.0f);
}

TEST_F(SpinePlayer, SkinsAndAttachmentKeysChooseTheRegion) {
  auto node = Loaded();
  auto spine = node->GetSpineComponent();
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  const auto* uv = render->GetVertexStream()->Find(ATTRIBUTE_COORDNATE0);
  EXPECT_FLOAT_EQ(uv->data[0], 0.0f) << "red, the left half";
  ASSERT_TRUE(spine->SetSkin("alt"));
  // An unknown skin is refused and the one set before stays in use, as the coordinate read after
  // the update shows.
  EXPECT_FALSE(spine->SetSkin("none"));
  // A step of zero moves no animation but rebuilds the quads, which is enough for the new skin to
  // reach the stream.
  node->UpdateAnimation(0);
  EXPECT_FLOAT_EQ(render->GetVertexStream()->Find(ATTRIBUTE_COORDNATE0)->data[0], 0.5f) << "blue";
  spine->PushAnimation("swap", false, 0);
  node->UpdateAnimation(0.6);
  // Having no attachment at this time, the slot adds no quad, so the vertex count drops to zero
  // and no coordinates may be read.
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 0u) << "the slot shows nothing";
}

TEST_F(SpinePlayer, AMissingOrBrokenFileLeavesTheNodeWithoutResource) {
  auto scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("spine");
  auto node = std::static_pointer_cast<SpineNode>(scene->CreateNode(CT_SPINE_NODE));
  // The temporary file stream closes at the end of this statement, so the text is on disk before
  // the node reads it.
  std::ofstream(folder / "broken.json") << "{\"bones\": 3";
  node->GetSpineComponent()->PushMetadata(std::make_shared<PathMetadata>(files.atlas));
  node->GetSpineComponent()->PushMetadata(std::make_shared<PathMetadata>(folder / "broken.json"));
  corelib::LogCapture log;
  EXPECT_FALSE(node->CreateResource());
  // The message names the file, so a reader of the log can tell which of the two pushed files was
  // at fault.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "broken.json is refused"));
  // A node whose resource was not created refuses to update and says so through its result.
  EXPECT_FALSE(node->UpdateAnimation(0.1));
}

}  // namespace
}  // namespace glimmora::tamrixcore
