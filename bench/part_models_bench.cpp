// The expression head's weight adjustment and part updates beside a plain C++ loop computing the
// same weights and writing the same weight arrays and transforms into the same nodes, measured side
// by side in one run (run with --benchmark_repetitions and --benchmark_enable_random_interleaving,
// and compare medians):
//
//   BM_PartModels_Frame      a head of a face with 50 blend-shape targets (corrections on five of
//                            them) and six parts (an eyelash with two targets, two eyes, lower teeth,
//                            a tongue and a stationary prop with a turn, a shift and a hide rule):
//                            the face's and the parts' AdjustWeight, then every part's UpdateModel;
//   BM_PartModels_PlainLoop  the same corrections, target arrays, rotations and positions computed
//                            in a loop and written into the same kind of nodes.
//
// Frame / PlainLoop is the figure (goal: within 1.2).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "avatar/emoji/parts/bsmodel.h"
#include "avatar/emoji/parts/eye.h"
#include "avatar/emoji/parts/face.h"
#include "avatar/emoji/parts/lowerteeth.h"
#include "avatar/emoji/parts/stationary.h"
#include "avatar/emoji/parts/tongue.h"
#include "bench_runtime.h"
#include "core/json/orvel_json.h"
#include "maths/rotations.h"
#include "maths/yaw_pitch_roll.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::emoji {
namespace {

constexpr int kTargets = 50;
constexpr int kGrid = 20;  // a face of 20 x 20 vertices
constexpr const char* kMaterial = "comm:documents/material/nl_simple.material";
// Turns degrees into radians for the rotations of the plain loop.
constexpr float kDeg = 3.14159265358979f / 180.0f;

// Builds a flat sheet in x and y that dz tilts: a vertex's z is dz * (x + y). With dz = 0.001 the
// far corner (19, 19) lies at 0.038, with dz = 0 the sheet is level. The vertex count and order
// don't depend on dz, so a target matches the base mesh vertex by vertex.
meshfile::Mesh Grid(float dz) {
  meshfile::Mesh mesh;
  std::vector<float> positions, normals;
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      positions.insert(positions.end(),
                       {x / float(kGrid) - 0.5f, y / float(kGrid) - 0.5f, dz * float(x + y)});
      normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
    }
  }
  // The last row and column start no cell, as a cell needs the neighbours at a + 1 and a + kGrid.
  // The first cell gives the triangles 0, 1, 20 and 1, 21, 20; the 19 x 19 cells give 2,166
  // indices.
  for (std::uint32_t y = 0; y + 1 < kGrid; ++y) {
    for (std::uint32_t x = 0; x + 1 < kGrid; ++x) {
      const std::uint32_t a = y * kGrid + x;
      mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + kGrid, a + 1, a + kGrid + 1, a + kGrid});
    }
  }
  mesh.streams = {{meshfile::kPosition, 3, positions}, {meshfile::kNormal, 3, normals}};
  mesh.subMeshes = {{"grid", 0, static_cast<std::uint32_t>(mesh.indices.size())}};
  // The box is worked out from the position stream, so the streams must be set first.
  mesh.bindBox = mesh.PositionBox();
  return mesh;
}

std::string Name(int i) {
  return "target" + std::to_string(i);
}

