/*
 * Keeps debug options by container and offers them as a sorted list or by name. Read, Write and
 * Press look the option up through Require, then call its matching function, or throw if it has
 * none. The pointers given out by Options and Find lead into the stored containers, so a later
 * AddOptionContainer can leave them dangling.
 */
#include "platform/debugconsole/DebugConsole.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ServiceSlot.h"

namespace platform {

namespace {
using Slot = detail::ServiceSlot<DebugConsole, DefaultDebugConsole>;
}  // namespace

DebugConsole& DebugConsole::Get() {
    return Slot::Get();
}
void DebugConsole::Install(std::shared_ptr<DebugConsole> console) {
    Slot::Install(std::move(console));
}

DefaultDebugConsole& DefaultDebugConsole::Instance() {
    return Slot::DefaultInstance();
}

void DefaultDebugConsole::AddOptionContainer(const std::string& containerName,
                                             std::vector<DebugOption> options) {
    for (Container& c : containers_) {
        if (c.Name == containerName) {
            // Replacing in place keeps the container's position, which affects the category order
            // and which of two equal names Find meets first.
            c.Options = std::move(options);
            return;
        }
    }
    containers_.push_back(Container{containerName, std::move(options)});
}

std::vector<const DebugOption*> DefaultDebugConsole::Options() const {
    std::vector<const DebugOption*> all;
    std::vector<std::string> categories;
    for (const Container& c : containers_) {
        for (const DebugOption& o : c.Options) {
            all.push_back(&o);
            if (std::find(categories.begin(), categories.end(), o.Category) == categories.end())
                categories.push_back(o.Category);
        }
    }
    // A category's rank is its position in the first-seen list, which holds each category once.
    auto categoryIndex = [&](const DebugOption* o) {
        return std::find(categories.begin(), categories.end(), o->Category) - categories.begin();
    };
    // Within one category, entries with Sort 5, none and 1 come out as 1, 5, none. The sort has to
    // be stable for ties to stay in container order.
    std::stable_sort(all.begin(), all.end(), [&](const DebugOption* a, const DebugOption* b) {
        if (categoryIndex(a) != categoryIndex(b)) return categoryIndex(a) < categoryIndex(b);
        if (a->Sort.has_value() != b->Sort.has_value()) return a->Sort.has_value();
        // Either both entries have a number here or neither has, so the 0 is used only between two
        // unsorted entries, which then tie.
        return a->Sort.value_or(0) < b->Sort.value_or(0);
    });
    return all;
}

// The first match in container order wins, so a later entry with the same name is out of reach for
// Read, Write and Press.
const DebugOption* DefaultDebugConsole::Find(const std::string& name) const {
    for (const Container& c : containers_)
        for (const DebugOption& o : c.Options)
            if (o.Name == name) return &o;
    return nullptr;
}

const DebugOption& DefaultDebugConsole::Require(const std::string& name) const {
    const DebugOption* option = Find(name);
    // std::out_of_range derives from std::logic_error, so a caller that tells the two apart must
    // catch this one first.
    if (!option) throw std::out_of_range("No debug option \"" + name + "\"");
    return *option;
}

DebugOption::Value DefaultDebugConsole::Read(const std::string& name) const {
    const DebugOption& option = Require(name);
    if (!option.Get) throw std::logic_error("The debug option \"" + name + "\" has no value");
    return option.Get();
}

void DefaultDebugConsole::Write(const std::string& name, const DebugOption::Value& value) const {
    const DebugOption& option = Require(name);
    if (!option.Set) throw std::logic_error("The debug option \"" + name + "\" is read-only");
    option.Set(value);
}

void DefaultDebugConsole::Press(const std::string& name) const {
    const DebugOption& option = Require(name);
    if (!option.Press) throw std::logic_error("The debug option \"" + name + "\" is not a button");
    option.Press();
}

}  // namespace platform
