/*
 * Puts the process-wide engine, loader and bundle system into a known state before each loading
 * test and undoes its hooks afterwards. The tree functions installed in set-up let the bundle
 * system walk engine scenes and nodes, which is what writing a scene to a file relies on. The free
 * helpers look up nodes, count scenes and build tables for the tests.
 */
#include "loading_fixture.h"

#include <fstream>

#include "core/bundle/loading/install.h"
#include "core/bundle/loading/need_pause.h"
#include "core/bundle/loading/scene_records.h"
#include "core/global_flags.h"
#include "engine/scene/layer_field_writers.h"

namespace glimmora::core::bundle::test {

void Loading::SetUp() {
  tamrixcore::Engine::Instance().Reset();
  InstallBundleLoading();
  // A static initializer runs once per process, so the writers are registered once however many
  // tests use the fixture.
  static const bool writers = [] {
    engine::RegisterLayerFieldWriters();
    return true;
  }();
  (void)writers;
  SetFlag(kEditorFlag, Value());
  // The hook holds a pointer to this fixture, so tear-down has to clear it before the fixture is
  // destroyed.
  SetNeedPause([this] { ++pauses; });
  loader.SetFinishNotifier({});
  system.CurrentDeserializeMode = DeserializeMode::Prefab;
  system.CurrentScene = Value();
  // The copy must be taken before the functions below are replaced, or tear-down would put the
  // test's own functions back.
  saved_ = system.Trees();
  SceneTreeAccess& trees = system.Trees();
  trees.isNode = [](const NativePtr& o) { return dynamic_cast<tamrixcore::Node*>(o.get()) != nullptr; };
  trees.onEditorLayer = [](const NativePtr&) { return false; };
  trees.checkOriginID = [](const NativePtr&) {};
  // The cast is unchecked, so this may be called only with an object that isNode accepts.
  trees.name = [](const NativePtr& o) { return Value(static_cast<tamrixcore::Node&>(*o).GetName()); };
  trees.rootNodeOf = [](const Value& v) {
    auto scene = v.asHandleOf<tamrixcore::Scene>();
    return scene ? Value(scene->GetRootNode()) : Value();
  };
  // A value that is not a node gives an empty list.
  trees.children = [](const Value& v) {
    std::vector<Value> out;
    if (auto node = v.asHandleOf<tamrixcore::Node>())
      for (const auto& c : node->GetChildrens()) out.emplace_back(c);
    return out;
  };
}

void Loading::TearDown() {
  SetNeedPause({});
  SetFlag(kEditorFlag, Value());
  UseSceneRecords(nullptr);
  system.Trees() = saved_;
  system.CurrentScene = Value();
  tamrixcore::Engine::Instance().Reset();
}

// If serializing gives no string, the test is marked failed but goes on, and an empty file is
// written.
std::string Loading::WriteFile(const Value& root, const std::string& name, SerializeMode mode) {
  const Value buffer = system.Serialize(root, mode);
  EXPECT_TRUE(buffer.isString());
  return WriteBytes(buffer.isString() ? *buffer.asString() : std::string(), name);
}

std::string Loading::WriteBytes(const std::string& bytes, const std::string& name) {
  const std::string path = dir / name;
  // Binary mode and the explicit length keep line ends and zero bytes as they are.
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
  return tamrixcore::Engine::Instance().GetSceneManager().GetAllScenes().size();
}

TablePtr Record(std::initializer_list<std::pair<Value, Value>> entries) {
  TablePtr t = Table::Make();
  // Entries are set in order, so a repeated key ends with its last value.
  for (const auto& [k, v] : entries) t->rawset(k, v);
  return t;
}

}  // namespace glimmora::core::bundle::test
