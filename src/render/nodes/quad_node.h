#pragma once
// QuadNode: a render wrapper that draws the engine's built-in quad, the caller's streams or a grid.
// CreateResource and CreateResourceByMaterialBuffer push their own descriptions and leave the pending
// textures of PushTextureMetadata alone; the forms that build streams go through RenderNode's
// CreateResource, which applies them.
#include <string>

#include "render/nodes/render_node.h"

namespace glimmora::render {

class QuadNode : public RenderNode {
 public:
  // RenderNode's constructor, then names the node "QuadNode".
  QuadNode();

  // The wrapper's node (a camera wrapper's GetNode answers its camera instead).
  tamrixcore::NodePtr GetNode() const { return node; }

  // Material file, triangles over the built-in quad with its indices; the engine's success flag.
  bool CreateResource(const std::string& materialPath, bool flip = false, bool flat = false);
  // The same with the material defined by text in memory.
  bool CreateResourceByMaterialBuffer(const std::string& materialText, bool flip = false, bool flat = false);
  // RenderNode's CreateResource with RM_TRIANGLES (or the given mode) over the caller's streams.
  void CreateResourceSpecific(const std::string& materialPath,
                              const tamrixcore::VertexStreamPtr& vertexStream,
                              const tamrixcore::IndicesStreamPtr& indexStream);
  void CreateResourceSpecificRendermode(const std::string& materialPath,
                                        const tamrixcore::VertexStreamPtr& vertexStream,
                                        const tamrixcore::IndicesStreamPtr& indexStream,
                                        tamrixcore::RenderMode renderMode);
  // A grid of splitW x splitH cells (Tesslate with flat before flip) drawn as triangles.
  void CreateResourceSplited(const std::string& materialPath, bool flip, bool flat, int splitW, int splitH);

 private:
  bool CreateOverBuiltInQuad(const tamrixcore::MetadataPtr& material, bool flip, bool flat);
};

}  // namespace glimmora::render
