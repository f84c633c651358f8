/*
 * Installs a scene's script operations over the engine's own and gives C++ callers functions that
 * reach the same operations. InstallSceneOperations first takes hold of the engine's operations,
 * then installs wrappers and replacements in the class table; a wrapper calls the operation it
 * displaced through its kept copy. A frame enters by Update, which gathers the scripts once and
 * hands that list to start, update and late update, and by AfterRender, which gathers them anew.
 * Hook passes, node factories and the bundle reader live in the runtime and are consulted when an
 * operation runs, so they can be set after installation.
 */
#include "engine/scene/scene_extension.h"

#include <optional>

#include "core/object_model.h"
#include "engine/defaults/defined.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/operation_names.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/scene/component_hook_passes.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::Num;
using value::Value;
using value::Values;

namespace {
// The addresses are the keys, so three separate objects are needed although their values are
// equal.
const char kHookPassesKey = 0, kNodeClassesKey = 0, kBundleReaderKey = 0;
}  // namespace

// The caller gets a reference to the stored set, so assigning to one of its members takes effect
// in scenes that are already running.
ComponentHookPasses& SceneHookPasses(runtime::Runtime& runtime) {
  return runtime.Local<ComponentHookPasses>(&kHookPassesKey, [] { return ComponentHookPasses{}; });
}

NodeClassFactories& SceneNodeClasses(runtime::Runtime& runtime) {
  return runtime.Local<NodeClassFactories>(&kNodeClassesKey, [] { return NodeClassFactories{}; });
}

// Until one is set this is an empty function, which Deserialize tests before calling.
BundleSceneReader& SceneBundleReader(runtime::Runtime& runtime) {
  return runtime.Local<BundleSceneReader>(&kBundleReaderKey, [] { return BundleSceneReader{}; });
}

