#pragma once
// The hidden per-face mesh node the face libraries' renderers draw with: a node of the scene with a
// transform and a render whose triangles come from a dynamic vertex stream (rewritten each frame) over
// fixed indices, with the given material, drawn at the sequence with render order 1, hidden and never
// culled until the renderer shows it.
#include <string>

#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::face {

// The render of the new node, or null when the scene made no node or render (nothing is left behind
// then) or its resource was not made (the node stays for the caller to release with the others;
// `node` is set whenever one was made).
tamrixcore::RenderPtr MakeFaceMeshNode(tamrixcore::Scene& scene, const std::string& name,
                                       const std::string& material, const tamrixcore::VertexStreamPtr& stream,
                                       const tamrixcore::IndicesStreamPtr& indices, int sequence,
                                       tamrixcore::NodePtr& node);

}  // namespace glimmora::face
