/*
 * Builds the hidden quad once, then hands it the cell and the texture to draw. Updating the frame
 * does not change visibility, so the caller has to show the quad itself.
 */
#include "templates/base_video_quad.h"

#include <string_view>

#include "render/nodes/parameter_slots.h"
#include "value/value.h"

namespace glimmora::templates {

std::shared_ptr<render::QuadNode> MakeBaseVideoQuad(const std::string& name, const std::string& material) {
  auto quad = std::make_shared<render::QuadNode>();
  quad->SetName(name);
  quad->SetShow(false);
  // The returned slots are dropped here because SetBaseVideoFrame asks for them again by name.
  for (std::string_view slot : {"TEXTURE_LOCATION", "TEXTURE_SPLIT_INFO", "TEXTURE_SIZE"})
    render::UniformSlot(slot);
  quad->CreateResourceByMaterialBuffer(material, /*flip=*/false);
  quad->SetCull(false);
  return quad;
}

void SetBaseVideoFrame(render::QuadNode& quad, const tamrixcore::TexturePtr& video, maths::vector2 location,
                       maths::vector2 split) {
  quad.SetParameter(render::UniformSlot("TEXTURE_LOCATION"), value::Value(location));
  quad.SetParameter(render::UniformSlot("TEXTURE_SPLIT_INFO"), value::Value(split));
  // Without a video the cell has still moved, while this call leaves the texture and its size as
  // they were.
  if (!video) return;
  quad.SetParameter(render::UniformSlot("TEXTURE_SIZE"), value::Value(video->GetSize()));
  quad.SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(video));
}

}  // namespace glimmora::templates
