#pragma once
// BlueNodeClasses: the node classes of one runtime (runtime::Current().Get<BlueNodeClasses>()), found
// by their dotted module path ("bluecore.reference.blue_comp_ref"), never by class name. The path's
// folder ("bluecore.reference") is a namespace of its own, so two folders may hold classes of one name.
#include <map>
#include <string>
#include <string_view>

#include "blueprint/graph/node_class.h"

namespace glimmora::blueprint {

class BlueNodeClasses {
 public:
  // A path registered twice keeps its first class (logged).
  bool Register(std::string_view luaPath, BlueNodeClassPtr cls);
  // The class of the path; nothing (logged) when the path names none.
  BlueNodeClassPtr Find(std::string_view luaPath) const;
  // Visits every class as (folder, file, class), folders and files in name order.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& [folder, classes] : folders_)
      for (const auto& [file, cls] : classes) visit(folder, file, cls);
  }

 private:
  using Folder = std::map<std::string, BlueNodeClassPtr, std::less<>>;
  std::map<std::string, Folder, std::less<>> folders_;
};

}  // namespace glimmora::blueprint
