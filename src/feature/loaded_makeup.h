#pragma once
// LoadedMakeup: where the makeup loader of the runtime's camera entry shows which makeup types it
// holds, for readers that live beside the camera entry's features (the face lift moves the lower
// extra points only while makeup is loaded). A service of the runtime; a loader attaches itself
// when it is made and is forgotten when it goes; the one made last of those alive is shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "feature/operations.h"

namespace glimmora::feature {

class LoadedMakeup {
 public:
  void Attach(std::weak_ptr<const MakeupOperations> loader) {
    std::erase_if(loaders_, [](const auto& held) { return held.expired(); });
    loaders_.push_back(std::move(loader));
  }
  // The loader's `makeupList`: empty while no loader is made or none was loaded yet.
  std::vector<std::int64_t> makeupList() const {
    for (auto held = loaders_.rbegin(); held != loaders_.rend(); ++held)
      if (const std::shared_ptr<const MakeupOperations> loader = held->lock())
        return loader->LoadedMakeupTypes();
    return {};
  }

 private:
  std::vector<std::weak_ptr<const MakeupOperations>> loaders_;
};

}  // namespace glimmora::feature
