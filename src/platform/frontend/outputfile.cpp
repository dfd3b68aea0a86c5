#include "platform/frontend/outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>


namespace {

OutputFile* unfinished = nullptr;  // head of the list of outputs not yet committed or discarded

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a newly created file gets from the process's umask (mkstemp makes 0600 files).
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string cannotWrite(const std::string& name, int error) {
  return "afterglow: cannot write '" + name + "': " + std::strerror(error);
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error, const std::string& suffix) {
  discard();
  struct stat st;
  if (!path.empty() && path.back() == '/') {
    error = cannotWrite(path, EISDIR);
    return false;
  }
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = cannotWrite(path, EISDIR);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {  // a terminal, a pipe, a device: written as it is
      const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (fd < 0) {
        error = cannotWrite(path, errno);
        return false;
      }
      adopt(fd, path);
      return true;
    }
  }
  return openTemp(path, suffix, error);
}

bool OutputFile::openScratch(const std::string& path, const std::string& suffix, std::string& error) {
  discard();
  if (!openTemp(path, suffix, error)) return false;
  scratch_ = true;
  return true;
}

bool OutputFile::openTemp(const std::string& path, const std::string& suffix, std::string& error) {
  // A link to a file is followed: the file is replaced, not the link.
  char resolved[PATH_MAX];
  const std::string target = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
  std::string pattern = folderOf(target) + "/." + baseOf(target) + ".XXXXXX" + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) {
    error = cannotWrite(path, errno);
    return false;
  }
  fchmod(fd, newFileMode());
  failure_.clear();
  fd_ = fd;
  name_ = path;
  temp_ = name.data();
  target_ = target;
  next_ = unfinished;
  if (unfinished) unfinished->prev_ = this;
  unfinished = this;
  return true;
}

void OutputFile::adopt(int fd, const std::string& name) {
  discard();
  failure_.clear();
  fd_ = fd;
  name_ = name;
}

void OutputFile::fail(const std::string& message) {
  if (failure_.empty()) failure_ = message;
}

bool OutputFile::write(const void* data, size_t bytes) {
  if (fd_ < 0 || failed()) return false;
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::write(fd_, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(cannotWrite(name_, n < 0 ? errno : ENOSPC));
      return false;
    }
    p += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

bool OutputFile::seekable() const { return fd_ >= 0 && lseek(fd_, 0, SEEK_CUR) >= 0; }

bool OutputFile::writeAt(long offset, const void* data, size_t bytes) {
  if (fd_ < 0 || failed() || !seekable()) return false;
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t n = pwrite(fd_, p, bytes, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(cannotWrite(name_, n < 0 ? errno : ENOSPC));
      return false;
    }
    p += n;
    offset += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

bool OutputFile::close() {
  if (fd_ < 0) return !failed();
  const int status = ::close(fd_);
  fd_ = -1;
  if (status != 0 && !failed()) fail(cannotWrite(name_, errno));
  return !failed();
}

bool OutputFile::commit(std::string& error) {
  bool ok = close();
  if (ok && !temp_.empty() && !scratch_ && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    fail(cannotWrite(name_, errno));
    ok = false;
  }
  if (ok && !scratch_) {  // in place: nothing left to remove
    unlist();
    temp_.clear();
  }
  error = failure_;
  discard();
  return ok;
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  unlist();
  temp_.clear();
  scratch_ = false;
}

void OutputFile::unlist() {
  if (prev_) prev_->next_ = next_;
  else if (unfinished == this) unfinished = next_;
  if (next_) next_->prev_ = prev_;
  prev_ = next_ = nullptr;
}

void removeUnfinishedOutputs() {
  for (OutputFile* f = unfinished; f; f = f->next_) unlink(f->currentPath().c_str());
  unfinished = nullptr;
}

bool sameOutputFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  const bool hasA = stat(a.c_str(), &sa) == 0, hasB = stat(b.c_str(), &sb) == 0;
  if ((hasA && !S_ISREG(sa.st_mode)) || (hasB && !S_ISREG(sb.st_mode))) return false;
  if (hasA || hasB) return hasA && hasB && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (baseOf(a) != baseOf(b)) return false;
  const std::string fa = folderOf(a), fb = folderOf(b);
  if (stat(fa.c_str(), &sa) == 0 && stat(fb.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return fa == fb;
}
