// What hair recolouring costs a 1280x720 frame, measured three ways in one run (run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_HairFrame_Engine        the render queue (Input and Output) carries the camera picture into the
//                              host's target with the hair render target's four passes (denoise, the
//                              colour box's six faces, change colour, sharpen in Input), the box placed
//                              and the passes fed every frame, then the target read back;
//   BM_HairFrame_RawGles       the same draws by a raw EGL/GLES program of its own, with the same
//                              shaders (assembled from the same material files), targets and values;
//   BM_HairFrame_EngineNoHair  the engine's frame without hair: the picture through the queue, read back.
//
// Engine / raw is the runtime's cost over the GPU work of the passes; engine / no hair what hair adds.
// Each reports the mean of its last picture's channels ("mean"), which the engine's and the raw
// program's frames share when they draw the same.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "host_target.h"
#include "maths/view_camera.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu/material_source.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/material_text/material_definition.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "raw_gles.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/view_quad.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/haircolor/hair_box_render.h"
#include "sticker/haircolor/hair_render_target.h"
#include "sticker/haircolor/haircolordefined.h"

namespace glimmora::sticker {
namespace {

// Draws one synthetic picture with recoloured hair through the engine and again through
// hand-written GLES calls, timing each. Both sides take their pixels from Inputs and their hair
// rectangle from the same two constants, while the remaining pass values are written out once per
// side and have to be kept equal by hand. On the engine side a frame feeds the box and the passes,
// draws the queue and reads the host target back; on the raw side Frame runs the passes in order,
// each sampling what earlier ones drew. Both sides draw one untimed frame first and publish the
// mean of the last picture, so a difference between the means shows that the two have drifted
// apart.
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kLutSide = 64;  // 16 x 16 x 16 colours
namespace fs = std::filesystem;

// Alpha is left out of both the sum and the count: one pixel of 10, 20, 30, 255 gives 60 / 3 = 20.
// The size has to be a multiple of 4, and an empty picture returns 0 instead of dividing by zero.
double MeanOf(const std::vector<std::uint8_t>& pixels) {
  double sum = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
  return pixels.empty() ? 0 : sum / (pixels.size() / 4 * 3);
}

// The inputs both programs draw from.
struct Inputs {
  // The constructor sizes mask from picture.size(), and members are initialised in the order
  // declared, so picture has to stay ahead of mask.
  std::vector<std::uint8_t> picture, mask, lut;
  // The order is left, right, front, back, top, bottom. The engine's path list and the raw
  // program's corner table follow it too, so reordering one means reordering all three.
  std::array<std::array<std::uint8_t, 3>, 6> faces = {
      {{70, 170, 120}, {230, 150, 40}, {200, 60, 150}, {60, 120, 200}, {200, 60, 60}, {120, 80, 200}}};
  Inputs()
      : picture(std::size_t{kWidth} * kHeight * 4),
        mask(picture.size()),
        lut(std::size_t{kLutSide} * kLutSide * 4) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t* p = &picture[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        // The ramps stop just short of full: the last column gives 1279 * 255 / 1280 = 254 in
        // integer arithmetic, and the last row also gives 254.
        p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
        p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
        p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        p[3] = 255;
        // Hair: a band over the top of a head in the middle of the picture.
        const float dx = (x - kWidth / 2.0f) / 260.0f, dy = (y - kHeight / 2.0f) / 300.0f;
        // r is the squared distance from the centre in an ellipse of radii 260 and 300 pixels. The
        // mask keeps the outer ring, r between 0.55 and 1, and also fills the inside above dy =
        // -0.45. At (640, 200) r is 0.28 but dy is -0.53, so the pixel is hair; at the centre both
        // tests fail and it is 0.
        const float r = dx * dx + dy * dy;
        const std::uint8_t m = (r < 1.0f && (r > 0.55f || dy < -0.45f)) ? 255 : 0;
        std::fill_n(&mask[(static_cast<std::size_t>(y) * kWidth + x) * 4], 4, m);
      }
    for (int y = 0; y < kLutSide; ++y)
      for (int x = 0; x < kLutSide; ++x) {
        // An identity table laid out as 4 x 4 tiles of 16 x 16: red runs across a tile, green down
        // it, and blue is the tile's number. Steps of 17 take 0..15 to 0..255. The texel at x =
        // 20, y = 35 lies in tile 2 * 4 + 1 = 9 and holds 68, 51, 153.
        std::uint8_t* p = &lut[(static_cast<std::size_t>(y) * kLutSide + x) * 4];
        p[0] = static_cast<std::uint8_t>((x % 16) * 17);
        p[1] = static_cast<std::uint8_t>((y % 16) * 17);
        p[2] = static_cast<std::uint8_t>(((y / 16) * 4 + x / 16) * 17);
        p[3] = 255;
      }
  }
};

// The hair rectangle in relative screen coordinates, and the slab's plane: 3 units in front.
const maths::vector2 kLeftBottom(-0.45f, -0.2f), kRightTop(0.45f, 0.85f);

// A folder of its own under the temporary folder, removed with the object.
struct ScratchFolder {
  // The process id keeps two benchmark processes running at once from writing into, or removing,
  // each other's folder.
  fs::path path = fs::temp_directory_path() / ("glimmora_hair_bench_" + std::to_string(::getpid()));
  ScratchFolder() { fs::create_directories(path); }
  ~ScratchFolder() {
    std::error_code ec;
    // The overload with an error code reports a failed removal through ec, where the other one
    // would throw out of the destructor.
    fs::remove_all(path, ec);
  }
};

// Taking the pixels by value lets callers pass members of the const Inputs: the copy is made at
// the call and then moved into the metadata. The metadata and the job type are set before
// CreateResource, which works from them.
tamrixcore::TexturePtr Texture(int w, int h, std::vector<std::uint8_t> pixels) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(w, h), std::move(pixels)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// --- The engine's frame ---

void RunEngineFrames(benchmark::State& state, bool withHair) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  // An empty sink drops the log lines, so writing them out does not count towards the frame time.
  rt->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
  gpu::GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  auto& engine = rt->Get<tamrixcore::Engine>();
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  engine.GetFramework().SetResolution({kWidth, kHeight});
  const Inputs inputs;
  // Declared outside the inner block, so the PNG files stay on disk for as long as the nodes that
  // were given their paths.
  ScratchFolder folder;
  {
    // The inner block ends before the engine is reset and the render device uninstalled, so the
    // local shared pointers to nodes, targets and textures are let go while both are still in
    // place.
    auto main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    // The eye sits at the origin looking down -z, which puts the box at z = -3 in front of it and
    // between the near and far planes of 0.01 and 20.
    main->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    auto& queue = rt->Get<render::RenderQueue>();
    queue.Initialize(main);
    queue.Activate("Output");
    const maths::vector2 size(kWidth, kHeight);
    auto host = glimmora::bench::MakeHostTarget(size);
    queue.SetOutputRenderTarget(host, host->GetAttachment(tamrixcore::TA_COLOR_0));
    const tamrixcore::TexturePtr picture = Texture(kWidth, kHeight, inputs.picture);
    const tamrixcore::TexturePtr mask = Texture(kWidth, kHeight, inputs.mask);
    auto pictureQuad = std::make_shared<render::QuadNode>();
    pictureQuad->CreateResource(std::string(render::RenderQueue::blitterMaterial));
    render::PlaceToFillView(*pictureQuad, *main);
    pictureQuad->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(picture));
    queue.Prev(pictureQuad);

