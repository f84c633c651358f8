/*
 * Draws the beauty adjustments over a frame. Create loads the images and builds the passes, the
 * face recognition and the item renderer; after that each frame takes a PreUpdate followed by an
 * Update. PreUpdate hides the passes and, outside the product build, asks the renderer whether
 * there are items to draw, leaving the answer in need_brisquel_items. Update reads that flag and
 * need_clear_or_whiten, which SetBeautyStrength keeps, and runs only the branches they call for.
 * An Update without its PreUpdate would act on the flag of an earlier frame.
 */
#include "beauty/face_beauty.h"

#include "beauty/detection_feed.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::beauty {
namespace {

// Size the passes start with, before a frame is known; Update hands them the real size later. It
// equals the half size of a 720 x 1280 frame.
constexpr double kCreatedWidth = 360, kCreatedHeight = 640;
constexpr const char* kClearWhitenMaterial = "docs:facebeauty/material/clear_whiten.material";
constexpr const char* kIdentityMaterial = "docs:facebeauty/material/identity.material";
constexpr const char* kBoxBlurMaterial = "docs:facebeauty/material/box_blur.material";
constexpr std::int64_t kClear = static_cast<std::int64_t>(beauty_typeid::CLEAR);
constexpr std::int64_t kWhiten = static_cast<std::int64_t>(beauty_typeid::WHITEN);

value::Value Scalar(double v) {
  return value::Value(maths::vector1{static_cast<float>(v)});
}
value::Value Image(const tamrixcore::TexturePtr& texture) {
  return value::Value(texture);
}

// True for 0 to 4, false for -1, 5 or 6. The bound also keeps the later cast of the type to int
// lossless.
bool NativeType(std::int64_t type) {
  return type >= 0 && type <= static_cast<std::int64_t>(beauty_typeid::WHITEN_TEETH);
}

// The job type has to be set before CreateResource, so that the load is done when this returns. A
// failed load is only logged: the caller still gets a texture object, never null.
tamrixcore::TexturePtr LoadImage(const std::string& path) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, path));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!texture->CreateResource()) core::ERROR("[FaceBeauty] the image " + path + " could not be loaded");
  return texture;
}

// The null check serves the product build, where the three blur passes are never made.
void Show(FaceBeautyQuadRender* pass, bool show) {
  if (pass) pass->SetShow(show);
}

}  // namespace

FaceBeauty::FaceBeauty() {
  ResetFields();
}

FaceBeauty::FaceBeauty(runtime::Runtime& runtime) : detector_(DetectionFeed(runtime)) {
  ResetFields();
}

FaceBeauty::~FaceBeauty() = default;

// Clearing first also drops strengths stored under types outside 0 to 6. The image paths, the
// driver count and the frame count are left alone.
void FaceBeauty::ResetFields() {
  beauty_strengths.clear();
  for (std::int64_t type = 0; type < static_cast<std::int64_t>(kBeautyTypeCount); ++type)
    beauty_strengths[type] = 0.0;
  need_clear_or_whiten = false;
  need_brisquel_items = false;
  is_show = true;
  initialized = false;
  preUpdateResult = updateResult = 0;
}

void FaceBeauty::Create(int layer_sequence, tamrixcore::ScenePtr scene) {
  // A repeated Create ignores its sequence and scene; the strengths, the paths and the show flag
  // stay as they are.
  if (initialized) {
    ++drivers_;
    core::LOG("[FaceBeauty] created already: " + std::to_string(drivers_) + " drivers");
    return;
  }
  ResetFields();
  // Must be read before LoadImages and CreatePasses, which both branch on it. It then holds until
  // the next building Create, even if the host flag changes.
  qam_product_ = core::Flags().product;
  if (!qam_product_) {
    mask_texture_path = kFaceMaskPath;
    teeth_lookup_texture_path = kTeethLookupPath;
    eye_mask_texture_path = kEyeMaskPath;
  }
  renderer_ = std::make_unique<face::BrisquelFaceBeauty>();
  LoadImages();
  CreatePasses(layer_sequence);
  // The two tables are bound once, here; DrawClearWhiten later sets only the input and the two
  // intensities.
  passes_.clear_whiten->SetParameter("UNIFORM_CLEAR_LUT_TEXTURE", Image(images_.clear));
  passes_.clear_whiten->SetParameter("UNIFORM_WHITEN_LUT_TEXTURE", Image(images_.whiten));
  if (!qam_product_) {
    BindBlurChain(kCreatedWidth, kCreatedHeight);
    CreateRecognition();
    InitRenderer(layer_sequence, std::move(scene));
  } else {
    core::WARNING("[FaceBeauty] qam product,  power off brisquel");
  }
  initialized = true;
  drivers_ = 1;
}

