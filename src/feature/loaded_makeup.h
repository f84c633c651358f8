#pragma once
// LoadedMakeup: where the makeup loader of the runtime's camera entry shows which makeup types it
// holds, for readers that live beside the camera entry's features (the face lift moves the lower
// extra points only while makeup is loaded). A service of the runtime; the loader attaches itself
// when it is made and is forgotten when it goes.
#include <cstdint>
#include <memory>
#include <vector>

#include "feature/operations.h"

namespace glimmora::feature {

class LoadedMakeup {
 public:
  void Attach(std::weak_ptr<const MakeupOperations> loader) { loader_ = std::move(loader); }
  // The loader's `makeupList`: empty while no loader is made or none was loaded yet.
  std::vector<std::int64_t> makeupList() const {
    const std::shared_ptr<const MakeupOperations> loader = loader_.lock();
    return loader ? loader->LoadedMakeupTypes() : std::vector<std::int64_t>{};
  }

 private:
  std::weak_ptr<const MakeupOperations> loader_;
};

}  // namespace glimmora::feature
