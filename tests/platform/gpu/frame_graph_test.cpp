// The frame's pass planning on its own: which passes continue the one before in its target, which
// are culled, and what keeps a pass as it is (another reader, a target that keeps its content, a
// copy that is not a plain one, a producer that samples where it would draw).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/frame_graph.h"
#include "platform/gpu/mesh_outline.h"

namespace glimmora::gpu {
namespace {

// A target of storage `storage` whose colour samples as storage * 10 (its depth as storage * 10 + 2).
TargetFacts Target(uint64_t storage, bool transient = true, int width = 64, int height = 64) {
  TargetFacts facts;
  facts.known = true;
  facts.transient = transient;
  facts.storage = storage;
  facts.width = width;
  facts.height = height;
  facts.colors = 1;
  facts.depth_stencil = true;
  facts.attachments = {storage * 10, 0, storage * 10 + 2};
  return facts;
}

TargetFacts Host(int width = 64, int height = 64) {
  TargetFacts facts;
  facts.known = true;
  facts.host = true;
  facts.storage = 1000;
  facts.width = width;
  facts.height = height;
  return facts;
}

// A pass into `target` whose first draw copies the colour of storage `copies` (0: none).
PassNode Pass(TargetFacts target, uint64_t copies = 0, std::vector<uint64_t> reads = {}) {
  PassNode node;
  node.target = target;
  node.copies = copies * 10;
  for (uint64_t& r : reads) r *= 10;
  node.reads = std::move(reads);
  return node;
}

struct Expected {
  int into;
  bool continues;
  bool culled;
};

struct Case {
  std::string name;
  std::vector<PassNode> passes;
  std::vector<Expected> expected;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // The camera picture into E, the output layer copies it into the host's target.
  cases.push_back({"a picture carried into the host's target",
                   {Pass(Target(1)), Pass(Host(), 1)},
                   {{1, false, false}, {-1, true, false}}});
  // Three layers that only carry the picture on: everything lands in the host's target.
  cases.push_back({"empty layers in a row",
                   {Pass(Target(1)), Pass(Target(2), 1), Pass(Target(3), 2), Pass(Host(), 3)},
                   {{1, false, false}, {2, true, false}, {3, true, false}, {-1, true, false}}});
  // Lettered targets of one size share storage: E, F, E, as the queue's blitters alternate. What the
  // output copies from storage 1 is the third layer's picture, not the first's.
  cases.push_back({"lettered targets that share storage",
                   {Pass(Target(1)), Pass(Target(2), 1), Pass(Target(1), 2), Pass(Host(), 1)},
                   {{1, false, false}, {2, true, false}, {3, true, false}, {-1, true, false}}});
  // A layer that would draw into the storage it copies from stays where it is (the last pass's
  // picture is read by nothing: it is culled).
  cases.push_back({"a layer never draws where it copies from",
                   {Pass(Target(1)), Pass(Target(2), 1), Pass(Target(1), 2)},
                   {{1, false, false}, {-1, true, false}, {-1, false, true}}});
  // A feature samples the first layer's picture besides the copy: it stays where it is.
  cases.push_back({"a picture another pass samples",
                   {Pass(Target(1)), Pass(Target(2), 0, {1}), Pass(Host(), 1), Pass(Host(), 2)},
                   {{-1, false, false}, {-1, false, false}, {-1, false, false}, {-1, false, false}}});
  // A ring that records the layer's picture before the layer draws reads what it drew a frame ago.
  cases.push_back({"a picture read a frame later",
                   {Pass(Target(5, false), 0, {1}), Pass(Target(1)), Pass(Host(), 1)},
                   {{-1, false, false}, {-1, false, false}, {-1, false, false}}});
  // A target that keeps its content is never drawn elsewhere, nor culled.
  cases.push_back({"a unique target",
                   {Pass(Target(1, false)), Pass(Host(), 1), Pass(Target(7, false))},
                   {{-1, false, false}, {-1, false, false}, {-1, false, false}}});
  // A copy of another size is a resampling, not a copy.
  cases.push_back({"a target of another size",
                   {Pass(Target(1, true, 32, 32)), Pass(Host(), 1)},
                   {{-1, false, false}, {-1, false, false}}});
  // A scratch picture nothing samples is not drawn at all.
  cases.push_back({"an unread scratch pass",
                   {Pass(Target(4)), Pass(Target(1)), Pass(Host(), 1)},
                   {{-1, false, true}, {2, false, false}, {-1, true, false}}});
  return cases;
}

TEST(FrameGraph, PassesContinueTheOneBeforeOrAreCulledOnlyWhenNothingElseNeedsTheirPicture) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<PassDecision> decisions = PlanPasses(c.passes);
    ASSERT_EQ(decisions.size(), c.expected.size());
    for (size_t i = 0; i < decisions.size(); ++i) {
      SCOPED_TRACE("pass " + std::to_string(i));
      EXPECT_EQ(decisions[i].into, c.expected[i].into);
      EXPECT_EQ(decisions[i].continues, c.expected[i].continues);
      EXPECT_EQ(decisions[i].culled, c.expected[i].culled);
    }
  }
}