void FaceBeauty::LoadImages() {
  images_ = {};
  if (!qam_product_) {
    images_.highlight = LoadImage(kHighlightMaskPath);
    images_.mask = LoadImage(mask_texture_path);
    images_.teeth = LoadImage(teeth_lookup_texture_path);
    images_.eye = LoadImage(eye_mask_texture_path);
  }
  images_.clear = LoadImage(kClearLookupPath);
  images_.whiten = LoadImage(kWhitenLookupPath);
}

void FaceBeauty::CreatePasses(int s) {
  passes_.clear_whiten = std::make_unique<FaceBeautyQuadRender>(
      "clear_whiten", s - 8, "clear_whiten_layer", kClearWhitenMaterial, kCreatedWidth, kCreatedHeight);
  if (!qam_product_) {
    passes_.scaler = std::make_unique<FaceBeautyQuadRender>("face_beauty_identity", s - 7, "identity_layer",
                                                            kIdentityMaterial, kCreatedWidth, kCreatedHeight);
    passes_.vertical =
        std::make_unique<FaceBeautyQuadRender>("face_beauty_vertical", s - 6, "vertical_blur_layer",
                                               kBoxBlurMaterial, kCreatedWidth, kCreatedHeight);
    passes_.horizontal =
        std::make_unique<FaceBeautyQuadRender>("face_beauty_horizontal", s - 5, "horizontal_blur_layer",
                                               kBoxBlurMaterial, kCreatedWidth, kCreatedHeight);
  }
  // Stays hidden until DrawClearWhiten has a result to put on it.
  passes_.output = std::make_shared<render::QuadNode>();
  passes_.output->CreateResource(kIdentityMaterial, true);
  passes_.output->SetSequence(s);
  if (passes_.output->render) passes_.output->render->SetRenderOrder(0);
  passes_.output->SetCull(false);
  passes_.output->SetShow(false);
  passes_.output->SetName("identity render");
}

// Links scaler to vertical to horizontal, each reading the result of the one before. Each blur
// steps along one axis only, by offset_factor texels as a fraction of the image: at 360 x 640 the
// vertical step is 2.8958829 / 640, about 0.00452, and the horizontal one 2.8958829 / 360, about
// 0.00804.
void FaceBeauty::BindBlurChain(double half_width, double half_height) {
  Passes& p = passes_;
  p.vertical->SetParameter("UNIFORM_INPUT_TEXTURE", Image(p.scaler->GetResultImage()));
  p.horizontal->SetParameter("UNIFORM_INPUT_TEXTURE", Image(p.vertical->GetResultImage()));
  p.vertical->SetParameter("UNIFORM_TEXEL_WIDTH_OFFSET", Scalar(0));
  p.vertical->SetParameter("UNIFORM_TEXEL_HEIGHT_OFFSET", Scalar(offset_factor / half_height));
  p.horizontal->SetParameter("UNIFORM_TEXEL_WIDTH_OFFSET", Scalar(offset_factor / half_width));
  p.horizontal->SetParameter("UNIFORM_TEXEL_HEIGHT_OFFSET", Scalar(0));
}

// Both components read the same capture texture. If either cannot be made, its pointer stays null,
// Create still completes, and PreUpdate skips its update and hands the renderer the null.
void FaceBeauty::CreateRecognition() {
  capture_texture_ = CaptureTexture();
  recognition_node_ = std::make_unique<render::VirtualNode>();
  classify_ = std::dynamic_pointer_cast<vision::ClassifyComponent>(
      recognition_node_->CreateComponent(vision::CT_CV_CLASSIFY));
  if (classify_) {
    classify_->Enable = true;
    classify_->Mode = vision::IVisionComponent::VIDEO;
    classify_->FaceExpression = true;
    classify_->SetTexture(capture_texture_);
  }
  recognition_ = MakeFaceRecognition(*recognition_node_, capture_texture_, detector_);
  if (!recognition_) core::ERROR("[FaceBeauty] the recognition component could not be made");
}

void FaceBeauty::InitRenderer(int s, tamrixcore::ScenePtr scene) {
  if (!scene) scene = render::GetDefaultScene();
  const int result = renderer_->InitFaceBeautyRenderNode(scene, images_.highlight, images_.mask,
                                                         images_.teeth, images_.eye, s);
  if (result > 0)
    core::ERROR("[FaceBeauty] InitFaceBeautyRenderNode return value: " + std::to_string(result));
}

