/*
 * Predicts each tracked follower's next distance, gathers the predictions into groups sharing a
 * path and parent, and evaluates a group's poses in one call. Prepare runs that pass once per
 * engine frame; Take then hands a follower its slot or refuses. The group and slot indices kept in
 * the followers link the two, and count only while their frame stamp is current.
 */
#include "movement/FollowerBatch.h"

#include <cstring>
#include <span>

#include "movement/BadFollower.h"
#include "platform/core/Time.h"

namespace botyard {

void FollowerBatch::Add(BadFollower& follower) {
  if (follower.batchIndex_ != BadFollower::kNotBatched) return;
  follower.batchIndex_ = members_.size();
  members_.push_back(&follower);
}

void FollowerBatch::Remove(BadFollower& follower) {
  const size_t i = follower.batchIndex_;
  if (i >= members_.size() || members_[i] != &follower) return;
  // The last member fills the hole, so removal shifts nothing. When the follower is itself last,
  // the next line rewrites its own index, which is why kNotBatched is set afterwards.
  members_[i] = members_.back();
  members_[i]->batchIndex_ = i;
  members_.pop_back();
  follower.batchIndex_ = BadFollower::kNotBatched;
  follower.poseFrame_ = 0;
}

void FollowerBatch::Prepare() {
  const uint64_t stamp = Engine::Get().Frame() + 1;
  if (frame_ == stamp) return;
  frame_ = stamp;
  Compute();
}

size_t FollowerBatch::GroupFor(const Ref<Path>& track, Path* path, SceneObject* parent) {
  for (size_t g = 0; g < groupCount_; ++g)
    if (groups_[g].path == path && groups_[g].parent == parent) return g;
  // Entries past groupCount_ are leftovers from earlier frames, reused so their vectors keep their
  // capacity.
  if (groupCount_ == groups_.size()) groups_.emplace_back();
  Group& group = groups_[groupCount_];
  group.track = track;
  group.path = path;
  group.parent = parent;
  group.distances.clear();
  return groupCount_++;
}

void FollowerBatch::Compute() {
  groupCount_ = 0;
  size_t last = SIZE_MAX;
  const float dt = Time::deltaTime;
  for (BadFollower* f : members_) {
    // Zero never equals a stamp, so a follower skipped below for lack of a path is refused by
    // Take.
    f->poseFrame_ = 0;
    Path* path = f->track.Get();
    if (!path) continue;
    SceneObject* parent = f->gameObject()->Parent();
    // Robots of one road come in runs: the last group usually answers.
    const size_t g = last < groupCount_ && groups_[last].path == path && groups_[last].parent == parent
                         ? last
                         : GroupFor(f->track, path, parent);
    last = g;
    Group& group = groups_[g];
    f->poseFrame_ = frame_;
    f->poseGroup_ = uint32_t(g);
    f->poseSlot_ = uint32_t(group.distances.size());
    // The very operation of the follower's own step.
    group.distances.push_back(f->distanceTravelled + f->speed * dt);
  }
  for (size_t g = 0; g < groupCount_; ++g) {
    Group& group = groups_[g];
    const size_t n = group.distances.size();
    group.positions.resize(n);
    group.rotations.resize(n);
    group.path->PosesAtDistances(group.distances, EndMode::Loop, group.positions.data(), group.rotations.data());
    Transform::ToChildSpace(group.parent ? &group.parent->transform : nullptr, group.positions, group.rotations);
  }
}

bool FollowerBatch::Take(const BadFollower& follower, glm::vec3& localPosition, glm::quat& localRotation) const {
  if (follower.poseFrame_ != frame_ || frame_ != Engine::Get().Frame() + 1) return false;
  const Group& group = groups_[follower.poseGroup_];
  const size_t slot = follower.poseSlot_;
  // Bitwise equality proves the prediction held: distance 2, speed 3 and dt 0.5 stored 3.5, so a
  // speed changed to 4 after Prepare arrives at 4.0 and is refused.
  if (!(group.track == follower.track) || group.parent != follower.gameObject()->Parent() ||
      std::memcmp(&group.distances[slot], &follower.distanceTravelled, sizeof(float)) != 0)
    return false;
  localPosition = group.positions[slot];
  localRotation = group.rotations[slot];
  return true;
}

}  // namespace botyard
