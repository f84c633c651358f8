#pragma once
// tavia_output: the soft-body bind baker, a desktop tool entry that a test host loads by name. For the
// character model "test:physicsdoc/girl-1126" it turns the low-polygon proxies of its hair and its
// skirt into soft bodies, works out what inverse skinning needs to drive the hair and skirt joints
// from them (a tangent and a neighbour per proxy vertex, one proxy vertex per bound joint), pins proxy
// vertices to a body joint by their vertex colours, and writes one baked soft-body file per proxy,
// the files the avatar's soft-body loader reads (avatar/halvine3d/bullet_node.h). It then keeps
// running as a preview: after 4 seconds the model swings about its vertical axis, the soft bodies
// follow and the bound joints follow them. A drag orbits the camera; a press stops the swing, a second
// press within half a second resumes it.
//
// Operations (the shared ones of AvatarTestPage beside them):
//   Initialize  between the debug hooks: the clock; a directional light (1.3, 1.3, 1.3) along
//               (0.2, -0.3, -0.3); the main camera (near 1, far 1000, from (0, 1, 3) at (0, 1, 0), up
//               (0, 1, 0)); the model (its sources kept, MU_DYNAMIC, no default material, looping) and
//               its skeleton; its mesh kHiddenMesh hidden (it stays attached); the bake
//               (initPhysics); the swing at identity; Update and OnTouch registered for `_Agent`;
//               "initialize done"; swing time 0; true.
//   Update      between the debug hooks, the preview frame: the swing time (and a running stop timer)
//               advance by Timespan's step; past 4 s and while no stop timer runs the swing turns by
//               (pi / 4) x step x 12 x cos(3 x swing time) radians about (0, 1, 0) and the model takes
//               it as its local rotation; the physics advances (step, 10, 1/60); then for the hair and
//               then the skirt the soft body is written into the proxy's stream and inverse-skinned.
//   OnTouch     between the debug hooks: the camera orbit of AvatarTestPage, and on a press of the
//               first point the stop timer: one running below 0.5 s is removed, else it (re)starts at 0.
//
// The bake (initSoftBody), hair first, for each proxy of kProxies: the proxy (CreateLowpoly: detached
// from the model, hidden, kept), its soft body (CreateHairSoftBody or CreateClothSoftBody, which fill
// `param` with the values written, not all those applied; the cloth's debug drawing on), its inverse
// skinning (InitBoneAndVertexBind), a rigid body on the anchor joint and the anchors (fixSoftBody),
// then one JSON object {param, inverse {bind, znormal, adjinfo}, anchor {joint: {vertex: strength}}}
// written with SaveJsonObject to the proxy's output path (settings). Every bound joint carries a debug
// cube: the tool's first cube reads the cube mesh and its material from their files, every later one
// draws that same mesh and material. No `collision` member is written:
// the loader keeps the engine's default collision group and mask.
//
// Output paths are tool settings: by default the texts "E:\jsonsource.json" and
// "E:\jsonsourceskirt.json" (one backslash after the colon), which on this host name files of that
// name in the working folder; a prefixed path ("test:...") is resolved before it is written. The
// registered entry reads them from kSettingsFile when the test data has one ({"hair": path,
// "skirt": path}).
//
// The tool takes nothing on trust: a model folder that does not load whole is logged, and a proxy the
// model lacks (or whose mesh file could not be read), or whose anchor joint the skeleton lacks, logs
// an error naming it and is neither baked nor written; the other proxy is baked and the preview runs.
// A failed write is logged.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/entries/avatar_test_page.h"
#include "core/core_fwd.h"
#include "maths/maths.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/render_fwd.h"
#include "value/table.h"

namespace glimmora::avatar::entries {

inline constexpr const char* kTaviaOutput = "tavia_output";
inline constexpr const char* kBakeModel = "test:physicsdoc/girl-1126";
inline constexpr const char* kHiddenMesh = "./data/lowpoly_hair_0011.mesh";
inline constexpr const char* kSettingsFile = "test:physicsdoc/tavia_output.json";

enum class ProxyBody { Hair, Cloth };

// One proxy of the model: its mesh, its soft body, the prefix of the joints it drives, the joint its
// anchors hang on.
struct ProxySpec {
  const char* name;
  const char* mesh;
  ProxyBody body;
  const char* prefix;  // four characters
  const char* anchorJoint;
};
inline constexpr std::array<ProxySpec, 2> kProxies{{
    {"hair", "./data/form5.mesh", ProxyBody::Hair, "past", "m_avg_Head"},
    {"skirt", "./data/lowpoly_tie_001.mesh", ProxyBody::Cloth, "join", "m_avg_Pelvis"},
}};

struct TaviaOutputSettings {
  std::string hairOutput = "E:\\jsonsource.json";
  std::string skirtOutput = "E:\\jsonsourceskirt.json";
};

// What the bake made of one proxy (all null for a proxy that was not baked).
struct BakedProxy {
  std::shared_ptr<render::MeshNode> proxy;
  std::shared_ptr<tamrixcore::SoftBodyComponent> softBody;
  std::shared_ptr<tamrixcore::VertexStream> stream;
  std::shared_ptr<tamrixcore::InverseSkinComponent> inverseSkin;
  std::shared_ptr<tamrixcore::RigidBodyComponent> anchorBody;
  value::TablePtr written;  // the object written
  bool baked() const { return written != nullptr; }
};

class tavia_output : public AvatarTestPage {
 public:
  explicit tavia_output(runtime::Runtime& runtime, TaviaOutputSettings settings = {});
  ~tavia_output() override;

