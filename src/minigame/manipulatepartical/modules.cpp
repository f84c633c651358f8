/*
 * Builds the script classes of the particle manipulators and hands them to the script host as
 * modules. Each manipulator class gets a constructor lambda that unpacks the script's arguments by
 * position, passes the sound paths through SoundFile and calls Construct on its own C++ type.
 * RegisterManipulatorModules describes a base class before the classes that extend it, then
 * registers the results under one prefix. The lambdas hold a raw pointer to the runtime, so the
 * runtime must outlive any script use of the classes.
 */
#include "minigame/manipulatepartical/modules.h"

#include <optional>
#include <string>

#include "core/object_model.h"
#include "minigame/manipulatepartical/defined.h"
#include "minigame/manipulatepartical/manipulatebase.h"
#include "minigame/manipulatepartical/slowdown.h"
#include "minigame/manipulatepartical/soundcontrol.h"
#include "minigame/manipulatepartical/switch.h"
#include "minigame/package_files.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/bound_value.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/table.h"

namespace glimmora::minigame::manipulatepartical {
namespace {

// Ends in a dot because the module's short name is appended directly: "slowdown" becomes
// "lightgame.manipulatepartical.slowdown".
constexpr const char* kPrefix = "lightgame.manipulatepartical.";

// A sound path the script gave, when it is a text inside the package (the refusal is logged).
std::optional<std::string> SoundFile(runtime::Runtime& runtime, const value::Value& path, const char* who) {
  // A value that is not a text, such as an omitted sound argument, gives an absent path without
  // reaching GameFile, so leaving a sound out is not treated as a refused path.
  const std::string* text = path.asString();
  return text ? GameFile(runtime, *text, who) : std::nullopt;
}

// A position as a script gives it: a vector, or three numbers.
maths::vector3 PositionOf(value::Args args) {
  // The emptiness test must come first, because args[0] is read next. A vector in first place wins
  // and later arguments are ignored; otherwise the numbers are unpacked over zeros.
  if (!args.empty())
    if (const maths::vector3* vector = args[0].as<maths::vector3>()) return *vector;
  double x = 0, y = 0, z = 0;
  value::Unpack(args, x, y, z);
  return maths::vector3(x, y, z);
}

// Copies the C++ constants into nested tables, so a script reads soundType.SoundSilence from the
// same value that soundcontrol::Play compares with. The keys repeat the C++ names letter for
// letter; renaming one breaks the scripts that index by it.
value::Value Vocabulary() {
  value::TablePtr table = value::Table::Make();
  table->rawset("max_head_target_count", value::Int(max_head_target_count));
  value::TablePtr types = value::Table::Make();
  types->rawset("SoundDectect", value::Int(soundType::SoundDectect));
  types->rawset("SoundSilence", value::Int(soundType::SoundSilence));
  table->rawset("soundType", value::Value(types));
  value::TablePtr loops = value::Table::Make();
  loops->rawset("SoundDetectLoop", value::Int(soundLoopCount::SoundDetectLoop));
  loops->rawset("SoundSilenceLoop", value::Int(soundLoopCount::SoundSilenceLoop));
  table->rawset("soundLoopCount", value::Value(loops));
  return value::Value(table);
}

// Has no constructor lambda: a new controller holds two players without sounds until Setup or
// Parseconfig loads them.
value::ClassPtr SoundControlClass(runtime::Runtime& runtime) {
  runtime::Runtime* owner = &runtime;
  value::ClassPtr cls = core::DefineClass<soundcontrol>(core::ObjectClass(), "soundcontrol");
  value::ClassBuilder<soundcontrol>(runtime.Get<value::ClassTable>(), cls)
      .Method("Setup",
              [owner](soundcontrol& self, const value::Value& detect, const value::Value& silence) {
                const auto a = SoundFile(*owner, detect, "soundcontrol:Setup");
                // The silence path is checked only after the detect path was accepted, so a bad
                // detect path ends the attempt at once. The script gets false when either path is
                // refused or either sound fails to load.
                const auto b = a ? SoundFile(*owner, silence, "soundcontrol:Setup") : std::nullopt;
                return a && b && self.Setup(*a, *b);
              })
      .Method("Parseconfig",
              [owner](soundcontrol& self, const value::Value& config) {
                const value::TablePtr record = config.asTable();
                // Anything but a table answers false before a field is read. Otherwise this is
                // Setup with the two paths taken from the fields detectPath and silencePath.
                if (!record) return false;
                const auto a = SoundFile(*owner, record->get("detectPath"), "soundcontrol:Parseconfig");
                const auto b = a ? SoundFile(*owner, record->get("silencePath"), "soundcontrol:Parseconfig")
                                 : std::nullopt;
                return a && b && self.Setup(*a, *b);
              })
      .Method("Play", &soundcontrol::Play)
      .Method("Stop", &soundcontrol::Stop)
      .Method("GetVolume", [](soundcontrol&) { return soundcontrol::GetVolume(); });
  return cls;
}

value::ClassPtr ManipulatorClass(runtime::Runtime& runtime) {
  runtime::Runtime* owner = &runtime;
  value::ClassPtr cls = core::DefineClass<manipulatebase>(
      core::ObjectClass(), "manipulatebase", [owner](manipulatebase& self, const value::Values& args) {
        std::int64_t trigger = 0;
        value::Value soundA, soundB;
        // The order of the variables is the order of the script's arguments, so moving one changes
        // the constructor that game scripts call.
        value::Unpack(args, trigger, soundA, soundB);
        // Both paths are checked independently, unlike in soundcontrol's Setup: one refused sound
        // leaves the other in place, and the manipulator is still constructed. C++ does not fix
        // which of the two arguments is evaluated first, so do not rely on the order of two logged
        // refusals.
        self.Construct(*owner, trigger, SoundFile(*owner, soundA, "manipulatebase"),
                       SoundFile(*owner, soundB, "manipulatebase"));
      });
  // Exit and the underscore hooks are virtual in C++, and a call through a pointer to a virtual
  // member reaches the object's own override. The derived classes below therefore bind just what
  // they add. GetGlobalOffset and GetGlobalScale return copies, so a script that changes the
  // result does not alter the manipulator.
  value::ClassBuilder<manipulatebase>(runtime.Get<value::ClassTable>(), cls)
      .Method("SetZoom", &manipulatebase::SetZoom)
      .Method("SetRange", &manipulatebase::SetRange)
      .Method("Update", &manipulatebase::Update)
      .Method("PlaySound", &manipulatebase::PlaySound)
      .Method("StopSound", &manipulatebase::StopSound)
      .Method("GetVolume", &manipulatebase::GetVolume)
      .Method("RegisterCallback", &manipulatebase::RegisterCallback)
      .Method("RegisterTriggeredCallback", &manipulatebase::RegisterTriggeredCallback)
      .Method("RegisterUnTriggeredCallback", &manipulatebase::RegisterUnTriggeredCallback)
      .Method("RegisterGlobalOffsetCallback", &manipulatebase::RegisterGlobalOffsetCallback)
      .Method("RegisterGlobalScaleCallback", &manipulatebase::RegisterGlobalScaleCallback)
      .Method("Exit", &manipulatebase::Exit)
      .Method("GetGlobalOffset", [](manipulatebase& self) { return self.globaloffsetvector; })
      .Method("GetGlobalScale", [](manipulatebase& self) { return self.globalscale; })
      .Method("_ResetParameter", &manipulatebase::ResetParameter)
      .Method("_SetTriggerdParam", &manipulatebase::SetTriggerdParam)
      .Method("_SetUnTriggerdParam", &manipulatebase::SetUnTriggerdParam)
      .Method("_OnDetected", &manipulatebase::OnDetected)
      .Method("_OnSilence", &manipulatebase::OnSilence);
  return cls;
}

value::ClassPtr SlowdownClass(runtime::Runtime& runtime, const value::ClassPtr& base) {
  runtime::Runtime* owner = &runtime;
  value::ClassPtr cls =
      core::DefineClass<slowdown>(base, "slowdown", [owner](slowdown& self, const value::Values& args) {
        std::string path;
        std::int64_t trigger = 0;
        double acc = 0;
        value::Value soundA, soundB;
        std::optional<std::string> queue;
        // The queue comes last, in sixth place, and is optional; when the script leaves it out, it
        // is passed on as absent and the render layer falls back to its default.
        value::Unpack(args, path, trigger, acc, soundA, soundB, queue);
        self.Construct(*owner, path, trigger, acc, SoundFile(*owner, soundA, "slowdown"),
                       SoundFile(*owner, soundB, "slowdown"), queue);
      });
  // SetLocalPosition is not virtual and the base has none, so this class and switch each bind
  // their own. It takes the raw argument list because PositionOf accepts two call shapes.
  value::ClassBuilder<slowdown>(runtime.Get<value::ClassTable>(), cls)
      .Method("SetLocalPosition",
              [](slowdown& self, value::Args at) { self.SetLocalPosition(PositionOf(at)); })
      .Method("GetMultiplier", [](slowdown& self) { return self.multiplier; });
  return cls;
}

value::ClassPtr SlowdownOneSoundClass(runtime::Runtime& runtime, const value::ClassPtr& base) {
  runtime::Runtime* owner = &runtime;
  return core::DefineClass<slowdown_onesound>(
      base, "slowdown_onesound", [owner](slowdown_onesound& self, const value::Values& args) {
        std::string path;
        std::int64_t trigger = 0;
        double acc = 0;
        value::Value soundA;
        std::optional<std::string> queue;
        // With one sound fewer, the queue moves up to fifth place: (path, 4, 0.5, sound, queue),
        // against (path, 4, 0.5, soundA, soundB, queue) for slowdown. A script that changes class
        // must change its argument list too.
        value::Unpack(args, path, trigger, acc, soundA, queue);
        // Construct is not virtual; the type of self selects the version that sets the one-sound
        // flags, which is why this class needs its own lambda although it adds no methods.
        self.Construct(*owner, path, trigger, acc, SoundFile(*owner, soundA, "slowdown_onesound"), queue);
      });
}

value::ClassPtr SwitchClass(runtime::Runtime& runtime, const value::ClassPtr& base) {
  runtime::Runtime* owner = &runtime;
  value::ClassPtr cls =
      core::DefineClass<switch_>(base, "switch", [owner](switch_& self, const value::Values& args) {
        std::string patha, pathb;
        std::int64_t trigger = 0;
        value::Value soundA, soundB;
        std::optional<std::string> queue;
        // Two emitter paths come before the trigger, and there is no speed argument as in
        // slowdown.
        value::Unpack(args, patha, pathb, trigger, soundA, soundB, queue);
        self.Construct(*owner, patha, pathb, trigger, SoundFile(*owner, soundA, "switch"),
                       SoundFile(*owner, soundB, "switch"), queue);
      });
  value::ClassBuilder<switch_>(runtime.Get<value::ClassTable>(), cls)
      .Method("SetLocalPosition",
              [](switch_& self, value::Args at) { self.SetLocalPosition(PositionOf(at)); });
  return cls;
}

value::ClassPtr SwitchOneSoundClass(runtime::Runtime& runtime, const value::ClassPtr& base) {
  runtime::Runtime* owner = &runtime;
  return core::DefineClass<switch_onesound>(
      base, "switch_onesound", [owner](switch_onesound& self, const value::Values& args) {
        std::string patha, pathb;
        std::int64_t trigger = 0;
        value::Value soundA;
        std::optional<std::string> queue;
        value::Unpack(args, patha, pathb, trigger, soundA, queue);
        self.Construct(*owner, patha, pathb, trigger, SoundFile(*owner, soundA, "switch_onesound"), queue);
      });
}

void Register(script::ScriptHost& host, const char* name, const value::ClassPtr& cls) {
  // The class itself is the module's value, seen as a table, so what require returns can be called
  // or extended directly.
  host.RegisterModule(std::string(kPrefix) + name, value::Value(std::static_pointer_cast<value::Table>(cls)));
}

}  // namespace

void RegisterManipulatorModules(runtime::Runtime& runtime) {
  auto& classes = runtime.Get<value::ClassTable>();
  auto& host = runtime.Get<script::ScriptHost>();
  // The order matters: the functions that build slowdown and switch take the manipulatebase class
  // as their parent, and each one-sound class takes its two-sound class. soundcontrol stands
  // apart, with the plain object class as its parent.
  const value::ClassPtr& base =
      classes.DescribeScriptClass<manipulatebase>([&runtime] { return ManipulatorClass(runtime); });
  const value::ClassPtr& slow =
      classes.DescribeScriptClass<slowdown>([&runtime, &base] { return SlowdownClass(runtime, base); });
  const value::ClassPtr& slowOne = classes.DescribeScriptClass<slowdown_onesound>(
      [&runtime, &slow] { return SlowdownOneSoundClass(runtime, slow); });
  const value::ClassPtr& swap =
      classes.DescribeScriptClass<switch_>([&runtime, &base] { return SwitchClass(runtime, base); });
  const value::ClassPtr& swapOne = classes.DescribeScriptClass<switch_onesound>(
      [&runtime, &swap] { return SwitchOneSoundClass(runtime, swap); });
  const value::ClassPtr& sounds =
      classes.DescribeScriptClass<soundcontrol>([&runtime] { return SoundControlClass(runtime); });
  host.RegisterModule(std::string(kPrefix) + "defined", Vocabulary());
  Register(host, "manipulatebase", base);
  Register(host, "soundcontrol", sounds);
  Register(host, "slowdown", slow);
  Register(host, "slowdown_onesound", slowOne);
  Register(host, "switch", swap);
  Register(host, "switch_onesound", swapOne);
}

}  // namespace glimmora::minigame::manipulatepartical
