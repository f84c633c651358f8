/*
 * Builds a script object that draws a scene once through one material into the output. The table's
 * methods share one OnePassState: Initialize makes the slots and drawing objects, Resizeview
 * refreshes the aspect uniform, and Process draws with what Initialize left there, so Initialize
 * has to come first. Host objects are reached only through Invoke, by method name, and the look's
 * form decides which calls are made.
 */
#include "filter/builtin/one_pass_script.h"

#include <memory>

#include "filter/api/script_method.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine_constants.h"
#include "value/bound_value.h"
#include "value/error.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

constexpr const char* kXyRatio = "UNIFORM_XYRATIO";

// Calls the method of an object the runtime handed over, receiver first; absent when it has none.
value::Value Invoke(const value::Value& object, const char* method, value::Values args = {}) {
  const value::TablePtr table = object.asTable();
  const value::Value function = table ? table->rawget(method) : value::Value();
  // A value that is no table and a table without the method end alike in an absent value, so a
  // caller notices a missing method only by testing the answer.
  if (!function.asFunction()) return {};
  args.insert(args.begin(), object);
  return value::CallFirst(function, args);
}

struct OnePassState {
  OnePassLook look;
  const corelib::IFileSystem* files = nullptr;
  value::Value host, material, drawable;
  int diffuse = -1;

  bool Initialize(const value::Value& givenHost, const value::Value& size) {
    host = givenHost;
    for (const std::string& slot : look.slots)
      Invoke(host, "NewParameterSlot", {value::Int(tamrixcore::UNIFORM), value::Value(slot)});
    const value::Value slot =
        Invoke(host, "NewParameterSlot", {value::Int(tamrixcore::UNIFORM), value::Value("TEXTURE_DIFFUSE")});
    // The id is kept because Process binds the scene's colour by it; -1 means the host gave no
    // integer.
    diffuse = value::Bound<int>::From(slot).value_or(-1);
    // An unresolved path is tried as written, and the existence test then settles both cases.
    const std::string path = files->PathAssembly(look.material).value_or(look.material);
    if (!files->isFileExist(path)) return false;
    if (look.form == OnePassLook::Form::kPipeline) {
      drawable = Invoke(host, "CreateRenderObject", {value::Value(path)});
    } else {
      material = Invoke(host, "CreateMaterial", {value::Value(path)});
      drawable = Invoke(host, "CreateRenderObject");
    }
    // The pipeline form never fills `material`, so a nil there counts as failure only in the
    // context form.
    if (drawable.isNil() || (look.form == OnePassLook::Form::kContext && material.isNil())) return false;
    // Runs last because the ratio is written into the drawable or material made above.
    Resize(size);
    return true;
  }

  void Resize(const value::Value& size) {
    if (!look.keepsXyRatio) return;
    const maths::vector2* view = size.as<maths::vector2>();
    // The width is the divisor, so zero or less is turned away and the former ratio stays. A view
    // of 720 by 1280 gives 1280 / 720, about 1.78.
    if (!view || view->x <= 0.0f) return;
    Invoke(look.form == OnePassLook::Form::kPipeline ? drawable : material, "SetParameter",
           {value::Value(kXyRatio), value::Value(maths::vector1{view->y / view->x})});
  }

  void Process(const value::Value& drawer, const value::Value& scene, const value::Value& output) {
    const value::Value colour = Invoke(scene, "GetAttachment", {value::Int(tamrixcore::TA_COLOR_0)});
    if (look.form == OnePassLook::Form::kPipeline) {
      Invoke(output, "PushRenderTarget");
      Invoke(output, "ClearBuffer", {value::Int(tamrixcore::CF_COLOR)});
      Invoke(drawable, "SetParameter", {value::Int(diffuse), colour});
      Invoke(drawable, "Draw", {drawer});
      return;
    }
    Invoke(drawer, "BeginRenderPass", {output, value::Int(tamrixcore::CF_COLOR)});
    Invoke(material, "SetParameter", {value::Int(diffuse), colour});
    Invoke(drawer, "Draw", {drawable, material});
    Invoke(drawer, "EndRenderPass");
  }
};

}  // namespace

value::Value OnePassScriptObject(const corelib::IFileSystem& files, OnePassLook look) {
  auto state = std::make_shared<OnePassState>();
  // Only the address is kept, so the file service must outlive the object and its methods.
  state->files = &files;
  state->look = std::move(look);
  value::TablePtr object = value::Table::Make();
  if (state->look.extended) object->rawset("__name", value::Value(state->look.name));
  object->rawset("Queue", value::Int(state->look.queue));
  // A failure is raised as a script's error is: the effect does not start, and the scene passes.
  AddMethod(object, "Initialize", [state](const value::Value& host, const value::Value& size) {
    if (!state->Initialize(host, size))
      throw value::Error(state->look.name + ": the material " + state->look.material + " could not be made");
    return value::Int(state->look.queue);
  });
  AddMethod(object, "Resizeview", [state](const value::Value& size) { state->Resize(size); });
  AddMethod(object, "Process",
            [state](const value::Value& drawer, const value::Value&, const value::Value& scene,
                    const value::Value& output) { state->Process(drawer, scene, output); });
  return value::Value(object);
}

}  // namespace glimmora::filter
