/*
 * Builds the descriptor of an engine class by handing its name, base record and factory on to
 * value::MakeNativeType, with one overload for each of the two factory kinds.
 */
#include "platform/tamrixcore/engine_type.h"

namespace glimmora::tamrixcore {

value::NativeTypePtr MakeEngineType(const char* name, const value::NativeTypeRecord* base,
                                    value::NativeTypeRecord::Factory factory) {
  return value::MakeNativeType(name, base, std::move(factory));
}

value::NativeTypePtr MakeEngineType(const char* name, const value::NativeTypeRecord* base,
                                    value::NativeTypeRecord::PlainFactory factory) {
  return value::MakeNativeType(name, base, std::move(factory));
}

}  // namespace glimmora::tamrixcore
