/*
 * Bakes soft-body data for a model's proxy meshes, writes it as JSON and then previews the result.
 * Initialize loads the model and takes the proxies one by one through BakeProxy, which detaches
 * the mesh, makes a soft body, binds joints to their nearest vertices, anchors vertices by colour
 * and saves the file. After that, Update swings the model, steps the physics and feeds the moved
 * vertices to the inverse skinning. The proxies share one skeleton, one physics system and one
 * debug cube. The kept lists hold on to the nodes and components made along the way.
 */
#include "avatar/entries/tavia_output.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "avatar/entries/bind_bake.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "pages/shell/entry_abort.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/touch_handler.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/inverse_skin_component.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/physic_system.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/soft_body_component.h"
#include "platform/tamrixcore/touch_info.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/model/model_node.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/light_node.h"
#include "render/nodes/mesh_node.h"
#include "render/nodes/trans_node.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::entries {
namespace {

using Op = feature::AvatarTestEntry;
using tamrixcore::CollisionShape;
using tamrixcore::RigidBodyComponent;
using tamrixcore::SoftBodyComponent;

constexpr float kNear = 1.0f, kFar = 1000.0f;
const maths::vector3 kEye{0.0f, 1.0f, 3.0f}, kLookAt{0.0f, 1.0f, 0.0f}, kUp{0.0f, 1.0f, 0.0f};
const maths::vector3 kLightColour{1.3f, 1.3f, 1.3f};
const maths::vector3 kLightDirection{0.2f, -0.3f, -0.3f};

// The physics around the binding, and the preview's steps.
const maths::vector3 kNoGravity{0.0f, 0.0f, 0.0f}, kGravity{0.0f, -10.0f, 0.0f};
constexpr double kSettlingStep = 0.01;
constexpr int kSubSteps = 10;
constexpr double kFixedStep = 1.0 / 60.0;

// The swing.
constexpr double kSwingDelay = 4.0;
// Seconds between two presses within which the second one resumes the swing; OnTouch compares the
// stop timer with it.
constexpr double kResumeWithin = 0.5;
const maths::vector3 kSwingAxis{0.0f, 1.0f, 0.0f};
constexpr double kPi = 3.14159265358979323846;

// The soft bodies: applied to the preview, and written.
constexpr double kHairMass = 5.0, kHairPoseMatch = 0.001;
constexpr double kClothMass = 50.0, kClothStiffness = 0.15, kClothPoseMatch = 0.3, kClothHardness = 0.8;
constexpr double kClothMargin = 0.01, kClothFriction = 1.0;
constexpr int kIterations = 10, kClothClusters = 0;
// The file does not simply repeat the preview: pose match runs at 0.001 for hair and 0.3 for cloth
// but is written as 0.1 for both. Tuning a preview constant therefore may leave the file
// unchanged.
constexpr double kWrittenPoseMatch = 0.1, kWrittenMargin = 0.01, kWrittenFriction = 1.0;

// The anchor body, the debug cube, the builders the start-up does not call.
const maths::vector3 kAnchorHalfExtent{0.5f, 0.5f, 0.5f};
constexpr const char* kCubeMaterial = "comm:documents/material/lightingonly.material";
constexpr const char* kCubeMesh = "comm:documents/model/cube.mesh";
const maths::vector3 kCubeScale{5.0f, 5.0f, 5.0f};
constexpr double kBraMass = 10.0, kBraStiffness = 0.1, kBraPoseMatch = 0.1;

value::Value Number(double n) {
  return value::Value::number(n);
}

value::TablePtr TripleOf(const maths::vector3& v) {
  return value::Table::List({Number(v.x), Number(v.y), Number(v.z)});
}

// The decimal text of a count or an id, without an allocation.
class DecimalText {
 public:
  // to_chars adds no terminating zero, so the length comes from the end pointer it returns. The
  // longest long long takes 20 characters with its sign, which fits the 24.
  explicit DecimalText(long long n)
      : size_(static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, n).ptr - digits_)) {}
  // The view points into this object and is valid only as long as the object lives. A temporary
  // lasts to the end of the full expression, which is enough for a key passed straight to a call.
  std::string_view view() const { return {digits_, size_}; }

 private:
  char digits_[24];
  std::size_t size_;
};

// The text of a measure as value::NumberText writes it (14 significant digits, the shortest of the
// fixed and the exponent forms), without an allocation.
class MeasureText {
 public:
  // With 14 digits, a sign, a point and an exponent such as e-308 the text stays well below 40
  // characters. For example, 0.25 gives "0.25" and 0.00001 gives "1e-05".
  explicit MeasureText(double n)
      : size_(static_cast<std::size_t>(
            std::to_chars(digits_, digits_ + sizeof digits_, n, std::chars_format::general, 14).ptr -
            digits_)) {}
  std::string_view view() const { return {digits_, size_}; }

