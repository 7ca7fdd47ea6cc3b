/*
 * Indexes the content folder once, then parses files when they are asked for and builds detached
 * object trees from them. Parsed JSON is kept in files_ and template assets in templates_; a null
 * entry in either marks a failed load, so it is not tried again on every request. Building is
 * recursive: BuildNode makes or instantiates an object, ApplyNode writes its keys and calls
 * BuildNode for the children, and a "template" key goes through BuildTemplate, which reads under
 * its own LoadContext. References found on the way wait in the contexts and move outwards to the
 * enclosing load, or are resolved when there is none. ReloadTemplate alone replaces JSON that is
 * already cached.
 */
#include "platform/core/Content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateAsset.h"

namespace botyard {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Trailing slashes are cut, so "content//" becomes "content", but a lone "/" stays.
Content::Content(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  if (folder_.empty()) return;  // no content at all: nothing to read, and nothing to report
  if (const json* build = LoadJson("build.json")) {
    if (build->is_object() && build->contains("scenes") && (*build)["scenes"].is_array()) {
      // Entries that are not strings are passed over and take no index: ["A", 3, "B"] gives B the
      // index 1.
      for (auto& s : (*build)["scenes"])
        if (s.is_string()) buildOrder_.push_back(s.get<std::string>());
      // The added slash makes the prefix test in ReadOnDemand stop at a folder's end: "levels/a/"
      // matches "levels/a/x.json" but not "levels/ab/x.json".
      if (build->contains("onDemand")) {
        const json& folders = (*build)["onDemand"];
        for (const json& f : folders.is_array() ? folders : json::array())
          if (f.is_string()) onDemand_.push_back(f.get<std::string>() + "/");
        if (!folders.is_array()) LoadContext(this, "build.json").Error("onDemand: expected [folders]");
      }
    } else {
      LoadContext ctx(this, "build.json");
      ctx.Error("expected {\"scenes\": [names]}");
    }
  }
  std::error_code ec;
  for (const char* dir : {"templates", "levels", "data"}) {
    // templates/ and levels/ share one index, so a name must be unique across both. A data asset
    // may have the same name as a template.
    auto& index = std::string_view(dir) == "data" ? dataFiles_ : templateFiles_;
    fs::path root = fs::path(folder_) / dir;
    if (!fs::is_directory(root, ec)) continue;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory iteration has no fixed order. Sorting makes the same file win a duplicate name on
    // every machine.
    std::sort(files.begin(), files.end());
    for (auto& p : files) {
      // The key is the bare file name without folders or extension: "levels/north/Door.json" is
      // found as "Door". On a duplicate the first file stays, so one in templates/ wins over one
      // in levels/, which is scanned later.
      std::string name = p.stem().string();
      std::string rel = fs::relative(p, folder_, ec).string();
      if (index.count(name)) {
        LoadContext ctx(this, rel);
        ctx.Error(std::string(&index == &dataFiles_ ? "data asset" : "template") + " name \"" + name +
                  "\" is used twice (also " + index[name] + ")");
        continue;
      }
      index[name] = rel;
    }
  }
}

Content::~Content() = default;

// Gives the first position when a scene is listed twice, and -1 when it is not in the build order.
int Content::BuildIndex(const std::string& scene) const {
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == scene) return int(i);
  return -1;
}

