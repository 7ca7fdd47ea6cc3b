#pragma once
// A reference to an object template in content, by name. Clone it with Engine::Clone.
#include <string>

#include <nlohmann/json.hpp>

namespace botyard {

struct TemplateAsset {
  std::string name;
  std::string file;  // relative to the content folder, for error messages
  nlohmann::json root;
};

class Template {
 public:
  Template() = default;
  explicit Template(const TemplateAsset* asset) : asset_(asset) {}
  explicit operator bool() const { return asset_ != nullptr; }
  const TemplateAsset* Asset() const { return asset_; }
  std::string Name() const { return asset_ ? asset_->name : std::string(); }
  bool operator==(const Template& o) const { return asset_ == o.asset_; }

 private:
  const TemplateAsset* asset_ = nullptr;
};

}  // namespace botyard
