#include "screens/HealthPips.h"

#include <algorithm>
#include <cmath>

#include "flow/GameManager.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiWorldAnchor.h"
#include "screens/PanelManager.h"

namespace botyard {

namespace {
constexpr float kPopTime = 0.3f;     // a pip going out flashes white and shrinks back into its socket
constexpr float kPopScale = 0.6f;
constexpr float kPulseRate = 2.0f;   // beats per second of the last pip
constexpr float kPulseScale = 0.15f;
// Health values are sums of halves; the margin keeps a float just under a whole pip from counting as one
// more.
constexpr float kPipMargin = 1e-3f;
}  // namespace

BOTYARD_COMPONENT(HealthPips) {
  t.Field("health", &HealthPips::health);
  t.Field("fullHealth", &HealthPips::fullHealth);
  t.Field("perPip", &HealthPips::perPip);
  t.Field("canvas", &HealthPips::canvas);
  t.Field("worldOffset", &HealthPips::worldOffset);
  t.Field("screenOffset", &HealthPips::screenOffset);
  t.Field("perRow", &HealthPips::perRow);
  t.Field("pipSize", &HealthPips::pipSize);
  t.Field("gap", &HealthPips::gap);
  t.Field("padding", &HealthPips::padding);
  t.Field("pipSprite", &HealthPips::pipSprite);
  t.Field("backSprite", &HealthPips::backSprite);
  t.Field("litColor", &HealthPips::litColor);
  t.Field("lastColor", &HealthPips::lastColor);
  t.Field("spentColor", &HealthPips::spentColor);
  t.Field("backColor", &HealthPips::backColor);
  t.Check([](const HealthPips& p) -> std::string {
    for (const std::string* name : {&p.health, &p.fullHealth})
      if (std::string e = p.Find(*name).error; !e.empty()) return e;
    // Written as a negated comparison so that NaN is refused too.
    if (!(p.perPip > 0.0f)) return "perPip must be above 0";
    if (p.perRow < 1) return "perRow must be at least 1";
    return "";
  });
}

// An unresolved source or a value that is not a number reads as 0, so callers that must tell this
// from real zero health check the error first.
float HealthPips::Source::Read() const {
  if (!component || !field) return 0.0f;
  const nlohmann::json v = field->write(component);
  return v.is_number() ? v.get<float>() : 0.0f;
}

// Splits at the first dot and looks up type, field and component in that order; the first failure
// is described in error. An empty error means that both field and component are set.
HealthPips::Source HealthPips::Find(const std::string& typeField) const {
  Source s;
  const size_t dot = typeField.find('.');
  if (dot == std::string::npos) {
    s.error = "\"" + typeField + "\" is not Type.field";
    return s;
  }
  const ComponentType* type = TypeTable::Get().Find(typeField.substr(0, dot));
  if (!type) {
    s.error = "no component type \"" + typeField.substr(0, dot) + "\"";
    return s;
  }
  s.field = type->FindField(typeField.substr(dot + 1));
  if (!s.field) {
    s.error = type->name + " has no field \"" + typeField.substr(dot + 1) + "\"";
    return s;
  }
  s.component = UiButton::FindBoundComponent(gameObject(), type);
  if (!s.component) s.error = "no " + type->name + " on this object";
  return s;
}

// Rounds up, so a partly used pip still counts: with perPip 1, 2.5 gives 3, while 2.0005 falls
// within the margin and gives 2. Zero, negative and NaN values give 0.
int HealthPips::PipsFor(float value) const {
  if (!(perPip > 0.0f) || !(value > 0.0f)) return 0;
  return std::max(0, int(std::ceil(value / perPip - kPipMargin)));
}

float HealthPips::Health() const {
  if (healthName_ != health || !healthComponent_.Get() || !healthField_) {
    const Source s = Find(health);
    healthName_ = health;
    healthComponent_ = s.component;
    healthField_ = s.field;
  }
  return Source{healthComponent_.Get(), healthField_, {}}.Read();
}

int HealthPips::Left() const { return std::min(PipsFor(Health()), Full()); }

// Health left over the whole scene as a fraction from 0 to 1. Sums are divided, not averaged per
// object: 3 of 4 and 0 of 4 give 3/8. Objects whose fields do not resolve are left out of both
// sums; with no full health at all the answer is 1.
float HealthPips::SceneHealthLeft() {
  float left = 0.0f, full = 0.0f;
  for (HealthPips* p : Engine::FindObjectsOfType<HealthPips>(true)) {
    const Source now = p->Find(p->health), whole = p->Find(p->fullHealth);
    if (!now.error.empty() || !whole.error.empty()) continue;
    left += std::max(now.Read(), 0.0f);
    full += std::max(whole.Read(), 0.0f);
  }
  return full > 0.0f ? std::clamp(left / full, 0.0f, 1.0f) : 1.0f;
}

bool HealthPips::HudShown() const {
  GameManager* gm = GameManager::Instance();
  PanelManager* pm = gm ? gm->panelManager.Get() : nullptr;
  SceneObject* hud = pm ? pm->hudPanel.Get() : nullptr;
  // Without a HUD to follow (a bare test scene) the row is simply shown.
  return !hud || hud->activeInHierarchy();
}

// Built at Start, when the object's own health has been set from its full health.
void HealthPips::Start() {
  Build();
  // Run by hand so that the new row gets its visibility and colours at once.
  LateUpdate();
}

void HealthPips::Build() {
  SceneObject* parent = canvas.Get();
  // Without a canvas there is no row, and the other methods then do nothing; an existing row is
  // not built twice.
  if (!parent || row_) return;
  const int count = PipsFor(Find(fullHealth).Read());
  // Seven pips at five per row give 5 columns and (7 + 4) / 5 = 2 rows. The lower bounds keep the
  // divisor above zero and leave a plate of one pip's size when the count is 0.
  const int columns = std::clamp(count, 1, std::max(perRow, 1));
  const int rows = std::max(1, (count + columns - 1) / columns);
  const float step = pipSize + gap;

  SceneObject* row = Engine::CreateObject(gameObject()->name + "Pips", parent);
  row_ = row;
  auto* rect = row->AddComponent<UiRect>();
  rect->pivot = {0.5f, 0.0f};  // the row stands on the anchored point
  // n pips have n - 1 gaps between them, so one gap is taken off each side's n steps.
  rect->sizeDelta = {columns * step - gap + 2.0f * padding, rows * step - gap + 2.0f * padding};
  auto* back = row->AddComponent<UiImage>();
  back->sprite = backSprite;
  back->color = backColor;
  back->imageType = ImageType::Sliced;
  auto* anchor = row->AddComponent<UiWorldAnchor>();
  anchor->worldOffset = worldOffset;
  anchor->screenOffset = screenOffset;
  anchor->keepInside = true;
  anchor->Follow(gameObject());

  pips_.clear();
  for (int i = 0; i < count; ++i) {
    const int line = i / columns, column = i % columns;
    // The last line may be short: its pips are centred under the others.
    const int inLine = std::min(columns, count - line * columns);
    SceneObject* pip = Engine::CreateObject("Pip" + std::to_string(i + 1), row);
    auto* r = pip->AddComponent<UiRect>();
    r->anchorMin = r->anchorMax = {0.5f, 0.0f};
    r->sizeDelta = {pipSize, pipSize};
    r->SetAnchoredPosition({(column - (inLine - 1) * 0.5f) * step,
                            padding + pipSize * 0.5f + float(rows - 1 - line) * step});
    auto* image = pip->AddComponent<UiImage>();
    image->sprite = pipSprite;
    image->color = litColor;
    pips_.push_back(pip);
  }
  // A finished pop time and a shown count of -1 make the first Paint draw pips that are already
  // spent without a flash.
  pop_.assign(pips_.size(), kPopTime);
  shownLeft_ = -1;
}

void HealthPips::OnEnable() {
  if (SceneObject* row = row_.Get()) row->SetActive(HudShown());
}

// A broken tower is switched off: its pips go with it.
void HealthPips::OnDisable() {
  // The row is not a child of this object, so it would otherwise stay on screen.
  if (SceneObject* row = row_.Get()) row->SetActive(false);
}

void HealthPips::OnDestroy() {
  if (SceneObject* row = row_.Get()) Engine::Destroy(row);
}

// After the frame's routines, so the row goes in the very frame that the HUD does and an end panel comes.
void HealthPips::LateUpdate() {
  SceneObject* row = row_.Get();
  if (!row) return;
  const bool shown = HudShown();
  if (row->activeSelf() != shown) row->SetActive(shown);
  // The anchor places the row in its own LateUpdate from its second frame on; placed here too, the row is
  // over its tower also in the frame it was built or first shown (a reload), never at the canvas centre.
  if (UiWorldAnchor* anchor = shown ? row->GetComponent<UiWorldAnchor>() : nullptr) anchor->Place();
  Paint(Time::deltaTime);
}

void HealthPips::Paint(float dt) {
  const int left = Left();
  for (int i = left; i < shownLeft_; ++i) pop_[size_t(i)] = 0.0f;
  for (int i = 0; i < left; ++i) pop_[size_t(i)] = -1.0f;
  shownLeft_ = left;
  const float pulse = 0.5f + 0.5f * std::sin(float(Time::time) * kPulseRate * 6.2831853f);
  for (size_t i = 0; i < pips_.size(); ++i) {
    SceneObject* pip = pips_[i].Get();
    UiImage* image = pip ? pip->GetComponent<UiImage>() : nullptr;
    if (!image) continue;
    float scale = 1.0f;
    if (int(i) < left) {
      const bool last = left == 1;
      image->color = last ? lastColor : litColor;
      // The last pip beats, unless the player asked for less motion: its colour alone says it is the last.
      if (last && !Accessibility::ReduceMotion()) scale += kPulseScale * pulse;
    } else {
      pop_[i] = std::min(pop_[i] + dt, kPopTime);
      const float u = pop_[i] / kPopTime;
      image->color = glm::mix(glm::vec4(1.0f), spentColor, u);
      scale += kPopScale * (1.0f - u);
    }
    pip->transform.localScale = glm::vec3(scale, scale, 1.0f);
  }
}

}  // namespace botyard
