#pragma once

namespace content {

// The texts of the terms the game translates (the drag hint, the tutorial bars, the gym-goers' and the
// trainer's lines, the region cards' headers, the day popup's title) in every language the language popup
// offers.
void RegisterTerms();

}  // namespace content
