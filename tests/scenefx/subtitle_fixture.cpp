/*
 * Sets up a page with a subtitle layer for each test and writes the templates that the layer
 * loads. A shape becomes nodes in a scene of its own, the scene is written as a bundle, and a
 * config naming that bundle gives the path a test hands to AddSubtitle. The font table is written
 * in the constructor because each text node built later refers to its path. Requests to the host
 * are only recorded, so they stay open until a test answers them or lets them time out.
 */
#include "subtitle_fixture.h"

#include "core/object_model.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "scenefx/background_behavior.h"
#include "scenefx/bg_part_behavior.h"
#include "testing/test_class.h"

namespace glimmora::scenefx::testing {

SubtitleTest::SubtitleTest() {
  rt.Get<host::BridgeModule>().Register(bridge);
  transactions.SetOnRequest(
      [this](std::int64_t type, std::int64_t id, double timeoutMs, const std::string& json) {
        requests.push_back({type, id, timeoutMs, json});
      });
  page = engine.GetSceneManager().CreateScene("video_cutter");
  subtitles.Initialize(page, kSubtitleBase);
  target = TargetOfTheView();
  font = WriteFontTable();
}

SubtitleTest::~SubtitleTest() {
  // The callback holds this test's address and the transaction centre belongs to the runtime,
  // which outlives the request list, so it is taken out first.
  transactions.SetOnRequest({});
  engine.GetSceneManager().DeleteSceneById(page->GetStaticID());
}

std::string SubtitleTest::WriteFontTable() {
  // Ids 65 and 66 are A and B, so "AA" is 200 wide and "AB" 160. Other characters have no row.
  return dir.Write("fonts/table.fnt",
                   "info face=\"test\" size=50\n"
                   "char id=65 x=0 y=0 width=100 height=50\n"
                   "char id=66 x=100 y=0 width=60 height=40\n");
}

namespace {

tamrixcore::NodePtr Child(const tamrixcore::ScenePtr& scene, const std::string& name,
                          const tamrixcore::NodePtr& parent) {
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(name);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  // Without a parent the node is not attached here, which is how the cameras and the text become
  // top nodes of the template.
  if (parent) parent->AttachNode(node);
  return node;
}

void AddBehavior(const tamrixcore::NodePtr& node, const value::ClassPtr& cls, const char* path,
                 const std::vector<std::pair<std::string, maths::vector2>>& members = {}) {
  auto instance = core::Construct(cls);
  // The members go in before the instance joins the script, so the behaviour has them whenever it
  // first runs.
  for (const auto& [name, value] : members) instance->rawset(name, value::Value(value));
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT));
  script->InsertInstance(value::Value(std::static_pointer_cast<value::Table>(instance)), path);
}

}  // namespace

tamrixcore::NodePtr SubtitleTest::BuildTemplate(const tamrixcore::ScenePtr& scene, const std::string& folder,
                                                const TemplateShape& shape) {
  for (std::size_t i = 0; i < shape.cameras.size(); ++i) {
    tamrixcore::NodePtr node = Child(scene, folder + " camera " + std::to_string(i), nullptr);
    // From z = 1 the view reaches from 0.9 down to -99, so text at depth -13 lies inside it.
    node->GetTransform()->SetLocalPosition({0, 0, 1});
    auto camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
    camera->CreateOrthographiProjection(kViewWidth, kViewHeight, 0.1f, 100.0f);
    camera->SetSequence(shape.cameras[i]);
    camera->Activate();
  }
  // The cameras are already in the scene at this point, so a shape without text gives a template
  // of cameras only.
  if (!shape.withText) return nullptr;
  tamrixcore::NodePtr text = Child(scene, folder + " text", nullptr);
  auto sdf =
      std::static_pointer_cast<tamrixcore::SDFTextComponent>(text->CreateComponent(tamrixcore::CT_SDF_COM));
  sdf->Text = shape.text;
  sdf->SetFontPath(font);
  if (shape.background) {
    tamrixcore::NodePtr background = Child(scene, "background", text);
    for (const char* part : BackgroundBehavior::PartNames()) {
      tamrixcore::NodePtr node = Child(scene, part, background);
      node->CreateComponent(tamrixcore::CT_RENDER);
      AddBehavior(node, BGPartBehavior::Class(glimmora::testing::Classes()), kBGPartBehaviorPath);
    }
    AddBehavior(background, BackgroundBehavior::Class(glimmora::testing::Classes()), kBackgroundBehaviorPath,
                {{"minSize", shape.minSize}, {"leftRect", shape.leftRect}});
  }
  if (shape.decoration) {
    tamrixcore::NodePtr decoration = Child(scene, "decoration", text);
    decoration->CreateComponent(tamrixcore::CT_RENDER);
    AddBehavior(decoration, FixedBGPartBehavior::Class(glimmora::testing::Classes()),
                kFixedBGPartBehaviorPath, {{"rect", *shape.decoration}});
  }
  return text;
}

std::string SubtitleTest::WriteTemplate(const std::string& folder, const TemplateShape& shape) {
  tamrixcore::ScenePtr scene = NewScene();
  BuildTemplate(scene, folder, shape);
  WriteBundle(scene, folder + "/subtitle.bundle");
  return WriteConfig(R"({"scene": "ress:subtitle.bundle"})", folder);
}

tamrixcore::CameraPtr SubtitleTest::CameraNamed(const std::string& name) const {
  // Looks in the page only, so the template must have been added first; an unknown name gives
  // null.
  const tamrixcore::NodePtr node = Named(page, name);
  return node ? node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
}

}  // namespace glimmora::scenefx::testing
