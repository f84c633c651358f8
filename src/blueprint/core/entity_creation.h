#pragma once
// The run-time values of the material and texture entries of the type registry.
#include "platform/corelib/file_system.h"
#include "value/value.h"

namespace glimmora::blueprint {

// A material made at once from the material path (metadata): its absolute path, a path description,
// the resource created within the call. Nothing for a path the file service refuses.
value::Value CreateMaterial(corelib::IFileSystem& files, const value::Value& metadata);
// A texture made from the texture path (metadata) through BlueUtility::CreateEntity, with the
// extension of the path (lower-cased) or "refs" for a device texture name; the further arguments are
// the texture settings in their order.
value::Value CreateTexture(corelib::IFileSystem& files, const value::Value& metadata,
                           const value::Values& more);

}  // namespace glimmora::blueprint