namespace {

// A value that gives no number counts as 0.0, such as the nil time of a scene whose engine has no
// update time operation.
double Seconds(const Value& v) {
  return v.asNumber().value_or(0.0);
}

// Calls a behaviour's lifecycle operation when the instance has it (found by field lookup, so
// behaviours made at run time and typed ones answer alike).
void CallScript(const Value& instance, std::string_view name, Values args) {
  value::TablePtr t = instance.asTable();
  // Behaviours need not define the whole lifecycle: a field that is missing or is no function is
  // passed over without an error.
  if (!t || !t->get(name).isFunction()) return;
  core::CallMethod(instance, name, std::move(args));
}

// Entries count from 1. The length is read once, so scripts appended during the pass wait for a
// later one, and an entry that has become nil by its turn is skipped by CallScript.
void ForEachScript(const Value& list, std::string_view name, const Values& args) {
  value::TablePtr scripts = list.asTable();
  if (!scripts) return;
  const std::int64_t n = scripts->length();
  for (std::int64_t i = 1; i <= n; ++i) CallScript(scripts->rawget(value::Int(i)), name, args);
}

// An operation that returned nothing reads as nil, so callers can convert the answer without
// testing the list first.
Value First(const Values& results) {
  return results.empty() ? Value() : results[0];
}

// A resolved operation called the direct way (receiver first); one that is missing raises as a call by
// name would.
// The operation is held for the call: a call that changes the class table re-resolves the slot.
void CallSlot(const Operation op, const char* name, std::initializer_list<Value> args,
              value::Results& results) {
  // A missing operation stops the frame here with its name in the message, whereas CallKept below
  // would quietly do nothing.
  if (!op) throw value::Error(std::string("attempt to call a nil value (method '") + name + "')");
  value::CallKept(*op, value::Args(args.begin(), args.size()), results);
}

// The kept operation called with its receiver; nothing when the engine had none.
Values CallKept(const Operation& kept, Values args) {
  // The body is run directly. A lookup by name would find the installed replacement, and a wrapper
  // would then call itself without end.
  return kept ? kept->body(args) : Values{};
}

// Destroys the components of a node and of its descendants, parents first.
void DestroyComponents(const NodePtr& node) {
  if (!node || node->isReleased()) return;
  // The loop walks its own list, so components that leave the node while they are destroyed do not
  // disturb it.
  const auto components = node->GetComponents();
  for (const ComponentPtr& c : components) {
    // The engine's Destroy runs the class's Destroy operation (component_steps.h), once.
    if (c && !c->isReleased()) c->Destroy();
  }
  // The children are read after the node's own components are gone, so a child that one of those
  // Destroy operations removed is not visited.
  const auto children = node->GetChildrens();
  for (const NodePtr& child : children) DestroyComponents(child);
}

// Uses the operation taken at installation. A missing operation, or an answer that is no node,
// gives null.
NodePtr EngineCreateNode(const Operation& createNode, const ScenePtr& scene, ComponentType type) {
  return First(CallKept(createNode, {Value(scene), value::Int(type)})).asHandleOf<Node>();
}

// The transform, render, material and streams of a text node.
void SetUpTextRender(const NodePtr& node, const char* materialPath) {
  node->CreateComponent(CT_TRANSFORM);
  auto render = std::dynamic_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
  // Without a render component the node keeps its transform and gets neither material nor mesh.
  if (!render) return;
  render->EraseRenderProperty(RP_CULL);
  render->PushMetadata(std::make_shared<PathMetadata>(materialPath));
  PushTextMesh(*render);
  // The resource is made last, once the material path and the mesh it needs have been pushed.
  render->CreateResource();
}

// ---- editor build ----

NodePtr EditorNode(const ScenePtr& scene, const char* name) {
  // Goes through the scene's own CreateGenericNode operation, so the node arrives with a transform
  // at the origin. The editor layer lets a camera's mask tell it from the nodes of the edited
  // scene.
  NodePtr node = CreateGenericNode(scene);
  if (!node) return nullptr;
  node->SetName(name);
  node->SetLayer(MC_MASK_EDITOR_SCENE_LAYER);
  return node;
}

// Draws the plane y = 0 from -50 to 50 on both axes as a single indexed line mesh.
NodePtr MakeGrid(const tamrixcore::Framework& framework, const ScenePtr& scene) {
  NodePtr grid = EditorNode(scene, "Grid");
  if (!grid) return nullptr;
  auto render = std::dynamic_pointer_cast<RenderComponent>(grid->CreateComponent(CT_RENDER));
  render->EraseRenderProperty(RP_CULL);
  render->SetRenderProperty(RP_IGNORE_PICK);
  render->SetBindBox(BoundingBox{});
  auto vertices = std::make_shared<VertexStream>();
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  // 101 lines along z and 99 along x, with two ends each, make 202 + 198 = 400 vertices.
  vertices->ReserveBuffer(400);
  auto indices = std::make_shared<IndicesStream>(IT_UINT16);
  // 400 indices for the lines with vertices of their own and 4 for the two borders. The highest
  // index is 399, well within 16 bits.
  indices->ReserveBuffer(404);
  constexpr int kHalf = 50;                // 100 cells of length 1
  for (int i = -kHalf; i <= kHalf; ++i) {  // 101 lines along z
    vertices->PushVertexData(ATTRIBUTE_POSITION, {float(i), 0.0f, float(-kHalf), 1.0f});
    vertices->PushVertexData(ATTRIBUTE_POSITION, {float(i), 0.0f, float(kHalf), 1.0f});
  }
  for (int i = -kHalf + 1; i <= kHalf - 1; ++i) {  // 99 lines along x; the two borders come below
    vertices->PushVertexData(ATTRIBUTE_POSITION, {float(-kHalf), 0.0f, float(i), 1.0f});
    vertices->PushVertexData(ATTRIBUTE_POSITION, {float(kHalf), 0.0f, float(i), 1.0f});
  }
  // Vertices were pushed in pairs, so the indices 0-1, 2-3 and so on already form the lines. The
  // borders reuse corners: 0 and 1 are the ends of the line x = -50, 200 and 201 those of x = 50,
  // so 0-200 closes z = -50 and 1-201 closes z = 50.
  for (int i = 0; i < 400; ++i) indices->PushIndicesData(i);
  // Two more lines: the borders at z = -50 and z = 50, so that each axis has 101 lines.
  for (int i : {0, 200, 1, 201}) indices->PushIndicesData(i);
  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/unlight_color.material"));
  render->PushMetadata(
      std::make_shared<RenderObjectMeshMetadata>(RM_LINES, vertices, MU_DYNAMIC, indices, MU_STATIC));
  render->CreateResource();
  // The shading mode is read once, when the grid is made; a later change of mode does not recolour
  // an existing grid.
  const maths::vector4 colour = framework.IsEditorAdvancedShading()
                                    ? maths::vector4(0.214f, 0.214f, 0.214f, 1.0f)
                                    : maths::vector4(0.5f, 0.5f, 0.5f, 1.0f);
  render->SetParameter("POINT_COLOR", Value(colour));
  return grid;
}

// A unique 2D target of the camera's size with a colour and, when asked, a depth-stencil attachment.
RenderTargetPtr EditorTarget(maths::vector2 size, bool depth) {
  auto target = std::make_shared<RenderTargetEntity>();
  target->PushMetadata(std::make_shared<RenderTargetMetadata>(RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE,
                                                              maths::vector4(0, 0, size.x, size.y), size));
  target->PushMetadata(std::make_shared<ColorRenderBufferMetadata>(size));
  if (depth) target->PushMetadata(std::make_shared<DepthRenderBufferMetadata>(size, 24, 8));
  // Set before CreateResource, so the target is made within that call and is there when the camera
  // attaches it.
  target->SetJobType(JT_SYNCHRONOUS);
  target->CreateResource();
  return target;
}

// What differs between the editor's cameras; the steps they share are in MakeEditorCamera.
struct EditorCameraSpec {
  const char* name;
  maths::vector2 size;
  maths::vector3 position;
  bool orthographic;
  bool depth;
  // Switches off the children the node has at the end of the set-up, while the node itself stays
  // active.
  bool hideChildren;
  std::optional<int> resourceType;  // left as the engine made it when absent
};

NodePtr MakeEditorCamera(const tamrixcore::Framework& framework, const ScenePtr& scene,
                         const EditorCameraSpec& spec) {
  NodePtr node = EditorNode(scene, spec.name);
  if (!node) return nullptr;
  auto camera = std::dynamic_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  // A node whose camera could not be made is still returned, so a result that is not null does not
  // prove that there is a camera.
  if (!camera) return node;
  camera->SetLayerMaskEverything();
  if (spec.resourceType) camera->SetResourceType(*spec.resourceType);
  // Resolution and target come before the projections, since the projection calls below are given
  // depth ranges but no size.
  camera->FixedResolution(spec.size);
  camera->AttachRenderTarget(EditorTarget(spec.size, spec.depth));
  // Looks from the given position at the origin, with y up.
  camera->LookAt(spec.position, maths::vector3(0.0f), maths::vector3(0.0f, 1.0f, 0.0f));
  if (spec.orthographic) {
    camera->CreateOrthographiProjection(0.1f, 100.0f);
    camera->SetClearColor(maths::Color{0.2f, 0.25f, 0.25f, 1.0f});
  } else {
    camera->CreatePerspectiveProjection(0.1f, 100.0f);
    camera->CreateRealCameraProjection(0.1f, 100.0f);
    camera->SetClearColor(framework.IsEditorAdvancedShading() ? maths::Color{0.032f, 0.032f, 0.032f, 1.0f}
                                                              : maths::Color{0.2f, 0.2f, 0.2f, 1.0f});
  }
  // Runs after the view and the projection are set and before activation, so the camera does not
  // become active with stale matrices.
  camera->Recalculate();
  camera->Activate();
  if (spec.hideChildren)
    for (const NodePtr& child : node->GetChildrens()) child->SetActive(false);
  return node;
}

// ---- installation ----

// A scene operation from a typed body over the live scene (its receiver) and its arguments.
template <class F>
Operation Op(value::ClassTable& classes, const char* name, F body) {
  return value::BindOperation<Scene>(classes, Scene::Type().name(), name, std::move(body));
}

// `make` is called while the operation installs, so it may use what the installation holds.
void InstallOn(value::ClassTable& classes, const char* name,
               const std::function<Operation(Operation kept)>& make) {
  // The factory receives the displaced operation as kept, empty when there was none. Factories
  // that ignore it replace the operation outright.
  classes.InstallOperation(kSceneExtension, Scene::Type(), name, make);
}

using HookPass = std::function<void(const std::shared_ptr<Scene>&, double)> ComponentHookPasses::*;

// OnUpdate and OnLateUpdate (list, t): the engine's own with t, then the hook registry's pass, then
// the scripts' operation of that name with t.
void InstallFramePass(value::ClassTable& classes, const ComponentHookPasses& passes, const char* name,
                      HookPass pass, const char* scriptOperation) {
  // The class table and the passes are captured by reference, which holds because the runtime owns
  // both. The two names are captured as pointers, so they must be constants that outlive the
  // operation.
  InstallOn(classes, name, [=, &classes, &passes](Operation kept) {
    return Op(classes, name, [=, &passes](const ScenePtr& scene, const Value& scripts, const Value& t) {
      CallKept(kept, {Value(scene), t});
      // The pass is looked up at the time of the call, so one assigned after installation is run
      // and an empty one is skipped. It gets plain seconds, while the scripts get t itself.
      if (const auto& run = passes.*pass) run(scene, Seconds(t));
      ForEachScript(scripts, scriptOperation, {t});
    });
  });
}

// The engine's own scene operations that the installed ones call, taken once, at installation.
struct EngineSceneOperations {
  Operation createNode, getNode, afterUpdate, preRender, afterRender, updateTime, setSequence;
};

EngineSceneOperations TakeEngineSceneOperations(const value::ClassTable& classes) {
  auto take = [&](const char* name) { return classes.FindOperation(&Scene::Type(), name); };
  // The list is positional and its members share one type, so it must follow the order in
  // EngineSceneOperations; a swap would compile and call the wrong operation.
  return {take(ops::kCreateNode),  take(ops::kGetNode),       take(ops::kOnAfterUpdate),
          take(ops::kOnPreRender), take(ops::kOnAfterRender), take(ops::kGetUpdateTime),
          take(ops::kSetSequence)};
}

// The active scripts of a scene and their start.
void InstallScriptOperations(value::ClassTable& classes) {
  InstallOn(classes, ops::kGetActivedScriptComponents, [&classes](Operation kept) {
    return Op(classes, ops::kGetActivedScriptComponents, [kept](const ScenePtr& scene) -> Values {
      auto list = value::Table::Make();
      // The engine answers with components, but the result lists script instances: one component
      // may hold several, so the two lists can differ in length.
      value::TablePtr components = First(CallKept(kept, {Value(scene)})).asTable();
      // An answer that is no table ends the gathering here with an empty list, before the
      // blueprints are looked at.
      if (!components) return {Value(list)};
      const std::int64_t n = components->length();
      for (std::int64_t i = 1; i <= n; ++i) {
        auto component = components->rawget(value::Int(i)).asHandleOf<ScriptComponent>();
        // Entries that are no script components are left out, and so are instances that are no
        // table; the rest keep the engine's order.
        if (!component) continue;
        for (const auto& [path, instance] : *component->Instances())
          if (instance.isTable()) list->push(instance);
      }
      // Blueprints are behaviours too: their components' instances follow, in tree order.
      for (const auto& component : scene->GetActivedBlueprintComponents())
        for (const auto& [path, instance] : *component->Instances())
          if (instance.isTable()) list->push(instance);
      return {Value(list)};
    });
  });
  InstallOn(classes, ops::kOnStart, [&classes](Operation kept) {
    return Op(classes, ops::kOnStart, [kept](const ScenePtr& scene, const Value& scripts) {
      // The engine's own start runs first, so a script's Start finds that step done.
      CallKept(kept, {Value(scene)});
      ForEachScript(scripts, ops::kStart, {});
    });
  });
}

// A scene's frame: its update (scripts started, updated, late-updated around the engine's steps) and
// its after-render step.
void InstallFrameOperations(value::ClassTable& classes, const EngineSceneOperations& engine,
                            const ComponentHookPasses& passes) {
  // Separate copies let the closures below hold just the operations they use.
  const Operation engineAfterUpdate = engine.afterUpdate;
  const Operation enginePreRender = engine.preRender;
  const Operation engineAfterRender = engine.afterRender;
  const Operation engineUpdateTime = engine.updateTime;
  InstallFramePass(classes, passes, ops::kOnUpdate, &ComponentHookPasses::update, ops::kUpdate);
  InstallFramePass(classes, passes, ops::kOnLateUpdate, &ComponentHookPasses::late, ops::kLateUpdate);
  // The scene's own operations that the frame calls are slots: each resolved once, and again only
  // after an extension changed the class table, so a replacement installed later is still honoured.
  struct FrameSlots {
    value::OperationSlot scripts{ops::kGetActivedScriptComponents}, start{ops::kOnStart},
        update{ops::kOnUpdate}, late{ops::kOnLateUpdate};
  };
  // A pointer, because the [=] closures below would otherwise capture the class table by copy.
  const value::ClassTable* table = &classes;
  // Shared by the Update and AfterRender closures, so both use the same resolved scripts slot,
  // which lives as long as either of them.
  auto slots = std::make_shared<FrameSlots>();
  InstallOn(classes, ops::kUpdate, [=, &classes](Operation) {
    return Op(classes, ops::kUpdate, [=](const ScenePtr& scene, const Value& timespan) {
      const Value self(scene);
      const value::NativeTypeRecord* type = scene->RTTI();
      // The engine turns the frame time into the scene's time t, and the steps below get t rather
      // than timespan. When the engine has no such operation t is nil, which the hook passes
      // receive as 0.0.
      const Value t = First(CallKept(engineUpdateTime, {self, Num(Seconds(timespan))}));
      value::Results results;
      // Gathered once, so start, update and late update work on the same list even when one of
      // them adds or removes components.
      CallSlot(slots->scripts.Resolve(*table, type), ops::kGetActivedScriptComponents, {self}, results);
      // Taken out now, because the calls below reuse results.
      const Value scripts = results.first();
      CallSlot(slots->start.Resolve(*table, type), ops::kOnStart, {self, scripts}, results);
      CallSlot(slots->update.Resolve(*table, type), ops::kOnUpdate, {self, scripts, t}, results);
      // Placed between the two script passes, so that late updates can build on what the engine
      // does here.
      CallKept(engineAfterUpdate, {self, t});
      CallSlot(slots->late.Resolve(*table, type), ops::kOnLateUpdate, {self, scripts, t}, results);
      // Comes last, so that changes made by late updates are in place before the engine prepares
      // to render.
      CallKept(enginePreRender, {self, t});
    });
  });
  InstallOn(classes, ops::kAfterRender, [=, &classes](Operation) {
    return Op(classes, ops::kAfterRender, [=](const ScenePtr& scene, const Value& timespan) {
      const Value self(scene);
      // The engine and the scripts get the frame time as it was given; the conversion to t belongs
      // to Update.
      CallKept(engineAfterRender, {self, timespan});
      value::Results results;
      // Gathered again rather than kept from Update, so components added or removed in between are
      // taken into account.
      CallSlot(slots->scripts.Resolve(*table, scene->RTTI()), ops::kGetActivedScriptComponents, {self},
               results);
      ForEachScript(results.first(), ops::kAfterRender, {timespan});
    });
  });
}

// Deleting a node tears down its components first.
void InstallNodeDeletion(value::ClassTable& classes, const EngineSceneOperations& engine) {
  const Operation engineGetNode = engine.getNode;
  InstallOn(classes, ops::kDeleteNode, [=, &classes](Operation kept) {
    // A node or its static id.
    return Op(classes, ops::kDeleteNode, [=](const ScenePtr& scene, const Value& target) {
      if (target.isNil()) return;  // absent, or a node already deleted
      // A text is looked up as a static id through the engine's own operation. An id that names no
      // node leaves this null, and nothing is torn down.
      NodePtr node = target.isString()
                         ? First(CallKept(engineGetNode, {Value(scene), target})).asHandleOf<Node>()
                         : target.asHandleOf<Node>();
      // Only a node that the engine will delete is torn down: a node of another scene, or the root
      // node, keeps its components (the engine refuses to delete those).
      if (node && node->GetHostScene() == scene && node != scene->GetRootNode()) DestroyComponents(node);
      // The target goes to the engine as it was given, even when nothing was torn down, so
      // refusing a node stays the engine's decision.
      CallKept(kept, {Value(scene), target});
    });
  });
}

// Generic, text and SDF text nodes made ready to draw.
void InstallTextNodeMakers(value::ClassTable& classes, const EngineSceneOperations& engine,
                           const NodeClassFactories& factories) {
  const Operation engineCreateNode = engine.createNode;
  InstallOn(classes, ops::kCreateGenericNode, [=, &classes](Operation) {
    return Op(classes, ops::kCreateGenericNode, [=](const ScenePtr& scene) -> Values {
      NodePtr node = EngineCreateNode(engineCreateNode, scene, CT_NODE);
      // Returns no value instead of raising; the C++ function CreateGenericNode turns that into
      // null.
      if (!node) return {};
      if (auto t = std::dynamic_pointer_cast<TransformComponent>(node->CreateComponent(CT_TRANSFORM)))
        t->SetLocalPosition(maths::vector3(0.0f));
      return {Value(node)};
    });
  });
  InstallOn(classes, ops::kCreateTextNode, [=, &classes, &factories](Operation) {
    return Op(classes, ops::kCreateTextNode,
              [=, &factories](const ScenePtr& scene, const std::string& fontPath) -> Values {
                auto node = std::dynamic_pointer_cast<TextNode>(
                    EngineCreateNode(engineCreateNode, scene, CT_TEXT_NODE));
                if (!node) return {};
                auto font = std::make_shared<PathMetadata>(fontPath);
                // The font's metadata gets the scene's static id before it is pushed and before
                // the node's resource is made from it.
                font->SetSceneID(scene->GetStaticID());
                node->PushMetadata(font);
                node->CreateResource();
                node->Size = maths::vector2(50.0f, 50.0f);
                node->FontSize = 50;
                node->Text = "Text";
                SetUpTextRender(node, "comm:documents/material/font2d.mat");
                // Runs last, when size, text and render component are in place. While no factory
                // is set, the node is returned with the empty mesh that PushTextMesh gave it.
                if (factories.renderText) factories.renderText(node);
                return {Value(node)};
              });
  });
  InstallOn(classes, ops::kCreateSDFTextNode, [=, &classes, &factories](Operation) {
    return Op(classes, ops::kCreateSDFTextNode,
              [=, &factories](const ScenePtr& scene, const std::string& fontPath,
                              const std::string& png) -> Values {
                auto node = std::dynamic_pointer_cast<SDFTextNode>(
                    EngineCreateNode(engineCreateNode, scene, CT_SDF_TEXT_NODE));
                if (!node) return {};
                node->FontPath = fontPath;
                node->PicturePath = png;
                node->Text = "Text";
                // Comes after the two paths are set, because the factory is given nothing but the
                // node and has to find them there.
                if (factories.readUVInfo) factories.readUVInfo(node);
                SetUpTextRender(node, "comm:documents/material/sdffont2d.mat");
                // Must follow SetUpTextRender, since the atlas is set as a parameter of the render
                // component made there.
                BindSDFTextAtlas(node);
                if (factories.renderText) factories.renderText(node);
                return {Value(node)};
              });
  });
}

// Node makers supplied by other libraries, the editor's stand-ins and reading a bundle buffer.
void InstallOtherNodeMakers(value::ClassTable& classes, const NodeClassFactories& factories,
                            const BundleSceneReader& reader) {
  InstallOn(classes, "CreateSpineNode", [&classes, &factories](Operation) {
    return Op(classes, "CreateSpineNode", [&factories](const ScenePtr& scene) -> Values {
      // While no factory is set the answer is an explicit nil. The factory is tested at each call,
      // so a library may supply it after installation.
      return {factories.spine ? factories.spine(scene) : Value()};
    });
  });
  InstallOn(classes, "CreateParticleNode", [&classes, &factories](Operation) {
    return Op(classes, "CreateParticleNode", [&factories](const ScenePtr& scene) -> Values {
      return {factories.particle ? factories.particle(scene) : Value()};
    });
  });
  InstallOn(classes, "CreateJointNode",
            [&classes](Operation) { return Op(classes, "CreateJointNode", [](const ScenePtr&) {}); });
  InstallOn(classes, "EditorGizmo",
            [&classes](Operation) { return Op(classes, "EditorGizmo", [](const ScenePtr&) {}); });
  InstallOn(classes, "Deserialize", [&classes, &reader](Operation) {
    // A bundle buffer and the mode to read it in.
    return Op(classes, "Deserialize",
              [&reader](const ScenePtr& scene, const std::string& buffer, const Value& mode) -> Values {
                // With no reader set the answer is still a table, so a caller can walk the result
                // without testing it first.
                if (!reader) return {Value(value::Table::Make())};
                return {Value(reader(buffer, scene, mode))};
              });
  });
}

// The editor build's set-up of an edit scene: its sequence and target, grid and cameras.
void InstallEditorSceneOperations(value::ClassTable& classes, const EngineSceneOperations& engine,
                                  const tamrixcore::Framework& framework) {
  const Operation engineSetSequence = engine.setSequence;
  InstallOn(classes, "Init", [=, &classes](Operation) {
    return Op(classes, "Init", [=](const ScenePtr& scene) -> Values {
      CallKept(engineSetSequence, {Value(scene), value::Int(SceneSequence::HIGH)});
      scene->CreateDefaultRenderTarget(maths::vector2(128.0f, 128.0f));
      return {};
    });
  });
  InstallOn(classes, "CreateGrid", [&classes, &framework](Operation) {
    return Op(classes, "CreateGrid",
              [&framework](const ScenePtr& scene) { return MakeGrid(framework, scene); });
  });
  // Values follow the member order of EditorCameraSpec. The first camera is perspective, stands at
  // (0, 1, 4) and keeps the engine's resource type; the other two are orthographic, look along z
  // from 4 units away and hide their children.
  const EditorCameraSpec cameras[] = {
      {"EditorCamera", {128, 128}, {0, 1, 4}, false, true, false, std::nullopt},
      {"Editor2DCamera", {128, 128}, {0, 0, 4}, true, true, true, -100},
      {"FaceEditorCamera", {400, 600}, {0, 0, 4}, true, true, true, -111},
  };
  // Paired with cameras by index: names[1] installs the operation that makes "Editor2DCamera". A
  // camera added to one array needs a name in the other and a higher loop bound.
  const char* names[] = {"CreateEditorCamera", "CreateEditorCamera2D", "CreateFaceEditorCamera"};
  for (int i = 0; i < 3; ++i) {
    // Copied into the closures, because the array ends with this function while the operations
    // live on.
    const EditorCameraSpec spec = cameras[i];
    InstallOn(classes, names[i], [&classes, &framework, spec, name = names[i]](Operation) {
      return Op(classes, name, [&framework, spec](const ScenePtr& scene) -> Values {
        return {Value(MakeEditorCamera(framework, scene, spec))};
      });
    });
  }
}

}  // namespace

