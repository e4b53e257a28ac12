/*
 * Registers option containers through the DebugConsole interface and works their entries through
 * the default console by name. Reading and writing go through the callbacks stored in the entry,
 * so they act on the test's own variables. An entry lacking the needed callback is reported
 * differently from a name that does not exist.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/debugconsole/DebugConsole.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::DebugOption;
using platform::DefaultDebugConsole;

class DebugConsoleTest : public testsupport::EngineTest {};

TEST_F(DebugConsoleTest, ListsByCategoryThenSortAndActsOnEntries) {
    int value = 1;
    int presses = 0;
    std::vector<DebugOption> options;
    // The last three members are the getter, the setter and the press action. A button has only
    // the last, and the order number is left unset.
    options.push_back({"Late", "B", std::nullopt, DebugOption::Kind::Button, {}, {}, [&] { ++presses; }});
    options.push_back({"Value",
                       "A",
                       std::nullopt,
                       DebugOption::Kind::Int,
                       [&] { return DebugOption::Value{value}; },
                       [&](const DebugOption::Value& v) { value = std::get<int>(v); },
                       {}});
    options.push_back({"Sorted",
                       "B",
                       2,
                       DebugOption::Kind::Text,
                       [] { return DebugOption::Value{std::string("x")}; },
                       {},
                       {}});
    platform::DebugConsole::Get().AddOptionContainer("Options", std::move(options));

    DefaultDebugConsole& console = DefaultDebugConsole::Instance();
    std::vector<std::string> names;
    for (const DebugOption* o : console.Options()) names.push_back(o->Name);
    // Category B was added first and is listed before A, so categories are not sorted by name.
    // Within B, the entry with order 2 precedes the one without an order, although it was added
    // later.
    EXPECT_EQ(names, (std::vector<std::string>{"Sorted", "Late", "Value"}));

    console.Write("Value", 7);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(std::get<int>(console.Read("Value")), 7);
    console.Press("Late");
    EXPECT_EQ(presses, 1);

    // "Sorted" has no setter and "Late" has no getter, which is a logic_error; an unknown name is
    // out_of_range.
    EXPECT_THROW(console.Write("Sorted", std::string("y")), std::logic_error);
    EXPECT_THROW(console.Read("Late"), std::logic_error);
    EXPECT_THROW(console.Press("Missing"), std::out_of_range);
}

TEST_F(DebugConsoleTest, AContainerAddedAgainReplacesItsEntries) {
    platform::DebugConsole::Get().AddOptionContainer(
        "Options", {{"One", "", std::nullopt, DebugOption::Kind::Button, {}, {}, [] {}}});
    platform::DebugConsole::Get().AddOptionContainer(
        "Options", {{"Two", "", std::nullopt, DebugOption::Kind::Button, {}, {}, [] {}}});
    // Adding under the same container name drops the old entries instead of merging, so "One" is
    // gone and one option remains.
    EXPECT_EQ(DefaultDebugConsole::Instance().Find("One"), nullptr);
    ASSERT_NE(DefaultDebugConsole::Instance().Find("Two"), nullptr);
    EXPECT_EQ(DefaultDebugConsole::Instance().Options().size(), 1u);
}

}  // namespace
