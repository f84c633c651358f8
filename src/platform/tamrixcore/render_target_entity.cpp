/*
 * Builds an off-screen target from its pushed descriptions and keeps its attachments as textures
 * in three slots indexed by attachment kind. Build picks one target description, settles size and
 * viewport, fills the slots, then registers the target with the resource system, which passes view
 * resizes on to it. Attachment requests and their descriptions are stored apart from the textures,
 * so they can come before CreateResource and outlast a Discard.
 */
#include "platform/tamrixcore/render_target_entity.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/description_files.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_device.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& RenderTargetEntity::Type() {
  static const value::NativeTypePtr record = MakeEngineType("RenderTargetEntity", &IResourceEntity::Type());
  return *record;
}

bool RenderTargetEntity::Accepts(const IMetadata& m) const {
  const auto* t = m.RTTI();
  return t && (t->isType(RenderTargetMetadata::Type()) || t->isType(RenderTargetResourceMetadata::Type()) ||
               t->isType(RenderTargetFileMetadata::Type()) || t->isType(ColorRenderBufferMetadata::Type()) ||
               t->isType(DepthRenderBufferMetadata::Type()) || t->isType(TextureResourceMetadata::Type()));
}

bool RenderTargetEntity::Build() {
  // The last target description decides: one of the engine's own, a render-target file, or the
  // host's target.
  const RenderTargetMetadata* own = nullptr;
  const RenderTargetResourceMetadata* host = nullptr;
  const RenderTargetFileMetadata* fromFile = nullptr;
  // Walks from the newest description back and stops at the first of the three kinds, so pushing
  // an engine description and then a host one yields a host target. Buffer and texture
  // descriptions are passed over here and read later by AttachDescribed.
  for (auto it = Metadata().rbegin(); it != Metadata().rend() && !own && !host && !fromFile; ++it) {
    own = dynamic_cast<const RenderTargetMetadata*>(it->get());
    host = dynamic_cast<const RenderTargetResourceMetadata*>(it->get());
    fromFile = dynamic_cast<const RenderTargetFileMetadata*>(it->get());
  }
  if (!own && !host && !fromFile) {
    corelib::LogError("RenderTargetEntity: CreateResource without a RenderTargetMetadata");
    return false;
  }
  std::optional<RenderTargetFile> file;
  std::shared_ptr<RenderTargetMetadata> ownFromFile;
  if (fromFile) {
    file = ReadRenderTargetFile(fromFile->Path);
    if (!file) return false;
    scale_ = file->scale;
    const maths::vector2 view = GetEngine().GetFramework().GetResolution();
    // A scaled file takes its fraction of the view, rounded and kept to at least one pixel a side:
    // a 1920 by 1080 view at scale 0.5 gives 960 by 540, and at 0.001 gives 2 by 1. Without a
    // scale the file's fixed size counts.
    const maths::vector2 sized =
        file->scale.x > 0.0f ? glm::max(glm::round(view * file->scale), maths::vector2(1.0f)) : file->size;
    // The file's values are put into an ordinary description so that the code below treats both
    // alike. ownFromFile holds it until Build returns, since own is only a plain pointer.
    ownFromFile = std::make_shared<RenderTargetMetadata>(file->type, file->swap,
                                                         maths::vector4(0.0f, 0.0f, sized.x, sized.y), sized);
    own = ownFromFile.get();
    // A file decides this flag itself, replacing what SetResizeviewFlag set before; the other
    // kinds of target leave the flag alone.
    followsView_ = file->scale.x > 0.0f;
  } else {
    // Clears the fraction left by an earlier build from a file, which Resizeview would otherwise
    // still apply.
    scale_ = maths::vector2(0.0f);
  }
  const maths::vector2 size = own ? own->Size : host->Size;
  // Written as a negated test so that NaN, which fails every comparison, is refused along with
  // sizes below one pixel.
  if (!(size.x >= 1.0f && size.y >= 1.0f)) {
    corelib::LogError("RenderTargetEntity: the size " + std::to_string(size.x) + " x " +
                      std::to_string(size.y) + " is empty");
    return false;
  }
  type_ = own ? own->TargetType : host->TargetType;
  swap_ = own ? own->Swap : host->Swap;
  size_ = size;
  viewport_ = own ? own->Viewport : maths::vector4(0.0f, 0.0f, size.x, size.y);
  // Must be set before AttachDescribed, which takes a host texture only when this id is not 0.
  hostFramebuffer_ = host ? host->HostFramebuffer : 0;
  // Emptied first because AttachDescribed fills requested and default slots only where they are
  // null.
  attachments_ = {};
  int colours = 0;
  if (file) {
    for (std::size_t i = 0; i < file->colors.size(); ++i) Attach(i == 0 ? TA_COLOR_0 : TA_COLOR_1);
    colours = static_cast<int>(file->colors.size());
    if (file->depth) Attach(TA_DEPTH_STENCIL);
  }
  // The count carries on from the file: with one colour from the file, the first pushed colour
  // buffer becomes TA_COLOR_1.
  AttachDescribed(colours);
  auto self = std::static_pointer_cast<RenderTargetEntity>(shared_from_this());
  GetEngine().GetResourceSystem().TrackRenderTarget(self);
  return true;
}

// Releases the textures themselves, so anyone still holding one from GetAttachment holds a
// released texture. requested_ and descriptions_ stay, and the next Build makes the same
// attachments again.
void RenderTargetEntity::OnDiscard() {
  for (auto& a : attachments_) {
    if (a) a->Release();
    a = nullptr;
  }
}

