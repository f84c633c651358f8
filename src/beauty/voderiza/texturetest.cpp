/*
 * Turns the triangles of one face's mouth mesh into pairs of edge indices at construction and
 * hands them to the node's render component once, on the first update. Registration describes the
 * class before it ties the behaviour file to it.
 */
#include "beauty/voderiza/texturetest.h"

#include "beauty/voderiza/voderiza_members.h"
#include "core/behavior/behavior_loader.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {

namespace {

value::ClassPtr MakeTextureTestRecord(value::ClassTable& classes) {
  return core::DefineBehavior<TextureTest>(classes, "texturetest");
}

}  // namespace

void DescribeTextureTestClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<TextureTest>(&MakeTextureTestRecord);
}

TextureTest::TextureTest() : mesh_(voderiza::DesktopMouthMesh(1)) {
  const std::vector<std::uint32_t>& t = mesh_.triangles;
  // Three indices per triangle become six: (0, 1, 2) gives 0, 1, 1, 2, 2, 0. An edge shared by two
  // triangles is listed twice.
  edges_.reserve(2 * t.size());
  for (std::size_t i = 0; i + 2 < t.size(); i += 3)
    edges_.insert(edges_.end(), {t[i], t[i + 1], t[i + 1], t[i + 2], t[i + 2], t[i]});
}

void TextureTest::_OnUpdate(double /*frameTime*/) {
  if (updated_) return;
  // Set before the render lookup, so the streams are attempted once only, even when the node has
  // no render component at that time.
  updated_ = true;
  const tamrixcore::RenderPtr render = voderiza::NodeRender(*this);
  if (!render) return;
  auto indices = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  for (std::uint32_t index : edges_) indices->PushIndicesData(index);
  auto vertices = std::make_shared<tamrixcore::VertexStream>();
  vertices->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  vertices->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  // Each texture coordinate gets a position too, so both attributes hold the same number of
  // vertices for the indices to address.
  for (const maths::vector2& uv : mesh_.texcoords) {
    vertices->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::vector<float>{uv.x, uv.y});
    vertices->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f});
  }
  render->ChangeIndexBuffer(indices);
  render->ChangeVertexBuffer(vertices);
}

void RegisterTextureTestFile(value::ClassTable& classes) {
  DescribeTextureTestClass(classes);
  core::RegisterBehaviorClassFile<TextureTest>(kTextureTestPath, classes);
}

}  // namespace glimmora::beauty