// The head's files in a folder of its own and the block's part entries.
struct Head {
  Head() {
    // The process id in the name keeps benchmark processes running at the same time out of each
    // other's files.
    folder =
        std::filesystem::temp_directory_path() / ("glimmora_part_models_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    meshfile::WriteFileBytes((folder / "grid.mesh").string(), meshfile::EncodeMesh(Grid(0.0f)), error);
    for (int i = 0; i < kTargets; ++i)
      meshfile::WriteFileBytes((folder / (Name(i) + ".mesh")).string(),
                               meshfile::EncodeMesh(Grid(0.001f * float(i + 1))), error);
  }
  ~Head() {
    // With an error code, remove_all reports a file system failure there instead of throwing out
    // of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Wraps further members into a part's entry. The extra text is given without a leading comma,
  // which is added here only when there is something to separate.
  std::string Mesh(const std::string& extra) const {
    return R"({"mesh": ")" + (folder / "grid.mesh").string() + R"(", "render": ")" + kMaterial + "\"" +
           (extra.empty() ? "" : ", " + extra) + "}";
  }
  // The text in more goes inside the blendshape object straight after the list of models, so
  // unlike the extra text of Mesh it must bring its own leading comma, as kCorrect does.
  std::string Targets(const std::string& names, const std::string& more = "") const {
    return R"("blendshape": {"path": ")" + folder.string() + R"(/", "models": )" + names + more + "}";
  }
  std::filesystem::path folder;
};

// Writes the names as a JSON array: a count of 2 gives ["target0", "target1"], and 0 gives an
// empty array.
std::string TargetList(int count) {
  std::string list = "[";
  for (int i = 0; i < count; ++i) list += (i ? ", \"" : "\"") + Name(i) + "\"";
  return list + "]";
}

// Target i weighs 0.01 * i, from 0 to 0.49, so that the targets differ; the named expressions all
// weigh 0.3.
EmojiData Record() {
  EmojiData record;
  for (int i = 0; i < kTargets; ++i) record.weights_dict[Name(i)] = 0.01f * float(i);
  for (const char* name : {"jawOpen", "jawLeft", "jawRight", "jawForward", "mouthPucker", "mouthSmile",
                           "mouthLeft", "mouthRight", "eyeBlink_L", "eyeBlink_R"})
    record.weights_dict[name] = 0.3f;
  record.lookat = {0.2f, -0.1f, 0.97f};
  return record;
}

// The queue and the main camera the parts are filed with.
struct Stage {
  // The queue and the material system are taken from the current runtime before this body runs, so
  // an OwnedRuntime must be set up before a Stage is made.
  Stage() {
    render::SetDefaultSceneName("glimmoraScene");
    camera = std::make_shared<render::CameraNode>();
    queue.Initialize(camera);
    queue.Activate("Output");
  }
  std::shared_ptr<render::CameraNode> camera;
  render::RenderQueue queue{runtime::Current()};
  tamrixcore::IMaterialSystem& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
};

const tamrixcore::BoundingBox kBox{{-1, -1, -2001}, {1, 1, -2000}};
const char* kJaw =
    R"("trans_jaw_left": {"weight": 0.1}, "trans_jaw_forward": {"weight": 0.2}, "rot_angle": {"weight": 20})";
const char* kCorrect =
    R"(, "correct": {"target0": 1.5, "target1": 2, "target2": 0.5, "jawOpen": 1.2, "mouthSmile": 3})";

void BM_PartModels_Frame(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  bench::Composed(owned);
  Stage stage;
  Head files;
  using namespace parts;
  // Returns the part with its own type, so the head stays a face while the others are stored as
  // models. The head is created first because the other parts attach to it.
  auto make = [&](auto part, const std::string& entry, model* attachTo) {
    part->CreateModel(core::LoadJsonString(value::Value(entry)), attachTo, kBox, value::Value());
    return part;
  };
  auto head = make(std::make_shared<face>(stage.queue, stage.materials),
                   files.Mesh(files.Targets(TargetList(kTargets), kCorrect)), nullptr);
  std::vector<std::shared_ptr<model>> parts = {
      make(std::make_shared<bsmodel>(stage.queue, stage.materials),
           files.Mesh(files.Targets(TargetList(2)) + R"(, "attach": ["eyeBlink_L", "eyeBlink_R"])"),
           head.get()),
      make(std::make_shared<eye>(stage.queue, stage.materials), files.Mesh(R"("dir_scale": [0.5, 0.5])"),
           head.get()),
      make(std::make_shared<eye>(stage.queue, stage.materials), files.Mesh(R"("dir_scale": [0.5, 0.5])"),
           head.get()),
      make(std::make_shared<lowerteeth>(stage.queue, stage.materials), files.Mesh(kJaw), head.get()),
      make(std::make_shared<tongue>(stage.queue, stage.materials), files.Mesh(kJaw), head.get()),
      make(std::make_shared<stationary>(stage.queue, stage.materials),
           files.Mesh(R"("rotation": {"blendshape": "jawOpen", "value": [10, 20, 30]},
          "translation": {"blendshape": "mouthSmile", "value": [0, 0.1, 0]},
          "hide": [{"blendshape": "jawLeft", "value": [0.5, 0.9]}])"),
           head.get())};
  // The timed loop reaches the parts' AdjustWeight through the head's list, so a part absent from
  // that list would make the frame cheaper than the work it stands for.
  if (head->GetAttachedModels().size() != parts.size()) state.SkipWithError("a part did not load");
  const EmojiData base = Record();
  for (auto _ : state) {
    // The weights are handed over for adjustment in place, so each frame starts from a fresh copy;
    // the plain loop pays for the same copy.
    EmojiData record = base;
    head->AdjustWeight(record.weights_dict);
    // All adjustments come before the first update, so that every part is updated from the final
    // weights.
    for (model* part : head->GetAttachedModels()) part->AdjustWeight(record.weights_dict);
    head->UpdateModel(&record, 1.0 / 30.0);
    for (const auto& part : parts) part->UpdateModel(&record, 1.0 / 30.0);
    benchmark::DoNotOptimize(record);
  }
  // The attached parts are released before the head they hang on, while the stage's queue still
  // exists.
  for (const auto& part : parts) part->Release();
  head->Release();
}
BENCHMARK(BM_PartModels_Frame);

void BM_PartModels_PlainLoop(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  bench::Composed(owned);
  Stage stage;
  Head files;
  auto shapes = [&](int count) {
    auto node = std::make_shared<render::BlendshapeNode>();
    node->CreateResource((files.folder / "grid.mesh").string(), kMaterial, {}, {}, 0, 0,
                         tamrixcore::MU_DYNAMIC);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(Name(i));
    node->AttachBlendshape(files.folder.string() + "/", names);
    return node;
  };
  auto mesh = [&] {
    auto node = std::make_shared<render::MeshNode>();
    node->CreateResource((files.folder / "grid.mesh").string(), kMaterial, {}, {}, 0, 0,
                         tamrixcore::MU_DYNAMIC);
    return node;
  };
  auto faceNode = shapes(kTargets), lash = shapes(2);
  auto left = mesh(), right = mesh(), teeth = mesh(), tongueNode = mesh(), prop = mesh();
  // The same factors as kCorrect, held as pairs so that no JSON is read in the loop.
  const std::vector<std::pair<std::string, double>> corrections = {
      {"jawOpen", 1.2}, {"mouthSmile", 3}, {"target0", 1.5}, {"target1", 2}, {"target2", 0.5}};
  // The names are built once, outside the timing, so that the loop pays for the lookups but not
  // for making strings.
  const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (int i = 0; i < kTargets; ++i) all.push_back(Name(i));
    return all;
  }();
  const maths::Quaternion faceTurn(1, 0, 0, 0);
  const EmojiData base = Record();
  std::vector<double> faceWeights(kTargets), lashWeights(2);
  bool propShown = true;
  for (auto _ : state) {
    EmojiData record = base;
    auto& w = record.weights_dict;
    // Scales the weights in place with a ceiling of 1: jawOpen goes from 0.3 to 0.36, mouthSmile
    // from 0.3 to 0.9, target1 from 0.01 to 0.02. A name that isn't in the record is passed over.
    // This must come before the weights are read below.
    for (const auto& [name, factor] : corrections) {
      auto found = w.find(name);
      if (found != w.end()) found->second = static_cast<float>(std::min(1.0, found->second * factor));
    }
    faceNode->SetLocalRotation(faceTurn);
    faceNode->SetLocalScale(maths::vector3(1.0f));
    for (int i = 0; i < kTargets; ++i)
      faceWeights[static_cast<std::size_t>(i)] = record.Weight(names[static_cast<std::size_t>(i)]);
    faceNode->UpdateBlendshape(faceWeights);
    // The lash's two targets are driven by the blink weights, in the order of the attach list in
    // the other benchmark's entry, and not by weights of the targets' own names.
    lashWeights[0] = record.Weight("eyeBlink_L");
    lashWeights[1] = record.Weight("eyeBlink_R");
    lash->UpdateBlendshape(lashWeights);
    // The factor 0.5 is the eyes' dir_scale. The look direction becomes x = 0.1 and y = -0.05, and
    // z is filled in as sqrt(0.9875), about 0.994, to give a unit vector. This needs x * x + y * y
    // to be at most 1.
    const float x = record.lookat.x * 0.5f, y = record.lookat.y * 0.5f;
    const maths::Quaternion gaze = maths::AxisToAxis({0, 0, 1}, {x, y, std::sqrt(1 - x * x - y * y)});
    left->SetLocalRotation(gaze);
    right->SetLocalRotation(gaze);
    // Left and right pull against each other; at 0.3 each they cancel and only the forward shift
    // of 0.2 * 0.3 = 0.06 is left. The factors are those of kJaw.
    const maths::vector3 jaw(-0.1f * record.Weight("jawLeft") + 0.1f * record.Weight("jawRight"), 0,
                             0.2f * record.Weight("jawForward"));
    // With the corrected jawOpen of 0.36 the pitch is 20 * 0.36 = 7.2 degrees.
    const maths::Quaternion pitch = maths::YawPitchRoll(0, 20 * record.Weight("jawOpen") * kDeg, 0);
    teeth->SetLocalPosition(jaw);
    teeth->SetLocalRotation(pitch);
    tongueNode->SetLocalPosition(jaw);
    tongueNode->SetLocalRotation(pitch);
    const float turn = record.Weight("jawOpen");
    // Yaw comes first in this call, so the entry's [10, 20, 30] appears as 20, 10, 30. At 0.36
    // these are 7.2, 3.6 and 10.8 degrees.
    prop->SetLocalRotation(maths::YawPitchRoll(20 * turn * kDeg, 10 * turn * kDeg, 30 * turn * kDeg));
    prop->SetLocalPosition(maths::vector3(0, 0.1f * record.Weight("mouthSmile"), 0));
    const float hide = record.Weight("jawLeft");
    // The hide rule has a margin at its upper end so that the prop doesn't flicker there. A shown
    // prop hides from 0.5 up to 0.9 - 0.08 = 0.82, but a hidden one stays hidden up to 0.9; at
    // 0.85 it keeps whichever state it had. The record's 0.3 lies below the range, so the prop
    // stays shown.
    propShown = !(hide >= 0.5f && hide <= 0.9f && (!propShown || hide <= 0.9f - 0.4f / 5.0f));
    benchmark::DoNotOptimize(record);
    // Nothing else uses the final state, so this keeps the compiler from dropping the rule's work.
    benchmark::DoNotOptimize(propShown);
  }
  // The casts give the list one element type, as the nodes are of two classes. They are destroyed
  // here while the stage and the runtime still exist.
  for (auto* node :
       {static_cast<render::VirtualNode*>(faceNode.get()), static_cast<render::VirtualNode*>(lash.get()),
        static_cast<render::VirtualNode*>(left.get()), static_cast<render::VirtualNode*>(right.get()),
        static_cast<render::VirtualNode*>(teeth.get()), static_cast<render::VirtualNode*>(tongueNode.get()),
        static_cast<render::VirtualNode*>(prop.get())})
    node->Destroy();
}
BENCHMARK(BM_PartModels_PlainLoop);

}  // namespace
}  // namespace glimmora::avatar::emoji
