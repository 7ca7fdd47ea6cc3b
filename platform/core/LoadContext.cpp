/*
 * Keeps what a content load can settle only once its hierarchy exists, together with the path text
 * its error lines carry. While fields are read, DeferReference and DeferCheck queue entries with a
 * copy of the current file and where text. ResolveReferences later puts that text back entry by
 * entry, so a late error still names the place it was read. A nested load can pass its queues on
 * through MoveReferencesTo.
 */
#include "platform/core/LoadContext.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace botyard {

void LoadContext::Error(const std::string& what) {
  ++errors_;
  lastError_ = "content: [" + (file_.empty() ? std::string("?") : file_) + "] " + (where_.empty() ? "" : where_ + ": ") + what;
  Log::Error(lastError_);
}

LoadContext::WhereScope::~WhereScope() {
  // A moved-from scope has a null context and trims nothing. Scopes must end in reverse order,
  // since each cuts the text back to the length it had at its start.
  if (ctx_) ctx_->where_.resize(size_);
}

LoadContext::WhereScope LoadContext::Where(const std::string& part) {
  size_t n = where_.size();
  // "Robot", then "Arm", then ".speed" gives "Robot/Arm.speed"; an index such as "[2]" also joins
  // without a slash.
  if (!where_.empty() && !part.empty() && part[0] != '[' && part[0] != '.') where_ += "/";
  where_ += part;
  return WhereScope(this, n);
}

std::string LoadContext::FieldPath() const {
  if (fieldWhere_ >= where_.size()) return where_;
  const size_t start = where_[fieldWhere_] == '.' || where_[fieldWhere_] == '/' ? fieldWhere_ + 1 : fieldWhere_;
  return where_.substr(start);
}

void LoadContext::DeferReference(const std::string& path, Resolver resolver) {
  deferred_.push_back({path, file_, where_, scopeRoot_, std::move(resolver), fieldOwner_, field_});
}

void LoadContext::DropReferences(const void* owner, const void* field) {
  // References deferred outside a field may have a null owner, so null must not match them.
  if (!owner) return;
  std::erase_if(deferred_, [&](const Deferred& d) { return d.fieldOwner == owner && d.field == field; });
}

void LoadContext::DeferCheck(Component* component, const ComponentType* type) {
  // The last read names the file to blame: an instance's override, not its template.
  for (auto& c : checks_)
    if (c.component == component) {
      c.file = file_;
      c.where = where_;
      return;
    }
  checks_.push_back({component, type, file_, where_});
}

void LoadContext::MoveReferencesTo(LoadContext& outer) {
  for (auto& d : deferred_) outer.deferred_.push_back(std::move(d));
  deferred_.clear();
  for (auto& c : checks_) {
    bool known = false;
    for (auto& o : outer.checks_) known = known || o.component == c.component;
    // When both loads know the component, the outer entry stays, with its own file and where text.
    if (!known) outer.checks_.push_back(std::move(c));
  }
  checks_.clear();
}

SceneObject* LoadContext::Resolve(const std::string& pathIn, SceneObject* scopeRoot) const {
  std::string path = pathIn;
  bool absolute = !path.empty() && path[0] == '/';
  // Without a scope root, a relative path is searched like an absolute one: "/A/B/C" looks for a
  // root "A", then its child path "B/C".
  if (absolute || !scopeRoot) {
    if (absolute) path = path.substr(1);
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
    auto match = [&](SceneObject* r) -> SceneObject* {
      // Skipping a destroyed root lets a later live one of the same name match.
      if (r->name != first || r->IsDestroyed()) return nullptr;
      return rest.empty() ? r : r->FindChild(rest);
    };
    if (sceneRoots_) {
      for (SceneObject* r : *sceneRoots_)
        if (SceneObject* o = match(r)) return o;
    } else if (Engine* e = Engine::Current()) {
      // A clone at run time: the live scene.
      for (auto& r : e->Roots())
        if (SceneObject* o = match(r.get())) return o;
    }
    return nullptr;
  }
  if (path.empty() || path == ".") return scopeRoot;
  return scopeRoot->FindChild(path);
}

void LoadContext::ResolveReferences() {
  // The queue is taken out first because a resolver gets this context and may defer more, which
  // would invalidate the loop. Such late references wait for the next call.
  auto list = std::move(deferred_);
  deferred_.clear();
  std::string savedWhere = where_;
  std::string savedFile = file_;
  for (auto& d : list) {
    where_ = d.where;
    file_ = d.file;
    SceneObject* o = Resolve(d.path, d.scopeRoot);
    if (!o) {
      Error("no object at path \"" + d.path + "\"");
      continue;
    }
    d.resolver(o, *this);
  }
  // Taken only now, so checks queued by the resolvers still run in this pass.
  auto checks = std::move(checks_);
  checks_.clear();
  for (auto& c : checks) {
    where_ = c.where;
    file_ = c.file;
    // Checks run from the component's own type up to its bases; an empty string means passed.
    for (const ComponentType* t = c.type; t; t = t->base)
      for (auto& check : t->checks)
        if (std::string what = check(c.component); !what.empty()) Error(what);
  }
  where_ = savedWhere;
  file_ = savedFile;
}

Template LoadContext::FindTemplate(const std::string& name) {
  if (!content_) return Template();
  if (!content_->HasTemplate(name)) {
    Error("no template named \"" + name + "\"");
    return Template();
  }
  return content_->FindTemplate(name);
}

const nlohmann::json* LoadContext::FindData(const std::string& name, std::string* file) {
  return content_ ? content_->FindData(name, file) : nullptr;
}

}  // namespace botyard
