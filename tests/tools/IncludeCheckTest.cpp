#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

// A tree of root-relative includes where a/A and b/B need each other and c/C
// only needs them: one cycle of two, however the folder is named.
TEST(IncludeCheck, FindsTheCycleOfATreeNamedAsDotOrByItsWholePath) {
    TempDir tree;
    tree.write(".git", "");
    tree.write("a/A.h", "#pragma once\n#include \"c/C.h\"\n");
    tree.write("a/A.cpp", "#include \"a/A.h\"\n#include \"b/B.h\"\n");
    tree.write("b/B.h", "#pragma once\n");
    tree.write("b/B.cpp", "#include \"b/B.h\"\n#include \"a/A.h\"\n");
    tree.write("c/C.h", "#pragma once\n");
    // A build folder's files are no part of the tree, though these two need each other.
    tree.write("build/CMakeCache.txt", "");
    tree.write("build/X.h", "#include \"Y.h\"\n");
    tree.write("build/Y.h", "#include \"X.h\"\n");
    const std::string tool = INCLUDE_CHECK_PATH;
    for (const std::string& command : {"cd " + tree.path() + " && " + tool + " .", "cd / && " + tool + " " + tree.path(),
                                       "cd " + tree.path() + "/a && " + tool + " ../"}) {
        std::string output;
        EXPECT_EQ(runTool(command + " --max-size 1", output), 1) << command << "\n" << output;
        EXPECT_EQ(output, "2 a/A b/B\n") << command;
    }
    std::string output;
    EXPECT_EQ(runTool("cd " + tree.path() + " && " + tool + " c", output), 0);
    EXPECT_EQ(output, "no include cycles in c\n");
}

// A copy of the project's sys folder with a cycle planted, unpacked where no
// .git is above: from anywhere, the tree or a folder of it has the cycle found,
// and a folder of it that cannot be read fails the check.
TEST(IncludeCheck, AnUnpackedTreeOutsideGitHasItsCycleFoundAndAnUnreadableFolderFails) {
    namespace fs = std::filesystem;
    TempDir tree;
    const std::string tool = INCLUDE_CHECK_PATH;
    fs::copy(fs::path(tool).parent_path().parent_path().parent_path() / "sys", tree.file("sys"),
             fs::copy_options::recursive);
    std::ofstream(tree.file("sys/files/PlainFile.h"), std::ios::app) << "#include \"sys/files/Loop.h\"\n";
    tree.write("sys/files/Loop.h", "#pragma once\n#include \"sys/files/PlainFile.h\"\n");
    const std::pair<std::string, std::string> runs[] = {
        {"cd / && " + tool + " " + tree.path(), "\n2 sys/files/Loop sys/files/PlainFile\n"},
        {"cd " + tree.file("sys/files") + " && " + tool + " ..", "\n2 files/Loop files/PlainFile\n"},
        {"cd " + tree.path() + " && " + tool + " sys/files", "2 Loop PlainFile\n"}};
    for (const auto& [command, cycle] : runs) {
        std::string output;
        EXPECT_EQ(runTool(command, output), 0) << command << "\n" << output;
        EXPECT_NE(("\n" + output).find(cycle), std::string::npos) << command << "\n" << output;
    }

    const std::string locked = tree.file("sys/locked");
    ASSERT_TRUE(fs::create_directory(locked));
    chmod(locked.c_str(), 0);
    chmod(tree.path().c_str(), 0755);
    std::string probe;
    // Root reads any folder: the check runs as nobody in a user namespace of its own.
    const std::string as = geteuid() == 0 ? "unshare -U " : "";
    if (!as.empty() && runTool(as + "true", probe) != 0) GTEST_SKIP() << "no user namespace here: " << probe;
    for (const std::string& folder : {tree.path(), locked}) {
        std::string output;
        EXPECT_EQ(runTool(as + tool + " " + folder, output), 1) << output;
        EXPECT_EQ(output, "include-check: cannot read " + locked + ": Permission denied\n");
    }
    chmod(locked.c_str(), 0755);
}
