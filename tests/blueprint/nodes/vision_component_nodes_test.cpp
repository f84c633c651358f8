// The vision component nodes: enabling, stepping the cartoon, feeding the face-part mask to a render,
// the head-tracking and recognition queries, and the break nodes of detection records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/scene_host_fixture.h"
#include "engine/components/face_records.h"
#include "engine/layer/tamrixengine.h"
#include "nodes_support/graph_description.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/head_track_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"
#include "platform/vision/segment_components.h"
#include "platform/vision/style_components.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using value::Value;
using vision::RecognitionComponent;

// Puts the package path in front of a short name, so "segment.set_enable" becomes
// "bluecore.bluenodes.tamrixengine.componet.segment.set_enable". The prefix has to match the class
// path of the nodes letter for letter.
std::string Path(const std::string& file) {
  return "bluecore.bluenodes.tamrixengine.componet." + file;
}

// Each call builds a new table, so a later comparison of table pointers can tell whether a node
// passed on this very array or a copy of it.
Value Numbers(const std::vector<double>& numbers) {
  auto list = value::Table::Make();
  for (double n : numbers) list->push(value::Num(n));
  return Value(list);
}

class VisionComponentNodes : public testing::SceneHostTest {
 protected:
  // Every component gets a scene node of its own, so two components made in one test never share a
  // host. The cast gives null when the component created for the type constant is not a T, which
  // is why several tests assert the result before they use it.
  template <class T>
  std::shared_ptr<T> Make(tamrixcore::ComponentType type) {
    return std::dynamic_pointer_cast<T>(scene->CreateNode(tamrixcore::CT_NODE)->CreateComponent(type));
  }
  // One run of a new node of the class with the inputs given.
  value::Values Run(const std::string& file, const value::Values& args) {
    // The node is updated directly, without compiling or starting the blueprint. args[0] is the
    // node's input 1, args[1] its input 2. EXPECT_TRUE does not end the function, so the null
    // check below keeps a wrong path a plain test failure with empty outputs instead of a null
    // dereference.
    BlueNodePtr node = bp->AddBluePrintNode(Value(Path(file)), 0, 0);
    EXPECT_TRUE(node) << file;
    return node ? node->_OnUpdate(args) : value::Values{};
  }
};

TEST_F(VisionComponentNodes, SetHeadIdRaisesNegativesToTheFirstHeadAndGetHeadIdReadsIt) {
  auto head = Make<tamrixcore::HeadTrackComponent>(tamrixcore::CT_HEAD_TRACK);
  ASSERT_TRUE(head);
  struct Case {
    std::int64_t given, written;
  };
  // -2 is written as 0, while 3 and 0 are written as given. The order matters: the last case
  // leaves the head at 0, the value the query through the host node expects after the loop.
  for (const Case& c : {Case{-2, 0}, Case{3, 3}, Case{0, 0}}) {
    Run("headtrack.set_head_id", {Value(head), value::Int(c.given)});
    EXPECT_EQ(head->HeadID(), c.written) << c.given;
    EXPECT_EQ(Run("headtrack.get_head_id", {Value(head)}), value::Values{value::Int(c.written)});
  }
  // A scene node stands for its head tracker.
  EXPECT_EQ(Run("headtrack.get_head_id", {Value(head->GetHostNode())}), value::Values{value::Int(0)});
}

TEST_F(VisionComponentNodes, WithoutAComponentTheQueriesAnswerNothingAndChangeNothing) {
  // Errors logged before this point must not satisfy the two log checks at the end of the test.
  log.Clear();
  const Value none;
  EXPECT_EQ(Run("headtrack.get_head_id", {none}), value::Values{value::Int(0)});
  EXPECT_EQ(Run("recognition.has_result", {none}), value::Values{value::Bool(false)});
  // Here the input is not absent but the fixture's host, which offers no recognition component.
  // The answer is the same false.
  EXPECT_EQ(Run("recognition.has_result_with_index", {Value(host), value::Int(1)}),
            value::Values{value::Bool(false)});
  // With no component the output list itself is empty. That differs from a component that has no
  // data for the person, where one output with an empty record comes back.
  EXPECT_TRUE(Run("recognition.get_face106", {none, value::Int(1)}).empty());
  EXPECT_TRUE(Run("headtrack.set_head_id", {none, value::Int(2)}).empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "holds no HeadTrackComponent"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "holds no RecognitionComponent"));
}