 private:
  char digits_[40];
  std::size_t size_;
};

// The tool's information lines, a label and a number, made once straight into the log's text.
void LogCounted(std::string_view label, long long count) {
  const DecimalText digits(count);
  std::string line;
  line.reserve(label.size() + digits.view().size());
  line.append(label).append(digits.view());
  corelib::LogInfo(line);
}
void LogMeasured(std::string_view label, double value) {
  const MeasureText digits(value);
  std::string line;
  line.reserve(label.size() + digits.view().size());
  line.append(label).append(digits.view());
  corelib::LogInfo(line);
}

bool BeginsWith(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

// A path that begins with a prefix of two or more letters ("test:", "docs:"), not a drive letter.
bool IsPrefixed(std::string_view path) {
  // "test:a.json" has its colon at index 4 and passes, "C:/a.json" has it at 1 and fails, and
  // "a1:x" fails on the digit. The cast to unsigned char is needed because isalpha is undefined
  // for negative values.
  const std::size_t colon = path.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i)
    if (!std::isalpha(static_cast<unsigned char>(path[i]))) return false;
  return true;
}

// A null node, a failed creation and a component of another type all come back as null, so callers
// need a single test.
template <class T>
std::shared_ptr<T> MakeComponent(const tamrixcore::NodePtr& node, tamrixcore::ComponentType type) {
  return node ? std::dynamic_pointer_cast<T>(node->CreateComponent(type)) : nullptr;
}

CollisionShape MeshShapeOf(const render::MeshNode& proxy) {
  CollisionShape shape;
  shape.type = tamrixcore::CST_MESH;
  shape.vertices = proxy.GetVertexStream();
  shape.indices = proxy.GetIndexStream();
  return shape;
}

CollisionShape BoxShape(const maths::vector3& halfExtent) {
  CollisionShape shape = tamrixcore::DefaultCollisionShape(tamrixcore::CST_BOX);
  shape.halfExtent = halfExtent;
  return shape;
}

CollisionShape CapsuleShape(float radius, float height) {
  CollisionShape shape = tamrixcore::DefaultCollisionShape(tamrixcore::CST_CAPSULE);
  shape.radius = radius;
  shape.height = height;
  return shape;
}

// Red and green of every vertex, in bytes.
std::vector<maths::vector2> RedAndGreen(const tamrixcore::VertexStream& stream) {
  std::vector<maths::vector2> out;
  if (const auto colours = stream.GetColorData())
    for (const maths::vector4& c : *colours) out.emplace_back(c.x, c.y);
  return out;
}

}  // namespace

tavia_output::tavia_output(runtime::Runtime& runtime, TaviaOutputSettings toolSettings)
    : AvatarTestPage(runtime, kTaviaOutput), settings(std::move(toolSettings)) {
  Bind(Op::Initialize, [this] { return Initialize(); });
  Bind(feature::TaviaOutputEntry::Update, [this] { Update(); });
  Bind(Op::OnTouch, pages::shell::TouchHandler(
                        Name() + ": ", [this](const tamrixcore::TouchInfo& touch) { OnTouch(touch); }));
  Bind(Op::Abort, [this] { pages::shell::AbortEntry(Runtime(), Agent(), pages::shell::kUpdate); });
}

// The proxies were detached from the model and so are destroyed on their own. The debug cubes hang
// on the model's joints and go before the model does.
tavia_output::~tavia_output() {
  for (const auto& node : keptNodes_) node->Destroy();
  for (const auto& proxy : keptProxies_) proxy->Destroy();
  if (model) model->Destroy();
  if (directional) directional->Destroy();
}

// A missing file is normal and silently gives the defaults. A file that is not an object is logged
// and gives the defaults too.
TaviaOutputSettings tavia_output::ReadSettings(corelib::IFileSystem& files, core::OrvelJson& json) {
  TaviaOutputSettings out;
  if (!files.isFileExist(kSettingsFile)) return out;
  const value::TablePtr file = json.LoadJsonFile(kSettingsFile).asTable();
  if (!file) {
    core::ERROR(std::string(kTaviaOutput) + ": " + kSettingsFile +
                " is not an object; the default outputs stay");
    return out;
  }
  // Each key is judged by itself, so a bad "hair" does not affect "skirt". An absent key is
  // silent; a value that is no string, has no prefix or does not resolve is logged. The path is
  // stored in its prefixed form, and BakeProxy resolves it again when it saves.
  const auto take = [&](const char* key, std::string& into) {
    const value::Value entry = file->rawget(key);
    if (entry.isNil()) return;
    const std::string* path = entry.asString();
    if (path && IsPrefixed(*path) && files.PathAssembly(*path)) {
      into = *path;
      return;
    }
    core::ERROR(std::string(kTaviaOutput) + ": the " + key + " output of " + kSettingsFile +
                " is not a path the file service resolves; the default " + into + " stays");
  };
  take("hair", out.hairOutput);
  take("skirt", out.skirtOutput);
  return out;
}

