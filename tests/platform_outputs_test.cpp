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

  // A shell script run in the test's folder, the program as "$A": its exit status.
  int shell(const std::string& script) const {
    const std::string file = dir + "/../outputs_" + std::to_string(getpid()) + "_script.sh";
    write(file, script);
    const int raw =
        std::system(("cd '" + dir + "' && A=" AFTERGLOW_BINARY " timeout -s KILL 60 sh '" + file + "'").c_str());
    std::remove(file.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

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
  // --sync-report has nothing to say then.
  for (const char* args : {"--screenshot 9:missing/a.png", "--record missing/v.y4m"}) {
    const Run r = run(std::string("--no-sound --sync-report ") + args, "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("no sound"), std::string::npos) << args << ": the show started: " << r.err;
    EXPECT_EQ(r.err.find("pictures came"), std::string::npos) << args << ": a report of no run: " << r.err;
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
                   const std::string& err = "", const std::vector<std::string>& extraEnv = {}) {
  std::vector<std::string> all = {AFTERGLOW_BINARY};
  if (headless) all.push_back("--headless");
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = extraEnv;  // first: they win over the inherited ones
  env.push_back("SDL_VIDEODRIVER=dummy");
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

// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N are the descriptor itself: written
// through a duplicate of it, with its position and O_APPEND, never truncated or replaced (the
// file behind it once was, and a pipe behind it failed).
TEST_F(Outputs, StandardOutputIsWrittenAsTheDescriptorItIs) {
  const std::string two = "1 0 0 0 561cc8c8b90db37f\n2 0 0 0 1f6c27be44c26cff\n";
  const struct {
    const char* script;
    const char* file;
    std::string holds;
  } cases[] = {
      {"echo log > out.txt; \"$A\" --headless --frames 2 --trace /dev/stdout >> out.txt", "out.txt", "log\n" + two},
      {"{ echo header; \"$A\" --headless --frames 2 --trace /dev/stdout; echo footer; } > out.txt", "out.txt",
       "header\n" + two + "footer\n"},
      {"\"$A\" --headless --frames 2 --trace /dev/stdout | cat > out.txt", "out.txt", two},
      {"\"$A\" --headless --frames 2 --trace /dev/fd/3 3>&1 | cat > out.txt", "out.txt", two},
      {"\"$A\" --headless --frames 2 --trace /proc/self/fd/1 | cat > out.txt", "out.txt", two},
      {"\"$A\" --headless --frames 2 --trace /dev/stderr 2>&1 >/dev/null | cat > out.txt", "out.txt", two},
      {"exec > gone.txt; rm gone.txt; \"$A\" --headless --frames 2 --trace /dev/stdout", nullptr, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell(std::string("set -e; ") + c.script), 0) << c.script;
    if (c.file) {
      EXPECT_EQ(read(at(c.file)), c.holds) << c.script;
    }
    EXPECT_EQ(files(), c.file ? std::vector<std::string>{c.file} : std::vector<std::string>{}) << c.script;
    std::remove(at("out.txt").c_str());
  }
  // A WAV behind other bytes: its header is completed where the WAV began.
  ASSERT_EQ(shell("{ echo hi; \"$A\" --headless --frames 60 --wav /dev/stdout; } > out.wav"), 0);
  const std::string wav = read(at("out.wav"));
  ASSERT_GE(wav.size(), 3u + 44u);
  EXPECT_EQ(wav.substr(0, 7), "hi\nRIFF");
  EXPECT_EQ(le32(wav, 3 + 40), wav.size() - 3 - 44);
  EXPECT_GT(le32(wav, 3 + 40), 0u);
  // Piped, the WAV says it is streamed.
  ASSERT_EQ(shell("\"$A\" --headless --frames 60 --wav /dev/stdout | cat > piped.wav"), 0);
  EXPECT_EQ(read(at("piped.wav")).substr(0, 4), "RIFF");
}

// A folder that is sticky and writable by all (as /tmp is) lets anyone plant a link there: a link
// that another user owns is not followed, as the kernel's protected_symlinks rule has it; the
// user's own links, and other users' links elsewhere, are.
TEST_F(Outputs, LinksPlantedByOthersInSharedFoldersAreNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "planting a link owned by another user needs root";
  const uid_t other = 65534;
  mkdir(at("shared").c_str(), 0755);
  chmod(at("shared").c_str(), 01777);
  mkdir(at("own").c_str(), 0755);
  mkdir(at("victim").c_str(), 0700);
  write(at("victim/important.txt"), "important");
  chmod(at("victim/important.txt").c_str(), 0600);
  for (const char* link : {"shared/t.txt", "shared/new.txt", "own/t.txt"}) {
    symlink(std::string(link) == "shared/new.txt" ? "../victim/new.txt" : "../victim/important.txt", at(link).c_str());
    lchown(at(link).c_str(), other, other);
  }
  for (const char* args :
       {"--trace shared/t.txt", "--wav shared/new.txt", "--record shared/t.txt.y4m --trace shared/t.txt"}) {
    const Run r = run(std::string("--headless --frames 3 ") + args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(lineCount(r.err), 1) << args << ": " << r.err;
    EXPECT_NE(r.err.find("not followed"), std::string::npos) << args << ": " << r.err;
  }
  EXPECT_EQ(read(at("victim/important.txt")), "important");
  struct stat st;
  EXPECT_NE(lstat(at("victim/new.txt").c_str(), &st), 0) << "nothing made through the planted link";
  // Followed: another user's link in a folder that is not shared, and the user's own link.
  ASSERT_EQ(run("--headless --frames 3 --trace own/t.txt").status, 0);
  EXPECT_EQ(lineCount(read(at("victim/important.txt"))), 3);
  lchown(at("shared/t.txt").c_str(), 0, 0);
  write(at("victim/important.txt"), "important");
  ASSERT_EQ(run("--headless --frames 4 --trace shared/t.txt").status, 0);
  EXPECT_EQ(lineCount(read(at("victim/important.txt"))), 4);
}

// Writes to a pipe wait with poll() and give way to a stop: a reader that takes nothing (an
// ffmpeg that never reads, a named pipe whose reader stalls) no longer holds the run beyond
// every signal. The stop ends it as documented: ffmpeg ended, the outputs removed, one line,
// status 1.
TEST_F(Outputs, AStalledReaderGivesWayToAStop) {
  mkdir(at("bin").c_str(), 0755);
  write(at("bin/ffmpeg"), "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 1000\n");
  chmod(at("bin/ffmpeg").c_str(), 0755);
  const std::string err = dir + "/../" + errName();
  for (int sig : {SIGINT, SIGTERM}) {
    const pid_t pid = startInGroup(dir, {"--trace", "t.txt", "--record", "r.mp4"}, true, err,
                                   {"PATH=" + at("bin") + ":/usr/bin:/bin"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the pipe is full by now
    kill(-pid, sig);
    EXPECT_EQ(waitStatusOrHang(pid), 1) << "signal " << sig;
    const std::string said = read(err);
    EXPECT_EQ(lineCount(said), 1) << said;
    EXPECT_NE(said.find("took nothing"), std::string::npos) << said;
    const pid_t standIn = std::atoi(read(at("bin/pid")).c_str());
    ASSERT_GT(standIn, 0);
    EXPECT_NE(kill(standIn, 0), 0) << "ffmpeg is ended";
    if (kill(standIn, 0) == 0) kill(standIn, SIGKILL);
    std::remove(at("bin/pid").c_str());
    EXPECT_EQ(files(), std::vector<std::string>{"bin"}) << "signal " << sig;
  }
  std::remove(err.c_str());

  mkfifo(at("f.y4m").c_str(), 0600);
  int reader = -1;
  std::thread opener([&] { reader = ::open(at("f.y4m").c_str(), O_RDONLY); });  // and never reads
  const pid_t pid = startInGroup(dir, {"--trace", "t.txt", "--record", "f.y4m"});
  opener.join();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(-pid, SIGTERM);
  EXPECT_EQ(waitStatusOrHang(pid), 1);
  ::close(reader);
  EXPECT_EQ(files(), (std::vector<std::string>{"bin", "f.y4m"}));
}

// A run that ends before its first shown frame (a stop during the catch-up to --start, START
// held before the start point) has no recording: it says so in one line, keeps the other
// outputs whole (an empty trace, a WAV of no samples) and exits with status 3.
TEST_F(Outputs, AStopBeforeTheStartPointKeepsTheOtherOutputs) {
  const bool ffmpeg = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
  const std::string err = dir + "/../" + errName();
  for (const char* record : {"r.y4m", "r.mp4", "r.mkv"}) {
    if (!ffmpeg && std::string(record) != "r.y4m") continue;
    for (int sig : {0, SIGINT, SIGHUP}) {
      std::vector<std::string> args = {"--start", "p10", "--trace", "t.txt", "--wav", "w.wav", "--record", record};
      if (sig == 0) args.insert(args.end(), {"--hold", "start:100-200", "--screenshot", "9000:s.png"});
      // The catch-up takes a fraction of a second: long pauses early in it (two seconds or more
      // of holding) make sure that the signal comes while it runs.
      if (sig != 0) {
        for (const char* pause : {"1000:100000000", "1001:100000000", "1002:100000000"})
          args.insert(args.end(), {"--pause", pause});
      }
      const pid_t pid = startInGroup(dir, args, true, err);
      if (sig != 0) {
        // Once the outputs are open the catch-up begins, held in its pauses for seconds.
        for (int i = 0; i < 5000 && files().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(-pid, sig);
      }
      EXPECT_EQ(waitStatusOrHang(pid), 3) << record << " " << sig;
      const std::string said = read(err);
      EXPECT_EQ(lineCount(said), 1) << said;
      EXPECT_NE(said.find("the show ended before its start point; no recording '" + std::string(record) + "'"),
                std::string::npos)
          << said;
      if (sig == 0) {
        EXPECT_NE(said.find("no screenshot of frame 9000"), std::string::npos) << said;
      }
      EXPECT_EQ(files(), (std::vector<std::string>{"t.txt", "w.wav"})) << record << " " << sig;
      EXPECT_EQ(read(at("t.txt")), "");
      const std::string wav = read(at("w.wav"));
      ASSERT_EQ(wav.size(), 44u) << record << " " << sig;
      EXPECT_EQ(le32(wav, 4), 36u);
      EXPECT_EQ(le32(wav, 40), 0u);
      std::system(("rm -f '" + dir + "'/*").c_str());
    }
  }
  std::remove(err.c_str());
}

// The temporary is renamed into place while it is still locked: held back just before the rename
// (strace delays the call), it is still a run's, which no other run's clean-up may take. (The
// leak checker cannot run under strace: it is off for this run.)
TEST_F(Outputs, ATemporaryIsLockedUntilItIsInPlace) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
  const std::string command =
      "cd '" + dir +
      "' && ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 "
      "-e inject=rename,renameat,renameat2:delay_enter=1000000 " AFTERGLOW_BINARY
      " --headless --frames 3 --trace t.txt 2>/dev/null";
  std::thread runner([&] { EXPECT_EQ(std::system(command.c_str()), 0); });
  std::string temp;
  for (int i = 0; i < 500 && temp.empty(); ++i) {
    for (const std::string& f : files())
      if (f.rfind(".t.txt.", 0) == 0) temp = f;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(temp.empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // well into the held-back rename
  const int fd = ::open(at(temp).c_str(), O_RDONLY);
  const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) ::close(fd);
  runner.join();
  EXPECT_FALSE(free) << temp << " was unlocked before its rename";
  EXPECT_EQ(files(), std::vector<std::string>{"t.txt"});
}

// A recording to a device or a pipe keeps its scratch files in $TMPDIR; killed, it leaves them
// there, and the next run's clean-up knows their names.
TEST_F(Outputs, AKilledRecordingToADeviceLeavesNothingInTheTemporaryFolder) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  mkdir(at("tmp").c_str(), 0700);
  symlink("/dev/null", at("null.mp4").c_str());
  const std::vector<std::string> env = {"TMPDIR=" + at("tmp")};
  const pid_t killed = startInGroup(dir, {"--trace", "t.txt", "--record", "null.mp4"}, true, "", env);
  waitForOutput(dir, "t.txt", 20 * 30);
  kill(-killed, SIGKILL);
  waitStatus(killed);
  std::this_thread::sleep_for(
      std::chrono::milliseconds(1500));  // ffmpeg, in a group of its own, ends at its input's end
  std::vector<std::string> left;
  if (DIR* d = opendir(at("tmp").c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") left.push_back(n);
    }
    closedir(d);
  }
  ASSERT_EQ(left.size(), 2u) << "the video and the sound the mux would have read";
  const struct timespec old[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
  for (const std::string& f : left) utimensat(AT_FDCWD, (at("tmp") + "/" + f).c_str(), old, 0);
  const Run r = run("--headless --frames 3 --record null.mp4", "TMPDIR='" + at("tmp") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rmdir(at("tmp").c_str()), 0) << "the temporary folder is empty again";
}

// Without ffprobe the recording cannot be read back: what can be seen is checked (the
// container's header, a size that can hold the frames written) and one line says it was not
// read back; an ffprobe that cannot be started is named as such, not as a full disk.
TEST_F(Outputs, WithoutFfprobeTheRecordingIsCheckedAsFarAsItCanBe) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  mkdir(at("bin").c_str(), 0755);
  mkdir(at("cut").c_str(), 0755);
  ASSERT_EQ(std::system(("ln -s \"$(command -v ffmpeg)\" '" + at("bin/ffmpeg") + "'").c_str()), 0);
  // ffmpeg, then the recording (not the video it muxes) cut to a header with no streams, and status 0
  ASSERT_EQ(std::system(("printf '#!/bin/sh\\n%s \"$@\" || exit\\nfor last; do :; done\\n"
                         "case \"$last\" in *.video.mp4) ;; *) %s -s 258 \"$last\";; esac\\n' "
                         "\"$(command -v ffmpeg)\" \"$(command -v truncate)\" > '" +
                         at("cut/ffmpeg") + "' && chmod 755 '" + at("cut/ffmpeg") + "'")
                            .c_str()),
            0);
  const struct {
    const char* path;
    bool ffprobeThere;  // but not executable
    int status;
    const char* says;
  } cases[] = {
      {"bin", false, 0, "was not read back (no ffprobe on PATH)"},
      {"bin", true, 0, "was not read back (cannot start ffprobe: Permission denied)"},
      {"cut", false, 1, "no mp4 header, or too small for 40 frames"},
  };
  for (const auto& c : cases) {
    if (c.ffprobeThere) write(at(std::string(c.path) + "/ffprobe"), "not a program");
    const Run r = run("--headless --frames 40 --record v.mp4", "PATH=" + at(c.path));
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ffprobe cannot read"), std::string::npos) << r.err;
    struct stat st;
    EXPECT_EQ(stat(at("v.mp4").c_str(), &st) == 0, c.status == 0) << c.path;
    std::remove(at("v.mp4").c_str());
    std::remove(at(std::string(c.path) + "/ffprobe").c_str());
  }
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
  // Names near a temporary's (".t.txt.backup" has the six characters but not the suffix; the
  // others are another output's patterns), and names of the pattern that are young, locked by a
  // run, open in another program or a second name of a file.
  const std::string kept[] = {".t.txt.AbC12.txt",
                              ".t.txt.AbC1234",
                              ".t.txt.bak",
                              "t.txt.AbC123",
                              ".w.wav.AbC123.bak",
                              ".u.txt.AbC123",
                              ".t.txt.backup",
                              ".t.txt.golden",
                              ".t.txt.abcdef.sound.wav",
                              ".t.txt.abcdef.video.txt",
                              ".t.txt.abcdef.txt",
                              ".young.png.AbC123.part",
                              ".held.png.AbC123.part",
                              ".open.png.AbC123.part",
                              ".hard.png.AbC123.part",
                              "hard.png"};
  for (const std::string& k : kept) {
    if (k != "hard.png") write(at(k), "the user's");
  }
  link(at(".hard.png.AbC123.part").c_str(), at("hard.png").c_str());
  const struct timespec old[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
  for (const std::string& f : files()) {
    if (f != ".young.png.AbC123.part") utimensat(AT_FDCWD, at(f).c_str(), old, 0);
  }
  const int held = ::open(at(".held.png.AbC123.part").c_str(), O_RDONLY);
  flock(held, LOCK_EX);                                                    // a run still writing it
  const int open = ::open(at(".open.png.AbC123.part").c_str(), O_RDONLY);  // another program's, unlocked
  ASSERT_EQ(run("--headless --frames 3 --trace t.txt --wav w.wav --screenshot 2:young.png --screenshot 3:held.png "
                "--screenshot 3:open.png --screenshot 3:hard.png")
                .status,
            0);
  ::close(held);
  ::close(open);
  std::vector<std::string> want(std::begin(kept), std::end(kept));
  for (const char* made : {"held.png", "open.png", "t.txt", "w.wav", "young.png"}) want.push_back(made);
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
