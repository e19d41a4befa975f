#include "support/ConfigMgmt.h"

#include "core/ResourceException.h"
#include "harness/Fakes.h"
#include "harness/LogCapture.h"
#include "harness/Matchers.h"
#include "harness/TempFolder.h"

namespace {

using testing::Pair;

class ConfigFile : public testing::Test {
 protected:
  ConfigMgmt Load(const std::string& text) {
    WriteBytes(path, text);
    return ConfigMgmt(path);
  }

  TempFolder folder;
  std::string path = folder / "test.conf";
  LogCapture log;
};

TEST_F(ConfigFile, ReadsEveryFormOfLine) {
  IConfig::Entries entries;
  Load(
      "  # remark\r\n\r\n = keyless\na=1\r\n b c = \" two # \" # remark\nd = x # "
      "y=z\ne=cut\"here\nf=")
      .GetEntriesByPrefix("", entries);
  EXPECT_THAT(entries, ElementsAre(Pair("a", "1"), Pair("b c", " two # "), Pair("d", "x # y=z"),
                                   Pair("e", "cut"), Pair("f", "")));
}

TEST_F(ConfigFile, RaisesForAMissingOrMalformedFile) {
  EXPECT_THROW(ConfigMgmt{path}, MissingFileError);
  EXPECT_THROW(ConfigMgmt{folder.path()}, MissingFileError);
  EXPECT_EQ(Raised<Exception>([&] { Load("a=1\n a line that has no equals sign"); }),
            "Check config file. Error while parsing line beginning with: a line that has no e");
  EXPECT_EQ(Raised<Exception>([&] { Load("a=1\na = 1"); }),
            "Check config file. Key already exist: a");
}

TEST_F(ConfigFile, SavesKeepingRemarksAndOrder) {
  ConfigMgmt config = Load("b=1\na=2\n");
  const std::string edited = " # remark \n\nb=1\nno equals\n=keyless\nunknown=1\na=2\nb=again";
  WriteBytes(path, edited);
  WriteBytes(path + ".bak", "older backup");
  config.SetString("b", " new ");
  config.SetString("d", "4");
  config.SetString("c", "3");

  ASSERT_TRUE(config.Save());
  EXPECT_EQ(
      ReadBytes(path),
      "# remark\r\n\r\nb = \" new \"\r\nno equals\r\na = \"2\"\r\nc = \"3\"\r\nd = \"4\"\r\n");
  EXPECT_EQ(ReadBytes(path + ".bak"), edited);
  EXPECT_FALSE(Exists(path + ".new"));
}

TEST_F(ConfigFile, RefusesToSaveWhatWouldNotLoadBack) {
  const std::pair<const char*, const char*> cases[] = {{"k", "a\"b"}, {"k", "a\nInjected=1"},
                                                       {"k", "a\rb"}, {"k", "a\x1A"},
                                                       {"k=", "v"},   {"#k", "v"},
                                                       {" k", "v"},   {"", "v"},
                                                       {"a\nb", "v"}};
  for (const auto& [key, value] : cases) {
    ConfigMgmt config = Load("old=1");
    config.SetString(key, value);
    EXPECT_FALSE(config.Save()) << key << value;
    EXPECT_EQ(ReadBytes(path), "old=1");
    EXPECT_FALSE(Exists(path + ".new"));
  }
}

TEST_F(ConfigFile, KeepsTheOldFileWhenAWriteFails) {
  ConfigMgmt config = Load("old=1");
  {
    const Fake_write fullDisk([](int file, const void* data, unsigned /*size*/) {
      return Fake_write::Real(file, data, 2);
    });
    EXPECT_FALSE(config.Save());
  }
  EXPECT_EQ(ReadBytes(path), "old=1");
  EXPECT_FALSE(Exists(path + ".new"));
  EXPECT_THAT(log.Take(), HasSubstr("Error occured when trying to update config file: "));
}

TEST_F(ConfigFile, KeepsTheOldFileWhenEitherMoveFails) {
  for (const int failing : {1, 2}) {
    ConfigMgmt config = Load("old=1");
    int moves = 0;
    const Fake_wrename rename([&](const wchar_t* from, const wchar_t* to) {
      return ++moves == failing ? -1 : Fake_wrename::Real(from, to);
    });
    EXPECT_FALSE(config.Save());
    EXPECT_EQ(ReadBytes(path), "old=1") << "move " << failing;
    EXPECT_THAT(log.Take(), HasSubstr("Error occured when trying to rename file: "));
  }
}

TEST_F(ConfigFile, KeepsTheServersKeyOutOfTheLog) {
  ConfigMgmt config = Load(
      "Rpvk=SECRET\nRPVK=SECRET\nKovName=shown\n"
      "Rpvk: -----BEGIN X-----SECRET==\nRpkv=-----BEGIN X-----SECRET");
  config.SetString("rpvk", "SECRET");
  ASSERT_TRUE(config.Save());
  EXPECT_THAT(log.Take(), AllOf(Not(HasSubstr("SECRET")), HasSubstr("] Rpvk=\n"),
                                HasSubstr("] KovName=shown\n"), HasSubstr("] New line: rpvk=\n")));
}

}  // namespace
