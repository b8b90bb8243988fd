#include "engine/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
// A name beside the file, unique to this process, that no level folder or glob of "*.json" picks up.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& path) {
  std::filesystem::path name = path;
  name += ".writing-" + std::to_string(::getpid());
  return name;
}

// Whether the path is written in place: it names something that is not a regular file of its own (a
// device, a pipe, a symbolic link such as /dev/stdout, which a rename would replace).
bool WrittenInPlace(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Writes all of `bytes` at `offset` (or at the end for -1); the errno of the first failure, else 0.
int WriteAll(int fd, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const char* from = bytes.data() + done;
    const std::size_t left = bytes.size() - done;
    const ssize_t wrote = offset < 0 ? ::write(fd, from, left) : ::pwrite(fd, from, left, offset + static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    // A device that takes nothing and reports no error would loop for ever.
    if (wrote == 0) return ENOSPC;
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}
}  // namespace

std::string CannotWrite(const std::filesystem::path& path, const std::string& reason) {
  return "cannot write " + path.string() + " (" + reason + ")";
}

Status WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  OutputFile file;
  if (Status opened = file.Open(path); !opened) return opened;
  file.Append(bytes);
  return file.Finish();
}

OutputFile::~OutputFile() { Abandon(); }

Status OutputFile::Open(const std::filesystem::path& path) {
  Abandon();
  path_ = path;
  firstError_ = 0;
  const bool inPlace = WrittenInPlace(path);
  writing_ = inPlace ? path : TemporaryNameFor(path);
  const int flags = inPlace ? O_WRONLY | O_TRUNC | O_CLOEXEC : O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  fd_ = ::open(writing_.c_str(), flags, 0666);
  if (fd_ < 0) return Error(CannotWrite(path_, std::strerror(errno)));
  return Ok();
}

void OutputFile::Fail(int error) {
  if (firstError_ == 0) firstError_ = error;
}

void OutputFile::Append(std::string_view bytes) {
  if (fd_ < 0 || firstError_ != 0) return;
  if (const int error = WriteAll(fd_, bytes, -1)) Fail(error);
}

void OutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0 || firstError_ != 0) return;
  if (const int error = WriteAll(fd_, bytes, static_cast<off_t>(offset))) Fail(error);
}

Status OutputFile::Finish() {
  if (fd_ < 0) return Error(CannotWrite(path_, "it was not opened"));
  const bool inPlace = writing_ == path_;
  // A device or a pipe has nothing to sync; a regular file is synced before it takes its name.
  if (firstError_ == 0 && !inPlace && ::fsync(fd_) != 0) Fail(errno);
  if (::close(fd_) != 0) Fail(errno);
  fd_ = -1;
  if (firstError_ == 0 && !inPlace && ::rename(writing_.c_str(), path_.c_str()) != 0) Fail(errno);
  if (firstError_ != 0) {
    if (!inPlace) ::unlink(writing_.c_str());
    return Error(CannotWrite(path_, std::strerror(firstError_)));
  }
  return Ok();
}

void OutputFile::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (writing_ != path_) ::unlink(writing_.c_str());
}

}  // namespace engine
