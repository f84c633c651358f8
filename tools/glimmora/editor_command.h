#pragma once
// glimmora editor FILE --out DIR [--project DIR] [--test-data DIR] [--size WxH]: the editor side on
// the desktop without the editor. It composes an editor-mode runtime on the headless GPU device and
// plays an editor action file (editor_host/action_file.h): scenes opened, edited through undoable
// commands, looked at frame by frame and saved, everything the run writes inside DIR.
namespace glimmora::host {

// Exit statuses: 0 done; 1 bad arguments or a bad action file (nothing run); 2 a frame failed; 3 a
// command raised or answered false (the run went on).
inline constexpr int kEditorDone = 0;
inline constexpr int kEditorRefused = 1;
inline constexpr int kEditorFrameFailed = 2;
inline constexpr int kEditorCommandFailed = 3;

int RunEditorCommand(int argc, char** argv);

}  // namespace glimmora::host
