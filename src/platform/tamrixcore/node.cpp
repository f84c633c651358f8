/*
 * Keeps the scene tree. Nodes own their children and components, while a child holds its parent
 * weakly. Changes to the tree are reported to a SceneVersions object that the nodes of a tree
 * share, so that cached lookups can tell they are stale; a subtree joining another tree takes over
 * that tree's object. The effective active state is stored in every node and copied to its
 * components, and attaching or activating settles this state before waking anything. The rest
 * registers the node types with their factories and lets text nodes turn a font path into a text
 * set and then a string.
 */
#include "platform/tamrixcore/node.h"

#include <algorithm>
#include <iterator>

#include "platform/corelib/log.h"
#include "platform/corelib/static_id.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_store.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/local_count.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::tamrixcore {
namespace {

// The object ids of the runtime's nodes, from 1.
const char kNodeIds = 0;

std::uint64_t NextObjectId() {
  // The address of kNodeIds is what names the count; its value plays no part.
  return static_cast<std::uint64_t>(runtime::NextInCount(runtime::Current(), &kNodeIds));
}

void Error(const std::string& text) {
  corelib::LogError(text);
}

// Registry factory of node types: the host is the scene (the node lies under its root) or a node
// (the new node is attached under it). The node is made with the static id given, if any.
value::NativeTypeRecord::Factory NodeFactory(ComponentType type) {
  return [type](const value::NativePtr& host, bool deactive, std::string_view staticId) -> value::NativePtr {
    // The scene itself is told by its type record, without a cast through the class tree.
    value::NativeObject* object = host.get();
    // An object whose record is a type derived from Scene misses the quick comparison and is found
    // by the dynamic cast; a null host comes out null from both.
    Scene* scene = object && object->RTTI() == &Scene::Type() ? static_cast<Scene*>(object)
                                                              : dynamic_cast<Scene*>(object);
    if (scene && !scene->isReleased()) return scene->CreateNode(type, deactive, staticId);
    if (auto* parent = dynamic_cast<Node*>(object); parent && !parent->isReleased()) {
      const std::shared_ptr<Scene> hostScene = parent->GetHostScene();
      if (!hostScene) return nullptr;
      // The scene makes the node first, then AttachNode moves it under the parent with the usual
      // checks.
      NodePtr node = hostScene->CreateNode(type, deactive, staticId);
      if (node) parent->AttachNode(node);
      return node;
    }
    Error("a node needs a scene or a node as its host");
    return nullptr;
  };
}

}  // namespace

const value::NativeTypeRecord& Node::Type() {
  static const value::NativeTypePtr record = MakeEngineType("Node", nullptr, NodeFactory(CT_NODE));
  return *record;
}
const value::NativeTypeRecord& TextNode::Type() {
  // The record is built on the first call and kept for the whole run. Asking for Node::Type() here
  // builds the base record first, whichever type is requested first.
  static const value::NativeTypePtr record =
      MakeEngineType("TextNode", &Node::Type(), NodeFactory(CT_TEXT_NODE));
  return *record;
}
const value::NativeTypeRecord& SDFTextNode::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("SDFTextNode", &TextNode::Type(), NodeFactory(CT_SDF_TEXT_NODE));
  return *record;
}
const value::NativeTypeRecord& CPUEmitter::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("CPUEmitter", &Node::Type(), NodeFactory(CT_CPU_EMITTER));
  return *record;
}
const value::NativeTypeRecord& SpineNode::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("SpineNode", &Node::Type(), NodeFactory(CT_SPINE_NODE));
  return *record;
}

// Maps a node kind to its type record; a kind that is not a node type gives null, so callers have
// to test the result.
const value::NativeTypeRecord* NodeTypeRecord(ComponentType nodeType) {
  switch (nodeType) {
    case CT_NODE:
      return &Node::Type();
    case CT_TEXT_NODE:
      return &TextNode::Type();
    case CT_SDF_TEXT_NODE:
      return &SDFTextNode::Type();
    case CT_CPU_EMITTER:
      return &CPUEmitter::Type();
    case CT_SPINE_NODE:
      return &SpineNode::Type();
    default:
      return nullptr;
  }
}

