// The avatar's lit, shadowed frame at 1280 x 720: a figure of eleven boxes (hips, chest, head, upper
// and lower arms, thighs and shins) standing on a ground box, lit as the pose-driving entry lights
// its avatar (EnvironmentConfig: new(camera, 10), ambient 0.08, the directional light along
// (1, -0.8, -1) normalised, white) and drawn with the lit material through the GPU render device:
//   - Engine: with the shadow (a 2048 x 2048 depth pass from the light, then the lit pass);
//   - EngineNoShadow: the same frame after DisableShadow (the lit pass alone);
//   - RawGles: one raw EGL/GLES program drawing the same two passes with the same material texts
//     (shadowdepth.material, litshadow.material), box and matrices.
// Each iteration waits for the GPU (glFinish); compare real time. The counter "dark" (pixels in
// shadow, and box sides turned from the light; the sky is light) shows both sides draw the same picture.
//
//   build/ci/bench/glimmora_lit_shadow_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "avatar/halvine3d/environment_config.h"
#include "avatar/halvine3d/install.h"
#include "bench_device.h"
#include "host_target.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/pipeline_system.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/render_node.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

// Draws one scene of boxes twice over, once through the engine in EngineFrame and once with plain
// GL calls in RawLitShadow. Both sides take their boxes from kFigure, their vertices from UnitBox
// and their view, light and ambient from the constants below, so a change to a value written out
// on one side alone makes the pictures differ. Each side is set up, draws one frame untimed, then
// repeats that frame in the timed loop. Afterwards the picture is read back and Dark turns it into
// a counter for comparing the two.
constexpr int kWidth = 1280, kHeight = 720;
// The view has the frame's proportions, 3.2 / 1.8 = 1280 / 720, so one world unit covers 400
// pixels both ways and boxes are not stretched.
constexpr float kViewWidth = 3.2f, kViewHeight = 1.8f, kNear = 0.1f, kFar = 20.0f;
constexpr float kDistance = 10.0f, kAmbient = 0.08f;
const maths::vector3 kEye(0.0f, 1.6f, 4.0f), kAt(0.0f, 0.9f, 0.0f), kUp(0.0f, 1.0f, 0.0f);
// The direction the light travels, about (0.615, -0.492, -0.615). Shading needs the opposite
// direction, hence the minus signs in Dark and RawLitShadow::Frame.
const maths::vector3 kShines = glm::normalize(maths::vector3(1.0f, -0.8f, -1.0f));
constexpr const char* kLit = "comm:documents/material/litshadow.material";
constexpr const char* kDepth = "comm:documents/material/shadowdepth.material";

// Half sizes, not full ones: UnitBox reaches from -1 to 1, so scaling by half gives the box its
// extent on either side of centre.
struct Box {
  maths::vector3 half, centre;
};
// The ground's top lies at y = -0.05 + 0.05 = 0, where the shins begin. They end at 0.24 + 0.24 =
// 0.48, which is also the thighs' lower end, 0.7 - 0.22.
const Box kFigure[] = {
    {{3.0f, 0.05f, 3.0f}, {0.0f, -0.05f, 0.0f}},  // ground
    {{0.16f, 0.1f, 0.1f}, {0.0f, 1.0f, 0.0f}},
    {{0.18f, 0.25f, 0.11f}, {0.0f, 1.35f, 0.0f}},  // hips, chest
    {{0.1f, 0.12f, 0.1f}, {0.0f, 1.75f, 0.0f}},    // head
    {{0.14f, 0.05f, 0.05f}, {-0.32f, 1.5f, 0.0f}},
    {{0.14f, 0.05f, 0.05f}, {0.32f, 1.5f, 0.0f}},  // upper arms
    {{0.14f, 0.04f, 0.04f}, {-0.6f, 1.5f, 0.0f}},
    {{0.14f, 0.04f, 0.04f}, {0.6f, 1.5f, 0.0f}},  // forearms
    {{0.06f, 0.22f, 0.06f}, {-0.09f, 0.7f, 0.0f}},
    {{0.06f, 0.22f, 0.06f}, {0.09f, 0.7f, 0.0f}},  // thighs
    {{0.05f, 0.24f, 0.05f}, {-0.09f, 0.24f, 0.0f}},
    {{0.05f, 0.24f, 0.05f}, {0.09f, 0.24f, 0.0f}},  // shins
};

