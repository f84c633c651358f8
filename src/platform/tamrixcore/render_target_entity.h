#pragma once
// RenderTargetEntity: an off-screen target with colour attachments (TA_COLOR_0, TA_COLOR_1) and an
// optional depth-stencil attachment, each handed out as a texture; or a target of the host (its frame
// buffer id, size and swap tag), whose colour attachment is the host's texture when a
// TextureResourceMetadata describes it. Targets of one lettered swap tag
// may share storage on the GPU; ST_SWAP_UNIQUE keeps its content. A target that follows view resizes
// takes the new size of the view.
#include <array>
#include <memory>
#include <optional>

#include "platform/tamrixcore/attachment_description.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/resource_entity.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::tamrixcore {

class IRenderDevice;

class RenderTargetEntity : public IResourceEntity {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IResourceEntity::IResourceEntity;

  maths::vector2 GetSize() const { return size_; }
  maths::vector4 GetViewport() const { return viewport_; }
  SwapTag GetSwapTag() const { return swap_; }
  RenderTargetType GetRenderTargetType() const { return type_; }
  // The texture of an attachment, or null for one the target does not have.
  TexturePtr GetAttachment(TargetAttachment attachment) const;
  // Asks for a texture attachment of that kind: CreateResource makes it (at once when the target
  // exists already). False for a kind that is no attachment.
  bool MakeTextureAttachment(TargetAttachment attachment);
  // The same with the texture's description (its wraps go to the texture; usage TU_READ lets the
  // CPU read it back). False for a kind that is no attachment.
  bool MakeTextureAttachment(TargetAttachment attachment, const TextureAttachmentDescription& description);
  // The description an attachment was made with, or null.
  const TextureAttachmentDescription* GetAttachmentDescription(TargetAttachment attachment) const;
  // What the colour attachment holds now, read back through the device at once: the pass of the
  // most recently drawn frame, or the cleared content before the first. Null, logged, for a target
  // that is not made, a depth attachment, or one not described with usage TU_READ.
  PixelStreamPtr GetAttachmentStream(IRenderDevice& device, TargetAttachment attachment) const;
  // The host's frame buffer that a target made from a RenderTargetResourceMetadata draws into; 0 for
  // targets of the engine's own.
  std::uint32_t GetHostFramebuffer() const { return hostFramebuffer_; }
  int ColorAttachmentCount() const;
  bool HasDepthStencil() const { return attachments_[TA_DEPTH_STENCIL] != nullptr; }

  // Whether the CPU reads the target back (true resumes, false pauses): a capture target asks for its
  // reads before the camera draws into it. The stand-in reads a TU_READ attachment at every
  // GetAttachmentStream whatever the flag says; it is kept and answered.
  void PauseResumeRead(bool resume) { readResumed_ = resume; }
  bool IsReadResumed() const { return readResumed_; }

  void SetResizeviewFlag(bool follow) { followsView_ = follow; }
  bool GetResizeviewFlag() const { return followsView_; }
  // Takes a new view size (and the full viewport of it; a target from a file takes its fraction of
  // the view); false for an empty size.
  bool Resizeview(maths::vector2 size);

 protected:
  bool Accepts(const IMetadata& metadata) const override;
  bool Build() override;
  void OnDiscard() override;

 private:
  void Attach(TargetAttachment kind);
  void AttachDescribed(int colours);

  RenderTargetType type_ = RT_RENDER_TARGET_2D;
  SwapTag swap_ = ST_SWAP_UNIQUE;
  maths::vector2 size_{0.0f};
  maths::vector4 viewport_{0.0f};
  std::array<TexturePtr, 3> attachments_{};
  std::array<bool, 3> requested_{};
  std::array<std::optional<TextureAttachmentDescription>, 3> descriptions_{};
  std::uint32_t hostFramebuffer_ = 0;
  maths::vector2 scale_{0.0f};  // a target from a file sized as a fraction of the view
  bool followsView_ = false;
  bool readResumed_ = false;
};

using RenderTargetPtr = std::shared_ptr<RenderTargetEntity>;

}  // namespace glimmora::tamrixcore