bool TextNode::PushMetadata(const std::shared_ptr<const IMetadata>& metadata) {
  auto path = std::dynamic_pointer_cast<const PathMetadata>(metadata);
  if (!path || path->isReleased()) {
    Error(GetTypeName() + ": PushMetadata takes the font as a path description");
    return false;
  }
  FontPath = path->Path;
  FontSceneID = path->SceneID;
  // Whatever set exists was made from the previous path, so the font counts as not ready until
  // CreateResource has run again.
  fontReady_ = false;
  return true;
}

bool TextNode::CreateResource() {
  if (isReleased()) return false;
  if (FontPath.empty()) {
    Error(GetTypeName() + ": CreateResource without a font");
    fontReady_ = false;
    return false;
  }
  auto set = std::make_shared<TextSetEntity>();
  set->PushMetadata(std::make_shared<PathMetadata>(FontPath));
  // The job type has to be set before CreateResource, because its return value is taken at once as
  // the final result.
  set->SetJobType(JT_SYNCHRONOUS);
  fontReady_ = set->CreateResource();
  // A failure also drops the set of an earlier font, so ready flag and set stay in step.
  textSet_ = fontReady_ ? set : nullptr;
  if (!fontReady_) Error(GetTypeName() + ": the font " + FontPath + " cannot be made");
  return fontReady_;
}

bool TextNode::InsertText() {
  if (!isResourceReady() || !textSet_) {
    Error(GetTypeName() + ": InsertText without a font resource");
    return false;
  }
  const int id = textSet_->InsertString(Text);
  const float size = static_cast<float>(FontSize);
  // The text is fetched before its id is given back on the next line; string_ is what the node
  // keeps. The one font size serves both axes.
  string_ = textSet_->GetText(id, maths::vector2(size, size), false, false);
  textSet_->ReleaseText(id, maths::vector2(size, size));
  return string_ != nullptr;
}

bool SDFTextNode::ReadUVInfo() {
  auto set = std::make_shared<SDFTextSetEntity>();
  // The new set replaces the old one only after a successful read, so a failed call leaves the
  // earlier glyphs usable.
  if (!set->ReadUVInfo(FontPath)) return false;
  sdfSet_ = set;
  return true;
}

std::vector<SDFGlyph> SDFTextNode::GetUVList(const std::string& text) const {
  return sdfSet_ ? sdfSet_->GetUVList(text) : std::vector<SDFGlyph>{};
}

Node::Node(ComponentType nodeType, const std::shared_ptr<Scene>& scene, std::string_view staticId)
    : nodeType_(nodeType),
      scene_(scene),
      versions_(scene ? scene->Versions() : std::make_shared<SceneVersions>()),
      objectId_(NextObjectId()) {
  if (staticId.empty()) {
    SetStaticID(corelib::GenerateStaticID());
  } else {
    AssignStaticID(staticId);
  }
}

// Whatever outlives the node stops pointing at it: its components lose their host, and children held
// elsewhere become the tops of their trees.
Node::~Node() {
  // Reported while versions_ is still held, so caches in the surviving tree stop relying on this
  // node.
  versions_->TreeChanged();
  for (const auto& c : components_) LetGo(*c);
  for (const auto& child : children_)
    if (child->activeInHierarchy_ != child->active_) child->PropagateActive(true);
}

ComponentPtr Node::CreateComponent(ComponentType type) {
  return CreateComponentOf(type,
                           [type](const std::shared_ptr<Node>& self) { return MakeComponent(type, self); });
}

