// tool_runner_windows.cpp -- runs the tool with CreateProcess, its standard
// streams on files and no console of its own, as a script would.
#include <windows.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "tool_runner.h"

namespace tooltest {

bool OnWindows() { return true; }

std::string ProgramDirectory() {
  char buffer[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  std::string path(buffer, length);
  return path.substr(0, path.find_last_of("\\/"));
}

std::string ToolPath() { return ProgramDirectory() + "\\pixveil.exe"; }

namespace {

std::string Quote(const std::string &argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  size_t slashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    quoted.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    quoted.push_back(c);
  }
  quoted.append(slashes * 2, '\\');
  return quoted + "\"";
}

std::string TempName(const char *prefix) {
  char directory[MAX_PATH + 1], name[MAX_PATH + 1];
  GetTempPathA(sizeof directory, directory);
  GetTempFileNameA(directory, prefix, 0, name);
  return name;
}

// The bytes of a file the runtime wrote as text: each line end as CR LF,
// compared as written on Linux.
std::string ReadAsWritten(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string raw = text.str();
  std::string bytes;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    bytes.push_back(raw[i]);
  }
  return bytes;
}

std::string ReadExactly(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Whether the running process has done what a test waits for (and has then
// acted on it); polled until it says so or the process ends.
using Watch = std::function<bool(HANDLE process)>;

RunResult RunWatched(const std::string &program, const std::vector<std::string> &arguments,
                     const std::string &directory, const std::string &input,
                     const std::vector<std::pair<std::string, std::string>> &environment,
                     const std::string &outputFile, const Watch &watch) {
  RunResult result;
  // The child inherits this process's environment, so the entries are set
  // here for the run and put back as they were afterwards.
  std::vector<std::pair<std::string, std::string>> saved;
  std::vector<bool> wasSet;
  for (const auto &entry : environment) {
    char value[32768];
    DWORD length = GetEnvironmentVariableA(entry.first.c_str(), value, sizeof value);
    wasSet.push_back(length > 0 && length < sizeof value);
    saved.emplace_back(entry.first, wasSet.back() ? std::string(value, length) : std::string());
    SetEnvironmentVariableA(entry.first.c_str(), entry.second.c_str());
  }
  const std::string inName = TempName("pvi"), errName = TempName("pve");
  const std::string outName = outputFile.empty() ? TempName("pvo") : directory + "\\" + outputFile;
  {
    std::ofstream file(inName, std::ios::binary);
    file << input;
  }
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE in = CreateFileA(inName.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr);
  HANDLE out = CreateFileA(outName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  HANDLE err = CreateFileA(errName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  std::string commandLine = Quote(program);
  for (const auto &argument : arguments) commandLine += " " + Quote(argument);

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process = {};
  // Under a busy wineserver a process start now and then fails (seen once in
  // a whole run of the tool's tests on a loaded machine); the tests are about
  // the tool, so a start is tried again before it counts, and a start that
  // never happens says why in the output.
  bool started = false;
  DWORD startError = 0;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) Sleep(100);
    started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                             directory.c_str(), &startup, &process) != 0;
    if (!started) startError = GetLastError();
  }
  for (size_t i = 0; i < saved.size(); ++i)
    SetEnvironmentVariableA(saved[i].first.c_str(), wasSet[i] ? saved[i].second.c_str() : nullptr);
  if (started) {
    if (watch)
      while (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT && !watch(process.hProcess)) {
      }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  // Messages are text; standard output may carry a file's bytes, which
  // pass untranslated: they are kept exactly as written.
  if (outputFile.empty()) {
    result.standardOutput = ReadExactly(outName);
    result.output = ReadAsWritten(outName);
    DeleteFileA(outName.c_str());
  }
  result.standardError = ReadAsWritten(errName);
  result.output += result.standardError;
  if (!started) result.output += "the program could not be started: system error " + std::to_string(startError) + "\n";
  DeleteFileA(inName.c_str());
  DeleteFileA(errName.c_str());
  return result;
}

// True when some process holds the file open: it cannot be opened without
// sharing then.
bool HeldOpen(const std::string &path) {
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

RunResult RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                     const std::string &directory, const std::string &input,
                     const std::vector<std::pair<std::string, std::string>> &environment,
                     const std::string &outputFile) {
  return RunWatched(program, arguments, directory, input, environment, outputFile, Watch());
}

bool InterruptWhileWriting(const std::string &program, const std::vector<std::string> &arguments,
                           const std::string &directory, const std::string &ignoredFile, int) {
  // The tool's files appear in the listing while it writes them.
  const std::string pattern = directory + "\\*";
  bool stopped = false;
  RunWatched(program, arguments, directory, "", {}, "", [&](HANDLE process) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != ".." && name != ignoredFile) stopped = true;
    } while (!stopped && FindNextFileA(search, &found));
    FindClose(search);
    if (stopped) TerminateProcess(process, 1);
    return stopped;
  });
  return stopped;
}

RunResult RunActingOnOpenFile(const std::string &program, const std::vector<std::string> &arguments,
                              const std::string &directory,
                              const std::vector<std::pair<std::string, std::string>> &environment,
                              const std::string &file, const std::function<void()> &act, bool *acted) {
  *acted = false;
  return RunWatched(program, arguments, directory, "", environment, "", [&](HANDLE) {
    // Each look opens the file exclusively for an instant, which fails the
    // program's own open when the two meet: so look only every millisecond,
    // and once the file was seen held, act without looking again.
    if (!*acted) {
      Sleep(1);
      if (!HeldOpen(directory + "\\" + file)) return false;
    }
    act();
    *acted = true;
    return false;
  });
}

}  // namespace tooltest
