#pragma once
// Small pieces that the layout rules of every bundle read share: which stored keys name tree members,
// and the live engine scene a value holds.
#include <string>
#include <string_view>

#include "bundle_loading/loading_names.h"
#include "platform/tamrixcore/scene.h"
#include "value/value.h"

namespace glimmora::bundle_loading {

// Whether a stored key is a text containing part ("ChildNodes", "RootNode").
inline bool KeyContains(const Value& key, std::string_view part) {
  const std::string* text = key.asString();
  return text && text->find(part) != std::string::npos;
}

// The engine scene of the value, or null when it holds none or a released one.
inline tamrixcore::ScenePtr SceneOf(const Value& scene) {
  auto s = scene.asHandleOf<tamrixcore::Scene>();
  return s && !s->isReleased() ? s : nullptr;
}

}  // namespace glimmora::bundle_loading
