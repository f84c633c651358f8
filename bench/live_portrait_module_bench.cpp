// One frame of the module liveportrait at 720 x 1280 over the example portrait
// (examples/templatetest/liveportrait: the configuration, the photo of 650 x 800, its record, the
// 90-frame animation): the keyframe player's values, the portrait model's update and model-view, the
// mesh's positions rewritten, the mouth rig and the portrait pass with its four wrinkle passes; beside
// a raw GLES program that makes the same native calls and the same uploads and draws with programs of
// the same materials into targets of the same sizes. Measured side by side in one run (run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, compare medians): the ratio
// module / raw is the figure (goal: within 1.15); SamePicture checks both draw alike.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "avatar/facemorph/defined.h"
#include "avatar/liveportrait/live_portrait.h"
#include "avatar/liveportrait/mouth_rig.h"
#include "avatar/liveportrait/portrait_render.h"
#include "avatar/liveportrait/wrinkle_renderer.h"
#include "bench_runtime.h"
#include "platform/corelib/file_system.h"
#include "platform/face/tolmi/mouth_rig.h"
#include "platform/face/tolmi/portrait_animation.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/image_decoding.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "raw_portrait_mesh.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

namespace lp = avatar::liveportrait;

// The size of the output only. The photo has its own size, held in size_ on the raw side, and the
// wrinkle targets and projections use that one.
constexpr int kWidth = 720, kHeight = 1280;
// Each call moves the animation on by this fixed step, whatever time the frame really takes, so
// both sides reach the same pose at the same call.
constexpr double kFrameSeconds = 1.0 / 30.0;
// The module receives these values in Initialize and the raw Frame puts them in its own clock, so
// the two timelines agree.
constexpr double kStartMs = 0, kLastMs = 3000;
const std::string kTestData = GLIMMORA_EXAMPLES_DIR "/templatetest";
const std::string kAssets = kTestData + "/liveportrait";
// Drives the whole module as an application would: configuration, Update, then the engine's Draw.
// The portrait and the engine are references into the runtime owned here, while the device is
// borrowed and must outlive the object.
class ModulePortrait {
 public:
  // The initialisers run in the order of the members' declaration, so rt_ is composed before the
  // portrait is fetched from it.
  explicit ModulePortrait(gpu::GlesDevice& device)
      : device_(device),
        engine_(Composed(rt_).Get<tamrixcore::Engine>()),
        portrait_((*rt_).Get<lp::liveportrait>()) {
    runtime::Runtime& rt = *rt_;
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    // Gives the prefix of the configuration's path its folder, so it has to come before
    // LoadConfig.
    rt.Get<corelib::IFileSystem>().SetRoot("test:", kTestData);
    portrait_.Initialize(kStartMs, kLastMs);
    portrait_.SetFboSize({kWidth, kHeight});
    // The checks run from left to right and stop at the first failure, so UpdateTessalyMaterial is
    // called only once the configuration is loaded and IsMLInitDone holds.
    ready_ = portrait_.LoadConfig("test:liveportrait/config.json") && portrait_.IsMLInitDone() &&
             portrait_.UpdateTessalyMaterial();
  }
  // The portrait's resources are released while the runtime is current and the render device still
  // installed; the device is taken out last.
  ~ModulePortrait() {
    runtime::RuntimeScope scope(*rt_);
    portrait_.ReleaseResource();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  bool ready() const { return ready_; }
  // Finish waits for the GPU, so the time of the frame includes the drawing itself.
  void Frame() {
    portrait_.Update(kFrameSeconds);
    engine_.GetFramework().Draw();
    device_.Finish();
  }
  // Reads the portrait's own render target, and gives an empty image if the read fails.
  gpu::Image Output() const {
    return device_.ReadPixels(gpu_->TargetOf(*portrait_.render->GetPortraitTex()->GetRenderTarget()))
        .value_or(gpu::Image{});
  }

 private:
  gpu::GlesDevice& device_;
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  lp::liveportrait& portrait_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  bool ready_ = false;
};

// The raw program: the same native model, player and rig calls as the module, then GLES.
class RawModulePortrait {
 public:
  // The steps depend on each other: the photo gives the size for the model, the fit and the
  // triangulation give the points and triangles, and the meshes, the anchors and the rig's rest
  // pose are taken from those. A failure on the way returns with ready_ still false.
  RawModulePortrait() {
    if (!context_.ready()) return;
    portrait_ = RawProgram("docs:liveportrait/material/liveportrait.material");
    mouth_ = RawProgram("docs:liveportrait/material/mouth.material");
    warp_ = RawProgram("docs:liveportrait/material/facewarp.material");
    if (!portrait_ || !mouth_ || !warp_) return;
    const Picture photo = Decode(kAssets + "/portrait.png");
    // Used for the model, the wrinkle targets and both projections, in place of the output's size.
    size_ = maths::vector2(photo.width, photo.height);
    photo_ = RawTexture(photo.width, photo.height, photo.pixels.data());
    std::ifstream recordFile(kAssets + "/portrait.record");
    std::vector<float> record;
    // Numbers are read until one does not parse or the file ends. A file that does not open gives
    // an empty record, which goes to the parser like any other.
    for (float v = 0; recordFile >> v;) record.push_back(v);
    const std::optional<lp::PortraitInfo> info = lp::ParsePortraitRecord(record, /*desktop=*/true);
    if (!info) return;
    model_ = lp::MakePortraitModel();
    model_->Init(size_.x, size_.y, "", "", "", "", "", "");
    const corelib::IFileSystem files;  // the raw form reads the animation file as it stands
    if (!anim_.Load(files, kAssets + "/portrait_anim.json")) return;
    // The portrait's channels are numbered in one row: 0 to b - 1 are the model's named weights,
    // and b to b + 7 the eight pose values in the order of the list below.
    const int b = model_->GetBSNumber();
    // The player counts its channels from 1, so the entry for channel c lands at channels_[c - 1].
    for (std::int64_t c = 1; c <= anim_.GetChannelNumber(); ++c) {
      const std::string name(anim_.GetChannelName(c));
      const char* pose[] = {"pitch", "yaw", "roll", "l_iris_x", "l_iris_y", "r_iris_x", "r_iris_y", "scale"};
      // Stays -1 when no name matches, and Frame then skips the channel.
      int channel = -1;
      for (int k = 0; k < b; ++k)
        if (model_->GetBSName(k) == name) channel = k;
      // Runs after the search among the weights, so a pose name wins if both hold it. "roll" is
      // entry 2 and becomes b + 2. Frame's chain of branches depends on this order, so the two
      // must change together.
      for (int k = 0; k < 8; ++k)
        if (name == pose[k]) channel = b + k;
      channels_.push_back(channel);
    }
    // The triangulation runs only after a successful fit. Both calls take the right iris before
    // the left, while Update in Frame takes the left first; the compiler may not notice a swap.
    if (!model_->Fit(info->face_lmk, info->forehead_lmk, info->angle, {}, info->expression,
                     info->right_iris_center, info->left_iris_center, 0) ||
        !model_->Triangulation(nullptr, info->right_iris, info->left_iris))
      return;
    // Taken once from the rest points after the fit; Frame sends them beside the current anchors,
    // so the shader gets both states.
    origin_ = Anchors(true);
    std::ifstream coordsFile(kAssets + "/wrinkle_coords.config");
    std::vector<maths::vector2> coords;
    for (float u = 0, v = 0; coordsFile >> u >> v;) coords.emplace_back(u, v);
    for (int i = 0; i < 4; ++i) {
      const Picture picture = Decode(kAssets + "/" + kWrinkleFiles[i]);
      sources_[i] = RawTexture(picture.width, picture.height, picture.pixels.data());
      // The wrinkle pictures are warped at the photo's size, while the target made below has the
      // output's size.
      warped_[i] = MakeRawTarget(photo.width, photo.height);
    }
    target_ = MakeRawTarget(kWidth, kHeight, /*depth=*/true);
    const auto& table = avatar::facemorph::defined::DELAUNAY_INDICE_WITH_MOUTH();
    // The positions come from the record's landmarks and not from the moving model, so this mesh
    // is uploaded once and never rewritten.
    warpMesh_ = MakeRawMesh(
        {{gpu::kAttributePosition,
          {2, Flat<maths::vector2, 2>(lp::WarpPositions(size_, info->face_lmk, info->forehead_lmk))}},
         {gpu::kAttributeTexcoord0, {2, Flat<maths::vector2, 2>(coords)}}},
        std::vector<std::uint16_t>(table.begin(), table.end()));
    const std::vector<std::uint32_t>& tri = model_->GetFaceTri();
    // The indices are narrowed to 16 bits, which holds only while the model has at most 65,536
    // vertices. The positions come first in the buffer because Frame rewrites it from offset 0.
    portraitMesh_ =
        MakeRawMesh({{gpu::kAttributePosition, {3, Flat<maths::vector3, 3>(model_->GetFP3d())}},
                     {gpu::kAttributeTexcoord0, {2, Flat<maths::vector2, 2>(model_->GetTexCoords())}},
                     {gpu::kAttributeColor0, {1, model_->GetEnableProj()}}},
                    std::vector<std::uint16_t>(tri.begin(), tri.end()));
    // Sized for the fitted model. Frame writes three floats for each point it gets, so the number
    // of points must not grow after this.
    positions_.resize(model_->GetFP3d().size() * 3);
    for (int m = 0; m < 3; ++m) {
      std::string error;
      const std::string folder = kAssets + "/" + kMouthFolders[m];
      const std::optional<meshfile::Mesh> mesh = meshfile::ReadMeshFile(folder + "/box.mesh", error);
      // A mesh that cannot be read ends the building here, before ready_ is set.
      if (!mesh) return;
      std::vector<std::pair<GLuint, std::pair<int, std::vector<float>>>> blocks;
      for (const meshfile::Stream& stream : mesh->streams) {
        // Whatever is neither a position nor a normal goes to the texture coordinate's location.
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
    // The boxes are constants and do not come from the meshes just read; other models would need
    // other numbers here.
    rig_.Init(lp::TeethCenter(Box({-10, -5, 0}, {10, 0, 4}), Box({-9, 0, 1}, {9, 6, 5})),
              lp::TonguePivot(Box({-4, -3, -6}, {4, 1, 2})));
    // The attachment points are read at rest, so the rig measures later movement from the fitted
    // face. This is why it follows the fit.
    rig_.SetRestpose(model_->GetFacePoint(model_->GetUpperTeethAttach(), true),
                     model_->GetFacePoint(model_->GetLowerTeethAttach(), true));
    rig_.SetScale(model_->GetMouthScale());
    ready_ = true;
  }
  // Without a current context the GL deletes would have nothing to act on, so they are skipped.
  // Names still at 0 after a failed build are ignored by the glDelete calls.
  ~RawModulePortrait() {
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
  // A copy would share the GL names and delete them twice.
  RawModulePortrait(const RawModulePortrait&) = delete;
  RawModulePortrait& operator=(const RawModulePortrait&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(target_); }

  // Runs in three stages: the clock and the channel values, the model's update on the CPU, then
  // the GL passes. The model must be up to date before its points, anchors and matrices are read.
  void Frame() {
    // The animation clock of the desktop mode, then the player's values and the model.
    const double lastFrame = static_cast<double>(anim_.GetFrameNumber());
    // The clock moves before it is read, so the first call is already at 33.3 ms. With 90 frames
    // that is 33.3 / 3000 * 90 = frame 1, and call 45, at 1,500 ms, gives frame 45.
    timer_ += kFrameSeconds;
    double frame = std::clamp((timer_ * 1000.0 - kStartMs) / kLastMs, 0.0, 1.0) * lastFrame;
    // Resets the clock only. This call still shows the last frame, and the next one starts the
    // loop again one step in.
    if (frame >= lastFrame) timer_ = 0;
    // Frames count from 1, so an earlier position is raised to 1 before the player is asked for
    // values.
    frame = std::clamp(frame, 1.0, lastFrame);
    const int b = model_->GetBSNumber();
    // Weights, angles and irises without a channel in the file stay at 0, the neutral value. The
    // scale starts at 1, since 0 would shrink the portrait to a point.
    std::vector<float> weights(static_cast<std::size_t>(b), 0.0f);
    maths::vector3 angles(0.0f);
    maths::vector2 leftIris(0.0f), rightIris(0.0f);
    float scale = 1;
    const std::vector<double> values = anim_.GetChannelValues(frame);
    // Checks both lengths, so a value without an entry in channels_ is never looked up.
    for (std::size_t c = 0; c < values.size() && c < channels_.size(); ++c) {
      const int channel = channels_[c];
      const float v = static_cast<float>(values[c]);
      if (channel < 0) continue;
      // Undoes the numbering made in the constructor. The second and third pose values cross over:
      // b + 1 sets angles.z and b + 2 sets angles.y. The last branch takes what remains, b + 7, as
      // the scale.
      if (channel < b)
        weights[static_cast<std::size_t>(channel)] = v;
      else if (channel == b)
        angles.x = v;
      else if (channel == b + 1)
        angles.z = v;
      else if (channel == b + 2)
        angles.y = v;
      else if (channel == b + 3)
        leftIris.x = v;
      else if (channel == b + 4)
        leftIris.y = v;
      else if (channel == b + 5)
        rightIris.x = v;
      else if (channel == b + 6)
        rightIris.y = v;
      else
        scale = v;
    }
    // A failed update leaves before any GL call, so the target keeps its former picture.
    if (!model_->Update(weights, leftIris, rightIris)) return;
    // The animation has no channel for a shift, so the translation is zero, and the one scale
    // applies to all three axes.
    model_->UpdateModelview(angles, maths::vector3(0.0f), maths::vector3(scale));
    // Read after the update, so the points belong to this frame.
    const lp::PortraitAnchors current = Anchors(false);

    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Off for the wrinkle passes; the portrait pass must switch it on before it clears the depth.
    glDepthMask(GL_FALSE);
    glUseProgram(warp_);
    // The sources and the mesh do not change between frames, but the four passes are drawn each
    // time and count towards the measured work.
    for (int i = 0; i < 4; ++i) {
      glBindFramebuffer(GL_FRAMEBUFFER, warped_[i].framebuffer);
      glViewport(0, 0, static_cast<GLsizei>(size_.x), static_cast<GLsizei>(size_.y));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      Bind(warp_, "TEXTURE_DIFFUSE", 0, sources_[i]);
      glBindVertexArray(warpMesh_.vao);
      glDrawElements(GL_TRIANGLES, warpMesh_.indices, GL_UNSIGNED_SHORT, nullptr);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    // The wrinkle passes left the viewport at the photo's 650 x 800, so it has to be set again for
    // the 720 x 1280 target.
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    // With the mask off glClear would skip the depth buffer, and the old depths would reject parts
    // of the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // A reference to the model's own list, so the loop reads the points the update has just
    // written, without a copy.
    const std::vector<maths::vector3>& points = model_->GetFP3d();
    for (std::size_t k = 0; k < points.size(); ++k) {
      positions_[3 * k] = points[k].x;
      positions_[3 * k + 1] = points[k].y;
      positions_[3 * k + 2] = points[k].z;
    }
    glBindVertexArray(portraitMesh_.vao);
    // The vertex array does not bring the GL_ARRAY_BUFFER binding with it, and glBufferSubData
    // writes to whichever buffer is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, portraitMesh_.vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positions_.size() * sizeof(float)),
                    positions_.data());
    glUseProgram(portrait_);
    Bind(portrait_, "TEXTURE_DIFFUSE", 0, photo_);
    const char* masks[4] = {"TEXTURE_WRINKLE", "TEXTURE_FOREHEAD_MASK", "TEXTURE_LDECREE_MASK",
                            "TEXTURE_RDECREE_MASK"};
    // masks and kWrinkleFiles run in parallel: entry i names the sampler for file i, at unit 1 + i
    // behind the photo.
    for (int i = 0; i < 4; ++i) Bind(portrait_, masks[i], 1 + i, warped_[i].colour);
    // Takes the photo's size, the one the model was initialised with. In this pass the output's
    // size enters through the viewport alone.
    Matrix(portrait_, "PROJECTION", lp::PhotoProjection(size_.x, size_.y));
    Matrix(portrait_, "MODELVIEW", model_->GetModelview());
    Pair(portrait_, "ORIGIN_FOREHEAD_CENTER", origin_.headCenter, origin_.foreheadCenter);
    Pair(portrait_, "ORIGIN_LMOUTH_CORNER", origin_.lfaceCenter, origin_.lmouthCorner);
    Pair(portrait_, "ORIGIN_RMOUTH_CORNER", origin_.rfaceCenter, origin_.rmouthCorner);
    Pair(portrait_, "CUR_FOREHEAD_CENTER", current.headCenter, current.foreheadCenter);
    Pair(portrait_, "CUR_LMOUTH_CORNER", current.lfaceCenter, current.lmouthCorner);
    Pair(portrait_, "CUR_RMOUTH_CORNER", current.rfaceCenter, current.rmouthCorner);
    glUniform1f(glGetUniformLocation(portrait_, "ENABLE_WRINKLE"), 1);
    // Both factors are read from the model on each frame, so they follow whatever the update makes
    // of them.
    glUniform1f(glGetUniformLocation(portrait_, "FOREHEAD_FACTOR"), model_->GetForeheadWrinkleFactor());
    glUniform1f(glGetUniformLocation(portrait_, "DECREE_FACTOR"), model_->GetDecreeWrinkleFactor());
    glDrawElements(GL_TRIANGLES, portraitMesh_.indices, GL_UNSIGNED_SHORT, nullptr);
    // The rig gets the current attachment points and the stacked model-view, not the matrix the
    // portrait mesh uses. It must run before the loop below reads its matrices.
    rig_.UpdateModelview(model_->GetFacePoint(model_->GetUpperTeethAttach(), false),
                         model_->GetFacePoint(model_->GetLowerTeethAttach(), false),
                         model_->GetStackedModelview());
    glUseProgram(mouth_);
    Matrix(mouth_, "PROJECTION", lp::MouthProjection(size_.x, size_.y));
    glUniform1f(glGetUniformLocation(mouth_, "ENABLETEXTURE"), 1);
    glUniform3f(glGetUniformLocation(mouth_, "AMBIENT"), 0.06f, 0.06f, 0.06f);
    glUniform3f(glGetUniformLocation(mouth_, "SPECULAR"), 0.5f, 0.5f, 0.5f);
    glUniform3f(glGetUniformLocation(mouth_, "EMISSION"), 0, 0, 0);
    glUniform3f(glGetUniformLocation(mouth_, "DIFFUSE"), 0.4f, 0.4f, 0.4f);
    glUniform1f(glGetUniformLocation(mouth_, "SHININESS"), 1);
    glUniform4f(glGetUniformLocation(mouth_, "LIGHTPOSN"), 0.3f, 0.3f, 1, 0);
    glUniform4f(glGetUniformLocation(mouth_, "LIGHTCOLOR"), 1, 1, 1, 1);
    // Index 1 is the upper teeth with matrices of its own. Indices 0 and 2 share the lower ones,
    // and index 2 is drawn with ENABLENORMAL at 0.
    for (int m = 0; m < 3; ++m) {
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
    // Blocks until the GPU is done, as the device's Finish does on the module's side.
    glFinish();
  }

 private:
  // With rest true the points are those of the fitted face, otherwise those of the last update.
  // The list is assigned by position, so it must keep the field order of PortraitAnchors: centre
  // before moving point, left side before right.
  lp::PortraitAnchors Anchors(bool rest) const {
    const face::tolmi::LivePortrait& m = *model_;
    return {
        m.GetFacePoint(m.GetHeadCenterIdx(), rest),      m.GetFacePoint(m.GetForeHeadCenterIdx(), rest),
        m.GetFacePoint(m.GetLeftFaceCenterIdx(), rest),  m.GetFacePoint(m.GetLeftMouthCornerIdx(), rest),
        m.GetFacePoint(m.GetRightFaceCenterIdx(), rest), m.GetFacePoint(m.GetRightMouthCornerIdx(), rest)};
  }
  static tamrixcore::BoundingBox Box(const maths::vector3& min, const maths::vector3& max) {
    tamrixcore::BoundingBox b;
    b.Add(min);
    b.Add(max);
    return b;
  }
  // Sets the sampler in the program in use, so the caller must have called glUseProgram with the
  // same program. An unknown name gives -1 and is ignored silently.
  static void Bind(GLuint program, const char* sampler, int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, sampler), unit);
  }
  static void Matrix(GLuint program, const char* name, const maths::Matrix44& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
  }
  // Packs both points into six floats for a uniform array of two vec3.
  static void Pair(GLuint program, const char* name, const maths::vector3& a, const maths::vector3& b) {
    const float values[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    glUniform3fv(glGetUniformLocation(program, name), 2, values);
  }

  // Kept as the first member, so it is built before and destroyed after the rest.
  RawGlesContext context_;
  GLuint portrait_ = 0, mouth_ = 0, warp_ = 0, photo_ = 0;
  maths::vector2 size_{0.0f};
  std::shared_ptr<face::tolmi::LivePortrait> model_;
  face::tolmi::PortraitAnimation anim_;
  std::vector<int> channels_;  // the file's channel c + 1 -> the portrait's channel number (-1: none)
  lp::PortraitAnchors origin_;
  std::array<GLuint, 4> sources_{};
  std::array<RawTarget, 4> warped_{};
  std::array<RawMesh, 3> mouthMeshes_{};
  std::array<GLuint, 3> mouthTextures_{};
  RawMesh warpMesh_, portraitMesh_;
  RawTarget target_;
  std::vector<float> positions_;
  face::tolmi::MouthRig rig_;
  // Animation time in seconds, whereas the start and length constants are in milliseconds; Frame
  // converts it.
  double timer_ = 0;
  bool ready_ = false;
};

void BM_LivePortraitModuleFrame_Engine(benchmark::State& state) {
  EngineFrames<ModulePortrait>(state, "the live portrait did not build");
}

void BM_LivePortraitModuleFrame_RawGles(benchmark::State& state) {
  RunRawFrames<RawModulePortrait>(state);
}

// Both sides start their clocks at 0 and take the same step, so equal numbers of calls give equal
// poses to compare.
void BM_LivePortraitModuleFrame_SamePicture(benchmark::State& state) {
  CompareWithRaw<ModulePortrait, RawModulePortrait>(state, "the live portrait module's frame", 0.01);
}

// One iteration is enough for the check; the library chooses the number of iterations for the two
// timed benchmarks.
BENCHMARK(BM_LivePortraitModuleFrame_SamePicture)->Iterations(1);
BENCHMARK(BM_LivePortraitModuleFrame_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LivePortraitModuleFrame_RawGles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::bench
