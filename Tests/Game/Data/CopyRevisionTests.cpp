#include "Scripts/Data/CopyRevision.h"

#include <gtest/gtest.h>

namespace Tavrin::Data {

// The game and the backend of any version must name a copy alike, since a device keeps the revisions of its copies from
// one version to the next.
TEST(CopyRevision, IsTheSixtyFourBitFnv1aOfTheTextInHexadecimal) {
    EXPECT_EQ(CopyRevision::Of(""), "cbf29ce484222325");
    EXPECT_EQ(CopyRevision::Of("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(CopyRevision::Of("foobar"), "85944171f73967e8");
    EXPECT_NE(CopyRevision::Of(R"({"coins":1})"), CopyRevision::Of(R"({"coins":2})"));
    EXPECT_EQ(CopyRevision::Of("ж"), "0af61207b745221b") << "bytes above 127 count as unsigned";
}

} // namespace Tavrin::Data
