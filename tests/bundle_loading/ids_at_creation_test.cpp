// Nodes read from a bundle file in Scene mode are made with their stored ids: no fresh id is drawn for
// them. Every other node (no stored id, an id that is not a text, another mode, a prefab instance)
// still draws one. The ids the nodes end with, and what the load's map of stored ids answers, are the
// same as when the same bytes are loaded from their memory form, duplicates and clashes included.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/scene_records.h"
#include "core/bundle/attribute_map.h"
#include "core/bundle/encoded_bundle.h"
#include "core/prefab/prefab_tool.h"
#include "loading_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/static_id.h"
#include "runtime/runtime.h"

namespace glimmora::bundle_loading::test {
namespace {

using namespace ::glimmora::core::bundle::test;  // the bundle tests' hand-written records

std::uint64_t Counter(const std::string& id) {
  return id.size() == 32 ? std::stoull(id.substr(16), nullptr, 16) : 0;
}

// A node entry of layout version 2 with a name and, when given, a stored id.
std::shared_ptr<FEncoder> NodeEntry(FEncoder& parent, const std::string& name, const char* id = nullptr) {
  auto node = ChildEntry(parent, "Node");
  node->SetFieldString(Value("Name"), name);
  node->SetFieldInt(Value("Version"), 2);
  if (id) node->SetFieldString(Value("__reference_uuid"), id);
  return node;
}

// A scene whose root node ("Root", id "root-id") holds the children `fill` adds to its "ChildNodes".
std::string SceneWith(const std::function<void(FEncoder& children)>& fill) {
  return EncodedBundle(2, [&](FEncoder& data) {
    data.SetTypename("Scene");
    auto root = NodeEntry(data, "Root", "root-id");
    auto children = ChildEntry(*root, "table");
    fill(*children);
    root->SetFieldClass(Value("ChildNodes"), *children);
    data.SetFieldClass(Value("RootNode"), *root);
  });
}

void Add(FEncoder& children, const std::shared_ptr<FEncoder>& child, const std::string& key) {
  children.SetFieldClass(Value(key), *child);
}

struct Loaded {
  std::map<std::string, std::string> ids;  // node name -> static id, over the whole tree
  TablePtr nodemap;                        // the load record's map of stored ids
  std::uint64_t drawn = 0;                 // fresh ids drawn during the load
  tamrixcore::ScenePtr scene;
};

void Collect(const tamrixcore::NodePtr& node, Loaded& out) {
  out.ids[node->GetName()] = node->GetStaticID();
  for (const auto& child : node->GetChildrens()) Collect(child, out);
}

class IdsAtCreation : public Loading {
 protected:
  enum class From { File, MemoryForm };

  Loaded Load(const std::string& bytes, From from, DeserializeMode mode, const Value& into = {}) {
    const std::string path = WriteBytes(bytes, "ids.bundle");
    TablePtr memory = from == From::MemoryForm ? ReadMemoryTable(bytes) : nullptr;
    const std::uint64_t before = Counter(corelib::GenerateStaticID());
    LoadResult result = from == From::File ? loader.DeserializeFromPath(path, mode, into)
                                           : loader.DeserializeFromMemoryTable(memory, mode, into);
    Loaded loaded;
    loaded.drawn = Counter(corelib::GenerateStaticID()) - before - 1;
    EXPECT_TRUE(result.ok());
    loaded.scene = result.scene.asHandleOf<tamrixcore::Scene>();
    if (!loaded.scene) return loaded;
    Collect(loaded.scene->GetRootNode(), loaded);
    if (TablePtr record =
            runtime::Current().Get<BundleLoader>().Records().GetReference(loaded.scene->GetStaticID()))
      loaded.nodemap = NodeMap(Value(record));
    return loaded;
  }

  // The name of the node the map answers for a key, or "-".
  static std::string Found(const Loaded& loaded, const Value& key) {
    auto node = loaded.nodemap ? loaded.nodemap->rawget(key).asHandleOf<tamrixcore::Node>() : nullptr;
    return node ? node->GetName() : "-";
  }

