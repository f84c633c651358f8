// One live-portrait frame at 720 x 1280: the portrait mesh of 2,000 vertices rewritten in place and
// drawn with its photo, the three mouth meshes placed by the mouth rig, and the four wrinkle passes
// (the wrinkle map and its masks warped onto the photo's face), beside a raw GLES program making the
// same uploads and draws with programs of the same materials into targets of the same sizes; measured
// side by side in one run (run with --benchmark_repetitions and --benchmark_enable_random_interleaving,
// compare medians). The ratio engine / raw is the figure (goal: within 1.15); SamePicture checks both
// draw alike. The wrinkle assets and mouth models are those of examples/templatetest/liveportrait.
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "avatar/facemorph/defined.h"
#include "avatar/liveportrait/mouth_rig.h"
#include "avatar/liveportrait/portrait_render.h"
#include "bench_runtime.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/image_decoding.h"
#include "platform/tamrixcore/metadata.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "raw_portrait_mesh.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

using avatar::liveportrait::mouthrig;
using avatar::liveportrait::PortraitAnchors;
using avatar::liveportrait::portraitRender;
namespace morph = avatar::facemorph::defined;

// Both sides pick their data with frame_++ % kFrames, so call 30 shows frame 0 again. The photo
// has the same size as the output here, which is why one pair of constants serves the pixels, the
// mesh and the targets.
constexpr int kWidth = 720, kHeight = 1280, kFrames = 30;
// The grid gives 39 x 49 cells, thus 3,822 triangles and 11,466 indices. The raw side narrows the
// indices to 16 bits, so kColumns * kRows must stay within 65,536.
constexpr int kColumns = 40, kRows = 50;  // 2,000 vertices
const std::string kAssets = GLIMMORA_EXAMPLES_DIR "/templatetest/liveportrait";
// Everything both sides draw: the photo, the mesh and its frames, the landmarks, the mouth's points.
struct PortraitScene {
  Picture photo;
  std::vector<maths::vector3> points;
  std::vector<maths::vector2> texCoords;
  // One value per vertex, 0 on the outer ring and 1 inside; the raw mesh carries it as the
  // one-component colour attribute.
  std::vector<float> flags;
  std::vector<std::uint32_t> triangles;
  // Filled once in the constructor, so a measured frame reads finished positions and spends no
  // time on the sines behind them.
  std::array<std::vector<maths::vector3>, kFrames> framePoints;
  std::array<maths::Matrix44, kFrames> modelviews;
  std::array<maths::vector3, kFrames> lowerPoints;
  std::vector<maths::vector2> wrinkleCoords;
  std::vector<float> faceLandmarks, foreheadLandmarks;
  PortraitAnchors anchors;
  maths::vector3 upper{360, 760, 0}, lower{360, 740, 0};
  float mouthScale = 3.0f;

