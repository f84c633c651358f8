#pragma once
// glimmora bundle dump FILE | encode FILE.json OUT: scene bundles as JSON and back.
namespace glimmora::host {

// argv from the word after "bundle"; answers the exit status.
int RunBundleCommand(int argc, char** argv);

}  // namespace glimmora::host
