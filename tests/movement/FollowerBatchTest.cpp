// Robots walking in a batch: every pose the batch hands out has the bits of the robot's own query, whatever
// the road's and the robots' parents do, and whatever changes about one robot in the middle of a frame.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "movement/BadFollower.h"
#include "movement/FollowerBatch.h"
#include "platform/core/Reflect.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {

// Runs a change at its own place in the frame's updates: after the robots made before it, before the others.
class MidFrameChange : public Component {
 public:
  std::function<void()> change;
  void Update() override {
    if (change) change();
  }
};
BOTYARD_COMPONENT(MidFrameChange) {}

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class FollowerBatchTest : public GameTest {
 protected:
  void SetUp() override {
    Load();
    // A level off the origin, turned and scaled, as roads and factories stand in play.
    SceneObject* level = Engine::CreateObject("Level");
    level->transform.localPosition = {0.3f, -3.65f, 2.0f};
    level->transform.localRotation = Transform::FromEuler({0.0f, 17.0f, 0.0f});
    level->transform.localScale = glm::vec3(1.3f);
    road = Loop("Road", level, 15.91f);
    otherRoad = Loop("Other", level, 7.0f);
    factory = Engine::CreateObject("Factory", level);
    factory->transform.localPosition = {0.0f, 0.5f, -1.0f};
    factory->transform.localRotation = Transform::FromEuler({3.0f, -40.0f, 0.0f});
  }

  static Path* Loop(const std::string& name, SceneObject* parent, float radius) {
    Path* path = Engine::CreateObject(name, parent)->AddComponent<Path>();
    for (int i = 0; i < 12; ++i) {
      const float angle = 6.2831853f * float(i) / 12.0f;
      path->points.emplace_back(radius * std::cos(angle), 0.2f * float(i % 3), radius * std::sin(angle));
    }
    path->closed = true;
    path->Rebuild();
    return path;
  }

  BadFollower* Robot(Path* path, SceneObject* parent, float speed, float distance = 0.0f) {
    BadFollower* f = Engine::CreateObject("Robot", parent)->AddComponent<BadFollower>();
    f->track = path;
    f->speed = speed;
    f->distanceTravelled = distance;
    return f;
  }

  // What the robot's own query writes for its distance: the path's world pose, set as a world pose.
  static void ExpectOwnPose(const BadFollower& f, int frame) {
    glm::vec3 position;
    glm::quat rotation;
    f.track->PoseAtDistance(f.distanceTravelled, EndMode::Loop, position, rotation);
    SceneObject* probe = Engine::CreateObject("Probe", f.gameObject()->Parent());
    probe->transform.SetPosition(position);
    probe->transform.SetRotation(rotation);
    const Transform& t = f.gameObject()->transform;
    EXPECT_TRUE(SameBits(t.localPosition, probe->transform.localPosition) &&
                SameBits(t.localRotation, probe->transform.localRotation))
        << "frame " << frame << " distance " << f.distanceTravelled;
    Engine::Destroy(probe);
  }

  void ExpectOwnPoses(const std::vector<BadFollower*>& robots, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      engine->Tick(kFrame);
      for (const BadFollower* f : robots) ExpectOwnPose(*f, frame);
    }
  }

  Path* road = nullptr;
  Path* otherRoad = nullptr;
  SceneObject* factory = nullptr;
};

TEST_F(FollowerBatchTest, RobotsOnRoadsUnderParentsOrNoneTakeTheBitsOfTheirOwnQuery) {
  std::vector<BadFollower*> robots;
  // Two roads and three parents interleaved, so that batches split and robots of one batch are not adjacent.
  SceneObject* parents[] = {factory, nullptr, otherRoad->gameObject()};
  for (int i = 0; i < 30; ++i)
    robots.push_back(Robot(i % 2 ? road : otherRoad, parents[i % 3], 4.0f + 0.37f * float(i % 7), 3.1f * float(i)));
  robots.push_back(Robot(road, factory, 0.0f, -2.0f));         // standing, behind the start
  robots.push_back(Robot(road, factory, 9.0f, 4.0e4f));        // many laps on
  ExpectOwnPoses(robots, 90);
}

TEST_F(FollowerBatchTest, AChangeToARobotBeforeItsUpdateIsHonoured) {
  SceneObject* elsewhere = Engine::CreateObject("Elsewhere");
  elsewhere->transform.localPosition = {5.0f, 0.0f, 5.0f};
  elsewhere->transform.localRotation = Transform::FromEuler({0.0f, 90.0f, 0.0f});
  // Each change is made by a component that updates after the first robot (whose update computes the
  // batch) and before the robot changed.
  struct Case {
    const char* what;
    std::function<void(BadFollower&)> change;
  };
  const Case cases[] = {
      {"a new speed", [](BadFollower& f) { f.speed = 11.0f; }},
      {"a step along", [](BadFollower& f) { f.distanceTravelled += 0.5f; }},
      {"another road", [&](BadFollower& f) { f.track = otherRoad; }},
      {"another parent", [&](BadFollower& f) { f.gameObject()->SetParent(elsewhere, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BadFollower* first = Robot(road, factory, 5.0f, 1.0f);
    MidFrameChange* changer = Engine::CreateObject("Changer")->AddComponent<MidFrameChange>();
    BadFollower* changed = Robot(road, factory, 5.0f, 10.0f);
    Frames(2);
    changer->change = [&, changed] { c.change(*changed); };
    ExpectOwnPoses({first, changed}, 1);
    changer->change = nullptr;
    for (Component* gone : {static_cast<Component*>(first), static_cast<Component*>(changer),
                            static_cast<Component*>(changed)})
      Engine::Destroy(gone->gameObject());
    Frames(1);
  }
}

TEST_F(FollowerBatchTest, ARobotSwitchedOffLeavesTheBatchAndOneSwitchedOnJoinsIt) {
  std::vector<BadFollower*> robots;
  for (int i = 0; i < 6; ++i) robots.push_back(Robot(road, factory, 3.0f + float(i), 2.0f * float(i)));
  Frames(1);
  robots[1]->SetEnabled(false);
  robots[4]->gameObject()->SetActive(false);
  const float stopped = robots[1]->distanceTravelled;
  Frames(5);
  EXPECT_EQ(robots[1]->distanceTravelled, stopped);
  robots[1]->SetEnabled(true);
  robots[4]->gameObject()->SetActive(true);
  Engine::Destroy(robots[0]->gameObject());
  robots.erase(robots.begin());
  ExpectOwnPoses(robots, 10);
}

}  // namespace
}  // namespace botyard::test
