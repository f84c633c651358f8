// Each function of the GPU lens library against its processor-side twin at chosen points: the scale
// warp, the triangle warp, the push lens and the eye and mouth lenses, read back from a probe
// material at about 1e-4 of the relative coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "facelift/ellipse_len.h"
#include "facelift/len.h"
#include "facelift/utils.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// Evaluates 16 probes twice and compares the answers. The processor side calls the lens and warp
// functions directly, while the GPU side draws the probe material into a 16 by 1 target, one pixel
// per probe, and Decode turns its bytes back into coordinates. Both sides must be fed the same
// numbers, so a value changed among the constants has to be changed in the pass parameters
// wherever it is written out again there.
const std::string kProbe = std::string(GLIMMORA_TEST_DATA) + "/facelift/lens_probe.material";
constexpr int kProbes = 16;
// The value travels to the material as a float in the third component of each probe point, so the
// order of the names is part of the agreement with it.
enum Kind { kScale, kTriangle, kPush, kEye, kMouth };

struct Probe {
  Point at;
  Kind kind;
};

// Joins a coarse and a fine byte into a value from -2 upwards: bytes 0, 0 give -2 and 255, 0 give
// 2. One step of the fine byte is 4 / 65025, about 6.2e-5, so the 1.5e-4 tolerance below is a
// little over two steps. Zero has no exact code; 127, 127 gives about -3e-5.
float Decode(const std::uint8_t* bytes) {
  return (static_cast<float>(bytes[0]) + static_cast<float>(bytes[1]) / 255.0f) / 255.0f * 4.0f - 2.0f;
}

value::TablePtr Pair(double a, double b) {
  return value::Table::List({value::Num(a), value::Num(b)});
}

