// Two avatar garments at 1280 x 720, one dressed with the hair material and one with the skin
// material by the avatar's material manager (the package's diffuse texture, the skin's Beckmann
// lookup texture, the hair creator's lobe values), drawn by the engine through the GPU render
// device, beside a raw EGL/GLES program compiling the same material files (as the device assembles
// them) and drawing the same mesh with the same textures, uniforms and states. The garment is a
// tessellated tube of 256 x 128 quads whose skin the mesh nodes apply before the draw, so the figure
// is the draw of the two materials. Each iteration waits for the GPU (glFinish); compare real time,
// engine against raw.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/material_manager.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/receivers.h"
#include "bench_device.h"
#include "bench_runtime.h"
#include "core/json/orvel_json.h"
#include "host_target.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

namespace fs = std::filesystem;
// The view keeps the 16:9 shape of the image: 3.2 units over 1280 pixels and 1.8 over 720 are both
// 400 pixels per unit. Change one pair and the other must follow, or the garments are stretched.
constexpr int kWidth = 1280, kHeight = 720;
constexpr float kHalfWidth = 1.6f, kHalfHeight = 0.9f;
constexpr int kAround = 256, kUp = 128;
constexpr const char* kHair = "docs:material/ske4bmathairartfriend.material";
constexpr const char* kSkin = "docs:material/ske4bmat_skin_normal.material";
const maths::vector3 kHairPlace(-0.8f, 0.0f, -3.0f), kSkinPlace(0.8f, 0.0f, -3.0f);

// The package folder of the run: the garment mesh, its diffuse image and the Beckmann texture.
struct Package {
  // Writes the files that both benchmarks load, so engine and raw program start from the same mesh
  // and images. The process id in the folder name keeps runs going on at the same time apart.
  Package()
      : folder(fs::temp_directory_path() / ("glimmora_avatar_material_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(folder);
    meshfile::Mesh mesh;
    meshfile::Stream positions{meshfile::kPosition, 3, {}}, normals{meshfile::kNormal, 3, {}},
        uvs{meshfile::kTexcoord0, 2, {}};
    // Both loops include their end value, giving 257 x 129 = 33153 vertices. The last column
    // repeats the positions of the first with u = 1 instead of 0; sharing one column would squeeze
    // the whole texture backwards into the last strip of quads.
    for (int j = 0; j <= kUp; ++j)
      for (int i = 0; i <= kAround; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kAround,
                    y = 1.4f * static_cast<float>(j) / kUp - 0.7f;
        // Three ripples around the tube that grow with height: none at y = -0.7, and up to 0.08 *
        // 1.4 = 0.112 at y = 0.7, for a largest radius of 0.562. The normals below are those of
        // the plain cylinder and leave the ripples out.
        const float r = 0.45f + 0.08f * std::sin(3.0f * a) * (y + 0.7f);
        positions.data.insert(positions.data.end(), {r * std::sin(a), y, r * std::cos(a)});
        normals.data.insert(normals.data.end(), {std::sin(a), 0.0f, std::cos(a)});
        uvs.data.insert(uvs.data.end(), {static_cast<float>(i) / kAround, static_cast<float>(j) / kUp});
      }
    for (int j = 0; j < kUp; ++j)
      for (int i = 0; i < kAround; ++i) {
        // Corner a has b beside it and c above it; the first quad is 0, 1, 257, 258. The triangles
        // a, b, c and c, b, d run counter-clockwise seen from outside, which the raw program's
        // back-face culling of the skin relies on.
        const std::uint32_t a = j * (kAround + 1) + i, b = a + 1, c = a + kAround + 1, d = c + 1;
        mesh.indices.insert(mesh.indices.end(), {a, b, c, c, b, d});
      }
    mesh.streams = {positions, normals, uvs};
    // One sub-mesh spans the whole index list, 256 * 128 * 6 = 196608 entries, so it has to be set
    // after the indices are filled.
    mesh.subMeshes = {{"garment", 0, static_cast<std::uint32_t>(mesh.indices.size())}};
    mesh.bindBox = mesh.PositionBox();
    std::string error;
    meshfile::WriteFileBytes((folder / "garment.mesh").string(), meshfile::EncodeMesh(mesh), error);
    gpu::Image image = gpu::MakeImage(256, 256, 4, 255);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // The three channels stay within 120..219, 60..139 and 40..99, so the casts to a byte lose
        // nothing.
        image.at(x, y)[0] = static_cast<std::uint8_t>(120 + (x ^ y) % 100);
        image.at(x, y)[1] = static_cast<std::uint8_t>(60 + x % 80);
        image.at(x, y)[2] = static_cast<std::uint8_t>(40 + y % 60);
      }
    gpu::WritePng((folder / "cloth.png").string(), image);
    // This overload throws if the source image is absent; overwriting lets a folder left under the
    // same process id be used again.
    fs::copy_file(GLIMMORA_RESOURCE_DIR "/docs/material/tex/beckmann.png", folder / "beckmann.png",
                  fs::copy_options::overwrite_existing);
  }
  ~Package() {
    // The overload with an error code does not throw on a file system error, which would end the
    // program if it left a destructor.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
};

// The images are named without a folder. The engine run points the resource path at the package,
// while the raw program opens the same files by full path.
const std::string kHairMaterial =
    R"({"Type": "Hair", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "cloth.png"}]})";
const std::string kSkinMaterial =
    R"({"Type": "Skin", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "cloth.png"},
                                                          {"Slot": "TEXTURE_BECKMANN", "Name": "beckmann.png"}]})";

