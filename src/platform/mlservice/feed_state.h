#pragma once
// The state a ServiceFeed shares with the service objects it made (internal to the module).
#include <map>
#include <memory>
#include <vector>

#include "platform/mlservice/service_feed.h"

namespace glimmora::mlservice {

struct ServiceFeed::State {
  std::map<std::int64_t, TypeFeed> types;
  bool moduleLoaded = true;
  bool classPresent = true;
  struct Entry {
    std::shared_ptr<ServiceRecord> record;
    std::weak_ptr<MachinelearningService> service;
  };
  std::vector<Entry> made;

  // What is fed for a type, or null when nothing is.
  const TypeFeed* Find(std::int64_t nativeType) const {
    auto it = types.find(nativeType);
    return it == types.end() ? nullptr : &it->second;
  }
};

}  // namespace glimmora::mlservice