    // Fetched with or without hair, because the teardown clears it in both cases.
    hairtarget& target = rt->Get<hairtarget>();
    std::unique_ptr<HairBoxRender> box;
    if (withHair) {
      gpu::Image lut;
      lut.width = lut.height = kLutSide;
      lut.pixels = inputs.lut;
      // The table is handed to the target as a path, so it goes through a PNG file, while the raw
      // program uploads the same bytes directly.
      gpu::WritePng((folder.path / "lut.png").string(), lut);
      HairBoxRender::FaceImages faces;
      // Pointers to the fields of faces, so the loop below fills in the six paths by index and
      // entry i gets the colour inputs.faces[i].
      std::array<std::string*, 6> paths = {&faces.left_texture, &faces.right_texture, &faces.front_texture,
                                           &faces.back_texture, &faces.top_texture,   &faces.bottom_texture};
      for (std::size_t i = 0; i < paths.size(); ++i) {
        gpu::Image face;
        face.width = face.height = 16;
        // 256 pixels make the 16 x 16 face, all of one colour.
        for (int p = 0; p < 256; ++p)
          face.pixels.insert(face.pixels.end(),
                             {inputs.faces[i][0], inputs.faces[i][1], inputs.faces[i][2], 255});
        *paths[i] = (folder.path / ("face" + std::to_string(i) + ".png")).string();
        gpu::WritePng(*paths[i], face);
      }
      target.Initialize(main);
      target.CreateQuad(std::string(haircolordefined::changecolor_material));
      tamrixcore::BoundingBox head;
      head.Add({-0.1f, -0.12f, -0.1f});
      head.Add({0.1f, 0.12f, 0.1f});
      box = std::make_unique<HairBoxRender>(queue, head, std::string(haircolordefined::boundingbox_material),
                                            faces);
      target.Queue(*box);
      target.SetLuttable((folder.path / "lut.png").string());
      // From here to the curve coefficients the values repeat the uniforms set in
      // RawHairFrame::Frame. A change on one side alone makes the two programs draw different
      // pictures.
      target.SetSharpStregth(0.6);
      target.SetBrightness(1.6);
      // The arguments run from high to low here, while the raw program writes the BRIGHTNESS_RANGE
      // uniform as 0, 0.5, 1.
      target.SetBrightnessRange(1.0, 0.5, 0.0);
      target.SetBrightnessCurveCoef(0, 0, 1, 0);
      target.SetSaturationCurveCoef(0, 0, 1, 0);
      target.Enable();
      target.Active();
      box->SetLocalPosition({0.0f, 0.1f, -3.0f});
    }
    gpu::Image image;
    // One whole frame, used both for the warm-up and for the timed loop. The box and the passes
    // are fed before Draw, so the frame drawn uses this call's values.
    const auto frame = [&] {
      if (box) {
        box->Update(kLeftBottom, {kLeftBottom.x, kRightTop.y}, {kRightTop.x, kLeftBottom.y}, kRightTop);
        // The box takes the rectangle in -1..1, the passes take it in 0..1: (-0.45, -0.2) becomes
        // (0.275, 0.4) and (0.45, 0.85) becomes (0.725, 0.925).
        target.Update(mask, picture, (kLeftBottom + 1.0f) * 0.5f, (kRightTop + 1.0f) * 0.5f);
        target.SetShow(true);
      }
      engine.GetFramework().Draw();
      if (!device->ReadPixelsInto(gpu->TargetOf(*host), image)) state.SkipWithError("read-back failed");
    };
    frame();  // materials compiled, textures uploaded
    for (auto _ : state) {
      frame();
      benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["mean"] = MeanOf(image.pixels);
    // The box, the hair target and the quad are taken down here, ahead of the engine reset that
    // follows the block.
    if (box) box->Clear();
    target.Clear();
    pictureQuad->Destroy();
  }
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
}

