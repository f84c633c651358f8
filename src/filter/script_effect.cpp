/*
 * Lets a script act as a post effect of a camera. InstallScriptEffects gives the script host the
 * engine constants and a base class, then sets a catalogue fallback that loads the script and
 * wraps it in a ScriptEffect. That class passes Initialize, Resizeview and Process on to the
 * script and hands it tables standing for the host, the context and engine handles. When the
 * script passes such a table back, the HandedOut members turn it into the handle again. Drawing
 * methods depend on context_, which is set while Process runs.
 */
#include "filter/script_effect.h"

#include <map>
#include <memory>

#include "core/logging.h"
#include "filter/api/handed_out.h"
#include "filter/api/script_method.h"
#include "filter/builtin_scripts.h"
#include "filter/contract_script.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/engine.h"
#include "posteffect/effect.h"
#include "posteffect/passes.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_builder.h"

namespace glimmora::filter {
namespace {

constexpr std::string_view kScriptExtension = ".lua";

// One post effect of a camera run by its script.
class ScriptEffect final : public posteffect::Effect {
 public:
  ScriptEffect(const posteffect::EffectServices& services, ContractScript script)
      : posteffect::Effect(services), script_(std::move(script)) {}

  // The blit material, quad and slot are made before the script is called, since Process needs
  // them whenever the script fails. The script's first result becomes the answer, 310 for
  // instance; no result, or one that does not convert to an int, gives 0. A failed call gives no
  // value at all.
  std::optional<int> Initialize(posteffect::EffectHost& host, maths::vector2 size) override {
    blit_ = host.CreateMaterial(tamrixcore::kImageBlitMaterial);
    quad_ = host.CreateRenderObject();
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    const std::optional<value::Values> answer =
        script_.CallForResults("Initialize", {value::Value(HostObject()), value::Value(size)});
    if (!answer) {
      core::ERROR(script_.name() + ": Initialize failed; the effect does not start");
      return std::nullopt;
    }
    return answer->empty() ? 0 : value::Bound<int>::From(answer->front()).value_or(0);
  }

  // Optional for the script, unlike Initialize and Process, whose failed calls have consequences
  // here.
  void Resizeview(maths::vector2 size) override { script_.CallIfPresent("Resizeview", {value::Value(size)}); }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    // Context methods read this pointer when they are called, so a script that keeps the context
    // object and uses it after Process draws nothing.
    context_ = &context;
    const bool drawn = script_.Call("Process", {value::Value(ContextObject()), TargetObject(original),
                                                TargetObject(scene), TargetObject(output)});
    context_ = nullptr;
    if (drawn) return;
    // The scene unchanged, whatever the script left half drawn.
    if (context.InPass()) context.EndRenderPass();
    // The pass the script may have left open is ended above, because this draw copies scene to
    // output in a pass of its own.
    posteffect::DrawOnePass(context, Host(), blit_, quad_, diffuseSlot_, scene, output);
  }

 private:
  // Built on first use and kept, so the script is given the same host table again.
  value::TablePtr HostObject() {
    if (host_) return host_;
    host_ = value::Table::Make();
    // The name is required and nil is the answer without one; a kind that is missing or not a
    // whole number counts as 0.
    AddMethod(host_, "NewParameterSlot", [this](const value::Values& args) {
      const std::optional<int> kind = WholeArg<int>(args, 0);
      const std::string* name = TextArg(args, 1);
      if (!name) return One(value::Value());
      const auto slotKind = static_cast<tamrixcore::ParameterSlotKind>(kind.value_or(0));
      return One(value::Int(Host().NewParameterSlot(slotKind, *name)));
    });
    // Nil is returned both for a missing path and for a material the host could not create, so a
    // script can test the result.
    AddMethod(host_, "CreateMaterial", [this](const value::Values& args) {
      const std::string* path = TextArg(args, 0);
      const gpu::MaterialHandle material = path ? Host().CreateMaterial(*path) : gpu::MaterialHandle{};
      if (!material) return One(value::Value());
      return One(value::Value(MaterialObject(material)));
    });
    // With a material path the script gets an object that carries its own material and has
    // SetParameter and Draw. Without one it gets a bare object, to be passed to the context's Draw
    // together with a material.
    AddMethod(host_, "CreateRenderObject", [this](const value::Values& args) {
      if (const std::string* path = TextArg(args, 0))
        return One(value::Value(DrawableObject(Host().CreateRenderObject(*path))));
      return One(value::Value(objects_.Add(Host().CreateRenderObject())));
    });
    AddMethod(host_, "CreateRenderTarget", [this](const value::Values& args) {
      const std::optional<int> tag = WholeArg<int>(args, 0);
      // The argument count is tested first because args[1] is read directly.
      const std::optional<maths::vector2> size =
          args.size() > 1 ? posteffect::Vector2Of(args[1]) : std::nullopt;
      if (!tag || !size) {
        core::ERROR(script_.name() + ": CreateRenderTarget takes a swap tag and a size");
        return One(value::Value());
      }
      const auto swap = static_cast<tamrixcore::SwapTag>(*tag);
      return One(TargetObject(Host().CreateRenderTarget(swap, *size)));
    });
    // Takes the target first and the attachment second, with attachment 0 when none is given; a
    // value that is not a target handed out here gives nil.
    AddMethod(host_, "GetAttachment", [this](const value::Values& args) {
      const std::optional<gpu::RenderTargetHandle> target =
          targets_.Of(args.empty() ? value::Value() : args[0]);
      if (!target) return One(value::Value());
      return One(AttachmentOf(*target, WholeArg<int>(args, 1).value_or(0)));
    });
    return host_;
  }

