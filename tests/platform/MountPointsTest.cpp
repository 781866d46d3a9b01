// Which mount points the drive list offers, and which one holds a directory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "MountPoints.h"
#include "TempDir.h"

namespace velmara {
namespace {

// Lines in the form of /proc/filesystems, where "nodev" marks a type that needs no block device.
// That mark alone does not decide what is offered: nfs4 and overlay carry it and are expected
// below, while tmpfs carries it and is not.
constexpr const char* kFilesystems =
    "nodev\tsysfs\nnodev\ttmpfs\nnodev\tproc\n\text4\nnodev\toverlay\nnodev\tnfs4\n\tvfat\n"
    "nodev\tcgroup2\nnodev\tfuse\n";

TEST(MountPointsTest, OffersDirectoriesOfFileHoldingFileSystemsOnly) {
    test::TempDir root;
    for (const char* dir : {"/disk", "/usb", "/net", "/union", "/tmpfs", "/sshfs", "/with space"})
        ASSERT_EQ(mkdir((root.Path() + dir).c_str(), 0755), 0);
    // This exists, but as a file, so the row that mounts on it must be dropped; /missing is never
    // created and must be dropped as well.
    test::WriteFile(root / "hosts", "bound file");
    const std::string r = root.Path();
    // Rows have the fields of /proc/mounts: source, mount point, type, options and two numbers. A
    // blank in a path is written as octal 040, which must be decoded before the directory can be
    // found.
    const std::string mounts =
        "proc /proc proc rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "/dev/sda1 " +
        r +
        "/disk ext4 rw 0 0\n"
        "/dev/sdb1 " +
        r +
        "/usb vfat rw 0 0\n"
        "server:/export " +
        r +
        "/net nfs4 rw 0 0\n"
        "overlay " +
        r +
        "/union overlay rw 0 0\n"
        "tmpfs " +
        r +
        "/tmpfs tmpfs rw 0 0\n"
        "me@host:/ " +
        r +
        "/sshfs fuse.sshfs rw 0 0\n"
        "/dev/sda1 " +
        r +
        "/with\\040space ext4 rw 0 0\n"
        "/dev/sda1 " +
        r +
        "/hosts ext4 rw 0 0\n"  // a file bound onto a file
        "/dev/sda1 " +
        r +
        "/missing ext4 rw 0 0\n"  // not there any more
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n";
    // Sorted by path, not in table order: /usb is the second of these in the table and the fifth
    // here.
    const std::vector<std::string> expected = {r + "/disk",  r + "/net", r + "/sshfs",
                                               r + "/union", r + "/usb", r + "/with space"};
    EXPECT_EQ(ParseRealMountPoints(mounts, kFilesystems), expected);
}

TEST(MountPointsTest, TheLastMountOnAPointDecides) {
    test::TempDir root;
    const std::string p = root.Path();
    // A later mount hides the one below it: ext4 over tmpfs is offered, and once only, while tmpfs
    // over ext4 leaves nothing.
    EXPECT_EQ(ParseRealMountPoints(
                  "tmpfs " + p + " tmpfs rw 0 0\n/dev/sda1 " + p + " ext4 rw 0 0\n", kFilesystems),
              std::vector<std::string>{p});
    EXPECT_EQ(ParseRealMountPoints(
                  "/dev/sda1 " + p + " ext4 rw 0 0\ntmpfs " + p + " tmpfs rw 0 0\n", kFilesystems),
              std::vector<std::string>{});
}

TEST(MountPointsTest, SortsWithoutRegardToCase) {
    test::TempDir root;
    const std::string r = root.Path();
    std::string mounts;
    for (const char* dir : {"/b", "/A", "/a_", "/C"}) {
        ASSERT_EQ(mkdir((r + dir).c_str(), 0755), 0);
        mounts += "/dev/x " + r + dir + " ext4 rw 0 0\n";
    }
    // Plain byte order would give /A, /C, /a_, /b; folding the case moves /C to the end.
    const std::vector<std::string> expected = {r + "/A", r + "/a_", r + "/b", r + "/C"};
    EXPECT_EQ(ParseRealMountPoints(mounts, kFilesystems), expected);
}

TEST(MountPointsTest, AllMountPointsKeepsEachOnceInTableOrder) {
    // No type is filtered out here, so /proc stays, at the place of its first row. Octal 134 is
    // the backslash.
    EXPECT_EQ(ParseMountPoints("proc /proc proc rw 0 0\n/dev/a / ext4 rw 0 0\n"
                               "tmpfs /proc tmpfs rw 0 0\nx /a\\134b ext4 rw 0 0\n"),
              (std::vector<std::string>{"/proc", "/", "/a\\b"}));
}

TEST(MountPointsTest, HoldingMountPointIsTheLongestParent) {
    const std::vector<std::string> points = {"/", "/home", "/home/me/usb", "/media/cd/"};
    struct Case {
        const char* path;
        const char* holding;
    };
    // A parent has to end at a slash: "/homework/" starts with "/home" but belongs to "/". The
    // point comes back as it is in the list, so "/media/cd/" keeps its final slash.
    const Case cases[] = {
        {"/etc/", "/"},
        {"/home/", "/home"},
        {"/home", "/home"},
        {"/home/me/", "/home"},
        {"/homework/", "/"},
        {"/home/me/usb/docs/", "/home/me/usb"},
        {"/media/cd/x/", "/media/cd/"},
        {"/", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(MountPointHolding(points, c.path), c.holding) << c.path;
    // Without "/" in the list no point may hold the path, and the answer is an empty string.
    EXPECT_EQ(MountPointHolding({"/home"}, "/etc/"), "");
}

}  // namespace
}  // namespace velmara
