/*
 * Drives the engine from outside: Boot() loads the first scene, RunFrame() advances one frame, and
 * the pause, focus and quit calls pass application events to the running behaviours. The work is
 * done on the shared EngineCore and the time state, with SceneManager and Templates as thin fronts
 * for the core's scene store. Queued scene loads and unloads wait for the end of RunFrame(), while
 * LoadSceneNow() and Boot() load directly. Template::Build() holds back waking until an object is
 * complete, then activates it.
 */
#include "engine/core/Engine.h"

#include <stdexcept>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/detail/EngineCore.h"
#include "engine/core/detail/TimeState.h"

namespace engine {

void Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    EngineCore::AddPhaseHook(phase, std::move(hook));
}

void Engine::AddHostGoneListener(std::function<void(SceneObject&, const Component*)> listener) {
    EngineCore::AddHostGoneListener(std::move(listener));
}

void Engine::Guard(const std::function<void()>& callback) {
    Guarded(callback);
}

void Engine::Post(std::function<void()> work) {
    EngineCore::Get().Destroys().Post(std::move(work));
}

void Engine::RunFrame(double dt) {
    auto& core = EngineCore::Get();
    auto& running = core.Running();
    auto& t = detail::Times();
    // dt only moves a manual clock. The frame's length is measured from t.clock, so without a
    // manual clock dt has no effect.
    if (t.manual) t.manual->Advance(dt);
    double real = t.clock->RealSeconds() - t.startReal;
    double udt = real - t.lastReal;
    // A clock that stepped back, or a NaN, counts as a frame of zero length.
    if (!(udt >= 0.0)) udt = 0.0;
    t.lastReal = real;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(udt);
    t.deltaTime = static_cast<float>(udt * t.timeScale);
    t.time += udt * t.timeScale;
    t.unscaledTime += udt;

    // Main-thread completions.
    for (auto& w : core.Destroys().TakePosted()) Guarded(w);
    EngineCore::RunHooks(FramePhase::Completions);

    // Due fixed steps. The small tolerance keeps a frame of exactly one step length from missing its step
    // to rounding.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        // Catches up in whole steps: with a step of 0.02 and time moving from 0 to 0.05, the loop
        // runs twice and leaves 0.01 for later frames.
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        running.ForEachStarted([](Behaviour& b) { b.FixedUpdate(); });
        EngineCore::RunHooks(FramePhase::FixedStep);
        EngineCore::RunHooks(FramePhase::Physics);
        EngineCore::RunHooks(FramePhase::AfterPhysics);
        t.inFixedStep = false;
    }

    EngineCore::RunHooks(FramePhase::Input);
    // Comes ahead of the Update pass, since a behaviour's Start must run before its first Update.
    running.RunStarts();
    running.ForEachStarted([](Behaviour& b) { b.Update(); });
    EngineCore::RunHooks(FramePhase::Routines);
    EngineCore::RunHooks(FramePhase::Tweens);
    // Follows the Routines and Tweens hooks, so late code such as CameraBrain reads poses after
    // those hooks have run.
    running.ForEachStarted([](Behaviour& b) { b.LateUpdate(); });
    EngineCore::RunHooks(FramePhase::EndOfFrame);
    // Pending destroys are processed before queued scene changes, and both come after the frame's
    // last pass over the behaviours.
    core.ProcessDestroys();
    core.ProcessSceneLoads();
}

void Engine::Boot(std::string_view firstScene) {
    auto& core = EngineCore::Get();
    for (auto& h : core.Scenes().StartupHooks(StartupHook::BeforeFirstScene)) Guarded(h);
    // Loaded directly, not queued, so the load has been carried out before the AfterFirstScene
    // hooks run.
    core.LoadNow(std::string(firstScene), LoadSceneMode::Single);
    for (auto& h : core.Scenes().StartupHooks(StartupHook::AfterFirstScene)) Guarded(h);
}

namespace {
// Calls f on the running behaviours from a snapshot, so callbacks may change the running list
// during the walk. Each entry is resolved just before its own call and skipped when null, and each
// call is guarded separately.
template <class F>
void ForEachRunning(F&& f) {
    for (auto& r : EngineCore::Get().Running().Snapshot())
        if (Behaviour* b = r.Get()) Guarded([&] { f(*b); });
}
}  // namespace

void Engine::SetApplicationPaused(bool paused) {
    ForEachRunning([paused](Behaviour& b) { b.OnApplicationPause(paused); });
    // These hooks run after the behaviours' callbacks, so they see what those changed, such as
    // values still to be saved. Resuming runs no hook.
    if (paused) EngineCore::RunHooks(FramePhase::Pause);
}