// The unit box [-1, 1]^3 as 36 vertices: position and the face's normal, 6 floats each.
std::vector<float> UnitBox() {
  std::vector<float> data;
  // Three axes with two sides of six corners give 36 vertices, or 216 floats. The draw calls'
  // count of 36 and stride of six floats depend on this layout.
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      maths::vector3 n(0.0f);
      n[axis] = side;
      // The other two axes in cyclic order: for axis 1 (y), u is 2 (z) and v is 0 (x).
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      // Two triangles wound alike for both sides of an axis, so the faces at -1 come out clockwise
      // seen from outside. Both programs therefore draw with culling off; turning it on would drop
      // half the faces.
      const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
      for (const auto& c : corners) {
        // Starting from the normal puts the corner on its face already, as p[axis] is side; the
        // next two lines fill in the rest.
        maths::vector3 p = n;
        p[u] = c[0];
        p[v] = c[1];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
      }
    }
  return data;
}

maths::Matrix44 WorldOf(const Box& box) {
  // The scale acts first, then the move. The ground's corner (1, 1, 1) becomes (3, 0.05, 3) and
  // then (3, 0, 3). The other order would scale the centre as well.
  return glm::scale(glm::translate(maths::Matrix44(1.0f), box.centre), box.half);
}

// The pixels whose green is darker than half-way between shadowed and lit ground.
double Dark(const gpu::Image& image) {
  // Upward ground gets 0.08 + 0.492, about 0.572, and shadowed ground 0.08. Half-way is 0.326, so
  // greens below about 83 of 255 count as dark.
  const float lit = kAmbient + glm::dot(maths::vector3(0, 1, 0), -kShines);
  double dark = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) dark += image.at(x, y)[1] < 255.0f * (kAmbient + lit) / 2;
  return dark;
}

// Runs the engine's side for both engine benchmarks; shadows only decides whether DisableShadow is
// called before the first frame. Without a device it returns before the render device is
// installed, so nothing has to be uninstalled.
void EngineFrame(benchmark::State& state, bool shadows) {
  runtime::OwnedRuntime rt;
  rt->Install(avatar::halvine3d::kLibrary);
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  render::SetDefaultSceneName("glimmoraScene");
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  tamrixcore::Engine& engine = rt->Get<tamrixcore::Engine>();
  engine.GetFramework().SetResolution({kWidth, kHeight});
  {
    // The inner block makes the local holders of target, camera, environment and nodes go before
    // the engine is reset and the render device uninstalled below.
    auto target = MakeHostTarget(maths::vector2(kWidth, kHeight), {.depth = true, .synchronous = true});
    auto camera = std::make_shared<render::CameraNode>(maths::vector2(kWidth, kHeight));
    camera->CreateOrthographiProjection(kViewWidth, kViewHeight, kNear, kFar);
    camera->LookAt(kEye, kAt, kUp);
    camera->AttachRenderTarget(target);
    // The same colour as the raw lit pass clears to. Its green, 0.6 * 255 = 153, lies above Dark's
    // limit, so the sky is not counted.
    camera->SetClearColor({0.5f, 0.6f, 0.7f, 1});
    camera->Activate();
    avatar::halvine3d::EnvironmentConfig environment(camera, kDistance);
    environment.AmbientLight(maths::vector3(kAmbient));
    environment.DirectionLight(kShines, maths::vector3(1.0f));
    if (!shadows) environment.DisableShadow();
    const std::vector<float> box = UnitBox();
    std::vector<std::shared_ptr<render::RenderNode>> nodes;
    for (const Box& part : kFigure) {
      auto vertices = std::make_shared<tamrixcore::VertexStream>();
      vertices->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
      vertices->SetVertexType(tamrixcore::ATTRIBUTE_NORMAL, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
      for (std::size_t v = 0; v < box.size(); v += 6) {
        vertices->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>(&box[v], &box[v] + 3));
        // The end is written as &box[v] + 6 because for the last vertex, v = 210, it is one past
        // the final float, where box[v + 6] would index outside the vector.
        vertices->PushVertexData(tamrixcore::ATTRIBUTE_NORMAL, std::vector<float>(&box[v + 3], &box[v] + 6));
      }
      auto node = std::make_shared<render::RenderNode>();
      node->CreateResource(kLit, tamrixcore::RM_TRIANGLES, vertices);
      node->SetCull(false);
      // Position and scale here stand for the same transform that WorldOf builds for the raw
      // program.
      node->SetLocalPosition(part.centre);
      node->SetLocalScale(part.half);
      nodes.push_back(node);
    }
    const auto frame = [&] {
      engine.GetFramework().Draw();
      device->Finish();
    };
    frame();  // compiles and uploads outside the timing
    for (auto _ : state) frame();
    // Checked once after the loop, so it speaks for the last frame drawn.
    if (!gpu->LastFrameDrawn()) state.SkipWithError("the frame did not draw");
    state.counters["draws"] = static_cast<double>(gpu->LastFrameStats().draws);
    // The pixels are read while the target is still alive and after timing has ended. A failed
    // read counts a default-made image instead.
    state.counters["dark"] = Dark(device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{}));
    for (auto& node : nodes) node->Destroy();
    camera->Destroy();
  }
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}

