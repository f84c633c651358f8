// A bundle file is read where it lies; the same bytes decoded into the memory form and loaded from
// that table make the same tree, resolve the same references and log the same lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bundle_loading/loading_names.h"
#include "core/bundle/attribute_map.h"
#include "core/bundle/encoded_bundle.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "loading_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "test_classes.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading::test {
namespace {

using namespace ::glimmora::core::bundle::test;  // the bundle tests' hand-written records

std::string Brief(const Value& value, int depth);

std::string Fields(const Table& table, int depth) {
  std::string out;
  for (const auto& [key, value] : table) {
    // Prefab-mode loads give fresh ids, one per load.
    if (key != Value("_staticID")) out += ToText(key) + ":" + Brief(value, depth) + " ";
  }
  return out;
}

std::string Brief(const Value& value, int depth) {
  if (auto node = value.asHandleOf<tamrixcore::Node>()) return "->" + node->GetName();
  if (const Table* table = value.tablePointer())
    return depth > 3 ? std::string("{...}") : "{" + Fields(*table, depth + 1) + "}";
  return ToText(value);
}

std::string Describe(const tamrixcore::NodePtr& node) {
  std::string out = node->GetName() + (node->Active() ? "+" : "-") + std::to_string(node->Layer());
  for (const auto& component : node->GetComponents()) {
    out += " [" + component->GetTypeName();
    if (auto light = std::dynamic_pointer_cast<tamrixcore::LightComponent>(component))
      out += " " + std::to_string(light->GetIntensity());
    if (auto script = std::dynamic_pointer_cast<tamrixcore::ScriptComponent>(component))
      out += " " + Fields(*script->Instances(), 0);
    out += "]";
  }
  out += " (";
  for (const auto& child : node->GetChildrens()) out += Describe(child) + ", ";
  return out + ")";
}

struct Outcome {
  bool ok = false;
  std::string tree;
  std::vector<std::string> nodes;
  std::vector<std::string> log;
};

class InPlaceLoad : public Loading {
 protected:
  // Loads through `load`, describes what it made and takes a scene it made away again.
  Outcome Run(const std::function<LoadResult()>& load, const std::string& path,
              const std::function<std::string(const tamrixcore::NodePtr&)>& describe = Describe) {
    corelib::LogCapture capture;
    const std::size_t scenesBefore = SceneCount();
    LoadResult result = load();
    Outcome outcome;
    outcome.ok = result.ok();
    for (const auto& line : capture.Lines()) {
      std::string text = line.text;
      if (auto at = text.find(path); at != std::string::npos) text.replace(at, path.size(), "a memory table");
      outcome.log.push_back(std::to_string(static_cast<int>(line.level)) + " " + text);
    }
    if (!result.ok()) return outcome;
    auto scene = result.scene.asHandleOf<tamrixcore::Scene>();
    outcome.tree = scene->GetName() + ": " + describe(scene->GetRootNode());
    for (std::int64_t i = 1; i <= result.nodes->length(); ++i) {
      auto node = result.nodes->at(i).asHandleOf<tamrixcore::Node>();
      outcome.nodes.push_back(node ? node->GetName() : ToText(result.nodes->at(i)));
    }
    if (SceneCount() > scenesBefore)
      runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
    return outcome;
  }

