/*
 * Reads, writes and lists files, and returns failures as values that name the path and the reason.
 * Writing goes to a temporary file that is flushed and then renamed over the target, so readers
 * find either the old content or the new, not a half-written file. The folder functions create a
 * folder where needed and can test that files can be made in it.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace engine::platform {
namespace fs = std::filesystem;

namespace {

std::string describe(const char* what, const fs::path& path, int errorNumber) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errorNumber);
}

std::string describe(const char* what, const fs::path& path, const std::error_code& ec) {
  return std::string(what) + " " + path.string() + ": " + ec.message();
}

// A name no other writer in this or another process uses at the same time.
fs::path temporaryNameFor(const fs::path& path) {
  // The process id separates processes and the counter separates calls within one.
  static std::atomic<unsigned> counter{0};
  // Extending the full path keeps the temporary file in the target's folder, hence on one file
  // system, as rename requires: "save.dat" becomes something like "save.dat.tmp-1234-0".
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  return temp;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    // write may take only part of the data: if 6 of 10 bytes go out, the loop goes on with the
    // other 4. An interrupted call is repeated.
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// So that the rename itself survives a power cut; a failure here loses nothing already written.
void syncFolder(const fs::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

core::Result<std::vector<uint8_t>> readFileBytes(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    if (ec) return core::Result<std::vector<uint8_t>>::failure(describe("cannot read", path, ec));
    // exists reports a missing file without an error code, so ENOENT is supplied for the message.
    if (!fs::exists(path, ec)) return core::Result<std::vector<uint8_t>>::failure(describe("cannot read", path, ENOENT));
    return core::Result<std::vector<uint8_t>>::failure("cannot read " + path.string() + ": not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return core::Result<std::vector<uint8_t>>::failure(describe("cannot open", path, errno));
  // An empty file succeeds with an empty vector.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return core::Result<std::vector<uint8_t>>::failure(describe("cannot read", path, errno));
  return bytes;
}

core::Status writeFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
  const fs::path temp = temporaryNameFor(path);
  // O_EXCL refuses a name that already exists instead of writing into someone else's file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return core::Status::failure(describe("cannot write", path, errno));
  // The data must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete content.
  bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // Saved at once because close and unlink may change errno.
  int writeError = errno;
  // close can report a late write error; it counts only when nothing failed earlier, so the first
  // cause is kept.
  if (::close(fd) != 0 && written) {
    written = false;
    writeError = errno;
  }
  // The target has not been touched yet, so removing the temporary file leaves the old content in
  // place.
  if (!written) {
    ::unlink(temp.c_str());
    return core::Status::failure(describe("cannot write", path, writeError));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int renameError = errno;
    ::unlink(temp.c_str());
    return core::Status::failure(describe("cannot replace", path, renameError));
  }
  syncFolder(path.parent_path());
  return core::okStatus();
}

core::Status writeFileAtomic(const fs::path& path, std::string_view bytes) {
  return writeFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

core::Status ensureFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return core::okStatus();
  fs::create_directories(folder, ec);
  if (ec) return core::Status::failure(describe("cannot create the folder", folder, ec));
  // Checked again, so that success is returned only when the path really is a folder.
  if (!fs::is_directory(folder, ec))
    return core::Status::failure("cannot create the folder " + folder.string() + ": not a folder");
  return core::okStatus();
}

core::Status ensureWritableFolder(const fs::path& folder) {
  core::Status exists = ensureFolder(folder);
  if (!exists) return exists;
  // Creating a real file also reveals a read-only mount, which permission bits do not show. The
  // unique name keeps simultaneous probes apart.
  const fs::path probe = temporaryNameFor(folder / ".write-probe");
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return core::Status::failure(describe("cannot write in the folder", folder, errno));
  ::close(fd);
  ::unlink(probe.c_str());
  return core::okStatus();
}

core::Result<std::vector<fs::path>> listFiles(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that does not exist gives an empty list, not a failure.
  if (!fs::exists(folder, ec)) return files;
  fs::directory_iterator it(folder, ec);
  if (ec) return core::Result<std::vector<fs::path>>::failure(describe("cannot list", folder, ec));
  // Incremented with an error code: a folder that vanishes mid-listing must not throw.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    // A case-sensitive match on the end of the name: ".txt" takes "a.txt" but not "a.TXT", and an
    // empty extension takes every name.
    if (!entry.path().filename().string().ends_with(extension)) continue;
    // Has its own error code, so an entry whose type cannot be read is skipped without ending the
    // listing.
    std::error_code typeError;
    if (entry.is_regular_file(typeError)) files.push_back(entry.path());
  }
  if (ec) return core::Result<std::vector<fs::path>>::failure(describe("cannot list", folder, ec));
  // Directory order is unspecified; sorting makes it repeatable. Names compare character by
  // character, so "file10" comes before "file2".
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return files;
}

}  // namespace engine::platform
