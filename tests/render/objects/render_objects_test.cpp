// The render objects: their streams, the line strips' indices and sequences, and SetShow without a
// cached state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../queue/queue_fixture.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/objects/circle_render.h"
#include "render/objects/line_strip_render.h"
#include "render/objects/mask_render.h"
#include "render/objects/point_render.h"

namespace glimmora::render {
namespace {

constexpr maths::Color kGreen{0, 1, 0, 1};

// Each test starts with Stylish active and Sticker not yet active; the tests that need a sequence
// to change, or a layer without a camera, rely on that.
class RenderObjects : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    StartLikeTheEntry();
    // A fatal failure here makes gtest skip the test body, so no test goes on to read the camera
    // of a layer that is missing.
    ASSERT_TRUE(queue->Activate("Stylish"));
  }
};

TEST_F(RenderObjects, LineStripOfTwoLinesOfThreeJoinsEachLineOnly) {
  LineStripRender lines(*queue, 2, 3, kGreen, "Stylish");
  EXPECT_EQ(lines.vertex_count, 6);
  EXPECT_EQ(lines.vertexstream->GetVertexCount(), 6u);
  EXPECT_EQ(lines.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->components, 2);
  // A line of n vertices gives n - 1 index pairs. With n = 3 the first line gives 0-1 and 1-2, the
  // second 3-4 and 4-5; a pair 2-3 would draw a stroke from one line to the next.
  EXPECT_EQ(lines.indexstream->Indices(), (std::vector<std::uint32_t>{0, 1, 1, 2, 3, 4, 4, 5}));
  EXPECT_EQ(lines.indexstream->GetIndicesType(), tamrixcore::IT_UINT32);
  EXPECT_EQ(lines.render->GetRenderMode(), tamrixcore::RM_LINES);
  EXPECT_TRUE(lines.render->isReady());
  EXPECT_EQ(lines.render->GetParameter(Slot("POINT_COLOR")), value::Value(kGreen));
  EXPECT_EQ(lines.GetSequence(), queue->GetCamera("Stylish")->GetSequence());
}

TEST_F(RenderObjects, LineStripFollowsTheLayerCameraOnUpdate) {
  LineStripRender lines(*queue, 1, 2, kGreen, "Stylish");
  const int before = queue->GetCamera("Stylish")->GetSequence();
  ASSERT_TRUE(queue->Activate("Sticker"));  // Stylish moves one blitter back
  const int after = queue->GetCamera("Stylish")->GetSequence();
  // If both sequences were equal, the checks below would pass even if Update never looked the
  // camera up again.
  ASSERT_NE(before, after);
  // The strip holds the sequence it read when it was built; a change in the chain does not reach
  // it until Update.
  EXPECT_EQ(lines.GetSequence(), before);

  auto moved = std::make_shared<tamrixcore::VertexStream>();
  moved->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  moved->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{-1, 0});
  moved->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{1, 0});
  lines.Update(moved);
  EXPECT_EQ(lines.GetSequence(), after);
  // The pointers are compared: the render holds the caller's stream itself, not a copy of its
  // vertices.
  EXPECT_EQ(lines.render->GetVertexStream(), moved);
}

TEST_F(RenderObjects, LineStripWithoutALayerCameraKeepsItsSequenceAndSaysSo) {
  // Construction still succeeds without a camera: the error is logged and the sequence stays 0.
  LineStripRender lines(*queue, 1, 2, kGreen, "Sticker");  // not active
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no camera for the layer Sticker"));
  EXPECT_EQ(lines.GetSequence(), 0);
  ASSERT_TRUE(queue->Activate("Sticker"));
  // Handing back the strip's own stream leaves the vertices as they are, so the call serves only
  // to look the camera up again.
  lines.Update(lines.vertexstream);
  EXPECT_EQ(lines.GetSequence(), queue->GetCamera("Sticker")->GetSequence());
}

TEST_F(RenderObjects, PointRenderUpdatesTheGivenPointsOnly) {
  PointRender points(3, kGreen);
  EXPECT_EQ(points.render->GetMaterial(1)->GetPath(), PointRender::kMaterial);
  EXPECT_EQ(points.render->GetRenderMode(), tamrixcore::RM_POINTS);
  EXPECT_EQ(points.render->GetParameter(Slot("POINT_COLOR")), value::Value(kGreen));
  EXPECT_EQ(points.node->GetComponent(tamrixcore::CT_TRANSFORM), nullptr);
  points.Update({{0.5f, 0.5f}, {0.25f, -0.5f}});
  const std::vector<float>& data = points.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  // Each point takes four floats, x, y, 0, 1. Two points given to a render built for three fill
  // the first eight floats, and the last vertex stays all zero, even its w.
  EXPECT_EQ(data, (std::vector<float>{0.5f, 0.5f, 0, 1, 0.25f, -0.5f, 0, 1, 0, 0, 0, 0}));
}

