// The product's names: the program's title and who to tell about an unexpected failure.
#pragma once

namespace talverwick {

// The program's title; also the title of messages that have no title of their own.
inline constexpr const char* kProgramTitle = "Talverwick Lite";
// What the program is, after its title in the author's notice.
inline constexpr const char* kProgramPurpose = "Perceptron Training Program";
// Who to tell about an unexpected failure, named in the general error message.
inline constexpr const char* kMaintainerContact = "the Talverwick Lite maintainers";

} // namespace talverwick