const std::string& tavia_output::OutputOf(const ProxySpec& spec) const {
  return spec.body == ProxyBody::Hair ? settings.hairOutput : settings.skirtOutput;
}

// Made at first use, so constructing the entry does not touch the default scene. Baking and
// preview use the same system, which is why the gravity set while baking has to be restored.
tamrixcore::IPhysicSystem& tavia_output::Physics() {
  if (!physics_) physics_ = std::make_unique<tamrixcore::IPhysicSystem>(render::GetDefaultScene());
  return *physics_;
}

bool tavia_output::Initialize() {
  StartClock();
  if (directional) directional->Destroy();
  directional = std::make_shared<render::LightNode>(tamrixcore::LT_DIRECTIONAL);
  directional->SetColor(kLightColour);
  directional->SetLocalDirection(kLightDirection);
  CreateCameras(kNear, kFar, kEye, kLookAt, kUp);

  if (model) model->Destroy();
  model = std::make_shared<render::ModelNode>();
  model->KeepSource(true);
  // A failed load is logged but does not stop the page. Without a skeleton, BakeProxy finds no
  // anchor joint and returns empty results, and Initialize still returns true.
  if (!model->CreateResource(kBakeModel, std::nullopt, tamrixcore::MU_DYNAMIC))
    core::ERROR(Name() + ": the model " + kBakeModel + " did not load whole");
  model->SetLoop(true);
  skeleton = model->skeletonNode ? model->skeletonNode->skeleton : nullptr;
  if (!skeleton) core::ERROR(Name() + ": the model " + kBakeModel + " has no skeleton");
  if (const auto hidden = model->GetMeshNode(kHiddenMesh)) hidden->SetShow(false);

  // Baking finishes before the Update callback is registered, so no frame sees a half-made proxy.
  // It also needs the skeleton found above.
  initPhysics();

  swingRotation = maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  tamrixcore::Framework& framework = Runtime().Get<tamrixcore::Engine>().GetFramework();
  framework.AddSynchronizeUpdateCallback(Agent(), pages::shell::kUpdate);
  framework.AddTouchCallback(Agent(), pages::shell::kOnTouch);
  core::LOG("initialize done");
  swingTime = 0.0;
  return true;
}

void tavia_output::initPhysics() {
  initSoftBody();
}

void tavia_output::initSoftBody() {
  // Results share the index of their spec: proxies[i] belongs to kProxies[i]. A proxy that fails
  // leaves an empty entry there and the others are still baked.
  for (std::size_t i = 0; i < kProxies.size(); ++i) proxies[i] = BakeProxy(kProxies[i]);
}

