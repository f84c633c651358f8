#pragma once
// FaceBeauty: the face-beauty driver of the "FaceBeautify" layer (a service of the runtime:
// Get<FaceBeauty>()), with one strength per beauty type.
//
//   PreUpdate (frame time)   whether the frame is to be rendered: false while hidden or before
//                            Create.
//   Update (sequence, input) whether the pass rendered: true when some strength is above 0.
//   SetBeautyStrength (type, strength)  stores the strength, held to 0..1 (a value outside is
//                            logged and clamped); false (logged) for a type that is not 0 to 6.
//
// The runtime's own stand-in for the beauty library: it keeps the strengths and records the frames
// it rendered.
#include <array>
#include <cstdint>

#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::beauty {

enum class BeautyType : std::int64_t {
  HIGHLIGHT = 0,
  BRIGHT_EYE = 1,
  NASOLABIAL = 2,
  EYEBAG = 3,
  WHITEN_TEETH = 4,
  CLEAR = 5,
  WHITEN = 6,
};
inline constexpr std::size_t kBeautyTypeCount = 7;

class FaceBeauty {
 public:
  void Create(int sequence, tamrixcore::ScenePtr scene);
  void Destroy();
  void SetShow(bool show) { shown_ = show; }
  bool PreUpdate(double timespan) const;
  bool Update(int sequence, const tamrixcore::TexturePtr& input);
  bool SetBeautyStrength(std::int64_t type, double strength);

  bool Created() const { return created_; }
  double Strength(BeautyType type) const { return strengths_[static_cast<std::size_t>(type)]; }
  int RenderedFrames() const { return frames_; }
  const tamrixcore::TexturePtr& LastInput() const { return lastInput_; }

 private:
  bool created_ = false, shown_ = true;
  std::array<double, kBeautyTypeCount> strengths_{};
  int sequence_ = 0, frames_ = 0;
  tamrixcore::ScenePtr scene_;
  tamrixcore::TexturePtr lastInput_;
};

}  // namespace glimmora::beauty
