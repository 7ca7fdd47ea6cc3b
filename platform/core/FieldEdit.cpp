/*
 * Changes one reflected field of a live component from typed text, and gives a field's value back
 * as text. Set finds the field through the component's type, turns the text into JSON and runs it
 * through the field's codec with a LoadContext, which collects errors and resolves references. If
 * that reports an error, the value saved beforehand is written back.
 */
#include "platform/core/FieldEdit.h"

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/SceneObject.h"

namespace botyard {

bool FieldEdit::Set(Component& component, const std::string& field, const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const ComponentType* type = component.Type();
  const FieldInfo* f = type ? type->FindField(field) : nullptr;
  const std::string typeName = type ? type->name : std::string("?");
  if (!f) return fail(typeName + " has no field \"" + field + "\"");
  if (f->kind == FieldKind::State) return fail(typeName + "." + field + " is state kept by the code, not authored");
  // A string field takes the text as typed: "true" or "12" are names too.
  const bool plainText = f->typeName && f->typeName() == "string";
  // With exceptions off, text that is not JSON comes back discarded: 2.5 becomes a number, while
  // Blue fails to parse and becomes the string "Blue".
  nlohmann::json value = plainText ? nlohmann::json(text) : nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) value = text;

  const nlohmann::json before = f->write(&component);
  Content* content = Engine::Current() ? &Engine::Current()->GetContent() : nullptr;
  const SceneObject* owner = component.gameObject();
  LoadContext ctx(content, "inspector");
  auto where = ctx.Where((owner ? owner->Path() : std::string()) + "." + typeName + "." + field);
  ctx.SetField(&component, f);
  f->read(&component, value, ctx);
  ctx.SetField(nullptr, nullptr);
  ctx.ResolveReferences();
  // Counted only after references are resolved, so an error from either step leads to the
  // rollback.
  if (ctx.ErrorCount() == 0) return true;
  // A codec may have taken part of the value before it refused the rest: the old value goes back in.
  LoadContext restore(content, "inspector");
  // The rollback has its own context, so ctx still holds the refusal that is returned.
  f->read(&component, before, restore);
  restore.ResolveReferences();
  return fail(ctx.LastError());
}

std::string FieldEdit::Text(const Component& component, const FieldInfo& field) {
  return field.write(&component).dump();
}

}  // namespace botyard
