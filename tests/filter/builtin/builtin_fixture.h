#pragma once
// The built-in filter packages' main scripts over the GPU chain with the Output layer (the loader's
// layer): a detection source whose faces and actions the test sets, sound players that write what
// they are asked into one list, and the picture fed to the chain (a coded image: red grows to the
// right, green upwards, so a pixel tells where in the input it came from). "ress:" is a package
// folder of the test's own.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../render/queue/gpu_chain_fixture.h"
#include "core/helpers/shared_random.h"
#include "detection/records/action_info.h"
#include "detection/records/face_info.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/newframe_callbacks.h"
#include "filter/api/script_objects.h"
#include "filter/builtin/builtin_services.h"
#include "filter/builtin/package_effect.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "render/frames/historical_frame.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/post_effect.h"
#include "runtime/runtime.h"
#include "testing/gpu_builders.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::filter::testing {

// Faces and actions as the test sets them; the new-frame callbacks held weakly, as sources do.
class SetDetection : public detection_sources::basevideodetect {
 public:
  // An owning source holds its callbacks strongly, as some sources do.
  explicit SetDetection(bool owning = false) : callbacks(owning) {}
  const detection::FaceList& GetFaces() override { return faces; }
  const detection_sources::PersonActions& GetActions() override { return actions; }
  void AddNewframeCallback(const value::FunctionPtr& func) override { callbacks.Add(func); }
  void ActiveActions(const std::vector<std::int64_t>& codes) override {
    active.insert(active.end(), codes.begin(), codes.end());
  }
  // The end of a detection update.
  void NewFrame() { callbacks.CallAll(); }

  // A face whose eye centres (landmarks 74 and 77) are at the relative points.
  void FaceWithEyes(maths::vector2 left, maths::vector2 right) {
    auto face = std::make_shared<detection::faceinfo>(maths::vector2(64.0f, 64.0f),
                                                      runtime::Current().Get<detection::FaceFrameSize>());
    face->Keypoint.assign(106, maths::vector2(0.0f, 0.0f));
    face->Keypoint[74] = left;
    face->Keypoint[77] = right;
    faces = {face};
  }
  // One person with one action of the code, its rectangle {left, top, right, bottom} and centre
  // relative; `person` from 0.
  void Action(std::size_t person, std::int64_t code, maths::vector4 rect = {-0.2f, 0.2f, 0.2f, -0.2f},
              maths::vector2 center = {0.0f, 0.0f}) {
    if (actions.size() <= person) actions.resize(person + 1);
    auto action = std::make_shared<detection::actioninfo>(maths::vector2(64.0f, 64.0f));
    action->PushActionID(code);
    action->rect = rect;
    action->center = center;
    actions[person].push_back(action);
  }

  detection::FaceList faces;
  detection_sources::PersonActions actions;
  detection_sources::NewframeCallbacks callbacks;
  std::vector<std::int64_t> active;
};

// Players that write "<n> load <path>", "<n> play <loops>" and "<n> stop" (n the player, from 1,
// in the order they were made) into `said`, with the playing flag a soundplayer keeps.
struct SaidSounds {
  std::vector<std::string> said;
  int made = 0;

  SoundMaker Maker() {
    return [this] { return std::make_unique<Player>(*this, ++made); };
  }
  std::size_t Count(const std::string& line) const {
    return static_cast<std::size_t>(std::count(said.begin(), said.end(), line));
  }

 private:
  class Player final : public FilterSound {
   public:
    Player(SaidSounds& sounds, int n) : sounds_(sounds), n_(std::to_string(n)) {}
    bool LoadSound(const std::string& path) override {
      sounds_.said.push_back(n_ + " load " + path);
      return true;
    }
    void PlaySound(std::int64_t loops) override {
      if (playing_) return;
      playing_ = true;
      sounds_.said.push_back(n_ + " play " + std::to_string(loops));
    }
    void StopSound() override {
      if (!playing_) return;
      playing_ = false;
      sounds_.said.push_back(n_ + " stop");
    }

   private:
    SaidSounds& sounds_;
    std::string n_;
    bool playing_ = false;
  };
};

class BuiltinFilterTest : public render::GpuChainTest {
 protected:
  void SetUp() override {
    GpuChainTest::SetUp();
    if (IsSkipped()) return;
    ring = std::make_unique<render::historicalframe>(*queue);
    resourcePathBefore_ = Files().GetResourcePath();
    Files().SetResourcePath(package.path().string() + "/");
  }
  void TearDown() override {
    if (ring) Files().SetResourcePath(resourcePathBefore_);
    if (ring) ring->Clear();
    ring.reset();
    GpuChainTest::TearDown();
  }

