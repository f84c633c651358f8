/*
 * Supplies the one type record that all TextureStream values share, made on first use.
 */
#include "blueprint_nodes/user/texture_stream.h"

namespace glimmora::blueprint {

const value::NativeTypeRecord& TextureStream::Type() {
  static const value::NativeTypePtr record = tamrixcore::MakeEngineType("TextureStream", nullptr);
  return *record;
}

}  // namespace glimmora::blueprint
