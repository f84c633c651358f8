// Shared vertex and index buffers: renders that name a buffer share it, an upload through one of
// them reaches all.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/packing.hpp>

#include "engine_fixture.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::tamrixcore {
namespace {

using SharedBuffers = EngineTest;

VertexStreamPtr Stream(float x) {
  auto stream = std::make_shared<VertexStream>();
  stream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 4);
  for (int v = 0; v < 3; ++v)
    stream->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{x, float(v), 0, 1});
  return stream;
}

IndicesStreamPtr Triangle() {
  auto indices = std::make_shared<IndicesStream>(IT_UINT16);
  indices->SetIndices({0, 1, 2});
  return indices;
}

std::shared_ptr<RenderComponent> Bound(const ScenePtr& scene, const VertexStreamPtr& vertices,
                                       const std::string& vertexName) {
  auto render =
      std::static_pointer_cast<RenderComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_RENDER));
  render->PushMetadata(std::make_shared<RenderObjectMeshMetadata>(
      RM_TRIANGLES, ReferenceVertexSharedMetadata(MU_DYNAMIC, vertices, vertexName),
      ReferenceIndicesSharedMetadata(MU_STATIC, Triangle(), "indices")));
  return render;
}

TEST_F(SharedBuffers, TheFirstRenderMakesABufferThatLaterRendersOfTheNameUse) {
  ScenePtr scene = scenes.CreateScene("shared");
  const VertexStreamPtr mine = Stream(1), other = Stream(2);
  auto a = Bound(scene, mine, "head_1");
  auto b = Bound(scene, other, "head_1");
  auto c = Bound(scene, other, "head_2");
  EXPECT_EQ(a->GetVertexStream(), b->GetVertexStream());
  EXPECT_NE(a->GetVertexStream(), mine);  // the buffer is the render's, not the caller's stream
  EXPECT_EQ(a->GetVertexStream()->Find(ATTRIBUTE_POSITION)->data[0], 1.0f);  // made from the first
  EXPECT_NE(a->GetVertexStream(), c->GetVertexStream());
  EXPECT_EQ(a->GetIndexStream(), c->GetIndexStream());
  EXPECT_EQ(a->GetSharedVertexName(), "head_1");

  // A change of the stream reaches the renders only when one of them uploads it.
  const float moved[] = {7, 8};
  ASSERT_TRUE(mine->ChangeVertexDataArray(ATTRIBUTE_POSITION, 2, 2, moved));
  EXPECT_EQ(b->GetVertexStream()->Find(ATTRIBUTE_POSITION)->data[4], 1.0f);
  ASSERT_TRUE(a->ChangeVertexBuffer(mine));
  const std::vector<float>& seen = b->GetVertexStream()->Find(ATTRIBUTE_POSITION)->data;
  EXPECT_EQ(std::vector<float>(seen.begin() + 4, seen.begin() + 8), (std::vector<float>{7, 8, 0, 1}));
  EXPECT_EQ(c->GetVertexStream()->Find(ATTRIBUTE_POSITION)->data[4], 2.0f);

  EXPECT_EQ(engine.GetResourceSystem().FindSharedVertexBuffer("head_1"), a->GetVertexStream());
  EXPECT_EQ(engine.GetResourceSystem().FindSharedVertexBuffer("nobody"), nullptr);
}

TEST_F(SharedBuffers, ArrayChangesWriteOnlyTheirComponentsAndRefuseVerticesBeyondTheStream) {
  const VertexStreamPtr stream = Stream(1);
  const float two[] = {5, 6, 7, 8};
  ASSERT_TRUE(stream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 2, 2, two));
  EXPECT_EQ(stream->Find(ATTRIBUTE_POSITION)->data, (std::vector<float>{1, 0, 0, 1, 5, 6, 0, 1, 7, 8, 0, 1}));
  EXPECT_EQ(stream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{2, 3}));
  EXPECT_FALSE(stream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 3, 2, two));
  EXPECT_FALSE(stream->ChangeVertexDataArray(ATTRIBUTE_NORMAL, 1, 2, two));
  EXPECT_EQ(stream->Find(ATTRIBUTE_POSITION)->data[8], 7.0f);
}