void InstallSceneOperations(runtime::Runtime& runtime, bool editor) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  // Taken before the first installation below, so the struct holds the engine's operations and not
  // their replacements.
  const EngineSceneOperations engine = TakeEngineSceneOperations(classes);
  InstallScriptOperations(classes);
  InstallFrameOperations(classes, engine, SceneHookPasses(runtime));
  InstallNodeDeletion(classes, engine);
  InstallTextNodeMakers(classes, engine, SceneNodeClasses(runtime));
  InstallOtherNodeMakers(classes, SceneNodeClasses(runtime), SceneBundleReader(runtime));
  // The engine is fetched from the runtime just for the editor's operations; a run outside the
  // editor does not ask for it here.
  if (editor) InstallEditorSceneOperations(classes, engine, runtime.Get<Engine>().GetFramework());
}

// Both streams are pushed empty and marked dynamic, because their content changes with the text.
// Indices are 16 bits wide, so one mesh can address at most 65536 vertices.
void PushTextMesh(RenderComponent& render) {
  auto vertices = std::make_shared<VertexStream>();
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 2);
  vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  vertices->SetVertexType(ATTRIBUTE_COLOR0, DT_FLOAT, DT_HALF_FLOAT, 4);
  render.PushMetadata(std::make_shared<RenderObjectMeshMetadata>(
      RM_TRIANGLES, vertices, MU_DYNAMIC, std::make_shared<IndicesStream>(IT_UINT16), MU_DYNAMIC));
}

