#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// A case may take its folder away early (a gone folder to write into); the
// name must not be made again while the first owner lives, or its end would
// remove the folder of whoever made it next, files and all.
TEST(TempFolderTest, AFolderTakenAwayEarlyIsNotMadeAgain) {
    TempFolder first("orvanel-folder-test");
    ASSERT_TRUE(first.Made());
    const std::string name = first.Path();
    std::filesystem::remove_all(name);
    TempFolder next("orvanel-folder-test");
    ASSERT_TRUE(next.Made());
    EXPECT_NE(name, next.Path());
    std::ofstream(next.Utf8("kept.txt")) << "kept";
    {
        TempFolder again("orvanel-folder-test");
        EXPECT_NE(name, again.Path());
        EXPECT_NE(next.Path(), again.Path());
    }
    EXPECT_EQ(std::vector<std::string>{"kept.txt"}, next.Names());
}
