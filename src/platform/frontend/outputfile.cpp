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
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/stop.h"

namespace {

OutputFile* unfinished = nullptr;  // head of the list of outputs not yet committed or discarded

constexpr int POLL_MS = 20;               // how often an open that waits for a reader looks for a stop
constexpr int TEMP_RANDOM = 6;            // the XXXXXX of a temporary name
constexpr time_t STALE_SECONDS = 10;      // a temporary this old and unlocked belongs to no run
constexpr int STALL_MS = 500;             // after a stop, a reader that takes nothing this long is stalled
constexpr char PLAIN_SUFFIX[] = ".part";  // the temporary of an output that needs no suffix of its own
constexpr int MAX_INHERITED = 1024;       // descriptors looked at when the program starts

// The descriptors open when the program started (before any window or file of ours): only
// those may be named as outputs. Unknown until noteInheritedDescriptors() runs: then any.
bool inheritedNoted = false;
bool inherited[MAX_INHERITED] = {};

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The descriptor a name stands for: /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N are
// the open descriptor itself, not the file behind it. -1 for any other name.
int descriptorNamed(const std::string& path) {
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.size() <= prefix.size() || path.size() > prefix.size() + 4 || path.compare(0, prefix.size(), prefix) != 0)
      continue;
    int fd = 0;
    for (size_t i = prefix.size(); i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9') return -1;
      fd = fd * 10 + (path[i] - '0');
    }
    return fd;
  }
  return -1;
}

// Where the bytes for a name go.
struct Resolved {
  std::string path;      // the name after every link
  int descriptor = -1;   // or an open descriptor of ours (a name that stands for one)
  bool refused = false;  // a link planted in a shared folder: not followed
};

// A link in a folder that is sticky and writable by everyone (as /tmp is) is followed only when
// the user or the folder's owner owns it, as the kernel's protected_symlinks rule has it for the
// links it follows: anyone may plant a link there, and the program follows links itself.
bool mayFollow(const std::string& link, const struct stat& st) {
  struct stat folder;
  if (stat(folderOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || st.st_uid == geteuid() || st.st_uid == folder.st_uid;
}

// A symbolic link is followed to the file it names, even one that does not exist yet, as cp and
// editors do, so that the link stays a link. Relative links count from the link's folder. A
// loop is left for open() to report.
Resolved resolve(const std::string& path) {
  Resolved r;
  r.path = path;
  for (int hops = 0; hops < 40; ++hops) {
    r.descriptor = descriptorNamed(r.path);
    if (r.descriptor >= 0) return r;
    struct stat st;
    if (lstat(r.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return r;
    if (!mayFollow(r.path, st)) {
      r.refused = true;
      return r;
    }
    char link[PATH_MAX];
    const ssize_t n = readlink(r.path.c_str(), link, sizeof link - 1);
    if (n <= 0) return r;
    const std::string to(link, static_cast<size_t>(n));
    r.path = to[0] == '/' ? to : folderOf(r.path) + "/" + to;
  }
  return r;
}

std::string refusedLink(const std::string& name) {
  return "afterglow: cannot write '" + name +
         "': a link another user owns in a shared folder (sticky and writable by all) is not followed";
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

// True when a process other than this one has the file open, or when that cannot be seen at all
// (no /proc). The processes whose descriptors Linux does not show us (other users') are passed
// over.
bool openElsewhere(const struct stat& file) {
  DIR* proc = opendir("/proc");
  if (!proc) return true;
  const std::string self = std::to_string(getpid());
  bool held = false;
  while (const dirent* p = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(p->d_name[0])) || self == p->d_name) continue;
    const std::string fds = std::string("/proc/") + p->d_name + "/fd";
    DIR* d = opendir(fds.c_str());
    if (!d) continue;
    while (const dirent* e = readdir(d)) {
      struct stat st;
      if (e->d_name[0] != '.' && stat((fds + "/" + e->d_name).c_str(), &st) == 0 && st.st_ino == file.st_ino &&
          st.st_dev == file.st_dev)
        held = true;
    }
    closedir(d);
    if (held) break;
  }
  closedir(proc);
  return held;
}

// Removes the temporaries that an earlier run writing the same output left behind when it was
// killed (SIGKILL leaves them): only names of exactly this temporary's pattern (its stem, six
// random characters, its suffix), only our own regular files with no other name, only those no
// run holds (every run keeps a lock on its temporaries), no process has open, and none younger
// than a few seconds (a run takes its lock just after creating the file).
void removeStaleTemporaries(const std::string& folder, const std::string& stem, const std::string& suffix) {
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  const time_t now = time(nullptr);
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != stem.size() + TEMP_RANDOM + suffix.size() || name.rfind(stem, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        !isTempRandom(name.substr(stem.size(), TEMP_RANDOM)))
      continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid() ||
        now - st.st_mtime < STALE_SECONDS)
      continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && held.st_ino == st.st_ino &&
        held.st_dev == st.st_dev && held.st_nlink == 1 && !openElsewhere(held))
      unlink(path.c_str());
    ::close(fd);
  }
  closedir(d);
}