TEST(LensLibrary, EveryFunctionAgreesWithTheLandmarkSide) {
  gpu::GlesDevice* device = glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the lens library's values are");
  // Through the engine's device, whose paths resolve through the core file service (docs: too).
  struct Installed {
    // Tied to scope because a failing ASSERT returns from the test at once; the destructor
    // uninstalls the device on that path as well.
    explicit Installed(gpu::GlesDevice& device) { gpu_engine::GpuRenderDevice::Install(device); }
    ~Installed() { gpu_engine::GpuRenderDevice::Uninstall(); }
  } installed(*device);
  const float aspect = 1.6f;
  const Point center(0.1f, -0.05f);
  const float radius = 0.3f, ratio = 0.7f;
  const utils::Triangle origin{Point(-0.5f, -0.5f), Point(0.4f, -0.3f), Point(0.0f, 0.6f)};
  const utils::Triangle target{Point(-0.4f, -0.6f), Point(0.5f, -0.2f), Point(0.1f, 0.5f)};
  const Point src(0.05f, 0.1f), dst(0.35f, 0.02f), facedir(0.8f, 0.6f);
  const float coef = 0.8f;
  // The three factors are repeated in LEN_PARAMS, and the pairs of the two ellipse lenses in
  // ELLIPSE_PARAMS; they must stay equal.
  Len push(0, 1, 0.2f, 0.05f, 0.9f);
  push.InitParams(src, dst, facedir, coef, aspect);
  const Point top(0.0f, 0.12f), bottom(0.02f, 0.0f), left(-0.12f, 0.05f), right(0.14f, 0.07f);
  EllipseLen eye({72, 73, 55, 52}, Pair(0.4, 1.2), Pair(0.9, 0.45));
  eye.InitEyeParams(top, bottom, left, right, facedir, coef, aspect);
  // Uses the same four points as the eye, but its set-up takes the extra height 0.01 in place of
  // the aspect ratio, which is sent as ELLIPSE_DYADD.
  EllipseLen mouth({87, 93, 84, 90}, Pair(0.4, 1.2), Pair(0.9, 0.45));
  mouth.InitMouthParams(top, bottom, left, right, facedir, coef, 0.01f);

  // Includes the special spots: the scale warp's centre, the push lens's source, and (0.9, 0.9),
  // which lies outside both triangles.
  const Probe probes[kProbes] = {
      {{0.15f, -0.02f}, kScale}, {{-0.1f, 0.1f}, kScale},   {{0.5f, 0.3f}, kScale},
      {{0.1f, -0.05f}, kScale},  {{0.0f, 0.0f}, kTriangle}, {{0.3f, -0.28f}, kTriangle},
      {{0.9f, 0.9f}, kTriangle}, {{0.08f, 0.12f}, kPush},   {{0.05f, 0.1f}, kPush},
      {{0.25f, 0.05f}, kPush},   {{0.7f, 0.1f}, kPush},     {{0.03f, 0.05f}, kEye},
      {{0.12f, 0.1f}, kEye},     {{-0.15f, 0.02f}, kEye},   {{0.03f, 0.07f}, kMouth},
      {{0.16f, 0.08f}, kMouth},
  };
  // The kinds answer differently: scale and triangle give the warped position, the three lenses a
  // displacement. The final return is not reached for the listed kinds.
  auto expected = [&](const Probe& probe) -> Point {
    switch (probe.kind) {
      case kScale:
        return utils::ScaleWarp(probe.at, center, radius, ratio, aspect).point;
      case kTriangle:
        return utils::warpByTriangle(origin, target, probe.at);
      case kPush:
        return push.TransformWarp(probe.at, aspect).displacement;
      case kEye:
        return eye.WarpObliqueEllipseScale(probe.at, aspect).displacement;
      case kMouth:
        return mouth.WarpObliqueEllipseScale(probe.at, aspect).displacement;
    }
    return {};
  };

  const gpu::MaterialHandle material = device->CreateMaterialFromFile(kProbe);
  ASSERT_TRUE(material);
  maths::vector4array points;
  for (const Probe& probe : probes)
    points.PushBack(maths::vector4(probe.at, static_cast<float>(probe.kind), 0.0f));
  auto array = [](std::initializer_list<maths::vector4> items) {
    return std::make_shared<const maths::AnyVectorArray>(maths::vector4array(items));
  };
  gpu::FullScreenPass pass;
  pass.material = material;
  pass.target = glimmora::testing::MakeTarget(*device, kProbes, 1);
  pass.parameters = {
      {"PROBE_POINTS", std::make_shared<const maths::AnyVectorArray>(points)},
      {"UNIFORM_RATIOASPECT", aspect},
      {"SCALE_PARAMS", maths::vector4(center, radius, ratio)},
      {"TRIANGLE_ORIGIN", array({maths::vector4(origin[0], origin[1]), maths::vector4(origin[2], 0, 0)})},
      {"TRIANGLE_TARGET", array({maths::vector4(target[0], target[1]), maths::vector4(target[2], 0, 0)})},
      {"LEN_POINTS", maths::vector4(src, dst)},
      {"LEN_PARAMS", maths::vector4(0.2f, 0.05f, 0.9f, 0.0f)},
      {"PROBE_FACEDIR", facedir},
      {"PROBE_COEF", coef},
      {"ELLIPSE_POINTS", array({maths::vector4(top, bottom), maths::vector4(left, right)})},
      {"ELLIPSE_PARAMS", maths::vector4(0.4f, 1.2f, 0.9f, 0.45f)},
      {"ELLIPSE_DYADD", 0.01f},
  };
  ASSERT_TRUE(device->DrawFullScreen(pass));
  auto image = device->ReadPixels(pass.target);
  ASSERT_TRUE(image);
  int moving = 0;
  for (int i = 0; i < kProbes; ++i) {
    const Point want = expected(probes[i]);
    // The first two bytes of the pixel carry x, the next two y.
    const Point got(Decode(image->at(i, 0)), Decode(image->at(i, 0) + 2));
    EXPECT_NEAR(got.x, want.x, 1.5e-4f) << "probe " << i;
    EXPECT_NEAR(got.y, want.y, 1.5e-4f) << "probe " << i;
    // A position counts as moved by its distance from the probe, a displacement by its own length.
    // The 1e-3 threshold is well above the comparison tolerance, so decoding error can't pass for
    // movement.
    const bool displaces = probes[i].kind != kScale && probes[i].kind != kTriangle;
    if ((displaces && std::hypot(want.x, want.y) > 1e-3f) ||
        (!displaces && std::hypot(want.x - probes[i].at.x, want.y - probes[i].at.y) > 1e-3f))
      ++moving;
  }
  EXPECT_GE(moving, 9) << "most probes lie where the functions move something";
  device->DestroyMaterial(material);
  device->DestroyRenderTarget(pass.target);
}

}  // namespace
}  // namespace glimmora::facelift
