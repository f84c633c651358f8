#pragma once
// The capture of a template slice laid over the composed picture by a blend post effect: a camera
// (activated, a real-camera projection over the Output camera's near and far, looking from its
// position along its forward vector with its up vector, at the given sequence, cleared to
// (1, 0, 0, 0)) drawing into a target of the framework's viewport and resolution (unique swap tag,
// synchronous, colour attachment 0 the capture texture), and on the Output camera the blend effect of
// the script with "blendtex" set to that texture, made disabled. The effect keeps the queue its script
// gives itself. The slices of the video and photo templates make theirs this way.
#include <memory>
#include <string_view>

#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::templates {

struct BlendCapture {
  std::shared_ptr<render::CameraNode> camera;
  tamrixcore::RenderTargetPtr target;
  tamrixcore::TexturePtr texture;  // none when the target could not be made (logged)
  std::shared_ptr<render::PostEffect> effect;
};

// The capture of `blendScript` on `output`; the lines it logs begin with `logPrefix`.
BlendCapture MakeBlendCapture(runtime::Runtime& runtime, render::CameraNode& output,
                              std::string_view blendScript, int sequence, std::string_view cameraName,
                              std::string_view logPrefix);

}  // namespace glimmora::templates
