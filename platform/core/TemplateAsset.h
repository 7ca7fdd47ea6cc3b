#pragma once
// One object template as the content folder holds it: its name, its file and its parsed JSON.
#include <string>

#include <nlohmann/json.hpp>

namespace botyard {

struct TemplateAsset {
  std::string name;
  std::string file;  // relative to the content folder, for error messages
  nlohmann::json root;
};

}  // namespace botyard
