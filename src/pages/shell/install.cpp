#include "pages/shell/install.h"

#include <memory>

#include "feature/page_entry.h"
#include "pages/shell/check_page.h"
#include "runtime/runtime.h"

namespace glimmora::pages::shell {

void Install(runtime::Runtime& runtime) {
  runtime.Get<feature::PageEntries>().Register(
      kShellCheck, [](runtime::Runtime& rt) { return std::make_unique<ShellCheckPage>(rt); });
}

}  // namespace glimmora::pages::shell
