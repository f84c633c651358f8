#pragma once

#include "runtime/runtime_fwd.h"
// The render objects filter scripts make themselves, each a table of methods over a runtime object:
//
//   VertexStream()   SetVertexType(attribute, given type, stored type, components),
//                    PushVertexData(attribute, number list or vector), Clear(), GetVertexCount()
//   IndicesStream()  PushIndicesData(index), Clear(), GetIndicesCount()
//   RenderNode()     (require "tamrixnode.rendernode" answers it) a render in the default scene:
//                    SetName(name), SetLayer(layer name), SetSequence(n), SetResourceType(n),
//                    SetJobType(n), PushTextureMetadata(slot, image path), CreateResource(material
//                    path, render mode, vertex stream), SetParameter(slot or uniform name, value),
//                    SetShow(bool), SetCull(bool), Destroy(); field `render` with ChangeVertexBuffer(vertex
//                    stream)
//   QuadNode()       the same over the engine's full-screen quad: CreateResource(material path,
//                    flip), CreateResourceSpecific(material path, vertex stream, index stream)
//
// The layer cameras stand where a render in clip-space positions (a script's own quads and lines)
// lies behind their near plane: such a render is drawn with SetCull(false).
//
// The numbers (attributes, data types, render modes, job types) are the "tamrixengine" module's.
// Material and image paths are prefixed paths that stay inside their folder (as post-effect script
// paths): others are refused, logged. A stream argument that is no stream a script made is refused
// the same way.
namespace glimmora::filter {

void RegisterRenderNodeObjects(runtime::Runtime& runtime);

}  // namespace glimmora::filter
