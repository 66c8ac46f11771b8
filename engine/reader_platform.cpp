/*
 * Wraps the POSIX and C library calls that the training-file reader uses. These are a FILE deleter
 * for InputFile, opening with a regular-file check, chunked reads that tell an error from the end
 * of the file, string-to-double conversion in a fixed C locale, and a Linux huge-page hint for
 * large ranges.
 */
#include "reader_platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talverwick {

void InputFileCloser::operator()(std::FILE* file) const {
    std::fclose(file);
}

OpenOutcome OpenRegularFile(const std::string& path, InputFile& file, std::int64_t& size,
                            std::string& reason) {
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // errno is read at once, before any other call can change it.
        reason = std::strerror(errno);
        return OpenOutcome::CannotOpen;
    }
    struct stat info {};
    // On NotRegular the file stays open in `file`, while `reason` and `size` are left untouched.
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        return OpenOutcome::NotRegular;
    }
    size = static_cast<std::int64_t>(info.st_size);
    return OpenOutcome::Opened;
}

std::size_t ReadChunk(std::FILE* file, char* buffer, std::size_t size, bool& failed) {
    const std::size_t n = std::fread(buffer, 1, size, file);
    // A short count by itself can mean the end of the file; only ferror marks a failure.
    if (n < size && std::ferror(file)) {
        failed = true;
    }
    return n;
}

bool ConvertInCLocale(const std::string& text, double& value) {
    // The locale is made once, on the first call, and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    value = strtod_l(text.c_str(), &end, cLocale);
    // Success needs the conversion to reach the end of the text: "1.5" converts, while "1.5x" does
    // not.
    return end == text.c_str() + text.size();
}

void PreferHugePages(const void* begin, const void* end) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kWorthIt = std::size_t{8} << 20;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (page == 0) {
        return;
    }
    // first rounds begin up and last rounds end down to a page boundary, so only whole pages
    // inside the range are advised. With pages of 4096, a begin at 5000 gives first = 8192.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) / page * page;
    // Whole-page spans under 8 MiB are left alone, and madvise's result is ignored.
    if (last > first && last - first >= kWorthIt) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#else
    (void)begin;
    (void)end;
#endif
}

} // namespace talverwick
