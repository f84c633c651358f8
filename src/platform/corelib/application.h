#pragma once
// IApplication: the core library's application control (a service of the runtime:
// Get<corelib::IApplication>()). Abort ends the application: the host hears of it through the handler
// it set (the desktop test host ends its run; an embedding host gets its HostOptions::abort callback).
// The first Abort logs "the application is asked to end" and calls the handler; the application has
// then ended, and a later Abort does nothing. Without a handler the request is only logged, so that
// an entry that ends the application is never silent.
#include <functional>

namespace glimmora::corelib {

class IApplication {
 public:
  using AbortHandler = std::function<void()>;

  // The host's handler from now on (an empty one: none).
  void SetAbortHandler(AbortHandler handler) { handler_ = std::move(handler); }
  void Abort();
  // Whether Abort has ended the application.
  bool Aborted() const { return aborted_; }

 private:
  AbortHandler handler_;
  bool aborted_ = false;
};

}  // namespace glimmora::corelib
