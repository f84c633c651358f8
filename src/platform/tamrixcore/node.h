#pragma once
// Node: an element of a scene's tree. It owns its components (one per type, kept in creation order)
// and its children (in attachment order); it knows its parent and its scene only weakly. Deleting a
// node releases it with everything below it: their handles then report isNil.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/scene_versions.h"
#include "platform/tamrixcore/text_set.h"
#include "value/native_object.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class Scene;
class Node;
class IMetadata;
class TransformComponent;
using NodePtr = std::shared_ptr<Node>;

class Node : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  // The layout of a node's stored record (its member "Version").
  static constexpr int kVersion = 2;

  // A node without a scene keeps counters of its own until it is attached under another node. The
  // node is made with the static id given (one a bundle stored for it); without one it draws a fresh
  // id.
  Node(ComponentType nodeType, const std::shared_ptr<Scene>& scene, std::string_view staticId = {});
  ~Node() override;

  ComponentType GetNodeType() const { return nodeType_; }

  // Components. CreateComponent answers the node's component of that type when it has one already,
  // and nothing for a type that is not a component type.
  ComponentPtr CreateComponent(ComponentType type);
  // The same with the component made by `make` (a kind of the type's class, such as the VR camera
  // for CT_CAMERA): answers the node's component of that type when it has one already.
  ComponentPtr CreateComponentOf(ComponentType type,
                                 const std::function<ComponentPtr(const std::shared_ptr<Node>&)>& make);
  ComponentPtr GetComponent(ComponentType type) const;
  template <class T>
  std::shared_ptr<T> GetComponentAs(ComponentType type) const {
    return std::dynamic_pointer_cast<T>(GetComponent(type));
  }
  bool HaveComponent(ComponentType type) const { return GetComponent(type) != nullptr; }
  // The node's transform component, or null: what GetComponentAs<TransformComponent>(CT_TRANSFORM)
  // answers, kept as the node's components change.
  TransformComponent* GetTransform() const { return transform_; }
  // Destroys the component, releases it and takes it off the node; false when there is none.
  bool DeleteComponent(ComponentType type);
  const std::vector<ComponentPtr>& GetComponents() const { return components_; }
  // The map Components: component type number to component.
  value::Value Components() const;
  // The list ChildNodes: the children in order.
  value::Value ChildNodes() const;
  // Attaches every node of the table (a map or a list, as a bundle reader assigns ChildNodes) under
  // this node, in the table's order; false when an entry is not a node this node can take.
  bool AttachChildNodes(const value::TablePtr& nodes);
  // Gives the node a static id when it has none; answers the id (bundle writers store it).
  const std::string& CheckOriginID();

  // Tree.
  const std::vector<NodePtr>& GetChildrens() const { return children_; }
  NodePtr GetParent() const { return parent_.lock(); }
  // The topmost ancestor of the node's tree (the node itself when it has no parent).
  NodePtr GetRoot();
  // Moves the child under this node (last among the children). Refused, with a message, for a
  // released node, a node of another scene, this node itself or one of its ancestors.
  bool AttachNode(const NodePtr& child);
  // Moves the nodes under this node at once, in their order, as AttachNode would one by one (nodes
  // under it already stay where they are); their old parents let go of them in one pass. Done only
  // while this node is inactive in the hierarchy (no component wakes as they move) and when every
  // node can be attached; false, with nothing changed, otherwise: AttachNode is then the way.
  bool AttachNodesAtOnce(const std::vector<NodePtr>& nodes);
  // Takes a child off this node; it goes back under the scene's root node (a node always lies in a
  // tree). False when it is not a child of this node.
  bool DetachNode(const NodePtr& child);
  bool isAncestorOf(const Node& other) const;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    ++versions_->names;
  }
  LayerMask Layer() const { return layer_; }
  void SetLayer(LayerMask layer);
  // The node lies on a layer of the mask.
  bool isLayer(LayerMask mask) const { return (layer_ & mask) != 0; }
  // The prefab file the node is an instance of (a prefixed path), empty when it is none. The editor
  // writes a node with a prefab path as its prefab and the difference from it.
  const std::string& GetPrefabPath() const { return prefabPath_; }
  void SetPrefabPath(std::string path) { prefabPath_ = std::move(path); }
  // The prefab file of the prefab (or prefab instance) the node belongs to, on every node of it.
  const std::string& GetHostPrefabPath() const { return hostPrefabPath_; }
  void SetHostPrefabPath(std::string path) { hostPrefabPath_ = std::move(path); }
  // How the editor's hierarchy view shows the node (VISUAL or UNVISUAL); not stored with the node.
  tamrixcore::EditorUIType GetEditorUIType() const { return editorUIType_; }
  void SetEditorUIType(tamrixcore::EditorUIType type) { editorUIType_ = type; }
  bool Active() const { return active_; }
  // Activating a node wakes the components that now lie in an active hierarchy.
  void SetActive(bool active);
  // The node and every ancestor active. Kept as nodes are activated, attached and detached, so
  // asking walks nothing.
  bool isActiveHierarchy() const { return activeInHierarchy_ && !isReleased(); }

  std::shared_ptr<Scene> GetHostScene() const { return scene_.lock(); }
  // The change counters of the node's tree (its scene's).
  const SceneVersionsPtr& Versions() const { return versions_; }
  // A number that names this node in the process; never reused.
  std::uint64_t GetObjectID() const { return objectId_; }

  // This node and its subtree, depth first, parents before children.
  std::vector<NodePtr> Subtree();
  // The first node of that name below this node (depth first, children in order), or null.
  NodePtr GetNodeByName(std::string_view name) const;

  void Release() override;

 private:
  friend class Scene;
  void RemoveChild(const Node* child);
  // Takes a node just made in this node's scene (no parent, children or components) as its last
  // child: what AttachNode does for it, without the checks such a node passes by construction.
  void AdoptNew(const NodePtr& child);
  void WakeHierarchy();
  bool SubtreeHoldsComponents() const;
  // Sets the cached flag of this node under a parent whose flag is `parentActive`, and of the
  // nodes below it where it changes; the components follow their node.
  void PropagateActive(bool parentActive);
  // The flag of the parent (true without one, as a tree's top node).
  bool ParentActive() const;
  // A subtree attached from another tree (loose nodes) takes this tree's counters.
  void AdoptVersions(const SceneVersionsPtr& versions);
  void TakeComponent(const ComponentPtr& component);
  static void LetGo(IComponent& component);

  ComponentType nodeType_;
  std::weak_ptr<Scene> scene_;
  tamrixcore::EditorUIType editorUIType_ = VISUAL;
  std::weak_ptr<Node> parent_;
  std::vector<NodePtr> children_;
  std::vector<ComponentPtr> components_;
  std::string name_;
  std::string prefabPath_, hostPrefabPath_;
  LayerMask layer_ = MC_MASK_DEFAULT_LAYER;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  SceneVersionsPtr versions_;
  TransformComponent* transform_ = nullptr;  // one of components_
  std::uint64_t objectId_;
};

