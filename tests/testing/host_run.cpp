/*
 * Runs a shell command to its end, then collects its exit code and the text it left in the error
 * file.
 */
#include "testing/host_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace glimmora::testing {

std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

HostRun RunShell(const std::string& command, const std::string& err) {
  const std::string redirected = command + " 2>'" + err + "'";
  const int status = std::system(redirected.c_str());
  HostRun run;
  // The exit code has meaning after a normal exit alone.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadText(err);
  return run;
}

}  // namespace glimmora::testing
