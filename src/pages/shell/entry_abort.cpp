/*
 * Removes an entry's synchronous update before asking the application to end; an entry updated
 * asynchronously needs its own removal, as DenoiseTest::Abort does.
 */
#include "pages/shell/entry_abort.h"

#include "platform/corelib/application.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::pages::shell {

void AbortEntry(runtime::Runtime& runtime, const value::Value& agent, std::string_view updateMethod) {
  runtime.Get<tamrixcore::Engine>().GetFramework().RemoveSynchronizeUpdateCallback(agent, updateMethod);
  runtime.Get<corelib::IApplication>().Abort();
}

}  // namespace glimmora::pages::shell
