// What hair colour in an editor scene costs a 1280x720 frame, measured two ways in one run (run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_HairColourScene_Engine   the behaviour's late update (the hair box pass placed over the box
//                               turned by a roll of 15 degrees, the default-mode child shown with its
//                               parameters), the frame drawn by the engine (the pass into its 360 x 640
//                               target, the child quad over the picture into the host's target) and read
//                               back;
//   BM_HairColourScene_RawGles  the same two draws by a raw EGL/GLES program of its own, with the same
//                               shaders (assembled from the same material files), targets and values.
//
// Engine / raw is the runtime's cost over the GPU work. Each reports the mean of its last picture's
// channels ("mean"), which both frames share when they draw the same.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "beauty/haircolor/hair_box_geometry.h"
#include "beauty/haircolor/haircolor_behavior.h"
#include "bench_device.h"
#include "bench_runtime.h"
#include "core/behavior/behavior_loader.h"
#include "host_target.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/transform_component.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {
namespace {

// Draws a synthetic frame with tinted hair through a scene and its behaviour, and again through
// plain GLES calls, and times both. The engine side builds a camera, a node with mask, box and
// roll, and two child quads; then each frame runs the behaviour, draws and reads back. The raw
// side works out the same turned box with the shared geometry functions, draws it into the small
// target and samples that in the full-view draw. Inputs, the box and the roll are shared, while
// the shader values are written out in the raw program and have to match what the behaviour sets,
// or the two means part.
constexpr int kWidth = 1280, kHeight = 720, kBoxWidth = 360, kBoxHeight = 640;
// Reaches the engine through the face table and the raw program through calculateRotateBbox, so
// changing it here turns both boxes.
constexpr double kRoll = 15;
const maths::vector4 kBox(440, 60, 400, 300);  // mask pixels (the mask is the frame's size)

// Averages red, green and blue and skips alpha; for a full frame it divides by 921,600 * 3 =
// 2,764,800 channels. An empty picture gives 0.
double MeanOf(const std::vector<std::uint8_t>& pixels) {
  double sum = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
  return pixels.empty() ? 0 : sum / (pixels.size() / 4 * 3);
}

// The picture (a gradient), the hair mask (an oval band over the top of a head) and the colour
// texture (a gradient of its own), all top row first.
struct Inputs {
  std::vector<std::uint8_t> picture, mask, colour;
  // mask copies its size from picture, which is declared first and therefore already built.
  Inputs() : picture(std::size_t{kWidth} * kHeight * 4), mask(picture.size()), colour(64 * 64 * 4) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t* p = &picture[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
        p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
        p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        p[3] = 255;
        const float dx = (x - kWidth / 2.0f) / 260.0f, dy = (y - kHeight / 2.0f) / 300.0f;
        // Squared distance from the centre, scaled so that 1 is the edge of the oval. A pixel
        // counts as hair near that edge, or anywhere inside it when it is high enough: (640, 100)
        // has r = 0.75 and is set, while (640, 360) has r = 0 and is not. The value goes into all
        // four channels, so the shader may read any of them.
        const float r = dx * dx + dy * dy;
        const std::uint8_t m = (r < 1.0f && (r > 0.55f || dy < -0.45f)) ? 255 : 0;
        std::fill_n(&mask[(static_cast<std::size_t>(y) * kWidth + x) * 4], 4, m);
      }
    // Red grows along the row and blue down the rows, in steps of 4 up to 252. Texel 200 is column
    // 8 of row 3 and gets red 32 and blue 12, so a turned or mirrored box would show in the
    // picture.
    for (int i = 0; i < 64 * 64; ++i) {
      colour[i * 4 + 0] = static_cast<std::uint8_t>(i % 64 * 4);
      colour[i * 4 + 1] = 60;
      colour[i * 4 + 2] = static_cast<std::uint8_t>(i / 64 * 4);
      colour[i * 4 + 3] = 255;
    }
  }
};