TEST_F(VisionComponentNodes, HasResultWithIndexAsksPersonOneForIndicesBelowOne) {
  auto face = Make<RecognitionComponent>(vision::CT_CV_RECOGNITION);
  auto faces = value::Table::Make();
  // One face entry is pushed, so person 1 has data and person 2 has none.
  faces->push(Numbers({1, 2}));
  auto result = value::Table::Make();
  // The result table is keyed by the kind of detection, and the list of faces sits under cvFace.
  result->rawset(value::Int(RecognitionComponent::cvFace), Value(faces));
  face->SetResult(Value(result));
  struct Case {
    std::int64_t index;
    bool answer;
  };
  // 0 and -3 are both asked as person 1, who has data, so they answer true. 2 is asked as it is
  // and finds no entry.
  for (const Case& c : {Case{0, true}, Case{-3, true}, Case{1, true}, Case{2, false}})
    EXPECT_EQ(Run("recognition.has_result_with_index", {Value(face), value::Int(c.index)}),
              value::Values{value::Bool(c.answer)})
        << c.index;
  EXPECT_EQ(Run("recognition.has_result", {Value(face)}), value::Values{value::Bool(true)});
  // An absent result takes back the earlier one, so the same component answers false again.
  face->SetResult(Value());
  EXPECT_EQ(Run("recognition.has_result", {Value(face)}), value::Values{value::Bool(false)});
}

TEST_F(VisionComponentNodes, GetFace106GivesTheEmptyRecordForAPersonWithoutData) {
  auto face = Make<RecognitionComponent>(vision::CT_CV_RECOGNITION);
  // The component never received a result, so person 2 is certain to have no data.
  const value::Values out = Run("recognition.get_face106", {Value(face), value::Int(2)});
  ASSERT_EQ(out.size(), 1u);
  // The outputs of the first node serve unchanged as the inputs of the break node, as a link
  // between the two would carry them.
  const value::Values broken = Run("recognition.break_face106", out);
  ASSERT_EQ(broken.size(), 5u);
  EXPECT_EQ(broken[0], Value(maths::vector2(0.0f)));
  EXPECT_EQ(broken[3], Value(maths::vector3(0.0f)));
  // Output 3 must be a real, empty array. The test follows its table pointer without a check, so
  // an absent value here would crash it.
  EXPECT_EQ(broken[2].tablePointer()->length(), 0);
}

TEST_F(VisionComponentNodes, BreakNodesGiveZeroValuesWithoutARecord) {
  const Value zero2(maths::vector2(0.0f)), zero3(maths::vector3(0.0f));
  // The pointer is tested first, so an absent output counts as a failed expectation and is not
  // dereferenced.
  auto isEmptyArray = [](const Value& v) { return v.tablePointer() && v.tablePointer()->length() == 0; };
  // The argument list is empty, so the node has to cope with a missing input 1 and not just with
  // an absent value in it.
  value::Values face = Run("recognition.break_face106", {});
  ASSERT_EQ(face.size(), 5u);
  EXPECT_EQ(face[0], zero2);
  EXPECT_EQ(face[1], zero2);
  EXPECT_TRUE(isEmptyArray(face[2]));
  EXPECT_EQ(face[3], zero3);
  EXPECT_TRUE(isEmptyArray(face[4]));
  value::Values iris = Run("recognition.break_iris", {});
  ASSERT_EQ(iris.size(), 4u);
  EXPECT_EQ(iris[0], zero2);
  EXPECT_EQ(iris[1], zero2);
  EXPECT_TRUE(isEmptyArray(iris[2]) && isEmptyArray(iris[3]));
  value::Values extra = Run("recognition.break_advance134", {});
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_TRUE(isEmptyArray(extra[0]));
  // The comparison covers the number of outputs as well as their values: seven zeros here, three
  // zero vectors for the collision below.
  EXPECT_EQ(Run("recognition.break_faceattribute", {}), value::Values(7, value::Num(0.0)));
  EXPECT_EQ(Run("recognition.break_collision", {}), value::Values(3, zero3));
  // Two runs never share an empty array.
  EXPECT_NE(Run("recognition.break_advance134", {})[0].tablePointer(), extra[0].tablePointer());
}

