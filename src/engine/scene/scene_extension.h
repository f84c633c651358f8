#pragma once
// The script side of scenes: operations the engine layer installs on the engine's Scene class
// (InstallSceneOperations, run by the scene extension step), and typed calls that reach them through
// the class's operation table, so that later replacements are honoured.
//
// Operations (receiver first; see engine/layer/class_extensions.h for the rule of extension):
//   Update(t)                 the per-frame order: t' = GetUpdateTime(t); one script list for the call;
//                             OnStart(list); OnUpdate(list, t'); engine OnAfterUpdate(t');
//                             OnLateUpdate(list, t'); engine OnPreRender(t')
//   AfterRender(t)            engine OnAfterRender(t), then AfterRender of each script of a fresh list
//   OnStart(list)             engine OnStart, then Start of each script
//   OnUpdate(list, t)         engine OnUpdate(t), the hook registry's update pass, Update(t) of each script
//   OnLateUpdate(list, t)     engine OnLateUpdate(t), the late pass, LateUpdate(t) of each script
//   GetActivedScriptComponents()  the behaviour instances of the active script components (a list)
//   DeleteNode(node | uuid)   destroys the components of the node and its descendants, parents first,
//                             then the engine's own DeleteNode; absent or deleted nodes: nothing
//   CreateNode(type)          the engine's own, unchanged
//   CreateGenericNode()       a plain node with a transform at the origin
//   CreateTextNode(font), CreateSDFTextNode(font, png)   text nodes set up for drawing
//   CreateSpineNode(), CreateParticleNode()   the script node classes' objects (NodeClassFactories)
//   CreateJointNode(), EditorGizmo()          nothing
//   Deserialize(buffer, mode) reads a bundle buffer into the scene (BundleSceneReader)
// Editor build only (editor flag set at installation): Init, CreateGrid, CreateEditorCamera,
// CreateEditorCamera2D, CreateFaceEditorCamera.
#include <functional>

#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"
#include "value/table.h"

namespace glimmora::engine {

inline constexpr std::string_view kSceneExtension = "scene extension";

// Installs the operations above on Scene in the runtime's class table (once; a second call changes
// nothing). The editor's grid and camera colours follow the advanced shading of the runtime's
// framework.
void InstallSceneOperations(runtime::Runtime& runtime, bool editor);

// The script node classes that make Spine and particle nodes of a scene: the node-class steps set
// them when those classes are loaded; unset, the factories answer absent.
struct NodeClassFactories {
  std::function<value::Value(const ScenePtr&)> spine;
  std::function<value::Value(const ScenePtr&)> particle;
  // Builds a text node's glyph geometry (the text node's RenderText); unset, the mesh stays empty.
  std::function<void(const NodePtr&)> renderText;
  // Reads the glyph atlas layout of an SDF text node (ReadUVInfo).
  std::function<void(const NodePtr&)> readUVInfo;
};
// The runtime's factories.
NodeClassFactories& SceneNodeClasses(runtime::Runtime& runtime);

// Reading a scene bundle buffer into a scene: the bundle loader sets it. Unset, Deserialize answers
// an empty list.
using BundleSceneReader =
    std::function<value::TablePtr(const std::string& buffer, const ScenePtr&, const value::Value& mode)>;
// The runtime's reader.
BundleSceneReader& SceneBundleReader(runtime::Runtime& runtime);

// The glyph atlas of an SDF text node: a texture from its PicturePath (static, automatic format,
// clamped, linear), made at once and bound as the diffuse texture of the node's render. The factory
// and the bundle reader set it up alike.
void BindSDFTextAtlas(const std::shared_ptr<SDFTextNode>& node);

// The glyph mesh of a text node's render: dynamic triangles of 2D position, texture coordinate and
// colour with 16-bit indices, pushed as the render's mesh description. The factory and the bundle
// reader set it up alike.
void PushTextMesh(RenderComponent& render);

// Builds a text node's glyph geometry through the factories' renderText; nothing when unset.
void RenderTextOf(const NodeClassFactories& factories, const NodePtr& node);

// Typed calls through Scene's operations.
void Update(const ScenePtr& scene, double timespan);
void AfterRender(const ScenePtr& scene, double timespan);
value::TablePtr GetActivedScriptComponents(const ScenePtr& scene);
void DeleteNode(const ScenePtr& scene, const value::Value& nodeOrUuid);
NodePtr CreateGenericNode(const ScenePtr& scene);
NodePtr CreateTextNode(const ScenePtr& scene, const std::string& fontPath);
NodePtr CreateSDFTextNode(const ScenePtr& scene, const std::string& fontPath, const std::string& pngPath);

}  // namespace glimmora::engine
