/*
 * Drives the hair recolouring for one package: reads its settings, builds the colour box and feeds
 * the shared hairtarget from the segmentation. ParseConfig must succeed first, as it makes
 * hair_box, and Update and FixUpdate return at once while that is null. Both ask for the current
 * mask and camera picture, but only FixUpdate moves the colour box and sets the hair's rectangle,
 * which Update leaves as it was. ReleaseResource undoes the build and clears the shared target.
 */
#include "sticker/haircolor/haircolor.h"

#include <array>
#include <string>

#include "core/logging.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/file_system.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/entry/package_path.h"
#include "sticker/haircolor/hair_render_target.h"
#include "sticker/haircolor/haircolordefined.h"
#include "sticker/headtarget/config_keys.h"

namespace glimmora::sticker {
namespace {

constexpr std::int64_t kHair = detection_defined::faceSegType::CNNSEG_FULL_HAIR;
constexpr int kConstMaskWidth = 32;

// What `dst_color_map` gives, with the defaults of the keys it lacks.
struct ColourSettings {
  HairBoxRender::FaceImages faces;
  std::string lut;
  // The defaults of HightLights, MidTone and Shadow (1, 0.5, 0) amount to unchanged levels:
  // LevelsPower(0.5) is 1.
  double ShaprRatio = 0.6, Brightness = 1.0, HightLights = 1.0, MidTone = 0.5, Shadow = 0.0;
  std::array<double, 4> BrightnessCurveCoef{0.0, 0.0, 1.0, 0.0}, SaturationCurveCoef{0.0, 0.0, 1.0, 0.0};
};

// A picture of the package under the key; nothing (logged) when the key holds no text or the path
// leads out of the package.
std::optional<std::string> Picture(corelib::IFileSystem& files, const value::Value& map, const char* key,
                                   const std::string& folder) {
  const value::Value named = KeyOf(map, key);
  // Points into the local value above, which must therefore stay alive until the path has been
  // resolved.
  const std::string* text = named.asString();
  if (!text) {
    core::ERROR(std::string("haircolor: dst_color_map names no picture under ") + key);
    return std::nullopt;
  }
  return PackageFile(files, folder, *text);
}

// A missing key takes the default silently, whereas a value of another type is logged first;
// neither rejects the package.
double Number(const value::Value& map, const std::string& key, double fallback) {
  const value::Value given = KeyOf(map, key.c_str());
  if (given.isAbsent()) return fallback;
  if (const std::optional<double> number = given.asNumber()) return *number;
  core::ERROR("haircolor: dst_color_map's " + key + " is not a number; " + std::to_string(fallback) +
              " is taken");
  return fallback;
}

std::optional<ColourSettings> ReadSettings(corelib::IFileSystem& files, const value::Value& config,
                                           const std::string& folder) {
  const value::Value map = KeyOf(config, "dst_color_map");
  if (!map.isTable()) {
    core::ERROR("haircolor: change_hair_color has no dst_color_map");
    return std::nullopt;
  }
  ColourSettings settings;
  // Each key is paired with the address of the field it fills, so the loop below writes straight
  // into settings.
  const std::array<std::pair<const char*, std::string*>, 7> pictures = {{
      {"color_face_left", &settings.faces.left_texture},
      {"color_face_right", &settings.faces.right_texture},
      {"color_face_front", &settings.faces.front_texture},
      {"color_face_back", &settings.faces.back_texture},
      {"color_face_top", &settings.faces.top_texture},
      {"color_face_bottom", &settings.faces.bottom_texture},
      {"lut", &settings.lut},
  }};
  for (const auto& [key, path] : pictures) {
    std::optional<std::string> found = Picture(files, map, key, folder);
    // All seven pictures are required: the first one missing rejects the whole configuration,
    // unlike the numbers, which have defaults.
    if (!found) return std::nullopt;
    *path = std::move(*found);
  }
  settings.ShaprRatio = Number(map, "ShaprRatio", settings.ShaprRatio);
  settings.Brightness = Number(map, "Brightness", settings.Brightness);
  settings.HightLights = Number(map, "HightLights", settings.HightLights);
  settings.MidTone = Number(map, "MidTone", settings.MidTone);
  settings.Shadow = Number(map, "Shadow", settings.Shadow);
  for (int i = 0; i < 4; ++i) {
    // The keys count from 1 and the arrays from 0: BrightnessCurveCoef1 fills element 0.
    const std::string n = std::to_string(i + 1);
    settings.BrightnessCurveCoef[i] = Number(map, "BrightnessCurveCoef" + n, settings.BrightnessCurveCoef[i]);
    settings.SaturationCurveCoef[i] = Number(map, "SaturationCurveCoef" + n, settings.SaturationCurveCoef[i]);
  }
  return settings;
}

// Version 2 (the number, not the text) selects the second change-colour path.
std::string_view ChangeColorMaterial(const value::Value& config) {
  const value::Value version = KeyOf(config, "version");
  const bool second = version.isNumeric() && version.asNumber() == 2.0;
  return second ? haircolordefined::changecolor_material_2 : haircolordefined::changecolor_material;
}

// A point of relative screen coordinates (-1..1) in picture coordinates (0..1), both with y up.
maths::vector2 InPicture(const maths::vector2& relative) {
  // For example, -0.5 becomes (-0.5 + 1) * 0.5 = 0.25, and 0 becomes the middle, 0.5.
  return (relative + maths::vector2(1.0f)) * 0.5f;
}

}  // namespace

// One answer of the segmentation with the camera picture. Absent boxes mean that no box answer
// came, while an empty list is an answer without a box; FixUpdate replaces the mask only in the
// first case.
struct haircolor::HairResult {
  tamrixcore::TexturePtr mask;
  std::optional<detection::BoxList> boxes;
  tamrixcore::TexturePtr video;
};

haircolor::haircolor(runtime::Runtime& runtime, std::optional<tamrixcore::BoundingBox> box)
    : runtime_(runtime), target_(runtime.Get<hairtarget>()), headBox_(box) {
  // The function captures this object by address, so the object must stay in place for as long as
  // the function can be called.
  judge_ = value::MakeFunction("NeedHairSegment", [this](const value::Values&) {
    return value::Values{value::Bool(NeedHairSegment())};
  });
  runtime_.Get<detection::faceseg>().RegisterSegJudgeFunc(kHair, value::Value(judgeOwner_), judge_);
  SetConstMask();
  // hairtarget ignores SetShow until it is enabled, and its Clear disables it again, so each new
  // object enables it here.
  target_.Enable();
}

void haircolor::SetConstMask() {
  // A strip of zeros, a mask without hair. It stands in when the segmentation has no mask, so that
  // an earlier frame's mask does not stay on the quads.
  const tamrixcore::PixelStreamPtr ts = tamrixcore::MakeConstStream(kConstMaskWidth, 1, tamrixcore::PF_L8, 0);
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_WRITE, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, ts->GetSize(), tamrixcore::ToRGBA8(*ts)));
  texture->SetKeepSource(true);
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  const_mask = texture;
}

