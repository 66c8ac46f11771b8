// Checks shared by the fuzz targets: a failed check prints what went wrong and aborts, which
// libFuzzer reports as a crash and saves the input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "training_file.h"

namespace talverwick::fuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what) {
    if (!condition) {
        Fail(what);
    }
}

// A refusal names the file, shows only printable ASCII (whatever bytes the file holds) and
// stays short enough for a message box.
inline void CheckRefusal(const ReadError& error, std::string_view fileName) {
    const std::string_view message = error.Message;
    Check(message.substr(0, fileName.size()) == fileName, "the message names the file first");
    Check(message.size() <= 400, "the message is at most 400 characters");
    for (const char c : message) {
        Check(c >= 0x20 && c < 0x7F, "the message holds printable ASCII only");
    }
    Check(error.Line >= 0 && error.Item >= 0, "line and item are not negative");
}

} // namespace talverwick::fuzz
