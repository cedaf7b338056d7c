/*
 * Calls the prefs command in-process through `runPrefsCommand`, with string streams standing in
 * for stdout and stderr, and checks the status and both texts. The fixture owns one temporary
 * folder per test, and `run` passes that same folder on every call, so values set by one call are
 * there for the next. The expected statuses are 0 for success, 1 for a data folder that cannot be
 * used, and 2 for a bad command line, a refused value or a missing key.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  Outcome run(const std::vector<std::string>& args) { return runIn(folder_.path(), args); }

  // Takes the folder as a parameter so that a test can point the command at a place other than the
  // fixture's own folder.
  static Outcome runIn(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = parking::app::runPrefsCommand(dataDir, args, out, err);
    return {status, out.str(), err.str()};
  }

  // Counts newline characters, so an expected count of 1 also requires the message to end its
  // line.
  static int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

  parking::testing::TempFolder folder_;
};

TEST_F(PrefsCommandTest, SetGetListAndDeleteAcrossRuns) {
  EXPECT_EQ(run({"list"}).out, "");
  EXPECT_EQ(run({"set", "_io_LM", "12"}).status, 0);
  EXPECT_EQ(run({"set", "FirstStart", "1"}).status, 0);
  // Overwrites the 12 stored above; this value and the one below are the two ends of the 32-bit
  // range.
  EXPECT_EQ(run({"set", "_io_LM", "-2147483648"}).status, 0);
  EXPECT_EQ(run({"set", "sysConsent", "2147483647"}).status, 0);

  Outcome get = run({"get", "_io_LM"});
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "-2147483648\n");
  EXPECT_EQ(get.err, "");

  Outcome list = run({"list"});
  EXPECT_EQ(list.status, 0);
  // Keys come out in byte order, not in the order they were set: 'F' (0x46), '_' (0x5F), 's'
  // (0x73).
  EXPECT_EQ(list.out, "FirstStart 1\n_io_LM -2147483648\nsysConsent 2147483647\n");

  Outcome removed = run({"delete", "FirstStart"});
  EXPECT_EQ(removed.status, 0);
  EXPECT_EQ(removed.out, "");
  EXPECT_EQ(run({"list"}).out, "_io_LM -2147483648\nsysConsent 2147483647\n");
}

TEST_F(PrefsCommandTest, AMissingKeyIsOneMessageAndStatusTwo) {
  ASSERT_EQ(run({"set", "kept", "1"}).status, 0);
  for (const char* command : {"get", "delete"}) {
    SCOPED_TRACE(command);
    Outcome r = run({command, "CargoE"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lineCount(r.err), 1);
    EXPECT_NE(r.err.find("\"CargoE\""), std::string::npos) << r.err;
  }
  EXPECT_EQ(run({"list"}).out, "kept 1\n");
}

TEST_F(PrefsCommandTest, AValueThatIsNotA32BitIntegerIsRefused) {
  // 3000000000 is above the maximum of 2147483647 and -2147483649 is one below the minimum;
  // "12abc" and " 5" would get past a parser that stops at the first bad character or skips
  // leading blanks.
  for (const char* value : {"abc", "1.5", "3000000000", "-2147483649", "", "12abc", " 5", "0x10"}) {
    SCOPED_TRACE(value);
    Outcome r = run({"set", "key", value});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lineCount(r.err), 1);
    EXPECT_NE(r.err.find(std::string("\"") + value + "\""), std::string::npos) << r.err;
  }
  EXPECT_EQ(run({"list"}).out, "") << "nothing was stored";
}

TEST_F(PrefsCommandTest, MalformedCommandLinesGetTheUsageLine) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate"}, {"get"}, {"set", "key"}, {"set", "key", "1", "2"}, {"list", "extra"}, {"delete"}, {"LIST"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.empty() ? "(nothing)" : args[0]);
    Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: parking prefs"), std::string::npos) << r.err;
  }
  EXPECT_NE(run({"frobnicate"}).err.find("unknown command \"frobnicate\""), std::string::npos);
}

TEST_F(PrefsCommandTest, AnUnusableDataFolderIsStatusOne) {
  std::ofstream(folder_ / "file") << "x";
  // A directory cannot exist beneath a regular file, so this path fails whatever rights the test
  // runs with.
  const std::filesystem::path unusable = folder_ / "file" / "data";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"set", "a", "1"}, {"get", "a"}}) {
    SCOPED_TRACE(args[0]);
    Outcome r = runIn(unusable, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lineCount(r.err), 1);
    EXPECT_NE(r.err.find(unusable.string()), std::string::npos) << r.err;
  }
}

}  // namespace
