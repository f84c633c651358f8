/*
 * Smooths skin through a chain of off-screen passes and a final blend. The face mask steers a
 * two-step selective blur of the input; a high-pass skin step compares input and blur, a two-step
 * box blur softens its result, and the blend combines the images with the original. Create builds
 * the passes, binds their result images to one another and starts recognition. Each Update then
 * reads the landmarks first, since the face count drives the mean colour, the mask and the
 * uniforms, and afterwards resizes the passes and binds the new input.
 */
#include "beauty/skin_smooth.h"

#include <chrono>

#include "beauty/detection_feed.h"
#include "beauty/face_mask_vertices.h"
#include "beauty/passes/defined.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::beauty {
namespace {

constexpr std::string_view kMaterials = "docs:skinsmooth/material/";
// Only a starting size; PlaceAndResize replaces it with sizes derived from the input texture.
constexpr double kCreatedWidth = 360, kCreatedHeight = 640;

std::string Material(std::string_view name) {
  return std::string(kMaterials) + std::string(name) + ".material";
}

value::Value Scalar(double v) {
  return value::Value(maths::vector1{static_cast<float>(v)});
}
value::Value Pair(double x, double y) {
  return value::Value(maths::vector2(static_cast<float>(x), static_cast<float>(y)));
}
value::Value Image(const tamrixcore::TexturePtr& texture) {
  return value::Value(texture);
}

// A steady clock does not jump when the system time is changed, so the one-second interval in
// UpdateMeanColour holds.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SetBlend(render::QuadNode& blend, std::string_view key, const value::Value& value) {
  blend.SetParameter(render::UniformSlot(key), value);
}

}  // namespace

SkinSmooth::SkinSmooth() : clock_(SteadySeconds) {}

SkinSmooth::SkinSmooth(runtime::Runtime& runtime)
    : clock_(SteadySeconds), detector_(DetectionFeed(runtime)) {}

SkinSmooth::~SkinSmooth() = default;

// Create calls this, so a strength or mean colour set before Create is lost and has to be set
// again afterwards.
void SkinSmooth::ResetFields() {
  is_show = true;
  initialized = false;
  begin_time = 0;
  facemask_texture_path = std::string(defined::kFaceMaskImage);
  skin_smooth_strength = 0.0;
  face_num = 0;
  skin_meanRGB = skin_meanRGB_default;
  disabled_ = false;
}

// A second call rebuilds everything. The order matters: the parameters need the result images of
// finished passes, and initialized is set last because the other methods use it as their guard.
void SkinSmooth::Create(int layer_sequence, tamrixcore::ScenePtr /*scene*/) {
  if (initialized) Destroy();
  ResetFields();
  facemask_texture_ = std::make_shared<tamrixcore::TextureEntity>();
  facemask_texture_->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, facemask_texture_path));
  facemask_texture_->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  facemask_texture_->CreateResource();
  CreatePasses(layer_sequence);
  SetCreateParameters();
  CreateRecognition();
  initialized = true;
}

// Each pass reads images made at lower sequences. With s = 10 the mask is 4, the selective blurs 5
// and 6, the high-pass 7, the box blurs 8 and 9, and the blend 10; a caller must therefore leave
// the six numbers below s free. PlaceAndResize repeats the same offsets and has to be changed
// along with these.
void SkinSmooth::CreatePasses(int s) {
  passes_.facemask = std::make_unique<MeshRender>("facemask", s - 6, "facemask_layer", Material("facemask"),
                                                  kCreatedWidth, kCreatedHeight);
  // Both directions share one material; the offset and stride set in PlaceAndResize make one
  // vertical and the other horizontal.
  const std::string selective = Material("selective_blur_by_facemask_uniform_sample");
  passes_.vertical_selective_blur = std::make_unique<FaceBeautyQuadRender>(
      "vertical_selective_blur", s - 5, "vertical_selective_blur_layer", selective, kCreatedWidth,
      kCreatedHeight);
  passes_.horizontal_selective_blur = std::make_unique<FaceBeautyQuadRender>(
      "horizontal_selective_blur", s - 4, "horizontal_selective_blur_layer", selective, kCreatedWidth,
      kCreatedHeight);
  passes_.highpass_skin = std::make_unique<FaceBeautyQuadRender>(
      "highpass_skin", s - 3, "highpass_skin_layer", Material("highpass_skin_detection"), kCreatedWidth,
      kCreatedHeight);
  const std::string box = Material("boxblur_uniform_sample");
  passes_.vertical_box_blur = std::make_unique<FaceBeautyQuadRender>(
      "vertical_box_blur", s - 2, "vertical_box_blur_layer", box, kCreatedWidth, kCreatedHeight);
  passes_.horizontal_box_blur = std::make_unique<FaceBeautyQuadRender>(
      "horizontal_box_blur", s - 1, "horizontal_box_blur_layer", box, kCreatedWidth, kCreatedHeight);
  passes_.blend = std::make_shared<render::QuadNode>();
  passes_.blend->CreateResource(Material("skin_smooth_blend"), true);
  passes_.blend->SetSequence(s);
  if (passes_.blend->render) passes_.blend->render->SetRenderOrder(1);
  passes_.blend->SetCull(false);
  passes_.blend->SetShow(false);
  passes_.blend->SetName("identity render");
}

