/*
 * Drives a face reshaper through set-up, a preparation and a draw step, and release. PreUpdate and
 * Update work only after a successful Create; initialized_ records that and is true only while
 * reshaper_ is set, which is why both call the reshaper without a null test. Strengths take a
 * separate path that does not need initialized_: stretch types are gathered in stretchCoefs_,
 * combined with the entries of the stretch file, and sent on as whole lists.
 */
#include "facelift/face_reshape.h"

#include <algorithm>
#include <cmath>

#include "beauty/detection_feed.h"
#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "facelift/stretch_config.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {

FaceReshape::FaceReshape(core::OrvelJson& json, vision::RecognitionComponent::Detector detector,
                         std::string stretchFile)
    : json_(json), detector_(std::move(detector)), stretchFile_(std::move(stretchFile)) {}

FaceReshape::~FaceReshape() {
  Destroy();
}

void FaceReshape::Create(int layer_sequence, tamrixcore::ScenePtr scene) {
  Create(layer_sequence, std::move(scene), std::make_shared<face::ReshapeManager>());
}

void FaceReshape::Create(int layer_sequence, tamrixcore::ScenePtr scene,
                         std::shared_ptr<face::ReshapeManager> reshaper) {
  core::ERROR("[FaceReshape]: Create");
  // A second Create without a Destroy between releases the first set-up rather than leaking it.
  if (reshaper_ || virtual_node_) Destroy();
  reshaper_ = reshaper ? std::move(reshaper) : std::make_shared<face::BrisquelManager>();
  const int code = reshaper_->InitRenderNode(scene, layer_sequence);
  if (code > 0) core::ERROR("[FaceReshape] InitRenderNode return value: " + std::to_string(code));
  // Set-up goes on after an error code, so the stretch entries are loaded and stretch strengths
  // can be computed even though drawing stays off.
  LoadStretchConfig();
  // MakeRecognition hands this texture to the recognition, so it has to be made first.
  CaptureInput_ = beauty::CaptureTexture();
  MakeRecognition();
  preUpdateResult_ = 0;
  updateResult_ = 0;
  initialized_ = code <= 0;
  core::ERROR("[FaceReshape]: Create done!");
}

void FaceReshape::LoadStretchConfig() {
  const value::Value file = json_.LaodJsonFile(stretchFile_);
  core::ERROR("set config:");
  const value::TablePtr list = file.asTable();
  if (!list) return;
  for (std::int64_t i = 1; i <= list->length(); ++i) {
    // Entries that cannot be read are skipped, and a later entry of the same name replaces the
    // earlier one.
    std::optional<StretchEntry> entry = ReadStretchEntry(list->get(value::Value::integer(i)));
    if (!entry) continue;
    core::ERROR("config " + entry->Name);
    std::string name = entry->Name;
    config_.insert_or_assign(std::move(name), std::move(*entry));
  }
}

void FaceReshape::MakeRecognition() {
  virtual_node_ = std::make_unique<render::VirtualNode>();
  recognition_ = beauty::MakeFaceRecognition(*virtual_node_, CaptureInput_, detector_);
  if (!recognition_) core::ERROR("[FaceReshape] the recognition component could not be made");
}

void FaceReshape::Destroy() {
  if (virtual_node_) {
    virtual_node_->Destroy();
    virtual_node_.reset();
  }
  recognition_.reset();
  if (reshaper_) {
    reshaper_->ReleaseRenderNode();
    reshaper_.reset();
  }
  // Cleared so that the first error code after a new Create is logged, even if it equals the last
  // one seen before.
  preUpdateResult_ = 0;
  updateResult_ = 0;
  initialized_ = false;
}

void FaceReshape::SetShow(bool isShow) {
  if (reshaper_) reshaper_->SetShow(isShow);
}

bool FaceReshape::PreUpdate(double def) {
  if (!initialized_) {
    core::ERROR("[FaceReshape] not initialized");
    return false;
  }
  if (!core::Flags().editor && virtual_node_ && virtual_node_->node && recognition_)
    recognition_->Update(def);
  const int r = reshaper_->PreUpdateRenderNode(recognition_.get());
  // Codes 5, 5, 0, 5 log twice: the repeat is silent, and the 0 in between makes the last 5 new
  // again.
  if (r != 0 && r != preUpdateResult_)
    core::ERROR("[FaceReshape] PreUpdate return value: " + std::to_string(r));
  preUpdateResult_ = r;
  return r == 0;
}

void FaceReshape::Update(const tamrixcore::TexturePtr& texture, int sequence) {
  if (!initialized_) {
    core::ERROR("[FaceReshape] not initialized");
    return;
  }
  const int r = reshaper_->UpdateRenderNode(recognition_.get(), texture, sequence);
  if (r != 0 && r != updateResult_) core::ERROR("[FaceReshape] Update return value: " + std::to_string(r));
  updateResult_ = r;
}

bool FaceReshape::SetFaceReshapeStrengthWithType(std::int64_t type, double strength) {
  core::ERROR("[FaceReshape] SetFaceReshapeStrengthWithType " + std::to_string(type) + ", " +
              value::NumberText(strength));
  // std::clamp lets NaN through, and converting NaN to an integer is undefined, so this test comes
  // before both.
  if (!std::isfinite(strength)) {
    core::ERROR("[FaceReshape] a strength must be a finite number");
    return false;
  }
  // A strength past its type's range is taken at the range's end before it moves any landmark (the
  // stretch types run from -100 to 100; the reshaper's own types are taken within +-1000, past any
  // of their ranges, before they become whole numbers).
  constexpr double kMostStretch = 100.0, kMostReshape = 1000.0;
  const std::optional<std::string_view> name = StretchName(type);
  if (!name) {
    // Rounding is up, not away from zero: 12.2 becomes 13 and -12.7 becomes -12. This strength is
    // not stored, so without a reshaper it is dropped, and the answer is still true.
    if (reshaper_)
      reshaper_->SetFaceReshapeStrengthWithType(
          static_cast<std::int64_t>(std::ceil(std::clamp(strength, -kMostReshape, kMostReshape))), type);
    return true;
  }
  stretchCoefs_[std::string(*name)] = std::clamp(strength, -kMostStretch, kMostStretch) / 100.0;
  // All stored coefficients go in, not just the new one, so the three lists replace the former
  // ones whole; 50 enters as 0.5 and 150 as 1.
  StretchParams params = ComputeStretch(stretchCoefs_, config_);
  handleIds_ = std::move(params.handleIds);
  deformIds_ = std::move(params.deformIds);
  handleDeltas_ = std::move(params.handleDeltas);
  if (reshaper_) reshaper_->SetStretchParams(handleIds_, deformIds_, handleDeltas_);
  return true;
}

}  // namespace glimmora::facelift
