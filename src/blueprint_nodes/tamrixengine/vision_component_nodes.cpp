/*
 * Builds the node folders for the vision components and holds the bodies those nodes run. A body
 * finds its component through On, which takes the input and the matching ComponentKind constant,
 * and then sets a flag, steps the component, reads a result or copies data to a render. Argument
 * numbers in the bodies follow the order of the In calls in the declarations, so the two must be
 * changed together. A lookup may give null, and each body then skips its work or answers with an
 * empty or default output.
 */
#include "blueprint_nodes/tamrixengine/vision_component_nodes.h"

#include <algorithm>
#include <string>

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "blueprint_nodes/tamrixengine/recognition_break_nodes.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "engine/components/detection_wrappers.h"
#include "platform/tamrixcore/head_track_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"
#include "platform/vision/segment_components.h"
#include "platform/vision/style_components.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using maths_values::IsTrue;
using maths_values::Number;
using value::Value;

// The component class of a pin: its type record, component type and the name its errors give.
template <class T>
struct ComponentKind {
  // T appears in no field; it lets the compiler pick the component class from the constant alone,
  // so On(node, args, 1, "target", kCartoon) needs no explicit template argument.
  tamrixcore::ComponentType type;
  const char* name;
};
// The type id and the class in the angle brackets must name the same component, since
// ComponentOnPin gets both and nothing here checks one against the other.
constexpr ComponentKind<vision::StyleTransferComponent> kCartoon{vision::CT_STYLE_TRANSFER,
                                                                 "StyleTransferComponent"};
constexpr ComponentKind<vision::ClassifyComponent> kClassify{vision::CT_CV_CLASSIFY, "ClassifyComponent"};
constexpr ComponentKind<vision::SegmentComponent> kSegment{vision::CT_SEGMENT, "SegmentComponent"};
constexpr ComponentKind<vision::GPUSegmentComponent> kGpuSegment{vision::CT_GPU_SEGMENT,
                                                                 "GPUSegmentComponent"};
constexpr ComponentKind<tamrixcore::RenderComponent> kRender{tamrixcore::CT_RENDER, "RenderComponent"};
constexpr ComponentKind<tamrixcore::HeadTrackComponent> kHeadTrack{tamrixcore::CT_HEAD_TRACK,
                                                                   "HeadTrackComponent"};
constexpr ComponentKind<vision::RecognitionComponent> kRecognition{vision::CT_CV_RECOGNITION,
                                                                   "RecognitionComponent"};

// Gives the component on input argId, or null when the pin yields none, so callers test the
// pointer before use. The pin name and kind.name are handed on for the error text.
template <class T>
std::shared_ptr<T> On(const BlueNode& node, const value::Values& args, std::int64_t argId,
                      std::string_view pin, const ComponentKind<T>& kind) {
  return ComponentOnPin<T>(node, InputAt(args, argId), pin, kind.type, kind.name);
}

// Makes one body for any component class with an Enable member. The kind is captured by value
// because the returned body outlives this call. Input 1 is the component and input 2 the flag, the
// order Enabler declares them in.
template <class T>
NodeBody SetEnable(ComponentKind<T> kind) {
  return [kind](BlueNode& node, const value::Values& args, value::Values& outputs) {
    outputs.clear();
    if (auto component = On(node, args, 1, "target", kind)) component->Enable = IsTrue(InputAt(args, 2));
  };
}

// The step passed to Update is a fixed 0.1 and does not follow the frame time, so running the node
// twice in a frame steps the transfer twice.
void CartoonUpdate(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  if (auto cartoon = On(node, args, 1, "target", kCartoon)) cartoon->Update(0.1);
}

// Number k of the pair GetData answers under its key; absent when it has none.
Value DataNumber(const Value& data, std::string_view key, std::int64_t k) {
  // Both lookups can miss: if data holds no table, or nothing under the key, the result is an
  // empty Value and no null pointer is followed. Positions count from 1, so k = 1 is the first
  // number of the pair.
  const value::Table* keyed = data.tablePointer();
  const Value pair = keyed ? keyed->rawget(Value(key)) : Value();
  const value::Table* numbers = pair.tablePointer();
  return numbers ? numbers->rawget(k) : Value();
}

// With data holding {120, 80} under key, this gives (120, 80). The key is needed although GetData
// was already asked for it, because the answer is a table that holds the pair under that same
// name.
maths::vector2 PairOf(const Value& data, std::string_view key) {
  return {static_cast<float>(Number(DataNumber(data, key, 1))),
          static_cast<float>(Number(DataNumber(data, key, 2)))};
}

