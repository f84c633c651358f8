// The morph component's groups and channels over a node's blend-shape targets: names from the
// target files, the group named after the mesh, clamped and checked channel writes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_fixture.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::tamrixcore {
namespace {

using MorphChannels = EngineTest;

TEST_F(MorphChannels, ChannelsAreTheTargetNamesAndWritesAreClampedToTheDrawnWeight) {
  ScenePtr scene = scenes.CreateScene("morph");
  NodePtr node = scene->CreateNode(CT_NODE);
  node->SetName("headNode");
  auto morph = std::dynamic_pointer_cast<MorpherComponent>(node->CreateComponent(CT_MORPH));
  ASSERT_TRUE(morph);
  EXPECT_EQ(morph->GetNumberOfGroup(), 0) << "no targets, no group";
  EXPECT_FALSE(morph->SetChannelPercents(0, 0, 0.5));

  auto shapes = std::static_pointer_cast<BlendShapeComponent>(node->CreateComponent(CT_BLENDSHAPE));
  shapes->AddTarget("docs:model/head_eyeBlink_L.mesh");
  shapes->AddTarget("docs:model/head_jawOpen.mesh", "jawOpen");
  shapes->AddTarget("plain");
  ASSERT_EQ(morph->GetNumberOfGroup(), 1);
  EXPECT_EQ(morph->GetGroupName(0), "headNode") << "without a mesh file, the node's name";
  EXPECT_EQ(morph->GetGroupIndexByName("headNode"), 0);
  EXPECT_EQ(morph->GetGroupIndexByName("other"), -1);
  EXPECT_FALSE(morph->GetGroupName(1));
  EXPECT_EQ(morph->GetNumberOfChannel(0), 3);
  EXPECT_EQ(morph->GetNumberOfChannel(1), 0);
  EXPECT_EQ(morph->GetChannelName(0, 0), "head_eyeBlink_L");
  EXPECT_EQ(morph->GetChannelName(0, 1), "jawOpen");
  EXPECT_EQ(morph->GetChannelName(0, 2), "plain");
  EXPECT_FALSE(morph->GetChannelName(0, 3));
  EXPECT_FALSE(morph->GetChannelName(0, -1));

  struct Case {
    double value, drawn;
  };
  const Case cases[] = {
      {0.25, 0.25}, {1.0, 1.0}, {1.5, 1.0}, {-0.5, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const Case& c : cases) {
    EXPECT_TRUE(morph->SetChannelPercents(0, 1, c.value));
    EXPECT_EQ(morph->GetChannelPercents(0, 1), c.drawn) << c.value;
    EXPECT_EQ(shapes->GetBlendShapeWeights()[1], c.drawn) << "the weight the GPU blends by";
  }
  // Several channels in one pass: the same clamping, channels the group lacks passed over.
  const std::int64_t channels[] = {2, 9, 0};
  EXPECT_TRUE(morph->SetChannelsPercentsBy(0, channels, [](std::size_t i) { return i == 0 ? 2.0 : 0.5; }));
  EXPECT_EQ(shapes->GetBlendShapeWeights(), (std::vector<double>{0.5, 0.0, 1.0}));
  EXPECT_FALSE(morph->SetChannelsPercentsBy(1, channels, [](std::size_t) { return 0.5; }));
  EXPECT_TRUE(morph->SetChannelsPercentsBy(0, channels, [](std::size_t) { return 0.0; }));
  EXPECT_FALSE(morph->SetChannelPercents(0, 3, 0.5));
  EXPECT_FALSE(morph->SetChannelPercents(1, 0, 0.5));
  EXPECT_FALSE(morph->GetChannelPercents(0, 7));
  EXPECT_EQ(shapes->GetBlendShapeWeights(), (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(morph->GetContentPath(), morph->GetStaticID());
}

}  // namespace
}  // namespace glimmora::tamrixcore
