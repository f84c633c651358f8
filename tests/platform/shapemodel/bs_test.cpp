// The shape model: blended = base + sum of w_k (target_k - base) over the positions, by target index;
// what it takes, leaves out and passes through.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/shapemodel/bs.h"

namespace glimmora::shapemodel {
namespace {

// A stream of `n` vertices: positions from `positions` (3 a vertex) and texture coordinates i / n.
tamrixcore::VertexStreamPtr Stream(const std::vector<float>& positions) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  const std::size_t n = positions.size() / 3;
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
  stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  stream->SetAttributeData(tamrixcore::ATTRIBUTE_POSITION, positions);
  std::vector<float> uvs;
  for (std::size_t i = 0; i < n; ++i) uvs.insert(uvs.end(), {static_cast<float>(i) / n, 0.5f});
  stream->SetAttributeData(tamrixcore::ATTRIBUTE_COORDNATE0, uvs);
  return stream;
}

const std::vector<float> kBase = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const std::vector<std::vector<float>> kTargets = {
    {1, 0, 0, 1, 0, 0, 0, 1, 0},   // target 1 moves vertex 1 by +x
    {0, 0, 0, 1, 2, 0, 0, 1, 0},   // target 2 moves vertex 2 by +2y
    {0, 0, 0, 1, 0, 0, 0, 1, -3},  // target 3 moves vertex 3 by -3z
};

BS Built(const std::vector<std::vector<float>>& targets = kTargets) {
  BS bs;
  bs.load_blendshape(*Stream(kBase));
  for (const auto& t : targets) bs.load_blendshape(*Stream(t));
  bs.build_blendshape();
  return bs;
}

// The formula, straight from the streams.
std::vector<float> Expected(const std::vector<double>& weights,
                            const std::vector<std::vector<float>>& targets) {
  std::vector<float> out = kBase;
  for (std::size_t k = 0; k < targets.size() && k < weights.size(); ++k)
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] += static_cast<float>(weights[k]) * (targets[k][i] - kBase[i]);
  return out;
}

std::vector<float> Positions(const tamrixcore::VertexStreamPtr& stream) {
  return stream ? stream->Find(tamrixcore::ATTRIBUTE_POSITION)->data : std::vector<float>{};
}

TEST(ShapeModel, BlendsThePositionsByTheWeightsOfTheTargetsByIndex) {
  struct Case {
    const char* name;
    std::vector<double> weights;
  } cases[] = {
      {"no weights: the base", {}},
      {"one target", {1}},
      {"each its own share", {0.5, 0.25, 1}},
      {"negative and over one", {-1, 2, 0}},
      {"entries past the targets are ignored", {0, 0, 0.5, 7, 9}},
      {"a shorter list leaves the rest at 0", {0.3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BS bs = Built();
    bs.ReceiveWeights(c.weights);
    const std::vector<float> got = Positions(bs.GetBlendShape());
    const std::vector<float> want = Expected(c.weights, kTargets);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << i;
  }
}

// A face of thousands of vertices is blended in pieces: every vertex gets every target's share, the
// last partial piece included.
TEST(ShapeModel, BlendsEveryVertexOfALargeFace) {
  for (const std::size_t vertices : {std::size_t{682}, std::size_t{683}, std::size_t{3001}}) {
    SCOPED_TRACE(vertices);
    const auto values = [vertices](float scale) {
      std::vector<float> v(vertices * 3);
      for (std::size_t i = 0; i < v.size(); ++i) v[i] = scale * static_cast<float>(i % 97);
      return v;
    };
    const std::vector<float> base = values(1), first = values(2), second = values(-1);
    BS bs;
    bs.load_blendshape(*Stream(base));
    bs.load_blendshape(*Stream(first));
    bs.load_blendshape(*Stream(second));
    bs.build_blendshape();
    bs.ReceiveWeights(std::vector<double>{0.5, 0.25});
    const std::vector<float> got = Positions(bs.GetBlendShape());
    ASSERT_EQ(got.size(), base.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const float want = base[i] + 0.5f * (first[i] - base[i]) + 0.25f * (second[i] - base[i]);
      ASSERT_NEAR(got[i], want, 1e-4f) << i;
    }
  }
}

TEST(ShapeModel, WeightsReplaceTheLastOnesAndNothingAccumulates) {
  BS bs = Built();
  bs.ReceiveWeights(std::vector<double>{1, 1, 1});
  bs.GetBlendShape();
  bs.ReceiveWeights(std::vector<double>{0.5});
  const std::vector<float> once = Positions(bs.GetBlendShape());
  const std::vector<float> twice = Positions(bs.GetBlendShape());
  EXPECT_EQ(once, Expected({0.5}, kTargets)) << "targets 2 and 3 back at 0";
  EXPECT_EQ(once, twice);
}

TEST(ShapeModel, AnswersOneStreamWhoseOtherAttributesAreTheBasesAndMarksItForUpload) {
  BS bs = Built();
  const tamrixcore::VertexStreamPtr first = bs.GetBlendShape();
  ASSERT_TRUE(first);
  first->TakeDirtyRange();
  bs.ReceiveWeights(std::vector<double>{1});
  const tamrixcore::VertexStreamPtr second = bs.GetBlendShape();
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 3}));
  EXPECT_EQ(second->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data,
            Stream(kBase)->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data);
}