  PortraitScene() {
    photo.width = kWidth;
    photo.height = kHeight;
    // Pixels are appended row by row as RGBA bytes. Pixel (360, 640) gets red 360 * 255 / 720 =
    // 127, green 127 and blue (360 ^ 640) & 0xff = 1000 & 0xff = 232, so a flipped or shifted
    // picture differs in colour from the right one.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        photo.pixels.insert(photo.pixels.end(), {static_cast<std::uint8_t>(x * 255 / kWidth),
                                                 static_cast<std::uint8_t>(y * 255 / kHeight),
                                                 static_cast<std::uint8_t>((x ^ y) & 0xff), 255});
    // Vertices are stored row by row, so vertex (i, j) has the index j * kColumns + i. The
    // triangle loop below relies on this order.
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i) {
        // Dividing by the count less one puts the last column and row exactly on the photo's edge:
        // i = 39 gives 720 * 39 / 39 = 720.
        const float x = kWidth * i / float(kColumns - 1), y = kHeight * j / float(kRows - 1);
        // Ring vertices get depth 0 and flag 0. The depth also marks them as fixed, because the
        // frame loop moves only points with z above 0.
        const bool ring = i == 0 || j == 0 || i == kColumns - 1 || j == kRows - 1;
        points.emplace_back(x, y, ring ? 0.0f : 40.0f);
        texCoords.emplace_back(x / kWidth, y / kHeight);
        flags.push_back(ring ? 0.0f : 1.0f);
      }
    // Both loops stop one short of the last row and column, since each cell also uses the vertices
    // to its right and below.
    for (int j = 0; j + 1 < kRows; ++j)
      for (int i = 0; i + 1 < kColumns; ++i) {
        // For the first cell a = 0, b = 1, c = 40 and d = 41, which gives the triangles (0, 40,
        // 41) and (0, 41, 1). They share the diagonal a-d and wind the same way.
        const std::uint32_t a = j * kColumns + i, b = a + 1, c = a + kColumns, d = c + 1;
        triangles.insert(triangles.end(), {a, c, d, a, d, b});
      }
    const maths::vector3 centre(360, 640, 0);
    // The phase t covers one full turn over the loop: frame 15 is at pi, and frame 30 would be at
    // 2 pi, so these sines run on from the last frame to the first without a jump.
    for (int f = 0; f < kFrames; ++f) {
      const float t = static_cast<float>(f) / kFrames * 6.2831853f;
      // Each frame starts again from the rest points, so the shift of up to 6 units in y does not
      // add up over the frames.
      framePoints[f] = points;
      for (maths::vector3& p : framePoints[f])
        if (p.z > 0) p.y += 6.0f * std::sin(t + p.x / 90.0f);
      // The glm calls multiply on the right, so a point is first moved by -centre, then turned,
      // then moved back. The centre stays in place and the rest turns about it by at most 0.03
      // radians.
      modelviews[f] = glm::translate(glm::rotate(glm::translate(maths::Matrix44(1.0f), centre),
                                                 0.03f * std::sin(t), maths::vector3(0, 0, 1)),
                                     -centre);
      // The bracket runs from 0 to 1, so the lower point's y lies between 740 and 715. At frame 0
      // the sine is 0 and y is 740 - 12.5 = 727.5.
      lowerPoints[f] = lower + maths::vector3(0, -25.0f * (0.5f + 0.5f * std::sin(t)), 0);
    }
    // Reading stops at the first pair that does not parse, and a file that does not open leaves
    // the list empty. The landmark loop therefore checks the list's size as well as its own limit
    // of 129.
    std::ifstream coords(kAssets + "/wrinkle_coords.config");
    float u = 0, v = 0;
    while (coords >> u >> v) wrinkleCoords.emplace_back(u, v);
    // The template face (the coordinates over the photo's middle) as the photo's landmarks.
    for (int k = 0; k < 129 && k < static_cast<int>(wrinkleCoords.size()); ++k) {
      // Coordinates from 0 to 1 land on x 60 to 660 and y 240 to 980. Entries 0 to 105 become face
      // landmarks and 106 to 128 forehead landmarks, each stored as x followed by y.
      const float x = 60 + wrinkleCoords[k].x * 600, y = 240 + wrinkleCoords[k].y * 740;
      (k < 106 ? faceLandmarks : foreheadLandmarks)
          .insert((k < 106 ? faceLandmarks : foreheadLandmarks).end(), {x, y});
    }
    // The points are assigned by position, so their order has to follow the fields of
    // PortraitAnchors. Depth 40 is that of the mesh's inner vertices.
    anchors = {{360, 640, 40}, {360, 380, 40}, {250, 700, 40},
               {300, 800, 40}, {470, 700, 40}, {420, 800, 40}};
  }
  // Works on a copy, so the rest anchors stay as they are for the ORIGIN uniforms. Two points
  // move: at frame 0 both are at rest, and at frame 8 the sine of 1.6 is almost 1, which shifts
  // the forehead by about 10 and the mouth corner by about 8.
  PortraitAnchors FrameAnchors(int f) const {
    PortraitAnchors a = anchors;
    a.foreheadCenter.y += 10.0f * std::sin(f * 0.2f);
    a.lmouthCorner.x += 8.0f * std::sin(f * 0.2f);
    return a;
  }
};

// The scene is built on the first call and then shared, so both sides draw from the very same
// data. Their constructors call this too, which keeps the building out of Frame.
const PortraitScene& Scene() {
  static const PortraitScene scene;
  return scene;
}