ComponentPtr Node::CreateComponentOf(ComponentType type,
                                     const std::function<ComponentPtr(const std::shared_ptr<Node>&)>& make) {
  if (isReleased()) return nullptr;
  // A node holds one component of a kind: asking again returns the existing one and make is not
  // called.
  if (ComponentPtr existing = GetComponent(type)) return existing;
  auto self = std::static_pointer_cast<Node>(shared_from_this());
  ComponentPtr component = make ? make(self) : nullptr;
  // A component of another kind is refused, since GetComponent(type) would not find it and the
  // next call would add a second.
  if (component && component->GetComponentType() != type) component = nullptr;
  if (!component) {
    Error("CreateComponent: " + std::to_string(type) + " is not a component type");
    return nullptr;
  }
  TakeComponent(component);
  // Awake comes after TakeComponent so that it can reach its node and siblings.
  if (isActiveHierarchy()) component->Awake();
  return component;
}

void Node::LetGo(IComponent& component) {
  // These are plain pointers into the node and its versions object; left set, they would dangle in
  // a component that outlives the node.
  component.hostNode_ = nullptr;
  component.treeVersions_ = nullptr;
  component.hostActive_ = false;
}

void Node::TakeComponent(const ComponentPtr& component) {
  components_.push_back(component);
  component->hostNode_ = this;
  component->treeVersions_ = versions_.get();
  component->hostActive_ = activeInHierarchy_;
  if (component->GetComponentType() == CT_TRANSFORM) {
    // A plain shortcut to an entry of components_, so whatever removes that entry must clear it as
    // well.
    transform_ = dynamic_cast<TransformComponent*>(component.get());
    if (transform_) transform_->ForgetCaches();  // kept in another tree, perhaps at the same counter
  }
  versions_->TreeChanged();
}

ComponentPtr Node::GetComponent(ComponentType type) const {
  for (const auto& c : components_)
    if (c->GetComponentType() == type) return c;
  return nullptr;
}

bool Node::DeleteComponent(ComponentType type) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [type](const ComponentPtr& c) { return c->GetComponentType() == type; });
  if (it == components_.end()) return false;
  // This copy keeps the component alive once it is erased from the list, for the Release and LetGo
  // below.
  ComponentPtr component = *it;
  components_.erase(it);
  if (component.get() == transform_) transform_ = nullptr;
  versions_->TreeChanged();
  if (auto scene = GetHostScene()) scene->ForgetFrameLists();
  component->Release();  // its Destroy still sees its node, as before it was taken off
  LetGo(*component);
  return true;
}

value::Value Node::Components() const {
  auto map = value::Table::Make(0, components_.size());
  // The table is keyed by component kind, not by position, hence made with no array part.
  for (const auto& c : components_)
    map->rawset(static_cast<std::int64_t>(c->GetComponentType()), value::Value(c));
  return value::Value(map);
}

value::Value Node::ChildNodes() const {
  auto list = value::Table::Make(children_.size(), 0);
  for (const auto& c : children_) list->push(value::Value(c));
  return value::Value(list);
}

bool Node::AttachChildNodes(const value::TablePtr& nodes) {
  if (!nodes) return false;
  bool all = true;
  for (const auto& [key, value] : *nodes) {
    auto child = value.asHandleOf<Node>();
    if (!child) {
      all = false;
      continue;
    }
    // Children already here are passed over, as attaching them again would move them to the end of
    // the list. AttachNode stands left of && so that it still runs after an earlier failure.
    if (child->GetParent().get() != this) all = AttachNode(child) && all;
  }
  return all;
}

const std::string& Node::CheckOriginID() {
  if (GetStaticID().empty()) SetStaticID(corelib::GenerateStaticID());
  return GetStaticID();
}

bool Node::isAncestorOf(const Node& other) const {
  // The walk starts at the parent, so a node is not its own ancestor; AttachNode tests that case
  // separately.
  for (NodePtr n = other.GetParent(); n; n = n->GetParent())
    if (n.get() == this) return true;
  return false;
}

