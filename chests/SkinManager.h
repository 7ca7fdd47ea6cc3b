#pragma once
// The skins and which one is selected, kept in the settings store across reloads and restarts. Elements
// with a Skin restyle themselves on every selection (OnChange). The player owns the first skin from the
// start; the others are won in the chest room or bought with coins.
#include <cstdint>
#include <string>
#include <vector>

#include "chests/SkinData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace botyard {

class SkinManager : public Component {
 public:
  static constexpr const char* kSkinIndexKey = "SkinIndex";
  // Bit i set: skin i is the player's. Skin 0 always is.
  static constexpr const char* kSkinOwnedKey = "SkinOwned";
  static constexpr int kMaxSkins = 31;  // one bit each in a 32-bit stored value

  static inline Ref<SkinManager> instance;
  static SkinManager* Instance() { return instance.Get(); }
  static inline Event<> OnChange;

  std::vector<Asset<SkinData>> skins;

  void OnCreate() override;
  // Stores the selection and restyles every skinned element. An index outside the list or of a skin the
  // player does not own is reported and selects the first skin.
  void ChangeSkin(int index);
  // The selected skin; the first one (always owned) when the stored index is outside the list or names a
  // skin the player does not own (reported once).
  const SkinData* SelectedSkin() const;
  int SelectedIndex() const;

  bool IsOwned(int index) const;
  void Unlock(int index);
  // The lowest index the player does not own yet, or -1.
  int NextLocked() const;
  int Count() const { return int(skins.size()); }
  const SkinData* At(int index) const;

 private:
  std::string NotSelectable(int index) const;
  static inline Subscription emptyHandler = OnChange.Subscribe([] {});
  mutable bool reportedBadIndex = false;
};

}  // namespace botyard
