/*
 * Turns a package's background record into either a textured quad or a cube-map sky. The
 * background event passes its first value to ParseBackground, which chooses one of three loaders
 * by type and mip level count. Each image path is resolved by PackageFile before a texture is
 * described, and both cube loaders end in PublishSky. The quad is held in quad_, while the sky is
 * handed to the material system and not kept here.
 */
#include "avatar/halvine3d/background_loader.h"

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/utility.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_system.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

constexpr EventId kInitialize = VocabularyEvent(Event::ON_INITIALIZE);
constexpr EventId kBackground = VocabularyEvent(Event::ON_RESOURCE_BACKGROUND);
constexpr EventId kRelease = VocabularyEvent(Event::ON_RELEASE_RESOURCE);

// This table and kFaces are matched by index, as is FacePaths: the path read under key i becomes
// cube face i. Reordering one of them alone would put images on the wrong sides.
constexpr std::array<const char*, 6> kFaceKeys = {"front", "back", "top", "bottom", "left", "right"};
constexpr std::array<tamrixcore::TextureType, 6> kFaces = {
    tamrixcore::TT_TEXTURECUBE_FRONT,  tamrixcore::TT_TEXTURECUBE_BACK, tamrixcore::TT_TEXTURECUBE_TOP,
    tamrixcore::TT_TEXTURECUBE_BOTTOM, tamrixcore::TT_TEXTURECUBE_LEFT, tamrixcore::TT_TEXTURECUBE_RIGHT};

std::shared_ptr<const tamrixcore::TextureFileMetadata> CubeFace(tamrixcore::TextureType face, int level,
                                                                std::string path) {
  using namespace tamrixcore;
  // Clamping to the edge keeps sampling from wrapping round to the opposite border of a face,
  // which would show as seams.
  return std::make_shared<TextureFileMetadata>(face, TU_STATIC, PF_AUTO, 1, true, level, TW_CLAMP_TO_EDGE,
                                               TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR_MIPMAP_LINEAR,
                                               std::move(path));
}

}  // namespace

void BackgroundLoader::Register(EventObserver& observer) {
  observer.Register(kInitialize, CreateInovation(this, [](BackgroundLoader*, const value::Values&) {}));
  observer.Register(kBackground, CreateInovation(this, [](BackgroundLoader* self, const value::Values& p) {
                      self->ParseBackground(EventPayload(p).At(0));
                    }));
  observer.Register(kRelease, CreateInovation(this, [](BackgroundLoader* self, const value::Values&) {
                      self->ReleaseResource();
                    }));
}

// For level 2, "sky/front.png" gives "sky/front_2.png"; level 0 gets a suffix too,
// "sky/front_0.png". A path without ".png" comes back unchanged, so all its levels would name the
// same file.
std::string BackgroundLoader::MipFile(const std::string& facePath, int level) {
  const std::string replacement = "_" + std::to_string(level) + ".png";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = facePath.find(".png", from)) != std::string::npos; from = at + 4)
    out += facePath.substr(from, at - from) + replacement;
  return out + facePath.substr(from);
}

// The refusal is logged here, so callers only have to stop when the result is absent.
std::optional<std::string> BackgroundLoader::PackageFile(const std::string& path) const {
  std::optional<std::string> full = files_.PathAssembly("ress:" + path);
  if (!full)
    core::ERROR("halvine3d: the background image " + path + " is outside its package; nothing is built");
  return full;
}

void BackgroundLoader::ParseBackground(const value::Value& background) {
  const value::TablePtr entry = background.asTable();
  if (!entry) return;
  const std::string* type = entry->rawget("Type").asString();
  if (!type) return;
  const value::Value texture = entry->rawget("Texture");
  if (*type == "Normal") {
    if (const std::string* path = texture.asString()) LoadQuad(*path);
    return;
  }
  if (*type != "CubMap") return;
  const value::TablePtr faces = texture.asTable();
  if (!faces) return;
  FacePaths paths;
  // All six paths are gathered before a loader runs, so a missing face stops the work before any
  // texture is made.
  for (std::size_t i = 0; i < kFaceKeys.size(); ++i) {
    const std::string* path = faces->rawget(kFaceKeys[i]).asString();
    if (!path) {
      core::ERROR(std::string("halvine3d: the cube-map background has no ") + kFaceKeys[i] +
                  " face; nothing is built");
      return;
    }
    paths[i] = *path;
  }
  // A missing or non-numeric count reads as 0 and takes the single-level loader, as does 1. Larger
  // counts are capped at 16 before the cast, which also keeps a huge number within int; 2.9 is cut
  // to 2 levels.
  const double levels = entry->rawget("MipmapLevels").asNumber().value_or(0.0);
  if (levels > 1.0)
    LoadCubeMapFromMipFiles(paths, static_cast<int>(std::min(levels, 16.0)));
  else
    LoadCubeMap(paths);
}

void BackgroundLoader::LoadQuad(const std::string& path) {
  // Resolving the path first means that a refused image leaves the former quad_ in place.
  const std::optional<std::string> full = PackageFile(path);
  if (!full) return;
  using namespace tamrixcore;
  auto quad = std::make_shared<render::QuadNode>();
  quad->SetShadowCaster(false);
  quad->CreateResource(kQuadMaterial);
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(
      TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_BORDER, TW_CLAMP_TO_BORDER, TF_LINEAR, TF_LINEAR, *full));
  // A failed load is only logged here: the quad is still given the texture and stored, unlike the
  // sky, which is not published when its texture fails.
  if (!texture->CreateResource()) core::ERROR("halvine3d: the background image " + path + " did not load");
  quad->SetParameter(materials_.NewParameterSlot(UNIFORM, "TEXTURE_DIFFUSE"), value::Value(texture));
  quad_ = std::move(quad);
}

void BackgroundLoader::LoadCubeMap(const FacePaths& faces) {
  auto cube = std::make_shared<tamrixcore::TextureEntity>();
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const std::optional<std::string> full = PackageFile(faces[i]);
    // Leaving here drops the unfinished cube, and the current SKY_BOX stays as it was.
    if (!full) return;
    cube->PushMetadata(CubeFace(kFaces[i], 0, *full));
  }
  PublishSky(cube);
}

void BackgroundLoader::LoadCubeMapFromMipFiles(const FacePaths& faces, int levels) {
  auto cube = std::make_shared<tamrixcore::TextureEntity>();
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (int level = 0; level < levels; ++level) {
      const std::optional<std::string> full = PackageFile(MipFile(faces[i], level));
      if (!full) return;
      // Descriptions are added face by face, level 0 first: 3 levels make 6 x 3 = 18 of them. One
      // refused file abandons the whole cube.
      cube->PushMetadata(CubeFace(kFaces[i], level, *full));
    }
  PublishSky(cube);
}

void BackgroundLoader::PublishSky(const std::shared_ptr<tamrixcore::TextureEntity>& cube) {
  const int slot = materials_.NewParameterSlot(tamrixcore::UNIFORM, "SKY_BOX");
  // The global parameter is set only after the texture has been created, so a failed load leaves
  // the previous sky showing.
  if (!cube->CreateResource()) {
    core::ERROR("halvine3d: the cube-map background did not load");
    return;
  }
  materials_.SetGlobalParameter(slot, value::Value(cube));
}

void BackgroundLoader::ReleaseResource() {
  // Quad() gives null from here until LoadQuad stores another.
  quad_.reset();
}

}  // namespace glimmora::avatar::halvine3d
