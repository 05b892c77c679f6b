/*
 * Checks that KAVRA_ASSERT and KAVRA_ASSERT_AS let a true condition pass and otherwise abort with
 * the file, function signature and expression text. Small wrappers hold the macros, so the
 * signature in the message is known to the death tests.
 */
#include "common/kavra_assert.h"

#include <stddef.h>

#include "gtest/gtest.h"

namespace {

int checkedDivide(int a, int b) {
  KAVRA_ASSERT(b != 0);
  return a / b;
}

const char* checkedName(const char* p) {
  KAVRA_ASSERT(p != NULL);
  return p;
}

int checkedCount(int n) {
  KAVRA_ASSERT_AS(n > 0, "numSensors > 0");
  return n;
}

TEST(KavraAssertTest, PassingConditionHasNoEffect) {
  EXPECT_EQ(checkedDivide(6, 3), 2);
  EXPECT_STREQ(checkedName("x"), "x");
  EXPECT_EQ(checkedCount(2), 2);
}

TEST(KavraAssertDeathTest, FailingConditionPrintsStandardMessageAndAborts) {
  EXPECT_DEATH(checkedDivide(1, 0),
               "kavra_assert_test.cpp:[0-9]+: int .*checkedDivide\\(int, "
               "int\\): Assertion `b != 0' failed\\.");
}

// NULL is expanded before the macro turns its argument into text, so the message shows __null.
TEST(KavraAssertDeathTest, NullIsReportedAsTheCompilerSpellsIt) {
  EXPECT_DEATH(checkedName(nullptr), "Assertion `p != __null' failed\\.");
}

TEST(KavraAssertDeathTest, GivenTextIsReportedInPlaceOfTheExpression) {
  EXPECT_DEATH(checkedCount(0),
               "kavra_assert_test.cpp:[0-9]+: int .*checkedCount\\(int\\): "
               "Assertion `numSensors > 0' failed\\.");
}

}  // namespace
