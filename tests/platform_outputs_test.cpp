// The program's outputs as a user meets them: bad paths fail at once with the reason, failed
// writes end the run with status 1 and leave nothing, signals end a headless run with every
// output complete, the user's other files are never touched, and closed standard descriptors
// are made safe. Each test works in a folder of its own and runs the built program.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

class Outputs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::TempDir() + "outputs_" + std::to_string(getpid()) + "_" +
          testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  std::string at(const std::string& name) const { return dir + "/" + name; }

  // The program run from the test's folder: exit status and stderr. env: variables as for env(1);
  // shell: redirections added to the command line.
  struct Run {
    int status;
    std::string err;
  };
  Run run(const std::string& args, const std::string& env = "", const std::string& shell = "") const {
    const std::string err = dir + "/../" + errName();
    // A run that hangs is killed after a minute (status 137) rather than holding up the tests.
    const std::string command = "cd '" + dir + "' && timeout -s KILL 60 env " + env + " " + AFTERGLOW_BINARY + " " +
                                args + " >/dev/null 2>'" + err + "' " + shell;
    const int raw = std::system(command.c_str());
    const Run r = {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(err)};
    std::remove(err.c_str());
    return r;
  }
  std::string errName() const { return "outputs_" + std::to_string(getpid()) + "_stderr.txt"; }

  // Every name in the folder, hidden ones included.
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") out.push_back(n);
      }
      closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  static std::string read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

  std::string dir;
};

int lineCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST_F(Outputs, BadPathsFailBeforeTheShowWithOneLineNamingTheFileAndTheReason) {
  mkdir(at("folder").c_str(), 0755);
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--wav missing/w.wav", "'missing/w.wav': No such file or directory"},
      {"--wav folder", "'folder': Is a directory"},
      {"--wav /dev/full", "'/dev/full': No space left on device"},
      {"--trace folder/", "'folder/': Is a directory"},
      {"--record missing/v.y4m", "'missing/v.y4m': No such file or directory"},
      {"--record v.mp4 --wav missing/w.wav", "'missing/w.wav'"},
      {"--screenshot 3:missing/a.png", "'missing/a.png': No such file or directory"},
  };
  for (const auto& c : cases) {
    const Run r = run(std::string("--headless --trace t.txt ") + c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(lineCount(r.err), 1) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(files(), std::vector<std::string>{"folder"}) << c.args << ": nothing is left behind";
  }
  // In a window the show would take its 145 s first: the sound line would show that it started.
  for (const char* args : {"--screenshot 9:missing/a.png", "--record missing/v.y4m"}) {
    const Run r = run(std::string("--no-sound ") + args, "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("no sound"), std::string::npos) << args << ": the show started: " << r.err;
  }
}

TEST_F(Outputs, AFailedWriteEndsTheRunWithStatus1AndLeavesNothing) {
  symlink("/dev/full", at("full.png").c_str());
  mkfifo(at("pipe.y4m").c_str(), 0600);
  // A reader that takes the header and a little more, then goes away: the next write breaks the pipe.
  std::thread reader([this] {
    const int fd = ::open(at("pipe.y4m").c_str(), O_RDONLY);
    char buf[4096];
    ::read(fd, buf, sizeof buf);
    ::close(fd);
  });
  const Run piped = run("--headless --trace t.txt --record pipe.y4m");
  reader.join();
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(lineCount(piped.err), 1) << piped.err;
  EXPECT_NE(piped.err.find("'pipe.y4m': Broken pipe"), std::string::npos) << piped.err;

  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--headless --trace /dev/full --wav w.wav", "'/dev/full': No space left on device"},
      {"--headless --trace t.txt --screenshot 50:full.png", "'full.png': No space left on device"},
  };
  for (const auto& c : cases) {
    const Run r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(lineCount(r.err), 1) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
  EXPECT_EQ(files(), (std::vector<std::string>{"full.png", "pipe.y4m"})) << "a failed run leaves none of its outputs";
}

TEST_F(Outputs, TwoOutputsNamingTheSameFileAreABadCommandLine) {
  const std::string folder = dir.substr(dir.rfind('/') + 1);
  symlink("later.txt", at("link.txt").c_str());  // a link to a file not there yet
  for (const std::string& args :
       {std::string("--trace t.txt --wav ./t.txt"), std::string("--trace link.txt --wav later.txt"),
        std::string("--screenshot 3:a.png --screenshot 5:a.png"), "--record v.y4m --trace ../" + folder + "/v.y4m"}) {
    const Run r = run("--headless --frames 3 " + args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("the same file"), std::string::npos) << r.err;
  }
  EXPECT_EQ(run("--headless --frames 3 --trace /dev/null --wav /dev/null").status, 0) << "devices may be shared";
}

// The program in a process group of its own, as a terminal would start it: headless, or in a
// window on SDL's dummy driver. Its stderr goes to `err` when one is named.
pid_t startInGroup(const std::string& dir, const std::vector<std::string>& args, bool headless = true,
                   const std::string& err = "") {
  std::vector<std::string> all = {AFTERGLOW_BINARY};
  if (headless) all.push_back("--headless");
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy"};
  for (char** e = environ; *e; ++e) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
  if (!err.empty()) posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], &files, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

int waitStatus(pid_t pid) {
  int raw = 0;
  waitpid(pid, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The exit status, or -2 when the program is still running after 20 s (it is then killed): a
// hang shows as a failure rather than as a test that never ends.
int waitStatusOrHang(pid_t pid) {
  for (int i = 0; i < 2000; ++i) {
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid) return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(-pid, SIGKILL);
  waitStatus(pid);
  return -2;
}

// Waits until the run has written at least `bytes` to the temporary file of output `name`.
void waitForOutput(const std::string& dir, const std::string& name, off_t bytes) {
  for (int i = 0; i < 3000; ++i) {
    if (DIR* d = opendir(dir.c_str())) {
      off_t most = 0;
      while (dirent* e = readdir(d)) {
        struct stat st;
        if (std::string(e->d_name).rfind("." + name + ".", 0) == 0 && stat((dir + "/" + e->d_name).c_str(), &st) == 0)
          most = std::max(most, st.st_size);
      }
      closedir(d);
      if (most >= bytes) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

TEST_F(Outputs, SignalsEndAHeadlessRunWithEveryOutputComplete) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t pid = startInGroup(dir, {"--trace", "t.txt", "--wav", "w.wav", "--record", "v.y4m"});
    ASSERT_GT(pid, 0);
    waitForOutput(dir, "t.txt", 20 * 30);  // some frames into the show
    kill(-pid, sig);                       // the whole group, as a terminal's Ctrl+C or hang-up
    EXPECT_EQ(waitStatus(pid), 0) << "signal " << sig << " ends the run as START does";
    EXPECT_EQ(files(), (std::vector<std::string>{"t.txt", "v.y4m", "w.wav"})) << "signal " << sig;

    const std::string trace = read(at("t.txt"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n') << "the trace's last line is whole";
    const int frames = lineCount(trace);
    long last = 0;
    std::sscanf(trace.c_str() + trace.rfind('\n', trace.size() - 2) + 1, "%ld", &last);
    EXPECT_EQ(last, frames);
    const std::string wav = read(at("w.wav"));
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(le32(wav, 40), wav.size() - 44) << "the WAV header counts every sample";
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_GT(le32(wav, 40), 0u);
    const std::string video = read(at("v.y4m"));
    const size_t y4mHeader = video.find('\n') + 1, y4mFrame = 6 + 3 * 320 * 240;
    EXPECT_EQ(video.size(), y4mHeader + frames * y4mFrame) << "one whole video frame per trace line";
    std::system(("rm -f '" + dir + "'/*").c_str());
  }
}

TEST_F(Outputs, SigpipeIsIgnored) {
  const pid_t pid = startInGroup(dir, {"--frames", "200", "--trace", "t.txt"});
  waitForOutput(dir, "t.txt", 20 * 30);
  kill(pid, SIGPIPE);
  EXPECT_EQ(waitStatus(pid), 0);
  EXPECT_EQ(lineCount(read(at("t.txt"))), 200);
}

TEST_F(Outputs, ARecordingStoppedByCtrlCIsCompleteAndTheUsersOtherFilesAreUntouched) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  // Names the intermediates once had.
  write(at("my.video.mp4"), "the user's");
  write(at("my.mp4.sound.wav"), "the user's");
  const pid_t pid = startInGroup(dir, {"--trace", "t.txt", "--record", "my.mp4"});
  waitForOutput(dir, "t.txt", 20 * 30);
  kill(-pid, SIGINT);
  EXPECT_EQ(waitStatus(pid), 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"my.mp4", "my.mp4.sound.wav", "my.video.mp4", "t.txt"}));
  EXPECT_EQ(read(at("my.video.mp4")), "the user's");
  EXPECT_EQ(read(at("my.mp4.sound.wav")), "the user's");
  const std::string probe =
      "ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + at("my.mp4") + "' > '" + at("probe.txt") + "'";
  ASSERT_EQ(std::system(probe.c_str()), 0);
  EXPECT_EQ(read(at("probe.txt")), "video\naudio\n");
}

// A run that ends before a screenshot's frame (too few --frames, a signal) keeps every output
// that is whole, names the screenshot it could not take in one line and exits with status 3.
TEST_F(Outputs, AnEarlyStopKeepsTheWholeOutputsAndNamesTheMissedScreenshot) {
  const Run r =
      run("--headless --frames 5 --trace t.txt --wav w.wav --record v.y4m --screenshot 3:a.png "
          "--screenshot 6:b.png --screenshot 9:c.png");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(lineCount(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("no screenshots of frames 6, 9"), std::string::npos) << r.err;
  EXPECT_EQ(files(), (std::vector<std::string>{"a.png", "t.txt", "v.y4m", "w.wav"}));
  EXPECT_EQ(lineCount(read(at("t.txt"))), 5);
  std::system(("rm -f '" + dir + "'/*").c_str());

  const std::string err = dir + "/../" + errName();
  const pid_t pid =
      startInGroup(dir, {"--trace", "t.txt", "--wav", "w.wav", "--screenshot", "5000:late.png"}, true, err);
  waitForOutput(dir, "t.txt", 20 * 30);
  kill(-pid, SIGINT);
  EXPECT_EQ(waitStatusOrHang(pid), 3);
  const std::string said = read(err);
  std::remove(err.c_str());
  EXPECT_EQ(lineCount(said), 1) << said;
  EXPECT_NE(said.find("no screenshot of frame 5000"), std::string::npos) << said;
  EXPECT_EQ(files(), (std::vector<std::string>{"t.txt", "w.wav"}));
  const std::string wav = read(at("w.wav"));
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(le32(wav, 40), wav.size() - 44) << "the WAV is complete";
}

// A named pipe that nobody reads: the open waits for a reader, as writing to a pipe does, but a
// signal ends the wait with one line and status 1. A long --pause gives way to a signal too.
TEST_F(Outputs, SignalsEndEveryWait) {
  mkfifo(at("pipe.txt").c_str(), 0600);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t pid = startInGroup(dir, {"--trace", "pipe.txt", "--wav", "w.wav"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(-pid, sig);
    EXPECT_EQ(waitStatusOrHang(pid), 1) << "signal " << sig;
    EXPECT_EQ(files(), std::vector<std::string>{"pipe.txt"}) << "signal " << sig;
  }
  const pid_t pid = startInGroup(dir, {"--trace", "t.txt", "--pause", "3:100000000"});
  waitForOutput(dir, "t.txt", 3 * 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(-pid, SIGINT);
  EXPECT_EQ(waitStatusOrHang(pid), 0);
  const std::string trace = read(at("t.txt"));
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), '\n');
}

// In a window, a closed terminal (SIGHUP) or kill ends the show as START does, and the outputs are
// complete: no hidden temporaries are left behind.
TEST_F(Outputs, SignalsEndAWindowedRunWithItsOutputsComplete) {
  for (int sig : {SIGHUP, SIGTERM}) {
    const pid_t pid = startInGroup(dir, {"--no-sound", "--trace", "t.txt"}, false);
    waitForOutput(dir, "t.txt", 5 * 20);
    kill(-pid, sig);
    EXPECT_EQ(waitStatusOrHang(pid), 0) << "signal " << sig;
    EXPECT_EQ(files(), std::vector<std::string>{"t.txt"}) << "signal " << sig;
    const std::string trace = read(at("t.txt"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n');
  }
}

// A replaced file keeps its permissions; a symbolic link, even one to a file not there yet, is
// written through and stays a link. A file with a second hard link is replaced under this name
// only (renamed into place whole, never rewritten in place): the other name keeps the old bytes.
TEST_F(Outputs, ReplacedFilesKeepTheirModeAndLinksAreWrittenThrough) {
  for (mode_t mode : {0600, 0444, 0640}) {
    write(at("t.txt"), "old");
    chmod(at("t.txt").c_str(), mode);
    ASSERT_EQ(run("--headless --frames 3 --trace t.txt").status, 0);
    struct stat st;
    ASSERT_EQ(stat(at("t.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(lineCount(read(at("t.txt"))), 3);
    std::remove(at("t.txt").c_str());
  }
  write(at("real.txt"), "old");
  symlink("real.txt", at("link.txt").c_str());
  symlink("later.txt", at("dangling.txt").c_str());
  write(at("one.png"), "old");
  link(at("one.png").c_str(), at("two.png").c_str());
  ASSERT_EQ(run("--headless --frames 3 --trace link.txt --wav dangling.txt --screenshot 2:one.png").status, 0);
  EXPECT_EQ(files(),
            (std::vector<std::string>{"dangling.txt", "later.txt", "link.txt", "one.png", "real.txt", "two.png"}));
  char to[64] = {};
  EXPECT_GT(readlink(at("link.txt").c_str(), to, sizeof to - 1), 0) << "still a link";
  EXPECT_EQ(lineCount(read(at("real.txt"))), 3);
  EXPECT_GT(readlink(at("dangling.txt").c_str(), to, sizeof to - 1), 0) << "still a link";
  EXPECT_EQ(read(at("later.txt")).substr(0, 4), "RIFF");
  EXPECT_EQ(read(at("one.png")).substr(1, 3), "PNG");
  EXPECT_EQ(read(at("two.png")), "old");
}

// File names up to the longest a folder allows (255 bytes) work: the temporary name is shortened
// to fit.
TEST_F(Outputs, LongFileNamesWork) {
  for (size_t length : {244, 250, 255}) {
    const std::string name = std::string(length - 4, 'n') + ".txt";
    const Run r = run("--headless --frames 3 --trace " + name);
    EXPECT_EQ(r.status, 0) << length << ": " << r.err;
    EXPECT_EQ(files(), std::vector<std::string>{name}) << length;
    std::remove(at(name).c_str());
  }
}

// SIGKILL leaves a run's temporaries behind; the next run writing the same name removes those:
// names of its own pattern only, and only when no running program holds them and they are not
// brand new.
TEST_F(Outputs, ALaterRunRemovesTheStaleTemporariesOfItsOutputs) {
  const pid_t killed = startInGroup(dir, {"--trace", "t.txt", "--wav", "w.wav"});
  waitForOutput(dir, "t.txt", 20 * 30);
  kill(-killed, SIGKILL);
  waitStatus(killed);
  std::vector<std::string> left = files();
  ASSERT_EQ(left.size(), 2u) << "SIGKILL left nothing behind to clean";
  const std::string kept[] = {".t.txt.AbC12.txt",  ".t.txt.AbC1234", ".t.txt.bak",        "t.txt.AbC123",
                              ".w.wav.AbC123.bak", ".u.txt.AbC123",  ".young.png.AbC123", ".held.png.AbC123"};
  for (const std::string& k : kept) write(at(k), "the user's");
  const struct timespec old[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
  for (const std::string& f : files()) {
    if (f != ".young.png.AbC123") utimensat(AT_FDCWD, at(f).c_str(), old, 0);
  }
  const int held = ::open(at(".held.png.AbC123").c_str(), O_RDONLY);
  flock(held, LOCK_EX);  // a run still writing it
  ASSERT_EQ(
      run("--headless --frames 3 --trace t.txt --wav w.wav --screenshot 2:young.png --screenshot 3:held.png").status,
      0);
  ::close(held);
  std::vector<std::string> want(std::begin(kept), std::end(kept));
  for (const char* made : {"held.png", "t.txt", "w.wav", "young.png"}) want.push_back(made);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(files(), want);
}

// ffmpeg failing at the start ends the run at once (it once waited for ffmpeg forever). A
// recording that ffmpeg ends with status 0 but cut short, as when the disk fills while it writes
// the file's end, is read back, reported and removed. A --wav that is not a file (/dev/null)
// still gives the recording its sound.
TEST_F(Outputs, RecordingsAreCheckedBeforeTheyAreKept) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no ffmpeg";
  const Run full = run("--headless --trace t.txt --record v.mp4 --wav /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("'/dev/full': No space left on device"), std::string::npos) << full.err;
  EXPECT_TRUE(files().empty());

  mkdir(at("bin").c_str(), 0755);
  write(at("bin/ffmpeg"),
        "#!/bin/sh\n"
        "# the real ffmpeg, then its file cut short, and status 0\n"
        "PATH=${PATH#*:} ffmpeg \"$@\" || exit\n"
        "for last; do :; done\n"
        "truncate -s 3000 \"$last\"\n");
  chmod(at("bin/ffmpeg").c_str(), 0755);
  for (const char* name : {"v.webm", "v.mkv", "v.mp4"}) {
    const Run r =
        run(std::string("--headless --frames 40 --trace t.txt --record ") + name, "PATH=" + at("bin") + ":$PATH");
    EXPECT_EQ(r.status, 1) << name;
    const size_t last = r.err.rfind("afterglow: ");
    ASSERT_NE(last, std::string::npos) << name << ": " << r.err;
    EXPECT_NE(r.err.find(name, last), std::string::npos) << r.err;
    EXPECT_EQ(files(), std::vector<std::string>{"bin"}) << name;
  }

  const Run nul = run("--headless --frames 40 --record v.mp4 --wav /dev/null");
  EXPECT_EQ(nul.status, 0) << nul.err;
  const std::string probe =
      "ffprobe -v error -count_packets -show_entries stream=codec_type,nb_read_packets -of csv=p=0 '" + at("v.mp4") +
      "' > '" + at("probe.txt") + "'";
  ASSERT_EQ(std::system(probe.c_str()), 0);
  EXPECT_EQ(read(at("probe.txt")).substr(0, 15), "video,40\naudio,");
}

// Matroska and WebM say which track a player takes first: both are flagged as the default.
TEST_F(Outputs, MatroskaRecordingsFlagTheirTracksAsDefault) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no ffmpeg";
  for (const char* name : {"v.mkv", "v.webm"}) {
    ASSERT_EQ(run(std::string("--headless --frames 10 --record ") + name).status, 0) << name;
    const std::string probe =
        "ffprobe -v error -show_entries stream=codec_type:stream_disposition=default -of csv=p=0 '" + at(name) +
        "' > '" + at("probe.txt") + "'";
    ASSERT_EQ(std::system(probe.c_str()), 0);
    EXPECT_EQ(read(at("probe.txt")), "video,1\naudio,1\n") << name;
  }
}

TEST_F(Outputs, FfmpegMissingFromPathIsSaidSo) {
  const Run r = run("--headless --record v.mp4", "PATH=/nonexistent");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not on PATH"), std::string::npos) << r.err;
  EXPECT_TRUE(files().empty());
}

// With a standard descriptor closed, the first file opened would take its number and receive
// what was meant for stderr (in a window, the X connection did, and the program hung).
TEST_F(Outputs, ClosedStandardDescriptorsReceiveNothingOfOurs) {
  for (const char* closed : {"2>&-", "0<&- 1>&- 2>&-"}) {
    const Run r = run("--no-sound --frames 5 --trace t.txt", "SDL_VIDEODRIVER=dummy", closed);
    EXPECT_EQ(r.status, 0) << closed;
    const std::string trace = read(at("t.txt"));
    EXPECT_EQ(lineCount(trace), 5) << closed << ":\n" << trace;
    EXPECT_EQ(trace.find("afterglow"), std::string::npos) << closed << ": a message went into the trace";
  }
}

}  // namespace