  // One object per texture, however often the script asks for it.
  value::Value AttachmentOf(gpu::RenderTargetHandle target, int attachment) {
    // The host is asked on each call and the result is looked up by texture id, so a target whose
    // attachment has become another texture yields that texture's object.
    const gpu::TextureHandle texture =
        Host().GetAttachment(target, static_cast<tamrixcore::TargetAttachment>(attachment));
    if (auto found = textureTables_.find(texture.id); found != textureTables_.end())
      return value::Value(found->second);
    value::TablePtr object = textures_.Add(texture);
    textureTables_[texture.id] = object;
    return value::Value(object);
  }

  // A material slot by number (NewParameterSlot) or name, written with a texture or target the script
  // was handed, or with an engine value.
  bool SetParameterOn(gpu::MaterialHandle material, value::Args args) {
    if (args.size() < 2) return false;
    const value::Value& slot = args[0];
    const value::Value& given = args[1];
    std::optional<gpu::TextureHandle> texture = textures_.Of(given);
    // A target stands for its first colour attachment, so a script can bind a target without
    // fetching the texture itself.
    if (const std::optional<gpu::RenderTargetHandle> target = targets_.Of(given))
      texture = Host().GetAttachment(*target, tamrixcore::TA_COLOR_0);
    const std::string* name = slot.asString();
    const std::optional<int> number = value::Bound<int>::From(slot);
    if (texture) {
      // A name is turned into a uniform slot number here, because the texture is written through
      // the numbered form; a slot that is neither name nor number becomes -1.
      const int index = name ? Host().NewParameterSlot(tamrixcore::UNIFORM, *name) : number.value_or(-1);
      return Host().SetParameter(material, index, gpu::UniformValue(*texture));
    }
    // Plain engine values go through unconverted. The name is tried before the number, and a slot
    // that is neither leaves the material unchanged.
    if (name) return Host().SetParameter(material, std::string_view(*name), given);
    if (number) return Host().SetParameter(material, *number, given);
    return false;
  }

  // The handle is captured by value, so SetParameter keeps writing to this material. Its success
  // or failure is not reported to the script.
  value::TablePtr MaterialObject(gpu::MaterialHandle material) {
    value::TablePtr object = materials_.Add(material);
    AddDirectMethod(object, "SetParameter",
                    [this, material](value::Args args, value::Results&) { SetParameterOn(material, args); });
    return object;
  }

  // The older form: a quad with a material of its own that draws into the current target.
  value::TablePtr DrawableObject(gpu::RenderObject drawable) {
    // Added to the same registry as bare objects, so the context's Draw accepts this one too.
    value::TablePtr object = objects_.Add(drawable);
    AddDirectMethod(object, "SetParameter", [this, drawable](value::Args args, value::Results&) {
      SetParameterOn(drawable.material, args);
    });
    // Draws with the object's own material into whatever target is current, and does nothing
    // outside Process.
    AddDirectMethod(object, "Draw", [this, drawable](value::Args, value::Results&) {
      if (context_) context_->Draw(drawable);
    });
    return object;
  }