// Each outcome is stored, failures as null, so a bad file is reported by the first call and later
// ones just return null. The JSON is held by pointer, so a returned address survives growth of the
// map, but ReloadTemplate frees the old JSON of the file it replaces.
const json* Content::LoadJson(const std::string& rel) {
  auto it = files_.find(rel);
  if (it != files_.end()) return it->second.get();
  LoadContext ctx(this, rel);
  if (folder_.empty()) {
    ctx.Error("no content folder");
    files_[rel] = nullptr;
    return nullptr;
  }
  std::ifstream in(fs::path(folder_) / rel, std::ios::binary);
  if (!in) {
    ctx.Error("cannot open file");
    files_[rel] = nullptr;
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The false argument turns parse exceptions off; bad text comes back as a discarded value
  // instead.
  json j = json::parse(ss.str(), nullptr, false);
  if (j.is_discarded()) {
    ctx.Error("not valid JSON");
    files_[rel] = nullptr;
    return nullptr;
  }
  auto& slot = files_[rel];
  slot = std::make_unique<json>(std::move(j));
  return slot.get();
}

// Works in two stages: the file is read past the cache and tried out on a separate asset, and only
// then are files_ and templates_ changed. Every failure returns before that point, which is what
// keeps the old form in use.
bool Content::ReloadTemplate(const std::string& name, std::string* error,
                             const std::function<std::string(SceneObject&)>& check) {
  std::string firstError;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  auto f = templateFiles_.find(name);
  if (f == templateFiles_.end()) return fail("no template file named \"" + name + "\"");
  const std::string& rel = f->second;
  LoadContext ctx(this, rel);
  std::ifstream in(fs::path(folder_) / rel, std::ios::binary);
  std::stringstream ss;
  if (in) ss << in.rdbuf();
  json j = in ? json::parse(ss.str(), nullptr, false) : json();
  if (!in) ctx.Error("cannot open file");
  else if (j.is_discarded()) ctx.Error("not valid JSON");
  else if (!j.is_object()) ctx.Error("a template is one object node");
  if (ctx.ErrorCount()) return fail(ctx.LastError());

  TemplateAsset trial{name, rel, j};
  {
    // The build reports through contexts of its own, so ctx does not count those errors. Listening
    // to the log catches them, and the first is kept as the reason. The block ends the
    // Subscription before the result is judged.
    Subscription heard = Log::AddSink([&firstError](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error && firstError.empty()) firstError = text;
    });
    std::unique_ptr<SceneObject> built = BuildTemplate(trial, nullptr);
    if (!built && firstError.empty()) firstError = "content: [" + rel + "] the template could not be built";
    if (built && firstError.empty() && check) {
      const std::string why = check(*built);
      if (!why.empty()) {
        firstError = "content: [" + rel + "] " + why;
        // The sink is still listening here, but it ignores this text because firstError is already
        // set.
        Log::Error(firstError);
      }
    }
  }
  if (!firstError.empty()) return fail(firstError);
  files_[rel] = std::make_unique<json>(j);
  auto t = templates_.find(name);
  // The root is swapped inside the existing asset, whose address stays the same, so handles that
  // point to it build the new form. A null entry from an earlier failure is erased instead, or
  // FindTemplate would keep answering with it.
  if (t != templates_.end() && t->second) t->second->root = std::move(j);
  else templates_.erase(name);  // read afresh when it is next asked for
  return true;
}

const json* Content::SceneJson(const std::string& name) {
  const json* j = LoadJson("scenes/" + name + ".json");
  if (j && (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array())) {
    LoadContext ctx(this, "scenes/" + name + ".json");
    ctx.Error("expected {\"objects\": [...]}");
    return nullptr;
  }
  return j;
}

const json* Content::FindData(const std::string& name, std::string* file) {
  auto f = dataFiles_.find(name);
  if (f == dataFiles_.end()) return nullptr;
  // Set before the load, so the caller learns the path even when the file turns out to be
  // unusable.
  if (file) *file = f->second;
  const json* j = LoadJson(f->second);
  if (j && !j->is_object()) {
    LoadContext ctx(this, f->second);
    ctx.Error("a data asset is one JSON object");
    return nullptr;
  }
  return j;
}

// A file counts by its index entry alone, without being opened, so this can be true while
// FindTemplate still fails on bad JSON. For other names the maker may run, and since its result is
// not kept here, FindTemplate will run it again.
bool Content::HasTemplate(const std::string& name) const {
  if (templateFiles_.count(name)) return true;
  auto it = templates_.find(name);
  if (it != templates_.end()) return it->second != nullptr;
  return maker_ && maker_(name).is_object();
}

