/*
 * Starts child processes with posix_spawn, either to run a program to its end and collect its
 * output or to keep an Xvfb server alive for the life of an object. A finished run passes its
 * output through temporary files, read only after the child has been waited for. The display
 * server instead reports its number through a pipe, and the constructor blocks on that pipe before
 * it sets DISPLAY.
 */
#include "tests/app/window/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace window_testing {

namespace {

// The pointers borrow the strings' own storage, so `args` must outlive the result and stay
// unchanged until the spawn call. The closing null marks the end of the list for the child.
std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> out;
    for (const std::string& a : args) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// A temporary file that a child writes one of its streams into; read back and removed afterwards.
class CapturedStream {
  public:
    CapturedStream() : fd_(mkstemp(path_)) {}
    ~CapturedStream() {
        if (fd_ < 0) return;
        close(fd_);
        unlink(path_);
    }
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;
    int fd() const { return fd_; }
    std::string Read() const {
        std::string text;
        // The child wrote through a duplicate of this descriptor, which shares its file offset, so
        // the offset now stands at the end of the text.
        lseek(fd_, 0, SEEK_SET);
        char buf[4096];
        ssize_t n;
        while ((n = read(fd_, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
        return text;
    }

  private:
    // Declared before fd_ because members initialise in this order and mkstemp rewrites the X's in
    // place. The destructor unlinks the resulting name.
    char path_[40] = "/tmp/holdline-test-stream-XXXXXX";
    int fd_;
};

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv) {
    ProcessResult result;
    const CapturedStream err;
    const CapturedStream out;
    if (err.fd() < 0 || out.fd() < 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err.fd(), STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.fd(), STDOUT_FILENO);
    std::vector<char*> args = Argv(argv);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        // A child killed by a signal fails WIFEXITED and keeps exit_code at -1; one that calls
        // exit(3) gives 3.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    }
    result.err = err.Read();
    result.out = out.Read();
    return result;
}

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    // Xvfb picks a free display number and writes it to the pipe once it accepts clients.
    const std::string fd_text = std::to_string(fds[1]);
    std::vector<std::string> argv = {"Xvfb", "-displayfd",  fd_text,     "-screen",
                                     "0",    "1280x720x24", "-nolisten", "tcp"};
    std::vector<char*> args = Argv(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Nor the test's output: a test that crashes would leave Xvfb holding the pipe its runner reads.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read below would never see end of file if Xvfb
    // quit without writing.
    close(fds[1]);
    if (spawned != 0) {
        // A failed spawn leaves the pid unspecified, and the destructor signals any positive
        // value.
        pid_ = -1;
        close(fds[0]);
        error_ = "cannot start Xvfb (tools/install-deps.sh installs it)";
        return;
    }
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // pid_ stays set here, so ok() is false through the empty name while the destructor still
    // stops the child.
    if (number.empty()) {
        error_ = "Xvfb gave no display";
        return;
    }
    // Reading "99" and a newline gives ":99".
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Reaps the server, so no zombie process is left behind.
        waitpid(pid_, &status, 0);
    }
}

}  // namespace window_testing
