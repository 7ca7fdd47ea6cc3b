#include "movement/RobotsAhead.h"

#include "platform/core/Reflect.h"

namespace botyard {

RobotsAhead::RobotsAhead(std::vector<Ref<SceneObject>> robots)
    : list_(std::make_shared<List>(List{std::move(robots), 0})), count_(list_->robots.size()) {}

void RobotsAhead::push_back(Ref<SceneObject> robot) {
  // A shared list, or one that goes on past this robot's part, is another robot's too: copy this part first.
  if (!list_ || list_.use_count() > 1 || list_->robots.size() != count_)
    list_ = std::make_shared<List>(List{std::vector<Ref<SceneObject>>(begin(), end()), 0});
  list_->robots.push_back(robot);
  ++count_;
}

void RobotsAhead::clear() {
  list_.reset();
  count_ = 0;
}

void FieldCodec<RobotsAhead>::Read(RobotsAhead& out, const json& j, LoadContext& ctx) {
  // Read in place, into a list of its own: the references resolved later point into it.
  out = RobotsAhead(std::vector<Ref<SceneObject>>{});
  FieldCodec<std::vector<Ref<SceneObject>>>::Read(out.list_->robots, j, ctx);
  out.count_ = out.list_->robots.size();
}

json FieldCodec<RobotsAhead>::Write(const RobotsAhead& robots) {
  return FieldCodec<std::vector<Ref<SceneObject>>>::Write(std::vector<Ref<SceneObject>>(robots.begin(), robots.end()));
}

std::string FieldCodec<RobotsAhead>::Name() { return FieldCodec<std::vector<Ref<SceneObject>>>::Name(); }

}  // namespace botyard
