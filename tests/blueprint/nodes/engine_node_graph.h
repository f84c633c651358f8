#pragma once
// A blueprint on a scene node of a fresh scene, for the tests of the nodes that drive engine
// components: the graph runs its start chain once (RunOnce), or runs and keeps running (Start) while
// the test pushes events or steps the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "engine/layer/tamrixengine.h"
#include "nodes_support/graph_description.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::blueprint::testing {

inline std::string EnginePath(const std::string& folderAndFile) {
  return "bluecore.bluenodes.tamrixengine.componet." + folderAndFile;
}

class EngineNodeGraph : public BlueprintTest {
 protected:
  void SetUp() override {
    engine::tamrixengine(runtime::Current());
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("engine nodes");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    host->SetName("host");
    NewGraph();
    RegisterTraceNode(*rt);
  }
  void TearDown() override {
    if (bp->isrunning) bp->Stop();
    rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }
  void NewGraph() {
    if (bp && bp->isrunning) bp->Stop();
    bp = BluePrint::Make();
    bp->rawset("Node", value::Value(host));
  }
  template <class T>
  std::shared_ptr<T> Component(const tamrixcore::NodePtr& node, tamrixcore::ComponentType type) {
    if (auto found = node->GetComponentAs<T>(type)) return found;
    return std::dynamic_pointer_cast<T>(node->CreateComponent(type));
  }
  // Builds the description, compiles and runs the graph (its start step included).
  BuiltNodes Start(const GraphDescription& d) {
    BuiltNodes nodes = BuildGraph(*bp, d);
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    bp->Start();
    bp->Update(0.016);
    return nodes;
  }
  // The start node's chain runs `first` (and what follows it) once.
  BuiltNodes RunOnce(GraphDescription d, const std::string& first) {
    d.nodes.push_back({"start", "bluecore.bluenodes.event.start"});
    d.links.push_back(Exec("start", 1, first));
    return Start(d);
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host;
  std::shared_ptr<BluePrint> bp;
};

}  // namespace glimmora::blueprint::testing