  // The settings of kSettingsFile (defaults for a member it lacks); the defaults without the file,
  // and with a file that is not such an object (logged).
  static TaviaOutputSettings ReadSettings(corelib::IFileSystem& files, core::OrvelJson& json);

  bool Initialize();
  void Update();
  void OnTouch(const tamrixcore::TouchInfo& touch);

  // The start-up's steps.
  std::shared_ptr<render::MeshNode> CreateLowpoly(const std::string& meshName);
  std::shared_ptr<tamrixcore::SoftBodyComponent> CreateHairSoftBody(render::MeshNode& proxy,
                                                                    value::Table& param);
  std::shared_ptr<tamrixcore::SoftBodyComponent> CreateClothSoftBody(render::MeshNode& proxy,
                                                                     value::Table& param);
  void InitBoneAndVertexBind(tamrixcore::InverseSkinComponent& inverseSkin, tamrixcore::VertexStream& stream,
                             tamrixcore::SoftBodyComponent& softBody, render::MeshNode& proxy,
                             std::string_view prefix, value::Table& bind, value::Table& znormal,
                             value::Table& adjinfo);
  void fixSoftBody(const tamrixcore::NodePtr& joint, const tamrixcore::VertexStream& stream,
                   tamrixcore::SoftBodyComponent& softBody,
                   const std::shared_ptr<tamrixcore::RigidBodyComponent>& rigidBody, value::Table& anchors);
  void AttachDebugRender(const tamrixcore::NodePtr& joint);
  bool NeedBind(std::string_view jointName) const;
  void initPhysics();
  void initSoftBody();

  // Builders the start-up does not call.
  void fixclothSoftBody(const tamrixcore::NodePtr& joint, const tamrixcore::VertexStream& stream,
                        tamrixcore::SoftBodyComponent& softBody,
                        const std::shared_ptr<tamrixcore::RigidBodyComponent>& rigidBody, double low,
                        double high, value::Table& anchors);
  void fixclothSoftBody2(const tamrixcore::NodePtr& joint, const tamrixcore::VertexStream& stream,
                         tamrixcore::SoftBodyComponent& softBody, double low, double high);
  std::shared_ptr<tamrixcore::SoftBodyComponent> CreatebraSoftBody(render::MeshNode& proxy);
  std::shared_ptr<tamrixcore::RigidBodyComponent> createRigidBody(const tamrixcore::NodePtr& joint);
  std::shared_ptr<tamrixcore::RigidBodyComponent> createRigidBody2(const tamrixcore::NodePtr& joint,
                                                                   float radius, float height,
                                                                   const maths::vector3& offset,
                                                                   std::optional<int> axis = std::nullopt);
  void test();
  void TestBox();
  void initRigidBody() {}

  const std::string& OutputOf(const ProxySpec& spec) const;

  // The tool's state.
  TaviaOutputSettings settings;
  std::shared_ptr<render::LightNode> directional;
  std::shared_ptr<render::ModelNode> model;
  std::shared_ptr<tamrixcore::SkeletonComponent> skeleton;
  std::array<BakedProxy, kProxies.size()> proxies;
  double swingTime = 0.0;
  maths::Quaternion swingRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::optional<double> stopTimer;    // absent while the model swings
  std::vector<std::string> excluded;  // joints NeedBind refuses: none

 private:
  BakedProxy BakeProxy(const ProxySpec& spec);
  // A debug cube over the mesh and the material of the first whole one, which alone reads them from
  // their files.
  void ShareDebugCube(render::MeshNode& cube) const;
  static bool IsWhole(const render::MeshNode* cube);
  tamrixcore::IPhysicSystem& Physics();

  std::unique_ptr<tamrixcore::IPhysicSystem> physics_;
  // Everything made is kept alive with the tool.
  std::vector<std::shared_ptr<render::MeshNode>> keptProxies_;
  std::vector<std::shared_ptr<tamrixcore::IComponent>> keptComponents_;
  std::vector<std::shared_ptr<render::TransNode>> keptNodes_;
  std::shared_ptr<render::MeshNode> debugCube_;  // the cube the later ones draw like
  std::shared_ptr<const tamrixcore::RenderObjectMeshMetadata> debugCubeMesh_;  // its mesh, described once
};

}  // namespace glimmora::avatar::entries
