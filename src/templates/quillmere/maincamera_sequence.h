#pragma once
// MainCameraSequence (module `maincamera_sequence` of `quillmere`): the photo template's keyframed post
// effects over the whole picture, a "maincamera" PostEffectRender of the section's MainCameraEffects,
// driven by the host's frame index of the template video: Update hands the index plus 1, so the
// configuration's frames are the host's index itself. Without an index nothing is applied that frame.
// The effects belong to the filter queue (its ClearMaincameraAttach deletes them): the sequence
// releases nothing. The queue needs the main camera before the sequence is made (its Initialize, with 0
// filter cameras when the section has no picture rectangles).
#include <memory>

#include "runtime/runtime_fwd.h"
#include "templates/quillmere/post_effect_render.h"
#include "value/value.h"

namespace glimmora::templates::quillmere {

class MainCameraSequence {
 public:
  MainCameraSequence(runtime::Runtime& runtime, const value::Value& materials, const value::Value& tracks);

  void Update();

  std::unique_ptr<PostEffectRender> render;

 private:
  runtime::Runtime& runtime_;
};

}  // namespace glimmora::templates::quillmere
