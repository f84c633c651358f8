// SkinedRenderNode: an item's meshes by position, bound to the skinning skeleton once per mesh, shown
// and hidden together, updated in order, and a scale that nothing changes.
#include "avatar/halvine3d/model/skined_render_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tamrixcore/engine_constants.h"
#include "render/defaults/defined.h"

namespace glimmora::avatar::halvine3d {
namespace {

// A mesh node that records its updates in a shared list.
class RecordingMesh : public render::RenderNode, public ItemMeshUpdate {
 public:
  // Keeps a reference to the list rather than a copy, so the list must outlive the mesh. The
  // fixture ensures this by declaring updates ahead of meshes and item: members are destroyed in
  // reverse order, so the list goes last.
  RecordingMesh(std::string name, std::vector<std::string>& updates)
      : name_(std::move(name)), updates_(updates) {}
  // Dereferences the string without a check, so def must hold one. For the mesh "top", the value
  // "frame" is recorded as "top frame".
  void Update(const value::Value& def) override { updates_.push_back(name_ + " " + *def.asString()); }

 private:
  std::string name_;
  std::vector<std::string>& updates_;
};

class SkinedRenderNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    for (const char* name : {"top", "sleeves", "collar"}) {
      // The same pointer goes into the local list and the item, so a test can compare what the
      // item hands out with meshes by identity.
      meshes.push_back(std::make_shared<RecordingMesh>(name, updates));
      item.AttachNode(meshes.back());
    }
  }
  std::vector<std::string> updates;
  std::vector<std::shared_ptr<RecordingMesh>> meshes;
  SkinedRenderNode item;
};

TEST_F(SkinedRenderNodeTest, MeshesAreHandedOutFromOneInTheOrderTheyWereAttached) {
  struct Case {
    // Positions count from one while mesh indexes the fixture's list from zero, so idx 3 pairs
    // with mesh 2. Position 4 is just past the end; 0 and -1 lie below the range, and all three
    // must give null.
    int idx;
    int mesh;  // -1: nothing
  };
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, -1}, Case{0, -1}, Case{-1, -1}}) {
    if (c.mesh < 0)
      EXPECT_EQ(item.GetSubNode(c.idx), nullptr) << c.idx;
    else
      EXPECT_EQ(item.GetSubNode(c.idx), meshes[c.mesh]) << c.idx;
  }
  for (const auto& mesh : meshes) EXPECT_EQ(mesh->node->GetParent(), item.node);
}

TEST_F(SkinedRenderNodeTest, EveryMeshIsSkinnedOnceToTheSkinningSkeletonWithTheScaleFlag) {
  auto skinning = std::make_shared<SkeletonNode>();
  auto pose = std::make_shared<SkeletonNode>();
  // A list that still holds three entries after the second pass shows that rebinding does not
  // append. That pass also turns HasScale from true to false, so an existing binding must take the
  // new flag.
  for (const bool hasScale : {true, false}) {  // the second call binds the same meshes again
    item.SetSkeleton(SkeletonNodeInfo{hasScale, skinning, pose});
    ASSERT_EQ(item.skinComponents.size(), 3u) << hasScale;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
      const auto& skin = item.skinComponents[i];
      EXPECT_EQ(skin, meshes[i]->GetComponent(tamrixcore::CT_SKIN)) << i;
      EXPECT_EQ(skin->GetSkeleton(), skinning->skeleton) << i;
      // The pose skeleton travels in the same info, so this catches a binding that picks the wrong
      // one of the two.
      EXPECT_NE(skin->GetSkeleton(), pose->skeleton) << i;
      EXPECT_EQ(skin->HasScale, hasScale) << i;
    }
  }
  const auto skinsBefore = item.skinComponents;
  item.SetSkeleton(SkeletonNodeInfo{true, nullptr, pose});  // no skinning skeleton: nothing changes
  EXPECT_EQ(item.skinComponents, skinsBefore);
}

TEST_F(SkinedRenderNodeTest, ShowAndHideReachEveryMesh) {
  item.SetShow(false);
  for (const auto& mesh : meshes) {
    EXPECT_FALSE(mesh->isshow);
    EXPECT_FALSE(mesh->IsRenderProperty(tamrixcore::RP_SHOW));
  }
  item.SetShow(true);
  for (const auto& mesh : meshes) EXPECT_TRUE(mesh->IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST_F(SkinedRenderNodeTest, TheScaleStaysWhateverItIsGiven) {
  const maths::vector3 before = item.GetLocalScale();
  // The base reference checks that the override is reached by virtual dispatch, for both the
  // three-number and the vector overload. The zero vector is included as a value that would
  // collapse the item if it were applied.
  render::TransNode& asBase = item;
  asBase.SetLocalScale(2, 3, 4);
  asBase.SetLocalScale(maths::vector3(0.0f));
  item.SetLocalScale(maths::vector3(5.0f));
  EXPECT_EQ(item.GetLocalScale(), before);
  EXPECT_EQ(item.GetWorldScale(), before);
}

TEST_F(SkinedRenderNodeTest, UpdateReachesEveryMeshInOrder) {
  item.Update(value::Value("frame"));
  EXPECT_EQ(updates, (std::vector<std::string>{"top frame", "sleeves frame", "collar frame"}));
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
