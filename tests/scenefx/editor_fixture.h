#pragma once
// Editor scenes over objects built in the default scene as a bundle reader leaves them: nodes under
// the default scene's root with cameras (sequence culling off, as editor bundles have them), renders
// and counting behaviours, handed over as the reader's object list. The render queue runs as the
// camera entry starts it (Output on, drawing into a host target).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "package_fixture.h"
#include "platform/tamrixcore/render_component.h"
#include "scenefx/editor_scene.h"
#include "value/table.h"

namespace glimmora::scenefx::testing {

// Counts its updates and late updates; answers SetBeautyStrength with `beautyAnswer` when that field
// is set, and records RecursiveNode calls when it has an alphaTable (a stand-in opacity group).
class Counter : public core::OrvelBehavior {
 public:
  static const value::ClassPtr& Class();
  int updates = 0, lateUpdates = 0;

 protected:
  void _OnUpdate(double) override { ++updates; }
  void _OnLateUpdate(double) override { ++lateUpdates; }
  void _OnAwake() override {}
  void _OnStart() override {}
};

class EditorSceneTest : public PackageTest {
 protected:
  EditorSceneTest();

  // A node under the parent (the default scene's root when none).
  tamrixcore::NodePtr Node(const std::string& name, const tamrixcore::NodePtr& parent = nullptr);
  // A node with an active camera of that sequence.
  tamrixcore::CameraPtr Camera(const std::string& name, int sequence,
                               const tamrixcore::NodePtr& parent = nullptr);
  // A node with a built quad render (flat colour).
  std::shared_ptr<tamrixcore::RenderComponent> Render(const std::string& name,
                                                      const tamrixcore::NodePtr& parent = nullptr);
  // A behaviour instance on the node's script component.
  std::shared_ptr<Counter> AddCounter(const tamrixcore::NodePtr& node, const std::string& key = "counter");
  // The reader's list: each object as given.
  static value::TablePtr Objects(std::initializer_list<value::Value> objects);
  static value::TablePtr Objects(std::initializer_list<tamrixcore::NodePtr> nodes);
  EditorScenePtr MakeScene(const std::string& layer = "Sticker", int resourceType = 3);
  // Nodes of the default scene whose name starts with the prefix.
  int NodesNamed(const std::string& prefix) const;

  tamrixcore::ScenePtr defaultScene;
};

}  // namespace glimmora::scenefx::testing
