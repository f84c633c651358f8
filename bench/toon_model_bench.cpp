// The toon character model's frame at 1280 x 720: the example character (examples/toonchara) loaded by
// charaModelToonNode, its toon meshes drawn by the engine through the GPU render device under one
// directional light, beside a raw EGL/GLES program compiling the same material texts (the builder's,
// assembled as the device assembles them) and drawing the same mesh files with the same images and
// values. Each iteration waits for the GPU (glFinish); compare real time, engine against raw, or take
// BM_ToonModelFrame_Paired's ratios: both sides in alternating turns within one benchmark.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "avatar/toon/charamodeltoonnode.h"
#include "avatar/toon/toonshader.h"
#include "avatar/toon/toontype/toon_types.h"
#include "bench_device.h"
#include "bench_runtime.h"
#include "host_target.h"
#include "paired_turns.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/material_source.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/light_node.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

// One character is drawn in the same view by ToonEngine and by RawToonModel, and a frame of each
// is timed alone or in turns. ToonEngine builds target, camera, light and model in a runtime of
// its own. RawToonModel reads the mesh files and material texts through whichever runtime is
// current, and keeps per mesh the GL names, locations and values its Frame() needs. Both must pass
// ready() before they draw. Enter() makes a side's context current, which matters where both exist
// at once. View, place, light and clear colour have to stay equal on both sides for the pictures
// to be comparable.
constexpr int kWidth = 1280, kHeight = 720;
// The view is 3.2 by 1.8 units, the same 16:9 as the target, so one unit covers 400 pixels in both
// directions and the character is not stretched.
constexpr float kHalfWidth = 1.6f, kHalfHeight = 0.9f;  // the orthographic view, model units
const std::string kCharacter = GLIMMORA_EXAMPLES_DIR "/toonchara/character";
// The pixels of an image that are not the clear colour: the character's cover, the same both ways.
double Covered(const gpu::Image& image) {
  // The clear colour (0.2, 0.3, 0.4) is stored as red 51 and blue 102, since 0.2 * 255 = 51 and
  // 0.4 * 255 = 102. A pixel counts as soon as either channel differs; green is not looked at. An
  // empty image gives 0.
  double covered = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) covered += image.at(x, y)[2] != 102 || image.at(x, y)[0] != 51;
  return covered;
}

// The character three units in front of the camera, its light from the front right.
const maths::vector3 kPlace(0, 0, -3), kShines(-1, -0.3f, -1);

