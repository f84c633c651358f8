#pragma once
// A blueprint test whose graph sits on a scene node: a scene of its own with the host node `host`, and
// the blueprint `bp` hosted by it (its "Node"). The scene goes, and a running blueprint stops, when the
// test ends.
#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::blueprint::testing {

class SceneHostTest : public BlueprintTest {
 protected:
  void SetUp() override {
    engine::tamrixengine(runtime::Current());
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("host scene");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    bp = BluePrint::Make();
    bp->rawset("Node", value::Value(host));
  }
  void TearDown() override {
    if (bp->isrunning) bp->Stop();
    rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host;
  std::shared_ptr<BluePrint> bp;
};

}  // namespace glimmora::blueprint::testing
