#pragma once
// The face reshape the reshape entries drive on the "FaceLift" layer (shared with the face lift).
//
//   Create (sequence, scene)           sets the reshape up at the layer camera's sequence in the scene.
//   PreUpdate (frame time)             true when the reshape is ready to draw this frame.
//   Update (input, sequence)           draws the reshaped input at the sequence.
//   SetFaceReshapeStrengthWithType (type, strength)  the strength of one type; true.
//   SetShow (show), Destroy ()
//
// FaceReshapeDriver is what the entries call; the runtime's driver is held by its service
// FaceReshapeDrivers. Until the face-lift library puts its reshape bridge in place
// (FaceReshapeDrivers::Replace), it holds a FaceReshapeStandIn: it keeps the strengths it was given
// and counts the frames it was asked to draw, so the reshape's state shows to its callers.
#include <cstdint>
#include <map>
#include <memory>

#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::beauty {

class FaceReshapeDriver {
 public:
  FaceReshapeDriver() = default;
  FaceReshapeDriver(const FaceReshapeDriver&) = delete;
  FaceReshapeDriver& operator=(const FaceReshapeDriver&) = delete;
  virtual ~FaceReshapeDriver() = default;

  virtual void Create(int sequence, tamrixcore::ScenePtr scene) = 0;
  virtual void Destroy() = 0;
  virtual void SetShow(bool show) = 0;
  virtual bool PreUpdate(double timespan) = 0;
  virtual void Update(const tamrixcore::TexturePtr& input, int sequence) = 0;
  virtual bool SetFaceReshapeStrengthWithType(std::int64_t type, double strength) = 0;
};

class FaceReshapeStandIn final : public FaceReshapeDriver {
 public:
  void Create(int sequence, tamrixcore::ScenePtr scene) override;
  void Destroy() override { created_ = false; }
  void SetShow(bool show) override { shown_ = show; }
  // Ready while created and shown.
  bool PreUpdate(double timespan) override;
  void Update(const tamrixcore::TexturePtr& input, int sequence) override;
  bool SetFaceReshapeStrengthWithType(std::int64_t type, double strength) override;

  bool Created() const { return created_; }
  const std::map<std::int64_t, double>& Strengths() const { return strengths_; }
  int RenderedFrames() const { return frames_; }

 private:
  bool created_ = false;
  bool shown_ = true;
  std::map<std::int64_t, double> strengths_;
  int frames_ = 0;
};

// The face reshape of a runtime (a service: Get<FaceReshapeDrivers>()).
class FaceReshapeDrivers {
 public:
  FaceReshapeDrivers() : driver_(std::make_unique<FaceReshapeStandIn>()) {}
  FaceReshapeDriver& Driver() { return *driver_; }
  // Puts a driver in the stand-in's place (set up before the entries create one).
  void Replace(std::unique_ptr<FaceReshapeDriver> driver) { driver_ = std::move(driver); }

 private:
  std::unique_ptr<FaceReshapeDriver> driver_;
};

}  // namespace glimmora::beauty
