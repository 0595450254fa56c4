// Libraries loaded when first used: a library that is there gives its functions, one that
// is not gives none and says why, naming it.

#include "platform/core/latelibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(LateLibrary, GivesTheFunctionsOfALibraryThatIsThereAndSaysWhyOneIsNot)
{
    Late_Library math("libm.so.6");
    using Cosine = double (*)(double);
    auto cosine = reinterpret_cast<Cosine>(math.symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(math.symbol("no_such_function_here"), nullptr);
    EXPECT_TRUE(math.failure().isEmpty());

    Late_Library missing("libzararo-no-such-library.so.9");
    EXPECT_EQ(missing.symbol("cos"), nullptr);
    EXPECT_TRUE(missing.failure().contains(QStringLiteral("libzararo-no-such-library.so.9")))
        << missing.failure().toStdString();
}

}  // namespace
