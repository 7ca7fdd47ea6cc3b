#include "chests/SkinManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"

namespace botyard {

BOTYARD_COMPONENT(SkinManager) {
  t.Field("skins", &SkinManager::skins);
  t.Action("ChangeSkin", &SkinManager::ChangeSkin);
  t.Check([](const SkinManager& m) -> std::string {
    if (m.skins.empty()) return "needs at least one skin";
    if (m.skins.size() > size_t(SkinManager::kMaxSkins)) return "holds more skins than the stored ownership can count";
    for (size_t i = 0; i < m.skins.size(); ++i)
      if (!m.skins[i]) return "skin " + std::to_string(i) + " is missing";
    return "";
  });
}

void SkinManager::OnCreate() {
  // A manager left over from an unloaded scene reads as null here, so a reload registers its new one.
  if (SkinManager* live = instance.Get(); live && live != this) {
    Engine::Destroy(gameObject());
    return;
  }
  // Registered before the selection is announced, because listeners look the manager up through
  // Instance().
  instance = this;
  // The player's pick survives reloads and restarts: select what is stored, not the first skin.
  ChangeSkin(SelectedIndex());
}

int SkinManager::SelectedIndex() const {
  const int stored = Settings::GetInt(kSkinIndexKey, 0);
  if (IsOwned(stored)) return stored;
  if (!reportedBadIndex) {
    reportedBadIndex = true;
    Log::Error("skins: stored " + std::string(kSkinIndexKey) + " " + std::to_string(stored) + " is " +
               NotSelectable(stored) + "; the first skin is used");
  }
  return 0;
}

std::string SkinManager::NotSelectable(int index) const {
  if (index < 0 || index >= Count()) return "not one of the " + std::to_string(Count()) + " skins";
  return "a skin the player does not own";
}

void SkinManager::ChangeSkin(int index) {
  // A skin is selected once it is the player's: a control bound to this action cannot hand out a locked one.
  if (!IsOwned(index)) {
    Log::Error("skins: ChangeSkin(" + std::to_string(index) + ") is " + NotSelectable(index) +
               "; the first skin is selected");
    index = 0;
  }
  reportedBadIndex = false;
  Settings::SetInt(kSkinIndexKey, index);
  OnChange.Raise();
}

const SkinData* SkinManager::At(int index) const {
  // Callers may pass the -1 of NextLocked and get null back.
  if (index < 0 || index >= Count()) return nullptr;
  return skins[size_t(index)].Get();
}

const SkinData* SkinManager::SelectedSkin() const { return At(SelectedIndex()); }

bool SkinManager::IsOwned(int index) const {
  if (index < 0 || index >= Count()) return false;
  if (index == 0) return true;
  // A stored 5 is binary 101: shifted right by 2 it leaves 1, so skin 2 is owned, while skin 1 is
  // not.
  return (uint32_t(Settings::GetInt(kSkinOwnedKey, 1)) >> index) & 1u;
}

void SkinManager::Unlock(int index) {
  if (index <= 0 || index >= Count() || IsOwned(index)) return;
  // Bit 0 is set again in case the stored value lacks it. Unlocking skin 3 from a stored 1 gives 1
  // | 8 = 9.
  const uint32_t owned = uint32_t(Settings::GetInt(kSkinOwnedKey, 1)) | 1u | (1u << index);
  Settings::SetInt(kSkinOwnedKey, int32_t(owned));
}

int SkinManager::NextLocked() const {
  for (int i = 0; i < Count(); ++i)
    if (!IsOwned(i)) return i;
  return -1;
}

}  // namespace botyard
