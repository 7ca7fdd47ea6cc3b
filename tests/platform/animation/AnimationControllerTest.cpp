// Animation controllers on live objects: parameters, transitions, Play, the rest pose, the enabled flag,
// what the tracks write to, and broken content.
#include <cmath>
#include <functional>
#include <limits>

#include <gmock/gmock.h>

#include "platform/animation/AnimationController.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Content.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "tests/support/Harness.h"
namespace botyard {
namespace {

using json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A power of two: frame times add up exactly, so "after 8 frames" is exactly 0.125 s into a state.
constexpr float kDt = 1.0f / 64.0f;

float YawDegrees(const glm::quat& q) {
  glm::vec3 f = q * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}

class AnimationControllerTest : public test::HarnessTest {
 public:
  AnimationControllerTest() : HarnessTest({.content = test::TestContent("platform/animation/content")}) {
    engine->LoadSceneNow("empty");
  }

  // A controller built in code from one JSON object holding its authored fields.
  static AnimationController* Add(SceneObject* o, const char* authored) {
    auto* a = o->AddComponent<AnimationController>();
    json j = json::parse(authored);
    if (j.contains("parameters")) a->parameters = j["parameters"];
    if (j.contains("states")) a->states = j["states"];
    if (j.contains("transitions")) a->transitions = j["transitions"];
    if (j.contains("initial")) a->initial = j["initial"].get<std::string>();
    return a;
  }
  SceneObject* Clone(const std::string& name) { return Engine::Clone(FindTemplate(name)); }
  void Frames(int n) { Harness::Frames(n, kDt); }
  int ErrorsWith(const std::string& part) const {
    int n = 0;
    for (auto& e : Errors()) n += e.find(part) != std::string::npos;
    return n;
  }

};

// A robot: its body bobs while "state" is 1 and stands at its rest pose at 0.
constexpr const char* kRobot = R"({
  "parameters": {"state": 0},
  "states": [
    {"name": "Stand"},
    {"name": "Walk", "loop": true, "tracks": [
      {"target": "Body", "property": "localPosition", "additive": true,
       "keys": [[0, [0, 0, 0]], [0.25, [0, 0.1, 0]], [0.5, [0, 0, 0]]]}]}],
  "transitions": [
    {"to": "Walk", "when": [["state", "==", 1]]},
    {"to": "Stand", "when": [["state", "==", 0]]}]})";

struct Robot {
  SceneObject* root;
  SceneObject* body;
  AnimationController* anim;
  float Bob() const { return body->transform.localPosition.y - 0.5f; }
};

Robot MakeRobot() {
  Robot r;
  r.root = Engine::CreateObject("Robot");
  r.body = Engine::CreateObject("Body", r.root);
  r.body->transform.localPosition = {0, 0.5f, 0};
  r.anim = AnimationControllerTest::Add(r.root, kRobot);
  return r;
}

TEST_F(AnimationControllerTest, ParametersReadTheirDefaultsAndKeepWhatCodeSets) {
  AnimationController* a =
      Add(Engine::CreateObject("Chest"), R"({"parameters": {"state": 2, "speed": 1.5, "open": true}})");
  EXPECT_EQ(a->GetInteger("state"), 2);
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1.5f);
  EXPECT_TRUE(a->GetBool("open"));
  // Set by another component before this controller's Start: Start must not put the default back.
  a->SetInteger("state", 1);
  Frames(1);
  EXPECT_EQ(a->GetInteger("state"), 1);

  EXPECT_EQ(a->GetInteger("missing"), 0);
  EXPECT_FALSE(a->GetBool("missing"));
  a->SetFloat("fresh", 0.25f);
  EXPECT_FLOAT_EQ(a->GetFloat("fresh"), 0.25f);
  a->SetBool("open", false);
  EXPECT_FALSE(a->GetBool("open"));
  EXPECT_EQ(a->GetInteger("open"), 0);
  a->SetFloat("state", 2.75f);
  EXPECT_EQ(a->GetInteger("state"), 2);
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AnimationControllerTest, AFloatBeyondAnIntReadsAsTheNearestInt) {
  AnimationController* a = Add(Engine::CreateObject("Chest"), R"({"parameters": {"far": 1e300, "low": -1e300}})");
  EXPECT_EQ(a->GetInteger("far"), std::numeric_limits<int>::max());
  EXPECT_EQ(a->GetInteger("low"), std::numeric_limits<int>::min());
}

