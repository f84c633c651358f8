#pragma once
// Running the desktop host (or any command line) from a test: the exit status and what it wrote to
// its standard error.
#include <string>

namespace glimmora::testing {

struct HostRun {
  int status = -1;  // the exit status; -1 when the command did not exit
  std::string err;
};

// The whole file as text; empty when it cannot be read.
std::string ReadText(const std::string& file);

// Runs `command` through the shell with its standard error written into the file `err`, which is then
// read back into the answer.
HostRun RunShell(const std::string& command, const std::string& err);

}  // namespace glimmora::testing
