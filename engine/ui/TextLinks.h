#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Text;

// A link of a rich text: the id of its <link="id"> (or <link=id>) tag and the visible characters it spans.
struct TextLinkInfo {
    std::string LinkId;
    std::string LinkText;
    int FirstCharacterIndex = 0;
    int CharacterCount = 0;
};

// Links in rich text and which of them lies under a point.
//
// The headless build has no fonts, so a text is laid out by a fixed rule that tests can reckon with: the
// visible characters (tags removed, one per UTF-8 code point) run from the upper-left corner of the text's
// rectangle, each half the font size wide; a line break starts a new line one font size lower. Nothing
// wraps. Only texts on screen-space overlay canvases are supported, so no camera takes part.
class TextUtilities {
  public:
    // The links of a rich text, in order. A link left open runs to the end of the text; nested links are
    // not supported (an inner opening tag ends the outer link).
    static std::vector<TextLinkInfo> GetLinks(std::string_view richText);
    // The index in GetLinks(text) of the link whose characters lie under the screen point; -1 when none
    // does, or when the text has no rect transform.
    static int FindIntersectingLink(const Text& text, Vector2 screenPoint);
    // The size the text takes by that rule: its longest line's characters by its lines; (0, 0) without
    // visible characters.
    static Vector2 GetPreferredValues(std::string_view richText, float fontSize);
};

}  // namespace engine
