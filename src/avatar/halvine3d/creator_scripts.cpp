/*
 * Turns a script path into a small object that sets up a mesh node for one material family.
 * LoadCreatorScript strips the folder prefix, looks up the rest in a fixed table and runs that
 * row's factory; the caller then runs SetupMaterial on the result. Some creators just set a
 * material path, while the fabric, hair and skin ones first register their shader slots. Fabric
 * and hair then record uniform values, finding each slot again by the name it was registered
 * under, so registration has to come first.
 */
#include "avatar/halvine3d/creator_scripts.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

#include "avatar/halvine3d/model/mesh_node.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/shader_entity.h"

namespace glimmora::avatar::halvine3d {
namespace {

using tamrixcore::INTERNAL;
using tamrixcore::ParameterSlotKind;
using tamrixcore::UNIFORM;

// The trailing slash belongs to the prefix: what follows it must equal a registration's name
// exactly.
constexpr std::string_view kScripts = "scrs:halvine3d/model/material/";

// The name a slot is published under.
std::string_view PublishedName(std::string_view slot) {
  return slot == "TEXTURE_BECKMANN" ? std::string_view("BECKMANN_TEX") : slot;
}

// A creator that only chooses a file.
class FileCreator : public CreatorScript {
 public:
  explicit FileCreator(std::string_view file) : file_(file) {}
  void SetupMaterial(MeshNode& node, const std::string&) override {
    node.SetMaterialPath(std::string(file_));
  }

 private:
  // A view, not a copy: the text must outlive the creator. The table below passes string literals,
  // which do.
  std::string_view file_;
};

// The standard family: a skirt takes the double-sided standard file, every other item its skinned one.
class StandardCreator : public CreatorScript {
 public:
  void SetupMaterial(MeshNode& node, const std::string& itemType) override {
    // The match is exact, so "Skirt" or an empty item type gets the skinned file.
    node.SetMaterialPath(itemType == "skirt" ? "docs:halvine3d/dollmaterial/standard.material"
                                             : "docs:halvine3d/dollmaterial/standard_skin.material");
  }
};

// A run of slots of one kind, registered in order.
struct SlotRun {
  ParameterSlotKind kind;
  // An initializer_list does not own its elements, so a run is valid only during the Register call
  // whose braces made it. Storing one for later would leave it dangling.
  std::initializer_list<std::string_view> names;
};

// The base of the shading families: registers its slot runs in order, publishing each slot.
class ShadingCreator : public CreatorScript {
 public:
  explicit ShadingCreator(const CreatorContext& context) : context_(context) {}

 protected:
  void Register(std::initializer_list<SlotRun> runs) {
    for (const SlotRun& run : runs)
      for (std::string_view name : run.names) {
        const int slot = context_.materials.RegisterParameterSlot(run.kind, name);
        // Both names share one slot number: the material system knows the slot by its own name,
        // the vocabulary by its published one.
        context_.vocabulary.Publish(PublishedName(name), slot);
      }
  }
  // The lookup uses the registered name, not the published one, so the name must match a string
  // given to Register.
  void Record(MeshNode& node, std::string_view name, value::Value value) {
    node.SetupUniforms(context_.materials.FindParameterSlot(name), std::move(value));
  }
  static value::Value Scalar(float x) { return value::Value(maths::vector1(x)); }
  static value::Value Triple(float x, float y, float z) { return value::Value(maths::vector3(x, y, z)); }