  // Loads the bytes both ways and answers the tree that the in-place load made.
  std::string ExpectSameLoads(
      const std::string& bytes, DeserializeMode mode, bool intoScene,
      const std::function<std::string(const tamrixcore::NodePtr&)>& describe = Describe) {
    const std::string path = WriteBytes(bytes, "bundle.bin");
    tamrixcore::ScenePtr target = intoScene ? NewScene("target") : nullptr;
    const Value given = target ? Value(target) : Value();
    Outcome inPlace = Run([&] { return loader.DeserializeFromPath(path, mode, given); }, path, describe);
    if (target) target = NewScene("target");
    const Value again = target ? Value(target) : Value();
    TablePtr memory = ReadMemoryTable(bytes);
    Outcome fromTable =
        Run([&] { return loader.DeserializeFromMemoryTable(memory, mode, again); }, path, describe);
    EXPECT_EQ(inPlace.ok, fromTable.ok);
    EXPECT_EQ(inPlace.tree, fromTable.tree);
    EXPECT_EQ(inPlace.nodes, fromTable.nodes);
    // A buffer that does not read fails at the file or at its decode, each with its own message.
    if (inPlace.ok) {
      EXPECT_EQ(inPlace.log, fromTable.log);
    }
    return inPlace.tree;
  }
};

// An engine scene: a lit root, nested nodes with masks, behaviours that refer forward and back.
std::string WrittenScene() {
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("original");
  scene->SetSequence(3);
  tamrixcore::NodePtr root = scene->GetRootNode();
  root->SetName("World");
  root->SetLayer(4);
  root->CreateComponent(tamrixcore::CT_LIGHT);
  root->GetComponentAs<tamrixcore::LightComponent>(tamrixcore::CT_LIGHT)->SetIntensity(2.5f);
  std::vector<tamrixcore::NodePtr> nodes;
  for (const char* name : {"A", "B", "C", "D"}) {
    nodes.push_back(scene->CreateNode(tamrixcore::CT_NODE));
    nodes.back()->SetName(name);
  }
  nodes[0]->SetLayer(std::uint64_t{1} << 63);
  nodes[0]->AttachNode(nodes[1]);
  nodes[1]->AttachNode(nodes[2]);
  nodes[2]->SetActive(false);
  const std::pair<int, int> refers[] = {{0, 2}, {2, 0}, {3, 3}};
  for (auto [from, to] : refers) {
    auto script = std::static_pointer_cast<tamrixcore::ScriptComponent>(
        nodes[from]->CreateComponent(tamrixcore::CT_SCRIPT));
    TablePtr behaviour = Construct(BehaviourClass());
    SetStaticID(*behaviour, Value("behaviour-" + std::to_string(from)));
    SetScriptValue(Value(behaviour), "speed", Num(from + 0.5));
    SetScriptValue(Value(behaviour), "label", Value(std::to_string(from)));
    SetScriptValue(Value(behaviour), "target", Value(nodes[to]));
    script->AddInstance("scrs:behaviours/mover", Value(behaviour));
  }
  const Value bytes = runtime::Current().Get<BundleSystem>().Serialize(Value(scene), SerializeMode::Scene);
  engine.GetSceneManager().DeleteSceneById(scene->GetStaticID());
  return bytes.isString() ? *bytes.asString() : std::string();
}

std::shared_ptr<FEncoder> Entry(FEncoder& parent, std::string_view typeName) {
  return ChildEntry(parent, typeName);
}

std::string Encoded(std::int64_t version, const FillEntry& fill) {
  return EncodedBundle(version, fill);
}

// A node entry of layout version 2 with a name, stored twice when `again` is given.
std::shared_ptr<FEncoder> NodeEntry(FEncoder& parent, const std::string& name, const char* again = nullptr) {
  auto node = Entry(parent, "Node");
  node->SetFieldString(Value("Name"), name);
  node->SetFieldInt(Value("Version"), 2);
  if (again) node->SetFieldString(Value("Name"), again);
  return node;
}

// A scene whose root node holds children under text, number-like and number keys.
std::string HandEncodedScene() {
  return Encoded(2, [](FEncoder& data) {
    data.SetTypename("Scene");
    auto root = Entry(data, "Node");
    root->SetFieldString(Value("Name"), "Root");
    root->SetFieldString(Value("Layer"), "6");
    auto children = Entry(*root, "table");
    auto first = NodeEntry(*children, "first", "renamed");
    auto grand = Entry(*first, "table");
    grand->SetFieldClass(Int(2), *NodeEntry(*grand, "two"));
    grand->SetFieldClass(Int(1), *NodeEntry(*grand, "one"));
    grand->SetFieldClass(Value("3"), *NodeEntry(*grand, "three"));
    first->SetFieldClass(Value("ChildNodes"), *grand);
    children->SetFieldClass(Value("first"), *first);
    children->SetFieldClass(Value("second"), *NodeEntry(*children, "second"));
    root->SetFieldClass(Value("ChildNodes"), *children);
    data.SetFieldClass(Value("RootNode"), *root);
  });
}

// The older layout: an "Actor" whose children lie in the scene being loaded.
std::string Version1Actor() {
  return Encoded(1, [](FEncoder& data) {
    data.SetTypename("Actor");
    data.SetFieldString(Value("Name"), "old world");
    auto children = Entry(data, "table");
    auto node = Entry(*children, "Node");
    node->SetFieldString(Value("Name"), "old child");
    children->SetFieldClass(Value("old child"), *node);
    data.SetFieldClass(Value("ChildNodes"), *children);
  });
}

// Node records of the shapes that the file's own node reader hands on to the readers of any record
// (another type name stored again, another layout, keys stored twice or as numbers, children that
// are references or plain values, component maps under a list key), beside the shapes it reads itself.
std::string NodeRecordsOfEveryShape() {
  return Encoded(2, [](FEncoder& data) {
    data.SetTypename("Scene");
    auto root = Entry(data, "Node");
    root->SetFieldString(Value("Name"), "Root");
    auto children = Entry(*root, "table");
    // Read in place: an empty component map, a light, a layer stored as a number, a stored id.
    auto plain = NodeEntry(*children, "plain");
    plain->SetFieldString(Value("__reference_uuid"), "plain-id");
    plain->SetFieldInt(Value("Layer"), 12);
    plain->SetFieldBool(Value("Active"), false);
    plain->SetFieldClass(Value("Components"), *Entry(*plain, "table"));
    auto lights = Entry(*plain, "table");
    auto light = Entry(*lights, "LightComponent");
    light->SetFieldDouble(Value("Intensity"), 3.5);
    lights->SetFieldClass(Int(103), *light);
    auto lit = NodeEntry(*children, "lit");
    lit->SetFieldClass(Value("Components"), *lights);
    plain->SetFieldClass(Value("ChildNodes"), *Entry(*plain, "table"));
    children->SetFieldClass(Value("plain"), *plain);
    children->SetFieldClass(Value("lit"), *lit);
    // Handed on: the type name stored again, a layout stored as text, a component map under key 1.
    auto retyped = NodeEntry(*children, "retyped");
    retyped->SetFieldString(Value("__typename"), "table");
    children->SetFieldClass(Value("retyped"), *retyped);
    auto textVersion = Entry(*children, "Node");
    textVersion->SetFieldString(Value("Name"), "text version");
    textVersion->SetFieldString(Value("Version"), "2");
    children->SetFieldClass(Value("text version"), *textVersion);
    auto listed = NodeEntry(*children, "listed");
    auto listedComponents = Entry(*listed, "table");
    auto listedLight = Entry(*listedComponents, "LightComponent");
    listedLight->SetFieldDouble(Value("Intensity"), 1.5);
    listedComponents->SetFieldClass(Int(1), *listedLight);
    listed->SetFieldClass(Value("Components"), *listedComponents);
    children->SetFieldClass(Value("listed"), *listed);
    // Children beside nodes: a reference to the first node, a plain value.
    children->SetFieldReference(Value("pointer"), "plain-id");
    children->SetFieldString(Value("note"), "not a node");
    // A child key stored twice: the later record is the child.
    auto twin = Entry(*root, "table");
    twin->SetFieldClass(Value("twin"), *NodeEntry(*twin, "first twin"));
    twin->SetFieldClass(Value("twin"), *NodeEntry(*twin, "second twin"));
    auto holder = NodeEntry(*children, "holder");
    holder->SetFieldClass(Value("ChildNodes"), *twin);
    children->SetFieldClass(Value("holder"), *holder);
    root->SetFieldClass(Value("ChildNodes"), *children);
    data.SetFieldClass(Value("RootNode"), *root);
  });
}

TEST_F(InPlaceLoad, NodeRecordsOfEveryShapeLoadAsFromTheirMemoryForm) {
  const std::string bytes = NodeRecordsOfEveryShape();
  for (DeserializeMode mode : {DeserializeMode::Scene, DeserializeMode::Prefab}) {
    for (bool intoScene : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (intoScene ? " into a scene" : ""));
      const std::string tree = ExpectSameLoads(bytes, mode, intoScene);
      EXPECT_NE(tree.find("plain-12"), std::string::npos) << tree;
      EXPECT_NE(tree.find("lit+"), std::string::npos) << tree;
      EXPECT_NE(tree.find("[LightComponent 3.5"), std::string::npos) << tree;
      EXPECT_NE(tree.find("second twin"), std::string::npos) << tree;
      EXPECT_EQ(tree.find("first twin"), std::string::npos) << tree;
    }
  }
}

