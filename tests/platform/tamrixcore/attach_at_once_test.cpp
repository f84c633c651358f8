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

}  // namespace
}  // namespace glimmora::tamrixcore
