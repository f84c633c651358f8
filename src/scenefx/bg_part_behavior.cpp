/*
 * Draws the rectangular pieces of a text background, each as a four-vertex quad that is built when
 * its behaviour wakes and edited in place after that. ChangeSize turns a width and height into
 * corners and texture coordinates, which PartQuad::Write stores and passes to the node's render.
 * The scale mode decides which texture axes grow with the size. A size given before the wake has
 * no effect, because the streams do not exist yet.
 */
#include "scenefx/bg_part_behavior.h"

#include <string>

#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "value/class_table.h"

namespace glimmora::scenefx {
namespace {

// Gives a null pointer for a node that is gone, so Build sees either a live node or none.
tamrixcore::NodePtr NodeOf(const core::Object& behavior) {
  auto node = behavior.rawget("Node").asHandleOf<tamrixcore::Node>();
  return IsGone(node) ? nullptr : node;
}

value::Value Vertex(const maths::vector2& v) {
  return value::Value(v);
}

}  // namespace

maths::vector2 StoredRect(const core::Object& behavior, std::string_view name) {
  const value::Value stored = behavior.rawget(name);
  if (const maths::vector2* v = stored.as<maths::vector2>()) return *v;
  return maths::vector2(0.0f);
}

tamrixcore::TransformComponent* PartQuad::trans() const {
  return IsGone(node_) ? nullptr : node_->GetTransform();
}

void PartQuad::Build(const tamrixcore::NodePtr& node) {
  node_ = node;
  rootNode_ = node ? node->GetParent() : nullptr;
  render_ = node ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  vertexstream_ = std::make_shared<tamrixcore::VertexStream>();
  vertexstream_->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT,
                               tamrixcore::DT_HALF_FLOAT, 2);
  vertexstream_->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT,
                               tamrixcore::DT_HALF_FLOAT, 2);
  for (const maths::vector2& uv : kFixedUV) {
    // Four vertices are pushed because Write only changes existing ones. With all positions at
    // zero the quad has no area until then.
    vertexstream_->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, Vertex(maths::vector2(0.0f)));
    vertexstream_->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, Vertex(uv));
  }
  indicesstream_ = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  // Indices count from 0. Both triangles run counter-clockwise when y points up, and they share
  // the edge from left-bottom to right-top.
  for (int i : {0, 1, 2, 2, 1, 3}) indicesstream_->PushIndicesData(i);
}

void PartQuad::Write(const maths::vector2 (&positions)[4], const maths::vector2 (&uvs)[4]) {
  if (!vertexstream_) return;
  const int position = vertexstream_->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
  const int coordinate = vertexstream_->GetAttributeIndex(tamrixcore::ATTRIBUTE_COORDNATE0);
  for (int i = 0; i < 4; ++i) {
    // Vertex numbers start at 1 here, unlike the index values: positions[0] goes to vertex 1 and
    // positions[3] to vertex 4, the same span the reflush below names.
    vertexstream_->ChangeVertexDataWithAttributeFast(position, i + 1, Vertex(positions[i]));
    vertexstream_->ChangeVertexDataWithAttributeFast(coordinate, i + 1, Vertex(uvs[i]));
  }
  vertexstream_->SetReflushInterval(1, 4);
  // Tested after the vertices are stored, so the streams hold the new size even when there is no
  // render to take them.
  if (IsGone(render_)) return;
  render_->ChangeVertexBuffer(vertexstream_);
  render_->ChangeIndexBuffer(indicesstream_);
  // A part read without a mesh of its own becomes drawable with its first quad.
  if (!render_->isReady() && !render_->MaterialEntities().empty()) render_->CreateResource();
}

namespace {

value::ClassPtr MakeBGPartBehaviorRecord(value::ClassTable& classes) {
  return core::DefineBehavior<BGPartBehavior>(classes, "BGPartBehavior");
}

}  // namespace

void DescribeBGPartBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<BGPartBehavior>(&MakeBGPartBehaviorRecord);
}

const value::ClassPtr& BGPartBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<BGPartBehavior>();
}

void BGPartBehavior::_OnAwake() {
  quad_.Build(NodeOf(*this));
}

void BGPartBehavior::ChangeSize(const maths::vector2& rect) {
  const float w = rect.x, h = rect.y;
  const maths::vector2 positions[4] = {{-w / 2, h / 2}, {-w / 2, -h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
  // These values stay for Corner and for a mode number outside the enum, which SetScaleMode
  // accepts: the whole 0 to 100 range stretches over the size.
  maths::vector2 uvs[4] = {kFixedUV[0], kFixedUV[1], kFixedUV[2], kFixedUV[3]};
  switch (scaleMode_) {
    case Center:
      // Both texture axes follow the size, centred on 0. A rect of (200, 60) gives u from -100 to
      // 100 and v from -30 to 30; v grows downwards, so the top edge at y = 30 takes v = -30.
      uvs[0] = {-w / 2, -h / 2}, uvs[1] = {-w / 2, h / 2}, uvs[2] = {w / 2, -h / 2}, uvs[3] = {w / 2, h / 2};
      break;
    case HorizontalSide:
      // Only u follows the width; v runs from 0 to 100 whatever the height. VerticalSide swaps the
      // two roles.
      uvs[0] = {-w / 2, 0}, uvs[1] = {-w / 2, 100}, uvs[2] = {w / 2, 0}, uvs[3] = {w / 2, 100};
      break;
    case VerticalSide:
      uvs[0] = {0, -h / 2}, uvs[1] = {0, h / 2}, uvs[2] = {100, -h / 2}, uvs[3] = {100, h / 2};
      break;
    default:
      break;
  }
  quad_.Write(positions, uvs);
}

void BGPartBehavior::SetLocalPosition(const maths::vector3& position) {
  if (tamrixcore::TransformComponent* transform = quad_.trans()) transform->SetLocalPosition(position);
}

namespace {

value::ClassPtr MakeFixedBGPartBehaviorRecord(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<FixedBGPartBehavior>(classes, "FixedBGPartBehavior");
  core::MemberRegister(cls, "rect");
  return cls;
}

}  // namespace

void DescribeFixedBGPartBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<FixedBGPartBehavior>(&MakeFixedBGPartBehaviorRecord);
}

const value::ClassPtr& FixedBGPartBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<FixedBGPartBehavior>();
}

maths::vector2 FixedBGPartBehavior::rect() const {
  return StoredRect(*this, "rect");
}

void FixedBGPartBehavior::_OnAwake() {
  quad_.Build(NodeOf(*this));
}

void FixedBGPartBehavior::ChangeSize(const maths::vector2& size) {
  const float w = size.x, h = size.y;
  const maths::vector2 positions[4] = {{-w / 2, h / 2}, {-w / 2, -h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
  quad_.Write(positions, kFixedUV);
}

void FixedBGPartBehavior::_OnStart() {
  ChangeSize(rect());
  lastSize_ = rect();
}

void FixedBGPartBehavior::_OnUpdate(double) {
  // Outside the editor the stored rect is applied once, at start. ChangeSize does not touch
  // lastSize_, so a size set later by a direct call stays until the stored rect itself changes.
  if (!core::Flags().editor || rect() == lastSize_) return;
  ChangeSize(rect());
  lastSize_ = rect();
}

void RegisterBGPartBehaviorFiles(value::ClassTable& classes) {
  DescribeBGPartBehaviorClass(classes);
  DescribeFixedBGPartBehaviorClass(classes);
  core::RegisterBehaviorClassFile<BGPartBehavior>(kBGPartBehaviorPath, classes);
  core::RegisterBehaviorClassFile<FixedBGPartBehavior>(kFixedBGPartBehaviorPath, classes);
}

}  // namespace glimmora::scenefx
