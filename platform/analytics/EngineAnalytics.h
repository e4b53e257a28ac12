#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonUtility.h"

namespace platform {

// Where the engine maker's services stand in this process.
enum class ServicesInitializationState { Uninitialized, Initializing, Initialized };

struct ServicesInitializationOptions {
    std::string EnvironmentName;
    // The game's own id of the player; empty when none is set.
    std::string ExternalUserId;
};

// The engine maker's analytics service: its services are initialised once (asynchronously), data collection
// is started, and custom events with their parameters are recorded. Callbacks come on the main thread.
class EngineAnalytics {
  public:
    // The error text of a failed initialisation; none when it succeeded.
    using InitializeCallback = std::function<void(const std::optional<std::string>& error)>;

    virtual ~EngineAnalytics() = default;

    virtual ServicesInitializationState State() = 0;
    virtual void InitializeAsync(const ServicesInitializationOptions& options, InitializeCallback onDone) = 0;
    virtual void StartDataCollection() = 0;
    // The parameters are a JSON object of name to value. May throw when the service refuses the event.
    virtual void CustomEvent(const std::string& eventName, const engine::Json& parameters) = 0;

    // The installed implementation, else the default (DefaultEngineAnalytics).
    static EngineAnalytics& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<EngineAnalytics> analytics);
};

// The stand-in: initialisation succeeds at the start of the next frame unless scripted to fail or held;
// events are recorded, and can be scripted to throw.
class DefaultEngineAnalytics : public EngineAnalytics {
  public:
    struct Event {
        std::string Name;
        engine::Json Parameters;
    };

    DefaultEngineAnalytics();
    DefaultEngineAnalytics(const DefaultEngineAnalytics&) = delete;
    DefaultEngineAnalytics& operator=(const DefaultEngineAnalytics&) = delete;

    ServicesInitializationState State() override { return state_; }
    void InitializeAsync(const ServicesInitializationOptions& options, InitializeCallback onDone) override;
    void StartDataCollection() override { ++dataCollectionStarts_; }
    void CustomEvent(const std::string& eventName, const engine::Json& parameters) override;

    // Later initialisations fail with the error text (none: they succeed again).
    void ScriptInitializeError(std::optional<std::string> error) { initializeError_ = std::move(error); }
    // Later initialisations stay open until CompletePending (true), or answer at the next frame (false).
    void HoldInitialization(bool hold) { hold_ = hold; }
    std::size_t CompletePending();
    // The state the service reads as from now on (as when another part has initialised it already).
    void ScriptState(ServicesInitializationState state) { state_ = state; }
    // Later events throw std::runtime_error with the text (none: they are recorded again). A refused event
    // is not recorded.
    void ScriptEventFailure(std::optional<std::string> message) { eventFailure_ = std::move(message); }

    const std::vector<ServicesInitializationOptions>& Initializations() const { return initializations_; }
    std::size_t DataCollectionStarts() const { return dataCollectionStarts_; }
    const std::vector<Event>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }

    static DefaultEngineAnalytics& Instance();

  private:
    std::shared_ptr<bool> alive_;
    ServicesInitializationState state_ = ServicesInitializationState::Uninitialized;
    std::optional<std::string> initializeError_;
    std::optional<std::string> eventFailure_;
    bool hold_ = false;
    std::vector<std::function<void()>> pending_;
    std::vector<ServicesInitializationOptions> initializations_;
    std::size_t dataCollectionStarts_ = 0;
    std::vector<Event> events_;
};

}  // namespace platform