  corelib::IFileSystem& Files() { return runtime::Current().Get<corelib::IFileSystem>(); }
  BuiltinFilterServices Services() {
    return {*queue, Files(), objects, detection, random, *ring, sounds.Maker()};
  }
  value::Value Camera() { return objects.CameraObject(queue->GetCamera(render::LayerId("Output"))); }
  // A package configuration {"filter": <filter>}.
  static value::Value Config(value::TablePtr filter) {
    value::TablePtr root = value::Table::Make();
    root->rawset("filter", value::Value(std::move(filter)));
    return value::Value(root);
  }
  static value::TablePtr Table(std::initializer_list<std::pair<const char*, value::Value>> members) {
    value::TablePtr table = value::Table::Make();
    for (const auto& [key, member] : members) table->rawset(key, member);
    return table;
  }
  // The resolved path the package's sound is loaded from.
  std::string PackagePath(const std::string& relative) {
    return Files().PathAssembly("ress:" + relative).value();
  }

  // The value the effect's material holds for the parameter.
  static value::Value Parameter(const PackageEffect& effect, const char* name) {
    if (!effect.Get() || !effect.Get()->post) return {};
    const tamrixcore::MaterialPtr material = effect.Get()->post->GetMaterial(effect.MaterialPath());
    return material ? material->GetParameter(render::UniformSlot(name)) : value::Value();
  }
  static std::optional<float> Number(const PackageEffect& effect, const char* name) {
    const value::Value held = Parameter(effect, name);
    const maths::vector1* v = held.as<maths::vector1>();
    return v ? std::optional<float>(v->x) : std::nullopt;
  }
  static std::optional<maths::vector2> Pair(const PackageEffect& effect, const char* name) {
    const value::Value held = Parameter(effect, name);
    const maths::vector2* v = held.as<maths::vector2>();
    return v ? std::optional<maths::vector2>(*v) : std::nullopt;
  }
  static std::optional<maths::vector3> Triple(const PackageEffect& effect, const char* name) {
    const value::Value held = Parameter(effect, name);
    const maths::vector3* v = held.as<maths::vector3>();
    return v ? std::optional<maths::vector3>(*v) : std::nullopt;
  }

  // The coded input: pixel (x, y) of the image (row 0 at the top) has red 4x and green 4(63 - y).
  static gpu::Image Coded() {
    gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
        p[0] = static_cast<std::uint8_t>(4 * x);
        p[1] = static_cast<std::uint8_t>(4 * (kSize - 1 - y));
        p[2] = 128;
        p[3] = 255;
      }
    return image;
  }
  void ShowCoded() {
    input = Textured(Coded());
    ASSERT_TRUE(queue->Prev(input));
  }

  // The coded input's colour (red, green) at the texture coordinate (v up), and whether the pixel of
  // the image holds it within the tolerance.
  static std::array<int, 2> CodedAt(maths::vector2 uv) {
    const int x = std::clamp(static_cast<int>(std::floor(uv.x * kSize)), 0, kSize - 1);
    const int y = std::clamp(static_cast<int>(std::floor((1.0f - uv.y) * kSize)), 0, kSize - 1);
    return {4 * x, 4 * (kSize - 1 - y)};
  }
  static maths::vector2 UvOf(int x, int y) {
    return {(static_cast<float>(x) + 0.5f) / kSize, 1.0f - (static_cast<float>(y) + 0.5f) / kSize};
  }
  static ::testing::AssertionResult ShowsCoded(const gpu::Image& image, int x, int y, maths::vector2 uv,
                                               int tolerance = 6) {
    const std::array<int, 2> want = CodedAt(uv);
    const std::uint8_t* p = image.at(x, y);
    if (std::abs(p[0] - want[0]) <= tolerance && std::abs(p[1] - want[1]) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << x << ", " << y << ") (" << int{p[0]} << ", " << int{p[1]} << ") instead of ("
           << want[0] << ", " << want[1] << ")";
  }

  ScriptObjects objects;
  SetDetection detection;
  core::SharedRandom random;
  SaidSounds sounds;
  std::unique_ptr<render::historicalframe> ring;
  std::shared_ptr<render::QuadNode> input;
  glimmora::testing::TempDir package;  // "ress:" while the test runs

 private:
  std::string resourcePathBefore_;
};

}  // namespace glimmora::filter::testing