bool Node::AttachNode(const NodePtr& child) {
  if (!child || child->isReleased() || isReleased()) {
    Error("AttachNode: the node is absent or deleted");
    return false;
  }
  // Without this test the parent links would form a ring, and walks up the tree such as GetRoot
  // would not end.
  if (child.get() == this || child->isAncestorOf(*this)) {
    Error("AttachNode: a node cannot lie under itself");
    return false;
  }
  const std::shared_ptr<Scene> scene = GetHostScene();
  if (child->GetHostScene() != scene) {
    Error("AttachNode: the node belongs to another scene");
    return false;
  }
  if (scene && scene->IsRootNode(*child)) {
    Error("AttachNode: the root node cannot be attached");
    return false;
  }
  // The old parent lets go before the new link is set, so the child stands in one list only.
  // Attaching to the same parent again moves the child to the end.
  if (NodePtr old = child->GetParent()) old->RemoveChild(child.get());
  child->parent_ = std::static_pointer_cast<Node>(shared_from_this());
  children_.push_back(child);
  // Versions and active flags are settled before the wake below, so an Awake that looks around
  // finds the finished tree.
  if (child->versions_ != versions_) child->AdoptVersions(versions_);
  child->PropagateActive(activeInHierarchy_);
  versions_->TreeChanged();
  if (child->isActiveHierarchy()) child->WakeHierarchy();
  return true;
}

bool Node::AttachNodesAtOnce(const std::vector<NodePtr>& nodes) {
  // Moves many nodes in one go, with a single report to this tree at the end. It takes only an
  // inactive parent: the moved nodes become inactive too, so no wake is needed. Every refusal
  // comes before the first change, so false means the tree is as it was and the caller can fall
  // back on AttachNode.
  if (activeInHierarchy_ || isReleased()) return false;
  if (nodes.empty()) return true;
  const std::shared_ptr<Scene> scene = GetHostScene();
  // What AttachNode refuses, asked for all first: this node and its ancestors cannot move under it.
  std::vector<const Node*> above{this};
  for (NodePtr n = GetParent(); n; n = n->GetParent()) above.push_back(n.get());
  // Whether a node lies in that scene (null: in no scene, or in one gone). For a scene at hand the
  // node's hold on its scene is compared as it is, without taking the scene.
  const auto inScene = [&scene](const Node& node) {
    if (!scene) return node.GetHostScene() == nullptr;
    // Two holds share an owner when neither sorts before the other, which needs no lock() and thus
    // no change of the reference count.
    return !node.scene_.owner_before(scene) && !scene.owner_before(node.scene_);
  };
  struct Move {
    const NodePtr* child;
    Node* node;
    NodePtr oldParent;
  };
  std::vector<Move> moves;
  moves.reserve(nodes.size());
  for (const NodePtr& child : nodes) {
    if (!child || child->isReleased()) return false;
    if (std::find(above.begin(), above.end(), child.get()) != above.end()) return false;
    if (!inScene(*child) || (scene && scene->IsRootNode(*child))) return false;
    NodePtr old = child->GetParent();
    // Nodes already under this one are left out and keep their place. The old parent is held here
    // so that it stays alive while its list is edited.
    if (old.get() != this) moves.push_back({&child, child.get(), std::move(old)});
  }
  std::vector<const Node*> moving;
  moving.reserve(moves.size());
  for (const Move& move : moves) moving.push_back(move.node);
  // Sorting serves twice: equal neighbours reveal a node given twice, and isMoving can search by
  // halves.
  std::sort(moving.begin(), moving.end());
  if (std::adjacent_find(moving.begin(), moving.end()) != moving.end()) return false;  // a node twice
  const auto isMoving = [&](const NodePtr& n) {
    return std::binary_search(moving.begin(), moving.end(), n.get());
  };
  // Each old parent lets go of all its moving children in one pass, the others keeping their order.
  // When they all come from one parent and lie at the end of its list (the nodes a load has just
  // made), that end is cut off.
  const bool oneParent = std::all_of(moves.begin(), moves.end(),
                                     [&](const Move& m) { return m.oldParent == moves.front().oldParent; });
  const Node* done = nullptr;
  for (const Move& move : moves) {
    Node* old = move.oldParent.get();
    if (!old || old == done) continue;
    auto& siblings = old->children_;
    auto kept = siblings.end();
    if (oneParent && siblings.size() >= moves.size()) {
      // With 5 siblings and 3 moving, the tail starts at index 2. If all three entries there are
      // moving, they are all of them, since a node is listed once and no node moves twice.
      kept = siblings.end() - static_cast<std::ptrdiff_t>(moves.size());
      if (!std::all_of(kept, siblings.end(), isMoving)) kept = siblings.end();
    }
    // The general case closes the gaps in one pass; dropping the entries is harmless because the
    // caller's vector still holds the nodes.
    if (kept == siblings.end()) kept = std::remove_if(siblings.begin(), siblings.end(), isMoving);
    // Several moves may name the same old parent, and the first of them cleared its list; done
    // merely spares the search when they come in a row.
    if (kept == siblings.end()) continue;  // let go of already
    siblings.erase(kept, siblings.end());
    old->versions_->TreeChanged();
    done = old;
  }
  const auto self = std::static_pointer_cast<Node>(shared_from_this());
  children_.reserve(children_.size() + moves.size());
  for (const Move& move : moves) {  // in the order given
    const NodePtr& child = *move.child;
    child->parent_ = self;
    children_.push_back(child);
    if (child->versions_ != versions_) child->AdoptVersions(versions_);
    child->PropagateActive(activeInHierarchy_);
  }
  versions_->TreeChanged();
  return true;
}

