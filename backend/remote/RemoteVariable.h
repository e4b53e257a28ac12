#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Event.h"

namespace ZantraGM {

class ZanRemoteSettingsProvider;

// One named setting that the server can change, declared where it is used with the key of the server's
// settings object and a built-in default. It reads as its default until the remote-settings provider
// holds settings with its key, then as the server's value; a later receipt without the key keeps the last
// value. A variable made after the settings arrived holds the server's value when its constructor returns.
//
// A variable with a key is registered with the provider from its construction to its destruction, so it
// can be made for a single read and dropped. Not copyable or movable: the registration is the variable's.
class RemoteVariable {
  public:
    virtual ~RemoteVariable();
    RemoteVariable(const RemoteVariable&) = delete;
    RemoteVariable& operator=(const RemoteVariable&) = delete;

    // Raised each time a server value has been written into the value.
    engine::Event<>& ValueUpdated() { return valueUpdated_; }
    // False until a server value has been written.
    bool IsUpdated() const { return isUpdated_; }
    // Empty for a constant that never updates.
    const std::string& RemoteKey() const { return remoteKey_; }

    virtual std::string ToString() const { return ConvertToString(); }
    // The current value as text: "True"/"False", decimal digits, invariant decimals, or the text itself.
    virtual std::string ConvertToString() const = 0;
    operator std::string() const { return ConvertToString(); }

    // The provider's RemoteSettingsReceived handler; the flag is not used, the provider's state decides.
    // Takes the server's value when settings are held and carry the key, then raises ValueUpdated.
    void TryUpdateValue(bool isSuccess);

  protected:
    // Bool, 32-bit int, float, or text: the kind-neutral form in which the base holds the values.
    using Holder = std::variant<bool, std::int32_t, float, std::string>;

    RemoteVariable(std::string remoteKey, Holder defaultValue);

    // Called by each kind at the end of its constructor, once the kind can read its value: takes the
    // server's value if it is already held, and registers with the provider (made here on first use).
    void Register();

    // Reads the kind's value for the key from the provider into the value.
    virtual void UpdateValue(const ZanRemoteSettingsProvider& provider) = 0;

    const Holder& HeldDefault() const { return defaultValue_; }
    const Holder& HeldValue() const { return value_; }
    void SetHeldValue(Holder value) { value_ = std::move(value); }

  private:
    engine::Event<> valueUpdated_;
    bool isUpdated_ = false;
    std::string remoteKey_;
    Holder defaultValue_;
    Holder value_;

    std::weak_ptr<ZanRemoteSettingsProvider> provider_;
    // The provider's handler reaches the variable through this cell, which dies with the variable, so a
    // raise already under way skips a variable destroyed during it.
    std::shared_ptr<RemoteVariable*> self_;
    engine::Delegate<bool> handler_;
};

}  // namespace ZantraGM
