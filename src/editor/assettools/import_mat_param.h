#pragma once
// ImportMatParam ("scrs:behavior/ImportMatParam/ImportMatParam"): the editor behaviour that turns a
// dump of material parameters exported from another engine (a JSON file: mesh name -> material
// name -> {"_ShaderName": exported shader, parameter name -> record}) into material files. The
// author names the dump in `MaterialParamsConfig` (storing it loads it) and presses the
// "Import Asset" button (`tryImportParam`); at the next update every material of the dump gets a
// file in the dump's "mat/" folder (mattool.CreateMat), the shader of the engine material that the
// exported shader's name maps to (import_names.h) and, where that material declares them, the
// dump's number, vector, colour and texture values (a texture's meta file edited first through
// fileutility), written by mat.SaveOneMat. Each change of the button value asks for one import.
//
// The editor's tools are the script modules `mattool`, `mat` and `fileutility` of the runtime's
// script host, and the open scene's file the edit system's; the behaviour exists only in editor mode,
// an editor tool (editorscripts::kEditorTool) that the editor runs in the edit scene.
// Texture paths stay inside the dump's folder: an absolute one or one that leaves it with ".." is
// refused as a missing image is, named in the log; a texture record missing a key is passed over,
// the key named in the log.
#include <map>
#include <string>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::editor::assettools {

inline constexpr const char* kImportMatParamPath = "scrs:behavior/ImportMatParam/ImportMatParam";

class ImportMatParam : public core::OrvelBehavior {
 public:
  // Member values: the dump's path (its setter stores it and loads the dump) and the button value.
  // The dump's path is the object's field "MaterialParamsConfig" (the member's default getter reads it).
  std::string GetMaterialParamsConfig() const;
  void SetMaterialParamsConfig(const value::Value& path);
  bool GetImportnnn() const { return tryImportParam; }
  void SetImportnnn(bool value) { tryImportParam = value; }

  // Reads the dump named by MaterialParamsConfig and derives the asset folders from its folder.
  void LoadMaterialParamsConfig();
  // The scene directory + "dress/QPRM/" + name.
  std::string AssemblePath(const std::string& name) const;
  // Appends the nodes under `node` that carry a render component (not searching below them); nothing
  // for an inactive node.
  static void GetMeshNodes(const tamrixcore::NodePtr& node, std::vector<tamrixcore::NodePtr>& list);

  // The asset folder under "root", "mat", "fbx", "prefab" or "texture", or empty.
  std::string Folder(const std::string& key) const;
  const std::string& GetSceneDirectory() const { return SceneDirectory; }
  const value::Value& GetParams() const { return mat_params; }

  bool tryImportParam = false;
  runtime::Runtime* runtime = nullptr;  // set when the class makes the object

 protected:
  void _OnAwake() override {}
  void _OnStart() override;
  void _OnUpdate(double frameTime) override;

 private:
  void _GenerateMatfiles();
  // One entry per material name over all meshes of the dump (the one met later survives).
  std::vector<std::pair<std::string, value::Value>> _FetchMatList() const;
  void _EditMaterial(tamrixcore::MaterialEntity& material, const value::Value& properties);
  void SetTexture(tamrixcore::MaterialEntity& material, const std::string& name, const value::Value& record);
  // Calls the operation of one of the editor's script modules; its first answer.
  value::Value CallTool(const char* module, const char* operation, const value::Values& args) const;

  bool processed_ = false;
  std::string SceneDirectory;
  value::Value mat_params;
  std::map<std::string, std::string> folders_;
};

// Describes the class ("ImportMatParam", base OrvelBehavior) and registers its behaviour file.
void RegisterImportMatParam(runtime::Runtime& runtime);

}  // namespace glimmora::editor::assettools