Template Content::FindTemplate(const std::string& name) {
  auto it = templates_.find(name);
  if (it != templates_.end()) return Template(it->second.get());
  auto f = templateFiles_.find(name);
  if (f == templateFiles_.end()) {
    json made = maker_ ? maker_(name) : json();
    // A refusal is not remembered, unlike a failed file, so the maker is asked again next time.
    if (!made.is_object()) return Template();
    auto asset = std::make_unique<TemplateAsset>();
    asset->name = name;
    asset->file = "made:" + name;
    asset->root = std::move(made);
    // The handle is taken before the move, which leaves asset null; the object itself does not
    // change address.
    Template t(asset.get());
    templates_[name] = std::move(asset);
    return t;
  }
  const json* j = LoadJson(f->second);
  if (!j || !j->is_object()) {
    if (j) {
      LoadContext ctx(this, f->second);
      ctx.Error("a template is one object node");
    }
    templates_[name] = nullptr;
    return Template();
  }
  auto asset = std::make_unique<TemplateAsset>();
  asset->name = name;
  asset->file = f->second;
  asset->root = *j;
  Template t(asset.get());
  templates_[name] = std::move(asset);
  return t;
}

// Null means this node could not be built, and the error is left to the log. A caller building
// children drops just that child.
std::unique_ptr<SceneObject> Content::BuildNode(const json& node, LoadContext& ctx, bool scopeRoot) {
  if (!node.is_object()) {
    ctx.Error("an object node must be a JSON object");
    return nullptr;
  }
  std::unique_ptr<SceneObject> obj;
  if (node.contains("template")) {
    if (!node["template"].is_string()) {
      ctx.Error("\"template\" must be a template name");
      return nullptr;
    }
    Template t = ctx.FindTemplate(node["template"].get<std::string>());
    if (!t) return nullptr;
    // Passing ctx as the outer load moves the template's waiting references into it before the
    // overrides are applied, so an override can still replace them.
    obj = BuildTemplate(*t.Asset(), ctx.SceneRoots(), &ctx);
    if (!obj) return nullptr;
    // The instance's overrides are read in the enclosing file; when the instance is itself the root of a
    // template, relative paths in them start from it.
    SceneObject* saved = ctx.ScopeRoot();
    if (scopeRoot) ctx.SetScopeRoot(obj.get());
    ApplyNode(*obj, node, ctx);
    ctx.SetScopeRoot(saved);
    return obj;
  }
  obj = std::make_unique<SceneObject>("Object");
  // The scope root is put back afterwards, so nodes read later in the same file resolve relative
  // paths from the enclosing root again.
  SceneObject* saved = ctx.ScopeRoot();
  if (scopeRoot) ctx.SetScopeRoot(obj.get());
  ApplyNode(*obj, node, ctx);
  ctx.SetScopeRoot(saved);
  return obj;
}

std::unique_ptr<SceneObject> Content::BuildTemplate(const TemplateAsset& asset,
                                                    const std::vector<SceneObject*>* sceneRoots, LoadContext* outer) {
  // The depth is 0 for an outermost template, so 17 nested levels are built and the 18th is
  // refused. Without the limit, a template containing itself would recurse until the stack ran
  // out.
  if (instanceDepth_ > 16) {
    LoadContext ctx(this, asset.file);
    ctx.Error("templates nest too deeply (a template that contains itself?)");
    return nullptr;
  }
  // A template's own fields and references are read in its own file and scope.
  LoadContext inner(this, asset.file);
  inner.SetSceneRoots(sceneRoots);
  ++instanceDepth_;
  auto obj = BuildNode(asset.root, inner, true);
  --instanceDepth_;
  if (obj) {
    if (outer) inner.MoveReferencesTo(*outer);
    else inner.ResolveReferences();
  }
  return obj;
}

