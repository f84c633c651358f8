// Shared vertex and index buffers: renders that name a buffer share it, an upload through one of
// them reaches all.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace glimmora::tamrixcore
