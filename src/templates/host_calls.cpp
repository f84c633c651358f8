/*
 * Passes questions and fault reports to the host's AI object. AI finds the object and Offering
 * adds the check that the operation is supported; a null from either becomes the empty answer of
 * the calling method. The pointer is looked up anew for each call and not kept.
 */
#include "templates/host_calls.h"

#include "core/global_flags.h"
#include "runtime/runtime.h"

namespace glimmora::templates {

using host::AIOperation;

host::AI* TemplateHost::AI() const {
  runtime::RuntimeScope scope(runtime_);  // the flags are the runtime's
  // The order matters: in editor mode the bridge module is not even looked for, and Get runs only
  // once Provides has confirmed the module.
  if (core::Flags().editor || !runtime_.Provides<host::BridgeModule>()) return nullptr;
  return runtime_.Get<host::BridgeModule>().RequireAI();
}

host::AI* TemplateHost::Offering(AIOperation operation) const {
  host::AI* ai = AI();
  return ai && ai->Offers(operation) ? ai : nullptr;
}

std::optional<std::int64_t> TemplateHost::GetFrameIndex() const {
  host::AI* ai = Offering(AIOperation::GetFrameIndex);
  // An absent index can mean editor mode, no bridge, an operation not offered or an empty answer
  // from the host; the caller cannot tell them apart.
  return ai ? ai->GetFrameIndex() : std::nullopt;
}

tamrixcore::PixelStreamPtr TemplateHost::GetCustomTexture(std::int64_t id) const {
  host::AI* ai = Offering(AIOperation::GetCustomTexture);
  return ai ? ai->GetCustomTexture(id) : nullptr;
}

bool TemplateHost::IsCustomTextureChanged(std::int64_t id) const {
  host::AI* ai = Offering(AIOperation::IsCustomTextureChanged);
  // False also covers a host that could not be asked, so it does not prove that the picture is
  // unchanged.
  return ai && ai->IsCustomTextureChanged(id);
}

bool TemplateHost::CustomTextureIsGLResource(std::int64_t id) const {
  host::AI* ai = Offering(AIOperation::CustomTextureIsGLResource);
  return ai && ai->CustomTextureIsGLResource(id);
}

std::optional<host::HostTexture> TemplateHost::GetCustomTextureGLResource(std::int64_t id) const {
  host::AI* ai = Offering(AIOperation::GetCustomTextureGLResource);
  return ai ? ai->GetCustomTextureGLResource(id) : std::nullopt;
}

std::optional<std::int64_t> TemplateHost::GetPhotoNumOfPhotoVideo() const {
  host::AI* ai = Offering(AIOperation::GetPhotoNumOfPhotoVideo);
  return ai ? ai->GetPhotoNumOfPhotoVideo() : std::nullopt;
}

void TemplateHost::OnErrorReport(std::int64_t code) const {
  if (host::AI* ai = AI()) ai->OnErrorReport(code);
}

}  // namespace glimmora::templates
