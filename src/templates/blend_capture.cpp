/*
 * Sets up an off-screen camera with its own target, then a post effect on the output camera that
 * reads the target's texture. Resolution, viewport and the output camera's placement are read
 * once, so a later move or resize is not followed here. The caller owns the returned parts and
 * enables the effect when the capture is to be seen.
 */
#include "templates/blend_capture.h"

#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::templates {

BlendCapture MakeBlendCapture(runtime::Runtime& runtime, render::CameraNode& output,
                              std::string_view blendScript, int sequence, std::string_view cameraName,
                              std::string_view logPrefix) {
  BlendCapture capture;
  tamrixcore::Framework& framework = runtime.Get<tamrixcore::Engine>().GetFramework();
  const maths::vector2 resolution = framework.GetResolution();
  capture.camera = std::make_shared<render::CameraNode>(resolution);
  capture.camera->SetName(std::string(cameraName));
  capture.camera->Activate();
  capture.camera->CreateRealCameraProjection(output.GetNear(), output.GetFar());
  const maths::vector3 position = output.GetPosition();
  // LookAt takes a point, not a direction: from (0, 0, 5) with forward (0, 0, -1) the point is (0,
  // 0, 4).
  capture.camera->LookAt(position, position + output.GetForward(), output.GetUp());
  capture.camera->SetSequence(sequence);
  capture.camera->SetClearColor(maths::Color{1.0f, 0.0f, 0.0f, 0.0f});

  capture.target = std::make_shared<tamrixcore::RenderTargetEntity>();
  capture.target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, framework.GetViewport(), resolution));
  capture.target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  capture.target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  // A failure does not end the setup: the texture stays null while camera, target and effect are
  // still returned, so callers test the texture.
  if (capture.target->CreateResource())
    capture.texture = capture.target->GetAttachment(tamrixcore::TA_COLOR_0);
  else
    core::ERROR(std::string(logPrefix) + "the capture target of " + std::to_string(resolution.x) + " x " +
                std::to_string(resolution.y) + " could not be made");
  capture.camera->AttachRenderTarget(capture.target);

  capture.effect = output.CreatePostEffect();
  if (capture.effect->CreateResource(std::string(blendScript))) {
    capture.effect->RegisterParameter("blendtex");
    capture.effect->Set("blendtex", value::Value(capture.texture));
  }
  capture.effect->Disable();
  return capture;
}

}  // namespace glimmora::templates