  // Takes a scene the load made away again.
  static void Drop(const Loaded& loaded) {
    if (loaded.scene)
      runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(
          loaded.scene->GetStaticID());
  }
};

// Ids of every form: a text, a text holding "table: ", a number, none; then `more` nodes of text ids.
std::string IdsOfEveryForm(int more = 0) {
  return SceneWith([more](FEncoder& children) {
    Add(children, NodeEntry(children, "text", "text-id"), "text");
    Add(children, NodeEntry(children, "table text", "table: 0x55bb"), "table text");
    auto number = NodeEntry(children, "number");
    number->SetFieldInt(Value("__reference_uuid"), 7);
    Add(children, number, "number");
    Add(children, NodeEntry(children, "none"), "none");
    for (int i = 0; i < more; ++i) {
      const std::string name = "more" + std::to_string(i);
      Add(children, NodeEntry(children, name, (name + "-id").c_str()), name);
    }
  });
}

TEST_F(IdsAtCreation, StoredTextIdsAreTheIdsTheNodesAreMadeWith) {
  const std::string bytes = IdsOfEveryForm();
  Loaded fromFile = Load(bytes, From::File, DeserializeMode::Scene);
  EXPECT_EQ(fromFile.ids["text"], "text-id");
  EXPECT_EQ(fromFile.ids["table text"], "0x55bb");
  EXPECT_EQ(fromFile.ids["number"], "7");
  EXPECT_EQ(fromFile.ids["none"].size(), 32u) << "a node without a stored id draws a fresh one";
  EXPECT_EQ(Found(fromFile, Value("text-id")), "text");
  EXPECT_EQ(Found(fromFile, Value("table: 0x55bb")), "table text") << "the map keeps the id as stored";
  EXPECT_EQ(Found(fromFile, Int(7)), "number");
  Drop(fromFile);

  // The same bytes from the memory form (every node drawing a fresh id first) end the same.
  Loaded fromTable = Load(bytes, From::MemoryForm, DeserializeMode::Scene);
  for (const char* name : {"text", "table text", "number"})
    EXPECT_EQ(fromTable.ids[name], fromFile.ids[name]);
  for (const Value& key : {Value("text-id"), Value("table: 0x55bb"), Int(7)})
    EXPECT_EQ(Found(fromTable, key), Found(fromFile, key));
  Drop(fromTable);
}

TEST_F(IdsAtCreation, NodesOfStoredTextIdsDrawNoFreshIdFromTheFile) {
  // Five more nodes of text ids: the file's load draws no more ids for them, the memory form's one each.
  const std::string few = IdsOfEveryForm(), more = IdsOfEveryForm(5);
  const struct {
    From from;
    std::uint64_t extra;
  } cases[] = {{From::File, 0}, {From::MemoryForm, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from == From::File ? "file" : "memory form");
    Loaded a = Load(few, c.from, DeserializeMode::Scene);
    Drop(a);
    Loaded b = Load(more, c.from, DeserializeMode::Scene);
    EXPECT_EQ(b.ids["more4"], "more4-id");
    EXPECT_EQ(b.drawn, a.drawn + c.extra);
    Drop(b);
  }
  // In Prefab mode the file's load draws one for each of them too.
  Loaded a = Load(few, From::File, DeserializeMode::Prefab);
  Drop(a);
  Loaded b = Load(more, From::File, DeserializeMode::Prefab);
  EXPECT_EQ(b.drawn, a.drawn + 5);
  Drop(b);
}

TEST_F(IdsAtCreation, OutsideSceneModeEveryNodeDrawsAFreshId) {
  const std::string bytes = IdsOfEveryForm();
  for (From from : {From::File, From::MemoryForm}) {
    SCOPED_TRACE(from == From::File ? "file" : "memory form");
    Loaded loaded = Load(bytes, from, DeserializeMode::Prefab);
    for (const char* name : {"text", "table text", "number", "none"}) {
      EXPECT_EQ(loaded.ids[name].size(), 32u) << name << ": " << loaded.ids[name];
      EXPECT_NE(loaded.ids[name], "text-id");
    }
    Drop(loaded);
  }
}

TEST_F(IdsAtCreation, DuplicateAndClashingStoredIdsEndAsFromTheMemoryForm) {
  // "dup" is stored by a parent, its child and a later sibling: each takes it, and the map answers the
  // node whose record was finished last (a parent after its children).
  const std::string bytes = SceneWith([](FEncoder& children) {
    auto parent = NodeEntry(children, "parent", "dup");
    auto grand = ChildEntry(*parent, "table");
    Add(*grand, NodeEntry(*grand, "child", "dup"), "child");
    parent->SetFieldClass(Value("ChildNodes"), *grand);
    Add(children, parent, "parent");
    Add(children, NodeEntry(children, "later", "dup"), "later");
    Add(children, NodeEntry(children, "inner", "dup-inner"), "inner");
    auto outer = NodeEntry(children, "outer", "dup-inner");
    auto below = ChildEntry(*outer, "table");
    Add(*below, NodeEntry(*below, "below", "below-id"), "below");
    outer->SetFieldClass(Value("ChildNodes"), *below);
    Add(children, outer, "outer");
  });
  // A scene that holds a node of the stored id already: the loaded nodes take it all the same.
  tamrixcore::ScenePtr target = NewScene("holder");
  tamrixcore::NodePtr resident = target->CreateNode(tamrixcore::CT_NODE);
  resident->SetName("resident");
  resident->SetStaticID("dup");
  for (const Value& into : {Value(), Value(target)}) {
    SCOPED_TRACE(into.isAbsent() ? "a new scene" : "a scene holding the id");
    Loaded fromFile = Load(bytes, From::File, DeserializeMode::Scene, into);
    Loaded fromTable = Load(bytes, From::MemoryForm, DeserializeMode::Scene, into);
    for (const char* name : {"parent", "child", "later"}) {
      EXPECT_EQ(fromFile.ids[name], "dup") << name;
      EXPECT_EQ(fromTable.ids[name], "dup") << name;
    }
    EXPECT_EQ(fromFile.ids["outer"], "dup-inner");
    EXPECT_EQ(fromFile.ids["below"], "below-id");
    for (const char* key : {"dup", "dup-inner", "below-id"}) {
      EXPECT_EQ(Found(fromFile, Value(key)), Found(fromTable, Value(key))) << key;
    }
    EXPECT_EQ(Found(fromFile, Value("dup")), "later");
    EXPECT_EQ(Found(fromFile, Value("dup-inner")), "outer");
    EXPECT_EQ(resident->GetStaticID(), "dup");
    if (into.isAbsent()) {
      Drop(fromFile);
      Drop(fromTable);
    }
  }
}

TEST_F(IdsAtCreation, APrefabInstanceInABundleDrawsFreshIdsBetweenNodesMadeWithStoredOnes) {
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  files.SetRoot("comm:", dir.path().string());
  // The prefab: "A" with a child "B", written with their own ids.
  tamrixcore::ScenePtr source = NewScene("source");
  tamrixcore::NodePtr a = source->CreateNode(tamrixcore::CT_NODE);
  a->SetName("A");
  tamrixcore::NodePtr b = source->CreateNode(tamrixcore::CT_NODE);
  b->SetName("B");
  a->AttachNode(b);
  WriteFile(Value(a), "box.prefab", SerializeMode::Prefab);

  const auto around = [](bool ids) {
    return SceneWith([ids](FEncoder& children) {
      Add(children, NodeEntry(children, "before", ids ? "before-id" : nullptr), "before");
      auto instance = ChildEntry(children, "PrefabNode");
      instance->SetFieldString(Value(std::string(kPrefabPathKey)), "comm:box.prefab");
      instance->SetFieldString(Value(std::string(kPrefabDiffKey)), "{\n}");
      Add(children, instance, "instance");
      Add(children, NodeEntry(children, "after", ids ? "after-id" : nullptr), "after");
    });
  };
  const std::string bytes = around(true);
  Loaded fromFile = Load(bytes, From::File, DeserializeMode::Scene);
  EXPECT_EQ(fromFile.ids["before"], "before-id");
  EXPECT_EQ(fromFile.ids["after"], "after-id") << "the load is in Scene mode again after the instance";
  ASSERT_TRUE(fromFile.ids.count("A") && fromFile.ids.count("B"));
  for (const char* name : {"A", "B"}) {
    EXPECT_EQ(fromFile.ids[name].size(), 32u) << name;
    EXPECT_NE(fromFile.ids[name], a->GetStaticID());
    EXPECT_NE(fromFile.ids[name], b->GetStaticID());
  }
  EXPECT_NE(fromFile.ids["A"], fromFile.ids["B"]);
  EXPECT_EQ(Found(fromFile, Value(a->GetStaticID())), "A")
      << "the prefab's stored ids still find the instance";
  EXPECT_EQ(Found(fromFile, Value(b->GetStaticID())), "B");
  Drop(fromFile);

  Loaded fromTable = Load(bytes, From::MemoryForm, DeserializeMode::Scene);
  EXPECT_EQ(fromTable.ids["before"], "before-id");
  EXPECT_EQ(fromTable.ids["after"], "after-id");
  EXPECT_NE(fromTable.ids["A"], fromFile.ids["A"]);
  Drop(fromTable);

  // Without stored ids "before" and "after" draw theirs: the instance's nodes drew in both loads.
  Loaded unnamed = Load(around(false), From::File, DeserializeMode::Scene);
  EXPECT_EQ(unnamed.drawn, fromFile.drawn + 2);
  Drop(unnamed);
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
