// Readers of engine objects with an order of their own or older records: particle components,
// emitters and distributions, morphers, head tracking, older materials and scene-made nodes.
#include <gtest/gtest.h>

#include "bundle_loading/deserialization.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loading_names.h"
#include "loading_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/head_track_component.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/particle_component.h"
#include "testing/runtime_per_test.h"
#include "value/native_members.h"

namespace glimmora::bundle_loading::test {
namespace {

using tamrixcore::ColorDistribution;
using tamrixcore::ParticleComponent;
using tamrixcore::ParticleDistribution;

// Builds a stored record: the given entries plus the "__typename" key that names the type to read.
// Calls nest, so members that are records themselves are written the same way. The name is set
// last and would replace an entry with the same key.
Value Typed(const char* type, std::initializer_list<std::pair<Value, Value>> entries) {
  TablePtr t = Record(entries);
  t->rawset("__typename", Value(type));
  return Value(t);
}

// Fixture that reads single records without a bundle around them. The node list and the load
// record live as long as the test, so several reads act like parts of one load.
class EngineReaders : public Loading {
 protected:
  void SetUp() override {
    Loading::SetUp();
    scene = NewScene("engine readers");
    // Names the scene being loaded. The head tracking tests depend on it, because the camera they
    // read becomes the main camera of this scene.
    system.CurrentScene = Value(scene);
    node = scene->CreateNode(tamrixcore::CT_NODE);
  }
  // Reads one record with the fixture's shared node list and load record. With cls absent the
  // reader has to make the object itself; with cls given it fills that object and returns it. The
  // host serves both as the owner and as the last argument of ReadRecord.
  Value Read(const Value& record, const Value& host, const Value& cls = {}) {
    return ReadRecord(record, host, cls, {}, Value(nodes), Value(info), host);
  }
  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr node;
  TablePtr nodes = Table::Make();
  TablePtr info = MakeLoadRecord();
};

TEST_F(EngineReaders, AParticleComponentIsMadeWithItsEvolversAndBuiltOnce) {
  // Whole-number keys name evolver kinds, also as text; "__typename" is none.
  const Value evolvers =
      Typed("table",
            {{Int(3), Typed("table", {})}, {Int(1), Typed("table", {})}, {Value("2"), Typed("table", {})}});
  // An absent version must end as 1 and a stored 2 must stay 2, so the two rows separate the
  // fallback from the stored value.
  const struct {
    Value storedVersion;
    int expected;
  } cases[] = {{Value(), 1}, {Num(2), 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // Each pass needs a node of its own, since the component is created on the host and then
    // looked up there by its type.
    tamrixcore::NodePtr host = scene->CreateNode(tamrixcore::CT_NODE);
    Value record =
        Typed("ParticleComponent", {{Value("AutoPlay"), Bool(true)}, {Value("ParticleEvolvers"), evolvers}});
    if (!c.storedVersion.isAbsent()) record.asTable()->rawset("PaticleVersion", c.storedVersion);
    auto particle = Read(record, Value(host)).asHandleOf<ParticleComponent>();
    ASSERT_TRUE(particle);
    EXPECT_EQ(host->GetComponent(tamrixcore::CT_PARTICLE), particle);
    EXPECT_EQ(particle->PaticleVersion, c.expected) << "a record without PaticleVersion is version 1";
    EXPECT_TRUE(particle->AutoPlay);
    std::vector<int> kinds = particle->Evolvers();
    // The order in which evolvers are added is not part of the rule, so the kinds are sorted
    // before comparing. The keys 3, 1 and "2" give 1, 2, 3.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3}));
    // Three evolvers were added and a member was set, yet the resources are built a single time. A
    // build for each evolver would give a higher count.
    EXPECT_EQ(particle->ResourceBuilds(), 1);
  }
  // A component that exists already is filled; a record without evolvers adds none.
  auto held = std::static_pointer_cast<ParticleComponent>(node->CreateComponent(tamrixcore::CT_PARTICLE));
  EXPECT_EQ(Read(Typed("ParticleComponent", {}), Value(node), Value(held)), Value(held));
  EXPECT_TRUE(held->Evolvers().empty());
  EXPECT_EQ(held->PaticleVersion, 1);
}

TEST_F(EngineReaders, TheEmitterTakesItsShapeBeforeTheMembersThatDependOnIt) {
  auto particle = std::static_pointer_cast<ParticleComponent>(node->CreateComponent(tamrixcore::CT_PARTICLE));
  // The radius is listed ahead of the shape on purpose: the reader has to assign the shape first
  // whatever the order in the record, or the 2.5 could be lost when the shape changes.
  Value emitter = Typed("ParticleEmitter", {{Value("Radius"), Num(2.5)},
                                            {Value("EmitterShapeType"), Int(tamrixcore::EST_SPHERE)},
                                            {Value("Rate"), Num(40)}});
  // The emitter belongs to the component and exists already, so its record is read as a member of
  // the component's record and fills that object.
  Read(Typed("ParticleComponent", {{Value("PaticleVersion"), Num(2)}, {Value("Emitter"), emitter}}),
       Value(node), Value(particle));
  EXPECT_EQ(particle->Emitter()->EmitterShapeType, tamrixcore::EST_SPHERE);
  EXPECT_DOUBLE_EQ(particle->Emitter()->Radius, 2.5) << "the radius of a sphere is kept";
  EXPECT_DOUBLE_EQ(particle->Emitter()->Rate, 40);
  EXPECT_TRUE(Read(emitter, Value(node)).isAbsent()) << "an emitter is never created, only filled";
}

TEST_F(EngineReaders, AValueDistributionReadsWhatItsTypeUses) {
  const Value curve = Typed("ParticleCurve", {{Value("Mode"), Int(4)}});
  // The distribution starts with constants 6 and 7, while the record holds 3 and 9 and curves of
  // mode 4. The numbers in a row thus show which members were read: a random range gives 3 and 9,
  // and a single curve leaves 6 and 7 and fills MinCurve only, so MaxCurve stays at 0.
  const struct {
    int type;
    bool hasVersion;
    double constMin, constMax;
    int minCurve, maxCurve;
  } cases[] = {
      {tamrixcore::PDT_CONSTANT, false, 3, 7, 0, 0},  // ConstMaxValue keeps its value
      {tamrixcore::PDT_RANDOM_RANGE, false, 3, 9, 0, 0},
      {tamrixcore::PDT_CURVE, false, 6, 7, 4, 0},
      {tamrixcore::PDT_RANDOM_CURVE, false, 6, 7, 4, 4},
      {tamrixcore::PDT_CONSTANT, true, 3, 9, 4, 4},  // a record with a Version is read by Default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.hasVersion ? " with Version" : ""));
    auto distribution = std::make_shared<ParticleDistribution>();
    // These start values differ from the stored ones; with equal numbers an untouched constant
    // would look like one that was read.
    distribution->ConstMinValue = 6;
    distribution->ConstMaxValue = 7;
    Value record = Typed("ParticleDistribution", {{Value("Type"), Int(c.type)},
                                                  {Value("MinValue"), Num(1)},
                                                  {Value("MaxValue"), Num(2)},
                                                  {Value("ConstMinValue"), Num(3)},
                                                  {Value("ConstMaxValue"), Num(9)},
                                                  {Value("MinCurve"), curve},
                                                  {Value("MaxCurve"), curve}});
    // The mere presence of this key changes the reading. The type is constant, as in the first
    // row, but now ConstMaxValue becomes 9 and both curves get mode 4, because the members are no
    // longer chosen by type.
    if (c.hasVersion) record.asTable()->rawset("Version", Num(1));
    EXPECT_EQ(Read(record, Value(node), Value(distribution)), Value(distribution));
    EXPECT_EQ(distribution->DistributionType, c.type);
    // MinValue and MaxValue are expected in every row, so they are read whatever the type is.
    EXPECT_DOUBLE_EQ(distribution->MinValue, 1);
    EXPECT_DOUBLE_EQ(distribution->MaxValue, 2);
    EXPECT_DOUBLE_EQ(distribution->ConstMinValue, c.constMin);
    EXPECT_DOUBLE_EQ(distribution->ConstMaxValue, c.constMax);
    EXPECT_EQ(distribution->MinCurve->Mode, c.minCurve);
    EXPECT_EQ(distribution->MaxCurve->Mode, c.maxCurve);
  }
  // No object is passed here, so the reader has to create one. This differs from the emitter,
  // which gives an absent value in the same situation.
  auto made = Read(Typed("ParticleDistribution",
                         {{Value("Type"), Int(tamrixcore::PDT_CONSTANT)}, {Value("ConstMinValue"), Num(5)}}),
                   Value(node))
                  .asHandleOf<ParticleDistribution>();
  ASSERT_TRUE(made) << "made by type name when its owner holds none";
  EXPECT_DOUBLE_EQ(made->ConstMinValue, 5);
}

TEST_F(EngineReaders, AColourDistributionAssignsItsConstantsBackAndFillsCurvesInPlace) {
  const Value half = Typed("ParticleColor", {{Value("r"), Num(0.5)}});
  const Value quarter = Typed("ParticleColor", {{Value("g"), Num(0.25)}});
  const Value gradient = Typed("ColorGradient", {{Value("Mode"), Int(2)}});
  const Value alpha = Typed("ParticleCurve", {{Value("Mode"), Int(3)}});
  // A colour channel that was not read stays at 1.0, so 0.5 in red or 0.25 in green marks a
  // constant that was. A constant type takes the minimum only, a random range takes both. The
  // alpha curves follow the gradients: the single curve type fills the minimum pair, the random
  // one both pairs.
  const struct {
    int type;
    float minRed, maxGreen;
    int minGradient, maxGradient, minAlpha, maxAlpha;
  } cases[] = {
      {tamrixcore::PDT_CONSTANT, 0.5f, 1.0f, 0, 0, 0, 0},
      {tamrixcore::PDT_RANDOM_RANGE, 0.5f, 0.25f, 0, 0, 0, 0},
      {tamrixcore::PDT_CURVE, 1.0f, 1.0f, 2, 0, 3, 0},
      {tamrixcore::PDT_RANDOM_CURVE, 1.0f, 1.0f, 2, 2, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto colour = std::make_shared<ColorDistribution>();
    Read(Typed("ColorDistribution", {{Value("Type"), Int(c.type)},
                                     {Value("ConstMinValue"), half},
                                     {Value("ConstMaxValue"), quarter},
                                     {Value("MinGradient"), gradient},
                                     {Value("MaxGradient"), gradient},
                                     {Value("MinAlphaCurve"), alpha},
                                     {Value("MaxAlphaCurve"), alpha}}),
         Value(node), Value(colour));
    EXPECT_EQ(colour->DistributionType, c.type);
    // Index 0 is red and index 1 is green, matching the single channel that each of the two stored
    // colours sets.
    EXPECT_FLOAT_EQ(colour->ConstMinValue[0], c.minRed) << "the filled copy is assigned back";
    EXPECT_FLOAT_EQ(colour->ConstMaxValue[1], c.maxGreen);
    // Gradients and curves are reached through pointers the distribution already holds, so filling
    // them needs no assignment afterwards, unlike the constants above.
    EXPECT_EQ(colour->MinGradient->Mode, c.minGradient);
    EXPECT_EQ(colour->MaxGradient->Mode, c.maxGradient);
    EXPECT_EQ(colour->MinAlphaCurve->Mode, c.minAlpha);
    EXPECT_EQ(colour->MaxAlphaCurve->Mode, c.maxAlpha);
  }
}

TEST_F(EngineReaders, AMorpherTakesItsVersionBeforeItsOtherValues) {
  auto stored =
      Read(Typed("MorpherComponent", {{Value("Version"), Num(1)}, {Value("Weight"), Num(0.5)}}), Value(node))
          .asHandleOf<tamrixcore::MorpherComponent>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Version, 1);
  EXPECT_DOUBLE_EQ(stored->Weight(), 0.5);
  // A new morpher has version 2, as the second half of this test shows. Had the weight been
  // assigned first, it would have been recorded under 2 and not under the stored 1.
  EXPECT_EQ(stored->WeightVersion(), 1) << "the weight was read under the stored version";

  tamrixcore::NodePtr other = scene->CreateNode(tamrixcore::CT_NODE);
  auto unversioned = Read(Typed("MorpherComponent", {{Value("Weight"), Num(0.25)}}), Value(other))
                         .asHandleOf<tamrixcore::MorpherComponent>();
  ASSERT_TRUE(unversioned);
  EXPECT_EQ(unversioned->Version, 2) << "nothing stored, nothing assigned";
}

TEST_F(EngineReaders, AnOlderHeadTrackCameraBecomesTheMainCamera) {
  tamrixcore::NodePtr cameraNode = scene->CreateNode(tamrixcore::CT_NODE);
  auto camera = std::static_pointer_cast<tamrixcore::CameraComponent>(
      cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
  // Registers the camera under its id, as if it had been read earlier in the load. The "refid" of
  // the reference record below is looked up in this map.
  NodeMap(Value(info))->rawset("camera-id", Value(camera));
  auto track = Read(Typed("HeadTrackComponent",
                          {{Value("FaceIndex"), Num(2)},
                           {Value("Camera"), Typed("reference", {{Value("refid"), Value("camera-id")},
                                                                 {Value("fieldName"), Value("Camera")}})}}),
                    Value(node))
                   .asHandleOf<tamrixcore::HeadTrackComponent>();
  ASSERT_TRUE(track);
  EXPECT_EQ(track->FaceIndex, 2);
  // Reading only queues the reference. Code that needs the camera must not look for it until
  // ResolvePendingReferences has run.
  EXPECT_EQ(scene->GetMainCamera(), nullptr) << "references are resolved at the end";
  // The return value is the number of references resolved, here the single camera reference.
  EXPECT_EQ(ResolvePendingReferences(Value(info)), 1);
  EXPECT_EQ(scene->GetMainCamera(), camera);
  EXPECT_TRUE(track->Camera().isAbsent()) << "the camera is not stored on the component";

  // A camera node works as well: its camera component is the one.
  tamrixcore::NodePtr secondNode = scene->CreateNode(tamrixcore::CT_NODE);
  auto second = std::static_pointer_cast<tamrixcore::CameraComponent>(
      secondNode->CreateComponent(tamrixcore::CT_CAMERA));
  // This time the id leads to a node and not to a component, so the resolver has to find the
  // camera component on it.
  NodeMap(Value(info))->rawset("camera-node", Value(secondNode));
  // The component from the first read is filled again. Its new reference replaces the first camera
  // as main camera, so the reference resolved last decides.
  Read(Typed("HeadTrackComponent",
             {{Value("Camera"), Typed("reference", {{Value("refid"), Value("camera-node")},
                                                    {Value("fieldName"), Value("Camera")}})}}),
       Value(node), Value(track));
  ResolvePendingReferences(Value(info));
  EXPECT_EQ(scene->GetMainCamera(), second);
}

TEST_F(EngineReaders, AStoredHeadIDIsTheTrackedHead) {
  auto track = Read(Typed("HeadTrackComponent", {{Value("HeadID"), Num(2)}}), Value(node))
                   .asHandleOf<tamrixcore::HeadTrackComponent>();
  ASSERT_TRUE(track);
  EXPECT_EQ(track->HeadID(), 2);
  EXPECT_EQ(track->FaceIndex, 2) << "one index, read under either name";
}

TEST_F(EngineReaders, AnOlderMaterialTakesItsShaderFromItsFirstSource) {
  // Two sources with different shaders show that the entry under key 1 is the one used.
  const Value sources =
      Typed("table", {{Int(1), Typed("table", {{Value("ShaderPath"), Value("comm:first.shader")}})},
                      {Int(2), Typed("table", {{Value("ShaderPath"), Value("comm:second.shader")}})}});
  // An absent version and version 1 both count as older: the shader comes from the first source
  // and wins over the record's own ShaderPath. With version 2 the record's own path,
  // "comm:plain.shader", is kept.
  const struct {
    Value version;
    const char* shader;
  } cases[] = {{Value(), "comm:first.shader"}, {Num(1), "comm:first.shader"}, {Num(2), "comm:plain.shader"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shader);
    // The material is a plain table here, so the results are checked with rawget, which reads just
    // what was stored in the table itself.
    TablePtr material = Table::Make();
    Value record =
        Typed("MaterialEntity", {{Value("SourceMetadata"), sources},
                                 {Value("ShaderPath"), Value("comm:plain.shader")},
                                 {Value("ParameterList"), Typed("table", {{Value("uAlpha"), Num(0.5)}})}});
    if (!c.version.isAbsent()) record.asTable()->rawset("Version", c.version);
    EXPECT_EQ(Read(record, Value(node), Value(material)), Value(material));
    EXPECT_EQ(material->rawget("ShaderPath"), Value(c.shader));
    // The sources stay on the material in each case, also when the shader was taken from them, and
    // the parameters are read regardless of the version.
    ASSERT_TRUE(material->rawget("SourceMetadata").asTable());
    EXPECT_EQ(material->rawget("ParameterList").asTable()->rawget("uAlpha"), Num(0.5));
  }
}

TEST_F(EngineReaders, AnOlderMaterialDescriptionKeepsKeysTheTypeNoLongerRegisters) {
  TablePtr description = Table::Make();
  Read(Typed("MaterialMetadata", {{Value("Path"), Value("comm:a.mat")},
                                  {Value("Retired"), Bool(true)},
                                  {Value("__reference_uuid"), Value("desc-id")}}),
       Value(node), Value(description));
  EXPECT_EQ(description->rawget("Path"), Value("comm:a.mat"));
  EXPECT_EQ(description->rawget("Retired"), Bool(true));
  // The id stored under "__reference_uuid" becomes a key in the node map, so that references to
  // this description can find it.
  EXPECT_EQ(NodeMap(Value(info))->rawget("desc-id"), Value(description));
}

TEST_F(EngineReaders, EmitterAndSpineNodesAreMadeByTheScene) {
  const struct {
    const char* type;
    tamrixcore::ComponentType nodeType;
  } cases[] = {{"CPUEmitter", tamrixcore::CT_CPU_EMITTER}, {"SpineNode", tamrixcore::CT_SPINE_NODE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The host is the scene and not a node, so the new node has to come from the scene and belong
    // to it.
    auto made =
        Read(Typed(c.type,
                   {{Value("Version"), Num(2)},
                    {Value("Name"), Value(c.type)},
                    {Value("ChildNodes"),
                     Typed("table", {{Value("inner"), Typed("Node", {{Value("Version"), Num(2)},
                                                                     {Value("Name"), Value("inner")}})}})}}),
             Value(scene))
            .asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetNodeType(), c.nodeType);
    EXPECT_EQ(made->GetHostScene(), scene);
    EXPECT_EQ(made->GetName(), c.type);
    EXPECT_TRUE(Child(made, "inner"));
    EXPECT_EQ(nodes->at(2), Value(made)) << "its child stands before it";
    // The list is shared by both passes. Without clearing it, the second pass would put its nodes
    // at 3 and 4, and index 2 would still hold the node of the first pass.
    nodes->clear();
  }
}

// The camera goes to the scene that the reading bundle system loads, also while another runtime (one
// loading no scene) is current; the component's own scene is only the fallback of a load without one.
TEST_F(EngineReaders, AnOlderHeadTrackCameraGoesToTheSceneOfItsOwnLoad) {
  // The component lives in a scene other than the one being loaded, so the two possible targets
  // for the camera can be told apart.
  tamrixcore::ScenePtr elsewhere = NewScene("elsewhere");
  tamrixcore::NodePtr host = elsewhere->CreateNode(tamrixcore::CT_NODE);
  const Value track(host->CreateComponent(tamrixcore::CT_HEAD_TRACK));
  tamrixcore::NodePtr cameraNode = scene->CreateNode(tamrixcore::CT_NODE);
  auto camera = std::static_pointer_cast<tamrixcore::CameraComponent>(
      cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
  NodeMap(Value(info))->rawset("camera-id", Value(camera));
  const Value record = Typed(
      "HeadTrackComponent", {{Value("Camera"), Typed("reference", {{Value("refid"), Value("camera-id")},
                                                                   {Value("fieldName"), Value("Camera")}})}});
  {
    // While this object lives, a different runtime is current. The reading system is therefore
    // passed explicitly, since the Read helper names none.
    glimmora::testing::TestRuntime other;
    ReadRecord(system, record, Value(host), track, {}, Value(nodes), Value(info), Value(host));
  }
  // The resolving happens after the inner runtime is gone, so the right scene must follow from the
  // load itself and not from the runtime that was current while the record was read.
  EXPECT_EQ(ResolvePendingReferences(Value(info)), 1);
  EXPECT_EQ(scene->GetMainCamera(), camera);
  // The component's own scene must stay without a main camera; a reader that preferred it over the
  // loaded scene would fail here.
  EXPECT_EQ(elsewhere->GetMainCamera(), nullptr);
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
