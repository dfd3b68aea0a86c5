#include "platform/frontend/outputfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/stop.h"

namespace {

OutputFile* unfinished = nullptr;  // head of the list of outputs not yet committed or discarded

constexpr int POLL_MS = 20;           // how often an open that waits for a reader looks for a stop
constexpr int TEMP_RANDOM = 6;        // the XXXXXX of a temporary name
constexpr time_t STALE_SECONDS = 10;  // a temporary this old and unlocked belongs to no run

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string extensionOf(const std::string& base) {
  const size_t dot = base.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot);
}

// Where the bytes for `path` go: a symbolic link is followed to the file it names, even one that
// does not exist yet, as cp and editors do, so that the link stays a link. Relative links count
// from the link's folder. A loop is left for open() to report.
std::string linkTarget(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char link[PATH_MAX];
    const ssize_t n = readlink(p.c_str(), link, sizeof link - 1);
    if (n <= 0) return p;
    const std::string to(link, static_cast<size_t>(n));
    p = to[0] == '/' ? to : folderOf(p) + "/" + to;
  }
  return p;
}

// The hidden name's stem for a file called `base`: ".BASE.", shortened so that the whole
// temporary name (stem, six random characters, suffix) stays within a file name's 255 bytes.
std::string tempStem(const std::string& base, const std::string& suffix) {
  const size_t fixed = 2 + TEMP_RANDOM + suffix.size();
  std::string stem(1, '.');
  stem.append(base, 0, fixed < NAME_MAX ? NAME_MAX - fixed : 1);
  stem.push_back('.');
  return stem;
}

// The mode a newly created file gets from the process's umask (mkstemp makes 0600 files).
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool isTempRandom(const std::string& s) {
  if (s.size() != TEMP_RANDOM) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Removes the temporaries that an earlier run writing `base` in `folder` left behind when it was
// killed (SIGKILL leaves them): only names of our own pattern with one of our suffixes, only our
// own regular files, only those no run holds (every run keeps a lock on its temporaries) and none
// younger than a few seconds (a run takes its lock just after creating the file).
void removeStaleTemporaries(const std::string& folder, const std::string& base) {
  const std::string ext = extensionOf(base);
  const std::string suffixes[] = {"", ext, ".video" + ext, ".sound.wav"};
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  const time_t now = time(nullptr);
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    bool ours = false;
    for (const std::string& suffix : suffixes) {
      const std::string stem = tempStem(base, suffix);
      ours = ours || (name.size() == stem.size() + TEMP_RANDOM + suffix.size() && name.rfind(stem, 0) == 0 &&
                      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                      isTempRandom(name.substr(stem.size(), TEMP_RANDOM)));
    }
    if (!ours) continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        now - st.st_mtime < STALE_SECONDS)
      continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && held.st_ino == st.st_ino &&
        held.st_dev == st.st_dev)
      unlink(path.c_str());
    ::close(fd);
  }
  closedir(d);
}

// Opens a named pipe for writing, waiting for its reader as open() would, but giving up when the
// run is asked to stop (a signal): -1 with errno EINTR then.
int openPipe(const std::string& path) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    if (errno != ENXIO) return -1;  // ENXIO: no reader yet
    if (stopRequested()) {
      errno = EINTR;
      return -1;
    }
    poll(nullptr, 0, POLL_MS);
  }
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
  const std::string target = linkTarget(path);
  if (stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = cannotWrite(path, EISDIR);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {  // a terminal, a pipe, a device: written as it is
      const int fd = S_ISFIFO(st.st_mode) ? openPipe(target) : ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (fd < 0) {
        error = errno == EINTR ? "afterglow: cannot write '" + path + "': stopped while waiting for its reader"
                               : cannotWrite(path, errno);
        return false;
      }
      adopt(fd, path);
      return true;
    }
  }
  return openTemp(path, folderOf(target), target, suffix, error);
}

bool OutputFile::openScratch(const std::string& path, const std::string& suffix, std::string& error) {
  discard();
  // Beside the file it belongs to; beside a device or pipe it goes to the temporary folder.
  const std::string target = linkTarget(path);
  std::string folder = folderOf(target);
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    const char* tmp = std::getenv("TMPDIR");
    folder = tmp && *tmp ? tmp : "/tmp";
  }
  scratch_ = true;
  if (openTemp(path, folder, folder + "/" + baseOf(target), suffix, error)) return true;
  scratch_ = false;
  return false;
}

bool OutputFile::openTemp(const std::string& path, const std::string& folder, const std::string& target,
                          const std::string& suffix, std::string& error) {
  const std::string base = baseOf(target);
  removeStaleTemporaries(folder, base);
  std::string pattern = folder + "/" + tempStem(base, suffix) + "XXXXXX" + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) {
    error = cannotWrite(path, errno);
    return false;
  }
  flock(fd, LOCK_EX | LOCK_NB);  // ours while we live: no later run takes it for stale
  // A file that is replaced keeps its permissions (and its group, where we may set it), as with
  // cp; a new one, and a scratch file, gets those of the umask.
  struct stat old;
  if (!scratch_ && stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(fd, old.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID));
    if (old.st_gid != getegid() && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // not a member of that group: the file gets ours
    }
  } else {
    fchmod(fd, newFileMode());
  }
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

bool sameOutputFile(const std::string& linkA, const std::string& linkB) {
  const std::string a = linkTarget(linkA), b = linkTarget(linkB);  // a link to a name not there yet
  struct stat sa, sb;
  const bool hasA = stat(a.c_str(), &sa) == 0, hasB = stat(b.c_str(), &sb) == 0;
  if ((hasA && !S_ISREG(sa.st_mode)) || (hasB && !S_ISREG(sb.st_mode))) return false;
  if (hasA || hasB) return hasA && hasB && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (baseOf(a) != baseOf(b)) return false;
  const std::string fa = folderOf(a), fb = folderOf(b);
  if (stat(fa.c_str(), &sa) == 0 && stat(fb.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return fa == fb;
}