// Makes the slot's texture and replaces whatever the slot held. The target must already be owned
// by a shared_ptr, since shared_from_this throws otherwise.
void RenderTargetEntity::Attach(TargetAttachment kind) {
  auto texture = std::make_shared<TextureEntity>(GetEngine());
  texture->PushMetadata(std::make_shared<TextureRenderMetadata>(
      std::static_pointer_cast<RenderTargetEntity>(shared_from_this()), kind));
  texture->SetJobType(JT_SYNCHRONOUS);
  // The wraps are set before CreateResource, so the texture is made with them already in place.
  if (descriptions_[kind]) texture->SetWrap(descriptions_[kind]->wrapS, descriptions_[kind]->wrapT);
  texture->CreateResource();
  attachments_[kind] = texture;
}

// The attachments the target's descriptions ask for: colour and depth buffers, the host's colour
// texture of a host target, the kinds asked for by MakeTextureAttachment, and always a colour.
void RenderTargetEntity::AttachDescribed(int colours) {
  for (const auto& m : Metadata()) {
    if (dynamic_cast<const ColorRenderBufferMetadata*>(m.get())) {
      // Two colours are the limit: starting from 0, the first buffer goes to TA_COLOR_0, the
      // second to TA_COLOR_1, and a third is ignored.
      if (colours < 2) Attach(colours++ == 0 ? TA_COLOR_0 : TA_COLOR_1);
    } else if (dynamic_cast<const DepthRenderBufferMetadata*>(m.get())) {
      Attach(TA_DEPTH_STENCIL);
    } else if (dynamic_cast<const TextureResourceMetadata*>(m.get()) && hostFramebuffer_ != 0) {
      auto texture = std::make_shared<TextureEntity>(GetEngine());
      // The host's description is handed to the texture as it is, instead of one that refers back
      // to this target. The result takes TA_COLOR_0 even if a colour buffer filled it earlier in
      // the loop.
      texture->PushMetadata(m);
      texture->SetJobType(JT_SYNCHRONOUS);
      texture->CreateResource();
      attachments_[TA_COLOR_0] = texture;
    }
  }
  for (TargetAttachment kind : {TA_COLOR_0, TA_COLOR_1, TA_DEPTH_STENCIL})
    if (requested_[kind] && !attachments_[kind]) Attach(kind);
  if (!attachments_[TA_COLOR_0]) Attach(TA_COLOR_0);  // a target always has a colour attachment to show
}

bool RenderTargetEntity::MakeTextureAttachment(TargetAttachment attachment) {
  if (attachment < TA_COLOR_0 || attachment > TA_DEPTH_STENCIL || isReleased()) return false;
  // Remembered whether or not the target is ready, because Build reads it on this and later makes.
  requested_[attachment] = true;
  if (isReady() && !attachments_[attachment]) Attach(attachment);
  return true;
}

bool RenderTargetEntity::MakeTextureAttachment(TargetAttachment attachment,
                                               const TextureAttachmentDescription& description) {
  if (attachment < TA_COLOR_0 || attachment > TA_DEPTH_STENCIL || isReleased()) return false;
  // Stored before the call below, since Attach looks here for the wraps. A texture that exists
  // already is not remade; only its wraps change.
  descriptions_[attachment] = description;
  if (attachments_[attachment]) attachments_[attachment]->SetWrap(description.wrapS, description.wrapT);
  return MakeTextureAttachment(attachment);
}

const TextureAttachmentDescription* RenderTargetEntity::GetAttachmentDescription(
    TargetAttachment attachment) const {
  if (attachment < TA_COLOR_0 || attachment > TA_DEPTH_STENCIL || !descriptions_[attachment]) return nullptr;
  // Points into this entity: the caller must not keep it beyond the target's life, and a later
  // description for the same kind changes what it shows.
  return &*descriptions_[attachment];
}

PixelStreamPtr RenderTargetEntity::GetAttachmentStream(IRenderDevice& device,
                                                       TargetAttachment attachment) const {
  // The first failing test gives the message. The kind is tested before the slots are indexed, so
  // a value out of range never reaches the arrays.
  const char* fault = nullptr;
  if (!isReady()) {
    fault = "the target is not made";
  } else if (attachment != TA_COLOR_0 && attachment != TA_COLOR_1) {
    fault = "only colour attachments are read back";
  } else if (!attachments_[attachment]) {
    fault = "the target has no such attachment";
  } else if (!descriptions_[attachment] || descriptions_[attachment]->usage != TU_READ) {
    fault = "the attachment is not described with usage TU_READ";
  }
  if (fault) {
    corelib::LogError(std::string("RenderTargetEntity:GetAttachmentStream: ") + fault);
    return nullptr;
  }
  return device.ReadAttachment(*this, attachment);
}

TexturePtr RenderTargetEntity::GetAttachment(TargetAttachment attachment) const {
  if (attachment < TA_COLOR_0 || attachment > TA_DEPTH_STENCIL) return nullptr;
  return attachments_[attachment];
}

int RenderTargetEntity::ColorAttachmentCount() const {
  return (attachments_[TA_COLOR_0] ? 1 : 0) + (attachments_[TA_COLOR_1] ? 1 : 0);
}

bool RenderTargetEntity::Resizeview(maths::vector2 size) {
  if (!(size.x >= 1.0f && size.y >= 1.0f)) return false;
  // The size passed in is the whole view, so a target at scale 0.5 given 1280 by 720 becomes 640
  // by 360. With no scale it takes the view size unchanged.
  if (scale_.x > 0.0f && scale_.y > 0.0f) size = glm::max(glm::round(size * scale_), maths::vector2(1.0f));
  size_ = size;
  viewport_ = maths::vector4(0.0f, 0.0f, size.x, size.y);
  return true;
}

}  // namespace glimmora::tamrixcore