void Engine::SetApplicationFocused(bool focused) {
    ForEachRunning([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
    if (!focused) EngineCore::RunHooks(FramePhase::FocusLoss);
}

void Engine::Quit() {
    // Application::Quit() only sets a flag; the quit callbacks are delivered here, and only when
    // MarkQuit() returns true.
    if (!EngineCore::Get().MarkQuit()) return;
    ForEachRunning([](Behaviour& b) { b.OnApplicationQuit(); });
    EngineCore::RunHooks(FramePhase::Quit);
}

void Engine::ResetProcessState() {
    ProcessState::ResetAll();
}

std::size_t Engine::RunningBehaviourCount() {
    return EngineCore::Get().Running().Count();
}

// ---------------------------------------------------------------- scene manager

void SceneManager::RegisterScene(std::string name, Builder builder) {
    EngineCore::Get().Scenes().RegisterBuilder(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) {
    return EngineCore::Get().Scenes().BuilderOf(name) != nullptr;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    EngineCore::Get().Scenes().QueueLoad({std::string(name), mode, false});
}

void SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    auto& core = EngineCore::Get();
    core.LoadNow(std::string(name), mode);
    // Processes pending destroys at once, so the caller does not have to wait for the end of a
    // frame.
    core.ProcessDestroys();
}

void SceneManager::UnloadScene(std::string_view name) {
    // Shares the queue with LoadScene(); the final true marks the entry as an unload.
    EngineCore::Get().Scenes().QueueLoad({std::string(name), LoadSceneMode::Additive, true});
}

Scene& SceneManager::GetActiveScene() {
    return EngineCore::Get().Scenes().Active();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    return EngineCore::Get().Scenes().Find(name);
}

int SceneManager::SceneCount() {
    return static_cast<int>(EngineCore::Get().Scenes().Loaded().size());
}

Scene& SceneManager::GetSceneAt(int index) {
    auto& scenes = EngineCore::Get().Scenes().Loaded();
    if (index < 0 || static_cast<std::size_t>(index) >= scenes.size()) throw std::out_of_range("scene index");
    return *scenes[static_cast<std::size_t>(index)];
}

void SceneManager::AddStartupHook(StartupHook when, std::function<void()> hook) {
    EngineCore::Get().Scenes().AddStartupHook(when, std::move(hook));
}

Event<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() {
    return EngineCore::Get().Scenes().SceneLoaded();
}

// ---------------------------------------------------------------- templates

Template::Template(std::string name, Builder builder)
    : def_(std::make_shared<const Def>(Def{std::move(name), std::move(builder)})) {}

// makeRoot replaces SceneObject::Create() in Build(); the other constructor leaves it empty.
Template::Template(std::string name, Builder builder, RootMaker makeRoot)
    : def_(std::make_shared<const Def>(Def{std::move(name), std::move(builder), makeRoot})) {}

const std::string& Template::Name() const {
    // Gives a template without a definition a string that outlives the call, as a reference is
    // returned.
    static const std::string empty;
    return def_ ? def_->name : empty;
}

SceneObject& Template::Build(Transform* parent, const Vector3* position, const Quaternion* rotation) const {
    SceneObject* made = nullptr;
    {
        // Waking is suspended for this scope only, so the builder can add components and the pose
        // can be set before any of them wakes. The activation below must stay outside the braces.
        EngineCore::SuspendWaking building;
        std::string name = (def_ ? def_->name : std::string("Empty")) + "(Clone)";
        SceneObject& root = def_ && def_->makeRoot ? def_->makeRoot(std::move(name), parent)
                                                   : SceneObject::Create(std::move(name), parent);
        made = &root;
        if (def_ && def_->builder) def_->builder(root);
        // Applied after the builder, so a given position or rotation overrides the builder's; null
        // keeps it.
        if (position) root.GetTransform().SetPosition(*position);
        if (rotation) root.GetTransform().SetRotation(*rotation);
    }
    EngineCore::RefreshActive(*made);
    // Under an inactive parent the object is built but not activated here.
    if (made->ActiveInHierarchy()) EngineCore::Get().Activate(*made);
    return *made;
}

SceneObject& Template::Instantiate(Transform* parent) const {
    return Build(parent, nullptr, nullptr);
}

SceneObject& Template::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    return Build(parent, &position, &rotation);
}

void Templates::Register(std::string name, Template::Builder builder) {
    EngineCore::Get().Scenes().RegisterTemplate(std::move(name), std::move(builder));
}

Template Templates::Get(std::string_view name) {
    if (const Template* t = EngineCore::Get().Scenes().TemplateOf(name)) return *t;
    Log::Error("No template named '" + std::string(name) + "'.");
    // The caller gets a template without a definition, which still instantiates: Build() makes a
    // plain object named "Empty(Clone)".
    return {};
}

bool Templates::Has(std::string_view name) {
    return EngineCore::Get().Scenes().TemplateOf(name) != nullptr;
}

}  // namespace engine
