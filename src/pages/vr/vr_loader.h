#pragma once
// VRLoader: what the VR player asks of the scene loader (scenefx::SceneLoader), as one seam: the
// runtime's loader serves it (RuntimeVRLoader), a test may hand another.
//
// ProfiledVRUpdate: a scoped decorator over a loader: while it lives, UpdateVRScene of the loader it
// wraps runs inside the profiler scope "SceneLoader:UpdateVRScene" (core::ProfileScope, so only when
// the profiler flag is set as it is made); every other operation passes through unchanged. The page
// that makes it uses it in place of the loader it wraps, and drops it when it ends.
#include <memory>
#include <string>

#include "value/function.h"

namespace glimmora::scenefx {
class SceneLoader;
}

namespace glimmora::pages::vr {

inline constexpr const char* kUpdateVRSceneScope = "SceneLoader:UpdateVRScene";

class VRLoader {
 public:
  virtual ~VRLoader() = default;
  virtual void Initialize() = 0;
  // The package JSON file's VR scene, the one held before released first; true also without a scene.
  virtual bool LoadVRScene(const std::string& path) = 0;
  virtual void UpdateVRScene(double step) = 0;
  virtual bool ReleaseVRScene() = 0;
  virtual void ReleaseAllResource() = 0;
};

class RuntimeVRLoader final : public VRLoader {
 public:
  explicit RuntimeVRLoader(scenefx::SceneLoader& loader) : loader_(loader) {}
  void Initialize() override;
  bool LoadVRScene(const std::string& path) override;
  void UpdateVRScene(double step) override;
  bool ReleaseVRScene() override;
  void ReleaseAllResource() override;

 private:
  scenefx::SceneLoader& loader_;
};

class ProfiledVRUpdate final : public VRLoader {
 public:
  // Reads the profiler flag of the current runtime.
  explicit ProfiledVRUpdate(VRLoader& inner);
  void Initialize() override { inner_.Initialize(); }
  bool LoadVRScene(const std::string& path) override { return inner_.LoadVRScene(path); }
  void UpdateVRScene(double step) override;
  bool ReleaseVRScene() override { return inner_.ReleaseVRScene(); }
  void ReleaseAllResource() override { inner_.ReleaseAllResource(); }

 private:
  VRLoader& inner_;
  value::FunctionPtr update_;
};

}  // namespace glimmora::pages::vr
