// The morph component's groups and channels over a node's blend-shape targets: names from the
// target files, the group named after the mesh, clamped and checked channel writes; and the groups
// and channels declared by id and name, which come before the blend-shape group, with their targets
// taken from a morph model file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "testing/temp_dir.h"

namespace glimmora::tamrixcore {
namespace {

using MorphChannels = EngineTest;

TEST_F(MorphChannels, ChannelsAreTheTargetNamesAndWritesAreClampedToTheDrawnWeight) {
  ScenePtr scene = scenes.CreateScene("morph");
  NodePtr node = scene->CreateNode(CT_NODE);
  node->SetName("headNode");
  auto morph = std::dynamic_pointer_cast<MorpherComponent>(node->CreateComponent(CT_MORPH));
  // The cast gives null if the node made some other component type, so it is checked before the
  // pointer is used.
  ASSERT_TRUE(morph);
  EXPECT_EQ(morph->GetNumberOfGroup(), 0) << "no targets, no group";
  EXPECT_FALSE(morph->SetChannelPercents(0, 0, 0.5));

  // The morph component was made first and is not told about this one; its group shows up as soon
  // as there are targets.
  auto shapes = std::static_pointer_cast<BlendShapeComponent>(node->CreateComponent(CT_BLENDSHAPE));
  // A channel takes the target's file name without folder and extension, so this one becomes
  // "head_eyeBlink_L". The next target passes a name of its own, which is used in place of
  // "head_jawOpen", and a bare name stays as it is.
  shapes->AddTarget("docs:model/head_eyeBlink_L.mesh");
  shapes->AddTarget("docs:model/head_jawOpen.mesh", "jawOpen");
  shapes->AddTarget("plain");
  ASSERT_EQ(morph->GetNumberOfGroup(), 1);
  EXPECT_EQ(morph->GetGroupName(0), "headNode") << "without a mesh file, the node's name";
  EXPECT_EQ(morph->GetGroupIndexByName("headNode"), 0);
  EXPECT_EQ(morph->GetGroupIndexByName("other"), -1);
  // Indexes out of range are answered, not treated as errors: no name for a group or channel, and
  // a channel count of 0.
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
  // Values above 1 are drawn as 1 and values below 0 as 0. NaN needs its own care, since every
  // ordered comparison with it is false and a plain clamp can let it through; it has to end as
  // 0.0.
  const Case cases[] = {
      {0.25, 0.25}, {1.0, 1.0}, {1.5, 1.0}, {-0.5, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const Case& c : cases) {
    EXPECT_TRUE(morph->SetChannelPercents(0, 1, c.value));
    EXPECT_EQ(morph->GetChannelPercents(0, 1), c.drawn) << c.value;
    // In the blend-shape group the channel index is also the target index, so channel 1 is read
    // back from weight 1.
    EXPECT_EQ(shapes->GetBlendShapeWeights()[1], c.drawn) << "the weight the GPU blends by";
  }
  // Several channels in one pass: the same clamping, channels the group lacks passed over.
  const std::int64_t channels[] = {2, 9, 0};
  // The callback is given the position in the list, not the channel number. Position 0 is channel
  // 2, whose 2.0 is clamped to 1.0; position 1 is channel 9, which is skipped; position 2 is
  // channel 0, which gets 0.5. Channel 1 still has the 0.0 left by the NaN case, and the call
  // answers true in spite of the skipped channel.
  EXPECT_TRUE(morph->SetChannelsPercentsBy(0, channels, [](std::size_t i) { return i == 0 ? 2.0 : 0.5; }));
  EXPECT_EQ(shapes->GetBlendShapeWeights(), (std::vector<double>{0.5, 0.0, 1.0}));
  EXPECT_FALSE(morph->SetChannelsPercentsBy(1, channels, [](std::size_t) { return 0.5; }));
  // Sets the two written channels back to zero, so the final comparison also shows that the
  // refused writes below changed no weight.
  EXPECT_TRUE(morph->SetChannelsPercentsBy(0, channels, [](std::size_t) { return 0.0; }));
  EXPECT_FALSE(morph->SetChannelPercents(0, 3, 0.5));
  EXPECT_FALSE(morph->SetChannelPercents(1, 0, 0.5));
  EXPECT_FALSE(morph->GetChannelPercents(0, 7));
  EXPECT_EQ(shapes->GetBlendShapeWeights(), (std::vector<double>{0.0, 0.0, 0.0}));
  // No path was pushed to this component, and its static id stands in as the content path.
  EXPECT_EQ(morph->GetContentPath(), morph->GetStaticID());
}

// The blend-shape group is whatever component the node holds at the time of the write: one deleted
// and made again between writes, or released with its node, is found afresh.
TEST_F(MorphChannels, WritesFollowTheNodesBlendShapeComponentAcrossChanges) {
  ScenePtr scene = scenes.CreateScene("morph");
  NodePtr node = scene->CreateNode(CT_NODE);
  scene->GetRootNode()->AttachNode(node);
  auto morph = std::dynamic_pointer_cast<MorpherComponent>(node->CreateComponent(CT_MORPH));
  auto first = std::static_pointer_cast<BlendShapeComponent>(node->CreateComponent(CT_BLENDSHAPE));
  first->AddTarget("a");
  ASSERT_TRUE(morph->SetChannelPercents(0, 0, 0.5));
  EXPECT_EQ(first->GetBlendShapeWeights()[0], 0.5);

  ASSERT_TRUE(node->DeleteComponent(CT_BLENDSHAPE));
  EXPECT_FALSE(morph->SetChannelPercents(0, 0, 0.25)) << "no blend shape, no group";
  EXPECT_FALSE(morph->GetChannelPercents(0, 0));
  // The test still owns the deleted component, which is what allows its weights to be read here.
  EXPECT_EQ(first->GetBlendShapeWeights()[0], 0.5) << "the deleted one is not written";

  auto second = std::static_pointer_cast<BlendShapeComponent>(node->CreateComponent(CT_BLENDSHAPE));
  second->AddTarget("a");
  second->AddTarget("b");
  // Channel 1 did not exist on the first component, which had one target. The write can succeed
  // only if the channel count is taken from the new component.
  const std::int64_t channels[] = {1};
  EXPECT_TRUE(morph->SetChannelsPercentsBy(0, channels, [](std::size_t) { return 0.75; }));
  EXPECT_EQ(second->GetBlendShapeWeights(), (std::vector<double>{0.0, 0.75}));

  // The morph component outlives its node through the test's own pointer, so its calls must cope
  // with having no node: writes are refused and there are no groups.
  ASSERT_TRUE(scene->DeleteNode(node));
  EXPECT_FALSE(morph->SetChannelPercents(0, 0, 1.0));
  EXPECT_EQ(morph->GetNumberOfGroup(), 0);
}

TEST_F(MorphChannels, DeclaredGroupsComeFirstAndTheBlendShapeGroupFollowsThem) {
  ScenePtr scene = scenes.CreateScene("declared");
  NodePtr node = scene->CreateNode(CT_NODE);
  node->SetName("eyeNode");
  auto morph = std::dynamic_pointer_cast<MorpherComponent>(node->CreateComponent(CT_MORPH));
  auto shapes = std::static_pointer_cast<BlendShapeComponent>(node->CreateComponent(CT_BLENDSHAPE));
  shapes->AddTarget("docs:model/eye_wide.mesh");
  // The blend-shape group is at index 0 at this moment, but a channel can only be declared in a
  // declared group, so the call answers -1.
  EXPECT_EQ(morph->CreateChannel(0, 1, "none"), -1) << "no declared group yet";
  // The ids 7 and 8 are not what later calls take; those use the returned index, which counts from
  // 0 in order of declaration. Channel indexes start again at 0 in each group, so "browUp" is
  // channel 0 of group 1.
  EXPECT_EQ(morph->CreateGroup(7, "eye"), 0);
  EXPECT_EQ(morph->CreateGroup(8, "brow"), 1);
  EXPECT_EQ(morph->CreateChannel(0, 3, "eyeBlink"), 0);
  EXPECT_EQ(morph->CreateChannel(0, 4, "eyeSquint"), 1);
  EXPECT_EQ(morph->CreateChannel(1, 5, "browUp"), 0);
  // Two declared groups have moved the blend-shape group from index 0 to index 2. An index kept
  // from before a CreateGroup call may therefore mean another group, and looking it up by name
  // finds the right one.
  EXPECT_EQ(morph->CreateChannel(2, 6, "past"), -1) << "the blend-shape group takes no declarations";

  const struct {
    std::int64_t group;
    const char* name;
    std::int64_t channels;
  } groups[] = {{0, "eye", 2}, {1, "brow", 1}, {2, "eyeNode", 1}};
  ASSERT_EQ(morph->GetNumberOfGroup(), 3);
  for (const auto& g : groups) {
    EXPECT_EQ(morph->GetGroupName(g.group), g.name) << g.group;
    EXPECT_EQ(morph->GetGroupIndexByName(g.name), g.group) << g.group;
    EXPECT_EQ(morph->GetNumberOfChannel(g.group), g.channels) << g.group;
  }
  EXPECT_EQ(morph->GetChannelName(0, 1), "eyeSquint");
  EXPECT_EQ(morph->GetChannelName(2, 0), "eye_wide");
  EXPECT_TRUE(morph->SetChannelPercents(0, 1, 1.5));
  EXPECT_EQ(morph->GetChannelPercents(0, 1), 1.0);
  // Group 1 has a single channel, so index 1 is past its end even though group 0 has a channel
  // there.
  EXPECT_FALSE(morph->SetChannelPercents(1, 1, 0.5));
  EXPECT_TRUE(morph->SetChannelPercents(2, 0, 0.25));
  // Only the write to group 2 reaches the blend-shape component; the 1.0 written to the declared
  // channel does not appear among its weights.
  EXPECT_EQ(shapes->GetBlendShapeWeights(), std::vector<double>{0.25});
  EXPECT_EQ(morph->GetChannelPercents(0, 0), 0.0) << "declared channels keep their own values";
  EXPECT_TRUE(morph->DrawnChannels().empty()) << "nothing draws before the model is read";
}

TEST_F(MorphChannels, AModelThatCannotBeReadOrLacksATargetIsLogged) {
  glimmora::testing::TempDir dir;
  // This is valid JSON, but an array, so it fails for want of a "targets" object and not for its
  // syntax.
  std::ofstream(dir.path() / "broken.morph") << "[1, 2]";
  std::ofstream(dir.path() / "missing.morph") << R"({"targets": {"close": "nowhere.mesh"}})";
  std::ofstream(dir.path() / "empty.morph") << R"({"targets": {}})";
  // No file is written for absent.morph. The empty model is the one case that loads: its trouble
  // is a channel asking for a target that the model does not have, which is logged without failing
  // the resource.
  const struct {
    const char* file;
    bool created;
    const char* logged;
  } cases[] = {
      {"broken.morph", false, "has no \"targets\" object"},
      {"absent.morph", false, "cannot read the morph model"},
      {"missing.morph", false, "cannot load the target"},
      {"empty.morph", true, "names a target (close, close) its model"},
  };
  for (const auto& c : cases) {
    ScenePtr scene = scenes.CreateScene(c.file);
    NodePtr node = scene->CreateNode(CT_NODE);
    auto morph = std::dynamic_pointer_cast<MorpherComponent>(node->CreateComponent(CT_MORPH));
    const std::int64_t group = morph->CreateGroup(1, "eye");
    const std::int64_t channel = morph->CreateChannel(group, 1, "blink");
    // The target is accepted before any model is read, as only the group and channel must exist
    // already. The next call names a channel that was not declared and is refused.
    EXPECT_TRUE(morph->AddChannelTarget(group, channel, "close", "close", 1.0));
    EXPECT_FALSE(morph->AddChannelTarget(group, channel + 1, "close", "close", 1.0));
    EXPECT_TRUE(morph->PushMetadata(std::make_shared<PathMetadata>((dir.path() / c.file).string())));
    corelib::LogCapture log;
    EXPECT_EQ(morph->CreateResource(), c.created) << c.file;
    // Called after a failed CreateResource as well, since the component must count as deserialized
    // whether or not its model could be read.
    morph->OnDeserializeFinished();
    EXPECT_TRUE(morph->isDeserialized());
    // The channel is set to full weight, so an empty list of drawn channels cannot be put down to
    // a weight of zero.
    morph->SetChannelPercents(group, channel, 1.0);
    EXPECT_TRUE(morph->DrawnChannels().empty()) << c.file << ": no target to draw";
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged)) << c.file;
  }
}

}  // namespace
}  // namespace glimmora::tamrixcore
