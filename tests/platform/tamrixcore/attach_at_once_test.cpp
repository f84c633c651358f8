// Moving many nodes under an inactive node at once ends as moving them one by one; whatever one of
// them would refuse, nothing moves and the caller attaches them one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/tamrixcore/light_component.h"

namespace glimmora::tamrixcore {
namespace {

using AttachAtOnce = EngineTest;

std::string Tree(const NodePtr& node) {
  std::string out = node->GetName() + (node->isActiveHierarchy() ? "+" : "-");
  for (const ComponentPtr& c : node->GetComponents()) out += c->isActiveHierarchy() ? "[on]" : "[off]";
  out += "(";
  for (const NodePtr& child : node->GetChildrens()) out += Tree(child) + " ";
  return out + ")";
}

// A scene whose root holds a parent (inactive) and five loose nodes, two of them under a holder, one
// already under the parent, one with a light.
struct Loose {
  ScenePtr scene;
  NodePtr parent;
  std::vector<NodePtr> moving;
};

Loose MakeLoose(SceneManager& scenes) {
  Loose s{scenes.CreateScene("at once"), nullptr, {}};
  s.parent = s.scene->CreateNode(CT_NODE);
  s.parent->SetName("parent");
  s.parent->SetActive(false);
  NodePtr holder = s.scene->CreateNode(CT_NODE);
  holder->SetName("holder");
  for (int i = 0; i < 5; ++i) {
    NodePtr n = s.scene->CreateNode(CT_NODE);
    n->SetName("n" + std::to_string(i));
    s.moving.push_back(n);
  }
  s.moving[4]->CreateComponent(CT_LIGHT);
  holder->AttachNode(s.moving[1]);
  holder->AttachNode(s.moving[3]);
  s.parent->AttachNode(s.moving[2]);
  return s;
}

TEST_F(AttachAtOnce, EndsAsAttachingOneByOne) {
  Loose once = MakeLoose(scenes);
  Loose byOne = MakeLoose(scenes);
  ASSERT_TRUE(once.parent->AttachNodesAtOnce(once.moving));
  for (const NodePtr& n : byOne.moving) {
    if (n->GetParent() != byOne.parent) {
      ASSERT_TRUE(byOne.parent->AttachNode(n));
    }
  }
  EXPECT_EQ(Tree(once.scene->GetRootNode()), Tree(byOne.scene->GetRootNode()));
  for (const NodePtr& n : once.moving) EXPECT_EQ(n->GetParent(), once.parent);
  EXPECT_TRUE(once.parent->AttachNodesAtOnce({})) << "nothing to move";
  // Activated afterwards, both wake alike.
  once.parent->SetActive(true);
  byOne.parent->SetActive(true);
  EXPECT_EQ(Tree(once.scene->GetRootNode()), Tree(byOne.scene->GetRootNode()));
}

TEST_F(AttachAtOnce, WhatOneNodeWouldRefuseMovesNothing) {
  Loose s = MakeLoose(scenes);
  ScenePtr other = scenes.CreateScene("other");
  NodePtr stranger = other->CreateNode(CT_NODE);
  NodePtr released = s.scene->CreateNode(CT_NODE);
  released->Release();
  struct Case {
    const char* what;
    NodePtr odd;
  };
  const Case cases[] = {
      {"a node of another scene", stranger}, {"a released node", released},
      {"the node itself", s.parent},         {"the scene's root node", s.scene->GetRootNode()},
      {"a node twice", s.moving[0]},         {"no node", nullptr},
  };
  const std::string before = Tree(s.scene->GetRootNode());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<NodePtr> nodes = s.moving;
    nodes.push_back(c.odd);
    EXPECT_FALSE(s.parent->AttachNodesAtOnce(nodes));
    EXPECT_EQ(Tree(s.scene->GetRootNode()), before);
  }
  // The node's own ancestor cannot move under it.
  NodePtr top = s.scene->CreateNode(CT_NODE);
  top->AttachNode(s.parent);
  EXPECT_FALSE(s.parent->AttachNodesAtOnce({top}));
  // A node active in the hierarchy wakes what moves under it: the caller attaches one by one.
  NodePtr awake = s.scene->CreateNode(CT_NODE);
  EXPECT_FALSE(awake->AttachNodesAtOnce({s.moving[0]}));
  EXPECT_NE(s.moving[0]->GetParent(), awake);
}

// Nodes that all leave one parent: at the end of its list in the order given, at its end in another
// order, spread through it, or all of it; the parent keeps the others in their order, the new
// parent takes them in the order given, as attaching them one by one does.
TEST_F(AttachAtOnce, NodesLeavingOneParentEndAsAttachingOneByOne) {
  struct Case {
    const char* what;
    std::vector<int> moving;  // positions among the six children of the old parent
  };
  const Case cases[] = {
      {"its last three, in order", {3, 4, 5}},
      {"its last three, reversed", {5, 4, 3}},
      {"one in the middle and two at the end", {4, 1, 5}},
      {"the last one and the first", {5, 0}},
      {"all of them", {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto make = [&](const char* name, NodePtr& parent, std::vector<NodePtr>& moving) {
      ScenePtr scene = scenes.CreateScene(name);
      parent = scene->CreateNode(CT_NODE);
      parent->SetName("parent");
      parent->SetActive(false);
      NodePtr old = scene->CreateNode(CT_NODE);
      old->SetName("old");
      std::vector<NodePtr> children;
      for (int i = 0; i < 6; ++i) {
        children.push_back(scene->CreateNode(CT_NODE));
        children.back()->SetName("c" + std::to_string(i));
        old->AttachNode(children.back());
      }
      for (int at : c.moving) moving.push_back(children[static_cast<std::size_t>(at)]);
      return scene;
    };
    NodePtr onceParent, byOneParent;
    std::vector<NodePtr> once, byOne;
    ScenePtr onceScene = make("at once", onceParent, once);
    ScenePtr byOneScene = make("one by one", byOneParent, byOne);
    ASSERT_TRUE(onceParent->AttachNodesAtOnce(once));
    for (const NodePtr& n : byOne) ASSERT_TRUE(byOneParent->AttachNode(n));
    EXPECT_EQ(Tree(onceScene->GetRootNode()), Tree(byOneScene->GetRootNode()));
    for (const NodePtr& n : once) EXPECT_EQ(n->GetParent(), onceParent);
  }
}

}  // namespace
}  // namespace glimmora::tamrixcore
