#pragma once
// IResourceSystem: the bindings of registered texture names, name-to-name redirections, the render
// targets that follow view resizes, and how resource paths become files.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/corelib/beneath_open.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::tamrixcore {

class RenderTargetEntity;

class IResourceSystem {
 public:
  // The resources of an engine of `runtime`, whose file service turns their paths into files.
  explicit IResourceSystem(runtime::Runtime& runtime) : runtime_(runtime) {}

  // Makes `from` show `to`. For a texture made by a registered name this binds the name: every
  // texture of that name, made before or after, shows `to` until the next binding of the name. Any
  // other texture is redirected itself. False with a message for an absent entity.
  bool RedirectResource(const TexturePtr& from, const TexturePtr& to);
  // Makes the name `from` resolve as the name `to` does, now and later.
  void ResourcekeyRedirect(std::string from, std::string to);
  // The texture bound to a name after its redirections, or null.
  TexturePtr BoundTexture(std::string_view name) const;
  // Every bound name, in the order of first binding.
  std::vector<std::string> BoundNames() const;

  // Paths of resources (images, mesh files) go through the resolver; by default the core file
  // service resolves their prefixes (a path that would leave its prefix's folder resolves to
  // nothing) and takes other paths as they stand. Empty: no file.
  using PathResolver = std::function<std::string(std::string_view)>;
  void SetPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }
  std::string ResolvePath(std::string_view path) const;
  // The file behind a resource path as it is read: resolved, then confined by the core file
  // service's package rule (IFileSystem::ConfinePackageFile: resource paths are what packages name),
  // opened inside its package or prefix folder. Absent, with a logged error naming `reader`, when it
  // does not resolve, leaves its folder or lies outside the package.
  std::optional<corelib::ConfinedPath> ConfinePath(std::string_view path,
                                                   std::string_view reader = "resource") const;
  // Every byte of the file behind a resource path (a regular file of at most `limit` bytes, read
  // inside its folder); absent with the reason in `error`.
  std::optional<std::vector<std::uint8_t>> ReadResource(std::string_view path, std::uint64_t limit,
                                                        std::string& error,
                                                        std::string_view reader = "resource") const;

  // Textures that materials make from the same file description (path, wraps, filters, mipmaps,
  // premultiplied or not, source kept or not) are one texture while any of those materials holds it:
  // a picture named by several materials (the particle systems of one effect) is decoded and
  // uploaded once. Acquire answers the live texture of the description and counts one more holder,
  // or null; Share files a texture just made under its description (one holder); Give counts a
  // holder less and answers whether it was the last (the holder then releases the texture).
  TexturePtr AcquireFileTexture(const std::string& description);
  void ShareFileTexture(const std::string& description, const TexturePtr& texture);
  bool GiveFileTexture(const std::string& description);

  void TrackRenderTarget(const std::shared_ptr<RenderTargetEntity>& target);
  // Resizes every live target that follows view resizes.
  void Resizeview(maths::vector2 size);

  // Shared buffers: the buffer of a name, made as a copy of `stream` by the first render that names
  // it, and used as it is by every later render that gives the name, whatever stream it gives. A
  // buffer lives while a render holds it; the next render to name it afterwards makes it anew.
  // What a render uploads into a shared buffer (RenderComponent::ChangeVertexBuffer) every render
  // bound to the name draws.
  VertexStreamPtr SharedVertexBuffer(const std::string& name, const VertexStreamPtr& stream);
  IndicesStreamPtr SharedIndexBuffer(const std::string& name, const IndicesStreamPtr& stream);
  // The live buffer of a name, or null.
  VertexStreamPtr FindSharedVertexBuffer(std::string_view name) const;
  IndicesStreamPtr FindSharedIndexBuffer(std::string_view name) const;

  // Drops every binding and redirection (engine reset).
  void Clear();

 private:
  runtime::Runtime& runtime_;
  std::map<std::string, TexturePtr, std::less<>> bindings_;
  std::vector<std::string> order_;
  std::map<std::string, std::string, std::less<>> keyRedirects_;
  std::vector<std::weak_ptr<RenderTargetEntity>> targets_;
  std::map<std::string, std::weak_ptr<VertexStream>, std::less<>> sharedVertices_;
  std::map<std::string, std::weak_ptr<IndicesStream>, std::less<>> sharedIndices_;
  PathResolver resolver_;
  struct SharedTexture {
    std::weak_ptr<TextureEntity> texture;
    int holders = 0;
  };
  std::map<std::string, SharedTexture, std::less<>> fileTextures_;
};

}  // namespace glimmora::tamrixcore
