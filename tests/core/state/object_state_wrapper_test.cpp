#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_model.h"
#include "core/state/object_state_wrapper.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/error.h"
#include "value/native_object.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

// An object with boolean properties, in the shape the wrapper reads: names listed in order, values
// read and written by name, and every write recorded.
class Switches {
 public:
  Switches() {
    static const char clsKey = 0;
    const ClassPtr& cls = runtime::Current().Local<ClassPtr>(&clsKey, [] {
      ClassPtr c = Extend(ObjectClass());
      c->def("GetProperties", [](const Values& args) -> Values {
        auto names = Table::Make();
        auto self = Arg(args, 0).asTable();
        for (const auto& [i, name] : *self->rawget("order").asTable())
          if (self->rawget("values").asTable()->rawget(name).isBoolean()) names->push(name);
        return {Value(names)};
      });
      c->def("GetScriptPropValue", [](const Values& args) -> Values {
        return {Arg(args, 0).asTable()->rawget("values").asTable()->rawget(Arg(args, 1))};
      });
      c->def("SetScriptPropValue", [](const Values& args) -> Values {
        auto self = Arg(args, 0).asTable();
        self->rawget("values").asTable()->rawset(Arg(args, 1), Arg(args, 2));
        self->rawget("writes").asTable()->push(Arg(args, 1));
        return {};
      });
      return c;
    });
    object_ = Construct(cls);
    object_->rawset("order", Value(Table::Make()));
    object_->rawset("values", Value(Table::Make()));
    object_->rawset("writes", Value(Table::Make()));
  }

  void Set(const std::string& name, Value value) {
    if (!values()->has(name)) object_->rawget("order").asTable()->push(Value(name));
    values()->rawset(name, std::move(value));
  }
  Value Get(const std::string& name) const { return values()->rawget(name); }
  std::int64_t Writes() const { return object_->rawget("writes").asTable()->length(); }
  Value object() const { return Value(object_); }
  std::string id() const { return GetObjectID(object_.get()); }

 private:
  TablePtr values() const { return object_->rawget("values").asTable(); }
  TablePtr object_;
};

TEST(ObjectStateWrapper, StartsWithThePresentValuesAndNoPreviousOnes) {
  Switches s;
  s.Set("visible", Bool(true));
  s.Set("playing", Bool(false));
  s.Set("label", Value("not tracked"));
  auto w = ObjectStateWrapper::Make(glimmora::testing::Classes(), s.object());
  EXPECT_EQ(w->GetCurrProp(Value("visible")), Bool(true));
  EXPECT_EQ(w->GetCurrProp(Value("playing")), Bool(false));
  EXPECT_TRUE(w->GetCurrProp(Value("label")).isAbsent());
  for (const char* prop : {"visible", "playing"}) {
    EXPECT_TRUE(w->GetPrevProp(Value(prop)).isAbsent());
    EXPECT_TRUE(w->GetNextProp(Value(prop)).isAbsent());
  }
  EXPECT_EQ(w->id(), Value(s.id()));
  w->Unref();
}

TEST(ObjectStateWrapper, AFalseSetNextIsWrittenAtTheNextUpdate) {
  Switches s;
  s.Set("visible", Bool(true));
  auto w = ObjectStateWrapper::Make(glimmora::testing::Classes(), s.object());
  w->SetNextProp(Value("visible"), Bool(false));
  EXPECT_EQ(w->GetNextProp(Value("visible")), Bool(false));
  EXPECT_EQ(s.Get("visible"), Bool(true));
  EXPECT_EQ(s.Writes(), 0);

  ObjectStateWrapper::Update();
  EXPECT_EQ(s.Get("visible"), Bool(false));
  EXPECT_EQ(s.Writes(), 1);
  EXPECT_EQ(w->GetCurrProp(Value("visible")), Bool(false));
  EXPECT_EQ(w->GetPrevProp(Value("visible")), Bool(true));
  EXPECT_TRUE(w->GetNextProp(Value("visible")).isAbsent());

  ObjectStateWrapper::Update();
  EXPECT_EQ(w->GetPrevProp(Value("visible")), Bool(false));
  EXPECT_EQ(s.Writes(), 1);
  w->Unref();
}

TEST(ObjectStateWrapper, UpdatesFollowTheObjectAndItsNewProperties) {
  Switches s;
  s.Set("a", Bool(false));
  auto w = ObjectStateWrapper::Make(glimmora::testing::Classes(), s.object());
  s.Set("a", Bool(true));
  s.Set("b", Bool(true));
  ObjectStateWrapper::Update();
  EXPECT_EQ(w->GetPrevProp(Value("a")), Bool(false));
  EXPECT_EQ(w->GetCurrProp(Value("a")), Bool(true));
  EXPECT_TRUE(w->GetPrevProp(Value("b")).isAbsent());
  EXPECT_EQ(w->GetCurrProp(Value("b")), Bool(true));
  ObjectStateWrapper::Update();
  EXPECT_EQ(w->GetPrevProp(Value("b")), Bool(true));
  EXPECT_EQ(s.Writes(), 0);
  w->Unref();
}

