#pragma once
// CosmeticAlpha: the opacity group of makeup scenes, a behaviour (base OrvelBehavior) that scales the
// `Opacity` of every behaviour below its node by one strength, always from the values those had at the
// start, so that the host's makeup strength fades a whole makeup scene. The editor scene recognises a
// group by its field `alphaTable` and hands it the strength through RecursiveNode.
//
// Search (once, at the first update or the first RecursiveNode, whichever comes first): below the
// group's node, depth first, each node before its children, every behaviour with an `Opacity` gives
// that value to `alphaTable` under its node's object id (the last such behaviour of a node wins).
// RecursiveNode(node, strength): below the node (not the node itself), every behaviour with an
// `Opacity` gets strength times the value recorded for its node; nodes the search did not see are
// left alone.
#include <memory>

#include "core/behavior/described_behavior.h"
#include "core/behavior/native_start_behavior.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::beauty {

// The behaviour file scene bundles name the group by.
inline constexpr const char* kCosmeticAlphaPath =
    "comm:script/behavior/cosmetic_contact_lenses/cosmetic_alpha.lua";

// Registered as "CosmeticAlpha" (base OrvelBehavior) with the operation RecursiveNode; one per runtime.
class CosmeticAlpha : public core::DescribedBehavior<CosmeticAlpha, core::NativeStartBehavior> {
 public:
  void RecursiveNode(const tamrixcore::NodePtr& root, double strength);
  // Opacities recorded by node object id (its decimal text), once searched.
  value::TablePtr alphaTable() const { return rawget("alphaTable").asTable(); }
  bool Searched() const { return searched_; }

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  void Search();
  tamrixcore::NodePtr Node() const;
  bool searched_ = false;
};

// Describes the script class of CosmeticAlpha in the runtime's class table (when its library installs).
void DescribeCosmeticAlphaClass(value::ClassTable& classes);

// Registers the behaviour file (kCosmeticAlphaPath): a script component stored with it makes the group
// when its scene bundle is read.
void RegisterCosmeticAlphaFile(value::ClassTable& classes);

}  // namespace glimmora::beauty