TEST_F(RenderObjects, MaskRenderDrawsTheCallersIndicesWithTheTexture) {
  auto indices = std::make_shared<tamrixcore::IndicesStream>();
  for (int i : {0, 1, 2, 2, 1, 3}) indices->PushIndicesData(i);
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  maskRender mask(4, 6, indices, kGreen, texture);
  EXPECT_EQ(mask.vertexstream->GetVertexCount(), 4u);
  // The index stream is shared with the caller, while the vertex stream is the mask's own, sized
  // by the first argument.
  EXPECT_EQ(mask.render->GetIndexStream(), indices);
  EXPECT_EQ(mask.render->GetParameter(Slot("TEXTURE_DIFFUSE")), value::Value(texture));
  const int fade = Slot("UNIFORM_FADE");
  mask.SetParameter(fade, value::Num(0.5));
  mask.SetParameter(fade, value::Value());  // no value: left as it is
  EXPECT_EQ(mask.render->GetParameter(fade), value::Num(0.5));
  mask.SetSequence(12);
  EXPECT_EQ(mask.render->GetSequence(), 12);
}

TEST_F(RenderObjects, CircleRenderBuildsTheFanOfRadiusOneOnItsTransform) {
  CircleRender circle(maths::vector2(0.25f, 0.0f), 8, "comm:documents/material/flatcolor.material");
  // Eight segments need the centre plus 8 rim vertices, 9 in all, and 8 triangles of 3 indices
  // make 24; the last triangle closes the circle by using the first rim vertex again.
  EXPECT_EQ(circle.vertexstream->GetVertexCount(), 9u);
  EXPECT_EQ(circle.indicesstream->GetIndicesCount(), 24u);
  EXPECT_TRUE(circle.render->isReady());
  // The fan has radius one, so the scale sets the drawn radius, here 0.5.
  circle.SetLocalScale(maths::vector3(0.5f));
  circle.SetLocalPosition(maths::vector3(0.1f, 0.2f, -1.0f));
  EXPECT_EQ(circle.trans->GetLocalScale(), maths::vector3(0.5f));
  EXPECT_EQ(circle.GetNode(), circle.node);
}

// Each render object reaches the engine on every SetShow, whatever the engine holds.
TEST_F(RenderObjects, SetShowSetsTheShowPropertyOnEveryCall) {
  auto indices = std::make_shared<tamrixcore::IndicesStream>();
  std::vector<std::unique_ptr<RenderObject>> objects;
  objects.push_back(std::make_unique<PointRender>(1, kGreen));
  objects.push_back(std::make_unique<LineStripRender>(*queue, 1, 2, kGreen, "Stylish"));
  // An empty index stream and a null texture are enough, as nothing is drawn in this test.
  objects.push_back(std::make_unique<maskRender>(3, 3, indices, kGreen, nullptr));
  objects.push_back(
      std::make_unique<CircleRender>(maths::vector2(0.0f), 4, "comm:documents/material/flatcolor.material"));
  for (const auto& object : objects) {
    object->SetShow(true);
    // The property is changed behind the object's back. An object that remembered being shown
    // would skip the next SetShow(true) and leave the property missing; the second half tries the
    // same with hiding.
    object->render->EraseRenderProperty(tamrixcore::RP_SHOW);
    object->SetShow(true);
    EXPECT_TRUE(object->render->IsRenderProperty(tamrixcore::RP_SHOW));
    object->SetShow(false);
    object->render->SetRenderProperty(tamrixcore::RP_SHOW);
    object->SetShow(false);
    EXPECT_FALSE(object->render->IsRenderProperty(tamrixcore::RP_SHOW));
  }
}

TEST_F(RenderObjects, DestroyDeletesTheNodeOnce) {
  PointRender points(1, kGreen);
  points.Destroy();
  EXPECT_TRUE(IsGone(points.node));
  // No check follows: the repeated call has only to return without failing on a node that is
  // already gone.
  points.Destroy();
}

}  // namespace
}  // namespace glimmora::render