TEST(FrameGraph, AProducerKeepsItsTargetWhereTheConsumersTargetCannotHoldWhatItDraws) {
  struct Row {
    std::string name;
    PassNode producer;
    PassNode consumer;
  };
  PassNode depth = Pass(Target(1));
  depth.needs_depth = true;
  PassNode part = Pass(Target(1));
  part.whole = false;
  PassNode keeps = Pass(Target(1));  // draws over what its target held
  keeps.clears_colour = false;
  PassNode effects = Pass(Target(1));
  effects.has_effects = true;
  effects.rendering = Target(9, false);
  PassNode sampling = Pass(Target(1), 0, {2});  // samples the consumer's target
  const std::vector<Row> rows = {
      {"depth tests into a host target without depth", depth, Pass(Host(), 1)},
      {"a viewport of part of the target", part, Pass(Host(), 1)},
      {"no clear of its own", keeps, Pass(Host(), 1)},
      {"effects whose scratch targets may share a lettered target", effects, Pass(Target(2), 1)},
      {"it samples the target it would draw into", sampling, Pass(Target(2), 1)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<PassDecision> decisions = PlanPasses({row.producer, row.consumer});
    EXPECT_EQ(decisions[0].into, -1);
    EXPECT_FALSE(decisions[1].continues);
  }
  // Effects drawing their last pass into the host's target are fine.
  EXPECT_EQ(PlanPasses({effects, Pass(Host(), 1)})[0].into, 1);
}

TEST(MeshOutline, AQuadMapsItsPicturePixelForPixelOnlyWhenItCoversTheViewWithTheWholeTexture) {
  const maths::Matrix44 identity(1.0f);
  struct Row {
    std::string name;
    MeshData mesh;
    maths::Matrix44 mvp;
    std::optional<PictureMapping> expected;
  };
  MeshData strip;
  strip.mode = PrimitiveMode::TriangleStrip;
  strip.positions = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
  strip.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  MeshData overlapping = QuadMesh(true);
  overlapping.indices = {0, 1, 2, 0, 1, 3};  // both triangles share the left edge: the right half twice
  MeshData half = QuadMesh(true);
  for (maths::vector2& uv : half.uvs) uv.x *= 0.5f;
  const std::vector<Row> rows = {
      {"the flipped quad", QuadMesh(true), identity, PictureMapping::Identity},
      {"the quad as images are stored", QuadMesh(false), identity, PictureMapping::MirroredV},
      {"a strip", strip, identity, PictureMapping::Identity},
      {"scaled down", QuadMesh(true), glm::scale(identity, maths::vector3(0.5f, 1.0f, 1.0f)), std::nullopt},
      {"shifted", QuadMesh(true), glm::translate(identity, maths::vector3(0.1f, 0.0f, 0.0f)), std::nullopt},
      {"turned a quarter", QuadMesh(true),
       glm::rotate(identity, glm::radians(90.0f), maths::vector3(0, 0, 1)), std::nullopt},
      {"perspective at the right distance", QuadMesh(true),
       glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 10.0f) *
           glm::translate(identity, maths::vector3(0.0f, 0.0f, -1.0f)),
       PictureMapping::Identity},
      {"triangles that leave a half", overlapping, identity, std::nullopt},
      {"half the texture", half, identity, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MappingOf(OutlineOf(row.mesh), row.mvp), row.expected);
  }
}

}  // namespace
}  // namespace glimmora::gpu
