#pragma once
// HairColorRender: one named child render of the hair colour behaviour's node ("render_kuai",
// "render_base"), so that the behaviour can show it, hide it and set its parameters. The child keeps
// the material it was authored with.
//
// A node without a child of the name leaves the wrapper uninitialised: every operation then does
// nothing (GetResourceType answers nothing), and the behaviour draws with the other child alone.
//
//   SetShow(isshow)       initialised, only on a change: the render's show property set or erased.
//   SetParameter(k, v)    a missing key or value: LOG "[HairColorRender] SetParameter nil " + key.
//   Destroy()             deletes the child from the scene, unless it is gone already (deleting the
//                         parent deletes its children).
#include <optional>
#include <string>
#include <string_view>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "value/value.h"

namespace glimmora::beauty {

class HairColorRender {
 public:
  // `material_path` is the material the child is to carry; it is not applied.
  HairColorRender(const tamrixcore::ScenePtr& scene, const tamrixcore::NodePtr& Node, std::string_view name,
                  const std::string& material_path);

  void SetShow(bool isshow);
  void SetParameter(std::string_view key, const std::optional<value::Value>& value);
  void SetRenderOrder(int order);
  void Destroy();
  void SetResourceType(int resType);
  std::optional<int> GetResourceType() const;

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr node;
  tamrixcore::RenderPtr render;
  bool isshow = false;
  bool initialized = false;
};

}  // namespace glimmora::beauty
