#pragma once
// resloader: the cartoon avatar's resource lookup over two configurations.
//
// Label configuration: per appearance attribute {"model": slot name, "label": {label text: model
// label} or {"male"|"female": {label text: model label}}}; the slot "face" is the avatar's face.
// Resource configuration: {"template": {"male": path, "female": path},
// "models": {model name: {model label: resource} or {gender: {model label: resource}}}}; a resource
// is any JSON value.
//
// Label texts: texts as they stand, whole numbers without a fraction (2, not 2.0), other numbers in
// the value's text form. Where a table has the gender's own level, the lookup goes through it.
#include <optional>
#include <string>
#include <utility>

#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::avatar::cartoon {

// A model name (absent when no label entry names the attribute) and the resource (absent when none).
struct FoundResource {
  std::optional<std::string> model;
  value::Value resource;
};

// The label text of a label value.
std::string LabelText(const value::Value& label);

class ResLoader {
 public:
  explicit ResLoader(runtime::Runtime& runtime);
  ResLoader(corelib::IFileSystem& files, core::OrvelJson& json) : files_(files), json_(json) {}

  // Resolve the path and read it (the JSON loader logs a missing file); false when nothing was read,
  // which leaves the configuration absent.
  bool LoadLabels(const std::string& path);
  bool LoadResources(const std::string& path);

  std::optional<std::string> GetTemplate(const std::string& gender) const;
  FoundResource GetResource(const std::string& attribute, const value::Value& label,
                            const std::string& gender) const;

  value::Value labels_config;
  value::Value default_config;

 private:
  value::Value Read(const std::string& path);

  corelib::IFileSystem& files_;
  core::OrvelJson& json_;
};

}  // namespace glimmora::avatar::cartoon
