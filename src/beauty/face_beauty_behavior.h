#pragma once
// FaceBeautyBehavior: face beauty in an editor-made scene, a behaviour (base OrvelBehavior) on a node
// that also carries the scene's camera. It shows four of the seven strengths and the three face
// images of the face items as members, each read from and written to the runtime's one FaceBeauty
// (which the camera entry may drive as well), and drives face beauty every frame with its node's
// camera, reading the texture published as LAST_QUEUE_TEXTURE.
//
//   Initialize (at start)  the node's camera; none: stays uninitialised. Else Create of face beauty
//                          with the camera's sequence and no scene (one more driver), the members
//                          set so far applied again, CameraInput made.
//   _OnUpdate              "[FaceBeautyBehavior] not initialized" before that; PreUpdate false:
//                          "[FaceBeautyBehavior] no need to render"; the camera gone:
//                          "[FaceBeautyBehavior] camera is nil"; else Update with the camera's
//                          sequence and CameraInput.
//   _OnDestroy             Destroy of face beauty, when this behaviour created it.
//
// A member set before the start reaches face beauty at once (its strength table exists from the
// runtime's start) and is kept, so that the Create of the start, which sets every strength to 0 and
// the paths to their defaults, does not lose it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

class FaceBeauty;

// The behaviour file scene bundles name the behaviour by.
inline constexpr const char* kFaceBeautyBehaviorPath = "comm:script/behavior/face_beauty_behavior.lua";

// Registered as "FaceBeautyBehavior" (base OrvelBehavior) with the members mask_texture_path,
// teeth_lookup_texture_path, eye_mask_texture_path (file paths, texture filter), bright_eye_strength,
// nasolabial_strength, eyebag_strength and whiten_teeth_strength (reals, 0 to 1), in this order.
class FaceBeautyBehavior : public core::DescribedBehavior<FaceBeautyBehavior> {
 public:
  explicit FaceBeautyBehavior(runtime::Runtime& runtime);  // uses the face beauty of its class's runtime

  std::string GetMaskTexturePath() const;
  void SetMaskTexturePath(const std::string& value);
  std::string GetTeethLookupTexturePath() const;
  void SetTeethLookupTexturePath(const std::string& value);
  std::string GetEyeMaskTexturePath() const;
  void SetEyeMaskTexturePath(const std::string& value);
  double GetBrightEyeStrength() const;
  void SetBrightEyeStrength(double strength);
  double GetNasolabialStrength() const;
  void SetNasolabialStrength(double strength);
  double GetEyeBagStrength() const;
  void SetEyeBagStrength(double strength);
  double GetWhitenTeethStrength() const;
  void SetWhitenTeethStrength(double strength);

  void Initialize();
  bool Initialized() const { return initialized; }

  tamrixcore::TexturePtr CameraInput;
  bool initialized = false;

 protected:
  void _OnAwake() override {}
  void _OnStart() override { Initialize(); }
  void _OnUpdate(double frameTime) override;
  void _OnDestroy() override;

 private:
  FaceBeauty& Beauty() const { return beauty_; }
  std::shared_ptr<tamrixcore::CameraComponent> Camera() const;
  double Strength(std::int64_t type) const;
  void SetStrength(std::int64_t type, double strength);
  void ApplyStored();

  FaceBeauty& beauty_;
  std::map<std::int64_t, double> strengths_;
  std::optional<std::string> mask_, teeth_, eye_;
};

// Describes the script class of FaceBeautyBehavior in the runtime's class table (when its library installs).
void DescribeFaceBeautyBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes);

// Registers the behaviour file (kFaceBeautyBehaviorPath): a script component stored with it makes the
// behaviour when its scene bundle is read.
void RegisterFaceBeautyBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
