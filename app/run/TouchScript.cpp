/*
 * Converts touch sessions between text and events. Parse cuts the text into lines, strips
 * comments, splits each line into words and lets ParseLine build one event, stopping at the first
 * error with its line number. ReadFile puts the path in front of such an error. Write prints the
 * same form, using the same table of action names that parsing looks words up in.
 */
#include "app/run/TouchScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app {

namespace {

constexpr std::array<std::pair<std::string_view, TouchAction>, 4> kActions{{
    {"press", TouchAction::Press},
    {"move", TouchAction::Move},
    {"release", TouchAction::Release},
    {"tap", TouchAction::Tap},
}};

std::string_view ActionName(TouchAction action) {
    for (const auto& [name, value] : kActions)
        if (value == action) return name;
    return "?";
}

// The words are views into the line and hold only as long as its text does. A carriage return
// counts as a blank, so lines ending in CR LF read the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// A finite number written out in full; "inf", "nan" and trailing letters are refused.
template <typename Number>
std::optional<Number> ReadNumber(std::string_view word) {
    Number value{};
    // from_chars stops at the first character that does not fit, so for "12px" it ends before the
    // 'p' and the word is refused. It takes no leading '+' either.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The shortest text that reads back to the same value.
template <typename Number>
void Append(std::string& out, Number value) {
    // The shortest form of a double needs at most 24 characters, so the buffer is large enough.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Needs at least one word, since words[0] is read unchecked; Parse skips empty lines before
// calling.
std::variant<TouchEvent, std::string> ParseLine(const std::vector<std::string_view>& words) {
    TouchEvent event;
    const auto time = ReadNumber<double>(words[0]);
    if (!time || *time < 0.0) return "'" + std::string(words[0]) + "' is not a time in seconds (0 or more)";
    event.Time = *time;
    if (words.size() < 2) return std::string("an action (press, move, release or tap) must follow the time");
    const auto* found = std::find_if(kActions.begin(), kActions.end(),
                                     [&](const auto& entry) { return entry.first == words[1]; });
    if (found == kActions.end())
        return "unknown action '" + std::string(words[1]) + "' (press, move, release or tap)";
    event.Action = found->second;
    // "0.5 press 540 960" leaves 2 coordinates and "3 release" leaves 0, which only a release may
    // have; its Point then stays empty. One or three are an error for every action.
    const std::size_t coordinates = words.size() - 2;
    if (coordinates == 0 && event.Action == TouchAction::Release) return event;
    if (coordinates != 2)
        return std::string(words[1]) + " takes a screen point, x and y" +
               (event.Action == TouchAction::Release ? " (or nothing)" : "");
    const auto x = ReadNumber<float>(words[2]);
    const auto y = ReadNumber<float>(words[3]);
    if (!x || !y)
        return "'" + std::string(words[2]) + " " + std::string(words[3]) + "' is not a screen point";
    event.Point = engine::Vector2{*x, *y};
    return event;
}

}  // namespace

std::variant<std::vector<TouchEvent>, std::string> TouchScript::Parse(std::string_view text) {
    std::vector<TouchEvent> events;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        line = line.substr(0, line.find('#'));
        const auto words = Words(line);
        if (words.empty()) continue;
        auto parsed = ParseLine(words);
        if (auto* error = std::get_if<std::string>(&parsed))
            return "line " + std::to_string(lineNumber) + ": " + *error;
        const TouchEvent& event = std::get<TouchEvent>(parsed);
        // Equal times pass, so several events can fall in the same instant. The comparison is with
        // the last event kept, whatever blank or comment lines stand between.
        if (!events.empty() && event.Time < events.back().Time)
            return "line " + std::to_string(lineNumber) + ": the time " + std::string(words[0]) +
                   " is earlier than the line before's";
        events.push_back(event);
    }
    return events;
}

std::variant<std::vector<TouchEvent>, std::string> TouchScript::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the touch script '" + path + "'";
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary text may go after this call, because events and error texts hold no views into
    // it.
    auto parsed = Parse(text.str());
    if (auto* error = std::get_if<std::string>(&parsed)) return path + ": " + *error;
    return parsed;
}

std::string TouchScript::Write(const std::vector<TouchEvent>& events) {
    std::string out = "# tondera touch script: seconds, action, screen point\n";
    for (const TouchEvent& event : events) {
        Append(out, event.Time);
        out += ' ';
        out += ActionName(event.Action);
        if (event.Point) {
            out += ' ';
            Append(out, event.Point->x);
            out += ' ';
            Append(out, event.Point->y);
        }
        out += '\n';
    }
    return out;
}

}  // namespace app
