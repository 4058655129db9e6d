// Point-cloud files: the two scan patterns' free white space, the header match, and counts that cannot be held.
#include <gtest/gtest.h>

#include <cmath>

#include "asset_files.h"
#include "assets/point_cloud.h"

namespace {
class PointCloudTest : public AssetFolderTest {};
}

TEST_F(PointCloudTest, ReadsEveryLayoutTheScanPatternsAccept) {
    const struct {
        const char* name;
        std::string text;
        int32_t count;
        std::vector<float> points;
    } cases[] = {
        {"canonical CR LF layout", "NbPoints 2\r\n\r\n1 2 3\r\n4 5 6\r\n", 2, {1, 2, 3, 4, 5, 6}},
        {"LF line ends", "NbPoints 2\n\n1 2 3\n4 5 6\n", 2, {1, 2, 3, 4, 5, 6}},
        {"all numbers on one line", "NbPoints 2 1 2 3 4 5 6", 2, {1, 2, 3, 4, 5, 6}},
        {"spacing and blank lines anywhere", "NbPoints\t  2\n\n\n  1\n2\t3\n\n4 5    6", 2, {1, 2, 3, 4, 5, 6}},
        {"exponents and negative values", "NbPoints 2\n-1.5e3 2.5E-2 -7\n.5 -0.125 1e1\n", 2,
         {-1500, 0.025f, -7, 0.5f, -0.125f, 10}},
        {"anything after the last record ignored", "NbPoints 1\n1 2 3\n9 9 9\ngarbage\n", 1, {1, 2, 3}},
        {"entries a short file does not supply are 0", "NbPoints 3\n1 2 3\n4 5\n", 3, {1, 2, 3, 4, 5, 0, 0, 0, 0}},
        {"a bad number ends the reading", "NbPoints 3\n1 2 3\n4 x 6\n7 8 9\n", 3, {1, 2, 3, 4, 0, 0, 0, 0, 0}},
        {"count 0", "NbPoints 0\r\n\r\n", 0, {}},
        {"header in another case", "nbpoints 2\n1 2 3\n4 5 6\n", 0, {}},
        {"empty file", "", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("data\\cloud.obj", c.text);
        int32_t count = 0;
        float* points = readPointCloud("data\\cloud.obj", count);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(std::vector<float>(points, points + 3 * count), c.points);
        std::free(points);
    }
}

TEST_F(PointCloudTest, CountsThatCannotBeHeldGiveNullAndZero) {
    for (const char* header : {"NbPoints -1\n1 2 3\n", "NbPoints -2147483648\n", "NbPoints 2000000000\n1 2 3\n",
                               "NbPoints 178956971\n"}) {
        SCOPED_TRACE(header);
        writeText("data\\cloud.obj", header);
        int32_t count = 5;
        EXPECT_EQ(readPointCloud("data\\cloud.obj", count), nullptr);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(PointCloudTest, MissingFileLeavesTheCountAlone) {
    int32_t count = 7;
    EXPECT_EQ(readPointCloud("data\\absent.obj", count), nullptr);
    EXPECT_EQ(count, 7);
}

// A header that does not match keeps the caller's count, as the scan leaves it.
TEST_F(PointCloudTest, UnmatchedHeaderKeepsTheCallersCount) {
    writeText("data\\cloud.obj", "Points 9\n1 2 3\n");
    int32_t count = 1;
    float* points = readPointCloud("data\\cloud.obj", count);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::vector<float>(points, points + 3), (std::vector<float>{0, 0, 0}));
    std::free(points);
}
