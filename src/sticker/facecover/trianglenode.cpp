/*
 * Connects an overlay's render to the face mesh of its manager. CreateResource picks the streams
 * by mesh kind, CreateRenderResource describes material, buffers and textures to the render and
 * then creates them, and UploadMesh later sends changed vertices. The mesh and head index must be
 * set beforehand.
 */
#include "sticker/facecover/trianglenode.h"

#include "sticker/facemesh/facecovernew.h"
#include "sticker/facemesh/facecoverpri.h"
#include "sticker/template/facedefined.h"

namespace glimmora::sticker {
namespace {
using namespace tamrixcore;
}  // namespace

trianglenode::BufferNames trianglenode::SharedNames(bool isMakeup, std::int64_t head) {
  const facedefined::SharedNames& names =
      isMakeup ? facedefined::Template().makeupfaceSharedStr : facedefined::Template().faceSharedStr;
  return {std::string(names.vertexPrefix) + std::to_string(head), std::string(names.indices)};
}

void trianglenode::CreateResource(const std::string& material) {
  if (!facecoverpri) return;
  vertexstream = facecoverpri->vertexstream;
  // The class name is qualified because the member facecoverpri hides it in this scope. A mesh of
  // neither kind leaves the render without resources.
  if (auto* shared = dynamic_cast<sticker::facecoverpri*>(facecoverpri.get())) {
    indicesstream = shared->indicesstream;
    CreateRenderResource(material, RM_TRIANGLES, vertexstream, indicesstream, false);
  } else if (auto* makeup = dynamic_cast<facecovernew*>(facecoverpri.get())) {
    indicesstream = makeup->makeupindicesstream;
    CreateRenderResource(material, RM_TRIANGLES, vertexstream, indicesstream, true);
  }
}

bool trianglenode::CreateRenderResource(const std::string& materialpath, RenderMode rendermode,
                                        const VertexStreamPtr& vertices, const IndicesStreamPtr& indices,
                                        bool isMakeup) {
  if (!render) return false;
  isMakeupMesh = isMakeup;
  // The metadata pushed from here on is the input of render->CreateResource, so all of it has to
  // come before that call.
  render->PushMetadata(std::make_shared<PathMetadata>(materialpath));
  if (indices) {
    const BufferNames names = SharedNames(isMakeup, headIndex);
    render->PushMetadata(std::make_shared<RenderObjectMeshMetadata>(
        rendermode, ReferenceVertexSharedMetadata(MU_DYNAMIC, vertices, names.vertices),
        ReferenceIndicesSharedMetadata(MU_STATIC, indices, names.indices)));
  } else {
    render->PushMetadata(std::make_shared<RenderObjectMeshMetadata>(
        rendermode, ReferenceVertexMetadata(MU_DYNAMIC, vertices)));
  }
  for (const TextureEntry& entry : ToCreateTexCache)
    for (const auto& material : render->MaterialEntities())
      material->PushTextureMetadata(entry.slot, entry.description);
  return render->CreateResource();
}

// Does nothing until CreateResource has taken over a vertex stream, so an update before that is
// harmless.
void trianglenode::UploadMesh() {
  if (render && vertexstream) render->ChangeVertexBuffer(vertexstream);
}

}  // namespace glimmora::sticker
