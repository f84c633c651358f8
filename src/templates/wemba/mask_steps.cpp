/*
 * Reads, checks and loads the mask inputs for the mask sequences: the host's frame index and mask
 * on the phones, recorded pictures on the desktop. The phone and host readers answer an optional,
 * so callers can skip a frame without a mask. The desktop loaders instead write into objects the
 * caller passes in.
 */
#include "templates/wemba/mask_steps.h"

#include <string>

#include "core/logging.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime.h"
#include "templates/errno_codes.h"
#include "templates/error_report.h"
#include "templates/host_calls.h"
#include "templates/wemba/host_textures.h"
#include "value/table.h"

namespace glimmora::templates::wemba {

std::optional<std::int64_t> PhoneMaskFrame(runtime::Runtime& runtime,
                                           const std::optional<std::int64_t>& maskID) {
  if (!maskID) {
    ReportError(runtime, "Mask id is nil! Maybe the rect file load failed!", errno_codes::HALVINE_MASK_ID_NIL,
                ReportOn::Phones);
    return std::nullopt;
  }
  // The host is asked only once the mask id has passed, so a call reports at most one of the two
  // errors.
  const std::optional<std::int64_t> k = TemplateHost(runtime).GetFrameIndex();
  if (!k)
    ReportError(runtime, "The frame index is null", errno_codes::HALVINE_FRAME_IDX_NIL, ReportOn::Phones);
  return k;
}

std::optional<HostMask> ReadHostMask(const value::Value& textureId, const value::Value& size) {
  const std::optional<std::int64_t> id = textureId.asInteger();
  const value::Table* pair = size.tablePointer();
  // Keys start at 1. A size that is not a table ends in the same log line as a table lacking an
  // entry, while a width of 0 passes, since only absence is tested.
  const std::optional<double> width = pair ? pair->rawget(1).asNumber() : std::nullopt;
  const std::optional<double> height = pair ? pair->rawget(2).asNumber() : std::nullopt;
  if (!id || !width || !height) {
    core::ERROR("empty size or texid");
    return std::nullopt;
  }
  return HostMask{*id, maths::vector2(static_cast<float>(*width), static_cast<float>(*height))};
}

void LoadDesktopMaskFrames(render::AsyncTexture& reader, int count, std::string_view folder,
                           std::string_view pattern) {
  reader.SetKeepSource(false);
  reader.SequentialLoad(count, true, 1, std::string(folder) + std::string(pattern));
  reader.Preloading();
}

void LoadDesktopPicture(std::string_view folder, std::string_view name, tamrixcore::TexturePtr& texture,
                        std::optional<maths::vector2>& size) {
  // Both outputs change together or not at all, so a failed read cannot pair an old picture with a
  // new size.
  if (tamrixcore::TexturePtr picture = FileTexture(std::string(folder) + std::string(name))) {
    texture = picture;
    size = picture->GetSize();
  }
}

}  // namespace glimmora::templates::wemba
