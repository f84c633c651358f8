/*
 * Forwards show and update calls to the elements in `assets` order, with no check for a change.
 */
#include "sticker/headtarget/immortal.h"

namespace glimmora::sticker {

immortal::immortal(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : headtarget(runtime, std::move(camera), SharedContainerTag{}) {}

void immortal::WriteHeadFields(ParseParameters& parameters) const {
  // The record is shared by the whole package load, so values from an earlier container would
  // remain.
  parameters.headIndex.reset();
  parameters.groupID.reset();
}

void immortal::SetShow(bool show) {
  for (const auto& element : assets) element->SetShow(show);
}

void immortal::Update(double timespan, const HeadState& state) {
  for (const auto& element : assets) element->Update(timespan, state);
}

}  // namespace glimmora::sticker