// Both components are looked up before either is tested, so when both pins are empty each of them
// gets its own error. The render is changed only if both are present; otherwise it keeps its
// earlier parameters.
void FeedFaceParseRender(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  auto segment = On(node, args, 1, "GPUComponent", kGpuSegment);
  auto render = On(node, args, 2, "RenderComponent", kRender);
  if (!segment || !render) return;
  // Mask, size and position are read once into locals, so the logged line and the render
  // parameters show the same values.
  const Value mask(segment->GetMask());
  const Value size = segment->GetData(vision::GPUSegmentComponent::mlRectSize);
  const Value position = segment->GetData(vision::GPUSegmentComponent::mlRectPosition);
  core::WARNING(FaceParseLine(mask, size, position));
  // The three parameters belong together: the mask is the texture, its rectangle's size goes to
  // _MainSize and its position to _MainPivot. Setting one without the others would draw the mask
  // with a stale rectangle.
  render->SetParameter("_MainTex", mask);
  render->SetParameter("_MainSize", Value(PairOf(size, vision::GPUSegmentComponent::mlRectSize)));
  render->SetParameter("_MainPivot", Value(PairOf(position, vision::GPUSegmentComponent::mlRectPosition)));
}

void GetHeadId(BlueNode& node, const value::Values& args, value::Values& outputs) {
  auto head = On(node, args, 1, "target", kHeadTrack);
  maths_values::One(outputs, value::Int(head ? head->HeadID() : 0));
}

// The id is cut to a whole number and kept at 0 or above: 2.9 gives 2 and -3 gives 0. A NaN also
// gives 0, because std::max returns its first argument when the comparison is false.
void SetHeadId(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  const auto id = static_cast<int>(std::max(0.0, Number(InputAt(args, 2))));
  if (auto head = On(node, args, 1, "target", kHeadTrack)) head->SetHeadID(id);
}

// An index that does not read as an integer counts as person 1. Other values pass unchanged, so 0
// stays 0 here; HasResultWithIndex raises it to 1 itself, while GetFace106 hands it on as it is.
std::int64_t PersonOf(const value::Values& args) {
  return InputAt(args, 2).asInteger().value_or(1);
}

// Without a component the outputs are left empty, unlike the two result queries below, which still
// answer false.
void GetFace106(BlueNode& node, const value::Values& args, value::Values& outputs) {
  auto recognition = On(node, args, 1, "target", kRecognition);
  if (!recognition) return outputs.clear();
  maths_values::One(outputs, engine::components::GetFace106(*recognition, PersonOf(args)));
}

// The && tests the pointer first, so HasResult is called only on a component that exists, and a
// missing one reads as false.
void HasResult(BlueNode& node, const value::Values& args, value::Values& outputs) {
  auto recognition = On(node, args, 1, "target", kRecognition);
  maths_values::One(outputs, recognition && recognition->HasResult());
}

// Persons count from 1, so an index of 0 or -2 asks about person 1.
void HasResultWithIndex(BlueNode& node, const value::Values& args, value::Values& outputs) {
  const std::int64_t person = std::max<std::int64_t>(PersonOf(args), 1);
  auto recognition = On(node, args, 1, "target", kRecognition);
  maths_values::One(outputs, recognition && recognition->HasResultWithIndex(person));
}

// Shared shape of the three enable nodes. Target must stay the first input and enable the second,
// as the SetEnable body reads them by number; tips describes the enable pin only, which defaults
// to true.
NodeDeclaration Enabler(std::string file, std::string name, const Value& type, const std::string& tips,
                        const Value& self, NodeBody body) {
  return NodeDeclaration(std::move(file), std::move(name))
      .In("target", type, "", self)
      .In("enable", Value(core::types::ScriptTypes().BoolType), tips, value::Bool(true))
      .ExecIn("exec")
      .ExecOut("exec")
      .Run(std::move(body));
}

}  // namespace

// Reads the numbers through DataNumber rather than PairOf, so the line shows the values as GetData
// gave them, before any conversion to float. An absent number still takes its place in the line,
// in the text form of an empty Value.
std::string FaceParseLine(const Value& mask, const Value& size, const Value& position) {
  using GPU = vision::GPUSegmentComponent;
  std::string line = "FeedFaceParseRender " + value::ToText(mask);
  for (const Value& n :
       {DataNumber(size, GPU::mlRectSize, 1), DataNumber(size, GPU::mlRectSize, 2),
        DataNumber(position, GPU::mlRectPosition, 1), DataNumber(position, GPU::mlRectPosition, 2)})
    line += " " + value::ToText(n);
  return line;
}