// The path, the wrapping, the filters and the synchronous job type are all set before
// CreateResource, which has to find them in place.
tamrixcore::TexturePtr FileTexture(const std::string& path) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, path));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Draws the scene through the engine. It owns a runtime of its own and borrows the device, which
// must outlive it.
class EnginePortrait {
 public:
  // Members are initialised in the order of their declaration: rt_ must come first, because
  // engine_ is taken from it and render_ and mouth_ are built on it.
  explicit EnginePortrait(gpu::GlesDevice& device)
      : device_(device), engine_(Composed(rt_).Get<tamrixcore::Engine>()), render_(*rt_), mouth_(*rt_) {
    const PortraitScene& s = Scene();
    engine_.Reset();
    // The render device is installed before any texture is made, as FileTexture creates its
    // resource at once.
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    // The order of the four files and the factors 0.6 and 0.8 have counterparts on the raw side:
    // the sampler names in masks and the uniforms FOREHEAD_FACTOR and DECREE_FACTOR. Change both
    // sides together, or the pictures part.
    render_.EnableWrinkle(true, s.wrinkleCoords, FileTexture(kAssets + "/" + kWrinkleFiles[0]),
                          FileTexture(kAssets + "/" + kWrinkleFiles[1]),
                          FileTexture(kAssets + "/" + kWrinkleFiles[2]),
                          FileTexture(kAssets + "/" + kWrinkleFiles[3]), 0.6, 0.8);
    render_.SetFboSize({kWidth, kHeight});
    auto photo = std::make_shared<tamrixcore::PixelStream>();
    photo->size = maths::vector2(kWidth, kHeight);
    photo->pixels = s.photo.pixels;
    ready_ = render_.SetParams(photo, s.points, s.texCoords, s.flags, s.anchors, s.triangles);
    render_.UpdateWrinkleTexture(s.faceLandmarks, s.foreheadLandmarks);
    mouth_.Initialize(kAssets + "/lower_teeth", kAssets + "/upper_teeth", kAssets + "/tongue");
    mouth_.SetRestPose(s.upper, s.lower);
    mouth_.SetScale(s.mouthScale);
    mouth_.SetShaderParams(kWidth, kHeight);
  }
  // The scope makes this object's runtime the current one during the clean-up. The mouth and the
  // portrait let go first, then the engine is reset, and the render device goes last because the
  // steps before it may still need it.
  ~EnginePortrait() {
    runtime::RuntimeScope scope(*rt_);
    mouth_.Clear();
    render_.Clear();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  bool ready() const { return ready_ && render_.wrinkle && mouth_.mesh.size() == 3; }
  // The updates set the frame's data, Draw issues the passes, and Finish waits for the GPU, so the
  // measured time covers the drawing and not just the submission. The raw Frame ends with glFinish
  // for the same reason.
  void Frame() {
    const PortraitScene& s = Scene();
    const int f = frame_++ % kFrames;
    render_.Update(f, s.framePoints[f], s.FrameAnchors(f), s.modelviews[f]);
    mouth_.Update(s.upper, s.lowerPoints[f], s.modelviews[f]);
    engine_.GetFramework().Draw();
    device_.Finish();
  }
  // Reads the target behind the portrait's texture, which is where the frame is drawn. A failed
  // read gives an empty image.
  gpu::Image Output() const {
    return device_.ReadPixels(gpu_->TargetOf(*render_.GetPortraitTex()->GetRenderTarget()))
        .value_or(gpu::Image{});
  }

 private:
  gpu::GlesDevice& device_;
  // Declared ahead of the members that use it, so it is also destroyed after them.
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  portraitRender render_;
  mouthrig mouth_;
  bool ready_ = false;
  int frame_ = 0;
};

// The raw side's mesh: one buffer of attribute blocks, 16-bit indices.
class RawPortrait {
 public:
  // Each early return leaves ready_ false. The GL names start at 0, which the glDelete calls in
  // the destructor ignore, so a half-built object can still be destroyed.
  RawPortrait() {
    if (!context_.ready()) return;
    const PortraitScene& s = Scene();
    portrait_ = RawProgram("docs:liveportrait/material/liveportrait.material");
    mouth_ = RawProgram("docs:liveportrait/material/mouth.material");
    warp_ = RawProgram("docs:liveportrait/material/facewarp.material");
    if (!portrait_ || !mouth_ || !warp_) return;
    photo_ = RawTexture(kWidth, kHeight, s.photo.pixels.data());
    for (int i = 0; i < 4; ++i) {
      const Picture picture = Decode(kAssets + "/" + kWrinkleFiles[i]);
      sources_[i] = RawTexture(picture.width, picture.height, picture.pixels.data());
      warped_[i] = MakeRawTarget(kWidth, kHeight);
    }
    // Only this target has a depth buffer, since the wrinkle passes run with the depth test off.
    target_ = MakeRawTarget(kWidth, kHeight, /*depth=*/true);
    // The wrinkle mesh: the photo's warp positions, the reference coordinates.
    const std::vector<maths::vector2> positions =
        avatar::liveportrait::WarpPositions({kWidth, kHeight}, s.faceLandmarks, s.foreheadLandmarks);
    // One index picks both a position and a coordinate, so the two lists must hold the landmarks
    // in the same order.
    const auto& table = morph::DELAUNAY_INDICE_WITH_MOUTH();
    warpMesh_ = MakeRawMesh({{gpu::kAttributePosition, {2, Flat<maths::vector2, 2>(positions)}},
                             {gpu::kAttributeTexcoord0, {2, Flat<maths::vector2, 2>(s.wrinkleCoords)}}},
                            std::vector<std::uint16_t>(table.begin(), table.end()));
    // The positions must remain the first block, because Frame overwrites the buffer from offset
    // 0.
    portraitMesh_ = MakeRawMesh({{gpu::kAttributePosition, {3, Flat<maths::vector3, 3>(s.points)}},
                                 {gpu::kAttributeTexcoord0, {2, Flat<maths::vector2, 2>(s.texCoords)}},
                                 {gpu::kAttributeColor0, {1, s.flags}}},
                                std::vector<std::uint16_t>(s.triangles.begin(), s.triangles.end()));
    // Holds 2,000 * 3 = 6,000 floats and is sized once, so Frame fills it without allocating.
    positions_.resize(s.points.size() * 3);
    // The order of the folders matters: Frame takes index 1 for the upper teeth and draws index 2
    // without normals.
    for (int m = 0; m < 3; ++m) {
      std::string error;
      const std::string folder = kAssets + "/" + kMouthFolders[m];
      const std::optional<meshfile::Mesh> mesh = meshfile::ReadMeshFile(folder + "/box.mesh", error);
      if (!mesh) return;
      std::vector<std::pair<GLuint, std::pair<int, std::vector<float>>>> blocks;
      for (const meshfile::Stream& stream : mesh->streams) {
        // A stream that is neither position nor normal is taken as the texture coordinate.
        const GLuint location = stream.attribute == meshfile::kPosition ? gpu::kAttributePosition
                                : stream.attribute == meshfile::kNormal ? gpu::kAttributeNormal
                                                                        : gpu::kAttributeTexcoord0;
        blocks.push_back({location, {stream.components, stream.data}});
      }
      mouthMeshes_[m] =
          MakeRawMesh(blocks, std::vector<std::uint16_t>(mesh->indices.begin(), mesh->indices.end()));
      const Picture colour = Decode(folder + "/colour.png");
      mouthTextures_[m] = RawTexture(colour.width, colour.height, colour.pixels.data());
    }
    // These boxes are fixed numbers and not measured from the meshes read above, so a change of
    // the models does not reach the rig by itself.
    rig_.Init(avatar::liveportrait::TeethCenter(Box({-10, -5, 0}, {10, 0, 4}), Box({-9, 0, 1}, {9, 6, 5})),
              avatar::liveportrait::TonguePivot(Box({-4, -3, -6}, {4, 1, 2})));
    rig_.SetRestpose(s.upper, s.lower);
    rig_.SetScale(s.mouthScale);
    ready_ = true;
  }
  // GL deletes act on the current context, so nothing is deleted when this one cannot be made
  // current.
  ~RawPortrait() {
    if (!context_.MakeCurrent()) return;
    DeleteRawTarget(target_);
    for (int i = 0; i < 4; ++i) DeleteRawTarget(warped_[i]);
    glDeleteTextures(4, sources_.data());
    glDeleteTextures(3, mouthTextures_.data());
    glDeleteTextures(1, &photo_);
    DeleteRawMesh(warpMesh_);
    DeleteRawMesh(portraitMesh_);
    for (const RawMesh& m : mouthMeshes_) DeleteRawMesh(m);
    glDeleteProgram(portrait_);
    glDeleteProgram(mouth_);
    glDeleteProgram(warp_);
  }
  // The object owns its GL names; a copy would delete them a second time.
  RawPortrait(const RawPortrait&) = delete;
  RawPortrait& operator=(const RawPortrait&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(target_); }

