#pragma once
// TemplateHost: what the template features ask of the host bridge's AI object: the frame index of the
// template video, the user pictures by id (pixels or the host's own GL texture, with the change flag)
// and the photo count, and the fault reports. Each question is asked only when the host offers the
// operation and never in editor mode; otherwise it answers nothing (false, absent, null), and the
// caller carries on. A fault report goes to OnErrorReport without asking Offers, as the bridge's
// contract says, except in editor mode, where nothing reaches the bridge.
//
//   TemplateHost host(runtime);
//   if (std::optional<std::int64_t> index = host.GetFrameIndex()) ...
#include <cstdint>
#include <optional>

#include "platform/host/dovrapp.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::templates {

class TemplateHost {
 public:
  explicit TemplateHost(runtime::Runtime& runtime) : runtime_(runtime) {}

  std::optional<std::int64_t> GetFrameIndex() const;
  tamrixcore::PixelStreamPtr GetCustomTexture(std::int64_t id) const;
  bool IsCustomTextureChanged(std::int64_t id) const;
  bool CustomTextureIsGLResource(std::int64_t id) const;
  std::optional<host::HostTexture> GetCustomTextureGLResource(std::int64_t id) const;
  std::optional<std::int64_t> GetPhotoNumOfPhotoVideo() const;
  void OnErrorReport(std::int64_t code) const;

 private:
  // The AI when the host offers the operation and the runtime is not the editor's; else null.
  host::AI* Offering(host::AIOperation operation) const;
  host::AI* AI() const;

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::templates
