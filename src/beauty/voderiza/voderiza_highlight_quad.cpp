/*
 * Computes a brightness mask of the lips from the camera frame and shows it on the node's quad.
 * Each update reads the landmarks, picks the mouth points of up to three faces, scales them to the
 * frame's pixels and lets the image utility fill the mask stream, which is then uploaded to the
 * texture. The stream and the texture are made together by MakeMask, on first need or when the
 * down-sampling factor changes, and must keep the same size.
 */
#include "beauty/voderiza/voderiza_highlight_quad.h"

#include <string>

#include "beauty/voderiza/voderiza_highlight_pass.h"
#include "beauty/voderiza/voderiza_members.h"
#include "beauty/voderiza/voderiza_platform.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "detection_sources/videodecet.h"
#include "platform/imageutility/image_utility.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

constexpr int kFaces = 3;
// These defaults serve twice: the constructor stores them as the script members, and _OnUpdate
// passes them as the fallback when it reads those members back.
const maths::vector3 kThreashold(0.0f, 1.0f, 0.0f);
const maths::vector4 kReducepara(0.3f, 0.1f, 0.1f, 0.1f);
constexpr double kHightLightPercent = 0.015;
constexpr double kBlurscale = 2.0;

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls =
      core::DefineRuntimeBehavior<VoderizaHighlightQuad>(runtime, classes, "voderiza_highlight_quad_newmt");
  for (const char* member : {"FaceDetection", "HightLightPercent", "Threashold", "reducepara", "blurscale"})
    core::MemberRegister(cls, member);
  return cls;
}

tamrixcore::TexturePtr MaskTextureOf(const tamrixcore::PixelStream& stream) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_WRITE, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, stream.GetSize(), tamrixcore::ToRGBA8(stream)));
  texture->SetKeepSource(true);
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

}  // namespace

void DescribeVoderizaHighlightQuadClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  // The lambda holds both references, so the runtime and the class table must live as long as the
  // description can be used.
  classes.DescribeScriptClass<VoderizaHighlightQuad>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterVoderizaHighlightQuadFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeVoderizaHighlightQuadClass(runtime, classes);
  core::RegisterBehaviorClassFile<VoderizaHighlightQuad>(kVoderizaHighlightQuadPath, classes);
}

// The order and the repeats matter: 85 and 91 occur three times, 97 and 101 twice, which makes 22
// slots out of fewer landmarks. The phone list repeats its own points in the same slots, so the
// two lists must be changed together.
const std::vector<int>& VoderizaHighlightQuad::DesktopMouthPoints() {
  static const std::vector<int> points = {85, 86,  88,  90,  91,  101, 100, 99, 98, 97, 85,
                                          97, 104, 103, 102, 101, 91,  92,  94, 96, 85, 91};
  return points;
}

const std::vector<int>& VoderizaHighlightQuad::PhoneMouthPoints() {
  static const std::vector<int> points = {71, 75,  79,  84,  87,  104, 100, 96,  92,  88, 71,
                                          88, 108, 112, 116, 104, 87,  131, 127, 123, 71, 87};
  return points;
}

VoderizaHighlightQuad::VoderizaHighlightQuad(runtime::Runtime& runtime)
    : runtime_(runtime), judge_(voderiza::MakeFaceJudge()) {
  rawset("FaceDetection", value::Bool(true));
  rawset("HightLightPercent", value::Num(kHightLightPercent));
  rawset("Threashold", value::Value(kThreashold));
  rawset("reducepara", value::Value(kReducepara));
  rawset("blurscale", value::Num(kBlurscale));
  if (!voderiza::IsPhone()) voderiza::InstallFaceDetector(runtime_, judgeOwner_, judge_);
}

tamrixcore::RenderPtr VoderizaHighlightQuad::Render() const {
  return voderiza::NodeRender(*this);
}

bool VoderizaHighlightQuad::SetDownSampling(std::int64_t value) {
  if (value < 1) {
    core::ERROR("[voderiza_highlight_quad_newmt] SetDownSampling: the factor " + std::to_string(value) +
                " is below 1");
    return false;
  }
  downSampling_ = static_cast<int>(value);
  MakeMask();
  // MakeMask creates a new texture object, so the material has to be pointed at it; otherwise it
  // would keep sampling the previous one.
  SetMainTex(Render());
  return true;
}

// Without a camera frame it returns before touching the stream or the texture, so an earlier mask
// stays in use.
bool VoderizaHighlightQuad::MakeMask() {
  const tamrixcore::PixelStreamPtr frame =
      runtime_.Get<detection_sources::videodecet>().Source().GetVideoFrame();
  if (!frame) return false;
  const imageutility::MaskSize size =
      imageutility::ImageUtility::MaskSizeFor(frame->GetSize(), downSampling_);
  auto mask = std::make_shared<tamrixcore::PixelStream>();
  mask->size = {static_cast<float>(size.width), static_cast<float>(size.height)};
  mask->format = tamrixcore::PF_R8G8B8;
  // Three bytes per pixel, all black: a 1280 x 720 frame at factor 2 gives 640 x 360 and 691200
  // bytes. The cast comes first so that the product is computed as size_t.
  mask->pixels.assign(static_cast<std::size_t>(size.width) * size.height * 3, 0);
  mask_ = std::move(mask);
  maskTexture_ = MaskTextureOf(*mask_);
  return true;
}

