/*
 * Keeps sticker state in separate maps, one for each kind of value, all addressed by the same key
 * text. Reads and clears go through two shared helpers, while pushes write to the map directly, so
 * clearing a key's position leaves its scale, rotation and textures in place.
 */
#include "platform/tamrixcore/orvel_cache.h"

namespace glimmora::tamrixcore {
namespace {

// The maps compare with std::less<>, so the string_view is looked up without building a
// std::string. The answer is a copy that later pushes and clears do not alter.
template <class Map>
auto Find(const Map& map, std::string_view key) -> std::optional<typename Map::mapped_type> {
  const auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// Clearing an unknown key changes nothing.
template <class Map>
void Forget(Map& map, std::string_view key) {
  if (const auto it = map.find(key); it != map.end()) map.erase(it);
}

}  // namespace

std::optional<maths::vector3> OrvelCache::GetStickerPositionCache(std::string_view key) const {
  return Find(positions_, key);
}
void OrvelCache::PushStickerPositionCache(std::string_view key, const maths::vector3& position) {
  positions_.insert_or_assign(std::string(key), position);
}
void OrvelCache::ClearStickerPositionCachee(std::string_view key) {
  Forget(positions_, key);
}

std::optional<maths::vector3> OrvelCache::GetStickerScaleCache(std::string_view key) const {
  return Find(scales_, key);
}
void OrvelCache::PushStickerScaleCache(std::string_view key, const maths::vector3& scale) {
  scales_.insert_or_assign(std::string(key), scale);
}
void OrvelCache::ClearStickerScaleCache(std::string_view key) {
  Forget(scales_, key);
}

std::optional<maths::Quaternion> OrvelCache::GetStickerRotationache(std::string_view key) const {
  return Find(rotations_, key);
}
void OrvelCache::PushStickerRotationache(std::string_view key, const maths::Quaternion& rotation) {
  rotations_.insert_or_assign(std::string(key), rotation);
}
void OrvelCache::ClearStickerRotationache(std::string_view key) {
  Forget(rotations_, key);
}

std::vector<std::string> OrvelCache::GetStickerTexCache(std::string_view key) const {
  return Find(textures_, key).value_or(std::vector<std::string>{});
}
// Unlike the other pushes, which replace, this one appends: a.png, b.png and a.png again under one
// key give a list of three, duplicate included.
void OrvelCache::PushStickerTexCache(std::string_view key, std::string path) {
  const auto it = textures_.find(key);
  if (it == textures_.end())
    textures_.emplace(std::string(key), std::vector<std::string>{std::move(path)});
  else
    it->second.push_back(std::move(path));
}
void OrvelCache::ClearStickerTexCache(std::string_view key) {
  Forget(textures_, key);
}

}  // namespace glimmora::tamrixcore
