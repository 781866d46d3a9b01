// velmara-cli --reset-entity-table against profiles it cannot write: it says so and exits 1,
// and the profile stays as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "CliProcess.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::CliResult;
using test::ReadFile;
using test::RunCli;
using test::TempDir;
using test::WriteFile;

class ResetEntityTableTest : public ::testing::Test {
protected:
    CliResult Reset() { return RunCli({"--profile", profile, "--reset-entity-table"}, dir.Path()); }
    static bool SaysItCouldNotWrite(const CliResult& r) {
        return r.status == 1 && r.err.find("could not write") != std::string::npos;
    }

    TempDir dir;
    const std::string profile = dir / "VELMARA.INI";
};

TEST_F(ResetEntityTableTest, AReadOnlyProfileIsLeftAndTheFailureReported) {
    const std::string text = "[#Diacritics#]\n&eacute;=x\n";
    WriteFile(profile, text);
    ASSERT_EQ(chmod(profile.c_str(), 0444), 0);  // also when the tests run as root
    const CliResult r = Reset();
    EXPECT_TRUE(SaysItCouldNotWrite(r)) << r.status << r.err;
    EXPECT_EQ(ReadFile(profile), text);
    struct stat st;
    ASSERT_EQ(stat(profile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(ResetEntityTableTest, EveryWayOfNotWritingIsReported) {
    // A directory at the profile's path.
    ASSERT_EQ(mkdir(profile.c_str(), 0755), 0);
    EXPECT_TRUE(SaysItCouldNotWrite(Reset()));
    ASSERT_EQ(rmdir(profile.c_str()), 0);
    ASSERT_EQ(unlink((profile + ".lock").c_str()), 0);
    // A directory where the lock file goes.
    ASSERT_EQ(mkdir((profile + ".lock").c_str(), 0755), 0);
    EXPECT_TRUE(SaysItCouldNotWrite(Reset()));
    EXPECT_FALSE(test::FileExists(profile));
    ASSERT_EQ(rmdir((profile + ".lock").c_str()), 0);
    // And a profile it can write.
    const CliResult r = Reset();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(ReadFile(profile).find("&eacute;=e"), std::string::npos);
}

}  // namespace
}  // namespace velmara