BakedProxy tavia_output::BakeProxy(const ProxySpec& spec) {
  const std::string what = Name() + ": the " + spec.name + " proxy " + spec.mesh;
  const tamrixcore::NodePtr anchorJoint = skeleton ? skeleton->GetJoint(spec.anchorJoint) : nullptr;
  // Both checks come before CreateLowpoly because that call takes the mesh out of the model;
  // returning here leaves the model as it was loaded.
  if (!model || !model->GetMeshNode(spec.mesh)) {
    core::ERROR(what + " is not in the model " + kBakeModel + "; nothing is baked or written for it");
    return {};
  }
  if (!anchorJoint) {
    core::ERROR(what + " has no anchor joint " + spec.anchorJoint +
                " in the skeleton; nothing is baked or written");
    return {};
  }
  BakedProxy out;
  out.proxy = CreateLowpoly(spec.mesh);
  if (!out.proxy) return {};

  // The soft body, filling the values written.
  const value::TablePtr param = value::Table::Make();
  out.softBody = spec.body == ProxyBody::Hair ? CreateHairSoftBody(*out.proxy, *param)
                                              : CreateClothSoftBody(*out.proxy, *param);
  if (!out.softBody) {
    core::ERROR(what + " does not make a soft body; nothing is written for it");
    return {};
  }
  if (spec.body == ProxyBody::Cloth) out.softBody->EnableDebug();
  // The preview keeps using this stream: Update writes the simulated vertices into it and passes
  // it to the inverse skinning.
  out.stream = out.proxy->GetVertexStream();

  // The inverse skinning.
  out.inverseSkin =
      MakeComponent<tamrixcore::InverseSkinComponent>(out.proxy->node, tamrixcore::CT_WAHBASINVSKIN);
  keptComponents_.push_back(out.inverseSkin);
  const value::TablePtr bind = value::Table::Make(), znormal = value::Table::Make(),
                        adjinfo = value::Table::Make();
  // Runs before the anchors are attached, so the binding is measured on a body that has settled
  // without them.
  InitBoneAndVertexBind(*out.inverseSkin, *out.stream, *out.softBody, *out.proxy, spec.prefix, *bind,
                        *znormal, *adjinfo);

  // The anchors.
  out.anchorBody = MakeComponent<RigidBodyComponent>(anchorJoint, tamrixcore::CT_RIGID_BODY);
  keptComponents_.push_back(out.anchorBody);
  const value::TablePtr anchors = value::Table::Make();
  fixSoftBody(anchorJoint, *out.stream, *out.softBody, out.anchorBody, *anchors);

  // The file.
  const value::TablePtr inverse = value::Table::Make();
  // The saved object has three parts: "param" with the soft-body values, "inverse" with these
  // three tables, and "anchor", which maps the joint name to a table of vertex number and
  // strength.
  inverse->rawset("bind", value::Value(bind));
  inverse->rawset("znormal", value::Value(znormal));
  inverse->rawset("adjinfo", value::Value(adjinfo));
  const value::TablePtr anchor = value::Table::Make();
  anchor->rawset(spec.anchorJoint, value::Value(anchors));
  out.written = value::Table::Make();
  out.written->rawset("param", value::Value(param));
  out.written->rawset("inverse", value::Value(inverse));
  out.written->rawset("anchor", value::Value(anchor));

  const std::string& output = OutputOf(spec);
  // A prefixed path has to be resolved first, while a plain one is used as it stands. A path that
  // does not resolve becomes a failed save result, so both kinds of failure meet in the one log
  // line below.
  std::optional<std::string> destination = output;
  if (IsPrefixed(output)) destination = Runtime().Get<corelib::IFileSystem>().PathAssembly(output);
  const core::JsonSaveResult saved =
      destination ? Runtime().Get<core::OrvelJson>().SaveJsonObject(value::Value(out.written), *destination)
                  : core::JsonSaveResult{false, output + " cannot be resolved"};
  // A failed save costs the file only; the proxy is still returned and previewed.
  if (!saved) core::ERROR(what + ": its soft-body file is not written: " + saved.error);
  return out;
}

// Returns null, with the mesh still in the model, unless vertices and indices can be read.
// Otherwise the mesh is detached and hidden, and keptProxies_ holds it until the destructor
// destroys it.
std::shared_ptr<render::MeshNode> tavia_output::CreateLowpoly(const std::string& meshName) {
  const std::shared_ptr<render::MeshNode> proxy = model ? model->GetMeshNode(meshName) : nullptr;
  if (!proxy || !proxy->GetVertexStream() || !proxy->GetIndexStream() ||
      !proxy->GetVertexStream()->GetVertexData()) {
    core::ERROR(Name() + ": the proxy mesh " + meshName + " of " + kBakeModel + " could not be read");
    return nullptr;
  }
  model->DetachNode(*proxy);
  proxy->SetShow(false);
  keptProxies_.push_back(proxy);
  return proxy;
}

// A body that fails to initialise returns null before param is touched. On success param receives
// the values for the file, several of which differ from those set on the body here.
std::shared_ptr<SoftBodyComponent> tavia_output::CreateHairSoftBody(render::MeshNode& proxy,
                                                                    value::Table& param) {
  auto body = MakeComponent<SoftBodyComponent>(proxy.node, tamrixcore::CT_SOFT_BODY);
  if (!body || !body->Init(MeshShapeOf(proxy), kHairMass)) return nullptr;
  keptComponents_.push_back(body);
  body->SetMatch(false, true);
  body->SetPoseMatch(kHairPoseMatch);
  body->SetSoftPiterations(kIterations);
  param.rawset("mass", Number(kHairMass));
  // Written as a fixed 1.0; unlike the cloth builder, this one sets no linear stiffness on the
  // preview body.
  param.rawset("Stiffness", Number(1.0));
  param.rawset("PoseMatch", Number(kWrittenPoseMatch));
  param.rawset("Piterations", Number(kIterations));
  param.rawset("kDF", Number(kWrittenFriction));
  param.rawset("Magin", Number(kWrittenMargin));
  return body;
}

