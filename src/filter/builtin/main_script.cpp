/*
 * Exposes a C++ MainScript as a table whose closures forward to it, each capturing the shared
 * pointer by value so the script lives as long as one of them does.
 */
#include "filter/builtin/main_script.h"

#include "filter/api/script_method.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {

value::Value MainScriptObject(std::shared_ptr<MainScript> script) {
  value::TablePtr object = value::Table::Make();
  AddMethod(object, "Initialize",
            [script](const value::Value& host, const value::Value& size) { script->Initialize(host, size); });
  // A time that is no number is 0.
  AddMethod(object, "Update", [script](double timespan) { script->Update(timespan); });
  // Nothing comes back from the script, so the caller gets an empty list of results.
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
