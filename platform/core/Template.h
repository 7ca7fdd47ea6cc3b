#pragma once
// A reference to an object template in content, by name. Clone it with Engine::Clone. The template's parsed
// file (TemplateAsset.h) stays with the content; a handle is one pointer and costs no JSON to include.
#include <string>

namespace botyard {

struct TemplateAsset;

class Template {
 public:
  Template() = default;
  explicit Template(const TemplateAsset* asset) : asset_(asset) {}
  explicit operator bool() const { return asset_ != nullptr; }
  const TemplateAsset* Asset() const { return asset_; }
  std::string Name() const;
  bool operator==(const Template& o) const { return asset_ == o.asset_; }

 private:
  const TemplateAsset* asset_ = nullptr;
};

}  // namespace botyard
