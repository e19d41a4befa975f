/*
 * Checks URL validation, which stops at the first fault, returns its number and logs one line, and
 * the normalising of server addresses, which does not validate.
 */
#include "core/Url.h"

#include "harness/LogCapture.h"
#include "harness/Matchers.h"

namespace {

TEST(Url, ReportsTheFirstFault) {
  // A valid URL gives 0 and logs nothing. The port is checked for digits but not for range, so
  // 99999 passes, and spaces are accepted after the '?' but not in the path.
  const struct {
    const char* url;
    int fault;
    const char* line;
  } cases[] = {
      {"https://a-b_c..example:99999/x.y/z?any thing", 0, ""},
      {"", 1, "Invalid URL length.\n"},
      {"host", 2, "Protocol was not defined. '://' expected\n"},
      {"HTTP://host", 3, "Protocol was not recognized.\n"},
      {"http://", 5, "Hostname not defined.\n"},
      {"http:///path", 6, "Invalid hostname\n"},
      {"http://:80", 6, "Invalid hostname\n"},
      {"http://a.-b", 6, "Invalid hostname\n"},
      {"http://a_.b", 6, "Invalid hostname\n"},
      {"http://micha\xC5\x82.example", 6, "Invalid hostname\n"},
      {"http://host:", 8, "Port not provided.\n"},
      {"http://host:/x", 8, "Port not provided.\n"},
      {"http://host:8o", 9, "Invalid port number.\n"},
      {"http://host/a b/c", 10, "Incorrect resource definition.\n"},
      {"http://host/a:1/c", 10, "Incorrect resource definition.\n"},
      {"http://host/\xE4\xB8\xAD/c", 10, "Incorrect resource definition.\n"},
  };
  LogCapture log;
  for (const auto& [url, fault, line] : cases) {
    EXPECT_EQ(static_cast<int>(ValidateUrl(url)), fault) << url;
    EXPECT_EQ(log.Take(), line) << url;
  }
}

TEST(Url, PreparesAServerAddress) {
  EXPECT_EQ(PrepareServerUrl("host/"), "https://host");
  EXPECT_EQ(PrepareServerUrl("http://host//"), "http://host");
  EXPECT_EQ(PrepareServerUrl("ftp://bad host/"), "ftp://bad host");
  EXPECT_EQ(PrepareServerUrl(""), "");
}

}  // namespace