TEST_F(VisionComponentNodes, BreakNodesPassTheRecordsFields) {
  // A face record without euler: (0, 0, 0) there, the rest as held (the very arrays).
  value::TablePtr face = value::Table::Make();
  // Kept in a variable because the check below compares table pointers, not contents.
  const Value landmark = Numbers({1, 2});
  face->rawset("position", Value(maths::vector2(0.25f, 0.5f)));
  face->rawset("size", Value(maths::vector2(0.1f, 0.2f)));
  face->rawset("landmark", landmark);
  value::Values broken = Run("recognition.break_face106", {Value(face)});
  ASSERT_EQ(broken.size(), 5u);
  EXPECT_EQ(broken[0], Value(maths::vector2(0.25f, 0.5f)));
  EXPECT_EQ(broken[1], Value(maths::vector2(0.1f, 0.2f)));
  EXPECT_EQ(broken[2].tablePointer(), landmark.tablePointer());
  EXPECT_EQ(broken[3], Value(maths::vector3(0.0f)));

  // The iris record the hook makes from the iris numbers (40 pairs in pixels, here of a 100 x 50
  // image): "leftEyeCenter" is the 20th left contour point.
  std::vector<double> numbers;
  // Pair n is (2n, n), so each point tells its own position: pair 20 is (40, 20) and pair 40 is
  // (80, 40).
  for (int n = 1; n <= 40; ++n) numbers.insert(numbers.end(), {n * 2.0, n * 1.0});
  const Value iris = engine::components::IrisRecord(Numbers(numbers), maths::vector2(100.0f, 50.0f));
  broken = Run("recognition.break_iris", {iris});
  ASSERT_EQ(broken.size(), 4u);
  // (40, 20) divided by the image size (100, 50) gives (0.4, 0.4). The other centre is pair 40,
  // (80, 40), which gives (0.8, 0.8).
  EXPECT_EQ(broken[0], Value(maths::vector2(0.4f, 0.4f)));
  EXPECT_EQ(broken[0], broken[2].tablePointer()->rawget(20));
  EXPECT_EQ(broken[1], Value(maths::vector2(0.8f, 0.8f)));

  // Face attributes in their order; output 5 "india" is the India score.
  const Value attribute =
      engine::components::FaceAttributeRecord(Numbers({0.7, 0, 0.1, 0, 0.2, 0, 0.3, 0, 0.4, 0, 25, 0, 0.9}));
  // The seven outputs are the 1st, 3rd, 5th and so on up to the 13th of the numbers given. The
  // zeros between them must not show up, so a reader that took neighbouring numbers would fail
  // here.
  EXPECT_EQ(Run("recognition.break_faceattribute", {attribute}),
            (value::Values{value::Num(0.7), value::Num(0.1), value::Num(0.2), value::Num(0.3),
                           value::Num(0.4), value::Num(25), value::Num(0.9)}));
}

TEST_F(VisionComponentNodes, FeedFaceParseRenderHandsTheMaskAndRectangleToTheRender) {
  auto segment = Make<vision::GPUSegmentComponent>(vision::CT_GPU_SEGMENT);
  auto render = Make<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  ASSERT_TRUE(segment && render);
  // The first pair is the rectangle's position and arrives as _MainPivot, the second is its size
  // and arrives as _MainSize. Four different numbers make any swap visible.
  segment->SetRectInfo({10.0f, 20.0f}, {30.0f, 40.0f});
  log.Clear();
  Run("gpu_segment.feed_face_parse_render", {Value(segment), Value(render)});
  auto& materials = rt->Get<tamrixcore::Engine>().GetMaterialSystem();
  auto parameter = [&](std::string_view name) {
    // Parameters are stored by slot, not by name, so the name is first turned into a slot by the
    // material system of the same engine.
    return render->GetParameter(materials.NewParameterSlot(tamrixcore::UNIFORM, name));
  };
  EXPECT_EQ(parameter("_MainTex"), Value(segment->GetMask()));
  EXPECT_EQ(parameter("_MainSize"), Value(maths::vector2(30.0f, 40.0f)));
  EXPECT_EQ(parameter("_MainPivot"), Value(maths::vector2(10.0f, 20.0f)));
  // The message lists the mask, then the size (30, 40), then the pivot (10, 20), the reverse of
  // the order in which SetRectInfo takes the two pairs.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning,
                           "FeedFaceParseRender " + value::ToText(Value(segment->GetMask())) + " " +
                               value::ToText(value::Num(30)) + " " + value::ToText(value::Num(40)) + " " +
                               value::ToText(value::Num(10)) + " " + value::ToText(value::Num(20))));

  // Without the segmentation component nothing reaches the render.
  auto untouched = Make<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  Run("gpu_segment.feed_face_parse_render", {Value(), Value(untouched)});
  EXPECT_TRUE(untouched->Parameters().empty());
}

