#pragma once
// State of one content load: where we are (for error messages), the scope that object paths are resolved
// in, and the references that are resolved once the whole hierarchy exists.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Template.h"

namespace botyard {

class SceneObject;
class Content;
class Component;
struct ComponentType;

class LoadContext {
 public:
  using Resolver = std::function<void(SceneObject*, LoadContext&)>;

  LoadContext() = default;
  LoadContext(Content* content, std::string file) : content_(content), file_(std::move(file)) {}

  // Reports "content: [file] where: what" to the error log.
  void Error(const std::string& what);
  int ErrorCount() const { return errors_; }
  // The last error's whole line, for a caller that shows it where it happened (an editor's field).
  const std::string& LastError() const { return lastError_; }
  const std::string& File() const { return file_; }

  class WhereScope {
   public:
    WhereScope(LoadContext* c, size_t n) : ctx_(c), size_(n) {}
    WhereScope(WhereScope&& o) noexcept : ctx_(o.ctx_), size_(o.size_) { o.ctx_ = nullptr; }
    ~WhereScope();

   private:
    LoadContext* ctx_;
    size_t size_;
  };
  // Appends to the "where" of error messages until the scope ends.
  [[nodiscard]] WhereScope Where(const std::string& part);
  std::string WhereText() const { return where_; }

  // Object paths are resolved from a scope root: in a template, its root object (the path "" or "." is the
  // root itself, "A/B" a descendant); in a scene, the scene's roots. A leading "/" always searches the
  // active scene's roots.
  void SetScopeRoot(SceneObject* root) { scopeRoot_ = root; }
  SceneObject* ScopeRoot() const { return scopeRoot_; }
  void SetSceneRoots(const std::vector<SceneObject*>* roots) { sceneRoots_ = roots; }
  const std::vector<SceneObject*>* SceneRoots() const { return sceneRoots_; }
  void DeferReference(const std::string& path, Resolver resolver);
  // The checks of a component's type run after the references, once per component however often its
  // fields are read (an instance overriding its template's component).
  void DeferCheck(Component* component, const ComponentType* type);
  // Runs every deferred reference (unresolved ones are reported and left null), then every deferred check.
  void ResolveReferences();
  // Hands the deferred references over to `outer`, to be resolved with the rest of the load (a template
  // instance inside a scene file may point at scene objects that are built after it).
  void MoveReferencesTo(LoadContext& outer);
  // The field being read: references deferred while it is read belong to it, and reading the same field
  // again (an instance overriding its template) drops them, since they point into the old value.
  // `whereStart`: the length of the "where" text before the field's own name, for FieldPath.
  void SetField(const void* owner, const void* field, size_t whereStart = std::string::npos) {
    fieldOwner_ = owner;
    field_ = field;
    fieldWhere_ = whereStart;
  }
  // Where we are inside the field being read, from its name on ("states[0].tracks[4]"): how a part of a
  // value names itself in messages that come later (at Start, when the hierarchy is known).
  std::string FieldPath() const;
  void DropReferences(const void* owner, const void* field);

  Template FindTemplate(const std::string& name);
  // A data asset's JSON object by name (data/ of the content folder), or null; `file` gets its path.
  const nlohmann::json* FindData(const std::string& name, std::string* file);
  Content* GetContent() const { return content_; }

 private:
  struct Deferred {
    std::string path;
    std::string file;
    std::string where;
    SceneObject* scopeRoot;
    Resolver resolver;
    const void* fieldOwner;
    const void* field;
  };
  struct DeferredCheck {
    Component* component;
    const ComponentType* type;
    std::string file;
    std::string where;
  };
  SceneObject* Resolve(const std::string& path, SceneObject* scopeRoot) const;

  Content* content_ = nullptr;
  std::string file_;
  std::string where_;
  SceneObject* scopeRoot_ = nullptr;
  const std::vector<SceneObject*>* sceneRoots_ = nullptr;
  std::vector<Deferred> deferred_;
  std::vector<DeferredCheck> checks_;
  const void* fieldOwner_ = nullptr;
  const void* field_ = nullptr;
  size_t fieldWhere_ = std::string::npos;
  int errors_ = 0;
  std::string lastError_;
};

}  // namespace botyard
