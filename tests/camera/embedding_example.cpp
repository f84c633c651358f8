// The embedding example of the README, compiled and run by host_api_test.cpp. Keep the two equal:
// the test compares this block with the README's.
// --- example ---
#include <glimmora/glimmora.h>

// One camera page: the host's output frame buffer and texture, and its camera texture.
int RunCameraPage(std::int64_t fbo, std::int64_t outputTexture, std::int64_t cameraTexture) {
  glimmora::Glimmora effects({.platform = glimmora::HostPlatform::Android});
  if (!effects.Initialize()) return 1;
  effects.AttachRenderTarget(fbo, outputTexture);
  effects.SetStrengthForFilter(0.8);
  for (int frame = 0; frame < 3; ++frame) {
    effects.SetVideoTexture(1280, 720, cameraTexture, /*pixel format*/ 0);
    effects.Frame();
  }
  effects.OnRecordStart();
  effects.Exec("SetStrengthForFilter(0.5)");  // a host entry written as text
  const auto flags = effects.Call("GetTriggerFlags");
  effects.OnRecordStop();
  effects.Exit();
  return flags ? 0 : 1;
}
// --- end ---
