/*
 * Pins the text an exception reports: its location, a colon, then the streamed values with nothing
 * between them. It also checks that kind, text and resource fields survive throwing and reading
 * through a base class.
 */
#include "core/Exception.h"

#include "core/ResourceException.h"
#include "harness/Matchers.h"

namespace {

TEST(Exception, JoinsLocationAndValues) {
  EXPECT_STREQ(Exception().what(), "");
  EXPECT_STREQ((Exception("Here") << 42 << "x").what(), "Here:42x");
  EXPECT_STREQ((Exception() << 255 << std::hex << " " << 255U).what(), "255 ff");
  EXPECT_STREQ(LoggerException().what(), "Unable to open log file for writing:");
}

TEST(Exception, IsThrownAsItsKindAndReadThroughItsBase) {
  // The static type of the whole streaming expression decides what is thrown, so << has to give
  // back InternalError and not its base.
  const auto raise = [] { throw InternalError("a:1") << "broken " << 7; };
  EXPECT_EQ(Raised<InternalError>(raise), "a:1:broken 7");
  EXPECT_EQ(Raised<Exception>(raise), "a:1:broken 7");
}

TEST(ResourceException, ShowsItsKindsFieldsThroughItsBase) {
  const EventLogAccessException kind = EventLogAccessException("f") << ""
                                                                    << "b";
  const ResourceException& base = kind;
  EXPECT_STREQ(base.what(), "Resource exception of type 220 was thrown from f");
  EXPECT_EQ(base.GetType(), 220U);
  EXPECT_STREQ(base.GetOrigin(), "f");
  EXPECT_THAT(base.GetParams(), ElementsAre("", "b"));
  // The empty first parameter still counts as an element, so joining "" and "b" gives ", b".
  EXPECT_EQ(base.JoinParams(", "), ", b");

  EXPECT_STREQ(MissingFileError().what(), "Resource exception of type 0 was thrown");
  EXPECT_EQ(MissingFileError().JoinParams(", "), "");
}

}  // namespace