// The engine's side: the model, its camera and light in a composed runtime of their own.
class ToonEngine {
 public:
  explicit ToonEngine(gpu::GlesDevice& device)
      : device_(device), engine_(Composed(rt_).Get<tamrixcore::Engine>()) {
    render::SetDefaultSceneName("glimmoraScene");
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    const maths::vector2 size(static_cast<float>(kWidth), static_cast<float>(kHeight));
    target_ = MakeHostTarget(size, {.depth = true, .synchronous = true});
    camera_ = std::make_unique<render::CameraNode>(maths::vector2(kWidth, kHeight));
    // Takes the full width and height, where glm::ortho on the raw side takes the half extents
    // with a sign; near and far are 0.1 and 10 on both.
    camera_->CreateOrthographiProjection(2 * kHalfWidth, 2 * kHalfHeight, 0.1f, 10.0f);
    camera_->AttachRenderTarget(target_);
    camera_->SetSequence(40);
    // The same colour is cleared in RawToonModel::Frame and assumed by Covered, so the three
    // change together.
    camera_->SetClearColor({0.2f, 0.3f, 0.4f, 1});
    camera_->Activate();
    light_ = std::make_unique<render::LightNode>(tamrixcore::LT_DIRECTIONAL);
    light_->SetLocalDirection(kShines);
    model_ = std::make_unique<avatar::toon::charaModelToonNode>(runtime::Current());
    model_->SetSequence(40);
    // The result is only stored here; the benchmarks read it through ready() and skip with an
    // error when it is false.
    loaded_ = model_->CreateResource(kCharacter);
    model_->SetLocalPosition(kPlace);
  }
  // The nodes are destroyed and released inside the scope of their runtime and before the render
  // device is uninstalled. The runtime outlives them because it is a member and goes after the
  // body.
  ~ToonEngine() {
    runtime::RuntimeScope scope(*rt_);
    model_->Destroy();
    light_->Destroy();
    camera_->Destroy();
    model_.reset();
    light_.reset();
    camera_.reset();
    target_.reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  ToonEngine(const ToonEngine&) = delete;
  ToonEngine& operator=(const ToonEngine&) = delete;

  bool ready() const { return loaded_; }
  void Enter() { device_.MakeCurrent(); }
  void Frame() {
    runtime::RuntimeScope scope(*rt_);
    // The animation moves by a fixed 1/30 each frame instead of by the clock, so the poses passed
    // through do not depend on how fast the machine draws.
    model_->UpdateAnimation(1.0 / 30);
    engine_.GetFramework().Draw();
    device_.Finish();
  }
  const gpu_engine::GpuRenderDevice& Gpu() const { return *gpu_; }
  // A failed read gives an empty image, which shows up as a cover of 0 and, in the paired
  // benchmark, as a largest difference of 255.
  gpu::Image Output() const { return device_.ReadPixels(gpu_->TargetOf(*target_)).value_or(gpu::Image{}); }

 private:
  gpu::GlesDevice& device_;
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::shared_ptr<tamrixcore::RenderTargetEntity> target_;
  std::unique_ptr<render::CameraNode> camera_;
  std::unique_ptr<render::LightNode> light_;
  std::unique_ptr<avatar::toon::charaModelToonNode> model_;
  bool loaded_ = false;
};

void ToonModelEngine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  ToonEngine engine(*device);
  if (!engine.ready()) {
    state.SkipWithError("the example character did not load");
    return;
  }
  engine.Frame();  // compiles and uploads outside the timing
  for (auto _ : state) engine.Frame();
  // Checked after the loop, so it speaks for the last frame only, as do the counters below. The
  // pixels are read back outside the timing too.
  if (!engine.Gpu().LastFrameDrawn()) state.SkipWithError("the frame did not draw");
  const gpu::DeviceStats& stats = engine.Gpu().LastFrameStats();
  state.counters["draws"] = static_cast<double>(stats.draws);
  state.counters["passes"] = static_cast<double>(stats.full_screen_passes);
  state.counters["clears"] = static_cast<double>(stats.clears);
  state.counters["covered"] = Covered(engine.Output());
}

// --- The raw program ---

