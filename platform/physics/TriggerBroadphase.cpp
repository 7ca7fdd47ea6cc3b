#include "platform/physics/TriggerBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace botyard {

namespace {
bool Overlap(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
  return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}
}  // namespace

// Called for every seeker whose box meets the asking proxy's box.
struct TriggerBroadphase::SeekerCollector : btDbvt::ICollide {
  TriggerBroadphase* owner = nullptr;
  Proxy* asking = nullptr;
  void Process(const btDbvtNode* leaf) override {
    auto* seeker = static_cast<Proxy*>(leaf->data);
    // Two seekers meet each other twice; the one with the lower id asks.
    if (seeker == asking || (asking->leaf && asking->m_uniqueId > seeker->m_uniqueId)) return;
    owner->pairs_.addOverlappingPair(asking, seeker);
  }
};

TriggerBroadphase::TriggerBroadphase(int seekerGroups) : seekerGroups_(seekerGroups) {}

TriggerBroadphase::~TriggerBroadphase() {
  // The world removes its objects first; whatever is left here has no pairs that still need a dispatcher.
  for (Proxy* p : proxies_) {
    if (p->leaf) seekers_.remove(p->leaf);
    delete p;
  }
}

btBroadphaseProxy* TriggerBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                                  int collisionFilterGroup, int collisionFilterMask, btDispatcher*) {
  auto* p = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  p->m_uniqueId = nextUid_++;
  p->index = proxies_.size();
  proxies_.push_back(p);
  if (collisionFilterGroup & seekerGroups_) p->leaf = seekers_.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
  return p;
}

void TriggerBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<Proxy*>(proxy);
  pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
  if (p->leaf) seekers_.remove(p->leaf);
  Proxy* last = proxies_.back();
  proxies_[p->index] = last;
  last->index = p->index;
  proxies_.pop_back();
  delete p;
}

void TriggerBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
  auto* p = static_cast<Proxy*>(proxy);
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  if (p->leaf) {
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    seekers_.update(p->leaf, volume);
  }
}

void TriggerBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

// Not on any path of the game's; answered conservatively, every proxy being a candidate for the callback's
// own exact test.
void TriggerBroadphase::rayTest(const btVector3&, const btVector3&, btBroadphaseRayCallback& rayCallback,
                                const btVector3&, const btVector3&) {
  for (Proxy* p : proxies_) rayCallback.process(p);
}

void TriggerBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
  for (Proxy* p : proxies_)
    if (TestAabbAgainstAabb2(aabbMin, aabbMax, p->m_aabbMin, p->m_aabbMax)) callback.process(p);
}

void TriggerBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Pairs whose boxes came apart go first, so that a pair found below is always one that overlaps now.
  stale_.clear();
  btBroadphasePairArray& array = pairs_.getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i)
    if (!Overlap(*array[i].m_pProxy0, *array[i].m_pProxy1)) stale_.push_back(array[i]);
  for (const btBroadphasePair& pair : stale_) pairs_.removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);

  if (!seekers_.m_root) return;
  SeekerCollector collector;
  collector.owner = this;
  for (Proxy* p : proxies_) {
    collector.asking = p;
    seekers_.collideTVNoStackAlloc(seekers_.m_root, btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), stack_,
                                   collector);
  }
}

void TriggerBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
}

}  // namespace botyard
