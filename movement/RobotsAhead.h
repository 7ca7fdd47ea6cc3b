#pragma once
// The robots walking ahead of a robot, oldest first. A wave's robots share one list: each sees the part of
// it released before it, so a wave of N costs one list of N, not N lists of up to N. Destroyed robots and
// robots being destroyed are skipped when the list is walked; the ones at its start are passed over for good,
// so releasing the robots ahead as every robot of a wave goes (a level's end) costs a step per robot, not a
// walk of the whole list each.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/FieldCodecFwd.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace botyard {

class RobotsAhead {
  struct List {
    std::vector<Ref<SceneObject>> robots;
    size_t gone = 0;  // robots[0, gone) are destroyed or being destroyed
  };

 public:
  RobotsAhead() = default;
  RobotsAhead(std::initializer_list<Ref<SceneObject>> robots) : RobotsAhead(std::vector<Ref<SceneObject>>(robots)) {}
  RobotsAhead(std::vector<Ref<SceneObject>> robots);  // NOLINT: a list of robots is robots ahead

  // A list the robots of a wave share and the spawner adds to as it releases them.
  class Wave {
   public:
    Wave() : list_(std::make_shared<List>()) {}
    void Release(Ref<SceneObject> robot) { list_->robots.push_back(robot); }
    // The robots released so far: what a robot released now has ahead of it.
    RobotsAhead Ahead() const { return RobotsAhead(list_, list_->robots.size()); }

   private:
    std::shared_ptr<List> list_;
  };

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Ref<SceneObject>& operator[](size_t i) const { return list_->robots[i]; }
  const Ref<SceneObject>* begin() const { return list_ ? list_->robots.data() : nullptr; }
  const Ref<SceneObject>* end() const { return begin() + count_; }
  void push_back(Ref<SceneObject> robot);
  void clear();

  // f(SceneObject&) for each robot still in play, oldest first.
  template <class F>
  void ForEachInPlay(F&& f) const {
    if (!list_) return;
    List& list = *list_;
    // The leading robots that are gone stay gone: later walks start past them.
    while (list.gone < count_ && !InPlay(list.robots[list.gone])) ++list.gone;
    for (size_t i = list.gone; i < count_; ++i)
      if (SceneObject* o = InPlay(list.robots[i])) f(*o);
  }

 private:
  friend struct FieldCodec<RobotsAhead>;
  RobotsAhead(std::shared_ptr<List> list, size_t count) : list_(std::move(list)), count_(count) {}
  static SceneObject* InPlay(const Ref<SceneObject>& robot) {
    SceneObject* o = robot.Get();
    return o && !o->IsDestroyed() ? o : nullptr;
  }

  std::shared_ptr<List> list_;
  size_t count_ = 0;
};

template <>
struct FieldCodec<RobotsAhead> {
  static void Read(RobotsAhead& out, const json& j, LoadContext& ctx);
  static json Write(const RobotsAhead& robots);
  static std::string Name();
};

}  // namespace botyard