std::vector<NodeFolder> VisionComponentFolders(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  // One marker serves as the default of the component pins in all the folders built here.
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  const Value integer(c.IntType), boolean(c.BoolType);
  const Value cartoon = NativeTypeValue(vision::StyleTransferComponent::Type());
  const Value recognition = NativeTypeValue(vision::RecognitionComponent::Type());
  const Value headTrack = NativeTypeValue(tamrixcore::HeadTrackComponent::Type());
  // The spelling "componet" is part of the folder names, as the header lists them; changing it
  // here renames all six folders.
  const std::string root = "tamrixengine.componet.";
  std::vector<NodeFolder> folders;
  folders.push_back(
      {root + "cartoon",
       {Enabler("set_enable", "SetEnable", cartoon, "whether the cartoon may run", self, SetEnable(kCartoon)),
        NodeDeclaration("cartoon_update", "UpdateCartoon")
            .In("target", cartoon, "needs one more update to yield a frame's result", self)
            .ExecIn("exec")
            .ExecOut("exec")
            .Run(CartoonUpdate)}});
  // The file name set_enable recurs in the cartoon, classify and segment folders; the folder and
  // the display name tell the nodes apart.
  folders.push_back(
      {root + "classify",
       {Enabler("set_enable", "SetClassifyEnable", NativeTypeValue(vision::ClassifyComponent::Type()),
                "whether classification may run", self, SetEnable(kClassify))}});
  folders.push_back(
      {root + "segment",
       {Enabler("set_enable", "SetSegmentEnable", NativeTypeValue(vision::SegmentComponent::Type()),
                "whether segmentation may run", self, SetEnable(kSegment))}});
  // GPUComponent is input 1 and RenderComponent input 2, and the body repeats these pin names in
  // its errors, so a renamed pin must be renamed there too.
  folders.push_back({root + "gpu_segment",
                     {NodeDeclaration("feed_face_parse_render", "FeedFaceParseRender")
                          .In("GPUComponent", NativeTypeValue(vision::GPUSegmentComponent::Type()),
                              "the GPU face segmentation", self)
                          .In("RenderComponent", NativeTypeValue(tamrixcore::RenderComponent::Type()),
                              "the render that draws the face parts", self)
                          .ExecIn("exec")
                          .ExecOut("exec")
                          .Run(FeedFaceParseRender)}});
  // The getter has no exec pins and is marked as a static function node, while the setter changes
  // the component and so sits in the exec chain.
  folders.push_back({root + "headtrack",
                     {NodeDeclaration("get_head_id", "Get Head ID")
                          .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                          .In("target", headTrack, "", self)
                          .Out("Head ID", integer, "start from 0")
                          .Run(GetHeadId),
                      NodeDeclaration("set_head_id", "Set Head ID")
                          .In("target", headTrack, "", self)
                          .In("headID", integer, "start from 0", value::Int(0))
                          .ExecIn("exec")
                          .ExecOut("exec")
                          .Run(SetHeadId)}});
  // Kept in a named variable, unlike the folders above, because the break nodes are still to be
  // added to it.
  NodeFolder queries{root + "recognition",
                     {NodeDeclaration("get_face106", "GetFace106")
                          .In("target", recognition, "", self)
                          .In("index", integer, "start from 1", value::Int(1))
                          .Out("face106", Value(c.Face106Type))
                          .Run(GetFace106),
                      NodeDeclaration("has_result", "Has Result?")
                          .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                          .In("target", recognition, "", self)
                          .Out("hasResult", boolean)
                          .Run(HasResult),
                      NodeDeclaration("has_result_with_index", "Has Result With Index?")
                          .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                          .In("target", recognition, "", self)
                          .In("index", integer, "start from 1", value::Int(1))
                          .Out("hasResult", boolean)
                          .Run(HasResultWithIndex)}};
  // The break nodes join the same folder after the queries. This has to happen before the next
  // push, which moves the folder away.
  for (NodeDeclaration& d : RecognitionBreakNodes(rt)) queries.nodes.push_back(std::move(d));
  folders.push_back(std::move(queries));
  return folders;
}

}  // namespace glimmora::blueprint