void VoderizaHighlightQuad::SetMainTex(const tamrixcore::RenderPtr& render) const {
  if (maskTexture_) voderiza::SetFirstMaterialParameter(render, "_MainTex", value::Value(maskTexture_));
}

std::vector<double> VoderizaHighlightQuad::PointList(const std::vector<maths::vector2>& array,
                                                     bool phone) const {
  const std::vector<int>& positions = phone ? PhoneMouthPoints() : DesktopMouthPoints();
  const std::size_t block = phone ? imageutility::kExtraLandmarks : imageutility::kLandmarks;
  std::vector<double> list;
  list.reserve(kFaces * imageutility::kGroupNumbers);
  for (std::size_t face = 0; face < kFaces; ++face) {
    // A face counts only when its whole block is there: with blocks of 106, an array of 212 points
    // holds faces 0 and 1, while face 2 would need 318 and is filled with -1.
    const bool present = (face + 1) * block <= array.size();
    for (int p : positions) {
      if (!present) {
        list.insert(list.end(), {-1.0, -1.0});
        continue;
      }
      // The positions count from 1, hence the -1: point 85 of face 1 on a desktop is index 106 +
      // 85 - 1 = 190.
      const maths::vector2& point = array[face * block + p - 1];
      list.insert(list.end(), {point.x, point.y});
    }
  }
  return list;
}

void VoderizaHighlightQuad::_OnUpdate(double /*frameTime*/) {
  const bool phone = voderiza::IsPhone();
  if (!phone) voderiza::SwitchFaceDetector(runtime_, voderiza::BoolMember(*this, "FaceDetection", true));
  const tamrixcore::RenderPtr render = Render();
  if (!render) return;
  detection_sources::basevideodetect& source = runtime_.Get<detection_sources::videodecet>().Source();
  const std::vector<maths::vector2> array =
      (phone ? source.GetExtraPixelFacekeypointArray() : source.GetPixelFacekeypointArray())
          .value_or(std::vector<maths::vector2>{});
  // A source that gives no landmarks was turned into an empty array above, so it hides the quad
  // here as well.
  if (array.size() <= 1) {
    voderiza::Show(*render, false);
    return;
  }
  voderiza::Show(*render, true);
  render->SetResourceType(voderiza::kHighlightResourceType);
  const tamrixcore::PixelStreamPtr frame = source.GetVideoFrame();
  // The quad is already shown at this point, so a missing frame leaves it visible with its last
  // mask. MakeMask runs only when the stream or the texture does not exist yet.
  if (!frame || ((!mask_ || !maskTexture_) && !MakeMask())) return;
  // The list is stored first and scaled in place below, so LastCall reports the very numbers the
  // utility receives.
  lastCall_ = {PointList(array, phone), downSampling_, kFaces};
  // The utility takes the points in pixels of the frame it reads.
  if (const std::optional<maths::vector2> landmarkFrame = voderiza::LandmarkFrameSize(runtime_)) {
    // Landmarks may refer to another frame size than the picture: from 640 x 360 to 1280 x 720 the
    // factor is (2, 2) and the point (100, 50) becomes (200, 100). Even indices are x and odd ones
    // y. Negative values are left alone, so the -1 marks of absent faces survive. When the
    // landmark frame size is unknown, the points stay as they are.
    const maths::vector2 toFrame = frame->GetSize() / *landmarkFrame;
    if (toFrame != maths::vector2(1.0f))
      for (std::size_t i = 0; i < lastCall_.points.size(); ++i)
        if (lastCall_.points[i] >= 0.0) lastCall_.points[i] *= i % 2 == 0 ? toFrame.x : toFrame.y;
  }
  imageutility::ImageUtility::BrightnessMap(
      *frame, *mask_, lastCall_.points,
      voderiza::NumberMember(*this, "HightLightPercent", kHightLightPercent), downSampling_, kFaces,
      voderiza::Vector3Member(*this, "Threashold", kThreashold),
      voderiza::Vector4Member(*this, "reducepara", kReducepara),
      voderiza::NumberMember(*this, "blurscale", kBlurscale));
  // The stream is RGB8 but the texture was created from RGBA8 data, so each upload converts in the
  // same way as MaskTextureOf.
  maskTexture_->ChangeTextureBuffer(mask_->GetSize(), tamrixcore::ToRGBA8(*mask_));
  // Setting the parameter on every computed frame also reaches a first material that was exchanged
  // since the last one.
  SetMainTex(render);
}

void VoderizaHighlightQuad::_OnDisable() {
  // On desktops this lasts until the next update, which switches the detector by the FaceDetection
  // member again.
  voderiza::SwitchFaceDetector(runtime_, false);
}

}  // namespace glimmora::beauty
