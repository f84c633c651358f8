/*
 * Defines three small script behaviours and ties each to the path it is loaded by.
 * RegisterTestBehaviors first describes the classes in the class table and then registers a file
 * for each, whose callback returns the finished class. TestFriction keeps its switches in C++
 * fields that are bound by name, while TestBehavior keeps its values as fields of the script
 * object, filled in by a defaults function when the object is made.
 */
#include "behaviors/placeholders/test_behaviors.h"

#include <sstream>

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "maths/maths.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::placeholders {
namespace {

template <class C>
void RegisterFile(value::ClassTable& classes, const char* path) {
  // The callback holds a reference to the class table, so the table has to outlive the
  // registration. A class is itself a table, which is why its pointer can be cast to value::Table.
  core::RegisterBehaviorFile(
      path, [&classes] { return value::Value(std::static_pointer_cast<value::Table>(C::Class(classes))); });
}

// Both names appear again in BoundFields, which ties them to the bool fields, so a rename has to
// be made in both places.
value::ClassPtr MakeTestFriction(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<TestFriction>(classes, "TestFriction");
  PlainMember(cls, "horizontalMove");
  PlainMember(cls, "verticalMove");
  return cls;
}

// The plain accessors of TestBehavior's member `name`: Get<name> and Set<name>.
void Accessors(value::ClassBuilder<TestBehavior>& builder, const std::string& suffix, const char* name) {
  // The lambdas keep the bare pointer `name`, not a copy of the text, so callers must pass a
  // string that lives as long as the class, as the literals in MakeTestBehavior do.
  builder.Method("Get" + suffix, [name](const TestBehavior& self) { return self.rawget(name); });
  builder.Method("Set" + suffix, [name](TestBehavior& self, const value::Value& v) { self.rawset(name, v); });
}

void TestBehaviorDefaults(TestBehavior& self, const value::Values&) {
  self.rawset("offset", value::Value(maths::vector3(0.0f)));
  self.rawset("isactive", value::Bool(true));
  self.rawset("path", value::Value("docs:tt.jpg"));
  self.rawset("rotation", value::Value(maths::Quaternion(1, 0, 0, 0)));
  self.rawset("float", value::Value(maths::vector1{0.0f}));
  self.rawset("uv", value::Value(maths::vector2(0.0f)));
  self.rawset("pos", value::Value(maths::vector4(0.0f)));
  // 1 is the value of the choice "Right" in MakeTestBehavior.
  self.rawset("enum", value::Int(1));
  self.rawset("filePath", value::Value("testfile"));
  self.rawset("horizontal", value::Bool(false));
  self.rawset("vertical", value::Bool(false));
  self.rawset("size", value::Num(1.0));
  // Each object gets a table of its own, so changing one object's record leaves the others alone.
  value::TablePtr record = value::Table::Make();
  record->rawset("rotation", value::Value(maths::Quaternion(1, 0, 0, 0)));
  record->rawset("path", value::Value("docs:tt.jpg"));
  self.rawset("record", value::Value(record));
}

value::ClassPtr MakeTestBehavior(value::ClassTable& classes) {
  using T = TestBehavior;
  value::ClassPtr cls =
      core::DefineClass<T>(core::OrvelBehavior::Class(classes), "TestBehavior", &TestBehaviorDefaults);
  for (const char* name : {"offset", "isactive", "path", "rotation", "float", "uv", "pos"})
    PlainMember(cls, name);
  // A write through this setter logs "SetCombo" before storing, whereas SetEnum from Accessors
  // writes the field with rawset and logs nothing.
  ComboMember(cls, "enum", value::Value(ChoiceList({{"Left", value::Int(0)}, {"Right", value::Int(1)}})),
              Setter<T>([](T& self, const value::Value& v) {
                core::LOG("SetCombo");
                self.rawset("enum", v);
              }));
  ReferenceMember(cls, "Component", NativeTypeNamed(classes, "Node"));
  FloatArrayMember(cls, "ArrayTest", 2);
  FilePathMember(
      cls, "filePath",
      {"lua", "jpg", "png", "tga", "jpeg", "bmp", "JPG", "PNG", "TGA", "JPEG", "BMP", "FBX", "fbo"});
  ImageButtonMember(cls, "horizontal", "comm:documents/icons/Horizon.png", 30, 30, "hori!!!!!!!!!", false);
  ImageButtonMember(cls, "vertical", "comm:documents/icons/Vertical.png", 30, 30, "verticcal!!!!!!!!!", true);
  value::ClassBuilder<T> builder(classes, cls);
  Accessors(builder, "Enum", "enum");
  Accessors(builder, "Component", "Component");
  Accessors(builder, "FilePath", "filePath");
  Accessors(builder, "Horizontal", "horizontal");
  Accessors(builder, "Vertical", "vertical");
  return cls;
}

}  // namespace