TEST_F(InPlaceLoad, BundlesLoadFromTheFileAsFromTheirMemoryForm) {
  const std::string written = WrittenScene();
  ASSERT_FALSE(written.empty());
  struct Case {
    const char* name;
    std::string bytes;
    DeserializeMode mode;
    bool intoScene;
    const char* holds;  // a part of the tree made (none: nothing loads)
  };
  const Case cases[] = {
      {"written scene, Scene mode", written, DeserializeMode::Scene, false, "target:->A"},
      {"written scene, Prefab mode", written, DeserializeMode::Prefab, false, "C-1"},
      {"written scene into a given scene", written, DeserializeMode::Scene, true, "World+4 [LightComponent"},
      {"number keys and names stored twice", HandEncodedScene(), DeserializeMode::Scene, false,
       "Root-6 (renamed+1 (one+1 (), two+1 (), three+1 (), ), second+1 (), )"},
      {"layout version 1", Version1Actor(), DeserializeMode::Prefab, false, "old world"},
      {"truncated", written.substr(0, written.size() - 9), DeserializeMode::Scene, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tree = ExpectSameLoads(c.bytes, c.mode, c.intoScene);
    if (c.holds) {
      EXPECT_NE(tree.find(c.holds), std::string::npos) << tree;
    } else {
      EXPECT_EQ(tree, "");
    }
  }
}

}  // namespace
}  // namespace glimmora::bundle_loading::test