// The hair creator's values (the raw side sets them by hand).
struct Uniform {
  const char* name;
  // One or three floats. Issue uploads just these two sizes, so a value of any other length would
  // be left out without an error.
  std::vector<float> value;
};
const std::vector<Uniform> kHairValues = {{"TANGENT_DIRECTION", {1, 0, 0}},
                                          {"DIFFUSE_SCALE", {1}},
                                          {"SPECULAR_SCALE", {1}},
                                          {"ALPHA_R", {-10}},
                                          {"ALPHA_TT", {5}},
                                          {"ALPHA_TRT", {15}},
                                          {"BETA_R", {5}},
                                          {"BETA_TT", {2.5f}},
                                          {"BETA_TRT", {7.5f}},
                                          {"YITA_TT", {50}},
                                          {"YITA_G", {3}},
                                          {"G_ANGLE", {40}},
                                          {"INTENSITY_G", {4}},
                                          {"INTENSITY_R", {0.3f}},
                                          {"INTENSITY_TT", {0.3f}},
                                          {"INTENSITY_TRT", {0.15f}},
                                          {"COLOR_R", {240 / 255.f, 240 / 255.f, 180 / 255.f}},
                                          {"COLOR_TT", {1, 30 / 255.f, 20 / 255.f}},
                                          {"COLOR_TRT", {180 / 255.f, 180 / 255.f, 20 / 255.f}},
                                          {"METALLIC_VALUE", {0}},
                                          {"ROUGHNESS_VALUE", {0.5f}},
                                          {"TANGENTSPACE_NORMAL", {0, 0, 1}},
                                          {"Base_Reflectivity", {0.04f, 0.04f, 0.04f}},
                                          {"AO_VALUE", {1}}};
// Issue uploads these for both garments, ahead of the values passed for the single draw.
const std::vector<Uniform> kLight = {{"LIGHT_DIRECTION", {0.3f, 0.5f, 1}}, {"LIGHT_AMBIENT", {0.35f}}};

// The pixels that are not the clear colour.
double Covered(const gpu::Image& image) {
  // The clear colour 0.2, 0.3, 0.4 becomes 51, 76.5 and 102 in bytes. Green falls between two
  // bytes and may round either way, so the test uses red and blue, and a pixel counts as soon as
  // one of them differs. The figure lets a reader check that both benchmarks cover a similar area.
  double covered = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) covered += image.at(x, y)[2] != 102 || image.at(x, y)[0] != 51;
  return covered;
}

