#pragma once
// Tests of event nodes over engine components: a scene of the test's runtime with one host node (the
// blueprint's host, which carries the components listened to), a blueprint on it, the trace nodes,
// and the trace lines of the log.
#include <memory>
#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "engine/layer/tamrixengine.h"
#include "nodes_support/graph_description.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::blueprint::testing {

class ComponentEventTest : public BlueprintTest {
 protected:
  void SetUp() override {
    engine::tamrixengine(runtime::Current());
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("component events");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    NewBlueprint();
    RegisterTraceNode(*rt);
  }
  void TearDown() override {
    if (bp->isrunning) bp->Stop();
    rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }
  // A fresh blueprint on the host (the one before stopped when it runs).
  void NewBlueprint() {
    if (bp && bp->isrunning) bp->Stop();
    bp = BluePrint::Make();
    bp->rawset("Node", value::Value(host));
  }
  std::vector<std::string> Traces() { return TakeTraceLines(log); }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host;
  std::shared_ptr<BluePrint> bp;
};

}  // namespace glimmora::blueprint::testing
