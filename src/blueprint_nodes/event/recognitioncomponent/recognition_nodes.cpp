/*
 * Declares the nodes that start graph chains from recognition results, in two shapes that share
 * RecognitionBase. Whole-array nodes hand on the array of an event and choose their exec output
 * themselves; indexed nodes leave that choice to the base, which follows one face.
 * EventRecognitionNodes builds the folder from two declaration helpers, and each declaration
 * carries a RecognitionClass instance as the maker of its node class. The detection type is a
 * template argument, so every node kind is a class of its own.
 */
#include "blueprint_nodes/event/recognitioncomponent/recognition_nodes.h"

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/templates/recognition_base.h"
#include "blueprint/utility/blue_utility.h"
#include "core/types/script_types.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::blueprint {
namespace {

using value::Value;
using vision::RecognitionComponent;

// A node following one face of its detection type: the template's rule, its record as "result".
template <std::int64_t DetectionType>
class IndexedRecognition : public RecognitionBase {
 public:
  // The detection type is the one thing this class adds; update, reset and compile stay those of
  // RecognitionBase.
  std::int64_t _GetType() const override { return DetectionType; }
};

// A node taking the whole per-face array: "OnTrigger" whenever it holds a record.
template <std::int64_t DetectionType>
class WholeArrayRecognition : public RecognitionBase {
 public:
  std::int64_t _GetType() const override { return DetectionType; }
  // Chooses the exec output anew on every event, with no memory of the previous one: arrays of 2,
  // 2 and 0 records give TRIGGER, TRIGGER, BREAK.
  value::Values _OnUpdate(const value::Values& args) override {
    _formatOutputArray = InputAt(args, 1);
    const value::Table* list = _formatOutputArray.tablePointer();
    // A value that is no table gives a null list and counts as empty, so the pointer is tested
    // before the length.
    nextExecIdx = list && list->length() > 0 ? TRIGGER : BREAK;
    // An absent argument yields no outputs, while an empty array is still handed on although
    // nothing runs.
    if (_formatOutputArray.isAbsent()) return {};
    return {_formatOutputArray};
  }
  // The stored parameters stay: they matter only until the next event.
  void _OnReset() override { nextExecIdx = BREAK; }
  // Calls BlueNode's compile directly, bypassing the template's, and then checks the component
  // itself. The old result is dropped first so that a hint from an earlier compile does not
  // linger.
  bool _OnCompile() override {
    compileResult.reset();
    if (!BlueNode::_OnCompile()) return false;
    return CheckComponent(false);
  }
};

// "Has Face?": the face positions 1..n of the HasFace event hold "index".
class FaceExists : public RecognitionBase {
 public:
  std::int64_t _GetType() const override { return RecognitionComponent::cvFace; }
  // Looks for faceID among the values of the event's table, not its keys. With values 1 and 2,
  // faceID 2 is present and faceID 3 is not; an argument that is no table counts as no face. The
  // output is given on every event, whether or not an exec output runs.
  value::Values _OnUpdate(const value::Values& args) override {
    _formatOutputArray = InputAt(args, 1);
    bool present = false;
    if (const value::Table* ids = _formatOutputArray.tablePointer())
      for (const auto& [key, id] : *ids)
        if (id.asInteger() == faceID) present = true;
    // Sets the exec output by the base's presence rule, so this node triggers and releases like
    // the indexed ones.
    ApplyPresence(present);
    return {value::Bool(present)};
  }

 protected:
  // Replaces the event type of the base; _GetType still names the detection type.
  Value _GetEventType() const override { return Value(blueprint_defined::Event::VirtualEvent::HasFace); }
};

// Passed as a function to the declarations below, so it must stay callable without arguments.
template <class T>
BlueNodeClassPtr RecognitionClass() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<T>();
  RecognitionBase::DeclareComponentMember(*cls);
  // Answers true for the member "component" and false for every other name, whatever the two
  // values are.
  cls->ReflectFilterFtnOnPrefab = [](const Value&, std::string_view member, const Value&) {
    return member == "component";
  };
  return cls;
}

}  // namespace

NodeFolder EventRecognitionNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value recognition = NativeTypeValue(RecognitionComponent::Type());
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  const Value face(c.Face106Type), extra(c.Advance134Type), iris(c.IrisType), attribute(c.FaceAttributeType);
  // The record type is that of one face; the output pin gets the array type made from it.
  auto whole = [&](std::string file, std::string name, auto make, const Value& record) {
    return NodeDeclaration(std::move(file), std::move(name))
        .OnBus({})
        .Class(make)
        .In("component", recognition, "监听组件", self)
        .Out("result", BlueUtility::GetArrayRtti(record))
        .ExecOut("OnTrigger", "execute");
  };
  // Leaves the data output to the caller, because the record nodes add "result" and the presence
  // node adds "hasFace".
  auto indexed = [&](std::string file, std::string name, auto make) {
    return NodeDeclaration(std::move(file), std::move(name))
        .OnBus({})
        .Class(make)
        .In("component", recognition, "监听组件", self)
        .In("index", Value(c.IntType), "face index(从1开始)", value::Int(1))
        .In("isEdge", Value(c.BoolType), "从无到有触发一次(OnTrigger)", value::Bool(false))
        .ExecOut("OnTrigger", "execute")
        .ExecOut("OnRelease", "execute");
  };
  // These must be compile-time constants, since they serve as template arguments below.
  constexpr std::int64_t kFace = RecognitionComponent::cvFace,
                         kExtra = RecognitionComponent::cvAdvancedLandmark,
                         kIris = RecognitionComponent::cvIrisDetection,
                         kAttribute = RecognitionComponent::cvFaceAttribution;
  // The detection type in the class and the record type of the output pin are given separately,
  // and the compiler does not check that they match: change both together.
  return {
      "event.recognitioncomponent",
      {whole("recognition_face", "Face 106", RecognitionClass<WholeArrayRecognition<kFace>>, face),
       whole("recognition_extra", "Advance 134", RecognitionClass<WholeArrayRecognition<kExtra>>, extra),
       whole("recognition_iris", "Iris", RecognitionClass<WholeArrayRecognition<kIris>>, iris),
       indexed("recognition_face_index", "Face 106 with index", RecognitionClass<IndexedRecognition<kFace>>)
           .Out("result", face),
       indexed("recognition_extra_index", "Advance 134 with index",
               RecognitionClass<IndexedRecognition<kExtra>>)
           .Out("result", extra),
       indexed("recognition_iris_index", "Iris with index", RecognitionClass<IndexedRecognition<kIris>>)
           .Out("result", iris),
       indexed("recognition_attribute_index", "Face Attribute with index",
               RecognitionClass<IndexedRecognition<kAttribute>>)
           .Out("result", attribute),
       indexed("recognition_face_exists", "Has Face?", RecognitionClass<FaceExists>)
           .Out("hasFace", Value(c.BoolType))}};
}

}  // namespace glimmora::blueprint
