/*
 * Runs one warp module on a face quad, draws that quad over a picture and reads the result back.
 * The constructor installs the render device and loads the parameters; Draw then takes the module
 * through its set-up, draw and landmark steps and hands the finished quad to Render, which
 * supplies the camera, the target and the picture texture. Picture and displacements in a Run
 * therefore come from the same face, configuration and rates.
 */
#include "kolv_harness.h"

#include <algorithm>

#include "core/json/orvel_json.h"
#include "facelift/defined_kolv.h"
#include "facelift/newfacelift_params.h"
#include "facelift/shader_params.h"
#include "facelift/uniform_slots.h"
#include "platform/gpu/gles_program.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/node_utility.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"

namespace glimmora::facelift::testing {
namespace {

const std::string kMaterial = "docs:material/facelift_kolv.material";
constexpr std::string_view kParams = "docs:facelift/params_kolv.json";
// The grid spans -0.25 to 0.25, and the zoom scale set in Draw is 1 / 0.25 = 4, which takes its
// edges to -1 and 1.
constexpr float kGridHalf = 0.25f;

// The picture with its rows the other way round: the material samples as from a render target,
// whose first row is the bottom.
std::vector<std::uint8_t> BottomFirst(const gpu::Image& picture) {
  std::vector<std::uint8_t> rows(picture.pixels.size());
  const std::size_t stride =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.channels);
  // With three rows, row 0 of the result is row 2 of the picture and row 1 stays in place. Rows
  // are taken as packed, with no padding between them.
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(picture.at(0, picture.height - 1 - y), stride,
                rows.begin() + static_cast<std::ptrdiff_t>(y * stride));
  return rows;
}

}  // namespace

KolvHarness::KolvHarness(gpu::GlesDevice& device, int width, int height)
    : device_(device),
      engine_(runtime::Current().Get<tamrixcore::Engine>()),
      gpu_(gpu_engine::GpuRenderDevice::Install(device)),
      width_(width),
      height_(height),
      config_(LoadNewFaceLiftParams(runtime::Current().Get<core::OrvelJson>(), kParams)) {
  EXPECT_TRUE(engine_.GetFramework().SetResolution({static_cast<float>(width), static_cast<float>(height)}));
  EXPECT_TRUE(config_.tablePointer()) << "the fifteen-type parameter file loads";
}

// The engine is reset while the render device is still installed. The harness's own share in the
// device, gpu_, goes only after this body has run.
KolvHarness::~KolvHarness() {
  engine_.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}

KolvHarness::Run KolvHarness::Draw(WarpModule& module, const LandmarkList& keypoints,
                                   const gpu::Image& picture, Rates rates) {
  tamrixcore::IMaterialSystem& materials = engine_.GetMaterialSystem();
  tamrixcore::ShaderEntity& vocabulary = runtime::Current().Get<tamrixcore::ShaderEntity>();
  const auto slot = [&](std::string_view name) { return RegisterUniformSlot(materials, vocabulary, name); };
  const float aspect = static_cast<float>(height_) / static_cast<float>(width_);

  module._InitParams(defined_kolv());
  // SetParams gets a fresh record for each run, so nothing carries over from an earlier module.
  // The same record goes to _InitQuad below, which is why it has to be filled first.
  ShaderParams record = ShaderParams::WithZoomScale();
  module.SetParams(config_, record);

  // One grid cell covers about 4 x 4 pixels: a 360 x 640 picture gives 90 columns and 160 rows.
  // The division drops remainders, so a side below 4 would leave no cells.
  const int columns = width_ / 4, rows = height_ / 4;
  const render::NodeUtility::Grid grid = render::NodeUtility::TesslateGivenPart(
      columns, rows, /*flat=*/false, /*flip=*/true, {-kGridHalf, kGridHalf}, {-kGridHalf, kGridHalf});
  render::QuadNode quad;
  quad.CreateResourceSpecific(kMaterial, grid.vertices, grid.indices);
  EXPECT_TRUE(quad.render->isReady()) << kMaterial;
  maths::Matrix33 zoom(0.0f);
  zoom[0][0] = zoom[1][1] = 1.0f / kGridHalf;
  zoom[2][2] = 1.0f;
  quad.SetParameter(slot("UNIFORM_RATIOASPECT"), value::Value(maths::vector1{aspect}));
  quad.SetParameter(slot("UNIFORM_ZOOMSCALE"), value::Value(zoom));
  // The list must hold at least 78 points for these two indices.
  quad.SetParameter(slot("UNIFORM_LEFT_EYE"), value::Value(keypoints[74]));
  quad.SetParameter(slot("UNIFORM_RIGHT_EYE"), value::Value(keypoints[77]));
  module._InitQuad(quad, record);

  const FaceArgs face{keypoints, aspect, config_, rates};
  module._DrawQuad(quad, face);
  // The displacement list is sized to the landmarks before the module receives it, so each entry
  // pairs with the landmark of the same index in WarpedLandmarks.
  Run run{gpu::Image{}, DisplacementList(keypoints.size()), {}, 0};
  module._getWarpedKeyPointsDisplacement(face, run.displacement);
  run.moved = WarpedLandmarks(keypoints, run.displacement);
  run.picture = Render(quad, picture, &run.uniformVectors);
  quad.Destroy();
  return run;
}

gpu::Image KolvHarness::Render(render::QuadNode& quad, const gpu::Image& picture, int* uniformVectors) {
  tamrixcore::ShaderEntity& vocabulary = runtime::Current().Get<tamrixcore::ShaderEntity>();
  auto target = glimmora::testing::EngineTarget(width_, height_);
  render::CameraNode camera(maths::vector2(static_cast<float>(width_), static_cast<float>(height_)));
  // A view 2 x 2 units in size shows x and y from -1 to 1. The quad is put at z = -1 below,
  // between the near plane 0.1 and the far plane 10.
  camera.CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  camera.AttachRenderTarget(target);
  camera.SetSequence(5);
  camera.SetClearColor({1, 0, 1, 1});
  camera.Activate();
  quad.SetSequence(5);
  quad.SetCull(false);
  quad.SetLocalPosition(0, 0, -1);
  // The texture is declared with the harness's size while its bytes come from the picture, so the
  // picture has to be width_ x height_. The caller's quad keeps this texture, its sequence and its
  // position after the call.
  quad.render->PushMetadata(
      RegisterUniformSlot(engine_.GetMaterialSystem(), vocabulary, "TEXTURE_DIFFUSE"),
      std::make_shared<tamrixcore::TextureBufferMetadata>(
          tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
          tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR,
          maths::vector2(static_cast<float>(width_), static_cast<float>(height_)), BottomFirst(picture)));
  if (uniformVectors)
    *uniformVectors = device_.UniformVectors(gpu_->Resources().Material(*quad.render->GetMaterial(1)));
  engine_.GetFramework().Draw();
  EXPECT_TRUE(gpu_->LastFrameDrawn());
  gpu::Image output;
  // A failed read leaves the output an empty image.
  if (auto image = device_.ReadPixels(gpu_->TargetOf(*target))) output = std::move(*image);
  // Only the camera is destroyed here; the quad stays with the caller, and Draw destroys its own
  // after this returns.
  camera.Destroy();
  return output;
}

}  // namespace glimmora::facelift::testing