// Works like the hair builder with more settings. Mass, stiffness, hardness and iterations go to
// the body and the file alike, while the pose match is 0.3 on the body and 0.1 in the file.
std::shared_ptr<SoftBodyComponent> tavia_output::CreateClothSoftBody(render::MeshNode& proxy,
                                                                     value::Table& param) {
  auto body = MakeComponent<SoftBodyComponent>(proxy.node, tamrixcore::CT_SOFT_BODY);
  if (!body || !body->Init(MeshShapeOf(proxy), kClothMass)) return nullptr;
  keptComponents_.push_back(body);
  body->SetLinearStiffness(kClothStiffness);
  body->SetMatch(false, true);
  body->SetPoseMatch(kClothPoseMatch);
  body->SetKineticContactHardness(kClothHardness);
  body->GenerateClusters(kClothClusters);
  body->SetSoftPiterations(kIterations);
  body->SetSoftkDF(kClothFriction);
  body->SetMagin(kClothMargin);
  body->EnableDebug();
  param.rawset("mass", Number(kClothMass));
  param.rawset("Stiffness", Number(kClothStiffness));
  param.rawset("PoseMatch", Number(kWrittenPoseMatch));
  param.rawset("KCH", Number(kClothHardness));
  param.rawset("Piterations", Number(kIterations));
  param.rawset("kDF", Number(kWrittenFriction));
  param.rawset("Magin", Number(kWrittenMargin));
  return body;
}

void tavia_output::InitBoneAndVertexBind(tamrixcore::InverseSkinComponent& inverseSkin,
                                         tamrixcore::VertexStream& stream, SoftBodyComponent& softBody,
                                         render::MeshNode& proxy, std::string_view prefix, value::Table& bind,
                                         value::Table& znormal, value::Table& adjinfo) {
  tamrixcore::IPhysicSystem& physics = Physics();
  // Gravity is off for the settling step so that the proxy does not sag before its shape is
  // measured.
  physics.SetGravity(kNoGravity);
  physics.Update(kSettlingStep, kSubSteps, kFixedStep);
  // Copies the settled body back into the stream, so the positions and normals read next describe
  // the simulated shape and not the mesh as loaded.
  softBody.SetVertexDataToVertexStream(stream);

  const std::vector<maths::vector3> positions =
      stream.GetVertexData().value_or(std::vector<maths::vector3>{});
  // Missing normals become zero vectors, one per position, to keep the arrays the same length.
  const std::vector<maths::vector3> normals =
      stream.GetNormalData().value_or(std::vector<maths::vector3>(positions.size(), maths::vector3(0.0f)));
  const tamrixcore::IndicesStreamPtr indexStream = proxy.GetIndexStream();
  const std::vector<std::uint32_t> indices =
      indexStream ? indexStream->GetIndicesData().value_or(std::vector<std::uint32_t>{})
                  : std::vector<std::uint32_t>{};
  const NeighbourChoice choice = ChooseNeighbours(positions, normals, indices);
  znormal.reserve(positions.size(), 0);
  adjinfo.reserve(positions.size(), 0);
  // Entry v of both tables belongs to vertex v, so the push order matters. The tangents and
  // neighbours must hold an entry for each position.
  for (std::size_t v = 0; v < positions.size(); ++v) {
    znormal.push(value::Value(TripleOf(choice.tangents[v])));
    adjinfo.push(value::Value::integer(choice.neighbours[v]));
  }
  LogCounted("VTX COUNT IS ", static_cast<long long>(positions.size()));
  // The preview gets the same tangents and neighbours that were just put into the tables, so it
  // shows what the file describes.
  inverseSkin.SetVertexData(positions, normals, choice.tangents, choice.neighbours);

  if (skeleton) {
    const std::vector<std::string> names = skeleton->GetJointNames();
    for (int i = 0; i < skeleton->GetJointCount(); ++i) {
      const std::string& name = names[static_cast<std::size_t>(i)];
      // The prefix selects the joints that belong to this proxy; the rest of the skeleton is
      // skipped.
      if (!BeginsWith(name, prefix)) continue;
      const tamrixcore::NodePtr joint = skeleton->GetJointByIndex(i);
      const std::optional<int> id = skeleton->GetJointIDByIndex(i);
      if (!joint || !joint->GetTransform() || !id) continue;
      const std::optional<NearestVertex> nearest =
          FindNearestVertex(positions, joint->GetTransform()->GetWorldPosition());
      if (!nearest) {
        core::WARNING(Name() + ": no proxy vertex lies within 1000 of the joint " + name +
                      "; it is not bound");
        continue;
      }
      // The exclusion is tested after the search, so an excluded joint that is too far away still
      // logs the warning above.
      if (!NeedBind(name)) continue;
      LogMeasured("BIND A VERTEX ", nearest->distance);
      inverseSkin.AddIndexSkeletonPair(nearest->index, joint);
      // Keyed by the joint's id, not the loop index: a joint with id 17 nearest to vertex 203 is
      // written as "17": 203. Two joints may share a vertex, since each has its own key.
      bind.rawset(DecimalText(*id).view(), value::Value::integer(nearest->index));
      AttachDebugRender(joint);
    }
  }
  // Gravity returns for the preview. The physics system is shared, so an early return added above
  // this line would leave the simulation weightless.
  physics.SetGravity(kGravity);
}

