#pragma once
// pose3dtest: the 3D pose demo, which a test host loads by module name ("assets/script/pose3dtest",
// or "pose3dtest"): the current frame's body points fed to a network that lifts them to a 3D pose.
// Its operations (answering nothing):
//   Initialize  reads the worker thread count of the core service system, makes the input and output
//               matrices and the network, loads kParam and kModel into it, and makes its extractor with
//               that many threads;
//   Estimates   the frame's body points (the detection source's GetBodyPoints: x and y of each point)
//               as the input of blob kInputBlob, then blob kOutputBlob extracted into a new result that
//               replaces the output, logged as "pose3dtest: 16 joints (x, y, z): " and its numbers.
//               Points that do not fill the network's input (fewer numbers than it holds, or none)
//               are refused with one logged error and the previous result stays; more than it holds
//               are cut to its size.
// The network files are a demonstration network of tools/authoring/pose_network.py (28 numbers in,
// 48 out), not a trained pose model.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "feature/page_entry.h"
#include "platform/nnmodule/net.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::demos {

inline constexpr const char* kPose3dTest = "assets/script/pose3dtest";
inline constexpr const char* kPose3dTestShort = "pose3dtest";

class Pose3dTest : public feature::PageEntry {
 public:
  static constexpr const char* kParam = "docs:ncnn/ncnn.proto";
  static constexpr const char* kModel = "docs:ncnn/ncnn.bin";
  static constexpr const char* kInputBlob = "inputs/enc_in";
  static constexpr const char* kOutputBlob = "linear_model/add_1";
  static constexpr std::size_t kInputSize = 28;

  // Where the body points come from: the runtime's detection source unless given.
  using BodyPoints = std::function<std::optional<std::vector<double>>()>;
  explicit Pose3dTest(runtime::Runtime& runtime, BodyPoints points = {});

  void Initialize();
  void Estimates();

  nnmodule::Mat input;
  nnmodule::Mat output;
  std::unique_ptr<nnmodule::Net> net;
  std::optional<nnmodule::Extractor> extractor;
  int threads = 0;

 private:
  runtime::Runtime& runtime_;
  BodyPoints points_;
};

}  // namespace glimmora::pages::demos
