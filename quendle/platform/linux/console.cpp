// console.cpp (Linux) -- the console is the process's terminal, or plain
// standard input and output when a script drives the host.
#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr char kEscape = 27;
constexpr int32_t kEndOfScriptKey = kEscape;
// How long a terminal gets to answer the cursor-position query.
constexpr int kReplyWaitMs = 200;
constexpr uint32_t kTitleCap = 1024;

// Input that was read but not yet handed out: bytes that arrived while the
// terminal answered a query.
std::string gPendingInput;
// A line read stopped between the "\r" and "\n" of a line end; the next read
// starts with the "\n".
bool gLineEndSplit = false;
// A terminal cannot be asked for its title or cursor state, so the last ones
// this process set are remembered.
std::string gTitle;
bool gCursorVisible = true;

int Descriptor(ConsoleHandle handle) { return handle >= 1 ? static_cast<int>(handle - 1) : -1; }

bool IsTerminal(ConsoleHandle handle) {
  int fd = Descriptor(handle);
  return fd >= 0 && isatty(fd) == 1;
}

// The count of bytes written before the descriptor refused more.
size_t WriteAll(int fd, const char *bytes, size_t len) {
  size_t done = 0;
  while (done < len) {
    ssize_t wrote = write(fd, bytes + done, len - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  return done;
}

bool WriteSequence(ConsoleHandle output, const std::string &sequence) {
  return IsTerminal(output) && WriteAll(Descriptor(output), sequence.data(), sequence.size()) == sequence.size();
}

// One byte; -1 at the end of input or on failure.
int ReadByte(int fd) {
  for (;;) {
    unsigned char c;
    ssize_t got = read(fd, &c, 1);
    if (got == 1) return c;
    if (got < 0 && errno == EINTR) continue;
    return -1;
  }
}

bool Readable(int fd, int timeoutMs) {
  pollfd pfd{fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&pfd, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// Raw mode for the life of the object: no line editing, no echo, Enter as
// "\r" (as a console reports it), reads return at once with what is there.
class RawTerminal {
 public:
  explicit RawTerminal(int fd) : fd_(fd) {
    if (tcgetattr(fd, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    active_ = tcsetattr(fd, TCSANOW, &raw) == 0;
  }
  ~RawTerminal() {
    if (active_) tcsetattr(fd_, TCSANOW, &saved_);
  }
  RawTerminal(const RawTerminal &) = delete;
  RawTerminal &operator=(const RawTerminal &) = delete;
  bool Active() const { return active_; }

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

// Everything a raw terminal holds right now.
std::string DrainTerminal(int fd) {
  std::string bytes;
  char chunk[256];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  return bytes;
}

// The first key of a batch of terminal input: a key that sends an escape
// sequence (arrows, function keys) has no character, as on a console; Enter
// typed while the terminal was not in raw mode arrives as "\n" and is the
// console's "\r".
int32_t FirstKey(const std::string &batch) {
  if (batch.size() >= 2 && batch[0] == kEscape && (batch[1] == '[' || batch[1] == 'O')) return 0;
  if (batch[0] == '\n') return '\r';
  return static_cast<unsigned char>(batch[0]);
}

int32_t TakeTerminalKey(int fd) {
  std::string batch;
  batch.swap(gPendingInput);
  RawTerminal raw(fd);
  if (raw.Active()) batch += DrainTerminal(fd);
  if (batch.empty()) return -1;
  return FirstKey(batch);
}

// A script's bytes are its keys, one per call; once it has ended, every call
// reads ESC, so a host waiting for a key cannot wait for ever.
int32_t TakeScriptedKey(int fd) {
  if (!gPendingInput.empty()) {
    int32_t key = static_cast<unsigned char>(gPendingInput[0]);
    gPendingInput.erase(0, 1);
    return key;
  }
  if (!Readable(fd, 0)) return -1;
  int c = ReadByte(fd);
  return c >= 0 ? c : kEndOfScriptKey;
}

// Reads the answer to "ESC [6n", "ESC [row;colR", from a raw terminal; other
// bytes that arrive meanwhile are key presses and are kept for the readers.
bool ReadCursorReply(int fd, int32_t *column, int32_t *row) {
  std::string reply;
  while (Readable(fd, kReplyWaitMs)) {
    int c = ReadByte(fd);
    if (c < 0) break;
    if (reply.empty() && c != kEscape) {
      gPendingInput.push_back(static_cast<char>(c));
      continue;
    }
    reply.push_back(static_cast<char>(c));
    if (c == 'R') break;
    if (reply.size() > 16) break;
  }
  int r = 0, col = 0;
  char end = 0;
  if (std::sscanf(reply.c_str(), "\x1b[%d;%d%c", &r, &col, &end) != 3 || end != 'R' || r < 1 || col < 1) {
    gPendingInput += reply;
    return false;
  }
  *row = r - 1;
  *column = col - 1;
  return true;
}

// Console colour bits are blue 1, green 2, red 4, bright 8; a terminal numbers
// red 1, green 2, blue 4 and has separate bright ranges.
unsigned AnsiColour(unsigned bits) { return ((bits & 4) ? 1u : 0u) | (bits & 2u) | ((bits & 1) ? 4u : 0u); }

std::string ColourSequence(uint8_t attribute) {
  // Light grey on black is the console's plain text: the terminal's own
  // default colours stand for it.
  if (attribute == 7) return "\x1b[0m";
  unsigned fg = attribute & 0x0Fu, bg = (attribute >> 4) & 0x0Fu;
  unsigned fgCode = ((fg & 8) ? 90u : 30u) + AnsiColour(fg);
  unsigned bgCode = ((bg & 8) ? 100u : 40u) + AnsiColour(bg);
  return "\x1b[0;" + std::to_string(fgCode) + ";" + std::to_string(bgCode) + "m";
}

}  // namespace

bool AllocateConsole() { return false; }

int32_t ReleaseConsole() { return 0; }

intptr_t ActiveWindow() { return 0; }

ConsoleHandle StandardHandle(StandardStream stream) {
  int fd = stream == StandardStream::kInput ? STDIN_FILENO
           : stream == StandardStream::kOutput ? STDOUT_FILENO
                                                 : STDERR_FILENO;
  return fcntl(fd, F_GETFD) == -1 ? 0 : fd + 1;
}

uint32_t WriteConsoleBytes(ConsoleHandle output, const char *bytes, uint32_t len) {
  int fd = Descriptor(output);
  return fd < 0 ? 0 : static_cast<uint32_t>(WriteAll(fd, bytes, len));
}

uint32_t ReadConsoleBytes(ConsoleHandle input, char *buf, uint32_t cap) {
  int fd = Descriptor(input);
  if (fd < 0 || cap == 0) return 0;
  if (gLineEndSplit) {
    gLineEndSplit = false;
    buf[0] = '\n';
    return 1;
  }
  uint32_t count = 0;
  while (count < cap) {
    int c;
    if (!gPendingInput.empty()) {
      c = static_cast<unsigned char>(gPendingInput[0]);
      gPendingInput.erase(0, 1);
    } else {
      c = ReadByte(fd);
    }
    if (c < 0) break;
    if (c == '\n' && (count == 0 || buf[count - 1] != '\r')) {
      buf[count++] = '\r';
      if (count == cap) {
        gLineEndSplit = true;
        break;
      }
    }
    buf[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  return count;
}

int32_t TakePendingKeyPress(ConsoleHandle input) {
  int fd = Descriptor(input);
  if (fd < 0) return -1;
  return isatty(fd) == 1 ? TakeTerminalKey(fd) : TakeScriptedKey(fd);
}

int32_t ClearScreen(ConsoleHandle output) { return WriteSequence(output, "\x1b[2J\x1b[H") ? 1 : 0; }

bool CursorPosition(ConsoleHandle output, int32_t *column, int32_t *row) {
  // The answer comes back on the terminal's input, which is standard input.
  if (!IsTerminal(output) || isatty(STDIN_FILENO) != 1) return false;
  RawTerminal raw(STDIN_FILENO);
  if (!raw.Active()) return false;
  gPendingInput += DrainTerminal(STDIN_FILENO);
  if (!WriteSequence(output, "\x1b[6n")) return false;
  return ReadCursorReply(STDIN_FILENO, column, row);
}

int32_t MoveCursor(ConsoleHandle output, int32_t column, int32_t row) {
  std::string sequence = "\x1b[" + std::to_string(static_cast<int64_t>(row) + 1) + ";" +
                         std::to_string(static_cast<int64_t>(column) + 1) + "H";
  return WriteSequence(output, sequence) ? 1 : 0;
}

int32_t SetTextAttribute(ConsoleHandle output, uint8_t attribute) {
  return WriteSequence(output, ColourSequence(attribute)) ? 1 : 0;
}

int32_t FlushOutput(ConsoleHandle output) {
  int fd = Descriptor(output);
  if (fd < 0) return 0;
  if (isatty(fd) == 1) return tcdrain(fd) == 0 ? 1 : 0;
  // Pipes and character devices hold nothing this process could still flush.
  return fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 1 : 0;
}

int32_t SetCursorVisibility(ConsoleHandle output, bool visible) {
  if (!WriteSequence(output, visible ? "\x1b[?25h" : "\x1b[?25l")) return 0;
  gCursorVisible = visible;
  return 1;
}

bool CursorVisibility(ConsoleHandle output, bool *visible) {
  if (!IsTerminal(output)) return false;
  *visible = gCursorVisible;
  return true;
}

int32_t SetTitle(const char *title) {
  ConsoleHandle output = STDOUT_FILENO + 1;
  // Control bytes would end the title sequence early and let the rest of the
  // title act on the terminal.
  std::string sequence = "\x1b]0;";
  for (const char *p = title; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F) sequence.push_back(*p);
  sequence.push_back('\x07');
  if (!WriteSequence(output, sequence)) return 0;
  gTitle.assign(title, strnlen(title, kTitleCap));
  return 1;
}

uint32_t GetTitle(char *buf, uint32_t cap) {
  auto count = static_cast<uint32_t>(gTitle.size() < cap ? gTitle.size() : cap);
  std::memcpy(buf, gTitle.data(), count);
  return count;
}

int32_t ShowConsoleWindow(intptr_t, int32_t) { return 0; }

bool ConsoleWindowVisible(intptr_t) { return false; }

void DebuggerOutput(const char *) {}

void EndProcess(int32_t code) { std::exit(code); }

}  // namespace platform