// The renderer is told at once, while the passes follow at the next PreUpdate, which hides them
// and returns false. A call before the first Create does not last, because ResetFields turns the
// flag on again.
void FaceBeauty::SetShow(bool show) {
  is_show = show;
  if (renderer_) renderer_->SetFaceBeautyShow(show);
}

// Clearing the flag here matters when PreUpdate returns early on is_show: Update then finds no
// items to draw.
void FaceBeauty::HideBlurChain() {
  need_brisquel_items = false;
  Show(passes_.scaler.get(), false);
  Show(passes_.vertical.get(), false);
  Show(passes_.horizontal.get(), false);
}

// True means that showing is on, not that there are items to draw; a non-zero result of the
// renderer still gives true.
bool FaceBeauty::PreUpdate(double def) {
  if (!initialized) {
    core::ERROR("[FaceBeauty] not initialized");
    return false;
  }
  if (!qam_product_) HideBlurChain();
  Show(passes_.clear_whiten.get(), false);
  if (passes_.output) passes_.output->SetShow(false);
  if (!is_show) {
    core::LOG("[FaceBeauty] don't show");
    return false;
  }
  if (qam_product_) return true;
  // Detection runs before the renderer is asked, so that the renderer sees the components already
  // updated for this frame.
  if (!core::Flags().editor) {
    if (classify_) classify_->Update(def);
    if (recognition_) recognition_->Update(def);
  }
  const int result = renderer_->PreUpdateFaceBeautyRenderNode(recognition_.get(), classify_.get());
  need_brisquel_items = result == 0;
  // Logs an error when it changes, not on each frame. Zero is stored too, so the results 0, 3, 3,
  // 0, 3 log twice: at the first 3 and at the 3 after the good frame.
  if (result != 0 && result != preUpdateResult)
    core::ERROR("[FaceBeauty] PreUpdateFaceBeautyRenderNode return value: " + std::to_string(result));
  preUpdateResult = result;
  return true;
}

// Answers whether the clear/whiten pass was drawn, so false is not always a failure: with clarity
// and whitening at 0 and BRIGHT_EYE at 0.5 the items may be drawn and the answer is still false.
bool FaceBeauty::Update(int sequence, const tamrixcore::TexturePtr& texture) {
  if (!initialized) {
    core::ERROR("[FaceBeauty] not initialized");
    return false;
  }
  if (!texture) {
    core::ERROR("[FaceBeauty] Update without an input texture");
    return false;
  }
  lastInput_ = texture;
  const maths::vector2 size = texture->GetSize();
  const double width = size.x, height = size.y;
  tamrixcore::TexturePtr beauty_input = texture;
  bool answer = false;
  if (need_clear_or_whiten) {
    DrawClearWhiten(sequence, width, height, texture);
    beauty_input = passes_.clear_whiten->GetResultImage();
    answer = true;
    // Counts clear/whiten frames only, and goes on counting across Destroy and a new Create.
    ++frames_;
  } else {
    // Repeats the hiding done by PreUpdate, so that an old result does not stay over the layer if
    // a strength fell to 0 in between.
    Show(passes_.clear_whiten.get(), false);
    passes_.output->SetShow(false);
    core::LOG("[FaceBeauty] no need to update clear and whiten");
  }
  if (qam_product_) return answer;
  if (!need_brisquel_items) {
    core::LOG("[FaceBeauty] no need to update brisquel facebeauty items");
    return answer;
  }
  UpdateItems(sequence, width, height, beauty_input);
  return answer;
}

// The sequences are set again each frame because the caller's may differ from the one given to
// Create. The pass gets its size before its result image is read for the output node.
void FaceBeauty::DrawClearWhiten(int s, double width, double height, const tamrixcore::TexturePtr& texture) {
  FaceBeautyQuadRender& pass = *passes_.clear_whiten;
  pass.SetSequence(s - 8);
  pass.Update(width, height);
  pass.SetParameter("UNIFORM_INPUT_TEXTURE", Image(texture));
  pass.SetParameter("UNIFORM_CLEAR_INTENSITY", Scalar(GetBeautyStrength(kClear)));
  pass.SetParameter("UNIFORM_WHITEN_INTENSITY", Scalar(GetBeautyStrength(kWhiten)));
  render::QuadNode& output = *passes_.output;
  output.SetSequence(s);
  if (output.render) output.render->SetRenderOrder(0);
  output.SetShow(true);
  output.SetParameter(render::UniformSlot("UNIFORM_INPUT_TEXTURE"), Image(pass.GetResultImage()));
}