  void Frame() {
    const PortraitScene& s = Scene();
    const int f = frame_++ % kFrames;
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The four wrinkle passes.
    glDisable(GL_DEPTH_TEST);
    // Depth writes stay off until the portrait pass turns them on again.
    glDepthMask(GL_FALSE);
    glUseProgram(warp_);
    for (int i = 0; i < 4; ++i) {
      glBindFramebuffer(GL_FRAMEBUFFER, warped_[i].framebuffer);
      glViewport(0, 0, kWidth, kHeight);
      // Parts of the target outside the warped face keep this opaque black.
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      Bind(warp_, "TEXTURE_DIFFUSE", 0, sources_[i]);
      glBindVertexArray(warpMesh_.vao);
      glDrawElements(GL_TRIANGLES, warpMesh_.indices, GL_UNSIGNED_SHORT, nullptr);
    }
    // The portrait pass: the mesh, then the mouth.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    // glClear obeys the depth mask, so writing must be on again before the clear. Otherwise the
    // depths of the last frame would stay and hide parts of this one.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const std::vector<maths::vector3>& points = s.framePoints[f];
    for (std::size_t k = 0; k < points.size(); ++k) {
      positions_[3 * k] = points[k].x;
      positions_[3 * k + 1] = points[k].y;
      positions_[3 * k + 2] = points[k].z;
    }
    glBindVertexArray(portraitMesh_.vao);
    // Binding a vertex array does not bind its vertex buffer to GL_ARRAY_BUFFER, so the upload
    // needs this bind of its own.
    glBindBuffer(GL_ARRAY_BUFFER, portraitMesh_.vbo);
    // Replaces the 24,000 bytes of positions alone; the texture coordinates and flags behind them
    // keep their values.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positions_.size() * sizeof(float)),
                    positions_.data());
    glUseProgram(portrait_);
    Bind(portrait_, "TEXTURE_DIFFUSE", 0, photo_);
    const char* masks[4] = {"TEXTURE_WRINKLE", "TEXTURE_FOREHEAD_MASK", "TEXTURE_LDECREE_MASK",
                            "TEXTURE_RDECREE_MASK"};
    // The photo holds unit 0, so the four warped pictures take units 1 to 4. The output
    // framebuffer is already bound here, so none of them is sampled while it is being drawn to.
    for (int i = 0; i < 4; ++i) Bind(portrait_, masks[i], 1 + i, warped_[i].colour);
    Matrix(portrait_, "PROJECTION", avatar::liveportrait::PhotoProjection(kWidth, kHeight));
    Matrix(portrait_, "MODELVIEW", s.modelviews[f]);
    const PortraitAnchors current = s.FrameAnchors(f);
    // The ORIGIN pairs come from the rest anchors and the CUR pairs from this frame's. The right
    // mouth corner does not move in this scene, so its two pairs are equal.
    Pair(portrait_, "ORIGIN_FOREHEAD_CENTER", s.anchors.headCenter, s.anchors.foreheadCenter);
    Pair(portrait_, "ORIGIN_LMOUTH_CORNER", s.anchors.lfaceCenter, s.anchors.lmouthCorner);
    Pair(portrait_, "ORIGIN_RMOUTH_CORNER", s.anchors.rfaceCenter, s.anchors.rmouthCorner);
    Pair(portrait_, "CUR_FOREHEAD_CENTER", current.headCenter, current.foreheadCenter);
    Pair(portrait_, "CUR_LMOUTH_CORNER", current.lfaceCenter, current.lmouthCorner);
    Pair(portrait_, "CUR_RMOUTH_CORNER", current.rfaceCenter, current.rmouthCorner);
    glUniform1f(glGetUniformLocation(portrait_, "ENABLE_WRINKLE"), 1);
    glUniform1f(glGetUniformLocation(portrait_, "FOREHEAD_FACTOR"), 0.6f);
    glUniform1f(glGetUniformLocation(portrait_, "DECREE_FACTOR"), 0.8f);
    glDrawElements(GL_TRIANGLES, portraitMesh_.indices, GL_UNSIGNED_SHORT, nullptr);
    // Must run before the matrices are read in the loop below. It takes the same model-view as the
    // portrait mesh, so the mouth turns with the face.
    rig_.UpdateModelview(s.upper, s.lowerPoints[f], s.modelviews[f]);
    glUseProgram(mouth_);
    Matrix(mouth_, "PROJECTION", avatar::liveportrait::MouthProjection(kWidth, kHeight));
    glUniform1f(glGetUniformLocation(mouth_, "ENABLETEXTURE"), 1);
    glUniform3f(glGetUniformLocation(mouth_, "AMBIENT"), 0.06f, 0.06f, 0.06f);
    glUniform3f(glGetUniformLocation(mouth_, "SPECULAR"), 0.5f, 0.5f, 0.5f);
    glUniform3f(glGetUniformLocation(mouth_, "EMISSION"), 0, 0, 0);
    glUniform3f(glGetUniformLocation(mouth_, "DIFFUSE"), 0.4f, 0.4f, 0.4f);
    glUniform1f(glGetUniformLocation(mouth_, "SHININESS"), 1);
    glUniform4f(glGetUniformLocation(mouth_, "LIGHTPOSN"), 0.3f, 0.3f, 1, 0);
    glUniform4f(glGetUniformLocation(mouth_, "LIGHTCOLOR"), 1, 1, 1, 1);
    // The mouth is drawn into the same colour and depth buffers as the portrait, so the depth test
    // decides which of the two shows.
    for (int m = 0; m < 3; ++m) {
      // Only the upper teeth use the upper matrices; the other two meshes follow the lower point.
      const bool upper = m == 1;
      Matrix(mouth_, "MODELVIEW", upper ? rig_.GetUpperModelview() : rig_.GetLowerModelview());
      Matrix(mouth_, "INVMODELVIEW",
             upper ? rig_.GetTransInvUpperModelview() : rig_.GetTransInvLowerModelview());
      glUniform1f(glGetUniformLocation(mouth_, "ENABLENORMAL"), m == 2 ? 0.0f : 1.0f);
      Bind(mouth_, "TEXTURE_DIFFUSE", 0, mouthTextures_[m]);
      glBindVertexArray(mouthMeshes_[m].vao);
      glDrawElements(GL_TRIANGLES, mouthMeshes_[m].indices, GL_UNSIGNED_SHORT, nullptr);
    }
    glDisable(GL_DEPTH_TEST);
    glFinish();
  }

