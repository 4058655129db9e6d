// Point-cloud files: the two scan patterns' free white space, the header match, and counts that cannot be held.
#include <gtest/gtest.h>

#include <cmath>

#include "asset_files.h"
#include "assets/point_cloud.h"

namespace {
class PointCloudTest : public AssetFolderTest {
protected:
    void expectCloud(const std::string& text, int32_t count, const std::vector<float>& points) {
        writeText("data\\cloud.obj", text);
        int32_t read = 0;
        float* array = readPointCloud("data\\cloud.obj", read);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(read, count);
        EXPECT_EQ(std::vector<float>(array, array + 3 * read), points);
        std::free(array);
    }
};
} // namespace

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
        {"exponents and negative values",
         "NbPoints 2\n-1.5e3 2.5E-2 -7\n.5 -0.125 1e1\n",
         2,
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
        expectCloud(c.text, c.count, c.points);
    }
}

TEST_F(PointCloudTest, CountsThatCannotBeHeldGiveNullAndZero) {
    for (const char* header :
         {"NbPoints -1\n1 2 3\n", "NbPoints -2147483648\n", "NbPoints 2000000000\n1 2 3\n", "NbPoints 178956971\n"}) {
        SCOPED_TRACE(header);
        writeText("data\\cloud.obj", header);
        int32_t count = 5;
        EXPECT_EQ(readPointCloud("data\\cloud.obj", count), nullptr);
        EXPECT_EQ(count, 0);
    }
}

// A header may claim millions of points over a few bytes: the count is cut to what the file can hold, the
// points it does hold are read, and the densest layout the scan patterns accept keeps its whole count.
TEST_F(PointCloudTest, AnnouncedCountIsBoundedByWhatTheFileCanHold) {
    std::string dense = "NbPoints 40\n1-2-3";
    std::vector<float> denseValues{1, -2, -3};
    for (int i = 1; i < 40; ++i) {
        dense += "-4-5-6";
        denseValues.insert(denseValues.end(), {-4, -5, -6});
    }
    const struct {
        const char* name;
        std::string text;
        int32_t count;
        std::vector<float> points; // zeros follow up to the count
    } cases[] = {
        {"twenty million claimed, one point there", "NbPoints 20000000\n1 2 3\n", 4, {1, 2, 3}},
        {"the largest count an array holds, no points", "NbPoints 178956970\r\n\r\n", 3, {}},
        {"one point less than claimed", "NbPoints 3\n1 2 3\n4 5 6\n", 3, {1, 2, 3, 4, 5, 6}},
        {"densest layout the patterns read", dense, 40, denseValues},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> points = c.points;
        points.resize(3 * static_cast<size_t>(c.count), 0);
        expectCloud(c.text, c.count, points);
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
