/*
 * Runs the game frame by frame and owns the tree of scene objects. Tick fixes the order: input,
 * Start calls, fixed steps, Update, systems, delayed calls, routines, LateUpdate, then
 * destructions and scene changes. Objects enter in two steps, Attach (ownership and update lists)
 * and ActivateTree (OnCreate and OnEnable), and leave through DestroyNow. The update lists hold
 * raw pointers, so what is destroyed is first flagged and set aside, and CompactAndFree releases
 * it once the lists are swept. Destroy and LoadScene only queue their work for the end of Tick.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Content.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RunState.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace botyard {

namespace {
constexpr double kEpsilon = 1e-9;
// RunList passes over a component that has not started, so one with an Update but no Start must go
// through the start queue as well.
constexpr uint32_t kNeedsStart = kHasStart | kHasUpdate | kHasLateUpdate | kHasFixedUpdate;
}  // namespace

Engine::Engine(EngineOptions options) : state_(std::make_unique<RunState>()), options_(std::move(options)) {
  current_ = this;
  Random::Seed(options_.seed);
  Settings::Open(options_.dataFolder);
  content_ = std::make_unique<Content>(options_.contentFolder);
  // Content without a string table (a test's own folder) shows keys as they stand.
  std::error_code ec;
  const std::filesystem::path strings = std::filesystem::path(options_.contentFolder) / "strings";
  if (options_.contentFolder.empty() || !std::filesystem::is_directory(strings, ec)) Strings::Clear();
  else Strings::Load(strings);
  content_->SetTemplateMaker(options_.templateMaker);
}

Engine::~Engine() {
  // The scene goes first, while the systems still exist to hear ObjectDestroyed and the settings
  // are still open for OnDisable and OnDestroy.
  ClearScene();
  routines_.CancelAll();
  owned_.clear();
  systems_.clear();
  Settings::Close();
  // An engine made after this one has already taken its place as the current one.
  if (current_ == this) current_ = nullptr;
}

// --- frame ----------------------------------------------------------------------------------------------

void Engine::SetClock(const Clock& c) {
  Time::time = c.time;
  frame_ = c.frame;
  Time::frameCount = c.frame;
  // Must move together with the time: with time set to 60 and this left at 0, the next RunFixed
  // would run a whole minute of steps.
  fixedTime_ = c.fixedTime;
}

void Engine::Tick(float dt) {
  if (stepSource_) dt = stepSource_(dt);
  ++frame_;
  Time::frameCount = frame_;
  Time::unscaledDeltaTime = dt;
  // With a time scale of 0 the game's time stands still and no further fixed steps fall due, but
  // Update and LateUpdate still run, with a deltaTime of 0.
  Time::deltaTime = dt * Time::timeScale;
  Time::time += Time::deltaTime;

  Input::Latch(Time::time);
  RunStarts();
  RunFixed();
  RunList(updates_, &Component::Update);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update();
  calls_.RunDue(Time::time);
  routines_.ResumeDue(Time::time, frame_);
  RunList(lateUpdates_, &Component::LateUpdate);

  RunDestructions();
  // Comes before the scene change, so a load that reads its last file here can have its scene
  // built in this same frame.
  AdvanceAsyncLoad();
  if (hasPendingScene_) {
    // Cleared, and the name copied, before any callback runs: a LoadScene called from OnDestroy or
    // OnCreate then stands as a new request for the next frame.
    hasPendingScene_ = false;
    std::string name = pendingScene_;
    ClearScene();
    BuildScene(name);
    // Empty work is required as well as the name, since a plain LoadScene of the same scene may
    // get here while the operation still has files to read.
    if (asyncLoad_ && asyncLoad_->scene == name && asyncLoad_->work.empty()) {
      asyncLoad_->progress = 1.0f;
      asyncLoad_->done = true;
      asyncLoad_.reset();
    }
  }
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  // Taken out as a batch: a component that goes live during one of these Start calls lands in the
  // emptied queue and starts next frame.
  std::vector<Component*> batch = std::move(startQueue_);
  startQueue_.clear();
  std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->sequence_ < b->sequence_; });
  for (Component* c : batch) {
    if (c->destroyed_) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->IsLive()) continue;  // queued again when it next becomes live
    c->started_ = true;
    if (c->type_->flags & kHasStart) c->Start();
  }
}

void Engine::RunFixed() {
  float frameDelta = Time::deltaTime;
  // Catches up in whole steps and carries the rest over. With a step of 0.02, fixedTime_ at 1.00
  // and time at 1.05, it runs the steps to 1.02 and 1.04 and leaves 0.01 for later frames. The
  // epsilon keeps rounding from putting off a step due right now.
  while (fixedTime_ + Time::fixedDeltaTime <= Time::time + kEpsilon) {
    fixedTime_ += Time::fixedDeltaTime;
    // FixedUpdate reads the step's length from deltaTime; the frame's own value is put back after
    // the loop.
    Time::deltaTime = Time::fixedDeltaTime;
    RunList(fixedUpdates_, &Component::FixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(Time::fixedDeltaTime);
  }
  Time::deltaTime = frameDelta;
}

void Engine::RunList(std::vector<Component*>& list, void (Component::*method)()) {
  // Components added during the pass wait for the next frame.
  const size_t n = list.size();
  // An index stays usable when a callback's new component makes the list reallocate, and the
  // second test covers a list that gets shorter during the pass.
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (c->live_ && c->started_ && !c->destroyed_) (c->*method)();
  }
}

// --- lifecycle --------------------------------------------------------------------------------------------

void Engine::ComponentAdded(Component* c) {
  // A second entry would run the component's Update twice a frame. Disabled components stay
  // listed, and RunList skips them.
  if (c->registered_) return;
  c->registered_ = true;
  uint32_t f = c->type_->flags;
  if (f & kHasUpdate) updates_.push_back(c);
  if (f & kHasLateUpdate) lateUpdates_.push_back(c);
  if (f & kHasFixedUpdate) fixedUpdates_.push_back(c);
}

// Compares what the component should be now with the remembered live_ and fires callbacks only on
// a difference, so calling it when nothing changed does no harm.
void Engine::ComponentLiveChanged(Component* c) {
  if (c->destroyed_ || !c->object_) return;
  SceneObject* o = c->object_;
  if (!o->inScene_ || o->destroyPending_) return;
  // OnCreate runs once, when the object is first active in the scene, even if the component itself
  // is disabled.
  if (o->activeInHierarchy_ && !c->created_) {
    c->created_ = true;
    if (c->type_->flags & kHasOnCreate) c->OnCreate();
    if (c->destroyed_) return;
  }
  // Read only after OnCreate, which may itself have enabled or disabled the component.
  bool live = c->IsLive();
  if (live == c->live_) return;
  // Set before the callbacks, so a nested call from within OnEnable or OnDisable sees the new
  // state and does not fire the same one again.
  c->live_ = live;
  if (live) {
    if (!c->started_ && !c->startQueued_ && (c->type_->flags & kNeedsStart)) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
    if (c->type_->flags & kHasOnEnable) c->OnEnable();
  } else {
    if (c->type_->flags & kHasOnDisable) c->OnDisable();
  }
}

void Engine::ActivateTree(SceneObject* root) {
  std::vector<Component*> on, off;
  bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : true;
  // The changed components are gathered first and called afterwards, so no callback runs in the
  // middle of this update. A root counts as having an active parent.
  root->UpdateActiveInHierarchy(parentActive, on, off);
  for (Component* c : off) {
    routines_.Cancel(c);
    ComponentLiveChanged(c);
  }
  for (Component* c : on) ComponentLiveChanged(c);
}

// The same work serves both directions, since ActivateTree works out the active state afresh.
void Engine::DeactivateTree(SceneObject* root) { ActivateTree(root); }

// --- objects ------------------------------------------------------------------------------------------------

void Engine::RegisterTree(SceneObject* root) {
  // Creation order, not tree order: an instance's added components were made after its template's children.
  std::vector<Component*> fresh;
  // A lambda cannot name itself, so it is handed itself as `self` to recurse.
  auto walk = [&fresh](auto& self, SceneObject* o) -> void {
    o->inScene_ = true;
    for (auto& c : o->components_)
      if (!c->registered_) fresh.push_back(c.get());
    for (auto& ch : o->children_) self(self, ch.get());
  };
  walk(walk, root);
  std::sort(fresh.begin(), fresh.end(), [](Component* a, Component* b) { return a->sequence_ < b->sequence_; });
  for (Component* c : fresh) ComponentAdded(c);
}

// Hands ownership to the parent or the root list and marks the tree as in the scene, which
// ComponentLiveChanged insists on. No component callback runs yet: the caller must follow with
// ActivateTree.
void Engine::Attach(std::unique_ptr<SceneObject> obj, SceneObject* parent) {
  SceneChanged();
  SceneObject* raw = obj.get();
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(obj));
  RegisterTree(raw);
}

SceneObject* Engine::ClonePlaced(const Template& t, SceneObject* parent, const glm::vec3* position,
                                 const glm::quat* rotation) {
  Engine& e = Get();
  if (!t) {
    Log::Error("content: cannot clone an empty template");
    return nullptr;
  }
  // Absolute paths ("/Confetti") resolve against the live scene.
  auto obj = e.content_->BuildTemplate(*t.Asset(), nullptr);
  if (!obj) return nullptr;
  SceneObject* raw = obj.get();
  e.Attach(std::move(obj), parent);
  // Placed before anything of it runs, so effects that fire on creation fire where the clone stands.
  if (position) raw->transform.SetPosition(*position);
  if (rotation) raw->transform.SetRotation(*rotation);
  e.ActivateTree(raw);
  // A Destroy asked for in the clone's own OnCreate or OnEnable only queues, so it does not
  // invalidate this pointer.
  return raw;
}

SceneObject* Engine::Clone(const Template& t, const glm::vec3& position, const glm::quat& rotation, SceneObject* parent) {
  return ClonePlaced(t, parent, &position, &rotation);
}

SceneObject* Engine::Clone(const Template& t, const glm::vec3& position, SceneObject* parent) {
  return ClonePlaced(t, parent, &position, nullptr);
}

SceneObject* Engine::Clone(const Template& t, SceneObject* parent) { return ClonePlaced(t, parent, nullptr, nullptr); }

SceneObject* Engine::CreateObject(const std::string& name, SceneObject* parent) {
  Engine& e = Get();
  auto obj = std::make_unique<SceneObject>(name);
  SceneObject* raw = obj.get();
  e.Attach(std::move(obj), parent);
  e.ActivateTree(raw);
  return raw;
}

void Engine::Destroy(SceneObject* object, float delay) {
  if (!object) return;
  Engine& e = Get();
  // Due in game time, so the time scale stretches the delay: 3 s asked for at 10 is due at 13 on
  // that clock. A negative delay counts as 0. The Ref reads null if the object goes earlier, and
  // the entry then does nothing.
  e.destroys_.push_back({Time::time + std::max(0.0f, delay), ++e.destroyOrder_, Ref<SceneObject>(object), {}});
}

void Engine::Destroy(Component* component) {
  if (!component) return;
  Engine& e = Get();
  e.destroys_.push_back({Time::time, ++e.destroyOrder_, {}, Ref<Component>(component)});
}

SceneObject* Engine::Find(const std::string& name) {
  std::vector<SceneObject*> stack;
  // Pushed in reverse so that the stack gives them back in scene order: the first match, depth
  // first, wins. An inactive object hides its whole subtree.
  for (auto it = current_->roots_.rbegin(); it != current_->roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_ || o->destroyPending_) continue;
    if (o->name == name) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

void Engine::RunDestructions() {
  // An OnDestroy may queue further destroys that are due at once, and the next round takes them.
  // The limit keeps a chain that feeds itself from holding up the frame; what is left waits for
  // the next one.
  for (int round = 0; round < 16 && !destroys_.empty(); ++round) {
    // Most frames only wait on later destroys (a burst's 3 s): nothing to sort, nothing to allocate.
    if (std::none_of(destroys_.begin(), destroys_.end(),
                     [](const PendingDestroy& d) { return d.due <= Time::time + kEpsilon; }))
      break;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_) (d.due <= Time::time + kEpsilon ? due : later).push_back(d);
    if (due.empty()) break;
    // Put back before any callback runs, so that destroys queued by OnDisable or OnDestroy are
    // added to this list and not lost.
    destroys_ = std::move(later);
    std::sort(due.begin(), due.end(), [](const PendingDestroy& a, const PendingDestroy& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due) {
      if (SceneObject* o = d.object.Get()) DestroyNow(o);
      else if (Component* c = d.component.Get()) DestroyComponentNow(c);
    }
  }
  CompactAndFree();
}

void Engine::CompactAndFree() {
  if (deadObjects_.empty() && deadComponents_.empty()) return;
  auto dead = [](Component* c) { return c->destroyed_; };
  // These lists hold raw pointers, so they must be swept before the memory behind them is released
  // below.
  std::erase_if(updates_, dead);
  std::erase_if(lateUpdates_, dead);
  std::erase_if(fixedUpdates_, dead);
  std::erase_if(startQueue_, dead);
  calls_.DropDead();
  // Destructors run no lifecycle calls; anything they release (subscriptions) goes quietly.
  auto objects = std::move(deadObjects_);
  auto components = std::move(deadComponents_);
  objects.clear();
  components.clear();
}

namespace {
void CollectTree(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (auto& c : o->Children()) CollectTree(c.get(), out);
}
}  // namespace

// Works in passes over the whole subtree: mark, tell the systems, disable, destroy, unregister,
// detach. All OnDisable calls come before the first OnDestroy, so no OnDisable meets a component
// of its own tree already flagged destroyed.
void Engine::DestroyNow(SceneObject* object) {
  if (object->destroyPending_) return;
  SceneChanged();
  std::vector<SceneObject*> objects;
  CollectTree(object, objects);
  // From here Find passes over these objects, ComponentLiveChanged ignores their components, and a
  // second DestroyNow on one of them returns at once.
  for (SceneObject* o : objects) o->destroyPending_ = true;
  for (SceneObject* o : objects)
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectDestroyed(o);
  std::vector<Component*> comps;
  for (SceneObject* o : objects)
    for (auto& c : o->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    routines_.Cancel(c);
    if (c->live_) {
      c->live_ = false;
      if (c->type_->flags & kHasOnDisable) c->OnDisable();
    }
  }
  for (Component* c : comps) {
    c->destroyed_ = true;
    // Paired with OnCreate: a component whose object was never active gets neither call.
    if (c->created_ && (c->type_->flags & kHasOnDestroy)) c->OnDestroy();
    routines_.Cancel(c);  // one started from OnDisable or OnDestroy
  }
  // Every ref to the subtree reads null from here; the memory goes once the lists are compacted.
  for (SceneObject* o : objects) {
    o->activeInHierarchy_ = false;
    for (auto& c : o->components_) c->Unregister();
    o->Unregister();
  }
  auto& owner = object->parent_ ? object->parent_->children_ : roots_;
  // Searched for only now, because the callbacks may have added or removed siblings.
  for (auto it = owner.begin(); it != owner.end(); ++it)
    if (it->get() == object) {
      // Owning the root is enough to keep the subtree's memory until CompactAndFree, since
      // children belong to their parents.
      deadObjects_.push_back(std::move(*it));
      owner.erase(it);
      break;
    }
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  SceneChanged();
  SceneObject* o = c->object_;
  routines_.Cancel(c);
  if (c->live_) {
    c->live_ = false;
    if (c->type_->flags & kHasOnDisable) c->OnDisable();
  }
  // Set between the two callbacks, as in DestroyNow; a nested call from OnDestroy then returns at
  // the top.
  c->destroyed_ = true;
  if (c->created_ && (c->type_->flags & kHasOnDestroy)) c->OnDestroy();
  routines_.Cancel(c);
  c->Unregister();
  auto& list = o->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
}

// --- scenes ----------------------------------------------------------------------------------------------

void Engine::ClearScene() {
  // Roots in scene order; objects that OnDestroy calls create go too.
  while (!roots_.empty()) DestroyNow(roots_.front().get());
  // Whatever still waited here referred to objects that are now gone.
  destroys_.clear();
  CompactAndFree();
}

void Engine::BuildScene(const std::string& name) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneLoading(name);
  sceneName_ = name;
  Trace::Write("scene", {{"name", name}});
  const nlohmann::json* scene = content_->SceneJson(name);
  if (!scene) {
    Log::Error("content: [scenes/" + name + ".json] scene not found");
    Application::OnCannotPlay.Raise("the game goes on to scene \"" + name + "\", which the content does not have");
    return;
  }
  LoadContext ctx(content_.get(), "scenes/" + name + ".json");
  // The whole scene is built and its references resolved before the first object is attached, and
  // all are attached before the first is activated. An OnCreate can therefore already find objects
  // that come later in the scene file.
  std::vector<std::unique_ptr<SceneObject>> built;
  std::vector<SceneObject*> pointers;
  ctx.SetSceneRoots(&pointers);
  for (auto& node : (*scene)["objects"]) {
    auto obj = content_->BuildNode(node, ctx, false);
    if (!obj) continue;
    // Kept beside the owners because Attach moves those away, while the activation below still
    // needs the objects in order.
    pointers.push_back(obj.get());
    built.push_back(std::move(obj));
  }
  ctx.ResolveReferences();
  for (auto& obj : built) Attach(std::move(obj), nullptr);
  for (SceneObject* o : pointers)
    if (!o->destroyPending_) ActivateTree(o);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneLoaded();
}

bool Engine::LoadSceneNow(const std::string& name) {
  // Checked before clearing, so an unknown name leaves the current scene standing.
  if (!content_->SceneJson(name)) return false;
  ClearScene();
  BuildScene(name);
  return true;
}

int Engine::ActiveSceneIndex() const { return content_->BuildIndex(sceneName_); }

void Engine::LoadScene(const std::string& name) {
  // Of several requests in one frame, the last one wins.
  pendingScene_ = name;
  hasPendingScene_ = true;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->buildIndex = buildIndex;
  // The caller may set this to false to hold a finished load at 0.9 until it is set again.
  op->allowActivation = true;
  const auto& order = content_->BuildOrder();
  if (buildIndex < 0 || size_t(buildIndex) >= order.size()) {
    Log::Error("scenes: no scene at build index " + std::to_string(buildIndex));
    Application::OnCannotPlay.Raise("the game goes on to scene number " + std::to_string(buildIndex + 1) +
                                    " of build.json, which lists " + std::to_string(order.size()));
    return op;  // never completes
  }
  op->scene = order[size_t(buildIndex)];
  // The real work: read the scene file and every template it may clone.
  op->work.push_back("scenes/" + op->scene + ".json");
  for (auto& [tname, file] : content_->TemplateFiles())
    if (!content_->ReadOnDemand(file)) op->work.push_back("template:" + tname);
  op->total = op->work.size();
  // Items are taken from the back, so reversing puts the scene file first.
  std::reverse(op->work.begin(), op->work.end());
  // A newer load takes the place of one still under way, which then advances no further.
  asyncLoad_ = op;
  return op;
}

void Engine::AdvanceAsyncLoad() {
  if (!asyncLoad_) return;
  auto& op = *asyncLoad_;
  constexpr int kFilesPerFrame = 2;
  for (int i = 0; i < kFilesPerFrame && !op.work.empty(); ++i) {
    std::string item = op.work.back();
    op.work.pop_back();
    // The prefix is 9 characters long, so the rest is the template's name.
    if (item.rfind("template:", 0) == 0) content_->FindTemplate(item.substr(9));
    else content_->LoadJson(item);
  }
  // Reading fills the first 0.9 and building the scene the rest: with 10 items, the first frame
  // reads 2 and shows 0.18.
  op.progress = op.total ? 0.9f * float(op.total - op.work.size()) / float(op.total) : 0.9f;
  if (op.work.empty()) {
    op.progress = 0.9f;
    // A scene already asked for is not overridden. The operation stays, so this is tried again
    // each frame until it gets its turn.
    if (op.allowActivation && !hasPendingScene_) LoadScene(op.scene);
  }
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

}  // namespace botyard
