#pragma once
// TestScenePage: what the two test pages (main_test.h, main_test_metal.h) share over the shell's page.
// Both draw in the scene "test", stepped by a fixed kSceneStep in their frame work, see it through the
// main camera CreateCR makes, and measure their frames with the threshold clock:
//   SyncUpdate  the clock's step (Timespan) kept in lastStep, then the page's frame work;
//   Update      the frame work again with the step kept;
//   CreateCR    the main camera (CreateMainCamera), replacing the one held;
//   Timespan    the clock's step.
// The page binds them with BindSceneOperations under its own operation enum, so that each keeps its
// flags; the main camera leaves the scene with the page.
#include <memory>
#include <string>

#include "feature/host_entry_table.h"
#include "maths/maths.h"
#include "pages/shell/frame_clock.h"
#include "pages/shell/page.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::tests {

class TestScenePage : public shell::Page {
 public:
  static constexpr double kSceneStep = 0.1;  // the test scene's fixed step
  // The camera both pages make at Initialize: near 0.01 and far 20, from the origin towards -z, up y.
  static constexpr float kNear = 0.01f;
  static constexpr float kFar = 20.0f;
  static constexpr maths::vector3 kOrigin{0, 0, 0}, kAhead{0, 0, -1}, kUp{0, 1, 0};

  ~TestScenePage() override;

  void SyncUpdate();
  void Update();
  void CreateCR(float nearPlane, float farPlane, const maths::vector3& position, const maths::vector3& lookAt,
                const maths::vector3& up);
  double Timespan() { return clock.Step(); }

  tamrixcore::ScenePtr testScene;
  std::shared_ptr<render::CameraNode> mainCamera;
  shell::FrameClock clock;
  double lastStep = 0;  // Update's step before any SyncUpdate: nothing has moved yet

 protected:
  TestScenePage(runtime::Runtime& runtime, std::string name, shell::PageSetup setup = {});

  template <feature::PageOperation E>
  void BindSceneOperations() {
    Bind(E::SyncUpdate, [this] { SyncUpdate(); });
    Bind(E::Update, [this] { Update(); });
    Bind(E::CreateCR,
         [this](float nearPlane, float farPlane, const maths::vector3& position, const maths::vector3& lookAt,
                const maths::vector3& up) { CreateCR(nearPlane, farPlane, position, lookAt, up); });
    Bind(E::Timespan, [this] { return Timespan(); });
  }

  // The sticker scene of a package through the scene loader's LoadAsSticker, then the clock restarted
  // (the first step after it does not span the load) and a full collection; the loader's answer.
  bool LoadSticker(const std::string& path);
  // The end of Exit's scene work: "SyncUpdate" leaves the framework and the scene "test" as it stands
  // now (by name) is deleted.
  void DropTestScene();

 private:
  virtual void FrameWork() = 0;
};

}  // namespace glimmora::pages::tests
