#pragma once
// BackgroundLoader: builds the avatar's backdrop from a package's Background object (on
// "OnResourceBackground"): a plain textured quad, or a cube-map sky published as the global material
// parameter SKY_BOX for every material that samples it. Each load builds anew: a second plain
// background makes a second quad (the loader keeps the newest), a second cube map replaces SKY_BOX.
// On "OnReleaseResource" the loader drops its quad; the scene keeps the quad's node and the sky.
//
// Background: Type ("Normal": a quad; "CubMap": a cube map; anything else builds nothing), Texture
// (for "Normal" an image path below the package; for "CubMap" an object of six such paths, front,
// back, top, bottom, left, right), MipmapLevels ("CubMap" only: more than 1 reads each face's level
// n from its path with ".png" replaced by "_" + n + ".png"). A path that leads out of the package
// folder is refused with a logged error and nothing is built.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "avatar/halvine3d/receivers.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/quad_node.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class BackgroundLoader : public Receiver {
 public:
  // The material of a plain background's quad.
  static constexpr const char* kQuadMaterial = tamrixcore::kImageBlitMaterial;

  BackgroundLoader(corelib::IFileSystem& files, tamrixcore::IMaterialSystem& materials)
      : files_(files), materials_(materials) {}

  // "OnInitialize" (nothing), "OnResourceBackground", "OnReleaseResource".
  void Register(EventObserver& observer) override;

  // Dispatches by Type; an absent or malformed background builds nothing.
  void ParseBackground(const value::Value& background);
  // The face paths in the order front, back, top, bottom, left, right.
  using FacePaths = std::array<std::string, 6>;
  void LoadQuad(const std::string& path);
  void LoadCubeMap(const FacePaths& faces);
  void LoadCubeMapFromMipFiles(const FacePaths& faces, int levels);
  // Drops the quad.
  void ReleaseResource();

  // The quad of the newest plain background, or null.
  const std::shared_ptr<render::QuadNode>& Quad() const { return quad_; }

  // The file of a face's mip level: the face path with each ".png" replaced by "_" + level + ".png".
  static std::string MipFile(const std::string& facePath, int level);

 private:
  // "ress:" + path resolved to a full path inside the package, or absent (logged).
  std::optional<std::string> PackageFile(const std::string& path) const;
  // The cube texture from (face, level, full path) descriptions, set as the global SKY_BOX.
  void PublishSky(const std::shared_ptr<tamrixcore::TextureEntity>& cube);

  corelib::IFileSystem& files_;
  tamrixcore::IMaterialSystem& materials_;
  std::shared_ptr<render::QuadNode> quad_;
};

}  // namespace glimmora::avatar::halvine3d
