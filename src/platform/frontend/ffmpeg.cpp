#include "platform/frontend/ffmpeg.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/frontend/process.h"

extern char** environ;

namespace {

constexpr int POLL_MS = 10;  // how often a wait looks for a stop signal
// The least a recording can be without ffprobe to say otherwise: the encoder's header (x264's
// settings alone take some 700 bytes) and a few bytes a frame (an unchanged frame still has its
// slice header and the container's index entry).
constexpr off_t LEAST_HEADER_BYTES = 1024;
constexpr off_t LEAST_FRAME_BYTES = 8;

// Starts `program` in a process group of its own, stdin from a new pipe (its write end in
// `input`) or /dev/null, stdout into a new pipe (its read end in `output`) when asked; stderr
// stays ours, or /dev/null when quiet. posix_spawnp's error, or 0.
int spawnTool(std::vector<std::string> all, int* input, int* output, bool quiet, pid_t& pid) {
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if ((input && pipe2(in, O_CLOEXEC) != 0) || (output && pipe2(out, O_CLOEXEC) != 0)) {
    const int e = errno;
    for (int fd : {in[0], in[1], out[0], out[1]})
      if (fd >= 0) close(fd);
    return e;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (input) posix_spawn_file_actions_adddup2(&files, in[0], 0);
  else posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  if (output) posix_spawn_file_actions_adddup2(&files, out[1], 1);
  if (quiet) posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // we ignore it; the tool should not inherit that
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A stop signal sent to our process group (Ctrl+C) while the tool is being started, before it
  // has a group of its own, must not end it: the stop signals are blocked meanwhile, here and for
  // the tool's whole life (we end it ourselves when we must); ours come once it is started.
  sigset_t stops, before;
  sigemptyset(&stops);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, s);
  posix_spawnattr_setsigmask(&attr, &stops);
  pthread_sigmask(SIG_BLOCK, &stops, &before);
  const int status = posix_spawnp(&pid, all[0].c_str(), &files, &attr, argv.data(), environ);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  for (int fd : {in[0], out[1]})
    if (fd >= 0) close(fd);
  if (status != 0) {
    for (int fd : {in[1], out[0]})
      if (fd >= 0) close(fd);
    pid = -1;
    return status;
  }
  if (input) *input = in[1];
  if (output) *output = out[0];
  return 0;
}

// Waits for the process, looking every few milliseconds for a stop signal that came after the
// wait began; one ends the process at once. True when it ended with status 0.
bool waitInterruptibly(pid_t pid) {
  const long signalsBefore = stopSignalsReceived();
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return false;
    if (stopSignalsReceived() != signalsBefore) {
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    if (r == 0) poll(nullptr, 0, POLL_MS);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool startFfmpeg(const std::vector<std::string>& args, bool pipeInput, const std::string& record, FfmpegRun& run,
                 std::string& error) {
  // -xerror: a failed write ends ffmpeg with an error status (into a device it otherwise may not).
  std::vector<std::string> all = {"ffmpeg", "-nostdin", "-loglevel", "error", "-xerror", "-y"};
  all.insert(all.end(), args.begin(), args.end());
  if (pipeInput) all.erase(all.begin() + 1);  // its stdin is the pipe, not the terminal
  const int status = spawnTool(all, pipeInput ? &run.input : nullptr, nullptr, false, run.pid);
  if (status == 0) return true;
  error = status == ENOENT
              ? "afterglow: --record " + record + " needs ffmpeg, which is not on PATH (a .y4m file needs nothing)"
              : "afterglow: cannot start ffmpeg for '" + record + "': " + std::strerror(status);
  return false;
}

bool waitFfmpeg(FfmpegRun& run) {
  if (run.input >= 0) close(run.input);
  run.input = -1;
  if (run.pid < 0) return false;
  const bool ok = waitInterruptibly(run.pid);
  run.pid = -1;
  return ok;
}

void killFfmpeg(FfmpegRun& run) {
  if (run.pid >= 0) {
    kill(run.pid, SIGKILL);
    int status = 0;
    while (waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  run.pid = -1;
  if (run.input >= 0) close(run.input);
  run.input = -1;
}

ProbeResult probeRecording(const std::string& path, RecordingContents& found) {
  found = {};
  // One line a stream: "video,FRAMES" and "audio,PACKETS", from the packets of the whole file.
  int output = -1;
  pid_t pid = -1;
  const int status = spawnTool({"ffprobe", "-v", "error", "-count_packets", "-show_entries",
                                "stream=codec_type,nb_read_packets", "-of", "csv=p=0", path},
                               nullptr, &output, true, pid);
  if (status == ENOENT) {
    found.why = "no ffprobe on PATH";
    return PROBE_MISSING;
  }
  if (status != 0) {
    found.why = std::string("cannot start ffprobe: ") + std::strerror(status);
    return PROBE_CANNOT_START;
  }
  std::string text;
  const long signalsBefore = stopSignalsReceived();
  for (;;) {
    pollfd p = {output, POLLIN, 0};
    if (poll(&p, 1, POLL_MS * 10) < 0 && errno != EINTR) break;
    if (stopSignalsReceived() != signalsBefore) break;  // the wait below ends ffprobe
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    char buf[256];
    const ssize_t n = read(output, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(output);
  if (stopSignalsReceived() != signalsBefore) kill(pid, SIGKILL);
  const bool ended = waitInterruptibly(pid);
  if (stopSignalsReceived() != signalsBefore) return PROBE_STOPPED;
  if (!ended) return PROBE_UNREADABLE;
  std::istringstream lines(text);
  bool video = false;
  for (std::string line; std::getline(lines, line);) {
    const size_t comma = line.find(',');
    const std::string type = line.substr(0, comma);
    if (type == "audio") found.sound = true;
    if (type != "video" || video || comma == std::string::npos) continue;
    video = true;
    found.videoFrames = std::strtol(line.c_str() + comma + 1, nullptr, 10);
  }
  return video ? PROBE_READ : PROBE_UNREADABLE;
}

bool plausibleRecording(const std::string& path, const RecordFormat& format, long frames) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const std::string magic = format.magic;
  std::string head(format.magicAt + magic.size(), '\0');
  const bool whole = pread(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size());
  const off_t size = lseek(fd, 0, SEEK_END);
  close(fd);
  return whole && head.compare(format.magicAt, magic.size(), magic) == 0 &&
         size >= LEAST_HEADER_BYTES + frames * LEAST_FRAME_BYTES;
}