TEST_F(AnimationControllerTest, WalkLoopsAtStateOneAndStandsAtRestAtZero) {
  Robot r = MakeRobot();
  r.anim->SetInteger("state", 1);
  Frames(1);  // Start, then the transition into Walk; a state's first frame shows its first key
  EXPECT_EQ(r.anim->CurrentState(), "Walk");
  EXPECT_FLOAT_EQ(r.Bob(), 0.0f);

  struct Sample {
    float t, bob;
  } samples[] = {{0.125f, 0.05f}, {0.25f, 0.1f}, {0.375f, 0.05f}, {0.5f, 0.0f}, {0.625f, 0.05f}, {1.0f, 0.0f}};
  float at = 0;
  for (const Sample& s : samples) {
    Frames(int(std::lround((s.t - at) / kDt)));
    at = s.t;
    EXPECT_FLOAT_EQ(r.anim->StateTime(), s.t);
    EXPECT_NEAR(r.Bob(), s.bob, 1e-6f) << "at " << s.t;
  }

  // Setting the state it is already in does not restart the walk.
  r.anim->SetInteger("state", 1);
  Frames(8);
  EXPECT_FLOAT_EQ(r.anim->StateTime(), 1.125f);

  r.anim->SetInteger("state", 0);
  Frames(1);
  EXPECT_EQ(r.anim->CurrentState(), "Stand");
  EXPECT_EQ(r.body->transform.localPosition, glm::vec3(0, 0.5f, 0));
  // Walking again starts the walk from its beginning.
  r.anim->SetInteger("state", 1);
  Frames(9);
  EXPECT_FLOAT_EQ(r.anim->StateTime(), 0.125f);
  EXPECT_NEAR(r.Bob(), 0.05f, 1e-6f);
}

TEST_F(AnimationControllerTest, DoorsAreClosedAtStateOneAndOpenAtZero) {
  SceneObject* tile = Clone("Door");
  ASSERT_NE(tile, nullptr);
  auto* anim = tile->GetComponent<AnimationController>();
  SceneObject* left = tile->FindChild("DoorL");
  SceneObject* right = tile->FindChild("DoorR");
  auto yaws = [&] { return std::pair(YawDegrees(left->transform.localRotation), YawDegrees(right->transform.localRotation)); };

  Frames(1);
  EXPECT_EQ(anim->CurrentState(), "Closed");
  EXPECT_EQ(yaws(), std::pair(0.0f, 0.0f));

  anim->SetInteger("state", 0);
  Frames(1);
  EXPECT_EQ(anim->CurrentState(), "Open");
  Frames(8);  // halfway through the 0.25 s blend
  EXPECT_NEAR(yaws().first, -45.0f, 1e-3f);
  EXPECT_NEAR(yaws().second, 45.0f, 1e-3f);
  Frames(8);
  EXPECT_NEAR(yaws().first, -90.0f, 1e-3f);
  EXPECT_NEAR(yaws().second, 90.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(yaws().second, 90.0f, 1e-3f);

  // Closed has no tracks: the doors blend back to the pose they had when the controller started.
  anim->SetInteger("state", 1);
  Frames(9);
  EXPECT_NEAR(yaws().second, 45.0f, 1e-3f);
  Frames(8);
  EXPECT_NEAR(yaws().first, 0.0f, 1e-3f);
  EXPECT_NEAR(yaws().second, 0.0f, 1e-3f);
  EXPECT_EQ(left->transform.localPosition, glm::vec3(-0.5f, 0, 0));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AnimationControllerTest, PlayRestartsAStateAndANonLoopingStateHoldsItsLastKey) {
  SceneObject* o = Engine::CreateObject("Counter");
  AnimationController* a = Add(o, R"({
    "states": [
      {"name": "Idle", "loop": true},
      {"name": "Grow", "tracks": [{"property": "localScale", "keys": [[0, 1], [1, 2]]}]}],
    "parameters": {"leave": false},
    "transitions": [{"from": "Grow", "to": "Idle", "atEnd": true, "when": [["leave", "==", true]]}],
    "initial": "Idle"})");
  a->Play("Grow");  // asked for before Start: Start enters it instead of the initial state
  EXPECT_EQ(a->CurrentState(), "Grow");
  Frames(1 + 32);
  EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.5f);

  a->Play("Grow");
  EXPECT_EQ(a->CurrentState(), "Grow");
  EXPECT_EQ(a->StateTime(), 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.0f);

  Frames(192);  // 3 s
  EXPECT_EQ(o->transform.localScale, glm::vec3(2.0f));
  EXPECT_FLOAT_EQ(a->StateTime(), 3.0f);

  // An atEnd transition leaves only once its conditions hold too; Idle does not animate the scale, so it
  // goes back to rest.
  a->SetBool("leave", true);
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_EQ(o->transform.localScale, glm::vec3(1.0f));
  EXPECT_THAT(Errors(), IsEmpty());
}

