#pragma once
// What the output and runtime-control entries of `main` share: the entry's own objects that these
// entries create (the denoise effect, the host's output targets, the preloading service), kept for
// the entry's life. The steps several entries take (layers, garbage collection,
// arguments) are the features' own (feature/entry_steps.h).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "feature/entry_steps.h"
#include "platform/corelib/services/service_proxy.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::camera {

class CameraEntry;

struct EntryParts {
  tamrixcore::RenderTargetPtr rendertarget, rendertarget_extra;
  tamrixcore::TexturePtr outputtexture, outputtexture_extra;
  std::shared_ptr<render::PostEffect> post;  // the denoising effect on the "Output" layer's camera
  corelib::ServiceProxyPtr preloadservice;
};

using PartsPtr = std::shared_ptr<EntryParts>;

void BindOutputEntries(CameraEntry& entry, const PartsPtr& parts);
void BindRuntimeControlEntries(CameraEntry& entry, const PartsPtr& parts);

}  // namespace glimmora::camera