// An image as the toon builder makes its textures (mipmapped, repeated, linear between levels), so
// that both sides sample alike: a texture without levels samples cheaper, whatever its pixels.
GLuint ToonTexture(const gpu::Image& image) {
  const GLuint texture = RawTexture(image.width, image.height, image.pixels.data());
  // These calls act on whatever texture is bound, so they rely on RawTexture leaving its new
  // texture bound. The levels are generated after the upload because they are computed from level
  // 0, and the mipmap filter needs them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

class RawToonModel {
 public:
  RawToonModel() {
    if (!context_.ready()) return;
    auto& files = runtime::Current().Get<corelib::IFileSystem>();
    // The current runtime supplies the file system, so one has to be composed before this object
    // is made. A missing config.json reads as an empty text, which names no mesh and leaves ready_
    // false. Names are searched with their quotation marks, so a name that is merely the tail of a
    // longer one does not match. The first mesh that fails ends the constructor.
    const std::string json = files.ReadFile(kCharacter + "/config.json").value_or("");
    // The meshes of the default table that the example names, with their types.
    for (const auto& [name, type] : avatar::toon::toondefined::matuse())
      if (json.find("\"" + name + "\"") != std::string::npos && !Add(kCharacter + "/" + name, type)) return;
    target_ = MakeRawTarget(kWidth, kHeight, true);
    const maths::Matrix44 projection =
        glm::ortho(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight, 0.1f, 10.0f);
    // The camera stands at the origin looking down -z, so its view matrix is the identity and
    // projection * world is already the full transform.
    world_ = glm::translate(maths::Matrix44(1.0f), kPlace);
    mvp_ = projection * world_;
    ready_ = !meshes_.empty();
  }
  // Without its context current, the deletes would miss these objects or hit those of another
  // context, so nothing is deleted when MakeCurrent fails.
  ~RawToonModel() {
    if (!context_.MakeCurrent()) return;
    for (const Mesh& mesh : meshes_) {
      glDeleteBuffers(1, &mesh.vbo);
      glDeleteBuffers(1, &mesh.ibo);
      glDeleteVertexArrays(1, &mesh.vao);
      glDeleteProgram(mesh.program);
      for (const auto& [location, texture] : mesh.textures) glDeleteTextures(1, &texture);
    }
    DeleteRawTarget(target_);
  }
  RawToonModel(const RawToonModel&) = delete;
  RawToonModel& operator=(const RawToonModel&) = delete;
  bool ready() const { return ready_; }
  void Enter() { context_.MakeCurrent(); }
  gpu::Image Output() const { return ReadRawTarget(target_); }

  void Frame() {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    // glClear obeys the depth mask, and the last mesh of the previous frame may have switched it
    // off; without this line the old depths could stay and hide the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // With less-or-equal, a later mesh at exactly the same depth is still drawn over an earlier
    // one.
    glDepthFunc(GL_LEQUAL);
    // Negated so that it points from the model towards the light: (-1, -0.3, -1) becomes about
    // (0.69, 0.21, 0.69).
    const maths::vector3 light = -glm::normalize(kShines);
    for (const Mesh& mesh : meshes_) {
      // Culling, blending and both masks are set for each mesh, on or off, because GL state
      // carries over from the mesh before.
      mesh.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      if (mesh.blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
      } else {
        glDisable(GL_BLEND);
      }
      glDepthMask(mesh.depthWrites ? GL_TRUE : GL_FALSE);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, mesh.alpha ? GL_TRUE : GL_FALSE);
      glUseProgram(mesh.program);
      glUniformMatrix4fv(mesh.mvp, 1, GL_FALSE, &mvp_[0][0]);
      glUniformMatrix4fv(mesh.world, 1, GL_FALSE, &world_[0][0]);
      glUniform3f(mesh.light, light.x, light.y, light.z);
      glUniform3f(mesh.camera, 0, 0, 0);
      for (const auto& [location, value] : mesh.vectors) glUniform4fv(location, 1, &value[0]);
      for (const auto& [location, value] : mesh.floats) glUniform1f(location, value);
      // Units are counted in the order of the textures list, the same order in which Add assigned
      // them to the samplers; the list must not be reordered in between.
      GLenum unit = 0;
      for (const auto& [location, texture] : mesh.textures) {  // samplers set to their units at the start
        glActiveTexture(GL_TEXTURE0 + unit++);
        glBindTexture(GL_TEXTURE_2D, texture);
      }
      glBindVertexArray(mesh.vao);
      glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    // The colour mask also limits glClear, so alpha writing is switched on again for the clear of
    // the next frame.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFinish();
  }

 private:
  struct Mesh {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint mvp = -1, world = -1, light = -1, camera = -1;  // looked up once, as a hand-written program does
    GLsizei count = 0;
    bool cull = true, blend = false, depthWrites = true, alpha = true;
    std::vector<std::pair<GLint, maths::vector4>> vectors;
    std::vector<std::pair<GLint, float>> floats;
    std::vector<std::pair<GLint, GLuint>> textures;
  };

  // The program of the type's material text, its values and images, and the mesh file's streams.
  bool Add(const std::string& meshPath, const std::string& type) {
    // The builder turns the type's "Shader" entry into a material text, which is parsed and
    // assembled for its first define. A text that does not parse, sources that do not assemble or
    // a program that does not link make Add return false.
    avatar::toon::toonshader builder(runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem());
    const value::TablePtr table = runtime::Current().Get<avatar::toon::ToonTypes>().Get(type);
    builder.Parse(table->rawget("Shader"), value::Value());
    const auto definition = material_text::ParseMaterial(builder.GetMatSrc().value_or(""), type);
    if (!definition) return false;
    const material_text::MaterialDefine& define = definition->defines.front();
    const gpu::PathResolver resolver = gpu::CurrentRuntimePathResolver();
    const auto sources =
        gpu::AssembleShaderSources(*definition, define, resolver, type, gpu::CurrentRuntimeServices());
    if (!sources) return false;
    Mesh mesh;
    mesh.program = RawLink(sources->vertex, sources->fragment);
    if (!mesh.program) return false;
    mesh.mvp = glGetUniformLocation(mesh.program, "MATRIX_MVP");
    mesh.world = glGetUniformLocation(mesh.program, "MATRIX_WORLD");
    mesh.light = glGetUniformLocation(mesh.program, "SCENE_LIGHT_DIRECTION");
    mesh.camera = glGetUniformLocation(mesh.program, "CAMERA_POSITION");
    // Render state is copied from the parsed material, so Frame follows its cull, blend, depth and
    // alpha settings without reading the definition again.
    mesh.cull = define.state.cull != material_text::CullMode::Off;
    mesh.blend = define.state.blend.enabled;
    mesh.depthWrites = define.state.depth.write;
    mesh.alpha = define.state.color_mask.a;
    const value::TablePtr properties = table->rawget("Properties").asTable();
    // Table indices start at 1, and each property holds its uniform name, its kind and its value
    // in that order. Without a property table the loop does not run; a kind other than the three
    // below sets nothing.
    for (std::int64_t i = 1; properties && i <= properties->length(); ++i) {
      const value::TablePtr property = properties->rawget(i).asTable();
      const std::string slot = *property->rawget(1).asString(), kind = *property->rawget(2).asString();
      const GLint location = glGetUniformLocation(mesh.program, slot.c_str());
      const value::Value stored = property->rawget(3);
      if (kind == "2d") {
        const auto image = gpu::LoadImageFile(resolver(*stored.asString()));
        if (!image) return false;
        mesh.textures.emplace_back(location, ToonTexture(*image));
      } else if (kind == "color") {
        const value::TablePtr c = stored.asTable();
        // A component that is absent or not a number becomes 0.
        auto at = [&](int k) { return static_cast<float>(c->rawget(k).asNumber().value_or(0)); };
        mesh.vectors.emplace_back(location, maths::vector4(at(1), at(2), at(3), at(4)));
      } else if (kind == "vec1") {
        const value::TablePtr list = stored.asTable();
        // The value may be a list, whose first entry counts, or a bare number.
        const double v = list ? list->rawget(1).asNumber().value_or(0) : stored.asNumber().value_or(0);
        mesh.floats.emplace_back(location, static_cast<float>(v));
      }
    }
    // glUniform1i writes to the program in use, and the program remembers its sampler units.
    // Setting them once here lets Frame bind textures only.
    glUseProgram(mesh.program);
    GLint unit = 0;
    for (const auto& [location, texture] : mesh.textures) glUniform1i(location, unit++);
    glUseProgram(0);
    std::string error;
    const auto file = meshfile::ReadMeshFile(meshPath, error);
    if (!file) return false;
    const std::size_t vertices = file->VertexCount();
    // Interleaved position, normal, texture coordinate: 8 floats a vertex.
    std::vector<float> data(vertices * 8, 0.0f);
    // The second number is the first float of each stream within a vertex. Streams the file lacks
    // stay at 0, and the bound of 8 keeps a wide one inside its vertex: of a four-component
    // texture coordinate, offset 6 leaves room for two.
    const std::pair<int, int> layout[] = {
        {meshfile::kPosition, 0}, {meshfile::kNormal, 3}, {meshfile::kTexcoord0, 6}};
    for (const auto& [attribute, offset] : layout)
      if (const meshfile::Stream* stream = file->Find(attribute))
        for (std::size_t v = 0; v < vertices; ++v)
          for (int c = 0; c < stream->components && c + offset < 8; ++c)
            data[v * 8 + offset + c] = stream->data[v * stream->components + c];
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const std::pair<GLuint, int> attributes[] = {
        {gpu::kAttributePosition, 0}, {gpu::kAttributeNormal, 3}, {gpu::kAttributeTexcoord0, 6}};
    for (const auto& [location, offset] : attributes) {
      glEnableVertexAttribArray(location);
      // Normals and positions read 3 floats, the texture coordinate at offset 6 only 2. The stride
      // is 32 bytes, and the missing w of a position is filled with 1 by GL.
      glVertexAttribPointer(location, offset == 6 ? 2 : 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                            reinterpret_cast<void*>(static_cast<std::size_t>(offset) * sizeof(float)));
    }
    // No colour array is enabled, so every vertex takes this constant white; GL's own default
    // would be black.
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
    glGenBuffers(1, &mesh.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(file->indices.size() * sizeof(std::uint32_t)), file->indices.data(),
                 GL_STATIC_DRAW);
    mesh.count = static_cast<GLsizei>(file->indices.size());
    // Added only once everything has succeeded, so Frame and the destructor meet complete meshes.
    meshes_.push_back(std::move(mesh));
    return true;
  }

  RawGlesContext context_;  // first: current while the rest is made
  std::vector<Mesh> meshes_;
  RawTarget target_;
  maths::Matrix44 world_{1.0f}, mvp_{1.0f};
  bool ready_ = false;
};

void BM_ToonModelFrame_Engine(benchmark::State& state) {
  ToonModelEngine(state);
}

void BM_ToonModelFrame_RawGles(benchmark::State& state) {
  // The runtime is composed before the raw model, whose constructor looks up files, materials and
  // types in the current one.
  runtime::OwnedRuntime rt;
  Composed(rt);
  RawToonModel raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context or program");
    return;
  }
  raw.Frame();
  for (auto _ : state) raw.Frame();
  state.counters["covered"] = Covered(raw.Output());
}

