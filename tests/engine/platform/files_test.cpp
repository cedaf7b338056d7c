/*
 * Checks reading, atomic writing, folder creation and listing against a real temporary folder.
 * Files are set up with plain streams, so the functions under test are not used to prepare their
 * own input. Results carry either a value or an error text, and the failure cases check that the
 * text names the path concerned.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace engine::platform;
using engine::core::Status;

// The temporary stream is closed at the end of the statement, so the content can be read back as
// soon as this returns. Binary mode keeps line endings unchanged.
void touch(const fs::path& path, const std::string& content = "x") { std::ofstream(path, std::ios::binary) << content; }

std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class FilesTest : public ::testing::Test {
 protected:
  parking::testing::TempFolder folder_;
};

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesWithoutLeavingTemporaries) {
  const fs::path file = folder_ / "cache.bin";
  ASSERT_TRUE(writeFileAtomic(file, std::string_view("first version")).ok());
  // Shorter than the first text on purpose: overwriting in place without cutting the rest would
  // leave "secondversion".
  ASSERT_TRUE(writeFileAtomic(file, std::string_view("second")).ok());
  auto bytes = readFileBytes(file);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  EXPECT_EQ(text(bytes.value()), "second");
  // Counts the entries of the folder, so a temporary file left beside the target would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, ReadKeepsBinaryBytesAndEmptyFiles) {
  // The length is given because the data begins with a zero byte; without it the string would come
  // out empty.
  const std::string binary("\0\xff\r\n\x1a", 5);
  touch(folder_ / "binary", binary);
  touch(folder_ / "empty", "");
  EXPECT_EQ(text(readFileBytes(folder_ / "binary").value()), binary);
  auto empty = readFileBytes(folder_ / "empty");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty.value().empty());
}

TEST_F(FilesTest, FailuresNameThePath) {
  auto missing = readFileBytes(folder_ / "missing.jpg");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("missing.jpg"), std::string::npos);

  EXPECT_FALSE(readFileBytes(folder_.path()).ok()) << "a folder is not a file";

  Status intoMissingFolder = writeFileAtomic(folder_ / "no" / "such" / "file", std::string_view("x"));
  EXPECT_FALSE(intoMissingFolder.ok());
  EXPECT_NE(intoMissingFolder.error().find("file"), std::string::npos);
}

TEST_F(FilesTest, EnsureFolderMakesParentsAndRefusesFiles) {
  EXPECT_TRUE(ensureFolder(folder_ / "a" / "b" / "c").ok());
  EXPECT_TRUE(fs::is_directory(folder_ / "a" / "b" / "c"));
  EXPECT_TRUE(ensureWritableFolder(folder_ / "a").ok());
  // The single entry is "b", made above.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "a"), fs::directory_iterator()), 1) << "probe left behind";

  touch(folder_ / "plain");
  EXPECT_FALSE(ensureFolder(folder_ / "plain").ok());
  // "plain" is a file, so no folder can be made below it, and the error must say which path stood
  // in the way.
  Status below = ensureWritableFolder(folder_ / "plain" / "data");
  EXPECT_FALSE(below.ok());
  EXPECT_NE(below.error().find("plain"), std::string::npos);
}

TEST_F(FilesTest, ListingHasOnlyMatchingRegularFilesSortedByName) {
  // Created out of order so that sorting shows. The last three names lack the exact ending:
  // ".jpeg" and ".jpg.part" do not count as ".jpg".
  for (const char* name : {"ab12c.jpg", "Zz000.jpg", "ab12b.jpg", "notes.txt", "photo.jpeg", "pic.jpg.part"})
    touch(folder_ / name);
  fs::create_directory(folder_ / "folder.jpg");
  auto files = listFiles(folder_.path(), ".jpg");
  ASSERT_TRUE(files.ok()) << files.error();
  std::vector<std::string> names;
  for (const fs::path& p : files.value()) names.push_back(p.filename().string());
  // The order goes by character code, which puts capital "Z" before small "a".
  EXPECT_EQ(names, (std::vector<std::string>{"Zz000.jpg", "ab12b.jpg", "ab12c.jpg"}));
  EXPECT_EQ(files.value().front().parent_path(), folder_.path());
}

TEST_F(FilesTest, ListingAMissingFolderIsEmpty) {
  auto files = listFiles(folder_ / "never-made", ".jpg");
  // Unlike reading a missing file, this is a success, so a caller cannot tell a missing folder
  // from an empty one by the result.
  ASSERT_TRUE(files.ok());
  EXPECT_TRUE(files.value().empty());
}

}  // namespace