TEST(ObjectStateWrapper, WrappersOfOneObjectShareTheirRecord) {
  Switches s;
  s.Set("on", Bool(false));
  auto first = ObjectStateWrapper::Make(glimmora::testing::Classes(), s.object());
  auto second = ObjectStateWrapper::Make(glimmora::testing::Classes(), s.object());
  first->SetNextProp(Value("on"), Bool(true));
  EXPECT_EQ(second->GetNextProp(Value("on")), Bool(true));

  first->Unref();
  EXPECT_TRUE(ObjectStateWrapper::IsTracked(s.id()));
  EXPECT_TRUE(first->id().isAbsent());
  // A wrapper that let go answers nothing and changes nothing.
  first->SetNextProp(Value("on"), Bool(false));
  EXPECT_TRUE(first->GetCurrProp(Value("on")).isAbsent());
  EXPECT_TRUE(first->GetNextProp(Value("on")).isAbsent());
  EXPECT_EQ(second->GetNextProp(Value("on")), Bool(true));
  first->Unref();
  EXPECT_TRUE(ObjectStateWrapper::IsTracked(s.id()));

  second->Unref();
  EXPECT_FALSE(ObjectStateWrapper::IsTracked(s.id()));
  ObjectStateWrapper::Update();
  EXPECT_EQ(s.Get("on"), Bool(false));
}

TEST(ObjectStateWrapper, ResetForgetsHistoryAndWaitingValues) {
  Switches s;
  s.Set("on", Bool(false));
  auto w = ObjectStateWrapper::Make(glimmora::testing::Classes(), s.object());
  s.Set("on", Bool(true));
  ObjectStateWrapper::Update();
  w->SetNextProp(Value("on"), Bool(false));
  ObjectStateWrapper::Reset();
  EXPECT_TRUE(w->GetPrevProp(Value("on")).isAbsent());
  EXPECT_TRUE(w->GetNextProp(Value("on")).isAbsent());
  EXPECT_EQ(w->GetCurrProp(Value("on")), Bool(true));
  ObjectStateWrapper::Update();
  EXPECT_EQ(s.Get("on"), Bool(true));
  w->Unref();
}

TEST(ObjectStateWrapper, WorksByNameThroughItsClass) {
  Switches s;
  s.Set("on", Bool(true));
  Value w = Value(Construct(ObjectStateWrapper::Class(glimmora::testing::Classes()), {s.object()}));
  EXPECT_TRUE(GetTypeName(w).isAbsent());
  EXPECT_EQ(w.asTable()->get("id"), Value(s.id()));
  CallMethod(w, "SetNextProp", {Value("on"), Bool(false)});
  CallMethod(Value(ObjectStateWrapper::Class(glimmora::testing::Classes())), "Update");
  EXPECT_EQ(s.Get("on"), Bool(false));
  EXPECT_EQ(CallMethod(w, "GetPrevProp", {Value("on")}).at(0), Bool(true));
  CallMethod(w, "Unref");
  EXPECT_FALSE(ObjectStateWrapper::IsTracked(s.id()));
}

TEST(ObjectStateWrapper, AnObjectWithoutIdentityTracksNothing) {
  for (const Value& object : {Value(), Value("text"), Value(Table::Make())}) {
    corelib::LogCapture log;
    auto w = ObjectStateWrapper::Make(glimmora::testing::Classes(), object);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->id().isAbsent());
    w->SetNextProp(Value("x"), Bool(true));
    EXPECT_TRUE(w->GetNextProp(Value("x")).isAbsent());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "ObjectStateWrapper: the object has no identity"));
    w->Unref();
  }
}

// A native object whose operations the runtime cannot see: it is reached through the handle caller.
class NativeSwitch : public value::NativeObject {
 public:
  bool on = true;
  int writes = 0;

 protected:
  const value::NativeTypeRecord* BoundType() const override { return nullptr; }
};

Values CallSwitch(const Value& self, std::string_view name, Values args) {
  auto object = std::dynamic_pointer_cast<NativeSwitch>(self.asHandle());
  if (!object) throw Error("not a switch");
  if (name == "GetObjectID") return {Value("switch")};
  if (name == "GetProperties") {
    auto list = Table::Make();
    list->push(Value("on"));
    return {Value(list)};
  }
  if (name == "GetScriptPropValue") return {Bool(object->on)};
  if (name == "SetScriptPropValue") {
    object->on = args.at(1).truthy();
    ++object->writes;
    return {};
  }
  throw Error("attempt to call a nil value (method '" + std::string(name) + "')");
}

TEST(ObjectStateWrapper, EngineObjectsGoThroughTheHandleCaller) {
  auto native = std::make_shared<NativeSwitch>();
  const Value handle(std::static_pointer_cast<value::NativeObject>(native));
  {
    // Without a caller an engine object has no identity here.
    corelib::LogCapture log;
    ObjectStateWrapper::SetHandleCalls(nullptr);
    EXPECT_TRUE(ObjectStateWrapper::Make(glimmora::testing::Classes(), handle)->id().isAbsent());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "ObjectStateWrapper: the object has no identity"));
  }
  ObjectStateWrapper::SetHandleCalls(&CallSwitch);
  auto w = ObjectStateWrapper::Make(glimmora::testing::Classes(), handle);
  EXPECT_EQ(w->id(), Value("switch"));
  EXPECT_EQ(w->GetCurrProp(Value("on")), Bool(true));
  w->SetNextProp(Value("on"), Bool(false));
  ObjectStateWrapper::Update();
  EXPECT_FALSE(native->on);
  EXPECT_EQ(native->writes, 1);
  EXPECT_EQ(w->GetPrevProp(Value("on")), Bool(true));

  // Released by its owner: the record stands still and nothing is called on the object.
  native->Release();
  w->SetNextProp(Value("on"), Bool(true));
  EXPECT_NO_THROW(ObjectStateWrapper::Update());
  EXPECT_NO_THROW(ObjectStateWrapper::Reset());
  EXPECT_EQ(native->writes, 1);
  w->Unref();
  EXPECT_FALSE(ObjectStateWrapper::IsTracked("switch"));
  ObjectStateWrapper::SetHandleCalls(nullptr);
}

}  // namespace
}  // namespace glimmora::core