// --- The raw program ---

class RawLitShadow {
 public:
  // Each early return leaves ready_ false, and the caller must then not call Frame. The programs,
  // array and buffer start at 0, a name that GL's delete calls ignore.
  RawLitShadow() {
    if (!context_.ready()) return;
    depthProgram_ = RawProgram(kDepth);
    litProgram_ = RawProgram(kLit);
    if (!depthProgram_ || !litProgram_) return;
    const std::vector<float> box = UnitBox();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.size() * sizeof(float)), box.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeNormal);
    // The normal starts after the three position floats, 12 bytes into each 24-byte vertex.
    glVertexAttribPointer(gpu::kAttributeNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // No array is enabled for the colour attribute, so each vertex reads this constant white. It
    // belongs to the context, not to the vertex array object.
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
    // The side is asked of the engine's pipeline rather than written as a number, so the raw map
    // follows the engine's size for this quality.
    const int side = tamrixcore::IPipelineSystem::ShadowMapSide(tamrixcore::SQ_HIGH);
    shadow_ = MakeRawTarget(side, side, true);
    glBindTexture(GL_TEXTURE_2D, shadow_.colour);
    // Nearest filtering gives the lit pass one texel's stored value; a linear blend across a
    // silhouette would give a depth that belongs to neither surface.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    target_ = MakeRawTarget(kWidth, kHeight, true);
    // The light looks at the main camera from twice the distance away, through a box of twice it.
    const maths::Matrix44 lightView =
        glm::lookAt(kEye - kShines * (2 * kDistance), kEye, maths::vector3(0, 1, 0));
    // The box spans 20 units each way and depths 0 to 40. The light stands 20 units from kEye, so
    // the main camera's position falls in the middle of the map and of its depth range.
    lightViewProjection_ =
        glm::ortho(-kDistance, kDistance, -kDistance, kDistance, 0.0f, 4 * kDistance) * lightView;
    // Halves and shifts the clip range from [-1, 1] to [0, 1], so the result serves as texture
    // coordinates and depth: kEye lands at (0.5, 0.5, 0.5).
    shadowMatrix_ =
        glm::scale(glm::translate(maths::Matrix44(1.0f), maths::vector3(0.5f)), maths::vector3(0.5f)) *
        lightViewProjection_;
    viewProjection_ =
        glm::ortho(-kViewWidth / 2, kViewWidth / 2, -kViewHeight / 2, kViewHeight / 2, kNear, kFar) *
        glm::lookAt(kEye, kAt, kUp);
    ready_ = true;
  }
  // GL deletes act on the current context, so this one is made current first; if that fails, the
  // deletes are skipped. The context itself, declared first, is destroyed last.
  ~RawLitShadow() {
    if (!context_.MakeCurrent()) return;
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(depthProgram_);
    glDeleteProgram(litProgram_);
    DeleteRawTarget(shadow_);
    DeleteRawTarget(target_);
  }
  RawLitShadow(const RawLitShadow&) = delete;
  RawLitShadow& operator=(const RawLitShadow&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(target_); }

  void Frame() {
    glBindVertexArray(vao_);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth writes must be on before the clears too, since glClear leaves the depth buffer alone
    // while the mask is off.
    glDepthMask(GL_TRUE);
    // The depth pass.
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_.framebuffer);
    glViewport(0, 0, shadow_.width, shadow_.height);
    // Texels that no box covers keep 1 in each channel, and the lit pass reads them from this
    // colour texture.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram_);
    const GLint depthMvp = glGetUniformLocation(depthProgram_, "MATRIX_MVP");
    for (const Box& part : kFigure) {
      const maths::Matrix44 mvp = lightViewProjection_ * WorldOf(part);
      glUniformMatrix4fv(depthMvp, 1, GL_FALSE, &mvp[0][0]);
      glDrawArrays(GL_TRIANGLES, 0, 36);
    }
    // The lit pass.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.5f, 0.6f, 0.7f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Must come before the uniforms below, because glUniform calls write to the program in use.
    glUseProgram(litProgram_);
    const auto at = [this](const char* name) { return glGetUniformLocation(litProgram_, name); };
    const maths::vector3 towards = -kShines;
    glUniform3f(at("SCENE_LIGHT_DIRECTION"), towards.x, towards.y, towards.z);
    glUniform3f(at("SCENE_LIGHT_COLOR"), 1, 1, 1);
    glUniform3f(at("SCENE_AMBIENT_COLOR"), kAmbient, kAmbient, kAmbient);
    glUniform4f(at("FLAT_COLOR"), 1, 1, 1, 1);
    glUniformMatrix4fv(at("SHADOW_MATRIX"), 1, GL_FALSE, &shadowMatrix_[0][0]);
    glUniform3f(at("SHADOW_ORIGIN"), kEye.x, kEye.y, kEye.z);
    glUniform1f(at("SHADOW_DISTANCE"), kDistance);
    glUniform1f(at("SHADOW_ENABLED"), 1.0f);
    glActiveTexture(GL_TEXTURE0);
    // The map can be sampled now because target_'s framebuffer has replaced the one it is attached
    // to; reading a texture while drawing into it is undefined.
    glBindTexture(GL_TEXTURE_2D, shadow_.colour);
    glUniform1i(at("SHADOW_MAP"), 0);
    const GLint mvpAt = at("MATRIX_MVP"), worldAt = at("MATRIX_WORLD");
    for (const Box& part : kFigure) {
      const maths::Matrix44 world = WorldOf(part), mvp = viewProjection_ * world;
      glUniformMatrix4fv(mvpAt, 1, GL_FALSE, &mvp[0][0]);
      glUniformMatrix4fv(worldAt, 1, GL_FALSE, &world[0][0]);
      glDrawArrays(GL_TRIANGLES, 0, 36);
    }
    glFinish();
  }

 private:
  RawGlesContext context_;  // first: current while the rest is made
  GLuint depthProgram_ = 0, litProgram_ = 0, vao_ = 0, vbo_ = 0;
  RawTarget shadow_, target_;
  maths::Matrix44 lightViewProjection_{1.0f}, shadowMatrix_{1.0f}, viewProjection_{1.0f};
  bool ready_ = false;
};

void BM_LitShadowFrame_Engine(benchmark::State& state) {
  EngineFrame(state, true);
}

void BM_LitShadowFrame_EngineNoShadow(benchmark::State& state) {
  EngineFrame(state, false);
}

void BM_LitShadowFrame_RawGles(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  rt->Install(avatar::halvine3d::kLibrary);
  // Declared after the runtime, so it is destroyed before it.
  RawLitShadow raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context or program");
    return;
  }
  raw.Frame();
  for (auto _ : state) raw.Frame();
  // Worked out rather than measured: twelve boxes in two passes make 24 draws.
  state.counters["draws"] = 2.0 * std::size(kFigure);
  state.counters["dark"] = Dark(raw.Output());
}

BENCHMARK(BM_LitShadowFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LitShadowFrame_EngineNoShadow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LitShadowFrame_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
