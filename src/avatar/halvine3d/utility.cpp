#include "avatar/halvine3d/utility.h"

#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {

value::Value CreateInovationValue(value::Value target, value::Value method) {
  return value::Value(value::MakeFunction("CreateInovation", [target, method](const value::Values& args) {
    value::Values call;
    call.reserve(args.size() + 1);
    call.push_back(target);
    call.insert(call.end(), args.begin(), args.end());
    return value::Call(method, call);
  }));
}

value::Value UtilityTable() {
  value::TablePtr utility = value::Table::Make();
  utility->rawset("CreateInovation",
                  value::Value(value::MakeFunction("CreateInovation", [](const value::Values& args) {
                    return value::Values{CreateInovationValue(value::Arg(args, 0), value::Arg(args, 1))};
                  })));
  return value::Value(utility);
}

}  // namespace glimmora::avatar::halvine3d
