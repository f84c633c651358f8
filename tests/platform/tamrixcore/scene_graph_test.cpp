/*
 * Checks the life and structure of a scene's tree: deletion, parenting, components, type records,
 * members set by name, and ids. Deletion is mostly observed through value::Value, which reads as
 * nil once its object is released, even while the test still holds a pointer to it. Members are
 * reached through the runtime's ClassTable, the same way stored bundles assign them, and refused
 * values are looked for in a LogCapture. Each test makes its own scenes through the engine
 * fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"
#include "value/value.h"

namespace glimmora::tamrixcore {
namespace {

using SceneGraph = EngineTest;

TEST_F(SceneGraph, DeletingANodeReleasesItsSubtreeAndASecondDeleteIsHarmless) {
  ScenePtr scene = scenes.CreateScene("graph");
  NodePtr parent = scene->CreateNode(CT_NODE);
  NodePtr child = scene->CreateNode(CT_NODE);
  NodePtr grandchild = scene->CreateNode(CT_NODE);
  ASSERT_TRUE(parent->AttachNode(child));
  ASSERT_TRUE(child->AttachNode(grandchild));
  ComponentPtr render = grandchild->CreateComponent(CT_RENDER);
  NodePtr sibling = scene->CreateNode(CT_NODE);

  // The handles are made before the deletion and asked again after it, so the same values must
  // turn from present to nil. The node pointers above stay valid throughout, which shows that nil
  // follows from release and not from destruction of the object.
  value::Value handles[] = {value::Value(parent), value::Value(child), value::Value(grandchild),
                            value::Value(render)};
  for (const auto& h : handles) EXPECT_FALSE(h.isNil());

  EXPECT_TRUE(scene->DeleteNode(parent));
  for (const auto& h : handles) EXPECT_TRUE(h.isNil());
  EXPECT_TRUE(render->isDestroyed());
  EXPECT_FALSE(value::Value(sibling).isNil());
  // The root is left with the sibling alone, as child and grandchild went together with their
  // parent.
  EXPECT_EQ(scene->GetRootNode()->GetChildrens().size(), 1u);

  // Three refusals: a node already deleted, a null pointer, and the root, which cannot be deleted
  // as a node.
  EXPECT_FALSE(scene->DeleteNode(parent));  // already gone: nothing happens
  EXPECT_FALSE(scene->DeleteNode(NodePtr()));
  EXPECT_FALSE(scene->DeleteNode(scene->GetRootNode()));
}

TEST_F(SceneGraph, DeletingANodeReleasesTheMaterialsAndTexturesItsRenderMade) {
  ScenePtr scene = scenes.CreateScene("owned");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto render = std::static_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
  render->PushMetadata(std::make_shared<StringBufferMetadata>("material text"));
  // The texture is described under slot 3, and the same number is used below to fetch it from the
  // material that was made.
  render->PushMetadata(3, std::make_shared<TextureReferenceMetadata>("DEVICE_CAPTURE"));
  render->PushMetadata(RenderObjectMeshMetadata::Quad());
  ASSERT_TRUE(render->CreateResource());
  auto given = std::make_shared<MaterialEntity>();
  given->PushMetadata(std::make_shared<StringBufferMetadata>("shared material"));
  ASSERT_TRUE(given->CreateResource());
  // Put at index 2, so the material made from the metadata stays at index 1 and both can be
  // followed separately.
  ASSERT_TRUE(render->ChangeMaterial(given, 2));
  MaterialPtr made = render->GetMaterial(1);
  // Fetched before the deletion, since the test needs a pointer to the texture to ask about its
  // release afterwards.
  TexturePtr texture = made->GetTexture(3);
  ASSERT_NE(texture, nullptr);

  scene->DeleteNode(node);
  EXPECT_TRUE(value::Value(made).isNil());
  EXPECT_TRUE(value::Value(texture).isNil());
  EXPECT_FALSE(value::Value(given).isNil());  // given to the render, not made by it
}

TEST_F(SceneGraph, DeleteByStaticIdAndDeletingASceneReleasesEverything) {
  ScenePtr scene = scenes.CreateScene("ids");
  NodePtr node = scene->CreateNode(CT_NODE);
  EXPECT_EQ(scene->GetNode(node->GetStaticID()), node);
  EXPECT_TRUE(scene->DeleteNode(node->GetStaticID()));
  EXPECT_TRUE(value::Value(node).isNil());
  // The node object still knows its id, but the scene no longer finds anything under it.
  EXPECT_EQ(scene->GetNode(node->GetStaticID()), nullptr);

  NodePtr other = scene->CreateNode(CT_NODE);
  // Copied before the deletion so that the same id can be looked up and deleted a second time.
  const std::string id = scene->GetStaticID();
  EXPECT_EQ(scenes.GetSceneById(id), scene);
  EXPECT_TRUE(scenes.DeleteSceneById(id));
  EXPECT_EQ(scenes.GetSceneById(id), nullptr);
  EXPECT_TRUE(value::Value(scene).isNil());
  EXPECT_TRUE(value::Value(other).isNil());
  EXPECT_FALSE(scenes.DeleteSceneById(id));
}

// Scenes read from one bundle keep its stored id: deleting by the id takes the first of them,
// deleting a scene itself takes that one.
TEST_F(SceneGraph, ASceneDeletedAsItselfLeavesAnotherOfTheSameId) {
  ScenePtr first = scenes.CreateScene("first"), second = scenes.CreateScene("second");
  // Gives both scenes one id. Deletion by id could now hit the first scene, so the check below
  // shows that deletion goes by the object.
  second->SetStaticID(first->GetStaticID());
  EXPECT_TRUE(scenes.DeleteScene(second));
  EXPECT_TRUE(value::Value(second).isNil());
  EXPECT_EQ(scenes.GetSceneById(first->GetStaticID()), first);
  EXPECT_FALSE(scenes.DeleteScene(second)) << "no longer one of the manager's";
  EXPECT_FALSE(scenes.DeleteScene(nullptr));
}

TEST_F(SceneGraph, ChildrenKeepAttachmentOrderAndCyclesAreRefused) {
  ScenePtr scene = scenes.CreateScene("tree");
  NodePtr a = scene->CreateNode(CT_NODE), b = scene->CreateNode(CT_NODE), c = scene->CreateNode(CT_NODE);
  // c is attached before b although it was made after it, so the expected order c, b can come only
  // from the attachment.
  a->AttachNode(c);
  a->AttachNode(b);
  ASSERT_EQ(a->GetChildrens().size(), 2u);
  EXPECT_EQ(a->GetChildrens()[0], c);
  EXPECT_EQ(a->GetChildrens()[1], b);
  // Attaching a under its own child would close a loop, and a node under itself is the shortest
  // such loop. Both are refused.
  EXPECT_FALSE(b->AttachNode(a));  // a is b's parent
  EXPECT_FALSE(a->AttachNode(a));
  EXPECT_TRUE(a->DetachNode(b));
  // A detached node does not become loose: it goes back under the scene's root.
  EXPECT_EQ(b->GetParent(), scene->GetRootNode());

  ScenePtr elsewhere = scenes.CreateScene("elsewhere");
  // Parent and child must belong to one scene.
  EXPECT_FALSE(a->AttachNode(elsewhere->CreateNode(CT_NODE)));
}

TEST_F(SceneGraph, NodesCarryNamesLayersActivityAndIdentity) {
  ScenePtr scene = scenes.CreateScene("state");
  NodePtr n = scene->CreateNode(CT_NODE);
  NodePtr m = scene->CreateNode(CT_NODE);
  EXPECT_NE(n->GetObjectID(), m->GetObjectID());
  EXPECT_EQ(n->GetHostScene(), scene);
  EXPECT_EQ(n->GetParent(), scene->GetRootNode());
  n->SetName("hat");
  EXPECT_EQ(n->GetName(), "hat");
  n->SetLayer(MC_MASK_EVERYTHING);
  // The mask for everything has all 64 bits set, so any layer test with a nonzero mask succeeds,
  // such as the editor UI layer below.
  EXPECT_EQ(n->Layer(), ~0ull);
  EXPECT_TRUE(n->isLayer(MC_MASK_EDITOR_UI_LAYER));
  n->SetActive(false);
  n->AttachNode(m);
  // A child's own flag is left alone by its parent. Only the answer for the whole path changes.
  EXPECT_TRUE(m->Active());
  EXPECT_FALSE(m->isActiveHierarchy());
}

TEST_F(SceneGraph, ComponentsAreOnePerTypeAndListedByTypeNumber) {
  ScenePtr scene = scenes.CreateScene("components");
  NodePtr n = scene->CreateNode(CT_NODE);
  ComponentPtr t = n->CreateComponent(CT_TRANSFORM);
  // Asking again for a type the node already has returns the existing component, so callers may
  // use CreateComponent as get-or-create.
  EXPECT_EQ(n->CreateComponent(CT_TRANSFORM), t);
  EXPECT_EQ(n->GetComponent(CT_TRANSFORM), t);
  EXPECT_EQ(n->GetComponent(CT_RENDER), nullptr);
  EXPECT_EQ(n->CreateComponent(CT_NODE), nullptr);  // a node type is no component type
  n->CreateComponent(CT_RENDER);
  value::TablePtr map = n->Components().asTable();
  // The key must be the integer type number. A lookup by type name finds nothing, as shown three
  // lines on.
  EXPECT_EQ(map->rawget(std::int64_t{CT_TRANSFORM}).asHandle(),
            t);  // bundles store components by type number
  EXPECT_TRUE(map->rawget(std::int64_t{CT_RENDER}).isHandle());
  EXPECT_TRUE(map->rawget("TransformComponent").isAbsent());
  EXPECT_EQ(t->GetHostNode(), n);
  EXPECT_TRUE(n->DeleteComponent(CT_TRANSFORM));
  EXPECT_TRUE(value::Value(t).isNil());
  // The second deletion finds nothing to remove and says so.
  EXPECT_FALSE(n->DeleteComponent(CT_TRANSFORM));
}

TEST_F(SceneGraph, TypeRecordsAnswerNamesIdsAndDerivation) {
  ScenePtr scene = scenes.CreateScene("types");
  NodePtr n = scene->CreateNode(CT_TEXT_NODE);
  ComponentPtr render = n->CreateComponent(CT_RENDER);
  EXPECT_EQ(n->GetTypeName(), "TextNode");
  EXPECT_EQ(render->GetTypeName(), "RenderComponent");
  const value::NativeTypeRecord* type = n->RTTI();
  ASSERT_NE(type, nullptr);
  // The id is computed from the type's name, so it can be worked out without the record.
  EXPECT_EQ(type->id(), value::HashCode("TextNode"));
  EXPECT_EQ(n->GetTypeID(), type->id());
  EXPECT_TRUE(type->isType(Node::Type()));
  EXPECT_TRUE(type->isTypeOrDriverType(Node::Type().id()));
  // Derivation holds in one direction: a TextNode is a Node, but a Node is not a TextNode.
  EXPECT_FALSE(Node::Type().isType(TextNode::Type()));
  EXPECT_TRUE(render->RTTI()->isType(IComponent::Type()));
  EXPECT_EQ(runtime::Current().Get<value::ClassTable>().GetRtti("Node"), &Node::Type());
}

TEST_F(SceneGraph, TheRegistryMakesNodesUnderTheirHostAndDeactivatedOnRequest) {
  ScenePtr scene = scenes.CreateScene("registry");
  auto& registry = runtime::Current().Get<value::ClassTable>();
  // The host decides the place: with a scene the new node goes under its root, with a node it
  // becomes that node's child.
  auto node = std::dynamic_pointer_cast<Node>(registry.Newinstance("Node", scene));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetParent(), scene->GetRootNode());
  EXPECT_TRUE(node->Active());
  auto child = std::dynamic_pointer_cast<Node>(registry.NewinstanceDeactive("Node", node));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetParent(), node);
  EXPECT_FALSE(child->Active());
  // For a component type the host node receives it, so the result is the very object the node
  // returns.
  auto transform = registry.Newinstance("TransformComponent", node);
  EXPECT_EQ(transform, node->GetComponent(CT_TRANSFORM));
  // Without a host there is no place for a node, and the result is null.
  EXPECT_EQ(registry.Newinstance("Node", nullptr), nullptr);
}

TEST_F(SceneGraph, MembersIterateInOrderAndAreSetByName) {
  ScenePtr scene = scenes.CreateScene("members");
  NodePtr n = scene->CreateNode(CT_NODE);
  auto& members = runtime::Current().Get<value::ClassTable>();
  std::vector<std::string> names;
  for (const auto* m : members.All(*n)) names.push_back(m->name);
  // The order is compared too, so adding or moving a member of Node changes this list.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Active", "Layer", "PrefabPath", "Components",
                                             "ChildNodes", "Version"}));

  EXPECT_TRUE(members.Set(*n, "Name", value::Value("face")));
  EXPECT_EQ(n->GetName(), "face");
  // Layer masks arrive as the text of their decimal digits (bundles), integers or numbers.
  EXPECT_TRUE(members.Set(*n, "Layer", value::Value("18446744073709551615")));
  EXPECT_EQ(n->Layer(), ~0ull);
  EXPECT_TRUE(members.Set(*n, "Layer", value::Int(4)));
  EXPECT_EQ(n->Layer(), 4u);
  {
    corelib::LogCapture log;
    // Both values are refused: a mask cannot be negative, and a text is no boolean. The checks
    // after the block show that the layer stays 4 and the node stays active.
    members.Set(*n, "Layer", value::Value("-1"));
    members.Set(*n, "Active", value::Value("yes"));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Node.Layer: the value -1 is refused"));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Node.Active"));
  }
  EXPECT_EQ(n->Layer(), 4u);
  EXPECT_TRUE(n->Active());

  ComponentPtr t = n->CreateComponent(CT_TRANSFORM);
  EXPECT_TRUE(members.Set(*t, "LocalPosition", value::Value(maths::vector3(1, 2, 3))));
  EXPECT_EQ(std::static_pointer_cast<TransformComponent>(t)->GetLocalPosition(), maths::vector3(1, 2, 3));
  // A component's own members come before those of its base.
  names.clear();
  for (const auto* m : members.All(*t)) names.push_back(m->name);
  EXPECT_EQ(names.front(), "LocalPosition");
  EXPECT_EQ(names.back(), "Active");
}

TEST_F(SceneGraph, TextNodesTakeTheirFontAsAPathDescription) {
  ScenePtr scene = scenes.CreateScene("text");
  auto text = std::static_pointer_cast<TextNode>(scene->CreateNode(CT_TEXT_NODE));
  corelib::LogCapture log;
  EXPECT_FALSE(text->CreateResource());  // no font yet
  EXPECT_FALSE(text->isResourceReady());
  // The node accepts a path description for its font but not a text buffer.
  EXPECT_FALSE(text->PushMetadata(std::make_shared<StringBufferMetadata>("x")));
  const std::string regular = DefaultFontFile();
  auto font = std::make_shared<PathMetadata>(regular);
  font->SetSceneID(scene->GetStaticID());
  ASSERT_TRUE(text->PushMetadata(font));
  EXPECT_FALSE(text->isResourceReady()) << "described, not yet made";
  EXPECT_TRUE(text->CreateResource());
  EXPECT_TRUE(text->isResourceReady());
  ASSERT_TRUE(text->PushMetadata(
      std::make_shared<PathMetadata>(regular.substr(0, regular.size() - 4) + "-Bold.ttf")));
  EXPECT_FALSE(text->isResourceReady()) << "a new font waits for CreateResource";
  // The first description is given again, so the path and scene id checked below are those of the
  // regular font and not of the bold one.
  ASSERT_TRUE(text->PushMetadata(font));
  EXPECT_TRUE(text->CreateResource());
  EXPECT_EQ(text->FontPath, regular);
  EXPECT_EQ(text->FontSceneID, scene->GetStaticID());
  EXPECT_EQ(text->Size, maths::vector2(50, 50));
  EXPECT_EQ(text->Text, "Text");

  // The SDF node's paths are set by name, as text or as path descriptions.
  auto sdf = std::static_pointer_cast<SDFTextNode>(scene->CreateNode(CT_SDF_TEXT_NODE));
  auto& members = runtime::Current().Get<value::ClassTable>();
  EXPECT_TRUE(members.Set(*sdf, "FontPath", value::Value(std::make_shared<PathMetadata>("a.ttf"))));
  EXPECT_TRUE(members.Set(*sdf, "PicturePath", value::Value("atlas.png")));
  EXPECT_TRUE(members.Set(*sdf, "Size", value::Value(maths::vector2(20, 10))));
  EXPECT_EQ(sdf->FontPath, "a.ttf");
  EXPECT_EQ(sdf->PicturePath, "atlas.png");
  EXPECT_EQ(sdf->Size, maths::vector2(20, 10));
}

TEST_F(SceneGraph, ChildNodesAndComponentsAsBundlesStoreAndAssignThem) {
  ScenePtr scene = scenes.CreateScene("stored");
  auto& members = runtime::Current().Get<value::ClassTable>();
  NodePtr parent = scene->CreateNode(CT_NODE), a = scene->CreateNode(CT_NODE), b = scene->CreateNode(CT_NODE);
  a->SetName("A");
  b->SetName("B");
  // A reader hands the children back as a map from stored key to node.
  auto children = value::Table::Make();
  // B goes into the table before A, and the children are expected in that order, not sorted by
  // key.
  children->rawset("B", value::Value(b));
  children->rawset("A", value::Value(a));
  EXPECT_TRUE(members.Set(*parent, "ChildNodes", value::Value(children)));
  EXPECT_EQ(a->GetParent(), parent);
  EXPECT_EQ(b->GetParent(), parent);
  value::TablePtr listed = members.Get(*parent, "ChildNodes").asTable();
  ASSERT_EQ(listed->length(), 2);
  EXPECT_EQ(listed->rawget(1).asHandle(), b);  // in the order they were attached

  ComponentPtr t = parent->CreateComponent(CT_TRANSFORM);
  // Assigning a node its own components is accepted, as happens when a stored node is read back.
  EXPECT_TRUE(members.Set(*parent, "Components", members.Get(*parent, "Components")));
  EXPECT_TRUE(members.Get(*a, "Components").asTable()->rawget(std::int64_t{CT_TRANSFORM}).isAbsent());
  corelib::LogCapture log;
  // A component belongs to one host. The refusal is logged, and the transform stays with its first
  // node.
  members.Set(*a, "Components", members.Get(*parent, "Components"));  // another node's components
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Node.Components: the value"));
  EXPECT_EQ(t->GetHostNode(), parent);

  // The layout version of a stored node, which no assignment changes.
  EXPECT_EQ(members.Get(*parent, "Version"), value::Int(2));
  EXPECT_FALSE(members.Set(*parent, "Version", value::Int(1)));
  EXPECT_EQ(members.Get(*parent, "Version"), value::Int(2));

  // The scene's own members: its name, its root node (read-only) and its sequence.
  EXPECT_TRUE(members.Set(*scene, "Name", value::Value("Scene")));
  EXPECT_EQ(scene->GetName(), "Scene");
  EXPECT_EQ(members.Get(*scene, "RootNode").asHandle(), scene->GetRootNode());
  EXPECT_FALSE(members.Set(*scene, "RootNode", value::Value(a)));
  EXPECT_EQ(members.Get(*scene, "RootNode").asHandle(), scene->GetRootNode());
  // Given as a number and read back as an integer: 3.0 goes in and Int(3) comes out.
  EXPECT_TRUE(members.Set(*scene, "Sequence", value::Num(3)));
  EXPECT_EQ(scene->GetSequence(), 3);
  EXPECT_EQ(members.Get(*scene, "Sequence"), value::Int(3));
  // The refused text leaves the sequence at 3.
  members.Set(*scene, "Sequence", value::Value("four"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Scene.Sequence: the value four is refused"));
  EXPECT_EQ(scene->GetSequence(), 3);

  parent->SetStaticID("");
  const std::string id = parent->CheckOriginID();
  EXPECT_FALSE(id.empty());
  // The second call returns the id that the first one settled on, so asking repeatedly does not
  // change a node's identity.
  EXPECT_EQ(parent->CheckOriginID(), id);
}

TEST_F(SceneGraph, IntegerMembersTakeWholeNumbersAndRefuseFractions) {
  ScenePtr scene = scenes.CreateScene("whole");
  auto text = std::static_pointer_cast<TextNode>(scene->CreateNode(CT_TEXT_NODE));
  auto& members = runtime::Current().Get<value::ClassTable>();
  // Each case pairs a member name with a function that reads the current value from the C++ side,
  // so the check does not depend on the member table that did the writing.
  const struct {
    value::NativeObject* object;
    const char* member;
    std::function<int()> held;
  } cases[] = {
      {scene.get(), "Sequence", [&] { return scene->GetSequence(); }},
      {text.get(), "FontSize", [&] { return text->FontSize; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_TRUE(members.Set(*c.object, c.member, value::Num(7.0))) << "a whole number given as a double";
    EXPECT_EQ(c.held(), 7);
    corelib::LogCapture log;
    // Must be refused rather than rounded or cut to 2. The log names the member and the value.
    EXPECT_FALSE(members.Set(*c.object, c.member, value::Num(2.5)));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, std::string(c.member) + ": the value 2.5 is refused"));
    // 1e12 is whole but lies above 2147483647, the largest 32-bit integer, so the check for
    // fractions alone would let it through.
    EXPECT_FALSE(members.Set(*c.object, c.member, value::Num(1e12))) << "beyond an integer member's range";
    EXPECT_EQ(c.held(), 7) << "nothing truncated";
  }
}

TEST_F(SceneGraph, StaticIdsAreFreshAndSettable) {
  std::set<std::string> seen;
  // The insertion reports false for an id already in the set, so any repeat among the 2000 fails
  // at once.
  for (int i = 0; i < 2000; ++i)
    EXPECT_TRUE(seen.insert(engine.GetContentManager().GenerateStaticID()).second);
  ScenePtr scene = scenes.CreateScene("ids");
  NodePtr n = scene->CreateNode(CT_NODE);
  EXPECT_FALSE(seen.count(n->GetStaticID()));
  n->SetStaticID("stored-id");
  // Lookup follows the id set later, not the one the node was made with.
  EXPECT_EQ(scene->GetNode("stored-id"), n);
}

}  // namespace
}  // namespace glimmora::tamrixcore
