#pragma once

namespace content {

// The English texts of the terms the game translates (tutorial bars, the gym-goers' and the trainer's
// lines, the region cards' headers, the day popup's title), for both English languages. Other languages
// fall back to the term itself until their tables exist.
void RegisterTerms();

}  // namespace content
