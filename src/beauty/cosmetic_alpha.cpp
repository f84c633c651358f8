/*
 * Records opacities once and afterwards writes scaled copies of them back to the behaviours. Both
 * steps walk the nodes with Below and pick behaviours with EachOpacity, and they meet in
 * `alphaTable`, keyed by node id. The search has to come before the first write, which is why both
 * entry points call Search first.
 */
#include "beauty/cosmetic_alpha.h"

#include <string>

#include "core/behavior/behavior_loader.h"
#include "core/object_model.h"
#include "core/script_class.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::beauty {
namespace {

constexpr const char* kOpacity = "Opacity";

std::string KeyOf(const tamrixcore::Node& node) {
  return std::to_string(node.GetObjectID());
}

// Every node below the root, depth first, each before its children.
template <class Visit>
void Below(const tamrixcore::NodePtr& root, Visit visit) {
  // Ends the walk at a null or released node, so a group without a live node records nothing.
  if (!root || root->isReleased()) return;
  // A local copy of the list, so the loop does not depend on the node's own list staying unchanged
  // during the visits.
  const std::vector<tamrixcore::NodePtr> children = root->GetChildrens();
  for (const tamrixcore::NodePtr& child : children) {
    visit(*child);
    Below(child, visit);
  }
}

// The behaviours of a node that have an Opacity, in their order.
template <class Visit>
void EachOpacity(const tamrixcore::Node& node, Visit visit) {
  auto scripts = node.GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  if (!scripts) return;
  for (const auto& [key, instance] : *scripts->Instances())
    if (value::TablePtr behaviour = instance.asTable(); behaviour && behaviour->get(kOpacity).asNumber())
      visit(*behaviour);
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineClass<CosmeticAlpha>(
      core::OrvelBehavior::Class(classes), "CosmeticAlpha", [](CosmeticAlpha& self, const value::Values&) {
        self.rawset("alphaTable", value::Value(value::Table::Make()));
      });
  core::Describe<CosmeticAlpha>(*cls).Method(
      "RecursiveNode", [](CosmeticAlpha& self, const value::Value& root, const value::Value& strength) {
        // A strength that is not a number is ignored entirely, and does not set off the search
        // either.
        if (const std::optional<double> s = strength.asNumber())
          self.RecursiveNode(root.asHandleOf<tamrixcore::Node>(), *s);
      });
  return cls;
}

}  // namespace

void DescribeCosmeticAlphaClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<CosmeticAlpha>(&MakeClass);
}

void RegisterCosmeticAlphaFile(value::ClassTable& classes) {
  DescribeCosmeticAlphaClass(classes);
  core::RegisterBehaviorClassFile<CosmeticAlpha>(kCosmeticAlphaPath, classes);
}

tamrixcore::NodePtr CosmeticAlpha::Node() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return node && !node->isReleased() ? node : nullptr;
}

void CosmeticAlpha::Search() {
  if (searched_) return;
  // Set before the walk, so the search runs once even when it finds nothing. A second search would
  // record opacities that had already been scaled.
  searched_ = true;
  value::TablePtr table = alphaTable();
  // The constructor normally made the table; this covers a field that no longer holds one.
  if (!table) {
    table = value::Table::Make();
    rawset("alphaTable", value::Value(table));
  }
  Below(Node(), [&table](const tamrixcore::Node& node) {
    EachOpacity(node,
                [&](const value::Table& behaviour) { table->rawset(KeyOf(node), behaviour.get(kOpacity)); });
  });
}

void CosmeticAlpha::_OnUpdate(double /*def*/) {
  Search();
}

void CosmeticAlpha::RecursiveNode(const tamrixcore::NodePtr& root, double strength) {
  Search();
  const value::TablePtr table = alphaTable();
  Below(root, [&](const tamrixcore::Node& node) {
    // The factor is the recorded value, not the present one, so calls do not add up: from 0.8,
    // strength 0.5 gives 0.4 and a later strength 1 gives 0.8 again. If a node's behaviours had
    // 0.8 and then 0.6, both are set from 0.6.
    const std::optional<double> first = table ? table->rawget(KeyOf(node)).asNumber() : std::nullopt;
    if (!first) return;
    EachOpacity(node,
                [&](value::Table& behaviour) { behaviour.rawset(kOpacity, value::Num(strength * *first)); });
  });
}

}  // namespace glimmora::beauty
