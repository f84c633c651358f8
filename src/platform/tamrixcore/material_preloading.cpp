// Materials made ahead of their first use and kept by the material system.
#include <algorithm>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::tamrixcore {

bool IMaterialSystem::Preloading(std::string_view path) {
  if (path.empty()) {
    corelib::LogError("IMaterialSystem: Preloading without a material path");
    return false;
  }
  // MatchesPath decides what counts as kept, so "comm:a/b.mat" and "a/b.mat" share one material.
  if (auto kept = GetPreloaded(path)) return kept->isReady();
  auto material = std::make_shared<MaterialEntity>(engine_);
  material->PushMetadata(std::make_shared<PathMetadata>(std::string(path)));
  // Set before CreateResource so that the isReady check below sees the finished result.
  material->SetJobType(JT_SYNCHRONOUS);
  material->CreateResource();
  if (!material->isReady()) return false;  // the material logged why
  // Only ready materials are kept; a failed path is tried afresh at the next call.
  preloaded_.push_back(std::move(material));
  return true;
}

std::shared_ptr<MaterialEntity> IMaterialSystem::GetPreloaded(std::string_view path) const {
  auto it = std::find_if(preloaded_.begin(), preloaded_.end(),
                         [&](const auto& material) { return material->MatchesPath(path); });
  return it == preloaded_.end() ? nullptr : *it;
}

void IMaterialSystem::DropPreloaded() {
  // Released explicitly, since GetPreloaded hands out shared pointers and clearing the list alone
  // would leave those materials alive.
  for (const auto& material : preloaded_) material->Release();
  preloaded_.clear();
}

}  // namespace glimmora::tamrixcore
