/*
 * Looks up the name behind a template handle; an empty handle gives an empty string.
 */
#include "platform/core/Template.h"

#include "platform/core/TemplateAsset.h"

namespace botyard {

std::string Template::Name() const { return asset_ ? asset_->name : std::string(); }

}  // namespace botyard
