/*
 * Feeds a frame's body points to a network and keeps the pose it answers. Initialize has to run
 * first, because it makes the extractor that Estimates tests for; later calls reuse that extractor
 * and replace the output only when both input and extraction succeed.
 */
#include "pages/demos/pose3d_test.h"

#include <span>
#include <sstream>
#include <string>

#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/services/services_system.h"
#include "runtime/runtime.h"

namespace glimmora::pages::demos {

Pose3dTest::Pose3dTest(runtime::Runtime& runtime, BodyPoints points)
    : PageEntry(kPose3dTest), runtime_(runtime), points_(std::move(points)) {
  // The default source looks the detection service up at each call, so nothing is fetched from the
  // runtime until Estimates runs.
  if (!points_)
    points_ = [&runtime] { return runtime.Get<detection_sources::videodecet>().Source().GetBodyPoints(); };
  Bind("Initialize", [this]() { Initialize(); });
  Bind("Estimates", [this]() { Estimates(); });
}

void Pose3dTest::Initialize() {
  threads = runtime_.Get<corelib::IServicesSystem>().GetThreadCount();
  input = nnmodule::Mat();
  output = nnmodule::Mat();
  net = std::make_unique<nnmodule::Net>(runtime_.Get<corelib::IFileSystem>());
  net->LoadParam(kParam);
  net->LoadModel(kModel);
  extractor = net->CreateExtractor();
  extractor->SetNumThreads(threads);
}

void Pose3dTest::Estimates() {
  if (!extractor) {
    core::ERROR("pose3dtest: Estimates before Initialize");
    return;
  }
  const std::optional<std::vector<double>> points = points_();
  // Absent points count as 0 and are refused like a short list: 26 numbers fail, while 34 pass and
  // lose their last 6 below.
  const std::size_t count = points ? points->size() : 0;
  if (count < kInputSize) {
    core::ERROR("pose3dtest: the frame has " + std::to_string(count) +
                " body numbers where the network takes " + std::to_string(kInputSize) +
                ": the previous result stays");
    return;
  }
  input.Fill(std::span<const double>(points->data(), kInputSize));
  if (!extractor->Input(kInputBlob, input)) return;
  // A local result keeps the previous output whole if the extraction fails.
  nnmodule::Mat result;
  if (!extractor->Extract(kOutputBlob, result)) return;
  output = std::move(result);
  // The lifted pose, for a developer who runs the demo.
  std::ostringstream line;
  line << "pose3dtest: " << output.size() / 3 << " joints (x, y, z):";
  for (const float value : output.Values()) line << ' ' << value;
  core::LOG(line.str());
}

}  // namespace glimmora::pages::demos