// Both in turns of 8 frames within one benchmark (paired_turns.h): "ratio_cpu" is engine / raw. After
// the turns, both pictures: the pixels each covers and the largest channel difference between them.
void BM_ToonModelFrame_Paired(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  ToonEngine engine(*device);
  runtime::OwnedRuntime rt;  // the raw side's, as the raw benchmark makes it
  Composed(rt);
  RawToonModel raw;
  if (!engine.ready() || !raw.ready()) {
    state.SkipWithError("the example character or the raw program did not start");
    return;
  }
  PairedTurns(state, engine, raw, 8);
  // Each picture is read with its own side's context current, because texture and framebuffer
  // names mean nothing in the other one.
  engine.Enter();
  const gpu::Image drawn = engine.Output();
  raw.Enter();
  const gpu::Image own = raw.Output();
  // Pictures of different size count as wholly different, 255. Otherwise the bytes are compared
  // one by one, alpha included: 200 against 197 gives 3, and the largest such gap is reported.
  int largest = drawn.pixels.size() == own.pixels.size() ? 0 : 255;
  for (std::size_t i = 0; i < own.pixels.size() && i < drawn.pixels.size(); ++i)
    largest = std::max(largest, std::abs(int{own.pixels[i]} - int{drawn.pixels[i]}));
  state.counters["covered_engine"] = Covered(drawn);
  state.counters["covered_raw"] = Covered(own);
  state.counters["largest_difference"] = largest;
}

BENCHMARK(BM_ToonModelFrame_Paired)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToonModelFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToonModelFrame_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
