#pragma once
// BlueNodeClasses: the node classes of one runtime (runtime::Current().Get<BlueNodeClasses>()), found
// by their dotted module path ("bluecore.reference.blue_comp_ref"), never by class name. The path's
// folder ("bluecore.reference") is a namespace of its own, so two folders may hold classes of one name.
//
// The node library (its own library, above this one) fills it: its installation hands over the
// registration of its classes (SetLibrary), which runs the first time a blueprint of the runtime is
// made or read (InstallLibrary). A runtime without the node library knows only the classes the graph
// itself registers, and says so once.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "blueprint/graph/node_class.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

class BlueNodeClasses {
 public:
  // A path registered twice keeps its first class (logged).
  bool Register(std::string_view luaPath, BlueNodeClassPtr cls);
  // The class of the path; nothing (logged) when the path names none.
  BlueNodeClassPtr Find(std::string_view luaPath) const;
  // The same, not logged: for callers that say themselves what a missing class means.
  BlueNodeClassPtr Lookup(std::string_view luaPath) const;
  // A second path of a registered class (an older folder of it): Find and Lookup answer the class
  // under it, ForEach does not visit it. False (logged) when the alias names a class already or the
  // target names none.
  bool Alias(std::string_view alias, std::string_view luaPath);
  // The registration of the node library's classes; InstallLibrary runs it (it registers once).
  void SetLibrary(std::function<void(runtime::Runtime&)> install) { library_ = std::move(install); }
  void InstallLibrary(runtime::Runtime& rt);
  // Visits every class as (folder, file, class), folders and files in name order.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& [folder, classes] : folders_)
      for (const auto& [file, cls] : classes) visit(folder, file, cls);
  }

 private:
  using Folder = std::map<std::string, BlueNodeClassPtr, std::less<>>;
  std::map<std::string, Folder, std::less<>> folders_;
  std::map<std::string, BlueNodeClassPtr, std::less<>> aliases_;
  std::function<void(runtime::Runtime&)> library_;
};

}  // namespace glimmora::blueprint
