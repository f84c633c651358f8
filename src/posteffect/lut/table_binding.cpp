#include "posteffect/lut/table_binding.h"

#include "platform/corelib/log.h"

namespace glimmora::posteffect {

void TableBinding::Initialize(EffectHost& host, gpu::MaterialHandle material) {
  host_ = &host;
  material_ = material;
  slot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "LOOKUPTABLE");
}

bool TableBinding::Bind(const tamrixcore::TexturePtr& table) {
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
}

}  // namespace glimmora::posteffect