// The links between passes are bound once, which is enough because a resize keeps each colour
// texture. The input texture is missing here on purpose of order: it is known only in Update, and
// SetFrameParameters binds it.
void SkinSmooth::SetCreateParameters() {
  Passes& p = passes_;
  const value::Value mask = Image(p.facemask->GetResultImage());
  p.facemask->SetParameter("UNIFORM_INPUT_TEXTURE", Image(facemask_texture_));
  p.vertical_selective_blur->SetParameter("UNIFORM_FACEMASK_TEXTURE", mask);
  p.vertical_selective_blur->SetParameter("UNIFORM_MAX_DISTANCE", Scalar(max_distance));
  p.horizontal_selective_blur->SetParameter("UNIFORM_INPUT_TEXTURE",
                                            Image(p.vertical_selective_blur->GetResultImage()));
  p.horizontal_selective_blur->SetParameter("UNIFORM_FACEMASK_TEXTURE", mask);
  p.horizontal_selective_blur->SetParameter("UNIFORM_MAX_DISTANCE", Scalar(max_distance));
  FaceBeautyQuadRender& skin = *p.highpass_skin;
  skin.SetParameter("UNIFORM_BLUR_TEXTURE", Image(p.horizontal_selective_blur->GetResultImage()));
  skin.SetParameter("UNIFORM_MAGNIFY_RATIO", Scalar(magnify_ratio));
  // The position in skin_threshold carries the meaning: three maxima for R, G and B, then the two
  // minima. Reordering the array would silently swap the limits.
  skin.SetParameter("UNIFORM_MAX_RESR", Scalar(skin_threshold[0]));
  skin.SetParameter("UNIFORM_MAX_RESG", Scalar(skin_threshold[1]));
  skin.SetParameter("UNIFORM_MAX_RESB", Scalar(skin_threshold[2]));
  skin.SetParameter("UNIFORM_MIN_RSG", Scalar(skin_threshold[3]));
  skin.SetParameter("UNIFORM_MIN_RSB", Scalar(skin_threshold[4]));
  p.vertical_box_blur->SetParameter("UNIFORM_INPUT_TEXTURE", Image(skin.GetResultImage()));
  p.horizontal_box_blur->SetParameter("UNIFORM_INPUT_TEXTURE", Image(p.vertical_box_blur->GetResultImage()));
  SetBlend(*p.blend, "UNIFORM_BLUR_TEXTURE", Image(p.horizontal_selective_blur->GetResultImage()));
  SetBlend(*p.blend, "UNIFORM_VAR_SKIN_MASK_TEXTURE", Image(p.horizontal_box_blur->GetResultImage()));
  SetBlend(*p.blend, "UNIFORM_FACEMASK_TEXTURE", mask);
  SetBlend(*p.blend, "UNIFORM_VARIANCE_TOLERANCE", Scalar(variance_tolerance));
}

// A failure here does not stop Create: with no recognition, UpdateLandmarks reports zero faces and
// the remaining passes still run.
void SkinSmooth::CreateRecognition() {
  capture_texture_ = CaptureTexture();
  recognition_node_ = std::make_unique<render::VirtualNode>();
  recognition_ = MakeFaceRecognition(*recognition_node_, capture_texture_, detector_);
  if (!recognition_) core::ERROR("[SkinSmooth] the recognition component could not be made");
}

// The entries are null before CreatePasses and after Destroy, so callers test each one.
std::array<OffscreenPass*, 6> SkinSmooth::OffscreenPasses() const {
  const Passes& p = passes_;
  return {p.facemask.get(),      p.vertical_selective_blur.get(), p.horizontal_selective_blur.get(),
          p.highpass_skin.get(), p.vertical_box_blur.get(),       p.horizontal_box_blur.get()};
}