bool haircolor::ParseConfig(const value::Value& config, ParseParameters& parameters) {
  if (!headBox_) {
    core::ERROR("haircolor: the head target has no head model to place the colour box on");
    return false;
  }
  // Read completely before anything is built, so a faulty configuration leaves the shared target
  // as it was.
  const std::optional<ColourSettings> settings =
      ReadSettings(runtime_.Get<corelib::IFileSystem>(), config, parameters.folder);
  if (!settings) return false;
  // Comes before the setters below, which write to the quads and would otherwise have nothing to
  // write to.
  target_.CreateQuad(std::string(ChangeColorMaterial(config)));
  hair_box =
      std::make_unique<HairBoxRender>(runtime_.Get<render::RenderQueue>(), *headBox_,
                                      std::string(haircolordefined::boundingbox_material), settings->faces);
  target_.Queue(*hair_box);
  target_.SetLuttable(settings->lut);
  target_.SetSharpStregth(settings->ShaprRatio);
  target_.SetBrightness(settings->Brightness);
  target_.SetBrightnessRange(settings->HightLights, settings->MidTone, settings->Shadow);
  const auto& b = settings->BrightnessCurveCoef;
  target_.SetBrightnessCurveCoef(b[0], b[1], b[2], b[3]);
  const auto& s = settings->SaturationCurveCoef;
  target_.SetSaturationCurveCoef(s[0], s[1], s[2], s[3]);
  target_.Active();
  hair_box->SetShow(true);
  isShow = true;
  host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
  // The host may have no AI or may not offer this operation; the segmentation mark below is set in
  // either case.
  if (ai && ai->Offers(host::AIOperation::ActiveCnnseg)) ai->ActiveCnnseg(true);
  runtime_.Get<detection::faceseg>().SetSegMark(kHair, true);
  return true;
}