void BM_AvatarMaterials_Engine(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  // Made after the device check, so a skipped run writes no files.
  Package package;
  render::SetDefaultSceneName("glimmoraScene");
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  tamrixcore::Engine& engine = rt->Get<tamrixcore::Engine>();
  engine.GetFramework().SetResolution({kWidth, kHeight});
  rt->Get<corelib::IFileSystem>().SetResourcePath(package.folder.string() + "/");
  auto* manager = rt->Get<avatar::halvine3d::Receivers>().Find<avatar::halvine3d::MaterialManager>();
  if (!manager) {
    state.SkipWithError("no material manager");
    return;
  }
  {
    // The inner block ends the life of the target, the camera and the nodes before the render
    // device is uninstalled below.
    const maths::vector2 size(static_cast<float>(kWidth), static_cast<float>(kHeight));
    auto target = MakeHostTarget(size, {.depth = true, .synchronous = true});
    render::CameraNode camera(maths::vector2(kWidth, kHeight));
    // Takes full extents, 3.2 by 1.8, where the raw program passes the half extents to glm::ortho
    // for the same view.
    camera.CreateOrthographiProjection(2 * kHalfWidth, 2 * kHalfHeight, 0.1f, 10.0f);
    camera.AttachRenderTarget(target);
    camera.SetSequence(40);
    camera.SetClearColor({0.2f, 0.3f, 0.4f, 1});
    camera.Activate();
    // Makes one garment. Both calls load the same mesh file, so the two nodes differ in material
    // and place alone. The mesh path and the material are set before CreateResource is called.
    const auto garment = [&](const std::string& material, const maths::vector3& place) {
      auto node = std::make_shared<avatar::halvine3d::MeshNode>();
      node->SetMeshPath((package.folder / "garment.mesh").string());
      manager->AssignMaterial(avatar::halvine3d::PayloadList(
          {value::Value(node), rt->Get<core::OrvelJson>().LoadJsonString(std::string_view(material)),
           "Top"}));
      node->CreateResource();
      node->SetLocalPosition(place);
      node->SetSequence(40);
      return node;
    };
    auto hair = garment(kHairMaterial, kHairPlace), skin = garment(kSkinMaterial, kSkinPlace);
    // Draw alone may return while the GPU is still working; Finish makes the frame's time include
    // that work, as glFinish does in the raw program.
    const auto frame = [&] {
      engine.GetFramework().Draw();
      device->Finish();
    };
    frame();  // compiles and uploads outside the timing
    for (auto _ : state) frame();
    if (!gpu->LastFrameDrawn()) state.SkipWithError("the frame did not draw");
    state.counters["draws"] = static_cast<double>(gpu->LastFrameStats().draws);
    // Read back after the loop, so the copy from the GPU is not timed. If reading fails, an empty
    // image is counted instead.
    state.counters["covered"] = Covered(device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{}));
    hair->Destroy();
    skin->Destroy();
    camera.Destroy();
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}

// --- The raw program ---

