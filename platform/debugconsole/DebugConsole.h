#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One entry of an options container: a value the tester can read and, unless read-only, edit, or a
// button. Enumerations travel as their whole-number value.
struct DebugOption {
    enum class Kind { Button, Bool, Int, Float, Text, Enum };
    using Value = std::variant<bool, int, float, std::string>;

    std::string Name;
    // Empty: the console's default group.
    std::string Category;
    std::optional<int> Sort;
    Kind OptionKind = Kind::Button;
    std::function<Value()> Get;
    // Empty for a read-only value.
    std::function<void(const Value&)> Set;
    std::function<void()> Press;
};

// The in-game debug console: it lists the entries of the options containers added to it, grouped by
// category, as editable values and buttons.
class DebugConsole {
  public:
    virtual ~DebugConsole() = default;

    // Adds the container's entries; a container added again under the same name replaces its entries.
    virtual void AddOptionContainer(const std::string& containerName, std::vector<DebugOption> options) = 0;

    // The installed implementation, else the default (DefaultDebugConsole).
    static DebugConsole& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<DebugConsole> console);
};

// The stand-in: keeps the entries and lets a test act as the tester would.
class DefaultDebugConsole : public DebugConsole {
  public:
    void AddOptionContainer(const std::string& containerName, std::vector<DebugOption> options) override;

    // Every entry listed, by category in first-seen order, then by sort order (unsorted entries last),
    // then in container order.
    std::vector<const DebugOption*> Options() const;
    // The entry of that display name, or none.
    const DebugOption* Find(const std::string& name) const;
    // A missing entry, or a button, fails with std::out_of_range or std::logic_error.
    DebugOption::Value Read(const std::string& name) const;
    // A read-only entry fails with std::logic_error.
    void Write(const std::string& name, const DebugOption::Value& value) const;
    // Runs the button's handler; what it throws reaches the caller, as it would reach the engine.
    void Press(const std::string& name) const;

    static DefaultDebugConsole& Instance();

  private:
    const DebugOption& Require(const std::string& name) const;

    struct Container {
        std::string Name;
        std::vector<DebugOption> Options;
    };
    std::vector<Container> containers_;
};

}  // namespace platform