// Opens a named pipe for writing, waiting for its reader as open() would, but giving up when the
// run is asked to stop (a signal): -1 with errno EINTR then. The descriptor is non-blocking.
int openPipe(const std::string& path) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return fd;         // left non-blocking: the writes wait with poll()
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

void noteInheritedDescriptors() {
  for (int fd = 0; fd < MAX_INHERITED; ++fd) inherited[fd] = fcntl(fd, F_GETFD) != -1;
  inheritedNoted = true;
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error, const std::string& suffix) {
  discard();
  struct stat st;
  if (!path.empty() && path.back() == '/') {
    error = cannotWrite(path, EISDIR);
    return false;
  }
  const Resolved to = resolve(path);
  if (to.refused) {
    error = refusedLink(path);
    return false;
  }
  if (to.descriptor >= 0) {  // written through a duplicate: its position and O_APPEND, never truncated
    const bool ours = to.descriptor < MAX_INHERITED && (!inheritedNoted || inherited[to.descriptor]);
    const int fd = ours ? fcntl(to.descriptor, F_DUPFD_CLOEXEC, 3) : -1;
    if (fd < 0) {
      error = cannotWrite(path, EBADF);
      return false;
    }
    take(fd, path, true);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    start_ = at > 0 ? at : 0;
    return true;
  }
  if (stat(to.path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = cannotWrite(path, EISDIR);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {  // a terminal, a pipe, a device: written as it is
      const int fd = S_ISFIFO(st.st_mode) ? openPipe(to.path) : ::open(to.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (fd < 0) {
        error = errno == EINTR ? "afterglow: cannot write '" + path + "': stopped while waiting for its reader"
                               : cannotWrite(path, errno);
        return false;
      }
      take(fd, path, false);
      return true;
    }
  }
  return openTemp(path, folderOf(to.path), to.path, suffix.empty() ? PLAIN_SUFFIX : suffix, error);
}

bool OutputFile::openScratch(const std::string& path, const std::string& suffix, std::string& error) {
  discard();
  // Beside the file it belongs to; beside a device, a pipe or a descriptor it goes to the
  // temporary folder.
  const Resolved to = resolve(path);
  if (to.refused) {
    error = refusedLink(path);
    return false;
  }
  std::string folder = folderOf(to.path);
  struct stat st;
  if (to.descriptor >= 0 || (stat(to.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) {
    const char* tmp = std::getenv("TMPDIR");
    folder = tmp && *tmp ? tmp : "/tmp";
  }
  scratch_ = true;
  if (openTemp(path, folder, folder + "/" + baseOf(to.path), suffix, error)) return true;
  scratch_ = false;
  return false;
}

bool OutputFile::openTemp(const std::string& path, const std::string& folder, const std::string& target,
                          const std::string& suffix, std::string& error) {
  const std::string stem = tempStem(baseOf(target), suffix);
  removeStaleTemporaries(folder, stem, suffix);
  std::string pattern = folder + "/" + stem + "XXXXXX" + suffix;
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

void OutputFile::adopt(int fd, const std::string& name) { take(fd, name, false); }

void OutputFile::take(int fd, const std::string& name, bool shared) {
  discard();
  failure_.clear();
  fd_ = fd;
  name_ = name;
  shared_ = shared;
  struct stat st;
  waits_ = fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode);
  if (waits_ && !shared) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void OutputFile::fail(const std::string& message) {
  if (failure_.empty()) failure_ = message;
}

namespace {

long long nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

// A pipe, a terminal or a socket is written when poll() says it takes bytes, so that a stop
// request is seen while a reader is slow: after a stop, a reader that takes nothing for
// STALL_MS is stalled, and the write gives way. A descriptor shared with other programs (our
// standard output) stays blocking and gets at most PIPE_BUF bytes a write, which then never
// blocks; our own pipes are non-blocking.
bool OutputFile::write(const void* data, size_t bytes) {
  if (fd_ < 0 || failed()) return false;
  const char* p = static_cast<const char*>(data);
  long long progress = waits_ ? nowMs() : 0;  // when the reader last took bytes
  bool stopSeen = false;
  while (bytes > 0) {
    if (waits_) {
      pollfd ready = {fd_, POLLOUT, 0};
      const int r = poll(&ready, 1, POLL_MS);
      if (r <= 0) {
        if (r < 0 && errno != EINTR) {
          fail(cannotWrite(name_, errno));
          return false;
        }
        if (!stopRequested()) continue;
        if (!stopSeen) progress = nowMs();  // the reader gets STALL_MS from the stop on
        stopSeen = true;
        if (nowMs() - progress >= STALL_MS) {
          gaveWay_ = true;
          fail("afterglow: stopped while '" + name_ +
               "' waited for its reader, which took nothing; the outputs are "
               "removed");
          return false;
        }
        continue;
      }
    }
    const ssize_t n = ::write(fd_, p, shared_ && waits_ && bytes > PIPE_BUF ? PIPE_BUF : bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      fail(cannotWrite(name_, n < 0 ? errno : ENOSPC));
      return false;
    }
    p += n;
    bytes -= static_cast<size_t>(n);
    if (waits_) progress = nowMs();
  }
  return true;
}

// A descriptor opened for appending cannot seek back: pwrite() would append.
bool OutputFile::seekable() const {
  return fd_ >= 0 && !waits_ && lseek(fd_, 0, SEEK_CUR) >= 0 && !(fcntl(fd_, F_GETFL) & O_APPEND);
}

bool OutputFile::writeAt(long offset, const void* data, size_t bytes) {
  if (fd_ < 0 || failed() || !seekable()) return false;
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t n = pwrite(fd_, p, bytes, start_ + offset);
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

// The temporary is renamed while it is still open and locked, so that no other run's clean-up
// can take it for stale in between.
bool OutputFile::commit(std::string& error) {
  bool ok = !failed();
  if (ok && !temp_.empty() && !scratch_) {
    if (std::rename(temp_.c_str(), target_.c_str()) == 0) temp_ = target_;  // removed if the close fails
    else fail(cannotWrite(name_, errno));
  }
  ok = close() && ok;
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
  shared_ = waits_ = gaveWay_ = false;
  start_ = 0;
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
  const Resolved ra = resolve(linkA), rb = resolve(linkB);  // a link to a name not there yet
  if (ra.descriptor >= 0 && ra.descriptor == rb.descriptor) return true;
  const std::string &a = ra.path, &b = rb.path;
  struct stat sa, sb;
  const bool hasA = ra.descriptor >= 0 ? fstat(ra.descriptor, &sa) == 0 : stat(a.c_str(), &sa) == 0;
  const bool hasB = rb.descriptor >= 0 ? fstat(rb.descriptor, &sb) == 0 : stat(b.c_str(), &sb) == 0;
  if ((hasA && !S_ISREG(sa.st_mode)) || (hasB && !S_ISREG(sb.st_mode))) return false;
  if (hasA || hasB) return hasA && hasB && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (ra.descriptor >= 0 || rb.descriptor >= 0 || baseOf(a) != baseOf(b)) return false;
  const std::string fa = folderOf(a), fb = folderOf(b);
  if (stat(fa.c_str(), &sa) == 0 && stat(fb.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return fa == fb;
}
