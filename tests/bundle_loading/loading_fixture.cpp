/*
 * Prepares the state that the loading tests share and gives them helpers to write bundle files,
 * build tables and find nodes. SetUp connects the bundle writer to the engine's trees through
 * callbacks, so it has to run before a scene or node is serialised. WriteFile turns an object into
 * bytes and hands them to WriteBytes, which tests also call directly to store broken input.
 */
#include "loading_fixture.h"

#include <fstream>

#include "bundle_loading/install.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/need_pause.h"
#include "bundle_loading/scene_records.h"
#include "core/global_flags.h"
#include "engine/scene/layer_field_writers.h"
#include "runtime/runtime.h"

namespace glimmora::bundle_loading::test {

void Loading::SetUp() {
  engine::RegisterLayerFieldWriters(runtime::Current());
  // Each test's SetUp sets the hook anew, so the calls are counted in the fixture now running.
  SetNeedPause([this] { ++pauses; });
  SceneTreeAccess& trees = system.Trees();
  trees.childNode = [](NativeObject& o, Value& name) {
    auto* node = dynamic_cast<tamrixcore::Node*>(&o);
    // For an object that is not a node the name is left untouched.
    if (!node) return ChildNode::No;
    name = Value(node->GetName());
    return ChildNode::Named;
  };
  trees.rootNodeOf = [](const Value& v) {
    auto scene = v.asHandleOf<tamrixcore::Scene>();
    return scene ? Value(scene->GetRootNode()) : Value();
  };
  trees.children = [](const Value& v) {
    std::vector<Value> out;
    if (auto node = v.asHandleOf<tamrixcore::Node>())
      for (const auto& c : node->GetChildrens()) out.emplace_back(c);
    return out;
  };
}

std::string Loading::WriteFile(const Value& root, const std::string& name, SerializeMode mode) {
  const Value buffer = system.Serialize(root, mode);
  // A failed serialisation is reported here and an empty file is still written, so the caller gets
  // a path either way.
  EXPECT_TRUE(buffer.isString());
  return WriteBytes(buffer.isString() ? *buffer.asString() : std::string(), name);
}

std::string Loading::WriteBytes(const std::string& bytes, const std::string& name) {
  const std::string path = dir / name;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

tamrixcore::NodePtr Child(const tamrixcore::NodePtr& parent, const std::string& name) {
  if (!parent) return nullptr;
  for (const auto& c : parent->GetChildrens())
    if (c->GetName() == name) return c;
  return nullptr;
}

std::size_t SceneCount() {
  return runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes().size();
}

TablePtr Record(std::initializer_list<std::pair<Value, Value>> entries) {
  TablePtr t = Table::Make();
  for (const auto& [k, v] : entries) t->rawset(k, v);
  return t;
}

}  // namespace glimmora::bundle_loading::test