// Clear has to come before the resets, because the passes' destructors do not call Destroy on
// their node and camera. Each step copes with a null pointer, so a repeated call finds nothing to
// do.
void SkinSmooth::Destroy() {
  Passes& p = passes_;
  for (OffscreenPass* pass : OffscreenPasses())
    if (pass) pass->Clear();
  p.facemask.reset();
  p.vertical_selective_blur.reset();
  p.horizontal_selective_blur.reset();
  p.highpass_skin.reset();
  p.vertical_box_blur.reset();
  p.horizontal_box_blur.reset();
  if (p.blend) p.blend->Destroy();
  p.blend.reset();
  if (recognition_node_) recognition_node_->Destroy();
  recognition_node_.reset();
  recognition_.reset();
  facemask_texture_.reset();
  capture_texture_.reset();
  lastInput_.reset();
  initialized = false;
}

// A strength equal to kLeastStrength counts as working. Update does not consult this method, so
// the strength alone does not stop the passes.
bool SkinSmooth::IsWorking() const {
  if (!initialized) {
    core::ERROR("[SkinSmooth] not initialized");
    return false;
  }
  if (skin_smooth_strength < kLeastStrength || !is_show) {
    core::LOG("[SkinSmooth] don't show");
    return false;
  }
  return true;
}

// Hides the passes but keeps their resources; the next Update clears the flag and shows them
// again, without a new Create.
void SkinSmooth::Disable() {
  if (!initialized) {
    core::ERROR("[SkinSmooth] not initialized");
    return;
  }
  face_num = 0;
  disabled_ = true;
  Passes& p = passes_;
  for (OffscreenPass* pass : OffscreenPasses())
    if (pass) pass->SetShow(false);
  if (p.blend) p.blend->SetShow(false);
}

// Stored without clamping and accepted before Create too; it reaches the blend material in the
// next Update.
bool SkinSmooth::SetSkinSmoothStrength(double strength) {
  skin_smooth_strength = strength;
  return true;
}

// The values are stored as given, without the division by 255 that measured colours get, and last
// only until the next refresh in UpdateMeanColour.
bool SkinSmooth::SetMeanSkinRGBColor(double mean_r, double mean_g, double mean_b) {
  if (!initialized) {
    core::ERROR("[SkinSmooth] not initialized");
    return false;
  }
  skin_meanRGB =
      maths::vector3(static_cast<float>(mean_r), static_cast<float>(mean_g), static_cast<float>(mean_b));
  return true;
}

void SkinSmooth::Update(double def, int layer_sequence, const tamrixcore::TexturePtr& texture) {
  if (!initialized) return;
  disabled_ = false;
  lastInput_ = texture;
  ++frames_;
  UpdateLandmarks(def);
  UpdateMeanColour();
  const maths::vector2 size = texture ? texture->GetSize() : maths::vector2(0.0f);
  // The mesh holds the vertices of a single face, so the picture outside it carries this clear
  // value: alpha 0.8 for two or more faces, 0.2 for one or none. The call also switches the mask
  // camera on, which matters when no face lets PlaceAndResize skip the mask.
  passes_.facemask->SetClearColor(maths::Color{0, 0, 0, face_num > 1 ? 0.8f : 0.2f});
  PlaceAndResize(layer_sequence, size);
  SetFrameParameters(texture);
}

// In the editor the recognition is not advanced here, but its result is still read. A result
// without a detection size counts as no face, since the mask vertices are computed from both.
void SkinSmooth::UpdateLandmarks(double def) {
  if (!recognition_) {
    face_num = 0;
    return;
  }
  if (!core::Flags().editor) recognition_->Update(def);
  const value::Value result = recognition_->GetResult();
  const std::optional<maths::vector2> size = recognition_->DetectSize();
  if (!result.isTable() || !size) {
    face_num = 0;
    core::LOG("[SkinSmooth] no face detected");
    return;
  }
  face_num = FaceCount(result);
  // With no face the mesh keeps its previous positions.
  if (face_num == 0) return;
  passes_.facemask->UpdateVertex(FaceMaskVertices(result, *size));
}

