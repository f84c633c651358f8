/*
 * Keeps the lookups that resources share: texture names and their redirects, path resolution, file
 * textures counted by holder, render targets that follow the view, and named vertex and index
 * buffers. Targets, file textures and shared buffers are held weakly, so an entry here does not
 * keep them alive and each lookup must cope with one that has gone. Name bindings are strong and
 * last until replaced or cleared.
 */
#include "platform/tamrixcore/resource_system.h"

#include <algorithm>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {

bool IResourceSystem::RedirectResource(const TexturePtr& from, const TexturePtr& to) {
  if (!from || !to || from->isReleased() || to->isReleased()) {
    corelib::LogError("RedirectResource: the texture to redirect or its target is absent");
    return false;
  }
  // A named texture is redirected through its name, so the binding serves every later BoundTexture
  // lookup of it; an unnamed one has no key and carries the redirect itself.
  if (from->isNamed()) {
    const std::string name = from->GetReferenceName();
    // Only a new name is appended, so binding a name again changes its texture but keeps its place
    // in BoundNames.
    if (!bindings_.count(name)) order_.push_back(name);
    bindings_[name] = to;
    return true;
  }
  from->RedirectTo(to);
  return true;
}

void IResourceSystem::ResourcekeyRedirect(std::string from, std::string to) {
  // Redirecting a key to itself removes its redirect, which also keeps one-step loops out of the
  // map.
  if (from == to) {
    keyRedirects_.erase(from);
    return;
  }
  keyRedirects_[std::move(from)] = std::move(to);
}

TexturePtr IResourceSystem::BoundTexture(std::string_view name) const {
  std::string key(name);
  // Follows chains such as a to b to c, and the limit ends a loop: with a to b and b to a, the 32
  // hops finish back at a, and that name is looked up.
  for (int hops = 0; hops < 32; ++hops) {
    auto redirect = keyRedirects_.find(key);
    if (redirect == keyRedirects_.end()) break;
    key = redirect->second;
  }
  auto it = bindings_.find(key);
  // A released texture counts as unbound, though its binding stays in the map.
  if (it == bindings_.end() || it->second->isReleased()) return nullptr;
  return it->second;
}

std::vector<std::string> IResourceSystem::BoundNames() const {
  return order_;
}

std::string IResourceSystem::ResolvePath(std::string_view path) const {
  // A resolver, when set, replaces the file system's lookup entirely; without one, a path that
  // cannot be assembled gives an empty string.
  if (resolver_) return resolver_(path);
  return runtime_.Get<corelib::IFileSystem>().PathAssembly(path).value_or(std::string());
}

std::optional<corelib::ConfinedPath> IResourceSystem::ConfinePath(std::string_view path,
                                                                  std::string_view reader) const {
  const auto& files = runtime_.Get<corelib::IFileSystem>();
  if (!resolver_) return files.ConfinePackageFile(path, reader);
  const std::string file = resolver_(path);
  if (file.empty()) {
    corelib::LogError(std::string(reader) + ": the resource path " + std::string(path) +
                      " does not resolve to a file");
    return std::nullopt;
  }
  // The resolver's answer goes through the same confinement as a plain path, so setting a resolver
  // does not bypass that check.
  return files.ConfinePackageFile(file, reader);
}

std::optional<std::vector<std::uint8_t>> IResourceSystem::ReadResource(std::string_view path,
                                                                       std::uint64_t limit,
                                                                       std::string& error,
                                                                       std::string_view reader) const {
  const std::optional<corelib::ConfinedPath> file = ConfinePath(path, reader);
  if (!file) {
    error = "the path is refused";
    return std::nullopt;
  }
  return corelib::ReadConfined(*file, limit, error);
}

