#include "source_fixture.h"

#include "detection/segment/faceseg.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources::testing {

NumberList RawFace(float x0, float y0, maths::vector3 angles) {
  NumberList raw;
  for (int k = 0; k < 106; ++k) raw.insert(raw.end(), {x0 + k, y0 + 2.0 * k});
  raw.insert(raw.end(), {angles.x, angles.y, angles.z});
  return raw;
}

NumberList ExtraFace(float x0, float y0) {
  NumberList extra;
  for (int k = 0; k < 134; ++k) extra.insert(extra.end(), {x0 + k, y0 + k});
  return extra;
}

NumberList Concat(const std::vector<NumberList>& lists) {
  NumberList all;
  for (const NumberList& list : lists) all.insert(all.end(), list.begin(), list.end());
  return all;
}

SourceTest::SourceTest() {
  render::SetDefaultSceneName("glimmoraScene");
  render::SetSceneProvider(*rt, {});
  rt->Get<host::BridgeModule>().Register(bridge);
  mainCamera = std::make_shared<render::CameraNode>();
  mainCamera->SetName("MainCamera");
  mainCamera->CreateRealCameraProjection(0.01f, 20.0f);
  mainCamera->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f),
                     maths::vector3(0.0f, 1.0f, 0.0f));
  mainCamera->Recalculate();
}

SourceTest::~SourceTest() {
  source.reset();
}

androidvideodetect& SourceTest::StartDevice(bool inEngine) {
  if (!queue.Initialized()) {
    queue.Initialize(mainCamera);
    queue.Activate("Output");
  }
  FlagScope product("APP_QAM_ORVEL", inEngine);
  rt->Get<faceseg>().RegisterAllSeg();
  source = std::make_unique<androidvideodetect>(*rt, &queue);
  source->Initialize("test:palm/", "output%04d.jpg", "point.txt");
  return *source;
}

void SourceTest::GiveTexture(tamrixcore::PixelFormat format) {
  runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetDevice(std::make_shared<OpenGLLikeDevice>());
  source->SetTexture(FrameSize(720, 1280), 7u, format);
}

}  // namespace glimmora::detection_sources::testing
