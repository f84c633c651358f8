#pragma once
// What the desktop builds of the effect editor offer the nodes that stand in for the host bridge: the
// main window's file dialog, the folder table `SystemDirectories` and the plug-in list. This is the
// stand-in: the dialog never blocks, it answers at once with the choice set beforehand (or nothing),
// and records each opening. A service of the runtime.
//
//   auto& services = runtime.Get<editor::EditorServices>();
//   services.chosen = {"/tmp/face.png"};          // the next dialogs answer this
//   services.plugins.push_back({"Preview", texture}); // the editor's preview image
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::editor {

struct FileDialogCall {
  std::string filter, folder;
};

struct EditorPlugin {
  std::string name;
  tamrixcore::TexturePtr videoTexture;  // the instance's video texture; may be null
};

class EditorServices {
 public:
  // Opens the dialog on `folder` with `filter` and waits for it: the paths chosen, none when the
  // dialog was cancelled.
  std::vector<std::string> OpenFileDialog(const std::string& filter, const std::string& folder) {
    dialogs.push_back({filter, folder});
    return chosen;
  }
  // The folder that the table names under `key`; empty for a key it does not hold.
  std::string SystemDirectory(const std::string& key) const {
    const auto it = systemDirectories.find(key);
    return it == systemDirectories.end() ? std::string() : it->second;
  }
  // The first plug-in of that name, or null.
  const EditorPlugin* FindPlugin(const std::string& name) const {
    for (const EditorPlugin& plugin : plugins)
      if (plugin.name == name) return &plugin;
    return nullptr;
  }

  std::vector<std::string> chosen;
  std::vector<FileDialogCall> dialogs;
  std::map<std::string, std::string> systemDirectories{{"scene_asset", "proj:scene_asset"},
                                                       {"assets", "proj:assets"}};
  std::vector<EditorPlugin> plugins;
};

}  // namespace glimmora::editor