void FaceBeauty::UpdateItems(int s, double width, double height, const tamrixcore::TexturePtr& beauty_input) {
  Passes& p = passes_;
  p.scaler->SetSequence(s - 7);
  p.vertical->SetSequence(s - 6);
  p.horizontal->SetSequence(s - 5);
  // A 1080 x 1920 frame gives 540 x 960.
  const double half_width = width * scaled_factor, half_height = height * scaled_factor;
  // Three separate calls on purpose: joined directly with &&, a false from the first would keep
  // the others from getting their size.
  const bool scaler = p.scaler->Update(half_width, half_height);
  const bool vertical = p.vertical->Update(half_width, half_height);
  const bool horizontal = p.horizontal->Update(half_width, half_height);
  // The texel steps depend on the size, so they are computed again here: at a height of 960 the
  // vertical step is about 0.00302 instead of 0.00452 at 640.
  if (scaler && vertical && horizontal) BindBlurChain(half_width, half_height);
  // Set each frame, outside BindBlurChain, since the beauty input switches between the raw texture
  // and the clear/whiten result.
  p.scaler->SetParameter("UNIFORM_INPUT_TEXTURE", Image(beauty_input));
  const int result = renderer_->UpdateFaceBeautyRenderNode(beauty_input, p.scaler->GetResultImage(),
                                                           p.horizontal->GetResultImage(), s);
  if (result != 0 && result != updateResult)
    core::ERROR("[FaceBeauty] UpdateFaceBeautyRenderNode return value: " + std::to_string(result));
  updateResult = result;
}

bool FaceBeauty::SetBeautyStrength(std::int64_t beauty_type, double strength) {
  beauty_strengths[beauty_type] = strength;
  // Must follow the store above, as it reads both strengths back. With clarity 0.3 and whitening 0
  // the pass is on; setting clarity to 0 turns it off. A negative strength counts as off.
  need_clear_or_whiten = GetBeautyStrength(kClear) > 0 || GetBeautyStrength(kWhiten) > 0;
  // Before Create qam_product_ has not been read yet, so the host flag is asked directly.
  const bool product = initialized ? qam_product_ : core::Flags().product;
  if (product) {
    if (NativeType(beauty_type))
      core::WARNING("FaceBeauty, qam disable beauty_type " + std::to_string(beauty_type));
    return true;
  }
  // Without a renderer the strength is only stored, and the first Create sets it back to 0.
  if (NativeType(beauty_type) && renderer_)
    renderer_->SetFaceBeautyStrengthWithType(strength, static_cast<int>(beauty_type));
  return true;
}

// Uses find, so that asking for an unknown type does not add it to the table.
double FaceBeauty::GetBeautyStrength(std::int64_t beauty_type) const {
  const auto it = beauty_strengths.find(beauty_type);
  return it == beauty_strengths.end() ? 0.0 : it->second;
}

// Loads the file before returning. The first Create replaces the image, and outside the product
// build also puts the path back to its default.
void FaceBeauty::SetMaskTexturePath(const std::string& value) {
  mask_texture_path = value;
  images_.mask = LoadImage(value);
}

void FaceBeauty::SetTeethLookupTexturePath(const std::string& value) {
  teeth_lookup_texture_path = value;
  images_.teeth = LoadImage(value);
}

void FaceBeauty::SetEyeMaskTexturePath(const std::string& value) {
  eye_mask_texture_path = value;
  images_.eye = LoadImage(value);
}

void FaceBeauty::Destroy() {
  if (!initialized) return;
  // Three Creates need three Destroys: the count goes 3, 2, 1, and the third call releases.
  if (drivers_ > 1) {
    --drivers_;
    return;
  }
  Passes& p = passes_;
  for (FaceBeautyQuadRender* pass :
       {p.clear_whiten.get(), p.scaler.get(), p.vertical.get(), p.horizontal.get()})
    if (pass) pass->Clear();
  p.clear_whiten.reset();
  p.scaler.reset();
  p.vertical.reset();
  p.horizontal.reset();
  if (p.output) p.output->Destroy();
  p.output.reset();
  if (recognition_node_) recognition_node_->Destroy();
  recognition_node_.reset();
  recognition_.reset();
  classify_.reset();
  capture_texture_.reset();
  // The renderer lets go of its nodes before the images it was given are dropped. Strengths and
  // paths survive Destroy and can still be read.
  if (renderer_) renderer_->ReleaseFaceBeautyRenderNode();
  renderer_.reset();
  images_ = {};
  lastInput_.reset();
  preUpdateResult = updateResult = 0;
  initialized = false;
  drivers_ = 0;
}

}  // namespace glimmora::beauty
