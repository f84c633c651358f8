// Script classes that extend the runtime's classes.
#include <gtest/gtest.h>

#include "core/object_model.h"
#include "script_fixture.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;

// A typed C++ class of the runtime with one operation a script may override.
class Speaker final : public value::Object {
 public:
  // Each call of the C++ Speak appends "base;", so the tests can tell that a call reached the base
  // and how many times it did.
  std::string heard;
  int made = 0;
};

class ScriptClass : public ScriptTest {
 protected:
  void SetUp() override {
    // The initialiser raises made once for each run, so a made of 1 shows that construction
    // reached the base exactly once.
    base = core::DefineClass<Speaker>(core::ObjectClass(), "Speaker",
                                      [](Speaker& self, const value::Values&) { ++self.made; });
    base->def("Speak", [](const value::Values& args) -> value::Values {
      // The receiver arrives as argument 0 and the spoken word as argument 1. The cast gives null
      // for a table that is not a Speaker, and such a call gets a text answer instead of a null
      // dereference.
      auto self = std::dynamic_pointer_cast<Speaker>(value::Arg(args, 0).asTable());
      if (!self) return {value::Value("not a speaker")};
      self->heard += "base;";
      return {value::Value("base says " + value::ToText(value::Arg(args, 1)))};
    });
    // Scripts reach the class only through this module name, so it has to be registered before a
    // test runs text that requires it.
    host.RegisterModule("classes.speaker", value::Value(base));
  }
  value::ClassPtr base;
};

TEST_F(ScriptClass, TheRuntimeConstructsAndCallsAScriptClassLikeItsOwn) {
  const std::string name = "LoudSpeaker";
  std::string text = R"(
    local Speaker = require("classes.speaker")
    local Loud = Speaker:extend("NAME")
    function Loud:new(volume)
      Loud.super.new(self)
      self.volume = volume
    end
    function Loud:Speak(word)
      return string.upper(Loud.super.Speak(self, word)) .. " at " .. tostring(self.volume)
    end
    return Loud)";
  // The 4 is the length of the placeholder NAME, which occurs once in the text. The class name is
  // then the same string that the type name checks below compare with.
  text.replace(text.find("NAME"), 4, name);
  auto named = RunText(text, nullptr, "test:loud.lua");
  ASSERT_TRUE(named && named->isClass());
  value::ClassPtr loud = named->asClass();
  EXPECT_EQ(core::GetTypeNameText(value::Value(loud)), name);

  // The 11 goes to the script's new as volume, which calls the base's new first and then stores
  // the field on the instance.
  auto object = core::ConstructAs<Speaker>(loud, {value::Int(11)});
  ASSERT_TRUE(object) << "the runtime's factory made the C++ instance";
  EXPECT_EQ(object->made, 1) << "the script's new called the base's initialiser";
  EXPECT_TRUE(core::Is(*object, base));
  EXPECT_TRUE(core::Is(*object, loud));
  EXPECT_EQ(object->get("volume"), value::Int(11));

  value::Values said = core::CallMethod(value::Value(object), "Speak", {value::Value("hi")});
  ASSERT_EQ(said.size(), 1u);
  // The base answers "base says hi", the override upper-cases that part alone, and " at 11" is
  // appended afterwards from volume.
  EXPECT_EQ(said[0], value::Value("BASE SAYS HI at 11"));
  EXPECT_EQ(object->heard, "base;") << "the script's call to the base reached the C++ operation";

  // The script side sees the same object and the object model's own operations.
  auto check = RunText(R"(
    local Speaker = require("classes.speaker")
    return function(o, cls) return o:is(Speaker), o:is(cls), cls.super == Speaker, o:GetTypeName() end)");
  ASSERT_TRUE(check);
  // The chunk returns a function, so the object and class made on the C++ side can be passed in as
  // o and cls.
  auto answers = host.Invoke(*check, {value::Value(object), value::Value(loud)});
  ASSERT_TRUE(answers);
  EXPECT_EQ(*answers,
            (value::Values{value::Bool(true), value::Bool(true), value::Bool(true), value::Value(name)}));
}

TEST_F(ScriptClass, AScriptCanConstructByCallingTheClass) {
  auto made = RunText(R"(
    local Speaker = require("classes.speaker")
    local o = Speaker()
    return o, o:Speak("x"))");
  ASSERT_TRUE(made);
  // The chunk returns the object and then Speak's answer; the value kept by RunText is the object.
  // Speak was called only for its mark in heard.
  auto speaker = std::dynamic_pointer_cast<Speaker>(made->asTable());
  ASSERT_TRUE(speaker);
  EXPECT_EQ(speaker->made, 1);
  EXPECT_EQ(speaker->heard, "base;");
}

}  // namespace
}  // namespace glimmora::script
