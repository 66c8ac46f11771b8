// A table-driven test of refused training files: each row gives the file's text and the exact
// message, line and item number the reader must refuse it with. training_file_test.cpp holds
// the test; other files add rows with INSTANTIATE_TEST_SUITE_P(<Name>, BadTrainingFile, ...).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace talverwick::test {

struct BadFile {
    const char* name;
    std::string text;
    std::string message;
    std::int64_t line;
    std::int64_t item;
};

class BadTrainingFile : public testing::TestWithParam<BadFile> {};

// Names the instantiated rows after their `name`.
inline std::string BadFileName(const testing::TestParamInfo<BadFile>& info) {
    return info.param.name;
}

} // namespace talverwick::test
