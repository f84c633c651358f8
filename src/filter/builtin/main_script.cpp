#include "filter/builtin/main_script.h"

#include "filter/api/script_method.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {

value::Value MainScriptObject(std::shared_ptr<MainScript> script) {
  value::TablePtr object = value::Table::Make();
  AddMethod(object, "Initialize", [script](const value::Values& args) {
    script->Initialize(value::Arg(args, 0), value::Arg(args, 1));
    return value::Values{};
  });
  AddMethod(object, "Update", [script](const value::Values& args) {
    script->Update(NumberArg(args, 0).value_or(0.0));
    return value::Values{};
  });
  AddMethod(object, "OnRecordStart", [script](const value::Values&) {
    script->OnRecordStart();
    return value::Values{};
  });
  AddMethod(object, "Exit", [script](const value::Values&) {
    script->Exit();
    return value::Values{};
  });
  return value::Value(object);
}

}  // namespace glimmora::filter