void haircolor::SetRootNode(render::VirtualNode& node) {
  // A node of another type gives null, and FixUpdate then leaves the box's position, rotation and
  // scale alone.
  head = dynamic_cast<render::TransNode*>(&node);
}

void haircolor::SetShow(bool show) {
  if (isShow != show) isShow = show;
}

// The camera picture is fetched whether or not the segmentation answers, so the denoise pass can
// go on receiving new pictures without a mask.
haircolor::HairResult haircolor::AskSegmentation() const {
  HairResult result;
  if (std::optional<detection::MaskAnswer> answer =
          runtime_.Get<detection::faceseg>().GetSegTextureAndBox(kHair)) {
    result.mask = answer->texture;
    result.boxes = answer->boxes;
  }
  result.video = runtime_.Get<detection_sources::videodecet>().Source().GetVideoTexture();
  return result;
}

void haircolor::Update(double, const HeadState&) {
  if (!hair_box) return;  // nothing was built
  HairResult hair = AskSegmentation();
  if (!hair.mask) {
    core::LOG("ORVEL: mask is nil");
    hair.mask = const_mask;
  }
  // No rectangle is passed, so the one from the last FixUpdate stays in force.
  target_.Update(hair.mask, hair.video);
  target_.SetShow(true);
}

void haircolor::FixUpdate() {
  if (!hair_box) return;
  HairResult hair = AskSegmentation();
  // Without boxes the empty mask is used even if a mask did arrive, so no hair is recoloured with
  // the colour box in an outdated place.
  if (!hair.boxes) {
    core::LOG("ORVEL: box is nil");
    hair.mask = const_mask;
  } else if (!hair.mask) {
    core::LOG("ORVEL: mask is nil");
    hair.mask = const_mask;
  }
  if (!hair.boxes || hair.boxes->empty()) {
    // With no box to go by, the rectangle is set back to the whole picture and the colour box
    // stays where it was.
    target_.Update(hair.mask, hair.video, maths::vector2(0.0f), maths::vector2(1.0f));
    target_.SetShow(true);
    return;
  }
  // Only the first box is used; z holds the right edge and w the top.
  const detection::Box& first = hair.boxes->front();  // xmin, ymin, xmax, ymax
  const maths::vector2 left_bottom(first.x, first.y), left_top(first.x, first.w),
      right_bottom(first.z, first.y), right_top(first.z, first.w);
  if (head) {
    // The box takes the head's world transform as its local one, before Update below fits it to
    // the corners of the hair.
    hair_box->SetLocalPosition(head->GetWorldPosition());
    hair_box->SetLocalRotation(head->GetWorldRotation());
    hair_box->SetLocalScale(head->GetWorldScale());
  }
  hair_box->Update(left_bottom, left_top, right_bottom, right_top);
  // Two opposite corners are enough for the shader's rectangle: (-0.5, -0.2) at the lower left
  // becomes (0.25, 0.4).
  target_.Update(hair.mask, hair.video, InPicture(left_bottom), InPicture(right_top));
  target_.SetShow(true);
}

void haircolor::ReleaseResource() {
  // The null test allows a release when nothing was built, or a second one. Resetting the pointer
  // also stops Update and FixUpdate from feeding the target after its quads are gone.
  if (hair_box) {
    hair_box->Clear();
    hair_box.reset();
  }
  target_.Clear();
}

}  // namespace glimmora::sticker
