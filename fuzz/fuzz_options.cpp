// Arbitrary command lines: the input split at zero bytes into arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"afterglow"};
  std::string current;
  for (size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  Options options;
  std::string message;
  const ParseResult r = parseOptions(static_cast<int>(argv.size()), argv.data(), options, message);
  // One line for an error, as the user sees it.
  if (r == PARSE_ERROR && (message.empty() || message.find('\n') != std::string::npos)) std::abort();
  return 0;
}
