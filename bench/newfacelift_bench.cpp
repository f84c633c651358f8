// The five-coefficient face lift (and the four-type one, every type on, as BM_FaceliftDovra_Engine)
// on a 720 x 1280 frame with 1 and 3 faces, every level on: the
// camera entry's frame (its detection input runs the driver: per face the landmark warp, a back
// blit and the face grid into the face's target, then the overlay) drawn by the engine through the
// GPU render device, beside the same frame with the face lift off (the rest of the frame's queue),
// and beside a raw EGL/GLES program compiling the same materials with the device's shader assembler,
// doing the same processor work per face and drawing the same grids, blits and overlay into targets
// of the same size. Each iteration waits for the GPU (glFinish); compare real time: the face lift's
// own cost is the engine frame less the frame without it, against the raw program.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "camera/camera_entry.h"
#include "core/json/orvel_json.h"
#include "facelift/defined_dovra.h"
#include "facelift/mouth_scale.h"
#include "facelift/newfacelift_params.h"
#include "facelift/newfacelift_warp.h"
#include "facelift/nose_shin.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "raw_gles.h"
#include "render/nodes/node_utility.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

// Both programs size their picture, targets and viewport from these. The raw program also divides
// the recorded pixels by them and takes its aspect from them: 1280 / 720, about 1.78.
constexpr int kWidth = 720, kHeight = 1280;
// The five numbers are repeated in RawNewFaceLift's SetLevels call (80, 100, 100, 100, 30). Change
// both together, or the two programs no longer do the same work.
const value::Values kLevels = {value::Num(80),  value::Num(100), value::Num(100),
                               value::Num(100), value::Num(30),  value::Bool(true)};

// A fixed pattern, so every run uploads the same bytes. Every fourth byte is an alpha of 255, the
// others lie between 90 and 209: byte 0 is 90, byte 1 is 119, byte 4 is 90 + 116 = 206. A row is
// 2880 bytes and 2880 * 29 is a multiple of 120, so without the i / 3001 term all rows would be
// equal.
std::vector<std::uint8_t> Picture() {
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 90 + (i * 29 + i / 3001) % 120);
  return pixels;
}

// The recorded face (face-walk's first frame, camera pixels), moved down by dy.
std::vector<double> FacePixels(double dy) {
  // Only the first line is read. A number that cannot be read counts as 0, so a missing recording
  // gives points at x = 0, y = dy and no error.
  std::ifstream in(std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/point.txt");
  std::string line;
  std::getline(in, line);
  std::istringstream numbers(line);
  double lead = 0;
  // The line's first number is not a coordinate; reading it here keeps the 212 that follow aligned
  // as 106 x, y pairs.
  numbers >> lead;
  std::vector<double> pixels(212);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    numbers >> pixels[i];
    // Odd indexes are y, so the shift leaves x alone.
    if (i % 2 == 1) pixels[i] += dy;
  }
  return pixels;
}

// Indexed by face: face 0 stays as recorded, face 1 is 420 pixels higher and face 2 is 420 lower.
// A benchmark argument above 3 would read past the end.
constexpr double kOffsets[3] = {0, -420, 420};

// The faces laid end to end, 215 numbers each: the 212 coordinates, then three zeros. Three faces
// make 645 numbers. The raw program takes its points from FacePixels directly and has no such
// tail.
std::vector<double> HostFaces(int count) {
  std::vector<double> all;
  for (int k = 0; k < count; ++k) {
    const std::vector<double> face = FacePixels(kOffsets[k]);
    all.insert(all.end(), face.begin(), face.end());
    all.insert(all.end(), {0.0, 0.0, 0.0});
  }
  return all;
}

// --- Through the engine ---

// Which face lift the frame runs: none, the five-coefficient one or the four-type one (version 0).
enum class Lift { None, NewFaceLift, FourType };

