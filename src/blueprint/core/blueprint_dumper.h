#pragma once
// The blueprint dumper: a log dump of a blueprint for the editor and for debugging. It writes the
// blueprint's type name and class, then each node of its node list with its uid and class, and each
// pin record of the node's four pin lists with its kind, argId and number of links.
#include "value/value.h"

namespace glimmora::blueprint {

class BlueprintDumper {
 public:
  void Dump(const value::Value& blueprint) const;
};

}  // namespace glimmora::blueprint
