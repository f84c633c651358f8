// The face-beauty passes' bookkeeping: what they log when made, how Update answers and shows, and the
// values they keep when given nothing.
#include <gtest/gtest.h>

#include "beauty/passes/defined.h"
#include "beauty/passes/face_beauty_quad_render.h"
#include "beauty/passes/face_beauty_render.h"
#include "platform/corelib/log.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::beauty {
namespace {

const std::string kQuadMaterial = "docs:skinsmooth/material/boxblur_uniform_sample.material";
const std::string kMeshMaterial = "docs:skinsmooth/material/facemask.material";

// A parameter travels as a value::Value, so the float is wrapped as a one-component vector. The
// same helper builds the value that GetParameter is compared with, so both sides have one type.
value::Value Scalar(float v) {
  return value::Value(maths::vector1(v));
}

TEST(FaceBeautyPasses, AreMadeHiddenAndSayTheirLayer) {
  corelib::LogCapture log;
  FaceBeautyQuadRender quad("blur", 7, "vertical_box_blur_layer", kQuadMaterial, 360, 640);
  MeshRender mesh("mask", 5, "facemask_layer", kMeshMaterial, 360, 640);
  EXPECT_TRUE(log.Contains("[FaceBeautyQuadRender] init success vertical_box_blur_layer"));
  EXPECT_TRUE(log.Contains("[MeshRender] create success facemask_layer"));
  // The casts give both list entries one pointer type; without them the loop's braced list has no
  // common type to deduce.
  for (OffscreenPass* pass : {static_cast<OffscreenPass*>(&quad), static_cast<OffscreenPass*>(&mesh)}) {
    EXPECT_TRUE(pass->initialized);
    EXPECT_FALSE(pass->node->isshow);
    EXPECT_FALSE(pass->camera->camera->isActivated());
    // The camera's mask must equal its own node's layer, which ties the camera to the quad or mesh
    // it was made for.
    EXPECT_EQ(pass->camera->camera->GetLayerMask(), pass->node->node->Layer());
    EXPECT_NE(pass->GetResultImage(), nullptr);
  }
  EXPECT_EQ(quad.camera->camera->GetClearColor(), maths::Color(0, 0, 0, 0));
  EXPECT_EQ(mesh.camera->camera->GetClearColor(), maths::Color(0, 0, 0, 1));
  EXPECT_FALSE(mesh.is_show);
  quad.Clear();
  mesh.Clear();
  quad.Clear();  // gone already
}

TEST(FaceBeautyPasses, UpdateAtTheCurrentSizeAnswersFalseButShows) {
  FaceBeautyQuadRender quad("blur", 7, "vertical_box_blur_layer", kQuadMaterial, 360, 640);
  const tamrixcore::TexturePtr image = quad.GetResultImage();
  // The answer tells whether the size changed, not whether the update worked: 360 x 640 is the
  // size given to the constructor, so it is false, yet the node is shown and the camera activated.
  EXPECT_FALSE(quad.Update(360, 640));
  EXPECT_TRUE(quad.node->isshow);
  EXPECT_TRUE(quad.camera->camera->isActivated());
  EXPECT_TRUE(quad.Update(180, 320));
  EXPECT_EQ(quad.camera->GetCameraResolution(), maths::vector2(180, 320));
  EXPECT_FALSE(quad.Update(180, 320));
  EXPECT_EQ(quad.GetResultImage(), image) << "resizing keeps the result image";
  quad.SetShow(false);
  EXPECT_FALSE(quad.camera->camera->isActivated());
  quad.SetSequence(-3);
  EXPECT_EQ(quad.camera->GetSequence(), -3);
  EXPECT_EQ(quad.node->GetSequence(), -3);
  quad.Clear();
}

TEST(FaceBeautyPasses, AParameterWithoutAValueIsLoggedAndTheOldOneKept) {
  corelib::LogCapture log;
  FaceBeautyQuadRender quad("blur", 7, "vertical_box_blur_layer", kQuadMaterial, 360, 640);
  MeshRender mesh("mask", 5, "facemask_layer", kMeshMaterial, 360, 640);
  // The new pass gets its own copy of the mesh's vertices, while the mesh's index stream is handed
  // over directly.
  auto vertices = std::make_shared<tamrixcore::VertexStream>();
  vertices->CopyFrom(*mesh.vetex_stream);
  FaceBeautyRender render(kMeshMaterial, vertices, mesh.index_stream, 3);
  EXPECT_TRUE(log.Contains("[FaceBeautyRender] create success "));
  // A real value goes in first, so that the later nullopt has something to overwrite: reading 2
  // back proves the old value was kept.
  quad.SetParameter("UNIFORM_FACE_NUM", Scalar(2));
  mesh.SetParameter("UNIFORM_FACE_NUM", Scalar(2));
  render.SetParameter("UNIFORM_FACE_NUM", Scalar(2));
  quad.SetParameter("UNIFORM_FACE_NUM", std::nullopt);
  mesh.SetParameter("UNIFORM_FACE_NUM", std::nullopt);
  render.SetParameter("UNIFORM_FACE_NUM", std::nullopt);
  EXPECT_TRUE(log.Contains("[FaceBeautyQuadRender] SetParameter nil UNIFORM_FACE_NUM"));
  EXPECT_TRUE(log.Contains("[MeshRender] SetParameter nil UNIFORM_FACE_NUM"));
  EXPECT_TRUE(log.Contains("[FaceBeautyRender] SetParameter nil UNIFORM_FACE_NUM"));
  const int slot = render::UniformSlot("UNIFORM_FACE_NUM");
  EXPECT_EQ(quad.node->render->GetParameter(slot), Scalar(2));
  EXPECT_EQ(mesh.node->render->GetParameter(slot), Scalar(2));
  EXPECT_EQ(render.node->render->GetParameter(slot), Scalar(2));
  render.Update(nullptr);
  EXPECT_FALSE(render.is_show);
  render.Update(vertices);
  EXPECT_TRUE(render.is_show);
  render.Clear();
  quad.Clear();
  mesh.Clear();
}

TEST(FaceBeautyPasses, TheMeshMovesItsVerticesAndKeepsThemWhenGivenNone) {
  MeshRender mesh("mask", 5, "facemask_layer", kMeshMaterial, 360, 640);
  std::vector<maths::vector2> points;
  // x and y differ in scale and sign, so swapped axes or a shifted index would show. Positions are
  // stored as x, y pairs: vertex 182, counted from 0, sits at elements 364 and 365.
  for (int i = 0; i < defined::VERTEX_NUM; ++i) points.emplace_back(i / 200.0f, -i / 300.0f);
  mesh.UpdateVertex(points);
  // This must be a copy; a reference would compare the stream with itself after the second
  // UpdateVertex.
  const std::vector<float> moved = mesh.vetex_stream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  EXPECT_FLOAT_EQ(moved[2 * 182], 182 / 200.0f);
  EXPECT_FLOAT_EQ(moved[2 * 182 + 1], -182 / 300.0f);
  mesh.UpdateVertex(std::nullopt);
  EXPECT_EQ(mesh.vetex_stream->Find(tamrixcore::ATTRIBUTE_POSITION)->data, moved);
  mesh.SetClearColor(maths::Color(0, 0, 0, 0.8f));
  // The camera is expected to be active after SetClearColor, although SetShow(true) comes only
  // later.
  EXPECT_TRUE(mesh.camera->camera->isActivated());
  mesh.SetShow(true);
  EXPECT_TRUE(mesh.is_show);
  mesh.Clear();
}

}  // namespace
}  // namespace glimmora::beauty