  // One table per target id. Process asks for three targets each time it runs, so without the
  // lookup each run would register new tables and methods for the same targets.
  value::Value TargetObject(gpu::RenderTargetHandle target) {
    if (auto found = targetTables_.find(target.id); found != targetTables_.end())
      return value::Value(found->second);
    value::TablePtr object = targets_.Add(target);
    // The attachment is the first argument here, whereas the host's GetAttachment takes it second,
    // after the target.
    AddDirectMethod(object, "GetAttachment", [this, target](value::Args args, value::Results& results) {
      results.push(AttachmentOf(target, WholeArg<int>(args, 0).value_or(0)));
    });
    AddMethod(object, "PushRenderTarget", [this, target](const value::Values&) {
      if (context_) {
        // An open pass is ended before the target changes under it.
        if (context_->InPass()) context_->EndRenderPass();
        context_->PushRenderTarget(target);
      }
      return None();
    });
    // The buffers to clear: bits within 32; anything else clears the colour.
    AddMethod(object, "ClearBuffer", [this](std::optional<std::uint32_t> flags) {
      // The clear goes to the context's current target and not to the target of this object, so a
      // script pushes a target before clearing it.
      if (context_) context_->ClearBuffer(flags.value_or(static_cast<std::uint32_t>(tamrixcore::CF_COLOR)));
    });
    targetTables_[target.id] = object;
    return value::Value(object);
  }

  // One table serves all runs of Process: its methods look up context_ at the time of the call
  // instead of capturing the context they were made under.
  value::TablePtr ContextObject() {
    if (context_object_) return context_object_;
    context_object_ = value::Table::Make();
    // Clear flags are whole numbers within an int; anything else clears nothing.
    AddDirectMethod(context_object_, "BeginRenderPass", [this](const value::Value& given, int flags) {
      // Answers false outside Process and for a value that is not a known target, so the script
      // can tell that no pass has begun.
      const std::optional<gpu::RenderTargetHandle> target = targets_.Of(given);
      return context_ && target && posteffect::BeginRenderPass(*context_, *target, flags);
    });
    AddDirectMethod(
        context_object_, "Draw", [this](const value::Value& drawable, const value::Value& withMaterial) {
          const std::optional<gpu::RenderObject> object = objects_.Of(drawable);
          // The material may be left out: an empty handle is then passed on. The object may not,
          // and without it the answer is false.
          const std::optional<gpu::MaterialHandle> material = materials_.Of(withMaterial);
          return context_ && object && context_->Draw(*object, material.value_or(gpu::MaterialHandle{}));
        });
    AddDirectMethod(context_object_, "EndRenderPass", [this](value::Args, value::Results&) {
      // Ending a pass when none is open does nothing, so a script may call this without keeping
      // count.
      if (context_ && context_->InPass()) context_->EndRenderPass();
    });
    return context_object_;
  }

  ContractScript script_;
  gpu::RenderContext* context_ = nullptr;  // while Process runs
  value::TablePtr host_, context_object_;
  // These registries lead from a script table back to its engine handle; a table that was not
  // added to one of them is not recognised as that kind.
  HandedOut<gpu::MaterialHandle> materials_;
  HandedOut<gpu::RenderObject> objects_;
  HandedOut<gpu::RenderTargetHandle> targets_;
  HandedOut<gpu::TextureHandle> textures_;
  // Keyed by handle id. Both maps hold the tables themselves, so an object stays the same one even
  // when the script drops its reference.
  std::map<std::uint32_t, value::TablePtr> targetTables_, textureTables_;
  // Used by Process when the script fails, to copy the scene through.
  gpu::MaterialHandle blit_;
  gpu::RenderObject quad_;
  int diffuseSlot_ = -1;
};

// The script file of an effect's path: the path with the script extension after its name.
std::string ScriptFileOf(std::string path) {
  // "comm:script/glow" becomes "comm:script/glow.lua" and "comm:script/glow.lua" stays as it is. A
  // path of just ".lua" has no name before the extension and is extended again.
  if (path.size() <= kScriptExtension.size() ||
      path.substr(path.size() - kScriptExtension.size()) != kScriptExtension)
    path += kScriptExtension;
  return path;
}

// extend makes a class whose metatable is the one it was called on, so a method the class lacks is
// looked up in its parent. Setting __index to the class itself lets it serve as the metatable of
// its instances and of classes extended from it in turn.
constexpr const char* kPosteffectBase = R"(
local base = {}
base.__index = base
function base:extend(name)
  local class = setmetatable({}, self)
  class.__index = class
  class.__name = name
  return class
end
return base
)";

