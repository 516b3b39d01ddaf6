#pragma once
// Runs a program to its end, for tests that drive the game binary or a display server.
#include <sys/types.h>

#include <string>
#include <vector>

namespace window_testing {

struct ProcessResult {
    int exit_code = -1;  // -1 when it did not exit normally
    std::string err;     // what it wrote to standard error
    std::string out;     // and to standard output
};

// Runs `argv` (argv[0] is the program's path) and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& argv);

// A display server of our own (Xvfb on a free display number), so that window tests never depend on
// the desktop they run on. DISPLAY points at it while it runs.
class VirtualDisplay {
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return pid_ > 0 && !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N"
    const std::string& error() const { return error_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
};

}  // namespace window_testing
