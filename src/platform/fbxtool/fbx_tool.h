#pragma once
// FbxTool: the model converter of the editor build. Convert reads one model file (FBX, ASCII or
// binary, or OBJ, through the Open Asset Import Library) and writes into the output folder:
//   data/<mesh>.mesh              each mesh in the engine's mesh format (positions, normals and the
//                                 first texture coordinates when present, triangles), in the model's
//                                 own coordinates;
//   data/<mesh>.blendshapes.json  beside a mesh with blend shapes: {"channels": [{"name", "offsets"}]},
//                                 each shape's position offsets from the base, three numbers per base
//                                 vertex in vertex order;
//   data/<texture>                the base-colour texture a material names, copied from the texture
//                                 folder when it lies there;
//   config.json                   the converted description: `meshes` (`name` "./data/" + mesh +
//                                 ".mesh", `material` → `pbrmetallicroughness` → `basecolortexture` →
//                                 `path` "./data/" + texture) and, when a mesh has blend shapes,
//                                 `morpher`: one clip whose `modellist` holds per such mesh its `path`
//                                 and one `group` whose `channels` name the shapes in order.
// Mesh names are the model's, made file-safe and unique ("mesh" + number without one). Scale,
// position and rotation 0 leave the model as it is; `forceMat` gives every mesh a material record
// (empty without a texture); `compress` is taken and writes the same files.
#include <string>
#include <vector>

namespace glimmora::fbxtool {

struct ConvertParameters {
  std::string input;    // the model file
  std::string output;   // the result folder, made when missing
  std::string texPath;  // the folder the textures are copied from
  double scale = 0;
  double pos = 0;
  double rot = 0;
  bool forceMat = true;
  bool compress = false;
};

struct ConvertResult {
  bool ok = false;
  std::string error;                // why nothing was written, naming the model file
  std::vector<std::string> meshes;  // the mesh names written, in the description's order
};

class FbxTool {
 public:
  ConvertResult Convert(const ConvertParameters& parameters) const;
};

// The name of the offsets file beside a mesh file path ("data/a.mesh" → "data/a.blendshapes.json").
std::string BlendshapeFileOf(const std::string& meshPath);

}  // namespace glimmora::fbxtool
