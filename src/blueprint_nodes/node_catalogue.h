#pragma once
// OnlyOneNodeMap: the display names of the nodes of which a blueprint holds one (the editor copies
// none of them). The editor's node catalogue itself is the editor's (src/editor/blueprint).
#include <set>
#include <string>

namespace glimmora::blueprint {

const std::set<std::string, std::less<>>& OnlyOneNodeMap();

}  // namespace glimmora::blueprint
