#pragma once
// `--watch Type.field`: traces every change of a field, authored or state, read through the type table.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace botyard {

struct ComponentType;
struct FieldInfo;
class Engine;

class Watch {
 public:
  // False with a message when the type or field is unknown.
  bool Add(const std::string& typeField, std::string* error);
  // Writes a trace line for every watched value that changed since the last call.
  void Check(Engine& engine);

 private:
  struct Item {
    std::string typeField;
    const ComponentType* type;
    const FieldInfo* field;
    std::map<std::string, nlohmann::json> last;  // by object path
  };
  std::vector<Item> items_;
};

}  // namespace botyard