// Reduce motion: a looping pulse (scale) and bob (an additive offset) hold the rest pose through the loop,
// while a spin still turns and a punch played once still plays; with the setting off the pulse pulses.
TEST_F(AnimationControllerTest, ReduceMotionHoldsLoopingPulsesAndBobsAtRestOnly) {
  constexpr const char* kBadge = R"({
    "states": [
      {"name": "Pulse", "loop": true, "tracks": [
        {"property": "localScale", "keys": [[0, 1], [0.5, 1.2], [1, 1]]},
        {"property": "localPosition", "additive": true, "keys": [[0, [0, 0, 0]], [0.5, [0, 3, 0]], [1, [0, 0, 0]]]},
        {"property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]},
      {"name": "Punch", "tracks": [{"property": "localScale", "keys": [[0, 1], [0.25, 1.5], [0.5, 1]]}]}],
    "initial": "Pulse"})";
  for (const int reduce : {0, 1}) {
    SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
    Settings::SetInt(Accessibility::kReduceMotionKey, reduce);
    SceneObject* o = Engine::CreateObject("Badge");
    o->transform.localPosition = {4, 5, 6};
    AnimationController* a = Add(o, kBadge);
    float lowest = 10.0f, highest = 0.0f, highestY = 0.0f;
    for (int frame = 0; frame < 64; ++frame) {
      Frames(1);
      lowest = std::min(lowest, o->transform.localScale.x);
      highest = std::max(highest, o->transform.localScale.x);
      highestY = std::max(highestY, o->transform.localPosition.y);
    }
    EXPECT_NEAR(std::abs(YawDegrees(o->transform.localRotation)), 90.0f * 63.0f / 64.0f, 2.0f) << "the spin turns";
    if (reduce) {
      EXPECT_EQ(lowest, 1.0f);
      EXPECT_EQ(highest, 1.0f) << "no pulse";
      EXPECT_EQ(highestY, 5.0f) << "no bob";
    } else {
      EXPECT_GT(highest, 1.15f);
      EXPECT_GT(highestY, 7.5f);
    }
    a->Play("Punch");
    Frames(16);  // 0.25 s: the punch's peak
    EXPECT_GT(o->transform.localScale.x, 1.4f) << "a moment played once still plays";
    Engine::Destroy(o);
    Frames(1);
  }
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AnimationControllerTest, PlayEmptyPlaysTheAuthoredEmptyStateAndOnlyThen) {
  SceneObject* tower = Engine::CreateObject("Tower");
  tower->transform.localScale = glm::vec3(2.0f);
  AnimationController* a = Add(tower, R"({"states": [
      {"name": "", "tracks": [{"property": "localScale", "additive": true,
                               "keys": [[0, 0], [0.125, 0.5], [0.25, 0]]}]}]})");
  Frames(20);  // no initial state: at rest, the punch is not played
  EXPECT_EQ(a->CurrentState(), "");
  EXPECT_EQ(tower->transform.localScale, glm::vec3(2.0f));

  a->Play("");
  Frames(1 + 8);
  EXPECT_FLOAT_EQ(tower->transform.localScale.y, 2.5f);
  a->Play("");  // a second hit restarts the punch
  Frames(1 + 4);
  EXPECT_FLOAT_EQ(tower->transform.localScale.y, 2.25f);
  Frames(60);
  EXPECT_EQ(tower->transform.localScale, glm::vec3(2.0f));

  // Without an authored "" state, Play("") is still valid: it stops whatever played and rests.
  SceneObject* fan = Engine::CreateObject("Fan");
  AnimationController* spin = Add(fan, R"({"initial": "Spin", "states": [{"name": "Spin", "loop": true, "tracks": [
      {"property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]], [2, [0, 180, 0]], [3, [0, 270, 0]]]}]}]})");
  Frames(1 + 16);
  EXPECT_NEAR(YawDegrees(fan->transform.localRotation), 22.5f, 1e-3f);
  spin->Play("");
  Frames(1);
  EXPECT_EQ(spin->CurrentState(), "");
  EXPECT_EQ(fan->transform.localRotation, glm::quat(1, 0, 0, 0));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AnimationControllerTest, PropertiesTheNewStateDoesNotAnimateReturnToRest) {
  // A chest: rest 0, an idle pulse of its lid's scale at 1, the lid swung open at 2.
  SceneObject* chest = Engine::CreateObject("Chest");
  SceneObject* lid = Engine::CreateObject("Lid", chest);
  lid->transform.localScale = glm::vec3(0.8f);
  lid->transform.localPosition = {0, 1, 0};
  AnimationController* a = Add(chest, R"({
    "parameters": {"state": 0},
    "states": [
      {"name": "Rest"},
      {"name": "Pulse", "loop": true, "tracks": [
        {"target": "Lid", "property": "localScale", "keys": [[0, 0.8], [0.25, 1.0], [0.5, 0.8]]}]},
      {"name": "Open", "tracks": [
        {"target": "Lid", "property": "localRotation", "easing": "easeOut", "keys": [[0, [0, 0, 0]], [0.25, [-110, 0, 0]]]},
        {"target": "Lid", "property": "localPosition", "keys": [[0, [0, 1.2, 0]]]}]}],
    "transitions": [
      {"to": "Rest", "when": [["state", "==", 0]]},
      {"to": "Pulse", "when": [["state", "==", 1]]},
      {"to": "Open", "when": [["state", "==", 2]]}]})");
  a->SetInteger("state", 1);
  Frames(1 + 8);
  EXPECT_FLOAT_EQ(lid->transform.localScale.x, 0.9f);

  a->SetInteger("state", 2);  // opened mid-pulse: the pulse ends at the rest scale
  Frames(1 + 16);
  EXPECT_EQ(lid->transform.localScale, glm::vec3(0.8f));
  EXPECT_NE(lid->transform.localRotation, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(lid->transform.localPosition, glm::vec3(0, 1.2f, 0));

  a->SetInteger("state", 0);
  Frames(1);
  EXPECT_EQ(lid->transform.localRotation, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(lid->transform.localPosition, glm::vec3(0, 1, 0));
  EXPECT_EQ(lid->transform.localScale, glm::vec3(0.8f));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AnimationControllerTest, ColourTracksTintWhicheverDrawableTheTargetHas) {
  struct Case {
    const char* name;
    std::function<void(SceneObject*)> add;
    std::function<glm::vec4(SceneObject*)> color;
  } cases[] = {
      {"UiImage", [](SceneObject* o) { o->AddComponent<UiImage>(); },
       [](SceneObject* o) { return o->GetComponent<UiImage>()->color; }},
      {"UiText", [](SceneObject* o) { o->AddComponent<UiText>(); },
       [](SceneObject* o) { return o->GetComponent<UiText>()->color; }},
      {"MeshRenderer", [](SceneObject* o) { o->AddComponent<MeshRenderer>(); },
       [](SceneObject* o) { return o->GetComponent<MeshRenderer>()->materials[0].color; }},
  };
  std::vector<SceneObject*> objects;
  for (const Case& c : cases) {
    SceneObject* root = Engine::CreateObject(c.name);
    c.add(Engine::CreateObject("Face", root));
    Add(root, R"({"initial": "Flash", "states": [{"name": "Flash", "tracks": [
        {"target": "Face", "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 0, 0, 0.5]]]}]}]})");
    objects.push_back(root->FindChild("Face"));
  }
  Frames(1 + 32);
  for (size_t i = 0; i < objects.size(); ++i) {
    glm::vec4 c = cases[i].color(objects[i]);
    EXPECT_FLOAT_EQ(c.y, 0.5f) << cases[i].name;
    EXPECT_FLOAT_EQ(c.w, 0.75f) << cases[i].name;
  }
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AnimationControllerTest, FadeOutDrivesTheCanvasGroupAlphaAndHoldsAtZero) {
  SceneObject* panel = Engine::CreateObject("HomePanel");
  auto* group = panel->AddComponent<CanvasGroup>();
  AnimationController* a = Add(panel, R"({"states": [
      {"name": "FadeOut", "tracks": [{"property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}]})");
  Frames(10);
  EXPECT_EQ(group->alpha, 1.0f);
  a->Play("FadeOut");
  Frames(1 + 16);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  Frames(64);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AnimationControllerTest, ADisabledControllerIsFrozenButTakesParameters) {
  Robot r = MakeRobot();
  r.anim->SetInteger("state", 1);
  Frames(1 + 8);
  float bob = r.Bob();
  r.anim->SetEnabled(false);
  Frames(20);
  EXPECT_EQ(r.Bob(), bob);
  EXPECT_FLOAT_EQ(r.anim->StateTime(), 0.125f);
  r.anim->SetInteger("state", 0);
  Frames(5);
  EXPECT_EQ(r.anim->GetInteger("state"), 0);
  EXPECT_EQ(r.anim->CurrentState(), "Walk");
  EXPECT_EQ(r.Bob(), bob);

  r.anim->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(r.anim->CurrentState(), "Stand");
  EXPECT_EQ(r.Bob(), 0.0f);
}

TEST_F(AnimationControllerTest, BrokenContentIsReportedOnceAndTheRestStillAnimates) {
  SceneObject* broken = Clone("BrokenAnimation");
  ASSERT_NE(broken, nullptr);
  Frames(1 + 16);
  // Found while reading the file, with the file's name.
  for (const char* part : {"parameters.mood", "states[0].tracks[1].property: unknown value \"sclae\"",
                           "states[0].tracks[2]: a track needs \"keys\"", "states[0].tracks[3].keys[1]: key times",
                           "states[0].tracks[6].easing: unknown value \"bouncy\"", "states[1]: needs \"name\"",
                           "states[2]: a second state named \"Idle\" is left out",
                           "transitions[1].when[0]: unknown comparison"}) {
    EXPECT_EQ(ErrorsWith(part), 1) << part;
    for (auto& e : Errors())
      if (e.find(part) != std::string::npos) { EXPECT_THAT(e, HasSubstr("BrokenAnimation.json")); }
  }
  // In the one format of content errors, as every field of the file would be.
  EXPECT_THAT(Errors(), ::testing::Contains("content: [templates/BrokenAnimation.json] "
                                            "Broken.AnimationController.states[0].tracks[1].property: unknown value "
                                            "\"sclae\" (one of localPosition, localRotation, localScale, color, "
                                            "alpha, active)"));
  // Found at Start, where the hierarchy is known, with the object's path.
  for (const char* part : {"[Broken] AnimationController.states[0].tracks[4]: \"Lid\" has no UiImage",
                           "[Broken] AnimationController.states[0].tracks[5]: no child \"Hinge\"",
                           "[Broken] AnimationController.states[0].tracks[6]: \"Lid\" has no CanvasGroup",
                           "[Broken] AnimationController.transitions[0]: no state \"Nowhere\""})
    EXPECT_EQ(ErrorsWith(part), 1) << part;
  EXPECT_EQ(Errors().size(), 12u);

  auto* anim = broken->GetComponent<AnimationController>();
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_FLOAT_EQ(broken->FindChild("Lid")->transform.localScale.x, 1.5f);
  anim->SetInteger("state", 1);  // its only transition is gone; nothing breaks
  Frames(5);
  EXPECT_EQ(anim->CurrentState(), "Idle");
}

// Controllers with the same states share one parsed list: a robot that started walking later still shows
// its own moment of the walk, and a list with a problem is reported for every controller that reads it.
TEST_F(AnimationControllerTest, ControllersOfOneListShareItButEachShowsItsOwnMoment) {
  Robot first = MakeRobot();
  first.anim->SetInteger("state", 1);
  std::vector<float> bobs;
  Frames(1);
  bobs.push_back(first.Bob());
  Robot second = MakeRobot();
  second.anim->SetInteger("state", 1);
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    bobs.push_back(first.Bob());
    // One frame behind: its Start came a frame later, and it shows the state's first frame then.
    EXPECT_EQ(second.Bob(), bobs[bobs.size() - 2]) << i;
  }

  const char* broken = R"({"initial": "Spin", "states": [{"name": "Spin", "tracks": [
      {"property": "spin", "keys": [[0, 1]]}]}]})";
  Add(Engine::CreateObject("SpinnerA"), broken);
  Add(Engine::CreateObject("SpinnerB"), broken);
  Frames(1);
  EXPECT_EQ(ErrorsWith("[SpinnerA] AnimationController.states[0].tracks[0].property: unknown value"), 1);
  EXPECT_EQ(ErrorsWith("[SpinnerB] AnimationController.states[0].tracks[0].property: unknown value"), 1);
}

