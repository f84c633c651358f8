#pragma once
// FaceReshape: the face reshape on the "FaceLift" layer over the face reshaper (face::ReshapeManager).
// It is the runtime's face-reshape driver (facelift::Install puts it in beauty::FaceReshapeDrivers);
// the reshape entries call it:
//
//   Create (layer sequence, scene[, reshaper])  keeps the reshaper (a ReshapeManager from the entries,
//       a BrisquelManager when none is given), sets its render node up, reads the stretch parameter
//       file, makes the camera-picture texture and a recognition of faces and foreheads on a node of
//       its own. An error of the reshaper's set-up leaves the reshape not initialised.
//   PreUpdate (frame time)  runs the recognition (not in the effect editor) and the reshaper's
//       preparation: true when the reshaper is ready to draw.
//   Update (input, sequence)  lets the reshaper draw.
//   SetFaceReshapeStrengthWithType (type, strength)  the reshaper's own types get the strength rounded
//       up; a stretch type stores strength / 100 and sends the handles, deform ids and offsets of
//       every stretch set so far. True.
//   SetShow (show), Destroy ()
//
// The stretch coefficients, the stretch entries and the last lists sent outlast Destroy: the first
// stretch strength after a new Create sends every stretch set before. Every message is logged at
// error level; a result code of the preparation or the drawing is logged when it is not 0 and differs
// from the one before.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "beauty/face_reshape_driver.h"
#include "core/core_fwd.h"
#include "facelift/stretch_params.h"
#include "platform/face/reshape_manager.h"
#include "platform/vision/recognition_component.h"
#include "render/nodes/virtual_node.h"

namespace glimmora::facelift {

class FaceReshape final : public beauty::FaceReshapeDriver {
 public:
  static constexpr const char* kStretchFile = "docs:facelift/params_stretch.json";

  // json reads the stretch parameter file (stretchFile, kStretchFile but for tests); detector feeds
  // the recognition (none: it answers what the host feeds it).
  FaceReshape(core::OrvelJson& json, vision::RecognitionComponent::Detector detector,
              std::string stretchFile = kStretchFile);
  ~FaceReshape() override;

  // The entries' set-up: with a ReshapeManager of its own.
  void Create(int layer_sequence, tamrixcore::ScenePtr scene) override;
  void Create(int layer_sequence, tamrixcore::ScenePtr scene, std::shared_ptr<face::ReshapeManager> reshaper);
  void Destroy() override;
  void SetShow(bool isShow) override;
  bool PreUpdate(double def) override;
  void Update(const tamrixcore::TexturePtr& texture, int sequence) override;
  bool SetFaceReshapeStrengthWithType(std::int64_t type, double strength) override;

  // What the reshape holds.
  const std::shared_ptr<face::ReshapeManager>& reshaper() const { return reshaper_; }
  const std::map<std::string, StretchEntry>& config() const { return config_; }
  const std::map<std::string, double>& stretchCoefs() const { return stretchCoefs_; }
  const std::vector<std::int64_t>& handleIds() const { return handleIds_; }
  const std::vector<std::int64_t>& deformIds() const { return deformIds_; }
  const std::vector<double>& handleDeltas() const { return handleDeltas_; }
  const tamrixcore::TexturePtr& CaptureInput() const { return CaptureInput_; }
  render::VirtualNode* virtual_node() const { return virtual_node_.get(); }
  const std::shared_ptr<vision::RecognitionComponent>& recognition() const { return recognition_; }
  int preUpdateResult() const { return preUpdateResult_; }
  int updateResult() const { return updateResult_; }
  bool initialized() const { return initialized_; }

 private:
  void LoadStretchConfig();
  void MakeRecognition();

  core::OrvelJson& json_;
  vision::RecognitionComponent::Detector detector_;
  std::string stretchFile_;
  std::shared_ptr<face::ReshapeManager> reshaper_;
  std::map<std::string, StretchEntry> config_;
  std::map<std::string, double> stretchCoefs_;
  std::vector<std::int64_t> handleIds_, deformIds_;
  std::vector<double> handleDeltas_;
  tamrixcore::TexturePtr CaptureInput_;
  std::unique_ptr<render::VirtualNode> virtual_node_;
  std::shared_ptr<vision::RecognitionComponent> recognition_;
  int preUpdateResult_ = 0;
  int updateResult_ = 0;
  bool initialized_ = false;
};

}  // namespace glimmora::facelift
