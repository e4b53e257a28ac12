/*
 * Finds the links in a rich text, measures the text and tells which link lies under a screen
 * point, on a fixed character grid. Walk makes one pass over the bytes, dropping tags, giving
 * visible characters an index, a line and a column, and collecting links as ranges of those
 * indices. The public functions share that pass and differ in what their callback keeps, so link
 * ranges and hit tests count characters alike.
 */
#include "engine/ui/TextLinks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the top bits 10: 0xA9 & 0xC0 is 0x80, while a lead byte such as
// 0xC3 gives 0xC0.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The id of an opening link tag's body ("link=\"id\"", "link='id'" or "link=id"), or none for any other tag.
std::optional<std::string> LinkIdOf(std::string_view tag) {
    constexpr std::string_view prefix = "link=";
    if (tag.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view id = tag.substr(prefix.size());
    // The length test keeps front and back off an empty id and stops a lone quote from counting as
    // its own closing one.
    if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
        id = id.substr(1, id.size() - 2);
    return std::string(id);
}

// One visible character: its index and the line and column it is laid out at.
struct Glyph {
    int line = 0;
    int column = 0;
};

// Walks the rich text once: visible characters and the links over them.
template <class OnGlyph>
std::vector<TextLinkInfo> Walk(std::string_view text, OnGlyph&& onGlyph) {
    std::vector<TextLinkInfo> links;
    bool inLink = false;
    int index = 0, line = 0, column = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (std::optional<std::string> id = LinkIdOf(tag)) {
                    // The range starts at the next visible character's index. Text goes to
                    // links.back(), so a second opening tag before /link ends the first range.
                    links.push_back(TextLinkInfo{std::move(*id), {}, index, 0});
                    inLink = true;
                } else if (tag == "/link") {
                    inLink = false;
                }
                // Tags other than links are dropped too; a '<' with no '>' after it falls through
                // and counts as a visible character.
                i = close + 1;
                continue;
            }
        }
        std::size_t end = i + 1;
        while (end < text.size() && IsContinuationByte(text[end])) ++end;
        if (c == '\n') {
            ++line;
            column = 0;
        } else {
            onGlyph(index, Glyph{line, column});
            if (inLink) {
                links.back().LinkText.append(text.substr(i, end - i));
                ++links.back().CharacterCount;
            }
            ++column;
            ++index;
        }
        i = end;
    }
    return links;
}

}  // namespace

std::vector<TextLinkInfo> TextUtilities::GetLinks(std::string_view richText) {
    return Walk(richText, [](int, Glyph) {});
}

Vector2 TextUtilities::GetPreferredValues(std::string_view richText, float fontSize) {
    int columns = 0, lines = 0;
    Walk(richText, [&](int, Glyph g) {
        columns = std::max(columns, g.column + 1);
        lines = std::max(lines, g.line + 1);
    });
    // The negated test also turns away NaN. For "ab\ncde" at size 10, 3 columns and 2 lines give
    // 15 by 20.
    if (!(fontSize > 0.0f)) return {};
    return {static_cast<float>(columns) * fontSize * 0.5f, static_cast<float>(lines) * fontSize};
}

int TextUtilities::FindIntersectingLink(const Text& text, Vector2 screenPoint) {
    RectTransform* rt = text.GetRectTransform();
    if (!rt) return -1;
    const Vector3 s = rt->LossyScale();
    if (s.x == 0.0f || s.y == 0.0f) return -1;
    const Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, rt->Position().z});
    const Rect rect = rt->GetRect();
    const float size = text.FontSize();
    if (!(size > 0.0f) || !std::isfinite(local.x) || !std::isfinite(local.y)) return -1;
    const float advance = size * 0.5f;
    // Which character cell the point falls in, counted from the upper-left corner.
    const float dx = local.x - rect.XMin(), dy = rect.YMax() - local.y;
    if (dx < 0.0f || dy < 0.0f) return -1;
    const float columnF = std::floor(dx / advance), lineF = std::floor(dy / size);
    // Beyond any int: no character is there.
    if (columnF > 1.0e6f || lineF > 1.0e6f) return -1;
    const int column = static_cast<int>(columnF), line = static_cast<int>(lineF);

    int hit = -1;
    std::vector<TextLinkInfo> links = Walk(text.GetText(), [&](int index, Glyph g) {
        if (g.line == line && g.column == column) hit = index;
    });
    if (hit < 0) return -1;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const TextLinkInfo& link = links[i];
        // The range is half-open, so a link without characters never matches.
        if (hit >= link.FirstCharacterIndex && hit < link.FirstCharacterIndex + link.CharacterCount)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
