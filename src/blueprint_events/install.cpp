/*
 * Provides the event bus, the transaction centre and the unload hook to a runtime as services,
 * through a library record that names the core library as its prerequisite.
 */
#include "blueprint_events/install.h"

#include "blueprint_events/event_dispatcher.h"
#include "blueprint_events/sticker_release.h"
#include "blueprint_events/transaction_center.h"
#include "core/install.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint_events {

constexpr runtime::Library kLibrary{"blueprint_events", {&core::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<EventDispatcher>();
  runtime.Provide<TransactionCenter>();
  runtime.Provide<StickerRelease>();
}

}  // namespace glimmora::blueprint_events
