#pragma once

#include "Exception.h"
#include "MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A fresh folder per test, removed afterwards, and a message box that records
// instead of showing.
class RefDataTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        Folder = std::filesystem::temp_directory_path() /
                 ("lantern-" + name + "-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

    std::string Put(const std::string& name, const std::string& text) const {
        std::ofstream(Folder / name, std::ios::binary) << text;
        return PathOf(name);
    }

    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(Folder), {}));
    }

    TRecordingMessageBox Boxes;
    std::filesystem::path Folder;
};

// The message of the Exception that a statement raises; fails the test when
// it raises none.
#define RAISED_MESSAGE(statement)                                                                  \
    [&]() -> std::string {                                                                         \
        try {                                                                                      \
            statement;                                                                             \
        } catch (const Exception& error) {                                                         \
            return error.Message();                                                                \
        }                                                                                          \
        ADD_FAILURE() << "no Exception from " #statement;                                          \
        return {};                                                                                 \
    }()