// Node types that carry data of their own. A text node takes its font as a path description (with
// the id of the scene that loads it); the glyphs are laid out by the text layer above.
class TextNode : public Node {
  GLIMMORA_ENGINE_TYPE()
 public:
  using Node::Node;
  std::string Text = "Text";
  int FontSize = 50;
  maths::vector2 Size{50.0f, 50.0f};
  std::string FontPath;
  std::string FontSceneID;
  // Takes a PathMetadata (the font); false with a message for any other description.
  bool PushMetadata(const std::shared_ptr<const IMetadata>& metadata);
  // Makes the node's font resource from its font path: true once the node has one; false with a
  // message without one. A new font description waits for the next CreateResource.
  bool CreateResource();
  bool isResourceReady() const { return fontReady_ && !isReleased(); }
  // Lays Text out with the node's font at FontSize into the node's text string (bold and italic
  // off); false, logged, without a font resource.
  bool InsertText();
  // The string the last InsertText laid out; null before.
  std::shared_ptr<TextString> GetTextString() const { return string_; }

 private:
  bool fontReady_ = false;
  std::shared_ptr<TextSetEntity> textSet_;
  std::shared_ptr<TextString> string_;
};

class SDFTextNode : public TextNode {
  GLIMMORA_ENGINE_TYPE()
 public:
  using TextNode::TextNode;
  std::string PicturePath;
  bool Italic = false;
  // Reads the glyph table of FontPath (a table file, or a font file whose atlas is made).
  bool ReadUVInfo();
  // The atlas records of the text's characters; empty before ReadUVInfo.
  std::vector<SDFGlyph> GetUVList(const std::string& text) const;
  const std::shared_ptr<SDFTextSetEntity>& GetTextSet() const { return sdfSet_; }

 private:
  std::shared_ptr<SDFTextSetEntity> sdfSet_;
};

class RenderComponent;
class SpineComponent;

// A Spine node: a render component and a Spine component (both made on first request). Its resource
// is the Spine component's atlas and skeleton with the render's material; UpdateAnimation advances the
// animation and redraws the region quads (y up, in the skeleton's units).
class SpineNode : public Node {
  GLIMMORA_ENGINE_TYPE()
 public:
  using Node::Node;
  std::shared_ptr<RenderComponent> GetRenderComponent();
  std::shared_ptr<SpineComponent> GetSpineComponent();
  // Loads the Spine component and builds the render over the first pose; false, logged, when the
  // skeleton or atlas cannot be read or the render refuses.
  bool CreateResource();
  // False before a resource is made.
  bool UpdateAnimation(double seconds);
  void BindPose();
  void Release() override;

 private:
  void Redraw();
  std::shared_ptr<SpineComponent> spine_;
};

// The record of the node class made for a node type, or null for a type that is not a node type.
const value::NativeTypeRecord* NodeTypeRecord(ComponentType nodeType);

}  // namespace glimmora::tamrixcore