void tavia_output::fixSoftBody(const tamrixcore::NodePtr& joint, const tamrixcore::VertexStream& stream,
                               SoftBodyComponent& softBody,
                               const std::shared_ptr<RigidBodyComponent>& rigidBody, value::Table& anchors) {
  // The caller's anchor table stays empty in this case, and the file is still written with it.
  if (!rigidBody) {
    core::ERROR(Name() + ": the joint " + (joint ? joint->GetName() : std::string("(none)")) +
                " takes no rigid body; nothing is anchored");
    return;
  }
  // The body serves as a carrier for the anchors: it is kinematic, so the simulation does not move
  // it, and with collision off its box, one unit on each side, does not push the soft body away.
  rigidBody->Initialize(BoxShape(kAnchorHalfExtent), 0.0);
  rigidBody->SetKinematic(true);
  rigidBody->DisableCollision();
  rigidBody->CleanMotion();
  const std::vector<maths::vector2> colours = RedAndGreen(stream);
  if (colours.empty()) core::WARNING(Name() + ": the proxy has no vertex colours; nothing is anchored");
  int count = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // No strength means the vertex stays free. Otherwise the vertex number is used both as the
    // soft body's node index and as the key in the file, so the two have to keep the same order.
    const std::optional<double> strength = AnchorStrength(colours[i].x, colours[i].y);
    if (!strength) continue;
    softBody.AppendAnchor(static_cast<int>(i), rigidBody, true, *strength);
    LogMeasured("APPEND ANCHOR ", *strength);
    anchors.rawset(DecimalText(static_cast<long long>(i)).view(), Number(*strength));
    ++count;
  }
  LogCounted("total fixed count is ", count);
}

void tavia_output::AttachDebugRender(const tamrixcore::NodePtr& joint) {
  // Made under the joint, in the joint's scene: its transform and render wake once, as they are made.
  auto cube = std::make_shared<render::MeshNode>(joint);
  // The first cube loads the mesh and material and later ones borrow them. If the load fails,
  // debugCube_ stays null and the next joint tries again; a source that has since been released is
  // replaced in the same way.
  if (IsWhole(debugCube_.get())) {
    ShareDebugCube(*cube);
  } else {
    cube->CreateResource(kCubeMesh, kCubeMaterial);
    debugCube_ = IsWhole(cube.get()) ? cube : nullptr;
    debugCubeMesh_ = debugCube_ ? std::make_shared<const tamrixcore::RenderObjectMeshMetadata>(
                                      debugCube_->render->GetRenderMode(), debugCube_->GetVertexStream(),
                                      tamrixcore::MU_STATIC, debugCube_->GetIndexStream())
                                : nullptr;
  }
  cube->SetLocalScale(kCubeScale);
  cube->SetLocalPosition(0.0f, 0.0f, 0.0f);
  keptNodes_.push_back(cube);
}

// A cube whose mesh and material can be drawn by another: made, and not released since (with the
// joint it hangs on).
bool tavia_output::IsWhole(const render::MeshNode* cube) {
  if (!cube || !cube->render || !cube->render->isReady()) return false;
  const tamrixcore::MaterialPtr material = cube->render->GetMaterial(1);
  return material && material->isReady();
}

// If a part is missing the cube is left without a mesh. CreateResource comes last because it needs
// the material, mesh data and bounds set before it.
void tavia_output::ShareDebugCube(render::MeshNode& cube) const {
  if (!cube.render || !debugCube_->render || !debugCubeMesh_) return;
  cube.SetName(kCubeMesh);
  cube.render->ChangeMaterial(debugCube_->render->GetMaterial(1), 1);
  cube.render->PushMetadata(debugCubeMesh_);
  cube.render->SetOriginalBindBox(debugCube_->render->GetOriginalBindBox());
  cube.render->CreateResource();
}

