/*
 * Holds one fixed set of event display names, built on the first call and shared by reference
 * afterwards.
 */
#include "blueprint_nodes/node_catalogue.h"

namespace glimmora::blueprint {

const std::set<std::string, std::less<>>& OnlyOneNodeMap() {
  static const std::set<std::string, std::less<>> names{"_OnBeginPlay", "_OnTick", "_OnRecordStop",
                                                        "_OnRecordStart"};
  return names;
}

}  // namespace glimmora::blueprint
