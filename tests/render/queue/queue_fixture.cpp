/*
 * Supplies the helpers that the queue tests share: they build quads and host targets, and look up
 * pool cameras and sampled textures to compare with the queue's state.
 */
#include "queue_fixture.h"

namespace glimmora::render {

std::shared_ptr<CameraNode> QueueTest::PoolCamera(int n) const {
  const std::string name = "Queue Camera " + std::to_string(n);
  // Walks the layer records by pointer, so they must lie next to each other in the queue, from
  // Input to Output. A camera in use has left the pool, hence the two searches.
  for (const LayerRecord* layer = &queue->GetLayer(RenderLayer::Input);
       layer <= &queue->GetLayer(RenderLayer::Output); ++layer)
    for (const auto& camera : layer->cameras)
      if (camera->node->GetName() == name) return camera;
  for (const auto& camera : queue->GetCameraPool())
    if (camera->node->GetName() == name) return camera;
  return nullptr;
}

std::shared_ptr<QuadNode> QueueTest::Quad(std::optional<double> order) const {
  // An order makes the quad a QueueObject too, which sub-layer commits need.
  std::shared_ptr<QuadNode> quad =
      order ? std::make_shared<OrderedQuad>(*order) : std::make_shared<QuadNode>();
  quad->CreateResource("comm:documents/material/imageblit_forward.material");
  quad->SetCull(false);
  return quad;
}

tamrixcore::RenderTargetPtr QueueTest::HostTarget(tamrixcore::TexturePtr* texture) const {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  const maths::vector2 size = engine.GetFramework().GetResolution();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  // Both descriptions must be pushed before CreateResource, which builds the target from them.
  target->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
  EXPECT_TRUE(target->CreateResource());
  if (texture) *texture = target->GetAttachment(tamrixcore::TA_COLOR_0);
  return target;
}

tamrixcore::TexturePtr QueueTest::Sampled(const QuadNode& quad) const {
  const value::Value value = quad.render->GetParameter(Slot("TEXTURE_DIFFUSE"));
  return std::dynamic_pointer_cast<tamrixcore::TextureEntity>(value.asHandle());
}

}  // namespace glimmora::render