// The names scripts find in the tamrixengine module; the numbers are taken from the engine's own
// enumerators, so both sides agree.
value::Value EngineConstants() {
  value::TablePtr module = value::Table::Make();
  module->rawset("UNIFORM", value::Int(tamrixcore::UNIFORM));
  module->rawset("CF_COLOR", value::Int(tamrixcore::CF_COLOR));
  module->rawset("TA_COLOR_0", value::Int(tamrixcore::TA_COLOR_0));
  module->rawset("TA_DEPTH_STENCIL", value::Int(tamrixcore::TA_DEPTH_STENCIL));
  module->rawset("ST_SWAP_UNIQUE", value::Int(tamrixcore::ST_SWAP_UNIQUE));
  const char* swaps[] = {"ST_SWAP_A", "ST_SWAP_B", "ST_SWAP_C", "ST_SWAP_D", "ST_SWAP_E", "ST_SWAP_F"};
  // Relies on the six swap tags being consecutive: ST_SWAP_C is ST_SWAP_A + 2.
  for (int i = 0; i < 6; ++i) module->rawset(swaps[i], value::Int(tamrixcore::ST_SWAP_A + i));
  // What scripts build their own vertex and index streams and render nodes with.
  const std::pair<const char*, int> streams[] = {{"ATTRIBUTE_POSITION", tamrixcore::ATTRIBUTE_POSITION},
                                                 {"ATTRIBUTE_NORMAL", tamrixcore::ATTRIBUTE_NORMAL},
                                                 {"ATTRIBUTE_COLOR0", tamrixcore::ATTRIBUTE_COLOR0},
                                                 {"ATTRIBUTE_COORDNATE0", tamrixcore::ATTRIBUTE_COORDNATE0},
                                                 {"ATTRIBUTE_COORDNATE1", tamrixcore::ATTRIBUTE_COORDNATE1},
                                                 {"ATTRIBUTE_COORDNATE2", tamrixcore::ATTRIBUTE_COORDNATE2},
                                                 {"DT_FLOAT", tamrixcore::DT_FLOAT},
                                                 {"DT_HALF_FLOAT", tamrixcore::DT_HALF_FLOAT},
                                                 {"RM_TRIANGLES", tamrixcore::RM_TRIANGLES},
                                                 {"RM_TRIANGLE_STRIP", tamrixcore::RM_TRIANGLE_STRIP},
                                                 {"RM_LINES", tamrixcore::RM_LINES},
                                                 {"RM_POINTS", tamrixcore::RM_POINTS},
                                                 {"JT_ASYNCHRONOUS", tamrixcore::JT_ASYNCHRONOUS},
                                                 {"JT_SYNCHRONOUS", tamrixcore::JT_SYNCHRONOUS}};
  for (const auto& [name, number] : streams) module->rawset(name, value::Int(number));
  return value::Value(module);
}

}  // namespace

// The script host, engine and effect catalogue must already be available from the runtime. The
// module and the base class are put in place before the fallback that loads scripts.
void InstallScriptEffects(runtime::Runtime& runtime) {
  auto& host = runtime.Get<script::ScriptHost>();
  host.RegisterModule("tamrixengine", EngineConstants());
  const script::CompileResult base = host.CompileText("PosteffectBase", kPosteffectBase);
  // The global is set when the base text both compiles and runs; otherwise it is left alone and
  // the rest of the installation goes on.
  if (std::optional<value::Value> made = base.ok() ? host.Run(base.chunk) : std::nullopt)
    host.SetGlobal("PosteffectBase", *made);
  // The fallback outlives this function, so it captures pointers; the runtime and its material
  // system must last as long as the catalogue may call it.
  runtime::Runtime* owner = &runtime;
  tamrixcore::IMaterialSystem* slots = &runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  runtime.Get<gpu_engine::PostEffectCatalogue>().SetFallback(
      [owner, slots](tamrixcore::PostEffectEntity& entity,
                     gpu_engine::EngineResources& resources) -> std::unique_ptr<gpu::IPostEffect> {
        const std::string file = ScriptFileOf(entity.GetScriptPath());
        // A built-in script is looked for first and the file system is asked when there is none.
        // If neither has the path, the effect is declined without a log line, while a script that
        // exists but fails to load is logged below.
        if (owner->Get<BuiltinScripts>().Find(file).empty() &&
            !owner->Get<corelib::IFileSystem>().isFileExist(file))
          return nullptr;
        ScriptLoadFailure failure;
        std::optional<ContractScript> script =
            LoadContractScript(*owner, file, "posteffect " + file, failure);
        if (!script) {
          core::ERROR("post effect " + file + ": " + failure.message);
          return nullptr;
        }
        // The script moves into the effect, which holds it from here on; its Initialize has not
        // run yet and follows when the effect is initialised.
        return std::make_unique<ScriptEffect>(posteffect::EffectServices{entity, resources, *slots},
                                              std::move(*script));
      });
}

}  // namespace glimmora::filter
