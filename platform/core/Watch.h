#pragma once
// `--watch`: traces every change of a watched value, one line per object whose value changed.
//   Type.field                 a field of every component of that type, authored or state, read through
//                              the type table
//   Type.Transform.member      the pose of every object that has a component of that type: localPosition,
//                              worldPosition
// An object is named by its path; objects alive at the same time under one path (robots cloned from one
// template side by side) are told apart as PATH#2, PATH#3 ..., numbered in the order they first appear, and
// each keeps its name for as long as it lives. An object alone on its path keeps the bare path.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace botyard {

struct ComponentType;
class Component;
class Engine;

class Watch {
 public:
  // Every watched value is read for every object in every frame: past this many a run crawls (a thousand
  // make a minute of play take minutes).
  static constexpr size_t kMaxWatched = 32;
  // False with a message when the type, field or transform member is unknown, or kMaxWatched are watched.
  bool Add(const std::string& watched, std::string* error);
  // Writes a trace line for every watched value that changed since the last call.
  void Check(Engine& engine);

 private:
  struct Item {
    std::string watched;
    const ComponentType* type;
    bool perObject;  // a transform member: one value per object, however many components of the type it has
    std::function<nlohmann::json(const Component*)> read;
    std::map<std::string, nlohmann::json> last;  // by object name
  };
  struct Named {
    std::string path;
    std::string name;
  };
  std::vector<Item> items_;
  std::unordered_map<uint64_t, Named> names_;  // by object handle: the objects seen at the last check
  std::map<std::string, int> numbered_;        // by path: the last number handed out
};

}  // namespace botyard
