#pragma once
// The settings row that picks the language: each tap goes on to the next one the content ships, and the
// label shows it by its own name ("Deutsch", "Русский"), so a player finds theirs whichever is showing.
// The choice is stored; every text on the screen changes at once.
#include "platform/core/Engine.h"
#include "platform/ui/UiText.h"

namespace botyard {

class LanguageChoice : public Component {
 public:
  Ref<UiText> label;

  void OnEnable() override;
  void Next();

 private:
  void Refresh();
};

}  // namespace botyard