void BM_HairFrame_Engine(benchmark::State& state) {
  RunEngineFrames(state, true);
}
void BM_HairFrame_EngineNoHair(benchmark::State& state) {
  RunEngineFrames(state, false);
}
BENCHMARK(BM_HairFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HairFrame_EngineNoHair)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The raw program ---

using bench::RawTarget;
using bench::RawTexture;

RawTarget MakeTarget(bool depthStencil) {
  return bench::MakeRawTarget(kWidth, kHeight, depthStencil);
}

// The raw program's frame: the same passes, targets, values and read-back as the engine's.
class RawHairFrame {
 public:
  // Needs a current GLES context and a bound vertex array: the element buffer bound below is
  // recorded in that vertex array. Everything Frame uses is created here, so the timed loop
  // creates no GL objects.
  explicit RawHairFrame(const Inputs& inputs) {
    denoise_ = bench::RawProgram(std::string(haircolordefined::hairdenoise_material));
    box_ = bench::RawProgram(std::string(haircolordefined::boundingbox_material));
    change_ = bench::RawProgram(std::string(haircolordefined::changecolor_material));
    sharpen_ = bench::RawProgram(std::string(haircolordefined::laplace_sharpen_material));
    blit_ = bench::RawProgram(std::string(render::RenderQueue::blitterMaterial));
    // One zero program id is enough to make this false, and the caller then gives up before
    // drawing.
    ready_ = denoise_ && box_ && change_ && sharpen_ && blit_;
    picture_ = RawTexture(kWidth, kHeight, inputs.picture.data(), GL_LINEAR);
    mask_ = RawTexture(kWidth, kHeight, inputs.mask.data(), GL_LINEAR);
    // Nearest filtering, unlike the other textures: at a tile's edge, linear filtering would mix
    // in texels of the neighbouring tile, which belong to another blue level.
    lut_ = RawTexture(kLutSide, kLutSide, inputs.lut.data(), GL_NEAREST);
    for (std::size_t i = 0; i < faces_.size(); ++i) {
      std::vector<std::uint8_t> face;
      for (int p = 0; p < 256; ++p)
        face.insert(face.end(), {inputs.faces[i][0], inputs.faces[i][1], inputs.faces[i][2], 255});
      faces_[i] = RawTexture(16, 16, face.data(), GL_LINEAR);
    }
    denoiseTarget_ = MakeTarget(false);
    // The box and the change colour targets get depth and stencil; these are the two that Frame
    // begins with depth set to true.
    boxTarget_ = MakeTarget(true);
    changeTarget_ = MakeTarget(true);
    inputTarget_ = MakeTarget(false);
    host_ = MakeTarget(false);
    // The full-view quads (clip space), flipped (the passes' and the blitters': v up) and not (the
    // picture's), and the six faces' streams.
    const float flipped[] = {-1, 1, 0, 0, 1, -1, -1, 0, 0, 0, 1, 1, 0, 1, 1, 1, -1, 0, 1, 0};
    // A vertex is x, y, z, u, v and the strip runs top left, bottom left, top right, bottom right.
    // Here the top edge has v = 0, where the first uploaded row lies; in the flipped quad it has v
    // = 1, since a rendered texture keeps its top row last.
    const float upright[] = {-1, 1, 0, 0, 0, -1, -1, 0, 0, 1, 1, 1, 0, 1, 0, 1, -1, 0, 1, 1};
    glGenBuffers(1, &quad_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof flipped, flipped, GL_STATIC_DRAW);
    glGenBuffers(1, &pictureQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, pictureQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof upright, upright, GL_STATIC_DRAW);
    glGenBuffers(1, &faceVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, faceVertices_);
    // Reserves room for 6 faces of 4 vertices with 5 floats each, 480 bytes. It holds no defined
    // data until WriteFaces fills it at the start of a frame.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 5 * 24, nullptr, GL_DYNAMIC_DRAW);
    std::vector<std::uint16_t> indices;
    for (std::uint16_t face = 0; face < 6; ++face)
      for (std::uint16_t i : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<std::uint16_t>(face * 4 + i));
    glGenBuffers(1, &faceIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, faceIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
    // The near and far planes are the ones given to the engine's camera.
    viewProjection_ = maths::ViewProjection({kWidth, kHeight}, 0.01f, 20.0f);
    // Sized once, so glReadPixels has room for the full frame and no frame allocates.
    readBack_.resize(std::size_t{kWidth} * kHeight * 4);
  }
  bool ready() const { return ready_; }

  void Frame() {
    WriteFaces();
    // Set once per frame, which is enough because all five targets have the frame's size. A target
    // of another size would need its own viewport.
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Denoise.
    Begin(denoiseTarget_, false);
    glUseProgram(denoise_);
    Sampler(denoise_, "TEXTURE_DIFFUSE", 0, picture_);
    Sampler(denoise_, "TEXTURE_MASK", 1, mask_);
    // An offset of one and a half texels in each direction, in texture coordinates.
    glUniform2f(glGetUniformLocation(denoise_, "PIXEL_OFFSETS"), 1.5f / kWidth, 1.5f / kHeight);
    Identity(denoise_);
    DrawQuad();
    // The colour box.
    Begin(boxTarget_, true);
    // Begin leaves depth writes off after its clear, so they are turned on again here; without
    // them the faces would not hide one another by depth.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(box_);
    // WriteFaces already gives world positions, so the view projection alone is the full matrix
    // and the world matrix is the identity.
    glUniformMatrix4fv(glGetUniformLocation(box_, "MATRIX_MVP"), 1, GL_FALSE, &viewProjection_[0][0]);
    const maths::Matrix44 identity(1.0f);
    glUniformMatrix4fv(glGetUniformLocation(box_, "MATRIX_WORLD"), 1, GL_FALSE, &identity[0][0]);
    // The buffers are bound before Attributes, because glVertexAttribPointer records the array
    // buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, faceVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, faceIndices_);
    Attributes();
    for (std::size_t face = 0; face < faces_.size(); ++face) {
      Sampler(box_, "TEXTURE_DIFFUSE", 0, faces_[face]);
      // The last argument is a byte offset into the index buffer: 6 indices of 2 bytes make 12 per
      // face, so face 2 starts at byte 24.
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(face * 12));
    }
    // The passes that follow are full-view quads at z = 0 and should neither be tested against
    // depth nor write it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Change colour.
    Begin(changeTarget_, true);
    glUseProgram(change_);
    // Reads the colour of both earlier passes, so the denoise and box draws have to come before
    // this one.
    Sampler(change_, "TEXTURE_DIFFUSE", 0, denoiseTarget_.colour);
    Sampler(change_, "TEXTURE_TO_COLOR", 1, boxTarget_.colour);
    Sampler(change_, "TEXTURE_MASK", 2, mask_);
    Sampler(change_, "TEXTURE_LUT", 3, lut_);
    glUniform1f(glGetUniformLocation(change_, "BIRGHTNESS"), 1.6f);
    glUniform3f(glGetUniformLocation(change_, "BRIGHTNESS_RANGE"), 0.0f, 0.5f, 1.0f);
    glUniform1f(glGetUniformLocation(change_, "LEVELS_POWER"), 1.0f);      // log 0.5 / log 0.5
    glUniform2f(glGetUniformLocation(change_, "LUT_TILES"), 16.0f, 4.0f);  // 16 tiles of 16, 4 a row
    glUniform4f(glGetUniformLocation(change_, "BRIGHTNESS_CURVECOEF"), 0, 0, 1, 0);
    glUniform4f(glGetUniformLocation(change_, "SATURATION_CURVECOEF"), 0, 0, 1, 0);
    // Takes the rectangle from -1..1 to 0..1, as the engine's frame does when it updates the hair
    // target.
    glUniform2f(glGetUniformLocation(change_, "XYMIN"), (kLeftBottom.x + 1) / 2, (kLeftBottom.y + 1) / 2);
    glUniform2f(glGetUniformLocation(change_, "XYMAX"), (kRightTop.x + 1) / 2, (kRightTop.y + 1) / 2);
    Identity(change_);
    DrawQuad();
    // The Input layer: the picture, the sharpened hair over it.
    Begin(inputTarget_, false);
    glUseProgram(blit_);
    Sampler(blit_, "TEXTURE_DIFFUSE", 0, picture_);
    Identity(blit_);
    DrawQuad(pictureQuad_);
    glEnable(GL_BLEND);
    // Colour is mixed by the source alpha, while the factors zero and one keep the alpha already
    // in the target. With source alpha 0.25, 200 over 100 gives 50 + 75 = 125; with alpha 0 the
    // picture stays as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(sharpen_);
    Sampler(sharpen_, "TEXTURE_DIFFUSE", 0, changeTarget_.colour);
    Sampler(sharpen_, "TEXTURE_MASK", 1, mask_);
    glUniform2f(glGetUniformLocation(sharpen_, "TEXTURE_SIZE"), kWidth, kHeight);
    glUniform1f(glGetUniformLocation(sharpen_, "SHARPEN_STRENGTH"), 0.6f);
    Identity(sharpen_);
    DrawQuad();
    // Left on, blending would mix the final copy with the cleared host target instead of replacing
    // it.
    glDisable(GL_BLEND);
    // The Output layer into the host's target, read back top row first.
    Begin(host_, false);
    glUseProgram(blit_);
    // MATRIX_MVP is not set again: a program keeps its uniform values, and this one got the
    // identity in the Input layer.
    Sampler(blit_, "TEXTURE_DIFFUSE", 0, inputTarget_.colour);
    DrawQuad();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    const std::size_t row = std::size_t{kWidth} * 4;
    // GL returns the bottom row first, so rows are swapped in pairs, 0 with 719 up to 359 with
    // 360, which turns the picture over in place.
    for (int top = 0, bottom = kHeight - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(readBack_.begin() + top * row, readBack_.begin() + (top + 1) * row,
                       readBack_.begin() + bottom * row);
  }
  const std::vector<std::uint8_t>& Pixels() const { return readBack_; }

 private:
  // The slab between the rays through the rectangle's corners, the plane 3 units in front facing the
  // viewer, as the colour box places it: its 24 vertices rewritten each frame.
  void WriteFaces() {
    // At distance 3 the view is three times as wide and high as at unit depth, so a corner at x =
    // 0.45 lands at 0.45 * half.x * 3. The slab's depth moves z alone: its front lies at -2.96 and
    // its back at -3.04, with the same x and y.
    const maths::vector2 half = maths::HalfViewAtUnitDepth({kWidth, kHeight});
    const auto cut = [&](float x, float y, float z) {
      return maths::vector3(x * half.x * 3, y * half.y * 3, -3 + z);
    };
    const float l = kLeftBottom.x, b = kLeftBottom.y, r = kRightTop.x, t = kRightTop.y, f = 0.04f;
    // Corners 0 to 3 are the front ones and 4 to 7 the back ones; the table below picks from them
    // by these positions.
    const std::array<maths::vector3, 8> c = {cut(l, b, f),  cut(r, b, f),  cut(r, t, f),  cut(l, t, f),
                                             cut(l, t, -f), cut(l, b, -f), cut(r, t, -f), cut(r, b, -f)};
    // A row lists a face's corners in the order of the uv table. The third row, the front, is left
    // top, left bottom, right top, right bottom.
    const int order[6][4] = {{4, 5, 3, 0}, {2, 1, 6, 7}, {3, 0, 2, 1},
                             {6, 7, 4, 5}, {4, 3, 6, 2}, {0, 5, 1, 7}};
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    std::array<float, 5 * 24> data{};
    for (int face = 0; face < 6; ++face)
      for (int v = 0; v < 4; ++v) {
        // Vertex v of a face starts at float (face * 4 + v) * 5, so face 2, vertex 1 starts at 45.
        float* p = &data[static_cast<std::size_t>((face * 4 + v) * 5)];
        const maths::vector3& corner = c[static_cast<std::size_t>(order[face][v])];
        p[0] = corner.x, p[1] = corner.y, p[2] = corner.z, p[3] = uv[v][0], p[4] = uv[v][1];
      }
    glBindBuffer(GL_ARRAY_BUFFER, faceVertices_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof data, data.data());
  }
  void Begin(const RawTarget& target, bool depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glClearColor(0, 0, 0, 0);
    // glClear respects the depth mask, and the previous Begin left it off, so without this line
    // the depth buffer would keep the last frame's values.
    if (depth) glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    glDepthMask(GL_FALSE);
  }
  // glUniform1i writes to the program in use, so glUseProgram for the same program has to come
  // first. The same holds for Identity.
  static void Sampler(GLuint program, const char* name, int unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, name), unit);
  }
  static void Identity(GLuint program) {
    const maths::Matrix44 identity(1.0f);
    glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, &identity[0][0]);
  }
  // Describes the buffer now bound: 20 bytes a vertex, the position at byte 0 and the texture
  // coordinates at byte 12.
  static void Attributes() {
    glEnableVertexAttribArray(gpu::kAttributePosition);
    glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
  }
  // Zero is never the name of a real buffer, so it can stand for the flipped quad.
  void DrawQuad(GLuint quad = 0) {
    glBindBuffer(GL_ARRAY_BUFFER, quad ? quad : quad_);
    Attributes();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  bool ready_ = false;
  GLuint denoise_ = 0, box_ = 0, change_ = 0, sharpen_ = 0, blit_ = 0;
  GLuint picture_ = 0, mask_ = 0, lut_ = 0, quad_ = 0, pictureQuad_ = 0, faceVertices_ = 0, faceIndices_ = 0;
  std::array<GLuint, 6> faces_{};
  RawTarget denoiseTarget_, boxTarget_, changeTarget_, inputTarget_, host_;
  maths::Matrix44 viewProjection_{1.0f};
  std::vector<std::uint8_t> readBack_;
};

void BM_HairFrame_RawGles(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the sources are read through the runtime's file service
  bench::Composed(rt);
  const Inputs inputs;
  bench::RawGlesContext raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context");
    return;
  }
  GLuint vertexArray = 0;
  // The vertex array has to be bound before RawHairFrame is built, since the constructor binds an
  // element buffer and the draws set attributes, and both are kept in it.
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  RawHairFrame frame(inputs);
  if (!frame.ready()) {
    state.SkipWithError("the hair materials do not compile in the raw program");
    return;
  }
  // An untimed first frame, as on the engine's side, so first-use costs stay out of the loop.
  frame.Frame();
  for (auto _ : state) {
    frame.Frame();
    benchmark::DoNotOptimize(frame.Pixels().data());
  }
  state.counters["mean"] = MeanOf(frame.Pixels());
}
BENCHMARK(BM_HairFrame_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::sticker
