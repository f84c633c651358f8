#include "recorded_source_fixture.h"

#include "platform/corelib/file_system.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources::testing {

RecordedSourceTest::RecordedSourceTest() {
  render::emptyimage::Initialize(runtime::Current());
  rt->Get<corelib::IFileSystem>().SetRoot("test:", dir.path().string());
}

void RecordedSourceTest::SetUp() {
  queue.Initialize(mainCamera);
  queue.Activate("Output");
}

void RecordedSourceTest::Record(int frames, const std::string& pointText, int width, int height) {
  WriteJpegFrames(dir.path() / "palm", frames, width, height);
  dir.Write("palm/point.txt", pointText);
}

}  // namespace glimmora::detection_sources::testing
