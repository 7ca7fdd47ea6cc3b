#pragma once
// A Bullet broadphase for a world where few proxies look for the many: only pairs with at least one "seeker"
// (a proxy whose filter group has a bit of `seekerGroups`) are ever looked for. Bullet's tree broadphase
// walks every pair of overlapping boxes and lets the filter throw most away, which is quadratic when many
// robots stand together; here the seekers sit in a tree of their own and every proxy asks it once per
// step, so the cost grows with the proxies and the pairs that are really wanted, never with crowding.
//
// A pair is kept while the two proxies' boxes overlap and the pair cache's filter lets it through; it goes
// at the first step at which the boxes no longer overlap. Proxies of the other groups never pair with one
// another, which is exactly right when their masks exclude each other's groups.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace botyard {

class TriggerBroadphase : public btBroadphaseInterface {
 public:
  explicit TriggerBroadphase(int seekerGroups);
  ~TriggerBroadphase() override;
  TriggerBroadphase(const TriggerBroadphase&) = delete;
  TriggerBroadphase& operator=(const TriggerBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  size_t ProxyCount() const { return proxies_.size(); }

 private:
  struct Proxy : btBroadphaseProxy {
    using btBroadphaseProxy::btBroadphaseProxy;
    btDbvtNode* leaf = nullptr;  // in the seekers' tree; null for the others
    size_t index = 0;            // in proxies_
  };
  struct SeekerCollector;

  int seekerGroups_;
  int nextUid_ = 1;
  btHashedOverlappingPairCache pairs_;
  btDbvt seekers_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
  std::vector<Proxy*> proxies_;
  std::vector<btBroadphasePair> stale_;
};

}  // namespace botyard
