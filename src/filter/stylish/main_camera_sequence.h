#pragma once
// MainCameraSequence: the stylish chain on the camera of its layer; it owns the chain's
// PostEffectRender and hands it frame numbers counted from 1.
#include <cstdint>
#include <memory>

#include "filter/stylish/post_effect_render.h"

namespace glimmora::filter {

class MainCameraSequence {
 public:
  MainCameraSequence(const value::Value& mainCameraEffects, std::shared_ptr<render::CameraNode> camera,
                     StylishServices services)
      : render_(
            std::make_unique<PostEffectRender>(mainCameraEffects, std::move(camera), std::move(services))) {}

  // `frameIndex` is the chain's frame from 0.
  void Update(std::int64_t frameIndex) {
    if (render_) render_->Update(frameIndex + 1);
  }
  void SetShow(bool show) {
    if (render_) render_->SetShow(show);
  }
  void Release() {
    if (render_) render_->Release();
    render_.reset();
  }
  const PostEffectRender* Render() const { return render_.get(); }

 private:
  std::unique_ptr<PostEffectRender> render_;
};

}  // namespace glimmora::filter
