/*
 * Joins a Spine component to a render component: the component's quads become a triangle mesh,
 * rebuilt after each change of pose. CreateResource loads and poses the skeleton, hands over the
 * first mesh and then creates the render's resources. UpdateAnimation and BindPose change the pose
 * and go through Redraw, which swaps the buffers of the mesh already there.
 */
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/spine_component.h"

namespace glimmora::tamrixcore {
namespace {

constexpr float kWhite[4] = {1, 1, 1, 1};

// One quad per region attachment: left-top, left-bottom, right-top, right-bottom.
std::pair<VertexStreamPtr, IndicesStreamPtr> QuadStreams(const std::vector<spine::DrawnQuad>& quads) {
  auto vertices = std::make_shared<VertexStream>();
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3);
  vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_FLOAT, 2);
  vertices->SetVertexType(ATTRIBUTE_COLOR0, DT_FLOAT, DT_FLOAT, 4);
  auto indices = std::make_shared<IndicesStream>(IT_UINT16);
  std::int64_t base = 0;
  for (const spine::DrawnQuad& q : quads) {
    const auto& [u0, v0, u1, v1] = q.uv;
    // A region stored turned by 90 degrees has its top edge along the page's left edge.
    const float uvs[4][2] = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
    // Same corner order as uvs, with the picture turned back. For uv (0, 0, 0.5, 1) the left-top
    // corner reads (0.5, 0), left-bottom (0, 0), right-top (0.5, 1) and right-bottom (0, 1).
    const float turned[4][2] = {{u1, v0}, {u0, v0}, {u1, v1}, {u0, v1}};
    for (int k = 0; k < 4; ++k) {
      const float* uv = q.rotated ? turned[k] : uvs[k];
      vertices->PushVertexData(ATTRIBUTE_POSITION,
                               std::vector<float>{q.corners[2 * k], q.corners[2 * k + 1], 0});
      vertices->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{uv[0], uv[1]});
      vertices->PushVertexData(ATTRIBUTE_COLOR0, std::vector<float>(kWhite, kWhite + 4));
    }
    // Two triangles share the diagonal from corner 1 to corner 2. The second quad has base 4 and
    // gets 4, 5, 6 and 6, 5, 7.
    for (int i : {0, 1, 2, 2, 1, 3}) indices->PushIndicesData(base + i);
    base += 4;
  }
  return {vertices, indices};
}

}  // namespace

std::shared_ptr<RenderComponent> SpineNode::GetRenderComponent() {
  return std::dynamic_pointer_cast<RenderComponent>(CreateComponent(CT_RENDER));
}

std::shared_ptr<SpineComponent> SpineNode::GetSpineComponent() {
  // Made on first request, but not after release, so a released node does not grow a new
  // component; callers must expect null.
  if (!spine_ && !isReleased()) spine_ = std::make_shared<SpineComponent>();
  return spine_;
}

void SpineNode::Redraw() {
  auto render = GetRenderComponent();
  if (!render || !spine_) return;
  auto [vertices, indices] = QuadStreams(spine_->Quads());
  // Without a stream the mesh goes in as metadata, marked dynamic because later calls replace both
  // buffers.
  if (render->GetVertexStream()) {
    render->ChangeVertexBuffer(vertices);
    render->ChangeIndexBuffer(indices);
  } else {
    render->PushMetadata(
        std::make_shared<RenderObjectMeshMetadata>(RM_TRIANGLES, vertices, MU_DYNAMIC, indices, MU_DYNAMIC));
  }
}

bool SpineNode::CreateResource() {
  auto spine = GetSpineComponent();
  auto render = GetRenderComponent();
  if (!spine || !render || !spine->Load()) return false;
  // A step of zero seconds poses the skeleton without moving time on. Redraw must come before the
  // render's CreateResource, as it supplies the mesh.
  spine->Update(0.0f);
  Redraw();
  if (!render->CreateResource()) return false;
  render->SetParameter("TEXTURE_DIFFUSE", value::Value(spine->GetPageTexture()));
  return true;
}

bool SpineNode::UpdateAnimation(double seconds) {
  // When nothing is loaded the mesh is left untouched.
  if (!spine_ || !spine_->Update(static_cast<float>(seconds))) return false;
  Redraw();
  return true;
}

void SpineNode::BindPose() {
  if (!spine_) return;
  // The setup pose shows until the next UpdateAnimation, which poses from the queue again.
  spine_->BindPose();
  Redraw();
}

void SpineNode::Release() {
  if (spine_) spine_->Release();
  Node::Release();
}

}  // namespace glimmora::tamrixcore
