/*
 * Sets up two eye animations from one description table, then passes visibility and iris points on
 * to both. ParseConfig hands each side's entry to SetUpEye, which reads the keys, makes the
 * material, files the node and starts playback. Each eye is set up on its own, so a bad entry for
 * one leaves the other working.
 */
#include "sticker/pupil/pupil.h"

#include "core/logging.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::sticker {

pupil::pupil(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : maincamera(std::move(camera)),
      left_pupil_sequenceanimation(std::make_unique<PupilSequenceAnimation>(runtime)),
      right_pupil_sequenceanimation(std::make_unique<PupilSequenceAnimation>(runtime)),
      runtime_(runtime) {
  // isShow holds no value yet, so this call differs from it and reaches both renders; had isShow
  // begun as false, SetShow would return early.
  SetShow(false);
}

bool pupil::ParseConfig(const value::Value& description, const std::string& folder) {
  value::TablePtr table = description.asTable();
  // A description that is not a table means nothing to set up, not a failure.
  if (!table) return true;
  SetUpEye(*left_pupil_sequenceanimation, table->rawget("left"), folder, "left");
  SetUpEye(*right_pupil_sequenceanimation, table->rawget("right"), folder, "right");
  return true;
}

void pupil::SetUpEye(PupilSequenceAnimation& eye, const value::Value& description, const std::string& folder,
                     const char* side) {
  value::TablePtr keys = description.asTable();
  if (!keys) return;
  const std::string* rgb = keys->rawget("textures_rgb").asString();
  const std::optional<double> fps = keys->rawget("fps").asNumber();
  // A zero fps passes this test, which checks only that the keys hold a string and a number.
  if (!rgb || !fps) {
    core::ERROR(std::string("pupil: the ") + side + " eye needs textures_rgb and fps: it stays dark");
    return;
  }
  const std::string* alpha = keys->rawget("textures_alpha").asString();
  const std::string* mode = keys->rawget("alpha_mode").asString();
  const bool loop = keys->rawget("loop").asBoolean().value_or(false);
  const std::int64_t begin = keys->rawget("begin").asInteger().value_or(1);
  eye.SetupMaterial(mode ? *mode : "normal");
  // The queue has no place before the layers: the Input layer holds the eye over the camera picture.
  if (eye.render.node) runtime_.Get<render::RenderQueue>().Prev(eye.render.node);
  // A missing textures_alpha travels as nullopt, which Play turns into an opacity flag of 0.
  eye.Play(folder, *rgb, alpha ? std::optional<std::string>(*alpha) : std::nullopt, *fps, loop, begin);
}

void pupil::SetShow(bool visible) {
  if (isShow == visible) return;
  isShow = visible;
  left_pupil_sequenceanimation->SetShow(visible);
  right_pupil_sequenceanimation->SetShow(visible);
}

void pupil::Update(double frameTime, const IrisPoints& left, const IrisPoints& right) {
  left_pupil_sequenceanimation->Update(frameTime, left);
  right_pupil_sequenceanimation->Update(frameTime, right);
}

void pupil::Destroy() {
  left_pupil_sequenceanimation->render.Destroy();
  right_pupil_sequenceanimation->render.Destroy();
}

}  // namespace glimmora::sticker
