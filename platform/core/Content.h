#pragma once
// The content folder: the build order of scenes, scene files and object templates (JSON), and the building
// of scene objects from them through the table of component types. See content/README.md for the format.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/LoadContext.h"
#include "platform/core/Template.h"

namespace botyard {

class SceneObject;
struct TemplateAsset;

class Content {
 public:
  // Reads build.json and indexes templates/, levels/ and data/. Problems are logged; the object stays usable.
  explicit Content(std::string folder);
  ~Content();
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  const std::string& Folder() const { return folder_; }
  const std::vector<std::string>& BuildOrder() const { return buildOrder_; }
  int BuildIndex(const std::string& scene) const;

  // Parsed scene file ({"objects": [...]}), cached; null json when missing or malformed (reported).
  const nlohmann::json* SceneJson(const std::string& name);
  // A template by name: its file, else what the maker makes of the name (made once and kept).
  Template FindTemplate(const std::string& name);
  bool HasTemplate(const std::string& name) const;
  // Templates made rather than read (the game's generated levels): asked for a name that no file has, it
  // answers one object node, or null when it makes nothing of that name. Files always win.
  using TemplateMaker = std::function<nlohmann::json(const std::string& name)>;
  void SetTemplateMaker(TemplateMaker maker) { maker_ = std::move(maker); }
  const std::map<std::string, std::string>& TemplateFiles() const { return templateFiles_; }
  // Reads a template's file again, as it is now on disk: from then on its handles build the new form. The
  // new form is built once, detached, to see that it loads without a content error and passes `check` (a
  // non-empty text is why it cannot be used). False with `error` set, and the old form kept, otherwise.
  bool ReloadTemplate(const std::string& name, std::string* error,
                      const std::function<std::string(SceneObject&)>& check = nullptr);
  // Whether a template's file lies in a folder that build.json's "onDemand" names (the baked levels): read
  // when it is first asked for, not ahead by a background scene load.
  bool ReadOnDemand(const std::string& relativeFile) const {
    for (const std::string& f : onDemand_)
      if (relativeFile.compare(0, f.size(), f) == 0) return true;
    return false;
  }
  // A data asset (data/**/<name>.json, one JSON object) by name, parsed and cached; null when there is none
  // or it is not valid (reported). `file` receives its path relative to the folder.
  const nlohmann::json* FindData(const std::string& name, std::string* file = nullptr);
  const std::map<std::string, std::string>& DataFiles() const { return dataFiles_; }

  // Builds one object (and its subtree) from a node, detached from any scene: nothing is called on its
  // components yet. References are deferred into `ctx`.
  // `scopeRoot`: the node is the root that relative object paths below it start from.
  std::unique_ptr<SceneObject> BuildNode(const nlohmann::json& node, LoadContext& ctx, bool scopeRoot);
  // A template's whole hierarchy. Its own references are resolved in its own scope: at once, or, with
  // `outer`, together with the outer load's (they may point at scene objects built later).
  std::unique_ptr<SceneObject> BuildTemplate(const TemplateAsset& asset, const std::vector<SceneObject*>* sceneRoots,
                                             LoadContext* outer = nullptr);

  // Parses and caches a JSON file relative to the folder; reports errors with the file name.
  const nlohmann::json* LoadJson(const std::string& relativePath);

 private:
  void ApplyNode(SceneObject& obj, const nlohmann::json& node, LoadContext& ctx);
  void ApplyComponent(SceneObject& obj, const nlohmann::json& comp, LoadContext& ctx);

  std::string folder_;
  std::vector<std::string> buildOrder_;
  std::map<std::string, std::string> templateFiles_;  // name → relative path
  std::map<std::string, std::string> dataFiles_;      // name → relative path
  std::map<std::string, std::unique_ptr<TemplateAsset>> templates_;
  std::map<std::string, std::unique_ptr<nlohmann::json>> files_;
  TemplateMaker maker_;
  std::vector<std::string> onDemand_;  // folders, each with a trailing '/', relative to the content folder
  int instanceDepth_ = 0;
};

}  // namespace botyard