// The shared body of the three engine benchmarks. Only the levels set before the first frame
// differ between them, so subtracting the run without a lift leaves the lift's own cost.
void Engine(benchmark::State& state, Lift which) {
  const bool lift = which != Lift::None;
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  runtime::OwnedRuntime rt;
  Composed(rt);
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  engine.GetFramework().SetResolution({kWidth, kHeight});
  // Held here as well as registered, since the benchmark writes the detected faces into it and
  // later reads back what the lift sent.
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  runtime::Current().Get<host::BridgeModule>().Register(bridge);
  const std::vector<std::uint8_t> picture = Picture();
  // Uploaded once, before the loop; the frames pass only the texture's name, so the upload is not
  // timed.
  const GLuint camera = RawTexture(kWidth, kHeight, picture.data());
  {
    // The inner block ends the entry's life before the camera texture is deleted, the engine reset
    // and the render device uninstalled.
    camera::CameraEntry entry(*rt, camera::HostSettings{.platform = camera::Platform::Android});
    entry.SetAgent(value::Value(entry.Object()));
    entry.Initialize();
    entry.CallEntry("OnResizeView", {value::Int(0), value::Int(0), value::Int(kWidth), value::Int(kHeight)});
    if (which == Lift::NewFaceLift) entry.CallEntry("SetFaceliftLevel", kLevels);
    // Type and level pairs, each sent with version 0 as the third argument.
    if (which == Lift::FourType)
      for (const auto& [type, level] : {std::pair{1, 220}, {2, 140}, {3, 100}, {4, 25}})
        entry.CallEntry("SetFaceliftLevelforType", {value::Int(type), value::Num(level), value::Int(0)});
    // Set once, so each frame sees the same faces.
    bridge->ai.rawarray = HostFaces(static_cast<int>(state.range(0)));
    const auto frame = [&] {
      entry.SetVideoTexture(kWidth, kHeight, camera, 0);
      entry.SyncUpdate();
      engine.GetFramework().Draw();
      // Without this wait the timing would end once the commands were queued, not when the GPU had
      // drawn them.
      device->Finish();
    };
    frame();  // first uploads and compiles outside the timing
    for (auto _ : state) frame();
    if (!gpu->LastFrameDrawn()) state.SkipWithError("the frame did not draw");
    // Nothing sent is expected when the lift is off, so the check is only for the runs with one.
    if (lift && bridge->ai.pushedLandmarks.empty()) state.SkipWithError("the face lift sent nothing");
    // A total over the untimed first frame and all iterations, not a figure per frame.
    state.counters["sends"] = static_cast<double>(bridge->ai.pushedLandmarks.size());
  }
  glDeleteTextures(1, &camera);
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}

// --- The raw program ---

class RawNewFaceLift {
 public:
  // Any early return leaves ready_ false, and the benchmark then skips before it calls Frame. At
  // most 3 faces fit, as kOffsets and targets_ hold three entries.
  explicit RawNewFaceLift(int faces) : faces_(faces) {
    if (!context_.ready()) return;
    grid_ = RawProgram("docs:material/biggereyesnew.material");
    blit_ = RawProgram("comm:documents/material/imageblit.material");
    if (!grid_ || !blit_) return;
    picture_ = RawTexture(kWidth, kHeight, Picture().data());
    for (int i = 0; i < 3; ++i) targets_[static_cast<std::size_t>(i)] = MakeRawTarget(kWidth, kHeight);
    layer_ = MakeRawTarget(kWidth, kHeight);
    quad_ = MakeRawQuad();
    // The grid comes from the engine's own helper.
    const render::NodeUtility::Grid grid =
        render::NodeUtility::TesslateGivenPart(96, 66, false, true, {-0.25f, 0.25f}, {-0.25f, 0.25f});
    MakeGrid(grid);
    for (int k = 0; k < faces_; ++k) {
      facelift::LandmarkList points;
      // Pixels become clip coordinates with y turned upwards: x from 0 to 720 maps to -1 to 1, y
      // from 0 to 1280 maps to 1 to -1. Pixel (360, 320) becomes (0, 0.5).
      const std::vector<double> pixels = FacePixels(kOffsets[k]);
      for (std::size_t i = 0; i + 1 < pixels.size(); i += 2)
        points.emplace_back(static_cast<float>(pixels[i] / kWidth * 2 - 1),
                            static_cast<float>(1 - pixels[i + 1] / kHeight * 2));
      detected_.push_back(points);
    }
    runtime::Runtime& rt = *owned_;
    config_ = facelift::LoadNewFaceLiftParams(rt.Get<core::OrvelJson>());
    for (facelift::WarpModule* module : modules_) {
      module->_InitParams(facelift::defined_dovra());
      module->SetParams(config_, record_);
    }
    // The levels come first, because the nose and mouth coefficients read just below are taken
    // from the result.
    coefficients_.SetLevels(80, 100, 100, 100, 30);
    nose_.SetCoef(coefficients_.nosecoef);
    mouth_.SetCoef(coefficients_.mouthcoef);
    // The grid's vertex array enables positions only, so its colour attribute reads this constant.
    // GL's default would be black instead of white.
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
    ready_ = true;
  }
  ~RawNewFaceLift() {
    // GL names can only be deleted with their context current. Names still 0 after an early return
    // in the constructor are ignored by the glDelete calls here.
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    DeleteRawTarget(layer_);
    glDeleteTextures(1, &picture_);
    const GLuint buffers[] = {quad_.vbo, gridVbo_, gridIbo_};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {quad_.vao, gridVao_};
    glDeleteVertexArrays(2, arrays);
    glDeleteProgram(grid_);
    glDeleteProgram(blit_);
  }
  RawNewFaceLift(const RawNewFaceLift&) = delete;
  RawNewFaceLift& operator=(const RawNewFaceLift&) = delete;
  bool ready() const { return ready_; }

