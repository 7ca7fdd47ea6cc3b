#pragma once
// The poses of every walking robot, worked out together once a frame: one batch per path and parent, the
// path's and the parent's world values taken once for the batch, the same float operations as a robot's own
// query over arrays of robots. Each robot still takes its pose at its own Update, in creation order; the
// batch only answers for a robot whose distance, path and parent are those it was computed for, so any
// change made to one during the frame (a new speed, another road, a catch) falls back to the robot's own
// query. The path's and the parent's world poses are read once, when the first walking robot of the frame
// updates: the roads and the robots' parent are moved by nothing that updates after a robot.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/path/Path.h"

namespace botyard {

class BadFollower;

class FollowerBatch : public EngineSystem {
 public:
  static FollowerBatch& Get() { return Engine::Get().Service<FollowerBatch>(); }

  // A follower is in the batch while it is live.
  void Add(BadFollower& follower);
  void Remove(BadFollower& follower);

  // Works out this frame's poses if no follower has asked yet in this frame. Call before the follower's own
  // distance moves on.
  void Prepare();
  // The local pose of a follower that has just moved on to `distanceTravelled` along its track: false when
  // the batch holds none for exactly that.
  bool Take(const BadFollower& follower, glm::vec3& localPosition, glm::quat& localRotation) const;

 private:
  struct Group {
    Ref<Path> track;
    Path* path = nullptr;
    SceneObject* parent = nullptr;
    std::vector<float> distances;
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
  };
  void Compute();
  size_t GroupFor(const Ref<Path>& track, Path* path, SceneObject* parent);

  std::vector<BadFollower*> members_;
  std::vector<Group> groups_;
  size_t groupCount_ = 0;
  uint64_t frame_ = 0;  // 1 + the engine frame the groups were computed in; 0: never
};

}  // namespace botyard
