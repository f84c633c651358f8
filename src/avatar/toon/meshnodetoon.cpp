/*
 * Builds the material and the render resources of one toon mesh. SetToonShader turns a shared toon
 * type into a builder of this mesh's own; CreateResource pushes material and mesh metadata to the
 * render, creates it and lets the builder set its slot values. The source kind and the builder
 * must be in place before CreateResource, which reads both.
 */
#include "avatar/toon/meshnodetoon.h"

#include "avatar/toon/toontype/toon_types.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::toon {

void MeshNodeToon::SetToonShader(const std::string& toonname) {
  auto builder = std::make_shared<toonshader>(runtime_->Get<tamrixcore::Engine>().GetMaterialSystem());
  const value::TablePtr type = runtime_->Get<ToonTypes>().Get(toonname);
  builder->Parse(type->rawget("Shader"), type->rawget("Properties"));
  // Assigned last, so a name that raises leaves the earlier builder in place.
  toon = std::move(builder);
}

bool MeshNodeToon::CreateResource(const std::string& meshpath, const std::string& materialpath,
                                  const std::string& skeletonPath, const std::string& animationpath,
                                  double frames, int aniType, tamrixcore::MemoryUsage mu) {
  if (!render) return false;
  bool material = true;
  if (matSrcType == toondefined::matsrcType::File) {
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(materialpath));
  } else if (!toon) {
    render->PushMetadata(std::make_shared<tamrixcore::StringBufferMetadata>(materialpath));
  } else if (std::optional<std::string> text = toon->GetMatSrc()) {
    render->PushMetadata(std::make_shared<tamrixcore::StringBufferMetadata>(std::move(*text)));
  } else {
    corelib::LogError("MeshNodeToon: the toon type of " + meshpath +
                      " is no surface type and gives no material text; the mesh is made without material");
    // The mesh metadata is still pushed below, but `render->CreateResource()` is then skipped and
    // the result is false.
    material = false;
  }
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshFileMetadate>(mu, meshpath));
  bool result = material && render->CreateResource();
  if (!animationpath.empty()) {
    // The skeleton plays its own key frames: skeleton and animation in the one component.
    skeleton =
        std::dynamic_pointer_cast<tamrixcore::SkeletonComponent>(CreateComponent(tamrixcore::CT_SKELETON));
    if (skeleton)
      skeleton->PushMetadata(std::make_shared<tamrixcore::SkeletonRetargetFileMetadata>(
          aniType, skeletonPath, animationpath, aniType, skeletonPath, animationpath));
    // `result` is tested first: after a failed render the component exists with its metadata, but
    // its resources are not created. The frame count is stored either way.
    result = result && skeleton && skeleton->CreateResource();
    frameCount = frames;
  }
  if (result && toon) toon->InitProperty(*render);
  return result;
}

}  // namespace glimmora::avatar::toon
