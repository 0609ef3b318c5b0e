#pragma once

#include "Exception.h"
#include "MessageBox.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

// A test folder for the text files these tests read and write, and a message
// box that records instead of showing.
class RefDataTest : public TempFolderTest {
  protected:
    std::string Put(const std::string& name, const std::string& text) const {
        return PutText(name, text);
    }
    static std::string Get(const std::string& path) { return GetText(path); }

    TRecordingMessageBox Boxes;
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
