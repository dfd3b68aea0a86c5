/*
 * Talks to QEMU in newline-ended JSON over a stream socket, one request and one answer at a time.
 * connect has to succeed first, because it consumes the greeting and sends the command that makes
 * QEMU accept others. Each request goes out through send and then takes the next line from reply,
 * so an answer left unread would be mistaken for the following command's.
 */
#include "qmp.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

bool Qmp::connect(const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  for (int attempt = 0; attempt < 500 && fd_ < 0; ++attempt) {
    // A fresh socket for each try, since one whose connect failed may not be reusable.
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd_);
      fd_ = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (fd_ < 0) return false;
  if (reply().find("\"QMP\"") == std::string::npos) return false;  // the greeting
  return run("qmp_capabilities");
}

bool Qmp::run(const char* command) {
  return send(std::string("{\"execute\":\"") + command + "\"}") && reply().find("\"return\"") != std::string::npos;
}

// Returns the whole JSON line with its escapes undecoded; commandLine is pasted in as it is, so it
// must need no escaping.
std::string Qmp::human(const char* commandLine) {
  const std::string request =
      std::string("{\"execute\":\"human-monitor-command\",\"arguments\":{\"command-line\":\"") + commandLine + "\"}}";
  if (!send(request)) return {};
  const std::string answer = reply();
  return answer.find("\"return\"") == std::string::npos ? std::string() : answer;
}

Qmp::~Qmp() {
  if (fd_ >= 0) close(fd_);
}

bool Qmp::send(const std::string& line) {
  const std::string text = line + "\n";
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd_, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string Qmp::reply() {
  for (;;) {
    // One read may bring several lines; the surplus waits in pending_ for the next pass or call.
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (line.find("\"event\"") == std::string::npos) return line;
      continue;
    }
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) return {};
    pending_.append(buffer, static_cast<size_t>(n));
  }
}