// The pixels arrive as a copy and are moved on into the metadata. The job type has to be set
// before CreateResource for the creation to follow it.
tamrixcore::TexturePtr Texture(int w, int h, std::vector<std::uint8_t> pixels) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(w, h), std::move(pixels)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Builds the nested result the recognition component is given: the cvFace entry holds a list with
// one face, and that face has 240 numbers, zero except for the roll at index 221. Keys count from
// 1.
value::Value FaceWithRoll(double roll) {
  value::TablePtr face = value::Table::Make();
  for (int i = 1; i <= 240; ++i) face->rawset(value::Int(i), value::Num(i == 221 ? roll : 0.0));
  value::TablePtr faces = value::Table::Make(), result = value::Table::Make();
  faces->rawset(value::Int(1), value::Value(face));
  result->rawset(value::Int(vision::RecognitionComponent::cvFace), value::Value(faces));
  return value::Value(result);
}

// The list counts from 1 and the vector from 0, so key 1 holds 440 and key 4 holds 300.
value::Value BoxResult() {
  value::TablePtr list = value::Table::Make();
  for (int i = 0; i < 4; ++i) list->rawset(value::Int(i + 1), value::Num(kBox[i]));
  return value::Value(list);
}

// --- The engine's frame ---

void BM_HairColourScene_Engine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  // Swallows log output, so printing is not timed with the frames.
  rt->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
  gpu::GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  auto& engine = rt->Get<tamrixcore::Engine>();
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  engine.GetFramework().SetResolution({kWidth, kHeight});
  // The name is set before GetDefaultScene is called, so the lookup below uses it.
  render::SetDefaultSceneName("glimmoraScene");
  const Inputs inputs;
  {
    const tamrixcore::ScenePtr scene = render::GetDefaultScene();
    const maths::vector2 size(kWidth, kHeight);
    auto host = glimmora::bench::MakeHostTarget(size, {.synchronous = true});
    // The scene's camera: orthographic over [-1, 1], its own layer and sequence only.
    tamrixcore::NodePtr cameraNode = scene->CreateNode(tamrixcore::CT_NODE);
    cameraNode->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto camera = std::static_pointer_cast<tamrixcore::CameraComponent>(
        cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
    // From z = 1, with the near plane at 0.1 and the far one at 10, geometry at z = 0 lies one
    // unit away and inside the view.
    camera->SetPosition({0, 0, 1});
    camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    camera->SetSequenceCulling(true);
    camera->SetLayerMask(tamrixcore::MC_MASK_DEFAULT_LAYER);
    // The camera draws into the same host target that the frame reads back; without it the
    // read-back would not see this scene.
    camera->AttachRenderTarget(host);
    camera->Activate();

    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    auto segment =
        std::dynamic_pointer_cast<vision::SegmentComponent>(node->CreateComponent(vision::CT_SEGMENT));
    segment->SetMask(Texture(kWidth, kHeight, inputs.mask));
    // The same four numbers that WriteBox passes to AxisAlignedCorners.
    segment->SetData("mlDataResult", BoxResult());
    auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
        node->CreateComponent(vision::CT_CV_RECOGNITION));
    recognition->SetResult(FaceWithRoll(kRoll));
    const tamrixcore::TexturePtr picture = Texture(kWidth, kHeight, inputs.picture);
    // Both children are built with the picture as their diffuse texture. They are attached to the
    // node before the behaviour receives it, so Awake already finds the complete tree.
    for (const auto& [name, material] :
         {std::pair{"render_kuai", kHairKuaiMaterial}, std::pair{"render_base", kHairBaseMaterial}}) {
      tamrixcore::NodePtr child = scene->CreateNode(tamrixcore::CT_NODE);
      child->SetName(name);
      node->AttachNode(child);
      child->CreateComponent(tamrixcore::CT_TRANSFORM);
      auto render = std::static_pointer_cast<tamrixcore::RenderComponent>(
          child->CreateComponent(tamrixcore::CT_RENDER));
      render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(material));
      render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
      render->CreateResource();
      render->SetParameter("TEXTURE_DIFFUSE", value::Value(picture));
    }
    auto behavior = std::dynamic_pointer_cast<HairColorBehavior>(core::LoadBehavior(kHairColorBehaviorPath));
    // The node is stored first, because Awake runs right after and has nothing else here to work
    // from. The colour texture follows Awake but comes before the first LateUpdate.
    behavior->rawset("Node", value::Value(node));
    behavior->Awake();
    behavior->color_tex = Texture(64, 64, inputs.colour);
    gpu::Image image;
    const auto frame = [&] {
      // LateUpdate runs before Draw, so the pass placement and child parameters it sets belong to
      // the frame drawn and read back in the same call.
      behavior->LateUpdate(0.03);
      engine.GetFramework().Draw();
      if (!device->ReadPixelsInto(gpu->TargetOf(*host), image)) state.SkipWithError("read-back failed");
    };
    frame();  // materials compiled, textures uploaded
    for (auto _ : state) {
      frame();
      benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["mean"] = MeanOf(image.pixels);
    // The behaviour goes first, while the node it was given still exists; then the nodes are
    // deleted from the scene.
    behavior->Destroy();
    scene->DeleteNode(node);
    scene->DeleteNode(cameraNode);
  }
  // By now the block has released its shared pointers, and the render device is uninstalled last,
  // after the engine has been reset.
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}
BENCHMARK(BM_HairColourScene_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The raw program ---

class RawHairColourFrame {
 public:
  // Expects a current context, since it compiles programs and creates textures, targets and
  // buffers. Frame reuses them all and creates none.
  explicit RawHairColourFrame(const Inputs& inputs) {
    box_ = bench::RawProgram(kHairBoxMaterial);
    kuai_ = bench::RawProgram(kHairKuaiMaterial);
    // False if either program id is zero; the caller checks it before the first frame.
    ready_ = box_ && kuai_;
    picture_ = bench::RawTexture(kWidth, kHeight, inputs.picture.data());
    mask_ = bench::RawTexture(kWidth, kHeight, inputs.mask.data());
    colour_ = bench::RawTexture(64, 64, inputs.colour.data());
    // Smaller than the frame and of another shape. That does no harm to placement, because the box
    // is drawn in clip space and the target is sampled by normalised coordinates.
    boxTarget_ = bench::MakeRawTarget(kBoxWidth, kBoxHeight, true);
    host_ = bench::MakeRawTarget(kWidth, kHeight, false);
    // Five floats a vertex, x, y, z, u, v, in strip order top left, bottom left, top right, bottom
    // right. The top edge has v = 0, so the picture's first uploaded row lands at the top.
    const float quad[] = {-1, 1, 0, 0, 0, -1, -1, 0, 0, 1, 1, 1, 0, 1, 0, 1, -1, 0, 1, 1};
    glGenBuffers(1, &quad_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glGenBuffers(1, &boxVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, boxVertices_);
    // Room for four vertices of 20 bytes; WriteBox supplies the contents before the first draw.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 5 * 4, nullptr, GL_DYNAMIC_DRAW);
    readBack_.resize(std::size_t{kWidth} * kHeight * 4);
  }
  bool ready() const { return ready_; }

  void Frame() {
    // Comes first because the box pass below draws from the buffer it fills.
    WriteBox();
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Nothing later in the frame turns depth testing back on, so both draws simply cover what is
    // in their target.
    glDisable(GL_DEPTH_TEST);
    // The hair box pass.
    Begin(boxTarget_);
    glUseProgram(box_);
    Sampler(box_, "TEXTURE_DIFFUSE", 0, colour_);
    Identity(box_);
    Draw(boxVertices_);
    // The default-mode child over the frame.
    Begin(host_);
    glUseProgram(kuai_);
    Sampler(kuai_, "TEXTURE_DIFFUSE", 0, picture_);
    // Samples the box target, so the box pass has to be drawn earlier in the same frame; otherwise
    // this would show the previous frame's box.
    Sampler(kuai_, "TEXTURE_TO_COLOR", 1, boxTarget_.colour);
    Sampler(kuai_, "TEXTURE_MASK", 2, mask_);
    glUniform1f(glGetUniformLocation(kuai_, "isEditor"), 0.0f);
    // The subtraction is done in double and then narrowed, giving 0.69.
    glUniform1f(glGetUniformLocation(kuai_, "BIRGHTNESS"), static_cast<float>(2 - 1.31));
    glUniform1f(glGetUniformLocation(kuai_, "STRENGTH"), 0.24f);
    glUniform1f(glGetUniformLocation(kuai_, "MASKRATIO"), 1.0f);
    glUniform1f(glGetUniformLocation(kuai_, "ISPURECOLOR"), 1.0f);
    glUniform4f(glGetUniformLocation(kuai_, "PURECOLOR"), 1, 0, 0, 0);
    Identity(kuai_);
    Draw(quad_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    const std::size_t row = std::size_t{kWidth} * 4;
    // Rows come back from GL bottom first. Swapping them in pairs from the outside in puts the top
    // row first without a second buffer; 720 rows take 360 swaps.
    for (int top = 0, bottom = kHeight - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(readBack_.begin() + top * row, readBack_.begin() + (top + 1) * row,
                       readBack_.begin() + bottom * row);
  }
  // A reference to the one buffer, which the next Frame overwrites.
  const std::vector<std::uint8_t>& Pixels() const { return readBack_; }

 private:
  // The four vertices of the turned box, rewritten every frame as the pass writes them.
  void WriteBox() {
    // Takes the upright corners of the box in mask pixels and turns them by the roll. The same
    // functions exist for the engine's pass, so the raw program carries no geometry of its own.
    const haircolor::BoxCorners t =
        haircolor::calculateRotateBbox(haircolor::AxisAlignedCorners(kBox), kRoll);
    const haircolor::TextureWindow w = haircolor::WindowOf(1, {0, 0});
    const maths::vector2 size(kWidth, kHeight);
    // Strip order: left top, left bottom, right top, right bottom, each paired with the same
    // corner of the texture window. The pairing ties the texture to the box, so it turns with it.
    const std::array<std::pair<maths::vector2, maths::vector2>, 4> vertices = {
        {{t.left_top, {w.left, w.top}},
         {t.left_bottom, {w.left, w.bottom}},
         {t.right_top, {w.right, w.top}},
         {t.right_bottom, {w.right, w.bottom}}}};
    std::array<float, 20> data{};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      // The size passed is the frame's, which is right for these points because the mask has that
      // size as well. A mask of another size would need its own here.
      const maths::vector2 p = haircolor::convertVector(vertices[i].first, size);
      const float v[5] = {p.x, p.y, 0, vertices[i].second.x, vertices[i].second.y};
      // Vertex i starts at float i * 5, so the fourth one fills floats 15 to 19.
      std::copy(v, v + 5, data.begin() + static_cast<std::ptrdiff_t>(i * 5));
    }
    glBindBuffer(GL_ARRAY_BUFFER, boxVertices_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof data, data.data());
  }
  static void Begin(const bench::RawTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // The viewport is set for every target, since they differ: 360 x 640 for the box and 1280 x
    // 720 for the host.
    glViewport(0, 0, target.width, target.height);
    glClearColor(0, 0, 0, 0);
    // Depth and stencil are cleared just for a target that has them. The clear takes effect
    // because nothing in this class switches depth writes off.
    glClear(GL_COLOR_BUFFER_BIT | (target.depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
  }
  // The uniform goes to the program in use, so glUseProgram has to come before this and before
  // Identity.
  static void Sampler(GLuint program, const char* name, int unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, name), unit);
  }
  static void Identity(GLuint program) {
    const maths::Matrix44 identity(1.0f);
    glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, &identity[0][0]);
  }
  // The attribute pointers are set at every draw because they record the buffer bound at the time,
  // and the two draws use different buffers.
  static void Draw(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  bool ready_ = false;
  GLuint box_ = 0, kuai_ = 0, picture_ = 0, mask_ = 0, colour_ = 0, quad_ = 0, boxVertices_ = 0;
  bench::RawTarget boxTarget_, host_;
  std::vector<std::uint8_t> readBack_;
};

void BM_HairColourScene_RawGles(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the sources are read through the runtime's file service
  bench::Composed(rt);
  const Inputs inputs;
  bench::RawGlesContext raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context");
    return;
  }
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  // Draw keeps its attribute setup in this vertex array, which stays bound through all frames.
  glBindVertexArray(vertexArray);
  RawHairColourFrame frame(inputs);
  if (!frame.ready()) {
    state.SkipWithError("the hair colour materials do not compile in the raw program");
    return;
  }
  // Drawn once outside the timing, matching the engine's warm-up frame.
  frame.Frame();
  for (auto _ : state) {
    frame.Frame();
    benchmark::DoNotOptimize(frame.Pixels().data());
  }
  state.counters["mean"] = MeanOf(frame.Pixels());
}
BENCHMARK(BM_HairColourScene_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::beauty
