#pragma once
// Files the game writes for someone to read afterwards (pictures, recordings, dumps, level files): each
// is written and checked to its end, so that a full disk or a missing folder is an error with its reason
// rather than a file cut short. A regular file is written under a temporary name beside it and renamed
// over it once whole, so that a reader never sees it half-written and a failed write leaves what was
// there before; a path that is not a regular file (a device such as /dev/full, a pipe, a symbolic link
// such as /dev/stdout) is written in place.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/result.hpp"

namespace engine {

// The one line of every failed write: "cannot write PATH (REASON)".
std::string CannotWrite(const std::filesystem::path& path, const std::string& reason);

// Writes `bytes` as the whole file at `path`.
Status WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// A file written in pieces as a run goes on (a recording), with the same rules: the pieces go to the
// temporary name, and Finish checks every write, rewrites the header if asked and renames the file into
// place. A file never finished (the writer destroyed first) is removed, leaving what was there before.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  Status Open(const std::filesystem::path& path);
  bool isOpen() const { return fd_ >= 0; }
  // Appends; the first failure is kept for Finish, and later writes do nothing.
  void Append(std::string_view bytes);
  // Writes `bytes` at `offset` from the start (a header filled in at the end).
  void WriteAt(std::uint64_t offset, std::string_view bytes);
  // Checks every write, syncs and renames into place; the error names the file and the first failure.
  Status Finish();

 private:
  void Fail(int error);
  void Abandon();

  std::filesystem::path path_;
  std::filesystem::path writing_;  // the temporary name, or path_ itself when written in place
  int fd_ = -1;
  int firstError_ = 0;
};

}  // namespace engine