// Refreshes once more than a second has passed: with begin_time 10.0, a call at 11.0 returns and
// one at 11.1 goes on. The default is restored first, so a missing face or a measurement with a
// zero channel leaves the default, not the last measured colour.
void SkinSmooth::UpdateMeanColour() {
  const double now = clock_();
  if (now - begin_time <= 1.0) return;
  begin_time = now;
  skin_meanRGB = skin_meanRGB_default;
  if (face_num <= 0 || !recognition_) return;
  const maths::vector3 measured = recognition_->GetMeanSkinRGB();
  if (measured.x == 0 || measured.y == 0 || measured.z == 0) return;
  // Brings 0-255 channels to 0-1, so 204 becomes 0.8.
  skin_meanRGB = maths::vector3(measured.x / 255.0f, measured.y / 255.0f, measured.z / 255.0f);
}

// The selective blurs run at scaled_factor1 of the input size, while the mask, high-pass and box
// blurs run at scaled_factor2.
void SkinSmooth::PlaceAndResize(int s, const maths::vector2& size) {
  Passes& p = passes_;
  const double w = size.x, h = size.y;
  const double qw = w * scaled_factor2, qh = h * scaled_factor2;
  const double hw = w * scaled_factor1, hh = h * scaled_factor1;
  if (face_num > 0) {
    p.facemask->SetSequence(s - 6);
    p.facemask->Update(qw, qh);
    p.facemask->SetParameter("UNIFORM_FACE_NUM", Scalar(face_num));
  }
  p.vertical_selective_blur->SetSequence(s - 5);
  p.horizontal_selective_blur->SetSequence(s - 4);
  p.highpass_skin->SetSequence(s - 3);
  p.vertical_box_blur->SetSequence(s - 2);
  p.horizontal_box_blur->SetSequence(s - 1);
  p.blend->SetSequence(s);
  if (p.blend->render) p.blend->render->SetRenderOrder(1);
  p.blend->SetShow(true);
  p.highpass_skin->Update(qw, qh);
  bool changed = p.vertical_selective_blur->Update(hw, hh);
  // Update stands to the left of || so that it always runs; the other way round, the first changed
  // pass would keep the later ones from being resized and shown.
  changed = p.horizontal_selective_blur->Update(hw, hh) || changed;
  changed = p.vertical_box_blur->Update(qw, qh) || changed;
  changed = p.horizontal_box_blur->Update(qw, qh) || changed;
  // Materials keep their parameters, so the offsets are sent again only after a resize. The
  // high-pass result is left out of the test because that pass takes no offsets.
  if (!changed) return;
  // Offsets are fractions of the pass's own size, 1.5 and 2 pixels long: at a height of 320 they
  // are 0.0046875 and 0.00625. The zero component fixes the blur direction.
  p.vertical_selective_blur->SetParameter("UNIFORM_PIXEL_BASE_OFFSET", Pair(0, 1.5 / hh));
  p.vertical_selective_blur->SetParameter("UNIFORM_PIXEL_STRIDE", Pair(0, 2.0 / hh));
  p.horizontal_selective_blur->SetParameter("UNIFORM_PIXEL_BASE_OFFSET", Pair(1.5 / hw, 0));
  p.horizontal_selective_blur->SetParameter("UNIFORM_PIXEL_STRIDE", Pair(2.0 / hw, 0));
  p.vertical_box_blur->SetParameter("UNIFORM_PIXEL_BASE_OFFSET", Pair(0, 1.5 / qh));
  p.vertical_box_blur->SetParameter("UNIFORM_PIXEL_STRIDE", Pair(0, 2.0 / qh));
  p.horizontal_box_blur->SetParameter("UNIFORM_PIXEL_BASE_OFFSET", Pair(1.5 / qw, 0));
  p.horizontal_box_blur->SetParameter("UNIFORM_PIXEL_STRIDE", Pair(2.0 / qw, 0));
}

// Runs every frame because the input texture, strength, mean colour and face count can each change
// between calls. The horizontal and box blurs are absent, as they read only images bound at
// creation.
void SkinSmooth::SetFrameParameters(const tamrixcore::TexturePtr& texture) {
  Passes& p = passes_;
  const value::Value input = Image(texture);
  p.vertical_selective_blur->SetParameter("UNIFORM_INPUT_TEXTURE", input);
  p.highpass_skin->SetParameter("UNIFORM_INPUT_TEXTURE", input);
  p.highpass_skin->SetParameter("UNIFORM_MEAN_COLOR", value::Value(skin_meanRGB));
  SetBlend(*p.blend, "UNIFORM_INPUT_TEXTURE", input);
  SetBlend(*p.blend, "UNIFORM_SMOOTH_INTENSITY", Scalar(skin_smooth_strength));
  SetBlend(*p.blend, "UNIFORM_FACE_NUM", Scalar(face_num));
}

}  // namespace glimmora::beauty
