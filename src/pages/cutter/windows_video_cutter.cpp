/*
 * Plays an image sequence as the page's video: Initialize builds the animation, Update advances it
 * and publishes its colour texture, and GetVideoTexture reads the same animation.
 */
#include "pages/cutter/windows_video_cutter.h"

#include <optional>

#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "render/defaults/defined.h"
#include "render/nodes/view_quad.h"
#include "render/textures/emptyimage.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::pages::cutter {

void WindowsVideoCutter::Initialize(const tamrixcore::CameraPtr& camera, const std::string& folder,
                                    const std::string& pattern, const std::string&) {
  // Without this entry in the defaults the animation is given an empty material path.
  const std::string* blit = render::defiend(runtime_)->rawget("blit_material_path").asString();
  animation = std::make_shared<render::SequenceAnimation>(runtime_, blit ? *blit : std::string());
  // Without a camera the sequence still plays, but its quad is neither placed nor given a sequence
  // here.
  if (camera) {
    animation->SetSequence(camera->GetSequence());
    // One unit in front of the camera, scaled to fill its view.
    render::PlaceInFrontToFillView(animation->quad, camera->GetCameraResolution(), kWindowsVideoQuadDepth);
  }
  animation->Play(folder, pattern, std::nullopt, kWindowsVideoFps, true, 1, true);
}

bool WindowsVideoCutter::Update(double dt) {
  if (!animation) return true;
  animation->Update(dt);
  tamrixcore::TexturePtr colour = animation->GetCurrentTexture().first;
  // The empty image stands in until a frame is ready; if that is missing too, this update
  // publishes nothing.
  if (!colour) colour = render::emptyimage::GetImage(runtime_);
  if (!colour) return true;
  publish_(engine::DeviceResource::DEVICE_CAPTURE, colour);
  publish_(engine::DeviceResource::LAST_QUEUE_TEXTURE, colour);
  return true;
}

VideoTextures WindowsVideoCutter::GetVideoTexture() const {
  if (!animation) return {};
  return animation->GetCurrentTexture();
}

void WindowsVideoCutter::SetTexture(const value::Value& size, const value::Value&) {
  core::ERROR("windows platform: " + value::ToText(SizeComponent(size, 0)) +
              " h: " + value::ToText(SizeComponent(size, 1)));
}

}  // namespace glimmora::pages::cutter
