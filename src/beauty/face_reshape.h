#pragma once
// FaceReshape: the face-reshape driver of the "FaceLift" layer (a service of the runtime:
// Get<FaceReshape>()), over a reshape manager that prepares each frame's warp.
//
//   Create (sequence, scene, manager)  sets the manager's render node up at the layer's sequence
//                                      and loads the stretch parameters.
//   PreUpdate (frame time)             true when the manager prepared the frame; false with a
//                                      logged error before Create, false while hidden.
//   Update (input, sequence)           renders the reshape.
//   SetFaceReshapeStrengthWithType (type, strength)  stores the strength of that type; true.
//
// The runtime's own stand-in for the in-house face library: the manager and the driver keep what
// they are given and count the frames they prepared and rendered.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::beauty {

// The reshape manager (`ReshapeManager` of `libtolmi`).
class ReshapeManager {
 public:
  void SetRenderNode(int sequence) { sequence_ = sequence; }
  void LoadStretchParameters() { stretchLoaded_ = true; }
  // Whether the frame's warp is ready: once the render node and stretch parameters are set.
  bool PrepareFrame();

  std::optional<int> Sequence() const { return sequence_; }
  int PreparedFrames() const { return prepared_; }

 private:
  std::optional<int> sequence_;
  bool stretchLoaded_ = false;
  int prepared_ = 0;
};

class FaceReshape {
 public:
  void Create(int sequence, tamrixcore::ScenePtr scene, std::shared_ptr<ReshapeManager> manager);
  void Destroy();
  void SetShow(bool show) { shown_ = show; }
  bool PreUpdate(double timespan);
  void Update(const tamrixcore::TexturePtr& input, int sequence);
  bool SetFaceReshapeStrengthWithType(std::int64_t type, double strength);

  bool Created() const { return manager_ != nullptr; }
  const std::map<std::int64_t, double>& Strengths() const { return strengths_; }
  int RenderedFrames() const { return frames_; }
  const tamrixcore::TexturePtr& LastInput() const { return lastInput_; }

 private:
  std::shared_ptr<ReshapeManager> manager_;
  tamrixcore::ScenePtr scene_;
  bool shown_ = true;
  std::map<std::int64_t, double> strengths_;
  int frames_ = 0;
  tamrixcore::TexturePtr lastInput_;
};

}  // namespace glimmora::beauty
