#pragma once
// glimmora nodes: the node library's classes as the runtime registers them, one line per class under
// "bluecore.bluenodes": its dotted module path, a tab, its display name. The node library's files
// (resources/script/bluecore/bluenodes, tools/authoring/node_library_files.py) are made from it.
namespace glimmora::host {

int RunNodesCommand(int argc, char** argv);

}  // namespace glimmora::host
