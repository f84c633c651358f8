#include "platform/tamrixcore/material_entity.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/mesh_resources.h"

namespace glimmora::tamrixcore {
namespace {
// The largest material file read, in bytes.
constexpr std::uint64_t kMaxMaterialFileBytes = std::uint64_t{4} << 20;
}  // namespace

const value::NativeTypeRecord& MaterialEntity::Type() {
  static const value::NativeTypePtr record = MakeEngineType(
      "MaterialEntity", &IResourceEntity::Type(),
      // Made by type name (scene bundles): an empty material until its source is pushed.
      [](const value::NativePtr&, bool) -> value::NativePtr { return std::make_shared<MaterialEntity>(); });
  return *record;
}

std::string_view StripPathPrefix(std::string_view path) {
  const auto colon = path.find(':');
  // A prefix is a short word before the colon; a drive letter or a path with slashes before the
  // colon is not one.
  if (colon == std::string_view::npos || colon < 2 ||
      path.substr(0, colon).find('/') != std::string_view::npos)
    return path;
  return path.substr(colon + 1);
}

namespace {

// A prefixed path without its prefix and the slashes after the colon ("comm:/documents/x" and
// "comm:documents/x" are one path).
std::string_view Unprefixed(std::string_view path) {
  std::string_view rest = StripPathPrefix(path);
  if (rest.size() == path.size()) return path;
  while (rest.starts_with('/')) rest.remove_prefix(1);
  return rest;
}

// The file a path names, in one spelling (empty when the file service cannot assemble it).
std::string FileOf(const corelib::IFileSystem& files, std::string_view path) {
  const std::optional<std::string> assembled = files.PathAssembly(path);
  if (!assembled) return {};
  return std::filesystem::path(*assembled).lexically_normal().string();
}

}  // namespace

bool MaterialEntity::MatchesPath(std::string_view path) const {
  if (path_.empty() || path.empty()) return false;
  if (path_ == path || Unprefixed(path_) == Unprefixed(path)) return true;
  // A full path, as the file service assembles it from a prefixed one, either way round.
  const bool ownPrefixed = StripPathPrefix(path_) != path_, askedPrefixed = StripPathPrefix(path) != path;
  if (ownPrefixed == askedPrefixed) return false;
  const corelib::IFileSystem& files = GetEngine().GetFileSystem();
  const std::string own = FileOf(files, path_), asked = FileOf(files, path);
  return !own.empty() && own == asked;
}

bool MaterialEntity::Accepts(const IMetadata& m) const {
  const auto* t = m.RTTI();
  return t && (t->isType(PathMetadata::Type()) || t->isType(StringBufferMetadata::Type()));
}

bool MaterialEntity::Build() {
  if (Metadata().empty()) {
    corelib::LogError("MaterialEntity: CreateResource without a description");
    return false;
  }
  const IMetadata* m = Metadata().back().get();
  if (auto* path = dynamic_cast<const PathMetadata*>(m)) {
    // The GPU side reads the file; a material whose file is not there is not made.
    std::string error;
    const auto bytes = ReadResourceFile(GetEngine().GetResourceSystem(), path->Path, kMaxMaterialFileBytes,
                                        error, "material");
    if (!bytes) {
      corelib::LogError("MaterialEntity: cannot find the material file " + path->Path + ": " + error);
      return false;
    }
    path_ = path->Path;
    text_.clear();
    ReadDeclaredProperties(std::string(bytes->begin(), bytes->end()));
  } else if (auto* text = dynamic_cast<const StringBufferMetadata*>(m)) {
    text_ = text->Text;
    path_.clear();
    ReadDeclaredProperties(text_);
  }
  // The device compiles what it draws with; textures still to be made wait for a build that works.
  if (!GetEngine().GetFramework().GetDevice().BuildMaterial(*this)) {
    corelib::LogError("MaterialEntity: the material " + (path_.empty() ? std::string("text") : path_) +
                      " does not build on the render device");
    return false;
  }
  auto pending = std::move(pendingTextures_);
  pendingTextures_.clear();
  for (auto& [slot, description] : pending) MakeTexture(slot, description);
  return true;
}

bool MaterialEntity::PushTextureMetadata(int slot, const MetadataPtr& description) {
  if (!description) return false;
  if (isReady())
    MakeTexture(slot, description);
  else
    pendingTextures_.emplace_back(slot, description);
  return true;
}

namespace {

// The key under which materials share a texture made from a file description; empty for other
// descriptions (cube faces, buffers, names...), which every material makes for itself.
std::string SharedKeyOf(const MetadataPtr& description, bool keepSource) {
  const auto* file = dynamic_cast<const TextureFileMetadata*>(description.get());
  if (!file || file->isCubeFace() || !description->RTTI() ||
      !(description->RTTI() == &TextureFileMetadata::Type() ||
        description->RTTI() == &TextureFilePremultiplyAlphaMetadata::Type()))
    return {};
  const bool premultiplied = description->RTTI() == &TextureFilePremultiplyAlphaMetadata::Type();
  return file->Path + '\n' + std::to_string(file->WrapS) + ' ' + std::to_string(file->WrapT) + ' ' +
         std::to_string(file->MinFilter) + ' ' + std::to_string(file->MagFilter) + ' ' +
         std::to_string(file->Mipmap) + ' ' + std::to_string(premultiplied) + ' ' +
         std::to_string(keepSource);
}

}  // namespace

void MaterialEntity::MakeTexture(int slot, const MetadataPtr& description) {
  // A further mip level of the slot's 2D texture joins that texture.
  if (const auto* file = dynamic_cast<const TextureFileMetadata*>(description.get());
      file && file->Kind == TT_TEXTURE2D && file->MipLevel > 0) {
    const auto held = textures_.find(slot);
    if (held != textures_.end() && held->second) held->second->AddMipLevel(*file);
    return;
  }
  IResourceSystem& resources = GetEngine().GetResourceSystem();
  const std::string key = shareFileTextures_ ? SharedKeyOf(description, GetKeepSource()) : std::string();
  if (!key.empty())
    if (TexturePtr shared = resources.AcquireFileTexture(key)) {
      textures_[slot] = shared;
      sharedTextures_.emplace_back(key, shared);
      return;
    }
  auto texture = std::make_shared<TextureEntity>(GetEngine());
  if (!texture->PushMetadata(description)) return;
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->SetKeepSource(GetKeepSource());
  texture->CreateResource();  // a failed file keeps the slot, showing nothing
  textures_[slot] = texture;
  if (key.empty() || !texture->isReady()) {
    madeTextures_.push_back(texture);
    return;
  }
  resources.ShareFileTexture(key, texture);
  sharedTextures_.emplace_back(key, texture);
}

void MaterialEntity::Release() {
  if (isReleased()) return;
  for (const auto& weak : madeTextures_)
    if (auto texture = weak.lock()) texture->Release();
  madeTextures_.clear();
  // A shared texture is released with the last material that holds it.
  IResourceSystem& resources = GetEngine().GetResourceSystem();
  for (const auto& [key, weak] : sharedTextures_)
    if (resources.GiveFileTexture(key))
      if (TexturePtr texture = weak.lock()) texture->Release();
  sharedTextures_.clear();
  textures_.clear();
  IResourceEntity::Release();
}

void MaterialEntity::SetTexture(int slot, const TexturePtr& texture) {
  if (texture)
    textures_[slot] = texture;
  else
    textures_.erase(slot);
}

TexturePtr MaterialEntity::GetTexture(int slot) const {
  auto it = textures_.find(slot);
  return it == textures_.end() ? nullptr : it->second;
}

void MaterialEntity::SetParameter(int slot, value::Value value) {
  if (value.isAbsent()) {
    parameters_.erase(slot);
    return;
  }
  if (!GetEngine().GetFramework().GetDevice().AcceptsParameter(*this, slot, value)) return;
  parameters_[slot] = std::move(value);
}

IMaterialSystem& MaterialEntity::Slots() const {
  return GetEngine().GetMaterialSystem();
}

void MaterialEntity::SetParameter(std::string_view name, value::Value value) {
  SetParameter(Slots().NewParameterSlot(UNIFORM, name), std::move(value));
}

bool MaterialEntity::hasParameter(std::string_view name) const {
  const int slot = Slots().FindParameterSlot(name);
  return slot != IMaterialSystem::SLOT_ERROR && HasDefProperty(slot);
}

void MaterialEntity::ChangeShaderPath(std::string path) {
  shaderPath_ = std::move(path);
  if (!shaderPath_.ends_with(".material")) return;
  std::string error;
  const auto bytes = ReadResourceFile(GetEngine().GetResourceSystem(), shaderPath_, kMaxMaterialFileBytes,
                                      error, "material");
  if (!bytes) return;
  ReadDeclaredProperties(std::string(bytes->begin(), bytes->end()), true);
}

value::Value MaterialEntity::GetParameter(int slot) const {
  auto it = parameters_.find(slot);
  return it == parameters_.end() ? value::Value() : it->second;
}

value::Value MaterialEntity::GetParameter(std::string_view name) const {
  const int slot = Slots().FindParameterSlot(name);
  if (slot == IMaterialSystem::SLOT_ERROR) return {};
  if (const TexturePtr texture = GetTexture(slot)) return value::Value(texture);
  return GetParameter(slot);
}

}  // namespace glimmora::tamrixcore