 private:
  static tamrixcore::BoundingBox Box(const maths::vector3& min, const maths::vector3& max) {
    tamrixcore::BoundingBox b;
    b.Add(min);
    b.Add(max);
    return b;
  }
  // glUniform1i sets the program in use, so glUseProgram(program) must come first; Matrix and Pair
  // need the same. A name the program lacks gives location -1, which GL ignores without an error.
  static void Bind(GLuint program, const char* sampler, int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, sampler), unit);
  }
  static void Matrix(GLuint program, const char* name, const maths::Matrix44& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
  }
  // Fills a uniform array of two vec3 in one call, a at element 0 and b at element 1.
  static void Pair(GLuint program, const char* name, const maths::vector3& a, const maths::vector3& b) {
    const float values[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    glUniform3fv(glGetUniformLocation(program, name), 2, values);
  }

  // Declared first, so the context exists before the other members and is destroyed after them.
  RawGlesContext context_;
  GLuint portrait_ = 0, mouth_ = 0, warp_ = 0, photo_ = 0;
  std::array<GLuint, 4> sources_{};
  std::array<RawTarget, 4> warped_{};
  std::array<RawMesh, 3> mouthMeshes_{};
  std::array<GLuint, 3> mouthTextures_{};
  RawMesh warpMesh_, portraitMesh_;
  RawTarget target_;
  std::vector<float> positions_;
  face::tolmi::MouthRig rig_;
  // Both sides count from 0, so their n-th calls show the same pose and the pictures can be
  // compared.
  int frame_ = 0;
  bool ready_ = false;
};

void BM_LivePortraitFrame_Engine(benchmark::State& state) {
  EngineFrames<EnginePortrait>(state, "the live portrait's renderers did not build");
}

void BM_LivePortraitFrame_RawGles(benchmark::State& state) {
  RunRawFrames<RawPortrait>(state);
}

void BM_LivePortraitFrame_SamePicture(benchmark::State& state) {
  CompareWithRaw<EnginePortrait, RawPortrait>(state, "the live portrait's frame", 0.01);
}

// The comparison runs for a fixed single iteration, as its result is the check and not a time.
BENCHMARK(BM_LivePortraitFrame_SamePicture)->Iterations(1);
BENCHMARK(BM_LivePortraitFrame_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LivePortraitFrame_RawGles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::bench
