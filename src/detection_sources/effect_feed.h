#pragma once
// What detection hands the effect node library (behaviortree/effect): this frame's faces, one action
// list per person and the head postures, written into the runtime's EffectInputs; and, the other
// way, the trigger codes that the library's conditions asked for, handed to the selected source.
//
//   detection_sources::FeedEffectInputs(runtime);       // each frame, before an effect tree ticks
//   detection_sources::HandOverEffectRequests(runtime); // after a tree is loaded, within the package load
#include <memory>

#include "detection/records/face_info.h"
#include "detection_sources/detection_names.h"
#include "runtime/runtime_fwd.h"
#include "value/native_object.h"
#include "value/native_type_record.h"

namespace glimmora::detection_sources {

// A face record as the effect nodes carry it on their boards.
class EffectFace : public value::NativeObject {
 public:
  explicit EffectFace(std::shared_ptr<faceinfo> record) : face(std::move(record)) {}
  std::shared_ptr<faceinfo> face;

  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// The selected source's faces (absent when the source provides none) and per-person actions, and
// the head-pose estimator `transposture` as the postures' solver.
void FeedEffectInputs(runtime::Runtime& runtime);

// The codes the effect nodes requested go to the selected source's ActiveActions (switched on by
// launchDetectFlag at the end of the load) and are forgotten by the library's inputs.
void HandOverEffectRequests(runtime::Runtime& runtime);

}  // namespace glimmora::detection_sources
