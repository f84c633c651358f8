#pragma once
// OrvelCache: the render engine's per-sticker cache, a service of the runtime that outlives package
// loads (the engine's Reset between packages leaves it alone), so that a sticker the user arranged
// finds its place again when its package loads anew. It keeps, per key text, one position, one scale,
// one rotation and a list of texture paths. Operation names are kept as effects call them, the odd
// spellings included ("ClearStickerPositionCachee", "...Rotationache").
//
//   auto& cache = runtime.Get<tamrixcore::OrvelCache>();
//   cache.PushStickerPositionCache("/pkg/sticker", {0.1f, 0.2f, 0});
//   cache.GetStickerPositionCache("/pkg/sticker");  // (0.1, 0.2, 0) until cleared
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"

namespace glimmora::tamrixcore {

class OrvelCache {
 public:
  std::optional<maths::vector3> GetStickerPositionCache(std::string_view key) const;
  void PushStickerPositionCache(std::string_view key, const maths::vector3& position);
  void ClearStickerPositionCachee(std::string_view key);

  std::optional<maths::vector3> GetStickerScaleCache(std::string_view key) const;
  void PushStickerScaleCache(std::string_view key, const maths::vector3& scale);
  void ClearStickerScaleCache(std::string_view key);

  std::optional<maths::Quaternion> GetStickerRotationache(std::string_view key) const;
  void PushStickerRotationache(std::string_view key, const maths::Quaternion& rotation);
  void ClearStickerRotationache(std::string_view key);

  // The paths stored under the key, in the order pushed; empty when none are.
  std::vector<std::string> GetStickerTexCache(std::string_view key) const;
  // Adds the path to the key's list.
  void PushStickerTexCache(std::string_view key, std::string path);
  void ClearStickerTexCache(std::string_view key);

 private:
  template <class T>
  using ByKey = std::map<std::string, T, std::less<>>;
  ByKey<maths::vector3> positions_, scales_;
  ByKey<maths::Quaternion> rotations_;
  ByKey<std::vector<std::string>> textures_;
};

}  // namespace glimmora::tamrixcore
