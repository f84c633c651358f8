#pragma once
// The model tool's names: the mesh-loading material, the blendshape kinds and their name catalogue,
// and the names derived from file names and paths.
//
//   extension      from the last "." that is neither the first nor the last character, the dot
//                  included ("a.fbx" → ".fbx"; ".hidden", "name." and "plain" have none); compared
//                  exactly, case and all;
//   file name      the text after the last "/", without the given extension at its end;
//   mesh path      a converted mesh's `name` with every "./" removed; its mesh name the file name of
//                  the mesh path with ".mesh".
#include <array>
#include <string>
#include <string_view>

namespace glimmora::editor::modeltool {

// Every mesh is loaded with this material and dynamic vertex memory; only its geometry is used.
inline constexpr const char* kMeshMaterial = "comm:documents/material/nl_simple.material";

// The blendshape kinds, numbered from 1; their names are also the folders of their OBJs.
enum Kind : int { kExpression = 1, kIdentity = 2, kOther = 3 };
std::string_view KindName(int kind);

// List 1 (kind 1) and list 2 (kind 2) of the catalogue, in catalogue order.
extern const std::array<std::string_view, 46> kExpressionNames;
extern const std::array<std::string_view, 105> kIdentityNames;

std::string Extension(std::string_view name);
std::string FileNameOf(std::string_view path, std::string_view extension);
std::string RemoveAll(std::string text, std::string_view what);
std::string MeshPathOf(std::string_view name);
std::string MeshNameOf(std::string_view meshPath);

struct Blendshape {
  std::string shape;  // the file name of its OBJ, without ".obj"
  int kind = kOther;
};
// The longest catalogue name, lower-cased, that the channel name contains (case-sensitively on the
// channel's side), in the catalogue's own spelling, list 1 first on equal lengths; without one the
// channel name itself, of kind "other".
Blendshape FindBlendshapeName(std::string_view channel);

}  // namespace glimmora::editor::modeltool
