/*
 * Turns a rectangle's stored keypoint frames and the user's photo into what its mask render draws.
 * The constructor builds the parts and gives the textures placeholders, PushData fills the frame
 * list, and each variant's Update settles the photo before calling UpdateFrame with a frame
 * counted from 1. There the photo passes through the blit and the optional post effects into the
 * mask render. The phone variant is fed by the host, the desktop one by data loaded at
 * construction.
 */
#include "templates/quillmere/mask_sequence.h"

#include <string>
#include <vector>

#include "core/logging.h"
#include "runtime/runtime.h"
#include "templates/host_calls.h"
#include "templates/material_assembly.h"
#include "templates/quillmere/custom_texture.h"
#include "templates/quillmere/defined.h"
#include "templates/wemba/host_textures.h"
#include "templates/wemba/mask_steps.h"
#include "templates/wemba/variant_maker.h"
#include "value/text_form.h"

namespace glimmora::templates::quillmere {
namespace {

std::string SizeText(const std::optional<maths::vector2>& size) {
  if (!size) return "nil";
  return value::ToText(value::Value(*size));
}

}  // namespace

std::optional<std::string> PhotoMaterial(const std::string& materialName, int renderOrder) {
  return AssembleMaskMaterial(defined::material_begin(), renderOrder, defined::AlphaMode("Blend"),
                              defined::Shaders(materialName), defined::material_end());
}

MaskSequenceBase::MaskSequenceBase(runtime::Runtime& runtime, MaskSequenceParameters parameters)
    : customID(parameters.customID),
      maskChannel(std::move(parameters.channel)),
      material_name(std::move(parameters.materialName)),
      video_width(parameters.videoWidth),
      video_height(parameters.videoHeight),
      renderOrder(parameters.renderOrder),
      fixedresolution(parameters.fixedResolution),
      runtime_(runtime) {
  runtime::RuntimeScope scope(runtime);
  core::LOG("CustomID is: " + (customID ? std::to_string(*customID) : std::string("nil")));
  // The chain, the blit and the mask render can each stay null; UpdateFrame tests for that and
  // runs the parts that exist.
  if (!parameters.materials.isAbsent() && !parameters.tracks.isAbsent())
    posteffector_render =
        std::make_unique<PostEffectRender>(runtime, parameters.materials, parameters.tracks, kRectRender);
  if (parameters.mainCamera)
    custom_blit = std::make_unique<custom_texture_blit_target>(runtime, *parameters.mainCamera, video_width,
                                                               video_height, renderOrder - 1);
  else
    core::ERROR("quillmere.mask_sequence_base: no main camera; the rectangle's photo is not prepared");
  // Reads the member material_name because the initialiser list has already moved the parameter's
  // text away.
  if (const std::optional<std::string> material = PhotoMaterial(material_name, renderOrder))
    maskrender = std::make_unique<MaskRender>(runtime, *material);
  else
    core::ERROR("quillmere.mask_sequence_base: no material of " + material_name +
                "; the rectangle draws nothing");
  empty_mask_texture = wemba::EmptyMaskTexture();
  custom_texture = wemba::DefaultPicture();
  mask_texture = empty_mask_texture;
  first_texture_size = kFirstTextureSize;
}

MaskSequenceBase::~MaskSequenceBase() = default;

void MaskSequenceBase::SetShow(bool show) {
  if (MaskRectangle::SetShow(show) && custom_blit) custom_blit->SetShow(show);
}

void MaskSequenceBase::SetCustomID(std::optional<std::int64_t> id) {
  // A configured customID wins over the id handed in: with customID 3, an id of 7 still gives
  // maskID 3. With neither, maskID becomes empty.
  maskID = customID ? customID : id;
}

void MaskSequenceBase::PushData(keypoints::FramePtr frame) {
  // Null frames are dropped, which lets UpdateFrame dereference the stored records without a
  // check.
  if (frame) squareframes.push_back(std::move(frame));
}

void MaskSequenceBase::UpdateFrame(std::int64_t f, bool rebuild) {
  const auto n = static_cast<std::int64_t>(squareframes.size());
  if (n == 0) return;
  runtime::RuntimeScope scope(runtime_);
  std::int64_t used = f;
  // Frames count from 1 and the vector from 0. With 40 records, f = 0 uses vector index 0 and f =
  // 41 uses index 39; the post effects get the same clamped number.
  if (f < 1) {
    used = 1;
    core::ERROR("Frame index error! TheFrameIndex is: " + std::to_string(f));
  } else if (f > n) {
    used = n;
  }
  const keypoints::squareinfo& frame = *squareframes[static_cast<std::size_t>(used - 1)];
  if (maskrender) {
    maskrender->Update(frame.vertexArray, frame.texcoordArray, maths::vector2(1.0f));
    maskrender->SetMaskTexture(mask_texture, maskChannel.value_or(""));
  }
  tamrixcore::TexturePtr photo = custom_texture;
  if (custom_blit) {
    custom_blit->Update(custom_texture, custom_texture, custom_texture_size,
                        maths::vector2(video_width, video_height), first_texture_size, fixedresolution,
                        maskID.value_or(0));
    photo = custom_blit->GetCustomTextureResult();
  }
  // The chain has to receive the photo before its output is asked for. A null output keeps the
  // photo as the blit left it, while the effects are still updated.
  if (posteffector_render) {
    if (rebuild) posteffector_render->ResetPosteffect();
    posteffector_render->SetCustomTexture(photo);
    if (tamrixcore::TexturePtr output = posteffector_render->GetPostEffectOutput()) photo = output;
    posteffector_render->Update(used);
  }
  if (maskrender) maskrender->SetCustomTexture(photo);
}

void MaskSequenceBase::Clear() {
  if (maskrender) maskrender->Clear();
  if (custom_blit) custom_blit->Clear();
}

std::optional<std::int64_t> MobileMaskSequence::GetFrameIndex() const {
  return TemplateHost(runtime_).GetFrameIndex();
}

void MobileMaskSequence::Update(double /*frameTime*/) {
  runtime::RuntimeScope scope(runtime_);
  // maskID is dereferenced further down without a test of its own, so this relies on
  // PhoneMaskFrame giving no frame when the id is absent.
  const std::optional<std::int64_t> k = wemba::PhoneMaskFrame(runtime_, maskID);
  if (!k) return;
  const std::optional<std::int64_t> photos = TemplateHost(runtime_).GetPhotoNumOfPhotoVideo();
  if (!photos || *photos <= 0) {
    core::ERROR("No photo for the rectangle: the host holds " +
                (photos ? std::to_string(*photos) : std::string("nil")) + " photos");
    SetShow(false);
  } else {
    // Photo ids run from 1 to the count. With 3 photos, maskID 4 leaves 1 and takes photo 1, while
    // maskID 6 leaves 0 and takes photo 3.
    const std::int64_t rest = *maskID % *photos;
    TakePhoto(rest == 0 ? *photos : rest);
  }
  // The host's index 0 becomes record 1. The call is made even when the rectangle was just hidden,
  // so its grid and effects keep following the host.
  UpdateFrame(*k + 1, false);
}

void MobileMaskSequence::TakePhoto(std::int64_t pictureId) {
  const UserPicture picture = runtime_.Get<CustomTexture>().GetCustomTexture(pictureId);
  // Without a texture the previous photo and its sizes stay in the members, and the rectangle is
  // hidden until a later call finds a texture.
  if (!picture.texture) {
    SetShow(false);
    return;
  }
  if (!picture.size) core::ERROR("custom_texture_size is nil");
  if (picture.size != custom_texture_size) {
    core::ERROR("Old Custom Texture Size is: " + SizeText(custom_texture_size));
    core::ERROR("New Custom Texture Size is: " + SizeText(picture.size));
  }
  custom_texture = picture.texture;
  custom_texture_size = picture.size;
  first_texture_size = picture.firstSize;
  SetShow(true);
}

void MobileMaskSequence::SetMaskTexture(const value::Value& textureId, const value::Value& size) {
  runtime::RuntimeScope scope(runtime_);
  if (!maskID) core::LOG("Internal mask id is nil");
  const std::optional<wemba::HostMask> mask = wemba::ReadHostMask(textureId, size);
  if (!mask) return;
  // A host id that is already wrapped is kept and not wrapped anew. A new mask reaches the render
  // at the next UpdateFrame.
  if (mask_texture && mask_texture->GetInternelID() == mask->id) return;
  mask_texture = wemba::TextureOverHostId(mask->id, mask->size);
}

WindowsMaskSequence::WindowsMaskSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters)
    : DesktopMaskSequence(runtime, std::move(parameters)) {
  runtime::RuntimeScope scope(runtime);
  wemba::LoadDesktopMaskFrames(mask_imagereader, 20, defined::windows_mask_sequence_path,
                               defined::windows_mask_sequence_name);
  // Has to come after the base constructor, which would otherwise put the placeholder picture over
  // the loaded one.
  wemba::LoadDesktopPicture(defined::windows_custom_texture_path, defined::windows_custom_texture_name,
                            custom_texture, custom_texture_size);
}

void WindowsMaskSequence::Update(double frameTime) {
  runtime::RuntimeScope scope(runtime_);
  SetShow(true);
  UpdateFrame(AdvanceMask(frameTime), false);
}

std::shared_ptr<MaskSequenceBase> MakeMaskSequence(runtime::Runtime& runtime,
                                                   MaskSequenceParameters parameters) {
  return wemba::MakeForVariant<MaskSequenceBase, WindowsMaskSequence, MobileMaskSequence>(
      runtime, "quillmere.mask_sequence: no mask sequence on ", std::move(parameters));
}

}  // namespace glimmora::templates::quillmere
