#pragma once
// Authored fields changed while the game runs (the inspector): the text an author types goes through the
// field's own codec, exactly as content would set it, so an edit can never hold a value a file could not.
#include <string>

namespace botyard {

class Component;
struct FieldInfo;

class FieldEdit {
 public:
  // Sets `field` of `component` from `text`: JSON as content writes it (`2.5`, `true`, `[1, 2, 3]`,
  // `"Blue"`); text that is not JSON is taken as a string, so an enumeration value needs no quotes, and a
  // string field takes the text just as typed. Object paths resolve against the live scene. False with `error` set, and the field as it was,
  // for a field the type does not have, a state field (the code keeps it) or a value its codec refuses.
  static bool Set(Component& component, const std::string& field, const std::string& text, std::string* error);
  // The field's present value as content JSON text, on one line.
  static std::string Text(const Component& component, const FieldInfo& field);
};

}  // namespace botyard
