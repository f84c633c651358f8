#pragma once
// The fixture of the engine-component node tests: a scene with a host node (its transform made) that
// carries the test's blueprint, the trace nodes, and a run of a described graph from the start node.
#include <memory>
#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "engine/layer/tamrixengine.h"
#include "nodes_support/graph_description.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint::testing {

class EngineNodeFixture : public BlueprintTest {
 protected:
  void SetUp() override {
    engine::tamrixengine(runtime::Current());
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("engine nodes");
    host = NewNode("host");
    bp = BluePrint::Make();
    bp->rawset("Node", value::Value(host));
    RegisterTraceNode(*rt);
  }
  void TearDown() override {
    if (bp->isrunning) bp->Stop();
    rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }
  // A node of the scene with its transform, under `parent` when given.
  tamrixcore::NodePtr NewNode(const std::string& name, const tamrixcore::NodePtr& parent = nullptr) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    if (parent) parent->AttachNode(node);
    return node;
  }
  template <class T>
  std::shared_ptr<T> Add(const tamrixcore::NodePtr& node, tamrixcore::ComponentType type) {
    return std::dynamic_pointer_cast<T>(node->CreateComponent(type));
  }
  // The host's blueprint component holding the test's blueprint under `key`.
  void HoldBlueprintOnHost(std::string_view key) {
    Add<tamrixcore::BlueprintComponent>(host, tamrixcore::CT_BLUEPRINT)->AddInstance(key, value::Value(bp));
  }
  // Builds the graph and compiles and starts the blueprint; the start node runs `first` (when given).
  BuiltNodes Start(GraphDescription d, const std::string& first = {}, BuiltNodes present = {}) {
    if (!first.empty()) {
      d.nodes.push_back({"start", "bluecore.bluenodes.event.start"});
      d.links.push_back(Exec("start", 1, first));
    }
    BuiltNodes nodes = BuildGraph(*bp, d, std::move(present));
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode());
    bp->Run();
    bp->Start();
    return nodes;
  }
  BuiltNodes RunOnce(GraphDescription d, const std::string& first, BuiltNodes present = {}) {
    BuiltNodes nodes = Start(std::move(d), first, std::move(present));
    bp->Update(0.016);
    return nodes;
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host;
  std::shared_ptr<BluePrint> bp;
};

}  // namespace glimmora::blueprint::testing