// The short form of AttachNode for a fresh child: nothing is checked, taken from an old parent,
// given new versions or woken. The child must therefore have no parent and already share this
// node's versions.
void Node::AdoptNew(const NodePtr& child) {
  child->parent_ = std::static_pointer_cast<Node>(shared_from_this());
  children_.push_back(child);
  child->PropagateActive(activeInHierarchy_);
  versions_->TreeChanged();
}

bool Node::DetachNode(const NodePtr& child) {
  if (!child || child->GetParent().get() != this) return false;
  auto scene = GetHostScene();
  NodePtr root = scene ? scene->GetRootNode() : nullptr;
  if (!root || root.get() == this) return false;  // under the root already: nowhere else to go
  // Detaching means moving under the scene root, so a node of a scene does not end up outside the
  // tree; a node without a scene cannot detach.
  return root->AttachNode(child);
}

void Node::RemoveChild(const Node* child) {
  // A child is held once; the one moved on is most often the one attached last.
  const auto at = std::find_if(children_.rbegin(), children_.rend(),
                               [child](const NodePtr& c) { return c.get() == child; });
  // A reverse iterator's base() lies one past its element, so stepping once more before taking it
  // gives the element itself: for the last child, end() - 1.
  if (at != children_.rend()) children_.erase(std::next(at).base());
  versions_->TreeChanged();
}

void Node::SetLayer(LayerMask layer) {
  layer_ = layer;
  if (SceneStore* store = versions_->store) store->LayerChanged(*this);
}

void Node::SetActive(bool active) {
  // The effective state is what counts for waking: under an inactive parent, setting true changes
  // active_ but wakes nothing, and setting an active node active again does not wake it twice.
  const bool was = isActiveHierarchy();
  active_ = active;
  PropagateActive(ParentActive());
  versions_->TreeChanged();
  if (!was && isActiveHierarchy()) WakeHierarchy();
}

bool Node::ParentActive() const {
  NodePtr parent = parent_.lock();
  // A node without a parent, or whose parent is gone, counts as being under an active one.
  return !parent || parent->activeInHierarchy_;
}

void Node::PropagateActive(bool parentActive) {
  // Most calls change nothing (a node attached or set as it already was): no walk is set up then.
  if ((parentActive && active_) == activeInHierarchy_) return;
  std::vector<std::pair<Node*, bool>> stack{{this, parentActive}};
  while (!stack.empty()) {
    auto [n, above] = stack.back();
    stack.pop_back();
    const bool now = above && n->active_;
    // Each stored flag equals the parent's flag and the node's own. If this one does not change,
    // the inputs below do not either: a child switched off itself stays off when its parent turns
    // on, and its subtree is skipped.
    if (now == n->activeInHierarchy_) continue;  // the nodes below already agree
    n->activeInHierarchy_ = now;
    for (const auto& c : n->components_) c->hostActive_ = now;
    for (const auto& child : n->children_) stack.emplace_back(child.get(), now);
  }
}