TEST_F(AnimationControllerTest, ContentSetInCodeAndUnknownStatesAreReportedOnce) {
  SceneObject* o = Engine::CreateObject("Spinner");
  AnimationController* a = Add(o, R"({"initial": "Spin", "states": [{"name": "Spin", "tracks": [
      {"property": "spin", "keys": [[0, 1]]},
      {"property": "active", "keys": [[0, false]]}]}],
      "transitions": [{"to": "Spin", "when": [["spinning", "==", true]]}]})");
  Frames(2);
  EXPECT_EQ(ErrorsWith("[Spinner] AnimationController.states[0].tracks[0].property: unknown value \"spin\""), 1);
  EXPECT_EQ(ErrorsWith("tracks[1]: an active track may not switch the controller's own object off"), 1);
  EXPECT_EQ(ErrorsWith("transitions[0]: parameter \"spinning\" is not declared"), 1);
  EXPECT_TRUE(o->activeSelf());

  a->Play("Jump");
  a->Play("Jump");
  EXPECT_EQ(ErrorsWith("no state \"Jump\" to play"), 1);
  EXPECT_EQ(a->CurrentState(), "Spin");
  EXPECT_EQ(Errors().size(), 4u);
}

}  // namespace
// With the game's time stopped (a pause), a controller on real time still plays; one on game time waits.
TEST_F(AnimationControllerTest, UnscaledTimeKeepsPlayingWhileGameTimeStands) {
  constexpr const char* kGrow = R"({"states": [{"name": "Grow", "tracks": [{"property": "localScale", "keys": [[0, 1], [1, 2]]}]}],
                                    "initial": "Grow"})";
  SceneObject* real = Engine::CreateObject("Real");
  SceneObject* game = Engine::CreateObject("Game");
  Add(real, kGrow)->unscaledTime = true;
  Add(game, kGrow);
  Time::timeScale = 0.0f;
  Frames(1 + 32);
  Time::timeScale = 1.0f;
  EXPECT_FLOAT_EQ(real->transform.localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(game->transform.localScale.x, 1.0f);
}

}  // namespace botyard