TexturePtr IResourceSystem::AcquireFileTexture(const std::string& description) {
  auto it = fileTextures_.find(description);
  if (it == fileTextures_.end()) return nullptr;
  TexturePtr texture = it->second.texture.lock();
  // An entry whose texture has gone or been released is dropped, and null tells the caller to load
  // the texture and share it anew.
  if (!texture || texture->isReleased() || it->second.holders <= 0) {
    fileTextures_.erase(it);
    return nullptr;
  }
  ++it->second.holders;
  return texture;
}

void IResourceSystem::ShareFileTexture(const std::string& description, const TexturePtr& texture) {
  if (!texture) return;
  // Only expired entries go, so the map can grow past 256 while its textures live.
  if (fileTextures_.size() >= 256)  // the descriptions of textures gone are forgotten now and then
    std::erase_if(fileTextures_, [](const auto& entry) { return entry.second.texture.expired(); });
  // The count starts at 1 for the caller that shares; each successful AcquireFileTexture adds one.
  fileTextures_[description] = SharedTexture{texture, 1};
}

// True means no other holder remains, or the description was not shared at all. After one share
// and one acquire the count is 2: the first give returns false, the second drops the entry and
// returns true.
bool IResourceSystem::GiveFileTexture(const std::string& description) {
  auto it = fileTextures_.find(description);
  if (it == fileTextures_.end()) return true;
  if (--it->second.holders > 0) return false;
  fileTextures_.erase(it);
  return true;
}

void IResourceSystem::TrackRenderTarget(const std::shared_ptr<RenderTargetEntity>& target) {
  std::erase_if(targets_, [](const auto& t) { return t.expired(); });
  // A target is built again after a Discard, so it may be listed already; a second entry would
  // resize it twice.
  for (const auto& t : targets_)
    if (t.lock() == target) return;
  targets_.push_back(target);
}

void IResourceSystem::Resizeview(maths::vector2 size) {
  std::erase_if(targets_, [](const auto& t) { return t.expired(); });
  for (const auto& weak : targets_) {
    auto target = weak.lock();
    if (target && !target->isReleased() && target->GetResizeviewFlag()) target->Resizeview(size);
  }
}

VertexStreamPtr IResourceSystem::SharedVertexBuffer(const std::string& name, const VertexStreamPtr& stream) {
  // The first live buffer under a name wins and the stream passed in is then ignored. With no live
  // buffer and a null stream the answer is null.
  if (VertexStreamPtr live = FindSharedVertexBuffer(name)) return live;
  if (!stream) return nullptr;
  auto buffer = std::make_shared<VertexStream>();
  // The buffer is a copy, separate from the caller's stream. The map keeps only a weak reference,
  // so the caller must hold the result or the name lapses.
  buffer->CopyFrom(*stream);
  sharedVertices_[name] = buffer;
  return buffer;
}

IndicesStreamPtr IResourceSystem::SharedIndexBuffer(const std::string& name, const IndicesStreamPtr& stream) {
  if (IndicesStreamPtr live = FindSharedIndexBuffer(name)) return live;
  if (!stream) return nullptr;
  auto buffer = std::make_shared<IndicesStream>(stream->GetIndicesType());
  buffer->SetIndices(stream->Indices());
  sharedIndices_[name] = buffer;
  return buffer;
}

VertexStreamPtr IResourceSystem::FindSharedVertexBuffer(std::string_view name) const {
  auto it = sharedVertices_.find(name);
  return it == sharedVertices_.end() ? nullptr : it->second.lock();
}

IndicesStreamPtr IResourceSystem::FindSharedIndexBuffer(std::string_view name) const {
  auto it = sharedIndices_.find(name);
  return it == sharedIndices_.end() ? nullptr : it->second.lock();
}

// Empties bindings_ and order_ together, since BoundNames must match the bindings. The path
// resolver is left in place.
void IResourceSystem::Clear() {
  sharedVertices_.clear();
  sharedIndices_.clear();
  bindings_.clear();
  order_.clear();
  keyRedirects_.clear();
  targets_.clear();
  fileTextures_.clear();
}

}  // namespace glimmora::tamrixcore