SmartEnhanceBehavior::SmartEnhanceBehavior() {
  core::LOG("[SmartEnhanceBehavior#new]");
}

void SmartEnhanceBehavior::_OnStart() {
  core::LOG("[SmartEnhanceBehavior#_OnStart]");
}

void SmartEnhanceBehavior::_OnUpdate(double frameTime) {
  std::ostringstream line;
  // The stream prints six significant digits by default, so a frame time of 1/60 is logged as
  // 0.0166667.
  line << "[SmartEnhanceBehavior#_OnUpdate] timespan = " << frameTime;
  core::LOG(line.str());
}

void SmartEnhanceBehavior::_OnDestroy() {
  core::LOG("[SmartEnhanceBehavior#_OnDestroy]");
}

std::span<const BoundField<TestFriction>> TestFriction::BoundFields() {
  static constexpr BoundField<TestFriction> kFields[] = {
      bound::Switch<&TestFriction::horizontalMove_>("horizontalMove"),
      bound::Switch<&TestFriction::verticalMove_>("verticalMove")};
  return kFields;
}

// Each moving axis adds frameTime to travelled_ and 0.3 to the limit, so the turn comes equally
// soon with one axis or two. With frames of 0.125 s, one axis reaches 0.375 > 0.3 and two reach
// 0.75 > 0.6, both in the third frame.
void TestFriction::_OnUpdate(double frameTime) {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  // Without a live node or a transform nothing is moved, but the time still runs and the direction
  // still turns.
  tamrixcore::TransformComponent* transform = node ? node->GetTransform() : nullptr;
  int moving = 0;
  const auto step = static_cast<float>(direction_ * frameTime);
  if (horizontalMove_) {
    if (transform) transform->SetLocalPosition(transform->GetLocalPosition() + maths::vector3(step, 0, 0));
    travelled_ += frameTime;
    ++moving;
  }
  if (verticalMove_) {
    if (transform) transform->SetLocalPosition(transform->GetLocalPosition() + maths::vector3(0, step, 0));
    travelled_ += frameTime;
    ++moving;
  }
  // Checked after the moves, so the turning frame still steps the old way. Time past the limit is
  // dropped, not carried over. With no axis moving the limit is 0, so time left from an earlier
  // move turns the direction once.
  if (travelled_ > moving * 0.3) {
    direction_ = -direction_;
    travelled_ = 0;
  }
}

void RegisterTestBehaviors(value::ClassTable& classes) {
  classes.DescribeScriptClass<SmartEnhanceBehavior>([](value::ClassTable& table) {
    return core::DefineBehavior<SmartEnhanceBehavior>(table, "SmartEnhanceBehavior");
  });
  classes.DescribeScriptClass<TestFriction>(&MakeTestFriction);
  classes.DescribeScriptClass<TestBehavior>([&classes] { return MakeTestBehavior(classes); });
  RegisterFile<SmartEnhanceBehavior>(classes, kSmartEnhanceBehaviorPath);
  RegisterFile<TestFriction>(classes, kTestFrictionPath);
  RegisterFile<TestBehavior>(classes, kTestBehaviorPath);
}

}  // namespace glimmora::behaviors::placeholders