// Compares whole names, case included; unlike the prefix test in the binding loop, a partial match
// does not exclude a joint.
bool tavia_output::NeedBind(std::string_view jointName) const {
  for (const std::string& name : excluded)
    if (name == jointName) return false;
  return true;
}

void tavia_output::Update() {
  // Timespan is read once and the value reused, so the swing, the stop timer and the physics
  // advance by the same amount.
  const double def = Timespan();
  swingTime += def;
  if (stopTimer) *stopTimer += def;
  // A set stopTimer means the swing is halted. swingTime keeps running meanwhile, so after
  // resuming the model continues from its held angle but at the cosine's current phase.
  if (swingTime > kSwingDelay && !stopTimer && model) {
    // This is an increment, not an angle: the rate is 3 pi cos(3t) radians a second. A frame of
    // 1/60 s at the cosine's peak turns the model by about 0.157, or 9 degrees. Summed up, the
    // swing follows pi sin(3t), a full cycle about every 2.1 s.
    const double angle = kPi / 4.0 * def * 12.0 * std::cos(3.0 * swingTime);
    swingRotation = swingRotation * maths::RotateAxis(kSwingAxis, static_cast<float>(angle));
    model->SetLocalRotation(swingRotation);
  }
  // Stepped after the model has turned, so the anchor bodies on its joints are met in this frame's
  // pose.
  Physics().Update(def, kSubSteps, kFixedStep);
  for (const BakedProxy& baked : proxies) {
    if (!baked.baked() || baked.softBody->isReleased() || !baked.softBody->IsReady()) continue;
    // The order matters: the inverse skinning works from the stream, so the simulated vertices
    // must be copied into it first.
    baked.softBody->SetVertexDataToVertexStream(*baked.stream);
    baked.inverseSkin->InverseSkin(*baked.stream);
  }
}

void tavia_output::OnTouch(const tamrixcore::TouchInfo& touch) {
  AvatarTestPage::OnTouch(touch);
  const std::optional<tamrixcore::TouchInfo::TouchType> type = touch.GetTouchType(1);
  if (!touch.GetTouchPoint(1) || type != tamrixcore::TouchInfo::TT_PRESS) return;
  // The first press stops the swing, and a second within 0.5 s resumes it. A later press keeps it
  // stopped and restarts the window: presses at 10.0, 11.0 and 11.2 s stop, stay stopped and
  // resume. Update advances the timer.
  if (stopTimer && *stopTimer < kResumeWithin)
    stopTimer.reset();
  else
    stopTimer = 0.0;
}

// Builders the start-up does not call.

void tavia_output::fixclothSoftBody(const tamrixcore::NodePtr& joint, const tamrixcore::VertexStream& stream,
                                    SoftBodyComponent& softBody,
                                    const std::shared_ptr<RigidBodyComponent>& rigidBody, double low,
                                    double high, value::Table& anchors) {
  if (!rigidBody || !joint) return;
  rigidBody->Initialize(BoxShape(kAnchorHalfExtent), 0.0);
  rigidBody->SetKinematic(true);
  rigidBody->DisableCollision();
  rigidBody->CleanMotion();
  // A body that hangs on another node has that node moved under the joint, so the anchors follow
  // the joint.
  if (const tamrixcore::NodePtr host = rigidBody->GetHostNode(); host && host != joint)
    joint->AttachNode(host);
  const std::vector<maths::vector2> colours = RedAndGreen(stream);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const double r = colours[i].x / 128.0, g = colours[i].y / 128.0;
    // Red selects the vertices and both bounds are exclusive: a byte of 64 gives 0.5 and lies
    // within 0.4 to 0.6. Zero red is skipped even if low is negative. Dividing by 128 lets bytes
    // above 128 exceed 1.
    if (r == 0.0 || !(r > low && r < high)) continue;
    // Green picks the strength in bands: bytes 128, 64, 32 and 10 give 1.0, 0.5, 0.25 and 0.078,
    // and so 0.9, 0.07, 0.016 and 0.0013. A value exactly on a threshold falls into the weaker
    // band.
    const double strength = g > 0.9 ? 0.9 : g > 0.45 ? 0.07 : g > 0.15 ? 0.016 : 0.0013;
    softBody.AppendAnchor(static_cast<int>(i), rigidBody, true, strength);
    anchors.rawset(std::to_string(i), Number(strength));
  }
}