// Only keys present in the node are written, so on a template instance whatever is left out keeps
// the template's value. A wrong key or value is reported and the rest is still applied.
void Content::ApplyNode(SceneObject& obj, const json& node, LoadContext& ctx) {
  static constexpr std::string_view kKnown[] = {"name",  "tag",        "active",   "position", "rotation",
                                                "scale", "components", "children", "template", "comment"};
  auto field = [&](std::string_view key) -> const json* {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
  };
  // The name comes first so that the error location opened below already shows it.
  if (const json* name = field("name")) {
    if (name->is_string()) obj.name = name->get<std::string>();
    else ctx.Error("\"name\" must be a string");
  }
  auto where = ctx.Where(obj.name);
  for (auto it = node.begin(); it != node.end(); ++it)
    if (std::find(std::begin(kKnown), std::end(kKnown), std::string_view(it.key())) == std::end(kKnown))
      ctx.Error("unknown key \"" + it.key() + "\"");
  if (const json* tag = field("tag")) FieldCodec<std::string>::Read(obj.tag, *tag, ctx);
  if (const json* active = field("active")) {
    bool a = true;
    FieldCodec<bool>::Read(a, *active, ctx);
    // Written straight to the member: the object is still detached, and no lifecycle call may run
    // yet.
    obj.activeSelf_ = a;
  }
  if (const json* p = field("position")) FieldCodec<glm::vec3>::Read(obj.transform.localPosition, *p, ctx);
  if (const json* r = field("rotation")) FieldCodec<glm::quat>::Read(obj.transform.localRotation, *r, ctx);
  if (const json* sc = field("scale")) FieldCodec<glm::vec3>::Read(obj.transform.localScale, *sc, ctx);
  if (const json* comps = field("components")) {
    if (!comps->is_array()) ctx.Error("\"components\" must be an array");
    else
      for (auto& c : *comps) ApplyComponent(obj, c, ctx);
  }
  if (const json* children = field("children")) {
    if (!children->is_array()) {
      ctx.Error("\"children\" must be an array");
    } else {
      for (auto& c : *children) {
        // With scopeRoot false, relative paths anywhere in the subtree start from the template's
        // root, not from this child.
        auto child = BuildNode(c, ctx, false);
        if (!child) continue;
        child->parent_ = &obj;
        // Children are appended, never matched by name: a child listed on an instance joins those
        // the template made, even if one has the same name.
        obj.children_.push_back(std::move(child));
      }
    }
  }
}

void Content::ApplyComponent(SceneObject& obj, const json& comp, LoadContext& ctx) {
  if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) {
    ctx.Error("a component needs a \"type\"");
    return;
  }
  const std::string& typeName = comp["type"].get_ref<const std::string&>();
  const ComponentType* type = TypeTable::Get().Find(typeName);
  auto where = ctx.Where("." + typeName);
  // Types that exist but have no make, such as abstract ones, are refused like unknown names.
  if (!type || !type->make) {
    ctx.Error("unknown component type");
    return;
  }
  // On a template instance, a listed type that is already there is overridden, not added again.
  Component* c = nullptr;
  // The match is on the exact type and takes the first one found, so two entries of one type in
  // the same list also end up in a single component.
  for (auto& existing : obj.Components())
    if (existing->Type() == type) {
      c = existing.get();
      break;
    }
  if (!c) c = obj.AddComponent(*type);
  auto readField = [&](const std::string& key, const json& value) {
    const FieldInfo* f = type->FindField(key);
    if (!f) {
      ctx.Error("unknown field \"" + key + "\"");
      return;
    }
    // Measured before the key is added to the location, so it marks where the field's part begins.
    const size_t fieldStart = ctx.WhereText().size();
    auto fw = ctx.Where("." + key);
    if (f->kind == FieldKind::State) {
      ctx.Error("is state kept by the code, not an authored field: content may not set it; ignored");
      return;
    }
    // A template may have left a reference waiting for this field. It is dropped before the new
    // value is read, so the old one cannot be resolved over the override.
    ctx.DropReferences(c, f);
    ctx.SetField(c, f, fieldStart);
    f->read(c, value, ctx);
    ctx.SetField(nullptr, nullptr);
  };
  // nlohmann::json iterates keys in sorted order, not file order. If a field is given both
  // directly and under "fields", the later key wins: a direct "speed" beats the nested one, while
  // a direct "angle" is overwritten by it.
  for (auto it = comp.begin(); it != comp.end(); ++it) {
    const std::string& key = it.key();
    const json& value = it.value();
    if (key == "type" || key == "comment") continue;
    if (key == "enabled") {
      bool e = true;
      FieldCodec<bool>::Read(e, value, ctx);
      c->enabled_ = e;
      continue;
    }
    // Fields whose names the entry itself uses ("type", "enabled", "comment") are written in here.
    if (key == "fields") {
      if (!value.is_object()) {
        ctx.Error("\"fields\" must be an object of field name -> value");
        continue;
      }
      for (auto f = value.begin(); f != value.end(); ++f) readField(f.key(), f.value());
      continue;
    }
    readField(key, value);
  }
  // Queued after all entries are read, because references among the values are not resolved yet.
  if (type->HasChecks()) ctx.DeferCheck(c, type);
}

}  // namespace botyard
