/*
 * Offers several ways to give a render its material and geometry. The built-in quad forms share
 * one helper, which pushes two descriptions and creates the resource itself, while the stream and
 * grid forms delegate to the base class. Only the first group reports success.
 */
#include "render/nodes/quad_node.h"

#include "render/nodes/node_utility.h"

namespace glimmora::render {

QuadNode::QuadNode() {
  SetName("QuadNode");
}

// The caller decides whether the material comes from a file or from text; this step sees just its
// description. Without a render it returns false before anything is pushed.
bool QuadNode::CreateOverBuiltInQuad(const tamrixcore::MetadataPtr& material, bool flip, bool flat) {
  if (!render) return false;
  render->PushMetadata(material);
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad(flip, flat));
  return render->CreateResource();
}

bool QuadNode::CreateResource(const std::string& materialPath, bool flip, bool flat) {
  return CreateOverBuiltInQuad(std::make_shared<tamrixcore::PathMetadata>(materialPath), flip, flat);
}

bool QuadNode::CreateResourceByMaterialBuffer(const std::string& materialText, bool flip, bool flat) {
  return CreateOverBuiltInQuad(std::make_shared<tamrixcore::StringBufferMetadata>(materialText), flip, flat);
}

void QuadNode::CreateResourceSpecific(const std::string& materialPath,
                                      const tamrixcore::VertexStreamPtr& vertexStream,
                                      const tamrixcore::IndicesStreamPtr& indexStream) {
  RenderNode::CreateResource(materialPath, tamrixcore::RM_TRIANGLES, vertexStream, indexStream);
}

void QuadNode::CreateResourceSpecificRendermode(const std::string& materialPath,
                                                const tamrixcore::VertexStreamPtr& vertexStream,
                                                const tamrixcore::IndicesStreamPtr& indexStream,
                                                tamrixcore::RenderMode renderMode) {
  RenderNode::CreateResource(materialPath, renderMode, vertexStream, indexStream);
}

// The grid's streams are built anew on each call. A split of 4 by 2 asks for 8 cells, and Tesslate
// takes flat before flip, the reverse of this signature.
void QuadNode::CreateResourceSplited(const std::string& materialPath, bool flip, bool flat, int splitW,
                                     int splitH) {
  const NodeUtility::Grid grid = NodeUtility::Tesslate(splitW, splitH, flat, flip);
  RenderNode::CreateResource(materialPath, tamrixcore::RM_TRIANGLES, grid.vertices, grid.indices);
}

}  // namespace glimmora::render