  // Queues one frame and does not wait for it; the benchmark calls glFinish itself.
  void Frame() {
    const float aspect = static_cast<float>(kHeight) / kWidth;
    // The processor side of every face first, as the driver does before the frame draws.
    std::vector<facelift::FaceQuadValues> values;
    for (const facelift::LandmarkList& face : detected_) {
      // A copy, so that every frame starts from the same detected points.
      facelift::LandmarkList keypoints = face;
      // Taken before the warp, so the grid's uniforms describe the face as detected.
      values.push_back(facelift::FaceQuadValuesOf(keypoints, coefficients_, 1.0f));
      facelift::_getWarpedKeyPoints(keypoints, {coefficients_, aspect, config_, 1.0f}, modules_);
      // The warped points are not drawn; this keeps the compiler from dropping the work that made
      // them.
      benchmark::DoNotOptimize(keypoints.data());
    }
    // The last face reads the picture, each earlier one the target of the one after it.
    GLuint input = picture_;
    // With three faces, face 2 reads the picture, face 1 reads target 2 and face 0 reads target 1,
    // so no pass samples the texture it draws into. Afterwards input is target 0's texture, which
    // holds every face's change.
    for (int k = faces_ - 1; k >= 0; --k) {
      const RawTarget& target = targets_[static_cast<std::size_t>(k)];
      glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
      glViewport(0, 0, kWidth, kHeight);
      glClearColor(1, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      Blit(input);
      DrawGrid(values[static_cast<std::size_t>(k)], input, aspect, detected_[static_cast<std::size_t>(k)]);
      input = target.colour;
    }
    // The layer: its input copy, then the overlay of face 1.
    glBindFramebuffer(GL_FRAMEBUFFER, layer_.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    Blit(picture_);
    Blit(input);
  }

 private:
  // If the grid has no positions, gridIndices_ stays 0 and DrawGrid draws nothing.
  void MakeGrid(const render::NodeUtility::Grid& grid) {
    const tamrixcore::VertexStream::Attribute* position = grid.vertices->Find(tamrixcore::ATTRIBUTE_POSITION);
    if (!position) return;
    const std::vector<float>& positions = position->data;
    const int components = position->components;
    glGenVertexArrays(1, &gridVao_);
    glBindVertexArray(gridVao_);
    glGenBuffers(1, &gridVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, gridVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, components, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(components * sizeof(float)), nullptr);
    std::vector<std::uint16_t> indices;
    // Narrowed to 16 bits to match GL_UNSIGNED_SHORT in DrawGrid, so the grid must not index past
    // vertex 65535.
    for (std::uint32_t index : grid.indices->Indices()) indices.push_back(static_cast<std::uint16_t>(index));
    gridIndices_ = static_cast<GLsizei>(indices.size());
    glGenBuffers(1, &gridIbo_);
    // The vertex array records this binding, so it has to be made while gridVao_ is bound;
    // DrawGrid then binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
  }
  // Draws into whichever framebuffer and viewport the caller has set.
  void Blit(GLuint texture) {
    glUseProgram(blit_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(blit_, "TEXTURE_DIFFUSE"), 0);
    const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(blit_, "MATRIX_MVP"), 1, GL_FALSE, identity);
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  // Sets every uniform on each call, since a program keeps its values between draws and the
  // previous face's would otherwise remain. The texture passed as input must not belong to the
  // bound target.
  void DrawGrid(const facelift::FaceQuadValues& v, GLuint input, float aspect,
                const facelift::LandmarkList& face) {
    glUseProgram(grid_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, input);
    const auto at = [this](const char* name) { return glGetUniformLocation(grid_, name); };
    glUniform1i(at("TEXTURE_DIFFUSE"), 0);
    glUniformMatrix3fv(at("UNIFORM_ZOOMSCALE"), 1, GL_FALSE, &v.zoomScale[0][0]);
    glUniform1f(at("UNIFORM_RATIOASPECT"), aspect);
    glUniform2f(at("UNIFORM_LEFT_EYE"), v.leftEye.x, v.leftEye.y);
    glUniform2f(at("UNIFORM_RIGHT_EYE"), v.rightEye.x, v.rightEye.y);
    glUniform2f(at("UNIFORM_RADIUS"), v.radius.x, v.radius.y);
    glUniform1f(at("UNIFORM_SCALERATIO"), facelift::ScaleRatio(coefficients_.eyecoef));
    glUniform1f(at("UNIFORM_FACECOEF"), v.faceStrength);
    glUniform1f(at("UNIFORM_CHINCOEF"), v.chinStrength);
    // The count is in vectors, not floats, and the pointer to the first x relies on the elements
    // lying next to each other.
    glUniform4fv(at("UNIFORM_FACE_PTS"), static_cast<GLsizei>(v.facePoints.Size()), &v.facePoints[0].x);
    glUniform2fv(at("FACEPARA"), static_cast<GLsizei>(v.faceParameters.Size()), &v.faceParameters[0].x);
    // The nose and mouth modules' slots: their lens points and strengths of this face.
    std::array<float, 16> nose{};
    // Each pair is a source and a destination landmark, and each couple appears in both
    // directions: lens 0 goes from 78 to 79, lens 1 from 79 to 78.
    const std::array<std::pair<int, int>, 4> noseLenses = {{{78, 79}, {79, 78}, {82, 83}, {83, 82}}};
    for (std::size_t i = 0; i < noseLenses.size(); ++i) {
      const auto [src, dst] = noseLenses[i];
      // One vec4 per lens: source x, y, then destination x, y. Lens 1 fills floats 4 to 7.
      nose[4 * i] = face[static_cast<std::size_t>(src)].x;
      nose[4 * i + 1] = face[static_cast<std::size_t>(src)].y;
      nose[4 * i + 2] = face[static_cast<std::size_t>(dst)].x;
      nose[4 * i + 3] = face[static_cast<std::size_t>(dst)].y;
    }
    glUniform4fv(at("NOSEPOINTS"), 4, nose.data());
    const float noseParams[8] = {0.07f, 0.6f, 0.07f, 0.6f, 0.09f, 0.6f, 0.09f, 0.6f};
    glUniform2fv(at("NOSEPARAMS"), 4, noseParams);
    // The strength was fixed in the constructor and is the same for each face; only the points
    // change.
    glUniform1f(at("UNIFORM_NOSECOEF"), static_cast<float>(nose_.coef));
    float mouth[8];
    const int mouthIds[4] = {87, 93, 84, 90};
    for (int i = 0; i < 4; ++i) {
      mouth[2 * i] = face[static_cast<std::size_t>(mouthIds[i])].x;
      mouth[2 * i + 1] = face[static_cast<std::size_t>(mouthIds[i])].y;
    }
    glUniform2fv(at("MOUTHPOINTS"), 4, mouth);
    const float mouthParams[4] = {1.25f, 0.62f, 0.28f, 1.0f};
    glUniform2fv(at("MOUTHPARAMS"), 2, mouthParams);
    glUniform1f(at("UNIFORM_MOUTHCOEF"), static_cast<float>(mouth_.coef));
    glBindVertexArray(gridVao_);
    glDrawElements(GL_TRIANGLES, gridIndices_, GL_UNSIGNED_SHORT, nullptr);
  }

  int faces_;
  runtime::OwnedRuntime owned_;
  // Members initialise in declaration order, so Composed runs once owned_ exists and before nose_
  // and mouth_ are built on that runtime. Keep these lines in this order.
  runtime::Runtime& installed_ = Composed(owned_);
  RawGlesContext context_;
  facelift::NoseShin nose_{*owned_};
  facelift::MouthScale mouth_{*owned_};
  // Points at this object's own members, which a copied object would still share with the first.
  std::array<facelift::WarpModule*, 2> modules_{&nose_, &mouth_};
  facelift::ShaderParams record_;
  value::Value config_;
  facelift::NewFaceLiftCoefficients coefficients_;
  std::vector<facelift::LandmarkList> detected_;
  GLuint grid_ = 0, blit_ = 0, picture_ = 0;
  std::array<RawTarget, 3> targets_{};
  RawTarget layer_;
  RawQuad quad_;
  GLuint gridVao_ = 0, gridVbo_ = 0, gridIbo_ = 0;
  GLsizei gridIndices_ = 0;
  bool ready_ = false;
};

void BM_NewFaceLift_Engine(benchmark::State& state) {
  Engine(state, Lift::NewFaceLift);
}
// The faces are still handed to the host here, so that only the lift is missing from the frame.
void BM_NewFaceLift_EngineWithoutLift(benchmark::State& state) {
  Engine(state, Lift::None);
}
void BM_FaceliftDovra_Engine(benchmark::State& state) {
  Engine(state, Lift::FourType);
}
void BM_NewFaceLift_RawGles(benchmark::State& state) {
  RawNewFaceLift raw(static_cast<int>(state.range(0)));
  if (!raw.ready()) {
    state.SkipWithError("no raw GLES context or program");
    return;
  }
  // One full frame outside the timing, as on the engine side, so first-use costs are not counted.
  raw.Frame();
  glFinish();
  for (auto _ : state) {
    raw.Frame();
    glFinish();
  }
}

// Three is the largest face count the fixed arrays allow. Real time is used because waiting for
// the GPU may take little processor time.
BENCHMARK(BM_NewFaceLift_Engine)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceliftDovra_Engine)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewFaceLift_EngineWithoutLift)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewFaceLift_RawGles)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
