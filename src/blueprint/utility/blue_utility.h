#pragma once
// BlueUtility: the stateless operations shared throughout the blueprint runtime: pin predicates,
// tests for the marker literals, array types, defaults and literals by type, node-type names, the
// creation of texture and render-target entities from paths (with the texture description files
// beside images), path conversion, the classification lists of the editor's node catalogue and a
// component's script instance. The type registry they use is the current runtime's.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/metadata.h"
#include "value/native_object.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::blueprint {
struct PinInfo;
class BlueMarkers;
}  // namespace glimmora::blueprint

namespace glimmora::blueprint::BlueUtility {

// Display names of node types 1 to 8.
inline constexpr std::array<std::string_view, 8> nodeTypeNameList = {
    "Event", "Member", "Static Func", "Comment", "No ExecFunc", "Variable", "Ref_Component", "Ref_Node"};
// Types whose input literals are not copied when a node is duplicated (they depend on resources):
// the path type, the directory-file-filter type, the engine's texture and material entity types.
std::vector<value::Value> notSupportRttiCopyList();

// Pin predicates over pin records and pin infos (their `pinType`).
bool IsDataPin(const value::Value& pin);
bool IsExecPin(const value::Value& pin);
bool IsInputPin(const value::Value& pin);
bool IsOutputPin(const value::Value& pin);
bool IsPinSameDirection(const value::Value& a, const value::Value& b);
bool IsPinSameFlow(const value::Value& a, const value::Value& b);
// "dat_in", "dat_out", "exe_in", "exe_out", or "n/a".
std::string PinTypeToString(const value::Value& pinType);

// Marker and special-value tests: the value's class is exactly the marker's (of `markers`).
bool isBlueSelf(const value::Value& value, const BlueMarkers& markers);
bool isBlueprintSelf(const value::Value& value, const BlueMarkers& markers);
bool isNone(const value::Value& value);
bool isNoneNull(const value::Value& value);

// An array type answers itself; the any type the any-array type; any other type a new array type.
value::Value GetArrayRtti(const value::Value& rtti);
value::Value GetDefaultByRtti(const value::Value& rtti);
value::Value GenerateLiteral(const value::Value& rtti, const value::Value& defaultValue);
// The display name of the node's nodeType (1 to 8); nothing for other types.
std::optional<std::string_view> GetNodeTypeName(const value::Value& node);

// Texture settings of CreateEntity; each absent one takes its default.
struct TextureSettings {
  std::optional<int> textureType, usage, pixelFormat, anisotropy;
  std::optional<bool> isMipMap;
  std::optional<int> mipmapLevel, sWrap, tWrap, magFilter, minFilter;
  // From further arguments in this order: texture type, usage, pixel format, anisotropy, mipmap flag,
  // mipmap level, s-wrap, t-wrap, magnification filter, minification filter.
  static TextureSettings FromValues(const value::Values& values);
};
// A texture or render-target entity, created synchronously before it is returned. Extension "refs":
// a device texture of that name; "fbo": a render target from the file; "hdr": a cube from the cube-map
// description; anything else a texture from the file (its description, or the settings). Descriptions
// are found through `files`.
value::NativePtr CreateEntity(corelib::IFileSystem& files, const std::string& path,
                              const std::string& extension, const TextureSettings& settings = {});
// "refs" when a device texture has exactly this name.
std::optional<std::string> GetDevResourceType(std::string_view name);
// The extension CreateEntity takes for a path: the letters and digits after its last dot, lower-cased
// (at least one character before the dot); else the device-resource kind of the path.
std::string ExtensionOf(const std::string& path);

// Texture description files ("<image>.meta"), their paths assembled by `files`.
std::optional<std::string> GetTextureMeta(corelib::IFileSystem& files, const std::string& imagePath);
// The same, writing the default description first when there is none (editor side).
std::optional<std::string> GetTextureMetaCreated(corelib::IFileSystem& files, const std::string& imagePath);
// The face descriptions of a cube-map source ("hdr"); nothing when it has no usable description.
std::optional<std::vector<tamrixcore::MetadataPtr>> CreateCubemapMeta(corelib::IFileSystem& files,
                                                                      const std::string& path);
value::Value ReadFileInfo(const std::string& path);
value::Value GetMetaData(corelib::IFileSystem& files, const std::string& path);
value::Value LoadMetaFile(corelib::IFileSystem& files, const std::string& metaPath);
// "<prefix><rest>" when the prefix's folder (of `files`) occurs in the path; the path unchanged
// otherwise.
std::string ConverToRelativePath(corelib::IFileSystem& files, const std::string& absolutePath,
                                 std::string_view prefix = "proj:");

// The editor's node catalogue.
void SetClassifyNode(const value::Value& pinInfos, std::string_view directionKey, const value::Value& entry,
                     const value::TablePtr& tree);
// The same over a node class's declared pin infos of one kind (BlueNodeClass::Pins).
void SetClassifyNode(const std::map<std::int64_t, std::shared_ptr<PinInfo>>& pinInfos,
                     std::string_view directionKey, const value::Value& entry, const value::TablePtr& tree);
void RemoveClassifyNodeInCatalog(const value::Value& nodeClass, const value::TablePtr& tree);

// The first instance of a script or blueprint component's Instances; nothing when there is none.
value::Value GetIns(const value::Value& component);

}  // namespace glimmora::blueprint::BlueUtility
