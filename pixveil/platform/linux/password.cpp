// password.cpp (Linux) -- the hidden line is read from /dev/tty, the
// controlling terminal, with its echo off until the line ends; an interrupt
// meanwhile gives the terminal its echo back before the program ends.
#include "platform/password.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace os {
namespace {

// Of a longer line only this much is kept; the rest is read and dropped.
constexpr size_t kLongestLine = 4096;

// The terminal as it was, for the interrupt handler (async-signal-safe calls
// only there).
int gTerminal = -1;
termios gSavedMode{};

extern "C" void RestoreEchoAndStop(int signal) {
  if (gTerminal >= 0) tcsetattr(gTerminal, TCSANOW, &gSavedMode);
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void WriteText(int fd, const char *text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t put = write(fd, text, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text += put;
    left -= static_cast<size_t>(put);
  }
}

void ReadLine(int fd, std::string *line) {
  line->clear();
  char c = 0;
  for (;;) {
    const ssize_t got = read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') break;
    if (line->size() < kLongestLine) line->push_back(c);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
}

}  // namespace

bool AskHiddenLine(const char *prompt, std::string *line) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool terminal = tcgetattr(fd, &gSavedMode) == 0;
  struct sigaction previous[4] = {};
  const int signals[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  if (terminal) {
    gTerminal = fd;
    struct sigaction restore {};
    restore.sa_handler = RestoreEchoAndStop;
    for (int i = 0; i < 4; ++i) sigaction(signals[i], &restore, &previous[i]);
    // Echo goes off before the prompt shows, so nothing typed after it is seen.
    termios hidden = gSavedMode;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    hidden.c_lflag |= ICANON;
    tcsetattr(fd, TCSANOW, &hidden);
  }
  WriteText(fd, prompt);
  ReadLine(fd, line);
  if (terminal) {
    tcsetattr(fd, TCSANOW, &gSavedMode);
    gTerminal = -1;
    for (int i = 0; i < 4; ++i) sigaction(signals[i], &previous[i], nullptr);
  }
  WriteText(fd, "\n");
  close(fd);
  return true;
}

std::string EnvironmentText(const char *name) {
  const char *value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace os
