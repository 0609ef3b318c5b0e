#include "AppPath.h"

#include <gtest/gtest.h>

TEST(AppPath, FolderEndsAtTheLastSeparatorOfTheExecutablePath) {
    SetExecutablePath(std::string("/opt/lantern") + PathSeparator() + "bin" + PathSeparator() +
                      "lantern");
    EXPECT_EQ(ExecutableFolder(),
              std::string("/opt/lantern") + PathSeparator() + "bin" + PathSeparator());
    SetExecutablePath("lantern");
    EXPECT_EQ(ExecutableFolder(), "");
    SetExecutablePath("");
#ifdef __linux__
    // Found through the system once nothing is recorded.
    EXPECT_FALSE(ExecutableFolder().empty());
    EXPECT_EQ(ExecutableFolder().back(), PathSeparator());
#endif
}