TEST_F(SharedBuffers, ScaledArrayChangesScaleEveryValueForEachStorage) {
  struct Case {
    const char* name;
    DataType stored;
    int components;  // written of the four declared
    std::vector<float> expected;
  };
  // 0.3 x 3 is not a half float: the half storage keeps the rounded value.
  const Case cases[] = {
      {"float, whole vertices", DT_FLOAT, 4, {3, 6, 9, 12, 0.9f, 1.5f, 3, 3}},
      {"float, two components", DT_FLOAT, 2, {3, 6, 0, 1, 9, 12, 0, 1}},
      {"half float, whole vertices", DT_HALF_FLOAT, 4, {3, 6, 9, 12, 0.89990234f, 1.5f, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stream = std::make_shared<VertexStream>();
    stream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, c.stored, 4);
    for (int v = 0; v < 2; ++v) stream->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{0, 0, 0, 1});
    const float values[] = {1, 2, 3, 4, 0.3f, 0.5f, 1, 1};
    ASSERT_TRUE(stream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, c.components,
                                              std::span<const float>(values, 2 * c.components), 3.0f));
    const std::vector<float>& data = stream->Find(ATTRIBUTE_POSITION)->data;
    ASSERT_EQ(data.size(), c.expected.size());
    for (std::size_t i = 0; i < data.size(); ++i) EXPECT_FLOAT_EQ(data[i], c.expected[i]) << i;
    EXPECT_EQ(stream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 2}));
  }
}

// Half-float storage rounds an array write value by value as a half float holds it (to nearest, ties
// away from zero), whatever the number of components written, their count and their range: ties,
// the ends of the normal range, subnormals, overflow, infinities and NaN alike; the components not
// written and the vertices outside the range keep their values.
TEST_F(SharedBuffers, HalfFloatArrayWritesRoundEveryValueAsAHalfFloatHoldsIt) {
  const float awkward[] = {0.3f,
                           -0.3f,
                           1.0f + 1.0f / 2048,  // halfway between two half floats
                           -(1.0f + 1.0f / 2048),
                           1.0f + 3.0f / 2048,
                           2048.5f,
                           65504.0f,  // the largest half float
                           65519.0f,
                           65520.0f,  // rounds past it
                           -70000.0f,
                           6.103515625e-05f,  // the smallest normal half float
                           6.2e-05f,
                           1509.0f / 33554432,  // halfway between two subnormal half floats
                           1e-06f,
                           -1e-07f,
                           1e-10f,
                           0.0f,
                           -0.0f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           0.123456f,
                           -0.987654f,
                           12.34567f};
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  const auto half = [](float f) { return glm::unpackHalf1x16(glm::packHalf1x16(f)); };
  constexpr int kVertices = 8, kStride = 4;
  for (int components = 1; components <= 4; ++components)
    for (std::int64_t first : {1, 2})
      for (int count : {1, 3, 4, 5, 7})
        for (float scale : {1.0f, 3.0f}) {
          if (first - 1 + count > kVertices) continue;
          SCOPED_TRACE(std::to_string(components) + " components, vertices " + std::to_string(first) + "+" +
                       std::to_string(count) + ", scale " + std::to_string(scale));
          VertexStream stream;
          stream.SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, kStride);
          for (int v = 0; v < kVertices; ++v)
            stream.PushVertexData(ATTRIBUTE_POSITION, std::vector<float>(kStride, 0.5f));
          // Every fifth value an awkward one, the others ordinary: each four written together hold at
          // most one of them, and the cases between them cover every awkward value.
          std::vector<float> values;
          const std::size_t offset = static_cast<std::size_t>(components * 7 + count * 3 + first);
          for (int i = 0; i < count * components; ++i)
            values.push_back(i % 5 == 2
                                 ? awkward[(offset + static_cast<std::size_t>(i / 5)) % std::size(awkward)]
                                 : 0.25f * static_cast<float>(i) - 1.1f);
          ASSERT_TRUE(stream.ChangeVertexDataArray(ATTRIBUTE_POSITION, first, components, values, scale));
          std::vector<float> expected(kVertices * kStride, 0.5f);
          for (int i = 0; i < count * components; ++i)
            expected[(first - 1 + i / components) * kStride + i % components] = half(values[i] * scale);
          const std::vector<float>& data = stream.Find(ATTRIBUTE_POSITION)->data;
          ASSERT_EQ(data.size(), expected.size());
          for (std::size_t i = 0; i < data.size(); ++i)
            EXPECT_EQ(bits(data[i]), bits(expected[i]))
                << "value " << i << ": " << data[i] << " for " << expected[i];
        }
}

}  // namespace
}  // namespace glimmora::tamrixcore
