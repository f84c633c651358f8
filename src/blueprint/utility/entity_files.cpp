// BlueUtility: texture and render-target entities from paths.
#include <cctype>
#include <memory>

#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/bound_value.h"
#include "value/table.h"

namespace glimmora::blueprint::BlueUtility {

namespace tx = tamrixcore;

namespace {

// A position past the end gives no value, the same answer as an absent one, so a caller may pass a
// shorter list and leave out trailing settings.
std::optional<int> IntAt(const value::Values& values, std::size_t i) {
  if (i >= values.size()) return std::nullopt;
  return value::Bound<int>::From(values[i]);  // absent beyond int
}

// Absence is tested before truthiness so that an explicit false stays distinct from a setting that
// was not given.
std::optional<bool> BoolAt(const value::Values& values, std::size_t i) {
  if (i >= values.size() || values[i].isAbsent()) return std::nullopt;
  return values[i].truthy();
}

// Each default stands in only for a setting that has no value; an explicit 0 or false is passed on
// as given. With no settings at all the texture is 2D, static, with anisotropy 1, no mipmaps,
// repeat wrapping and nearest filtering.
std::shared_ptr<tx::TextureFileMetadata> FileMetadata(const std::string& path, const TextureSettings& s) {
  return std::make_shared<tx::TextureFileMetadata>(
      static_cast<tx::TextureType>(s.textureType.value_or(tx::TT_TEXTURE2D)),
      static_cast<tx::TextureUsage>(s.usage.value_or(tx::TU_STATIC)),
      static_cast<tx::PixelFormat>(s.pixelFormat.value_or(tx::PF_AUTO)), s.anisotropy.value_or(1),
      s.isMipMap.value_or(false), s.mipmapLevel.value_or(0),
      static_cast<tx::TextureWrap>(s.sWrap.value_or(tx::TW_REPEAT)),
      static_cast<tx::TextureWrap>(s.tWrap.value_or(tx::TW_REPEAT)),
      static_cast<tx::TextureFilter>(s.magFilter.value_or(tx::TF_NEAREST)),
      static_cast<tx::TextureFilter>(s.minFilter.value_or(tx::TF_NEAREST)), path);
}

void DescribePlainTexture(corelib::IFileSystem& files, tx::TextureEntity& texture, const std::string& path,
                          const TextureSettings& s) {
  // Naming a texture type bypasses the description file even if one exists. Without a type, an
  // existing description file wins and the other settings in s are ignored; they count again only
  // when that file is missing.
  if (!s.textureType) {
    if (std::optional<std::string> meta = GetTextureMeta(files, path)) {
      texture.PushMetadata(std::make_shared<tx::TextureDescribeFileMetadata>(*meta));
      return;
    }
    core::LOG("missing meta file for " + path + ", using default");
  }
  texture.PushMetadata(FileMetadata(path, s));
}

// When no faces can be described the texture is left without metadata, but CreateEntity still goes
// on to create its resource and return it.
void DescribeCube(corelib::IFileSystem& files, tx::TextureEntity& texture, const std::string& path) {
  std::optional<std::vector<tx::MetadataPtr>> faces = CreateCubemapMeta(files, path);
  if (!faces) {
    core::ERROR("no cube-map faces for " + path);
    return;
  }
  for (const tx::MetadataPtr& face : *faces) texture.PushMetadata(face);
}

// The callers push the metadata before they come here, and the job type is set before
// CreateResource starts the work. Keep that order when adding another kind of entity.
template <class Entity>
value::NativePtr Created(const std::shared_ptr<Entity>& entity) {
  entity->SetJobType(tx::JT_SYNCHRONOUS);
  entity->CreateResource();
  return entity;
}

}  // namespace

// The positions are the contract with the caller: 0 is the texture type and 9 the min filter. A
// new setting belongs at the end, or existing argument lists shift their meaning.
TextureSettings TextureSettings::FromValues(const value::Values& v) {
  TextureSettings s;
  s.textureType = IntAt(v, 0);
  s.usage = IntAt(v, 1);
  s.pixelFormat = IntAt(v, 2);
  s.anisotropy = IntAt(v, 3);
  s.isMipMap = BoolAt(v, 4);
  s.mipmapLevel = IntAt(v, 5);
  s.sWrap = IntAt(v, 6);
  s.tWrap = IntAt(v, 7);
  s.magFilter = IntAt(v, 8);
  s.minFilter = IntAt(v, 9);
  return s;
}

// The extension is compared exactly, in lower case and without its dot, which is the form
// ExtensionOf returns. Anything unrecognised, an empty extension included, is treated as a plain
// texture, the only kind that uses the settings.
value::NativePtr CreateEntity(corelib::IFileSystem& files, const std::string& path,
                              const std::string& extension, const TextureSettings& settings) {
  if (extension == "fbo") {
    auto target = std::make_shared<tx::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tx::RenderTargetFileMetadata>(path));
    return Created(target);
  }
  auto texture = std::make_shared<tx::TextureEntity>();
  if (extension == "refs")
    texture->PushMetadata(std::make_shared<tx::TextureReferenceMetadata>(path));
  else if (extension == "hdr")
    DescribeCube(files, *texture, path);
  else
    DescribePlainTexture(files, *texture, path, settings);
  return Created(texture);
}

// A known device resource answers "refs", the pseudo extension that makes CreateEntity refer to
// the resource instead of opening a file. The table counts from 1, hence the loop bounds.
std::optional<std::string> GetDevResourceType(std::string_view name) {
  value::TablePtr names = engine::DeviceResource::GetDeviceResources(&tx::TextureEntity::Type()).asTable();
  if (!names) return std::nullopt;
  for (std::int64_t i = 1; i <= names->length(); ++i) {
    const value::Value known = names->at(i);
    if (known.isString() && *known.asString() == name) return std::string("refs");
  }
  return std::nullopt;
}

// Walks back over the trailing letters and digits: for "textures/Sky.HDR" start stops at 13, just
// after the dot, and the result is "hdr".
std::string ExtensionOf(const std::string& path) {
  std::size_t end = path.size(), start = end;
  while (start > 0 && std::isalnum(static_cast<unsigned char>(path[start - 1]))) --start;
  // At least one character must precede the dot. "a.fbo" has start 2 and passes, while ".fbo" has
  // start 1 and is looked up as a resource name, as is "a.", whose run is empty.
  const bool hasRun = start < end && start >= 2 && path[start - 1] == '.';
  if (!hasRun) return GetDevResourceType(path).value_or(std::string());
  std::string extension = path.substr(start);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace glimmora::blueprint::BlueUtility
