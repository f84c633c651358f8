/*
 * Gives a test page two ways into its frame, both ending in the FrameWork a derived page supplies.
 * SyncUpdate measures a new step with the clock first, while Update runs on the step already kept
 * in lastStep. Loading a sticker restarts that clock, so the next measured step starts after the
 * load.
 */
#include "pages/tests/test_scene_page.h"

#include "feature/script_garbage.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/tests/test_camera.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene_manager.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"

namespace glimmora::pages::tests {

TestScenePage::TestScenePage(runtime::Runtime& runtime, std::string name, shell::PageSetup setup)
    : Page(runtime, std::move(name), setup),
      clock(runtime.Get<corelib::ITimerSystem>(), shell::ClockPolicy::Threshold) {}

TestScenePage::~TestScenePage() {
  // The camera is still empty when CreateCR never ran.
  if (mainCamera) mainCamera->Destroy();
}

void TestScenePage::SyncUpdate() {
  lastStep = Timespan();
  FrameWork();
}

void TestScenePage::Update() {
  FrameWork();
}

void TestScenePage::CreateCR(float nearPlane, float farPlane, const maths::vector3& position,
                             const maths::vector3& lookAt, const maths::vector3& up) {
  mainCamera = CreateMainCamera(nearPlane, farPlane, position, lookAt, up);
}

bool TestScenePage::LoadSticker(const std::string& path) {
  const bool loaded = Runtime().Get<scenefx::SceneLoader>().LoadAsSticker(path);
  clock.Initialize();
  Runtime().Get<feature::ScriptGarbage>().Collect();
  return loaded;
}

void TestScenePage::DropTestScene() {
  tamrixcore::Engine& engine = Runtime().Get<tamrixcore::Engine>();
  // The callback leaves before the scene is deleted, so the framework does not call into a page
  // whose scene is gone.
  engine.GetFramework().RemoveSynchronizeUpdateCallback(Agent(), shell::kSyncUpdate);
  if (const tamrixcore::ScenePtr scene = render::GetOrCreateScene(Runtime(), kTestScene))
    engine.GetSceneManager().DeleteScene(scene);
  // The page's own reference is dropped as well, even when the lookup found nothing.
  testScene = nullptr;
}

}  // namespace glimmora::pages::tests
