#pragma once
// MakeForVariant: the selectors of the template sequences. The object of the platform's variant, the
// desktop class on Windows or the phone class on the phones, each made with the runtime and the
// selector's arguments (under the runtime's scope); null, logged as `missing` followed by the
// platform's name, on another platform.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/logging.h"
#include "runtime/runtime.h"
#include "templates/wemba/sequence_variant.h"

namespace glimmora::templates::wemba {

template <class Base, class Desktop, class Phone, class... Args>
std::unique_ptr<Base> MakeForVariant(runtime::Runtime& runtime, std::string_view missing, Args&&... args) {
  runtime::RuntimeScope scope(runtime);
  const std::optional<SequenceVariant> variant = SelectSequenceVariant();
  if (variant == SequenceVariant::Windows)
    return std::make_unique<Desktop>(runtime, std::forward<Args>(args)...);
  if (variant == SequenceVariant::Phone) return std::make_unique<Phone>(runtime, std::forward<Args>(args)...);
  core::ERROR(std::string(missing) + PlatformName());
  return nullptr;
}

}  // namespace glimmora::templates::wemba
