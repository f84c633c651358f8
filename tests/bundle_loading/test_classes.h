#pragma once
// Script classes the loading tests store in bundles: a behaviour with a number, a text and a
// reference to a node, and a blueprint graph whose compile answer is a stored member.
#include <string>
#include <vector>

#include "bundle_loading/loading_names.h"
#include "core/object_model.h"

namespace glimmora::bundle_loading::test {

ClassPtr BehaviourClass();
// Graph objects: members "label" and "compiles"; CompileCode answers compiles and counts itself in
// Compiled(); Run appends its label to Ran().
ClassPtr GraphClass();
std::vector<std::string>& Compiled();
std::vector<std::string>& Ran();
TablePtr MakeGraph(const std::string& label, bool compiles);

}  // namespace glimmora::bundle_loading::test