TEST_F(VisionComponentNodes, EnableNodesSwitchTheirComponentAndTheCartoonSteps) {
  auto cartoon = Make<vision::StyleTransferComponent>(vision::CT_STYLE_TRANSFER);
  auto segment = Make<vision::SegmentComponent>(vision::CT_SEGMENT);
  auto classify = Make<vision::ClassifyComponent>(vision::CT_CV_CLASSIFY);
  ASSERT_TRUE(cartoon && segment && classify);
  Run("cartoon.set_enable", {Value(cartoon), value::Bool(false)});
  Run("segment.set_enable", {Value(segment), value::Bool(false)});
  // This one is switched on while the other two are switched off, so both values of the input are
  // covered.
  Run("classify.set_enable", {Value(classify), value::Bool(true)});
  EXPECT_FALSE(cartoon->Enable);
  EXPECT_FALSE(segment->Enable);
  EXPECT_TRUE(classify->Enable);
  // The step comes while the component is disabled and must leave the counter at 0. After it is
  // enabled again, the same call counts one step.
  Run("cartoon.cartoon_update", {Value(cartoon)});
  EXPECT_EQ(cartoon->Steps(), 0) << "a disabled transfer does not step";
  Run("cartoon.set_enable", {Value(cartoon), value::Bool(true)});
  Run("cartoon.cartoon_update", {Value(cartoon)});
  EXPECT_EQ(cartoon->Steps(), 1);
  // The node received the component alone, so the step of 0.1 does not come from an input.
  EXPECT_DOUBLE_EQ(cartoon->LastStep(), 0.1);
}

TEST_F(VisionComponentNodes, ADisabledSegmentationStaysOffUntilTheBlueprintsResetRestoresIt) {
  auto segment = Make<vision::SegmentComponent>(vision::CT_SEGMENT);
  // The final check needs a component that starts enabled, otherwise Reset would have nothing
  // visible to restore.
  ASSERT_TRUE(segment->Enable);
  // The reference node is made outside the description and handed to BuildGraph under the name
  // "ref", so that the data link can name it.
  BlueNodePtr ref = bp->CreateCompRefNode(Value(segment), 0, 0);
  testing::GraphDescription d;
  // Each tick runs "off", whose input 2 is the literal false and whose input 1 is the component
  // coming from "ref".
  d.nodes = {{"tick", "bluecore.bluenodes.event.tick"},
             {"off", Path("segment.set_enable"), {{2, value::Bool(false)}}}};
  d.links = {testing::Exec("tick", 1, "off"), testing::Data("ref", 1, "off", 1)};
  testing::BuildGraph(*bp, d, {{"ref", ref}});
  // The graph has to be awake before it is compiled, and compiled before it is run, started and
  // updated.
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
  bp->Run();
  bp->Start();
  bp->Update(0.03);
  EXPECT_FALSE(segment->Enable);
  // The second update shows that the component stays off between ticks and is restored by Reset
  // alone.
  bp->Update(0.03);
  EXPECT_FALSE(segment->Enable);
  bp->Reset();
  EXPECT_TRUE(segment->Enable) << "the value it had when the blueprint started";
}

}  // namespace
}  // namespace glimmora::blueprint
