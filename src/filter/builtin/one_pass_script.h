#pragma once
// The post-effect scripts of the built-in filter packages: each draws the scene once through the
// package's material into the output, the scene's colour as the material's TEXTURE_DIFFUSE, after
// the package's uniform slots are created. The object is what a script class made with
// PosteffectBase:extend(name) (or a plain script object) yields: it carries `__name`, its `Queue` (the
// answer of Initialize) and Initialize(host, size), Resizeview(size) and Process(pipeline or context,
// Original, Scene, Output), run by the runtime's scripted post effects on the objects they hand over.
//
// The older (pipeline) form draws a drawable of the material into Output made current and cleared;
// the newer (context) form draws a full-screen quad with a material of its own in a pass that clears
// Output. An effect that keeps "UNIFORM_XYRATIO" sets it to the view's height over width at
// Initialize and Resizeview. A material that cannot be made fails Initialize (the effect does not
// start).
#include <string>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "value/value.h"

namespace glimmora::filter {

struct OnePassLook {
  enum class Form { kPipeline, kContext };
  std::string name;  // the object's name, and its class name when it is made with `extend`
  bool extended = false;
  int queue = 0;
  std::string material;  // prefixed
  std::vector<std::string> slots;
  Form form = Form::kPipeline;
  bool keepsXyRatio = false;
};

// A new object of the script; the material path is resolved through `files` at Initialize.
value::Value OnePassScriptObject(const corelib::IFileSystem& files, OnePassLook look);

}  // namespace glimmora::filter