// Gives other callers the same optional step that the text node operations take; nothing happens
// while no renderText is set.
void RenderTextOf(const NodeClassFactories& factories, const NodePtr& node) {
  if (factories.renderText) factories.renderText(node);
}

void BindSDFTextAtlas(const std::shared_ptr<SDFTextNode>& node) {
  if (!node || node->isReleased()) return;
  // Each call makes a new texture from the current PicturePath, so calling again after the path
  // changes replaces the one that was bound.
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                              TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR,
                                                              node->PicturePath));
  // Set before CreateResource, so the picture is loaded within that call and the texture can be
  // bound right below.
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  if (auto render = node->GetComponentAs<RenderComponent>(CT_RENDER))
    render->SetParameter("TEXTURE_DIFFUSE", Value(texture));
}

// The frame's two calls on a scene go through its class's frame slots (value::FrameOperations).
void Update(const ScenePtr& scene, double timespan) {
  // A null or released scene raises an error here, whereas DeleteNode below returns quietly.
  if (!scene || scene->isReleased()) throw value::Error("attempt to index a nil value");
  // The class table comes from the current runtime, so the runtime whose operations the scene uses
  // has to be the current one.
  const auto& frame = runtime::Current().Get<value::ClassTable>().FrameOf(scene->RTTI());
  if (!frame.update)
    throw value::Error(std::string("attempt to call a nil value (method '") + ops::kUpdate + "')");
  const Operation update = frame.update;  // held for the call, which may change the class table
  const Value args[] = {Value(scene), Num(timespan)};
  value::Results results;
  value::CallKept(*update, value::Args(args), results);
}