namespace glimmora::bundle_loading::test {
namespace {

// Each node with its flag, layer and every member of its lights; in Scene mode the ids the lights stored.
std::string DescribeLit(const tamrixcore::NodePtr& node, bool ids) {
  std::string out = node->GetName() + (node->Active() ? "+" : "-") + std::to_string(node->Layer());
  for (const auto& component : node->GetComponents()) {
    out += " [" + component->GetTypeName();
    if (auto light = std::dynamic_pointer_cast<tamrixcore::LightComponent>(component)) {
      const maths::vector3 c = light->GetColor();
      out += " type " + std::to_string(static_cast<int>(light->GetLightType())) + " i " +
             std::to_string(light->GetIntensity()) + " r " + std::to_string(light->GetRange()) + " a " +
             std::to_string(light->GetLightAngle()) + " c " + std::to_string(c.x) + "," +
             std::to_string(c.y) + "," + std::to_string(c.z) + (light->Active() ? " on" : " off") +
             (light->IsOverrideShadowSetting ? " own shadow" : "");
      // Stored ids only: a light without one takes a fresh id at each load.
      if (ids && light->GetStaticID().rfind("light-", 0) == 0) out += " id " + light->GetStaticID();
    }
    out += "]";
  }
  out += " (";
  for (const auto& child : node->GetChildrens()) out += DescribeLit(child, ids) + ", ";
  return out + ")";
}

std::shared_ptr<FEncoder> ColourEntry(FEncoder& parent, double x, double y, double z) {
  auto colour = ChildEntry(parent, "vector3");
  colour->SetFieldDouble(Value("x"), x);
  colour->SetFieldDouble(Value("y"), y);
  colour->SetFieldDouble(Value("z"), z);
  return colour;
}

// Light records of one subtree in the shapes a writer and a hand may give them (all members, the
// same keys in another order, a few keys, a key stored twice, members of the wrong kind, an unknown
// key, beside a camera), and node records whose flag and layer are stored in every form.
std::string LitNodesOfEveryShape() {
  return EncodedBundle(2, [](FEncoder& data) {
    data.SetTypename("Scene");
    auto root = ChildEntry(data, "Node");
    root->SetFieldString(Value("Name"), "Root");
    auto children = ChildEntry(*root, "table");
    const auto lit = [&](const std::string& name, const std::function<void(FEncoder&)>& fill) {
      auto node = ChildEntry(*children, "Node");
      node->SetFieldString(Value("Name"), name);
      node->SetFieldInt(Value("Version"), 2);
      auto components = ChildEntry(*node, "table");
      auto light = ChildEntry(*components, "LightComponent");
      fill(*light);
      components->SetFieldClass(Int(tamrixcore::CT_LIGHT), *light);
      if (name == "beside a camera") {
        auto camera = ChildEntry(*components, "CameraComponent");
        camera->SetFieldBool(Value("Active"), false);
        components->SetFieldClass(Int(tamrixcore::CT_CAMERA), *camera);
      }
      node->SetFieldClass(Value("Components"), *components);
      children->SetFieldClass(Value(name), *node);
    };
    lit("every member", [](FEncoder& light) {
      light.SetFieldString(Value("__reference_uuid"), "light-every");
      light.SetFieldDouble(Value("LightType"), 2);
      light.SetFieldBool(Value("IsOverrideShadowSetting"), true);
      light.SetFieldClass(Value("Color"), *ColourEntry(light, 0.25, 0.5, 1));
      light.SetFieldDouble(Value("Intensity"), 4);
      light.SetFieldDouble(Value("Range"), 7);
      light.SetFieldDouble(Value("LightAngle"), 30);
      light.SetFieldBool(Value("Active"), false);
    });
    lit("reordered", [](FEncoder& light) {
      light.SetFieldBool(Value("Active"), true);
      light.SetFieldDouble(Value("Range"), 2);
      light.SetFieldClass(Value("Color"), *ColourEntry(light, 1, 0, 0));
      light.SetFieldDouble(Value("Intensity"), 9);
      light.SetFieldString(Value("__reference_uuid"), "light-reordered");
      light.SetFieldDouble(Value("LightType"), 1);
    });
    lit("few keys", [](FEncoder& light) { light.SetFieldDouble(Value("Range"), 3); });
    lit("stored twice", [](FEncoder& light) {
      light.SetFieldDouble(Value("Intensity"), 1);
      light.SetFieldString(Value("__reference_uuid"), "first id");
      light.SetFieldDouble(Value("Intensity"), 6);
      light.SetFieldString(Value("__reference_uuid"), "light-twice");
    });
    lit("wrong kinds", [](FEncoder& light) {
      light.SetFieldString(Value("Intensity"), "bright");
      light.SetFieldDouble(Value("Color"), 0.5);
      light.SetFieldString(Value("Active"), "yes");
      light.SetFieldDouble(Value("Unknown"), 1);
    });
    lit("beside a camera", [](FEncoder& light) { light.SetFieldDouble(Value("Intensity"), 2); });
    // Flags and layers: as a writer stores them, the largest mask, texts that are no mask, a number.
    const std::pair<const char*, std::function<void(FEncoder&)>> flagged[] = {
        {"largest", [](FEncoder& n) { n.SetFieldString(Value("Layer"), "18446744073709551615"); }},
        {"too large", [](FEncoder& n) { n.SetFieldString(Value("Layer"), "18446744073709551616"); }},
        {"not a mask", [](FEncoder& n) { n.SetFieldString(Value("Layer"), "12x"); }},
        {"empty mask", [](FEncoder& n) { n.SetFieldString(Value("Layer"), ""); }},
        {"mask twice",
         [](FEncoder& n) {
           n.SetFieldString(Value("Layer"), "3");
           n.SetFieldString(Value("Layer"), "5");
         }},
        {"number mask", [](FEncoder& n) { n.SetFieldDouble(Value("Layer"), 40); }},
        {"off", [](FEncoder& n) { n.SetFieldBool(Value("Active"), false); }},
        {"flag as a number", [](FEncoder& n) { n.SetFieldDouble(Value("Active"), 0); }},
        {"flag as a text", [](FEncoder& n) { n.SetFieldString(Value("Active"), "false"); }},
    };
    for (const auto& [name, fill] : flagged) {
      auto node = ChildEntry(*children, "Node");
      node->SetFieldString(Value("Name"), name);
      node->SetFieldInt(Value("Version"), 2);
      fill(*node);
      children->SetFieldClass(Value(name), *node);
    }
    root->SetFieldClass(Value("ChildNodes"), *children);
    data.SetFieldClass(Value("RootNode"), *root);
  });
}

TEST_F(InPlaceLoad, LightRecordsAndNodeFlagsLoadAsFromTheirMemoryForm) {
  const std::string bytes = LitNodesOfEveryShape();
  for (DeserializeMode mode : {DeserializeMode::Scene, DeserializeMode::Prefab}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const bool ids = mode == DeserializeMode::Scene;
    const std::string tree = ExpectSameLoads(
        bytes, mode, false, [ids](const tamrixcore::NodePtr& n) { return DescribeLit(n, ids); });
    const char* holds[] = {
        "every member+1 [LightComponent type 2 i 4.000000 r 7.000000 a 30.000000 c "
        "0.250000,0.500000,1.000000 "
        "off own shadow",
        "reordered+1 [LightComponent type 1 i 9.000000 r 2.000000",
        "c 1.000000,0.000000,0.000000 on",
        "few keys+1 [LightComponent type 1 i 1.000000 r 3.000000",
        "stored twice+1 [LightComponent type 1 i 6.000000",
        "wrong kinds+1 [LightComponent type 1 i 1.000000 r 10.000000 a 45.000000 c "
        "1.000000,1.000000,1.000000 on",
        "beside a camera+1 [LightComponent type 1 i 2.000000",
        "largest+18446744073709551615 (",
        "too large+1 (",
        "not a mask+1 (",
        "empty mask+1 (",
        "mask twice+5 (",
        "number mask+40 (",
        "off-1 (",
        "flag as a number+1 (",
        "flag as a text+1 (",
    };
    for (const char* part : holds) EXPECT_NE(tree.find(part), std::string::npos) << part << "\n" << tree;
    if (ids) {
      EXPECT_NE(tree.find("own shadow id light-every"), std::string::npos) << tree;
      EXPECT_NE(tree.find("id light-reordered"), std::string::npos) << tree;
      EXPECT_NE(tree.find("id light-twice"), std::string::npos) << tree;
    }
  }
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