 private:
  // The copy holds two references, so the material system and the vocabulary must outlive the
  // creator.
  CreatorContext context_;
};

class FabricCreator : public ShadingCreator {
 public:
  using ShadingCreator::ShadingCreator;
  void SetupMaterial(MeshNode& node, const std::string&) override {
    // A run has one kind, and slots are registered in the order listed. UNIFORM_FUZZ_COLOR
    // therefore splits the INTERNAL names into two runs; merging them would change the
    // registration order.
    Register({{UNIFORM, {"TEXTURE_ALDEBO", "TEXTURE_NORMAL", "HAS_ALPHA", "TEXTURE_AMR"}},
              {INTERNAL,
               {"W2T_TBN_MAT", "T2W_TBN_MAT", "ALBEDO_COLOR", "METALLIC_VALUE", "ROUGHNESS_VALUE",
                "TANGENTSPACE_NORMAL", "TANGENTSPACE_VIEWDIRECTION", "TANGENTSPACE_LIGHTDIRECTION",
                "Base_Reflectivity", "AO_VALUE"}},
              {UNIFORM, {"UNIFORM_FUZZ_COLOR"}},
              {INTERNAL, {"LIGHTING_AMBIENT"}}});
    Record(node, "UNIFORM_FUZZ_COLOR", Triple(0.04f, 0.04f, 0.04f));
    Record(node, "HAS_ALPHA", Scalar(0.0f));
    node.SetMaterialPath("docs:material/ske4bmat_pbr_cloth.material");
  }
};

class HairCreator : public ShadingCreator {
 public:
  using ShadingCreator::ShadingCreator;
  void SetupMaterial(MeshNode& node, const std::string&) override {
    // Every name recorded further down is listed here as UNIFORM. TEXTURE_DIFFUSE,
    // LIGHTING_SPECULAR and LIGHTING_AMBIENT are UNIFORM too, but this method records no value for
    // them.
    Register({{INTERNAL, {"ALBEDO_COLOR"}},
              {UNIFORM, {"METALLIC_VALUE", "ROUGHNESS_VALUE", "TANGENTSPACE_NORMAL"}},
              {INTERNAL, {"TANGENTSPACE_VIEWDIRECTION", "TANGENTSPACE_LIGHTDIRECTION"}},
              {UNIFORM, {"Base_Reflectivity", "AO_VALUE", "TANGENT_DIRECTION", "TEXTURE_DIFFUSE"}},
              {INTERNAL, {"WORLDSPACE_VIEWDIRECTION", "W2T_TBN_MAT", "T2W_TBN_MAT", "LIGHTING_DIFFUSE"}},
              {UNIFORM,
               {"LIGHTING_SPECULAR", "LIGHTING_AMBIENT", "DIFFUSE_SCALE", "SPECULAR_SCALE", "ALPHA_R",
                "ALPHA_TT",          "ALPHA_TRT",        "BETA_R",        "BETA_TT",        "BETA_TRT",
                "YITA_TT",           "YITA_G",           "INTENSITY_G",   "INTENSITY_R",    "INTENSITY_TT",
                "INTENSITY_TRT",     "G_ANGLE",          "COLOR_R",       "COLOR_TT",       "COLOR_TRT"}}});
    // Overwrites whatever local scale and position the node had; its rotation is not touched.
    node.SetLocalScale(1.0f, 1.0f, 1.0f);
    node.SetLocalPosition(0.0f, 0.0f, 0.0f);
    node.SetMaterialPath("docs:material/ske4bmathairartfriend.material");
    // The ALPHA and BETA values all derive from these two. With a = -10, ALPHA_R is -10, ALPHA_TT
    // is 5 and ALPHA_TRT is 15; with b = 5, BETA_R is 5, BETA_TT is 2.5 and BETA_TRT is 7.5.
    // Changing a or b keeps the three in proportion.
    constexpr float a = -10.0f, b = 5.0f;
    Record(node, "TANGENT_DIRECTION", Triple(1.0f, 0.0f, 0.0f));
    Record(node, "DIFFUSE_SCALE", Scalar(1.0f));
    Record(node, "SPECULAR_SCALE", Scalar(1.0f));
    Record(node, "ALPHA_R", Scalar(a));
    Record(node, "ALPHA_TT", Scalar(-a / 2.0f));
    Record(node, "ALPHA_TRT", Scalar(-3.0f * a / 2.0f));
    Record(node, "BETA_R", Scalar(b));
    Record(node, "BETA_TT", Scalar(b / 2.0f));
    Record(node, "BETA_TRT", Scalar(3.0f * b / 2.0f));
    Record(node, "YITA_TT", Scalar(50.0f));
    Record(node, "YITA_G", Scalar(3.0f));
    Record(node, "G_ANGLE", Scalar(40.0f));
    Record(node, "INTENSITY_G", Scalar(4.0f));
    Record(node, "INTENSITY_R", Scalar(0.3f));
    Record(node, "INTENSITY_TT", Scalar(0.3f));
    Record(node, "INTENSITY_TRT", Scalar(0.15f));
    // Colours are written as 0 to 255 channels and scaled to 0 to 1, so 240 becomes about 0.94.
    // The float literals matter, since integer division would give 0 for every channel below 255.
    Record(node, "COLOR_R", Triple(240.0f / 255.0f, 240.0f / 255.0f, 180.0f / 255.0f));
    Record(node, "COLOR_TT", Triple(255.0f / 255.0f, 30.0f / 255.0f, 20.0f / 255.0f));
    Record(node, "COLOR_TRT", Triple(180.0f / 255.0f, 180.0f / 255.0f, 20.0f / 255.0f));
    // The fabric and skin families register these five names as INTERNAL; here they are UNIFORM,
    // so constants are supplied. The normal (0, 0, 1) is the unperturbed one in tangent space.
    Record(node, "METALLIC_VALUE", Scalar(0.0f));
    Record(node, "ROUGHNESS_VALUE", Scalar(0.5f));
    Record(node, "TANGENTSPACE_NORMAL", Triple(0.0f, 0.0f, 1.0f));
    Record(node, "Base_Reflectivity", Triple(0.04f, 0.04f, 0.04f));
    Record(node, "AO_VALUE", Scalar(1.0f));
  }
};

class SkinCreator : public ShadingCreator {
 public:
  using ShadingCreator::ShadingCreator;
  void SetupMaterial(MeshNode& node, const std::string&) override {
    // No values are recorded for this family: its UNIFORM slots, the sky box and two textures, are
    // registered but left unset here.
    Register({{INTERNAL,
               {"ALBEDO_COLOR", "METALLIC_VALUE", "ROUGHNESS_VALUE", "TANGENTSPACE_NORMAL",
                "TANGENTSPACE_VIEWDIRECTION", "TANGENTSPACE_LIGHTDIRECTION", "Base_Reflectivity", "AO_VALUE",
                "LIGHTING_AMBIENT", "VIEW_POSITION", "WORLDSPACE_POSITION", "VIEW_DIRECTION",
                "WORLDSPACE_NORMAL", "WORLDSPACE_TANGENT", "LIGHTING_DIFFUSE", "W2T_TBN_MAT", "T2W_TBN_MAT"}},
              {UNIFORM, {"SKY_BOX", "TEXTURE_BECKMANN", "TEXTURE_NORMAL"}},
              {INTERNAL, {"REAL_WORLDSPACE_DEPTH"}}});
    node.SetMaterialPath("docs:material/ske4bmat_skin_normal.material");
  }
};

using Factory = std::function<std::unique_ptr<CreatorScript>(const CreatorContext&)>;

// Gives each shading family the common factory signature; every call makes a new creator with its
// own copy of the context.
template <class Creator>
Factory Shading() {
  return [](const CreatorContext& context) { return std::make_unique<Creator>(context); };
}

// Ignores the context, because a file creator registers no slots, but keeps the parameter so that
// it fits the same table. The lambda captures the view, not the characters.
Factory File(std::string_view file) {
  return [file](const CreatorContext&) { return std::make_unique<FileCreator>(file); };
}

struct Registration {
  std::string_view name;  // below the creators' folder
  Factory make;
};

// Built on the first call and then shared. Its ten rows serve eleven material types, since Simple
// and Default name the same script. Row order is also the order CreatorScriptPaths reports.
const std::vector<Registration>& Registrations() {
  static const std::vector<Registration> table{
      {"skinmaterial", Shading<SkinCreator>()},
      {"farbricmaterial", Shading<FabricCreator>()},
      {"hairmaterial", Shading<HairCreator>()},
      {"defaultmaterial", File("comm:documents/material/skeleton4bmatrix.material")},
      {"dolleyematerial", File("docs:halvine3d/dollmaterial/dolleye_skin.material")},
      {"standardmaterial", [](const CreatorContext&) { return std::make_unique<StandardCreator>(); }},
      {"standardiblmaterial", File("docs:halvine3d/dollmaterial/standardibl_skin.material")},
      {"standardskinmaterial", File("docs:halvine3d/dollmaterial/standardskin_skin.material")},
      {"dollhairmaterial", File("docs:halvine3d/dollmaterial/dollhair.material")},
      {"transparentmaterial", File("docs:halvine3d/dollmaterial/nl_skeleton4bmatrix_t.material")},
  };
  return table;
}

}  // namespace

std::unique_ptr<CreatorScript> LoadCreatorScript(std::string_view path, const CreatorContext& context) {
  if (!path.starts_with(kScripts)) return nullptr;
  // For "scrs:halvine3d/model/material/hairmaterial" this leaves "hairmaterial", which selects
  // HairCreator. The prefix check above guarantees that the path is long enough for substr.
  const std::string_view name = path.substr(kScripts.size());
  for (const Registration& registration : Registrations())
    if (registration.name == name) return registration.make(context);
  return nullptr;
}

std::vector<std::string_view> CreatorScriptPaths() {
  // The joined paths are kept in a static because the result holds views into them; with a local
  // vector those views would dangle on return.
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> out;
    for (const Registration& registration : Registrations())
      out.push_back(std::string(kScripts) + std::string(registration.name));
    return out;
  }();
  return {paths.begin(), paths.end()};
}

}  // namespace glimmora::avatar::halvine3d