void AfterRender(const ScenePtr& scene, double timespan) {
  if (!scene || scene->isReleased()) throw value::Error("attempt to index a nil value");
  const auto& frame = runtime::Current().Get<value::ClassTable>().FrameOf(scene->RTTI());
  if (!frame.afterRender)
    throw value::Error(std::string("attempt to call a nil value (method '") + ops::kAfterRender + "')");
  // A copy, because an operation that changes the class table could otherwise replace the one
  // being run.
  const Operation afterRender = frame.afterRender;
  const Value args[] = {Value(scene), Num(timespan)};
  value::Results results;
  value::CallKept(*afterRender, value::Args(args), results);
}

// Calls by name, so a replacement installed by an extension is honoured. The result is null when
// the operation answers with no table.
value::TablePtr GetActivedScriptComponents(const ScenePtr& scene) {
  return First(CallOperation(Value(scene), ops::kGetActivedScriptComponents)).asTable();
}

// A node and a static id are both handed on as they are; the installed operation tells them apart.
void DeleteNode(const ScenePtr& scene, const Value& nodeOrUuid) {
  if (!scene || scene->isReleased()) return;
  CallOperation(Value(scene), ops::kDeleteNode, {nodeOrUuid});
}

NodePtr CreateGenericNode(const ScenePtr& scene) {
  return First(CallOperation(Value(scene), ops::kCreateGenericNode)).asHandleOf<Node>();
}

NodePtr CreateTextNode(const ScenePtr& scene, const std::string& fontPath) {
  return First(CallOperation(Value(scene), ops::kCreateTextNode, {Value(fontPath)})).asHandleOf<Node>();
}

// The texts go in the order the operation declares them, font path before picture path; both are
// plain strings, so a swap would not be caught.
NodePtr CreateSDFTextNode(const ScenePtr& scene, const std::string& fontPath, const std::string& pngPath) {
  return First(CallOperation(Value(scene), ops::kCreateSDFTextNode, {Value(fontPath), Value(pngPath)}))
      .asHandleOf<Node>();
}

}  // namespace glimmora::engine
