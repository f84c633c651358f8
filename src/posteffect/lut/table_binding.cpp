/*
 * Keeps one look-up texture in use and writes it into one or two materials. Bind chooses the
 * texture and Push sends it, so a new table reaches a draw only if it is bound before the push.
 * PushView serves the second material through a device view that it keeps between pushes.
 */
#include "posteffect/lut/table_binding.h"

#include <cmath>

#include "platform/corelib/log.h"

namespace glimmora::posteffect {

void TableBinding::Initialize(EffectHost& host, gpu::MaterialHandle material, gpu::MaterialHandle filtered) {
  host_ = &host;
  material_ = material;
  slot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "LOOKUPTABLE");
  filteredMaterial_ = filtered;
  if (!filtered) return;
  linearSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "LOOKUPTABLE_LINEAR");
  cubeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "LOOKUPTABLE_CUBE");
}

bool TableBinding::Bind(const tamrixcore::TexturePtr& table) {
  // Null answers false; the table already bound answers true without being asked again whether it
  // is ready.
  if (!table || table == bound_) return static_cast<bool>(table);
  if (!table->isReady()) {
    if (refused_.lock() != table) {
      refused_ = table;
      corelib::LogError("post effect " + host_->Entity().GetName() +
                        ": its look-up texture is not loaded; the table in use stays");
    }
    return false;
  }
  bound_ = table;
  return true;
}

void TableBinding::Push() {
  if (host_ && bound_) host_->SetParameter(material_, slot_, value::Value(bound_));
  if (filteredMaterial_) PushView();
}

namespace {

// The edge n of a square table's cube (a side of n * n * n texels), 0 for any other size.
int CubeEdge(gpu::TextureSize size) {
  if (size.width != size.height) return 0;
  // Rounding absorbs the error of cbrt and the integer product decides: a side of 512 gives 8, as
  // 8 * 8 * 8 = 512, while 256 rounds to 6, whose cube is 216, and gives 0.
  const int n = static_cast<int>(std::lround(std::cbrt(static_cast<double>(size.width))));
  return n >= 2 && n * n * n == size.width ? n : 0;
}

}  // namespace

void TableBinding::PushView() {
  const gpu::TextureHandle texture = bound_ && bound_->GetSource() == tamrixcore::TextureEntity::Source::File
                                         ? host_->DeviceTexture(*bound_)
                                         : gpu::TextureHandle{};
  gpu::IDevice& device = host_->Device();
  const uint64_t storage = texture ? device.StorageOf(texture) : 0;
  // Storage is compared as well as the handle, so a texture that keeps its handle but gets new
  // storage has its view rebuilt.
  if (!(texture == viewed_) || storage != viewedStorage_) {
    if (view_) host_->Gpu().DiscardTextureView(view_);
    view_ = storage ? host_->Gpu().CreateTextureView(texture, gpu::Sampling{}) : gpu::TextureHandle{};
    viewed_ = texture;
    viewedStorage_ = storage;
  }
  const int cube = view_ ? CubeEdge(device.GetSize(texture)) : 0;
  filtered_ = cube > 0;
  if (!filtered_) return;
  host_->SetParameter(filteredMaterial_, linearSlot_, gpu::UniformValue(view_));
  host_->SetParameter(filteredMaterial_, cubeSlot_, gpu::UniformValue(static_cast<float>(cube)));
}

}  // namespace glimmora::posteffect