void Node::AdoptVersions(const SceneVersionsPtr& versions) {
  std::vector<Node*> stack{this};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // The old tree is told as well, because caches tied to its versions object may still refer to
    // the nodes leaving it.
    n->versions_->TreeChanged();
    n->versions_ = versions;
    for (const auto& c : n->components_) c->treeVersions_ = versions.get();
    // The stored counter value belongs to the old object and could by chance equal the new one's,
    // which would make stale data look current.
    if (n->transform_) n->transform_->ForgetCaches();
    for (const auto& child : n->children_) stack.push_back(child.get());
  }
  versions->TreeChanged();
}

bool Node::SubtreeHoldsComponents() const {
  // Stops at the first component found, sparing WakeHierarchy the list of shared pointers that
  // Subtree builds.
  if (!components_.empty()) return true;
  if (children_.empty()) return false;
  std::vector<const Node*> stack;
  for (const auto& child : children_) stack.push_back(child.get());
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (!n->components_.empty()) return true;
    for (const auto& child : n->children_) stack.push_back(child.get());
  }
  return false;
}

void Node::WakeHierarchy() {
  // A subtree without components has nothing to wake (and nothing that could change it meanwhile).
  if (!SubtreeHoldsComponents()) return;
  // Subtree returns a list of its own that holds the nodes, so an Awake may attach or remove nodes
  // without upsetting this loop. The active state is asked again for each node because an earlier
  // Awake may have changed it.
  for (const NodePtr& n : Subtree()) {
    if (!n->isActiveHierarchy()) continue;
    for (const auto& c : n->components_)
      if (c->Active()) c->Awake();
  }
}

std::vector<NodePtr> Node::Subtree() {
  std::vector<NodePtr> out;
  std::vector<NodePtr> stack{std::static_pointer_cast<Node>(shared_from_this())};
  while (!stack.empty()) {
    NodePtr n = stack.back();
    stack.pop_back();
    out.push_back(n);
    // Pushing children in reverse makes the first one come off the stack first, so parents precede
    // children in order: A with children B and C, and D under B, gives A, B, D, C.
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

NodePtr Node::GetRoot() {
  NodePtr node = std::static_pointer_cast<Node>(shared_from_this());
  while (NodePtr parent = node->GetParent()) node = std::move(parent);
  return node;
}

NodePtr Node::GetNodeByName(std::string_view name) const {
  // The stack points into the child lists instead of copying shared pointers, which is sound as
  // long as nothing changes the tree during the walk. The search is depth first, starts below this
  // node and returns the first match.
  std::vector<const NodePtr*> stack;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) stack.push_back(&*it);
  while (!stack.empty()) {
    const NodePtr& n = *stack.back();
    stack.pop_back();
    if (n->name_ == name && !n->isReleased()) return n;
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(&*it);
  }
  return nullptr;
}

void Node::Release() {
  if (isReleased()) return;
  // Children first, so that a component's Destroy still finds its node's parent chain intact.
  auto children = std::move(children_);
  children_.clear();
  for (const auto& c : children) c->Release();
  // As with the children, the list is moved out first, so the loop below walks a local copy and
  // lookups on this node no longer find components being released.
  auto components = std::move(components_);
  components_.clear();
  transform_ = nullptr;
  versions_->TreeChanged();
  for (const auto& c : components) {
    c->Release();
    // The host pointer is cut only after Release, which lets the component still reach its node
    // while it shuts down.
    LetGo(*c);
  }
  // The node's own release comes last, after its children and components have been released.
  NativeObject::Release();
}

}  // namespace glimmora::tamrixcore