namespace botyard {
namespace {

// A controller left alone for a while no longer re-checks its transitions; whatever changes afterwards — a
// parameter set to a new value, a parameter that did not exist yet, a state played by name, a state's end —
// must still fire the transition it always did.
TEST_F(AnimationControllerTest, ASettledControllerStillTakesEveryTransitionOnTime) {
  Robot r = MakeRobot();
  Frames(30);
  EXPECT_EQ(r.anim->CurrentState(), "Stand");
  r.anim->SetInteger("state", 1);
  Frames(1);
  EXPECT_EQ(r.anim->CurrentState(), "Walk");
  Frames(30);
  r.anim->SetInteger("state", 1);  // the same value again: nothing to do
  Frames(1);
  EXPECT_EQ(r.anim->CurrentState(), "Walk");
  r.anim->Play("Stand");  // a state entered by name, whose parameter still says Walk
  Frames(1);
  EXPECT_EQ(r.anim->CurrentState(), "Walk");

  AnimationController* door = Add(Engine::CreateObject("Door"), R"({
    "initial": "Closed",
    "states": [{"name": "Closed"}, {"name": "Opening", "tracks": [
                  {"property": "localScale", "keys": [[0, 1], [0.25, 2]]}]}, {"name": "Open"}],
    "transitions": [{"from": "Closed", "to": "Opening", "when": [["open", "==", 1]]},
                    {"from": "Opening", "to": "Open", "atEnd": true}]})");
  Frames(20);
  EXPECT_EQ(door->CurrentState(), "Closed");
  door->SetBool("open", true);  // not declared: it springs into being now
  Frames(1);
  EXPECT_EQ(door->CurrentState(), "Opening");
  Frames(8);  // halfway through its 0.25 s
  EXPECT_EQ(door->CurrentState(), "Opening");
  Frames(10);  // time alone, with no parameter touched, ends it
  EXPECT_EQ(door->CurrentState(), "Open");
}

}  // namespace
}  // namespace botyard
