/*
 * Turns watch texts into items that each hold a ready reader function, then compares what those
 * readers return from one check to the next. Add resolves a text once, so Check only has to walk
 * the scene and call the readers. Check works in order: it collects the objects with watched
 * components, settles a name for each, then reads and traces values. The names must be settled
 * first because each item stores its previous values by object name.
 */
#include "platform/core/Watch.h"

#include <set>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Trace.h"

namespace botyard {

namespace {

using json = nlohmann::json;

struct TransformMember {
  const char* name;
  json (*read)(const Transform&);
};
// A row here is all a new member needs: Add searches this table and its error message lists it.
const TransformMember kTransformMembers[] = {
    {"localPosition", [](const Transform& t) { return FieldCodec<glm::vec3>::Write(t.localPosition); }},
    {"worldPosition", [](const Transform& t) { return FieldCodec<glm::vec3>::Write(t.Position()); }},
};

std::string TransformMemberNames() {
  std::string names;
  for (const TransformMember& m : kTransformMembers) names += (names.empty() ? "" : ", ") + std::string(m.name);
  return names;
}

// Generation in the high 32 bits, slot in the low: generation 2, slot 5 gives 0x0000000200000005.
// A slot used again under another generation is thus a different object.
uint64_t Handle(const SceneObject* o) { return (uint64_t(o->Generation()) << 32) | o->Slot(); }

template <class F>
void Walk(SceneObject* o, F&& f) {
  // Parent before children: this order decides which new object gets the lower number.
  f(o);
  for (auto& ch : o->Children()) Walk(ch.get(), f);
}

}  // namespace

bool Watch::Add(const std::string& watched, std::string* error) {
  if (items_.size() >= kMaxWatched) {
    if (error) *error = "--watch: at most " + std::to_string(kMaxWatched) + " values can be watched at once";
    return false;
  }
  const size_t dot = watched.find('.');
  if (dot == std::string::npos) {
    if (error) *error = "--watch takes Type.field or Type.Transform.member, not \"" + watched + "\"";
    return false;
  }
  // Only the first dot splits, so in Type.Transform.localPosition the rest keeps its own dot.
  const std::string typeName = watched.substr(0, dot), rest = watched.substr(dot + 1);
  const ComponentType* type = TypeTable::Get().Find(typeName);
  if (!type) {
    if (error) *error = "--watch: no component type \"" + typeName + "\"";
    return false;
  }
  if (rest.rfind("Transform.", 0) == 0) {
    const std::string member = rest.substr(std::string("Transform.").size());
    for (const TransformMember& m : kTransformMembers)
      if (member == m.name) {
        auto read = m.read;
        items_.push_back({watched, type, true, [read](const Component* c) { return read(c->gameObject()->transform); }, {}});
        return true;
      }
    if (error) *error = "--watch: a transform has no \"" + member + "\" (it has " + TransformMemberNames() + ")";
    return false;
  }
  const FieldInfo* field = type->FindField(rest);
  if (!field) {
    if (error) *error = "--watch: " + type->name + " has no field \"" + rest + "\"";
    return false;
  }
  items_.push_back({watched, type, false, field->write, {}});
  return true;
}

void Watch::Check(Engine& engine) {
  if (items_.empty()) return;
  // The watched objects of this frame, in hierarchy order, with their components of each watched type.
  struct Seen {
    SceneObject* object;
    std::vector<std::vector<const Component*>> components;  // per item
  };
  std::vector<Seen> seen;
  for (auto& root : engine.Roots())
    Walk(root.get(), [&](SceneObject* o) {
      // One list per item, at the item's index in `items_`. A perObject item stops at its first
      // component.
      Seen s{o, std::vector<std::vector<const Component*>>(items_.size())};
      bool watched = false;
      for (auto& c : o->Components())
        for (size_t i = 0; i < items_.size(); ++i)
          if (c->Type() == items_[i].type && !(items_[i].perObject && !s.components[i].empty())) {
            s.components[i].push_back(c.get());
            watched = true;
          }
      if (watched) seen.push_back(std::move(s));
    });

  // Names: an object seen before on the same path keeps its name; a new one takes the bare path unless an
  // object still alive holds it, else the next number of that path.
  std::unordered_map<uint64_t, Named> names;
  std::set<std::string> held;
  std::vector<std::pair<uint64_t, std::string>> fresh;  // new objects (or moved ones), in hierarchy order
  for (const Seen& s : seen) {
    std::string path = s.object->Path();
    auto it = names_.find(Handle(s.object));
    // The path must match too: an object that was moved or renamed is named afresh.
    if (it != names_.end() && it->second.path == path) {
      held.insert(it->second.name);
      names.emplace(Handle(s.object), it->second);
    } else {
      fresh.emplace_back(Handle(s.object), std::move(path));
    }
  }
  // A second pass, so that surviving objects have claimed their names before any new one picks.
  for (auto& [handle, path] : fresh) {
    std::string name = path;
    if (held.count(path)) {
      int& number = numbered_[path];  // the bare path is the first; numbers start at 2
      // A first clash finds 0 and gives max(0, 1) + 1 = 2, the next gives 3. Numbers are not
      // handed out again after their object is gone.
      number = std::max(number, 1) + 1;
      name += "#" + std::to_string(number);
    }
    held.insert(name);
    names.emplace(handle, Named{path, name});
  }
  names_ = std::move(names);

  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    std::map<std::string, json> now;
    for (const Seen& s : seen)
      for (const Component* c : s.components[i]) {
        const std::string& name = names_.at(Handle(s.object)).name;
        json v = item.read(c);
        auto it = item.last.find(name);
        // A name without a previous value counts as changed, so first values are traced too.
        if (it == item.last.end() || it->second != v)
          Trace::Write("watch", {{"field", item.watched}, {"object", name}, {"value", v}});
        now[name] = std::move(v);
      }
    // Replaced whole, which drops the names not seen this time.
    item.last = std::move(now);
  }
}

}  // namespace botyard