// A target of another vertex count is left out, logged, and keeps its index: the weights of the targets
// after it still reach them.
TEST(ShapeModel, AMismatchedTargetIsLeftOutAndKeepsItsIndex) {
  std::vector<std::vector<float>> targets = kTargets;
  targets[0] = {1, 1, 1};
  corelib::LogCapture log;
  BS bs = Built(targets);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "target 1"));
  EXPECT_EQ(bs.BuiltTargetCount(), 3u);
  bs.ReceiveWeights(std::vector<double>{1, 0.5, 0});
  std::vector<std::vector<float>> without = kTargets;
  without[0] = kBase;
  EXPECT_EQ(Positions(bs.GetBlendShape()), Expected({1, 0.5, 0}, without));
}

TEST(ShapeModel, BeforeABuildAnswersTheBaseAndWithoutOneNothing) {
  BS none;
  EXPECT_FALSE(none.GetBlendShape());
  BS bs;
  bs.load_blendshape(*Stream(kBase));
  bs.load_blendshape(*Stream(kTargets[0]));
  bs.ReceiveWeights(std::vector<double>{1});
  EXPECT_EQ(Positions(bs.GetBlendShape()), kBase) << "not built yet";
  bs.build_blendshape();
  bs.ReceiveWeights(std::vector<double>{1});
  EXPECT_EQ(Positions(bs.GetBlendShape()), kTargets[0]);
  // A target loaded after the build counts from the next one.
  bs.load_blendshape(*Stream(kTargets[1]));
  bs.ReceiveWeights(std::vector<double>{0, 1});
  EXPECT_EQ(Positions(bs.GetBlendShape()), kBase);
  bs.build_blendshape();
  bs.ReceiveWeights(std::vector<double>{0, 1});
  EXPECT_EQ(Positions(bs.GetBlendShape()), kTargets[1]);
}

// The first stream is the base even when it has no positions: the later ones stay targets.
TEST(ShapeModel, ABaseWithoutPositionsBlendsNothingAndTakesNoTargetAsBase) {
  BS bs;
  tamrixcore::VertexStream empty;
  corelib::LogCapture log;
  bs.load_blendshape(empty);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "base face"));
  bs.load_blendshape(*Stream(kTargets[0]));
  bs.build_blendshape();
  EXPECT_FALSE(bs.GetBlendShape());
  EXPECT_EQ(bs.TargetCount(), 1u);
}

TEST(ShapeModel, KeepsTheHeadTransformWithoutBlendingByIt) {
  BS bs = Built();
  EXPECT_FALSE(bs.TransMatrix());
  maths::Matrix44 m(2.0f);
  m[3] = maths::vector4(5, 6, 7, 1);
  bs.ReceiveTransMatrix(m);
  ASSERT_TRUE(bs.TransMatrix());
  EXPECT_EQ(*bs.TransMatrix(), m);
  bs.ReceiveWeights(std::vector<double>{1});
  EXPECT_EQ(Positions(bs.GetBlendShape()), kTargets[0]);
}

}  // namespace
}  // namespace glimmora::shapemodel
