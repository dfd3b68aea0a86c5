#include "platform/frontend/ffmpeg.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

bool startFfmpeg(const std::vector<std::string>& args, bool pipeInput, const std::string& record, FfmpegRun& run,
                 std::string& error) {
  std::vector<std::string> all = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"};
  all.insert(all.end(), args.begin(), args.end());
  if (pipeInput) all.erase(all.begin() + 1);  // its stdin is the pipe, not the terminal
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  if (pipeInput && pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = "afterglow: cannot start ffmpeg for '" + record + "': " + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (pipeInput) posix_spawn_file_actions_adddup2(&files, pipeFds[0], 0);
  else posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // we ignore it; ffmpeg should not inherit that
  posix_spawnattr_setsigdefault(&attr, &defaults);
  const int status = posix_spawnp(&run.pid, "ffmpeg", &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  if (pipeInput) close(pipeFds[0]);
  if (status != 0) {
    if (pipeInput) close(pipeFds[1]);
    run.pid = -1;
    error = status == ENOENT
                ? "afterglow: --record " + record + " needs ffmpeg, which is not on PATH (a .y4m file needs nothing)"
                : "afterglow: cannot start ffmpeg for '" + record + "': " + std::strerror(status);
    return false;
  }
  run.input = pipeInput ? pipeFds[1] : -1;
  return true;
}

bool waitFfmpeg(FfmpegRun& run) {
  if (run.input >= 0) close(run.input);
  run.input = -1;
  if (run.pid < 0) return false;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(run.pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  run.pid = -1;
  return r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
