// Runs the real jozz_world program for end-to-end tests: its standard
// output and standard error are captured, and it runs without a display
// ($DISPLAY removed from its environment).
#ifndef KAVRA_WORLD_TESTS_RUN_PROGRAM_H_
#define KAVRA_WORLD_TESTS_RUN_PROGRAM_H_

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

inline std::string readWholeFile(const std::string& path) {
  std::string s;
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == NULL) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
  fclose(fp);
  return s;
}

inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  ProgramRun run;
  char outPath[] = "/tmp/jozz_world_outXXXXXX";
  char errPath[] = "/tmp/jozz_world_errXXXXXX";
  int outFd = mkstemp(outPath);
  int errFd = mkstemp(errPath);
  if (outFd < 0 || errFd < 0) return run;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outFd, 1);
    dup2(errFd, 2);
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    unsetenv("DISPLAY");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(NULL);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(outFd);
  close(errFd);
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
    run.status = WEXITSTATUS(wstatus);
  }
  run.out = readWholeFile(outPath);
  run.err = readWholeFile(errPath);
  unlink(outPath);
  unlink(errPath);
  return run;
}

#endif  // KAVRA_WORLD_TESTS_RUN_PROGRAM_H_
