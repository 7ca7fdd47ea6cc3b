#include "grid/RobotFactory.h"

#include <algorithm>

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "grid/H_hook.h"
#include "grid/R_Robot.h"
#include "grid/ScreenShake.h"
#include "grid/T_tile.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldText.h"
#include "screens/PanelManager.h"

namespace botyard {

BOTYARD_COMPONENT(RobotFactory) {
  t.Field("gridSizeX", &RobotFactory::gridSizeX);
  t.Field("gridSizeY", &RobotFactory::gridSizeY);
  t.Field("tileTemplate", &RobotFactory::tileTemplate);
  t.Field("matchLabel", &RobotFactory::matchLabel);
  t.Field("matchLabelOffset", &RobotFactory::matchLabelOffset);
  t.Field("comboLabel", &RobotFactory::comboLabel);
  t.Field("comboWindow", &RobotFactory::comboWindow);
  t.State("comboCount", &RobotFactory::comboCount);
  t.Field("grabber", &RobotFactory::grabber);
  t.Field("tileDistance", &RobotFactory::tileDistance);
  t.State("tiles", &RobotFactory::tiles);
  t.State("WaitingRobots", &RobotFactory::WaitingRobots);
  t.State("emptyTileCount", &RobotFactory::emptyTileCount);
  t.Field("Explosionvfx", &RobotFactory::Explosionvfx);
  t.Field("uildver", &RobotFactory::uildver);
  t.State("currentX", &RobotFactory::currentX);
  t.State("allTilesFilled", &RobotFactory::allTilesFilled);
  t.State("destingMatch", &RobotFactory::destingMatch);
  t.State("matchCount", &RobotFactory::matchCount);
  t.Action("Lose", &RobotFactory::Lose);
}

namespace {
constexpr float kFirstDestroyDelay = 0.3f;
constexpr float kBetweenDestroys = 0.2f;
constexpr float kBeforeClosingGaps = 0.3f;
constexpr float kPanelDelay = 1.0f;
constexpr int kMatchLength = 3;
constexpr float kBurstHeight = 0.6f;  // the middle of a robot standing on its tile
// A match is a small reward: a flick of the camera. A full grid loses the level: a jolt, as a fallen tower.
constexpr ScreenShake kMatchShake{0.2f, 0.018f};
constexpr ScreenShake kLossShake{0.45f, 0.035f};

GameManager* Manager() { return GameManager::Instance(); }
}  // namespace

void RobotFactory::OnCreate() { instance = this; }

void RobotFactory::Start() {
  GenerateEmptyGrid();
  InvokeRepeating(&RobotFactory::GameOverCheck, 1.0f, 1.0f);
}

T_tile* RobotFactory::Tile(int x, int y) const {
  if (x < 0 || y < 0 || x >= gridSizeX || y >= gridSizeY) return nullptr;
  size_t i = size_t(x) * size_t(gridSizeY) + size_t(y);
  if (i >= grid.size()) return nullptr;
  SceneObject* tile = grid[i].Get();
  return tile ? tile->GetComponent<T_tile>() : nullptr;
}

void RobotFactory::GenerateEmptyGrid() {
  const int sx = std::max(gridSizeX, 0), sy = std::max(gridSizeY, 0);
  grid.assign(size_t(sx) * size_t(sy), {});
  SceneObject* parent = grabber.Get();
  for (int y = 0; y < sy; ++y) {
    for (int x = 0; x < sx; ++x) {
      const glm::vec3 at(float(x) + float(x) / tileDistance, 1.0f, float(y));
      SceneObject* tile = Engine::Clone(tileTemplate, at, glm::quat(1, 0, 0, 0), parent);
      if (!tile) continue;
      tiles.push_back(tile);
      tile->name = "Tile_" + std::to_string(x) + "_" + std::to_string(y);
      grid[size_t(x) * size_t(sy) + size_t(y)] = tile;
    }
  }
  if (parent) parent->transform.SetPosition(kGrabberPosition);
  emptyTileCount = gridSizeX;
}

int32_t RobotFactory::ReturnEmptyTilesCount() const {
  int32_t n = 0;
  for (auto& ref : tiles)
    if (SceneObject* o = ref.Get())
      if (T_tile* t = o->GetComponent<T_tile>(); t && t->IsEmpty()) ++n;
  return n;
}

std::vector<glm::ivec2> RobotFactory::FindTilesWithTileType(PlaceableObjectType type) const {
  std::vector<glm::ivec2> found;
  for (int y = 0; y < gridSizeY; ++y)
    for (int x = 0; x < gridSizeX; ++x)
      if (T_tile* t = Tile(x, y); t && t->placeableObjectType == type) found.push_back({x, y});
  return found;
}

void RobotFactory::PlaceRobotOnEmptyTile(Ref<SceneObject> robot) {
  SceneObject* r = robot.Get();
  R_Robot* rr = r ? r->GetComponent<R_Robot>() : nullptr;
  if (!rr) return;
  for (int x = 0; x < gridSizeX; ++x)
    if (T_tile* t = Tile(x, 0); t && t->IsEmpty()) {
      currentX = x;
      break;
    }
  // Row 0 full: currentX still names an older column, whose tile is taken; the robot is not placed.
  T_tile* tile = Tile(currentX, 0);
  if (!tile || !tile->IsEmpty()) return;
  tile->SetContent(rr->placeableObjectType, robot);
}

void RobotFactory::PlaceRobotNextToBlockType() {
  // A pass may set robots aside or start destructions; it works on its own copy of the list.
  std::vector<Ref<SceneObject>> arriving = std::move(WaitingRobots);
  WaitingRobots.clear();
  for (auto& ref : arriving) {
    SceneObject* robot = ref.Get();
    R_Robot* rr = robot ? robot->GetComponent<R_Robot>() : nullptr;
    if (!rr) continue;
    const PlaceableObjectType colour = rr->placeableObjectType;
    const std::vector<glm::ivec2> same = FindTilesWithTileType(colour);
    if (same.empty()) {
      PlaceRobotOnEmptyTile(robot);
      continue;
    }
    PlaceNextToColour(*robot, colour, same);
    if (same.size() >= 2 && !std::count(setAside_.begin(), setAside_.end(), ref))
      CheckForMatchingTiles(same.front().x, 0, colour);
  }
  // One free tile left and no match coming to make room: tell the player, once each time it comes to that.
  const bool nearlyFull = ReturnEmptyTilesCount() == 1 && !destingMatch;
  if (nearlyFull && !warnedNearlyFull) Feedback::Play(Moment::Warn);
  warnedNearlyFull = nearlyFull;
}

void RobotFactory::PlaceNextToColour(SceneObject& robot, PlaceableObjectType colour, const std::vector<glm::ivec2>& same) {
  const int first = same.front().x;
  const int p = first + int(same.size());
  if (p >= gridSizeX) {
    // The run of its colour reaches the last column. That happens while a destruction has left gaps not yet
    // closed, or while row 0 is full (or other rows hold more of the colour). Nothing may be written past
    // the grid: wait for the gaps to close when they will, else take the first free tile of row 0.
    if (destingMatch) SetRobotAside(robot);
    else PlaceRobotOnEmptyTile(&robot);
    return;
  }
  T_tile* insertion = Tile(p, 0);
  if (!insertion) return;
  auto isSame = [&](int x, int y) { return std::find(same.begin(), same.end(), glm::ivec2(x, y)) != same.end(); };
  // Every exchange goes through the insertion tile, so together they rotate the contents one step right.
  for (int y = 0; y < gridSizeY; ++y)
    for (int x = first; x < gridSizeX; ++x) {
      if (isSame(x, y)) continue;
      if (T_tile* t = Tile(x, y)) T_tile::Exchange(*t, *insertion);
    }
  DropPushedOffRobot(*insertion, robot);
  insertion->SetContent(colour, &robot);
}

void RobotFactory::DropPushedOffRobot(T_tile& insertion, const SceneObject& arriving) {
  // The rotation ends with the content pushed off the end of the grid on the insertion tile. No tile would
  // hold that robot any more, so it leaves the factory the way a matched robot does.
  SceneObject* pushed = insertion.myRobot.Get();
  if (!pushed || pushed == &arriving) return;
  insertion.Clear();
  if (R_Robot* r = pushed->GetComponent<R_Robot>()) r->Ustga();
}

void RobotFactory::SetRobotAside(SceneObject& robot) {
  if (H_hook* hook = H_hook::instance.Get()) std::erase(hook->hookableObjects, Ref<SceneObject>(&robot));
  robot.SetParent(gameObject(), true);
  setAside_.push_back(&robot);
}

void RobotFactory::CheckForMatchingTiles(int x, int y, PlaceableObjectType objectType) {
  matchCount = 0;
  for (int i = x; i < gridSizeX; ++i) {
    T_tile* t = Tile(i, y);
    if (!t || t->placeableObjectType != objectType) return;
    ++matchCount;
    if (matchCount >= kMatchLength) {
      destingMatch = true;
      Log::Info(kMatchLog);
      const int startX = i - matchCount + 1;
      if (IsNewMatch(startX, y, matchCount)) AnnounceMatch(startX, y, matchCount);
      StartRoutine(DeleteMatchedShapes(startX, y, matchCount));
      matchCount = 0;
      return;
    }
  }
}

// More robots of a colour arriving while its match waits find the same three tiles again: the player sees
// one match, so it is shown, heard and counted once.
bool RobotFactory::IsNewMatch(int startX, int y, int count) {
  std::erase_if(announced_, [](const Ref<SceneObject>& r) { return r.IsNull(); });
  for (int x = startX; x < startX + count; ++x) {
    T_tile* t = Tile(x, y);
    if (t && std::find(announced_.begin(), announced_.end(), t->myRobot) == announced_.end()) return true;
  }
  return false;
}

void RobotFactory::AnnounceMatch(int startX, int y, int count) {
  for (int x = startX; x < startX + count; ++x)
    if (T_tile* t = Tile(x, y); t && t->myRobot) announced_.push_back(t->myRobot);
  comboCount = lastMatchTime_ >= 0.0 && Time::time - lastMatchTime_ <= double(comboWindow) ? comboCount + 1 : 1;
  lastMatchTime_ = Time::time;

  T_tile* middle = Tile(startX + count / 2, y);
  const glm::vec3 at = middle ? middle->transform().Position() : RowMiddle(y);
  ShakeScreen(kMatchShake, at);
  Feedback::Play(Moment::Match);
  // The label stands clear of the row, so the robots bursting on their tiles stay in sight; world texts are
  // drawn over the whole scene. The combo line sits one line above it, up the screen, and rises with it.
  SceneObject* label = matchLabel ? Engine::Clone(matchLabel, at + matchLabelOffset) : nullptr;
  if (comboCount < 2 || !comboLabel) return;
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  if (Camera* camera = Camera::Main()) up = camera->transform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  const WorldText* labelText = label ? label->GetComponent<WorldText>() : nullptr;
  SceneObject* combo = Engine::Clone(comboLabel, at + matchLabelOffset);
  WorldText* comboText = combo ? combo->GetComponent<WorldText>() : nullptr;
  if (!comboText) return;
  const float lineGap = 0.5f * ((labelText ? labelText->size : 0.0f) + comboText->size) * 1.1f;
  combo->transform.SetPosition(at + matchLabelOffset + up * lineGap);
  comboText->text = Strings::Format("field.comboCount", {{"n", comboCount}});
}

glm::vec3 RobotFactory::RowMiddle(int y) const {
  const T_tile* first = Tile(0, y);
  const T_tile* last = Tile(gridSizeX - 1, y);
  if (!first || !last) return gameObject()->transform.Position();
  return 0.5f * (first->transform().Position() + last->transform().Position());
}

Routine RobotFactory::DeleteMatchedShapes(int startX, int y, int count) {
  // Three robots go at 0.3, 0.5 and 0.7 s; the gaps close 0.3 s after the last, at 1.0 s.
  co_await Wait(kFirstDestroyDelay);
  const int last = startX + count - 1;
  for (int i = startX; i <= last; ++i) {
    T_tile* tile = Tile(i, y);
    SceneObject* robot = tile ? tile->myRobot.Get() : nullptr;
    if (!robot) continue;  // already gone (another destruction of the same tiles): no wait
    tile->OpenDoor();
    if (R_Robot* r = robot->GetComponent<R_Robot>()) {
      r->Ustga();
      r->BurstAt(tile->transform().Position() + glm::vec3(0.0f, kBurstHeight, 0.0f));
    }
    tile->Clear();
    if (i < last) co_await Wait(kBetweenDestroys);
  }
  co_await Wait(kBeforeClosingGaps);
  MoveRemainingShapes();
}

void RobotFactory::MoveRemainingShapes() {
  for (int y = 0; y < gridSizeY; ++y)
    for (int x = 0; x < gridSizeX; ++x) {
      T_tile* hole = Tile(x, y);
      if (!hole || !hole->IsEmpty()) continue;
      for (int k = x + 1; k < gridSizeX; ++k) {
        T_tile* from = Tile(k, y);
        if (!from || from->IsEmpty()) continue;
        Ref<SceneObject> robotRef = from->myRobot;
        from->Clear();
        SceneObject* robot = robotRef.Get();
        R_Robot* rr = robot ? robot->GetComponent<R_Robot>() : nullptr;
        if (!rr) continue;  // its robot is gone: the content is dropped and the search goes on
        robot->transform.SetRotation(glm::quat(1, 0, 0, 0));
        robot->transform.SetPosition(hole->transform().Position());
        if (auto* a = robot->GetComponent<AnimationController>()) a->SetInteger("state", 0);
        hole->SetContent(rr->placeableObjectType, robotRef);
        break;
      }
    }
  destingMatch = false;

  // Robots set aside during the destruction are parked now that their colour's run stands closed up.
  if (!setAside_.empty()) {
    for (auto& r : setAside_)
      if (r.Get()) WaitingRobots.push_back(r);
    setAside_.clear();
    PlaceRobotNextToBlockType();
  }
}

void RobotFactory::GameOverCheck() {
  GameManager* gm = Manager();
  if (!gm || gm->gameState != GameState::Play) return;
  if (CheckingAllFilled() && !destingMatch) {
    ShakeScreen(kLossShake, RowMiddle(0));
    StartRoutine(ShowPanel());
  }
}

bool RobotFactory::CheckingAllFilled() {
  allTilesFilled = true;
  for (int y = 0; y < gridSizeY; ++y)
    for (int x = 0; x < gridSizeX; ++x)
      if (T_tile* t = Tile(x, y); t && t->IsEmpty()) allTilesFilled = false;
  return allTilesFilled;
}

void RobotFactory::Lose() { StartRoutine(ShowPanel()); }

Routine RobotFactory::ShowPanel() {
  if (GameManager* gm = Manager()) {
    gm->SetState(GameState::GameOver);
    gm->RecordLoss(LossCause::FactoryFull);
  }
  if (SceneObject* fx = Explosionvfx.Get()) fx->SetActive(true);
  if (SceneObject* body = uildver.Get()) body->SetActive(false);
  co_await Wait(kPanelDelay);
  GameManager* gm = Manager();
  PanelManager* pm = gm ? gm->panelManager.Get() : nullptr;
  if (!pm) co_return;
  pm->StartRoutine(pm->_ChangeState(pm->hudPanel, false, kPanelDelay));
  pm->StartRoutine(pm->_ChangeState(pm->gameOverPanel, true, kPanelDelay));
}

}  // namespace botyard
