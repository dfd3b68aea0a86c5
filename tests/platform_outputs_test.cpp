// The program's outputs as a user meets them: bad paths fail at once with the reason, failed
// writes end the run with status 1 and leave nothing, signals end a headless run with every
// output complete, the user's other files are never touched, and closed standard descriptors
// are made safe. Each test works in a folder of its own and runs the built program.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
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
    const std::string command = "cd '" + dir + "' && env " + env + " " + AFTERGLOW_BINARY + " " + args +
                                " >/dev/null 2>'" + err + "' " + shell;
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(err)};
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
      {"--headless --frames 5 --trace t.txt --screenshot 3:a.png --screenshot 6:b.png", "no screenshot of frame 6"},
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
  for (const std::string& args : {std::string("--trace t.txt --wav ./t.txt"),
                                  std::string("--screenshot 3:a.png --screenshot 5:a.png"),
                                  "--record v.y4m --trace ../" + folder + "/v.y4m"}) {
    const Run r = run("--headless --frames 3 " + args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("the same file"), std::string::npos) << r.err;
  }
  EXPECT_EQ(run("--headless --frames 3 --trace /dev/null --wav /dev/null").status, 0) << "devices may be shared";
}

// The headless program in a process group of its own, as a terminal would start it.
pid_t startInGroup(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all = {AFTERGLOW_BINARY, "--headless"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

int waitStatus(pid_t pid) {
  int raw = 0;
  waitpid(pid, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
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
    kill(-pid, sig);              // the whole group, as a terminal's Ctrl+C or hang-up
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
  const std::string probe = "ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + at("my.mp4") + "' > '" +
                            at("probe.txt") + "'";
  ASSERT_EQ(std::system(probe.c_str()), 0);
  EXPECT_EQ(read(at("probe.txt")), "video\naudio\n");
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