// Uses the rigid body already on the joint instead of setting one up, so one must have been made
// there before. The anchors go to the soft body and are not recorded in a table.
void tavia_output::fixclothSoftBody2(const tamrixcore::NodePtr& joint, const tamrixcore::VertexStream& stream,
                                     SoftBodyComponent& softBody, double low, double high) {
  const auto rigidBody =
      joint ? joint->GetComponentAs<RigidBodyComponent>(tamrixcore::CT_RIGID_BODY) : nullptr;
  if (!rigidBody) {
    core::ERROR(Name() + ": fixclothSoftBody2 needs a joint with a rigid body");
    return;
  }
  const std::vector<maths::vector2> colours = RedAndGreen(stream);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const double r = colours[i].x / 128.0, g = colours[i].y / 128.0;
    if (r == 0.0 || !(r > low && r < high)) continue;
    // Green bytes from 116 up pass 0.9 (116 / 128 = 0.906). Lower ones are still appended, with
    // strength 0.0.
    softBody.AppendAnchor(static_cast<int>(i), rigidBody, true, g > 0.9 ? 0.9 : 0.0);
  }
}

// Fills no parameter table, unlike the hair and cloth builders, so its values reach the returned
// body alone.
std::shared_ptr<SoftBodyComponent> tavia_output::CreatebraSoftBody(render::MeshNode& proxy) {
  auto body = MakeComponent<SoftBodyComponent>(proxy.node, tamrixcore::CT_SOFT_BODY);
  if (!body || !body->Init(MeshShapeOf(proxy), kBraMass)) return nullptr;
  body->SetLinearStiffness(kBraStiffness);
  body->SetMatch(false, true);
  body->SetPoseMatch(kBraPoseMatch);
  body->EnableDebug();
  keptComponents_.push_back(body);
  return body;
}

std::shared_ptr<RigidBodyComponent> tavia_output::createRigidBody(const tamrixcore::NodePtr& joint) {
  auto body = MakeComponent<RigidBodyComponent>(joint, tamrixcore::CT_RIGID_BODY);
  if (!body) return nullptr;
  body->Initialize(CapsuleShape(0.8f, 2.2f), 0.0);
  body->SetShapeField("CapsuleAxis", value::Value::integer(2));
  body->SetKinematic(true);
  body->CleanMotion();
  body->EnableDebug();
  keptComponents_.push_back(body);
  return body;
}

std::shared_ptr<RigidBodyComponent> tavia_output::createRigidBody2(const tamrixcore::NodePtr& joint,
                                                                   float radius, float height,
                                                                   const maths::vector3& offset,
                                                                   std::optional<int> axis) {
  // The extra node lets the capsule sit at an offset from the joint while still following it. With
  // no joint the node stays unattached and the offset is its plain position.
  auto holder = std::make_shared<render::TransNode>();
  if (joint) joint->AttachNode(holder->node);
  holder->SetLocalPosition(offset);
  keptNodes_.push_back(holder);
  auto body = MakeComponent<RigidBodyComponent>(holder->node, tamrixcore::CT_RIGID_BODY);
  if (!body) return nullptr;
  body->Initialize(CapsuleShape(radius, height), 0.0);
  // Without an axis the shape keeps the one from the default capsule.
  if (axis) body->SetShapeField("CapsuleAxis", value::Value::integer(*axis));
  body->SetKinematic(true);
  body->CleanMotion();
  keptComponents_.push_back(body);
  return body;
}

// Makes a fixed slab, 3 by 1 by 3 units, centred at y = -3, so its top lies at y = -2.5.
void tavia_output::test() {
  auto ground = std::make_shared<render::TransNode>();
  ground->SetLocalPosition(0.0f, -3.0f, 0.0f);
  ground->SetLocalScale(1.0f, 1.0f, 1.0f);
  keptNodes_.push_back(ground);
  auto body = MakeComponent<RigidBodyComponent>(ground->node, tamrixcore::CT_RIGID_BODY);
  if (!body) return;
  body->Initialize(BoxShape({1.5f, 0.5f, 1.5f}), 0.0);
  body->SetKinematic(true);
  body->EnableDebug();
  keptComponents_.push_back(body);
}

// Makes a cube 0.1 units wide with a mass of 1.0. It is not kinematic, so gravity moves it; it
// starts above the area of the slab from test, with its underside 2.55 units over the slab's top.
void tavia_output::TestBox() {
  auto box = std::make_shared<render::TransNode>();
  box->SetLocalPosition(0.3f, 0.1f, 0.0f);
  keptNodes_.push_back(box);
  auto body = MakeComponent<RigidBodyComponent>(box->node, tamrixcore::CT_RIGID_BODY);
  if (!body) return;
  body->Initialize(BoxShape({0.05f, 0.05f, 0.05f}), 1.0);
  body->EnableDebug();
  keptComponents_.push_back(body);
}

}  // namespace glimmora::avatar::entries
