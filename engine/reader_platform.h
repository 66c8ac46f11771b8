#pragma once
// The operating-system calls of the training-file reader, kept in one place: opening a file
// that must be regular, reading it in chunks, locale-free conversion of out-of-range number
// texts, and the huge-page hint for large tables.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace talverwick {

struct InputFileCloser {
    void operator()(std::FILE* file) const;
};
using InputFile = std::unique_ptr<std::FILE, InputFileCloser>;

enum class OpenOutcome { Opened, CannotOpen, NotRegular };

// Opens `path` for reading when it names a regular file and tells its size; on CannotOpen,
// `reason` holds the system's text.
OpenOutcome OpenRegularFile(const std::string& path, InputFile& file, std::int64_t& size,
                            std::string& reason);

// Reads up to `size` bytes; `failed` becomes true on a read error (not at the end of the file).
std::size_t ReadChunk(std::FILE* file, char* buffer, std::size_t size, bool& failed);

// Converts the whole of `text` with the C library in the C locale, whatever the process's
// locale. False when the text is not entirely a number.
bool ConvertInCLocale(const std::string& text, double& value);

// Asks the kernel to back [begin, end) with huge pages before it is first touched, when the
// range is large enough for it to pay. Only a hint.
void PreferHugePages(const void* begin, const void* end);

} // namespace talverwick