class RawGarments {
 public:
  // Each early return leaves ready_ false and the remaining names at 0. The glDelete calls in the
  // destructor ignore 0, so a half-built object can still be destroyed.
  explicit RawGarments(const Package& package) {
    if (!context_.ready()) return;
    std::string error;
    const auto file = meshfile::ReadMeshFile((package.folder / "garment.mesh").string(), error);
    const auto cloth = gpu::LoadImageFile((package.folder / "cloth.png").string());
    const auto beckmann = gpu::LoadImageFile((package.folder / "beckmann.png").string());
    if (!file || !cloth || !beckmann) return;
    MakeMesh(*file);
    // The package's textures as the mesh node pushes them: repeated, minified through mipmaps.
    clothTexture_ = Mipmapped(RawTexture(cloth->width, cloth->height, cloth->pixels.data()));
    beckmannTexture_ = Mipmapped(RawTexture(beckmann->width, beckmann->height, beckmann->pixels.data()));
    // What the device binds for a sampler without a texture: opaque black.
    const std::uint8_t black[4] = {0, 0, 0, 255};
    blackTexture_ = RawTexture(1, 1, black);
    glGenTextures(1, &blackCube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, blackCube_);
    // The six face targets have consecutive values. A cube map is complete only when all its faces
    // have the same size and format, so each gets the same single pixel.
    for (GLenum face = 0; face < 6; ++face)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   black);
    // The default minifying filter expects mipmaps; with one level per face the cube would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    hair_ = Draw{RawProgram(kHair), kHairPlace, true};
    skin_ = Draw{RawProgram(kSkin), kSkinPlace, false};
    target_ = MakeRawTarget(kWidth, kHeight, true);
    // There is no view matrix on this side: the eye sits at the origin and looks along -z, so the
    // garments at z = -3 are in front of it.
    projection_ = glm::ortho(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight, 0.1f, 10.0f);
    ready_ = hair_.program && skin_.program;
  }
  ~RawGarments() {
    // GL deletes names in the current context, so this object's own context has to be current
    // first; if that fails, nothing is deleted here.
    if (!context_.MakeCurrent()) return;
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(hair_.program);
    glDeleteProgram(skin_.program);
    glDeleteTextures(1, &clothTexture_);
    glDeleteTextures(1, &beckmannTexture_);
    glDeleteTextures(1, &blackTexture_);
    glDeleteTextures(1, &blackCube_);
    DeleteRawTarget(target_);
  }
  // The object owns GL names, and a copy would delete them a second time.
  RawGarments(const RawGarments&) = delete;
  RawGarments& operator=(const RawGarments&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(target_); }

  void Frame() {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    // glClear obeys the depth mask, so writing must be on before the depth buffer can be cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(vao_);
    // The opaque skin first, then the blended, two-sided hair, as the queues order them.
    glEnable(GL_CULL_FACE);
    // Culling and blending are set again in each frame, because the hair draw leaves culling off
    // and blending on.
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    Issue(skin_,
          {{"TEXTURE_DIFFUSE", clothTexture_, GL_TEXTURE_2D},
           {"TEXTURE_BECKMANN", beckmannTexture_, GL_TEXTURE_2D},
           {"TEXTURE_NORMAL", blackTexture_, GL_TEXTURE_2D},
           {"SKY_BOX", blackCube_, GL_TEXTURE_CUBE_MAP}},
          {});
    // Depth writes stay on for the hair, and the depth test still compares it with the skin drawn
    // before.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Issue(hair_, {{"TEXTURE_DIFFUSE", clothTexture_, GL_TEXTURE_2D}}, kHairValues);
    glFinish();
  }

 private:
  struct Draw {
    GLuint program = 0;
    maths::vector3 place{0.0f};
    bool hair = false;
  };

  // Expects level 0 to be filled already, since glGenerateMipmap builds the smaller levels from
  // it. It changes the texture in place and returns the same name, so the call can wrap the
  // texture's creation.
  static GLuint Mipmapped(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
  }

  struct Binding {
    const char* name;
    GLuint texture;
    GLenum target;
  };
  void Issue(const Draw& draw, const std::vector<Binding>& textures, const std::vector<Uniform>& values) {
    // glUniform calls act on the program in use, so this must come before any of the uploads
    // below.
    glUseProgram(draw.program);
    const maths::Matrix44 world = glm::translate(maths::Matrix44(1.0f), draw.place);
    // The centre of the hair garment at x = -0.8 maps to -0.8 / 1.6 = -0.5, which is pixel column
    // 320 of 1280; the skin's centre lands on column 960.
    const maths::Matrix44 mvp = projection_ * world;
    glUniformMatrix4fv(glGetUniformLocation(draw.program, "MATRIX_MVP"), 1, GL_FALSE, &mvp[0][0]);
    glUniformMatrix4fv(glGetUniformLocation(draw.program, "MATRIX_WORLD"), 1, GL_FALSE, &world[0][0]);
    // The list holds pointers, so the vectors are not copied at each draw.
    for (const std::vector<Uniform>* list : {&kLight, &values})
      for (const Uniform& u : *list) {
        // A name the program does not use gives location -1, and GL ignores uploads to it. This
        // lets both programs share the light values.
        const GLint location = glGetUniformLocation(draw.program, u.name);
        if (u.value.size() == 1) glUniform1f(location, u.value[0]);
        if (u.value.size() == 3) glUniform3f(location, u.value[0], u.value[1], u.value[2]);
      }
    GLint unit = 0;
    for (const Binding& binding : textures) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(binding.target, binding.texture);
      // The sampler gets the number of the unit just filled, and the counter then moves on. For
      // the skin this gives units 0 to 3 in list order.
      glUniform1i(glGetUniformLocation(draw.program, binding.name), unit++);
    }
    // The null pointer means offset 0 in the element buffer recorded by the bound vertex array.
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
  }

  void MakeMesh(const meshfile::Mesh& file) {
    const std::size_t vertices = file.VertexCount();
    // Eight floats per vertex: position at 0, normal at 3, texture coordinate at 6. Vertex 2's
    // normal y is therefore at 2 * 8 + 3 + 1 = 20. An absent stream leaves zeros, and the bound of
    // 8 in the copy stops a wide texture coordinate from running into the next vertex.
    std::vector<float> data(vertices * 8, 0.0f);
    const std::pair<int, int> layout[] = {
        {meshfile::kPosition, 0}, {meshfile::kNormal, 3}, {meshfile::kTexcoord0, 6}};
    for (const auto& [attribute, offset] : layout)
      if (const meshfile::Stream* stream = file.Find(attribute))
        for (std::size_t v = 0; v < vertices; ++v)
          for (int c = 0; c < stream->components && c + offset < 8; ++c)
            data[v * 8 + offset + c] = stream->data[v * stream->components + c];
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const std::pair<GLuint, int> attributes[] = {
        {gpu::kAttributePosition, 0}, {gpu::kAttributeNormal, 3}, {gpu::kAttributeTexcoord0, 6}};
    for (const auto& [location, offset] : attributes) {
      glEnableVertexAttribArray(location);
      // The offset is turned from floats into bytes: the texture coordinate starts at 6 * 4 = 24
      // in a stride of 32.
      glVertexAttribPointer(location, offset == 6 ? 2 : 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                            reinterpret_cast<void*>(static_cast<std::size_t>(offset) * sizeof(float)));
    }
    // The mesh has no colour array, so the shaders read this constant white for each vertex. It
    // belongs to the context and not to the vertex array, so setting it once here is enough as
    // long as nothing else changes it.
    glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
    glGenBuffers(1, &ibo_);
    // The vertex array is still bound and records this binding, which is why Frame binds the
    // vertex array and no buffers.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(file.indices.size() * sizeof(std::uint32_t)), file.indices.data(),
                 GL_STATIC_DRAW);
    count_ = static_cast<GLsizei>(file.indices.size());
  }

  // Declared first, so it is built before the other members and destroyed after them, once the
  // destructor's body has deleted the GL objects.
  RawGlesContext context_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, clothTexture_ = 0, beckmannTexture_ = 0, blackTexture_ = 0,
         blackCube_ = 0;
  GLsizei count_ = 0;
  Draw hair_, skin_;
  RawTarget target_;
  maths::Matrix44 projection_{1.0f};
  bool ready_ = false;
};

void BM_AvatarMaterials_RawGles(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  Composed(rt);
  Package package;
  RawGarments raw(package);
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context or program");
    return;
  }
  // One untimed frame takes the costs of first use out of the measurement, as the engine benchmark
  // does.
  raw.Frame();
  for (auto _ : state) raw.Frame();
  state.counters["covered"] = Covered(raw.Output());
}

// Waiting for the GPU uses little CPU time, so real time is the measure that includes the drawing.
BENCHMARK(BM_AvatarMaterials_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AvatarMaterials_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
