/*
 * Queues log lines in memory and appends them to a file in batches. The write methods build their
 * lines through append and decide whether flush runs at once; flush opens and closes the file
 * itself, so no handle stays open between calls. Lines queued before a path is set wait for the
 * first flush after it.
 */
#include "gui/logger.h"

#include <stdio.h>
#include <stdlib.h>

std::string Logger::logPath;
std::vector<std::string> Logger::pendingLines;

void Logger::initialize(const char* path) {
  logPath = path != nullptr ? path : "Log.txt";
  FILE* f = fopen(logPath.c_str(), "w");
  if (f != nullptr) fclose(f);
}

void Logger::append(const char* prefix, const std::string& text) {
  // Dropping the oldest line before the push holds the queue at kMaxPendingLines while no path is
  // set.
  if (logPath.empty() && pendingLines.size() >= kMaxPendingLines)
    pendingLines.erase(pendingLines.begin());
  pendingLines.push_back(prefix + text + "\n");
}

void Logger::writeInfoLog(const std::string& text) {
  append("<+>", text);
  if (pendingLines.size() > 9) flush();
}

void Logger::writeImmediateInfoLog(const std::string& text) {
  if (text.empty()) return;
  append("<+>", text);
  flush();
}

bool Logger::writeErrorLog(const std::string& text) {
  if (text.empty()) return false;
  append("<!>", text);
  if (logPath.empty()) fputs(pendingLines.back().c_str(), stderr);
  flush();
  return false;
}

void Logger::writeFatalErrorLog(const std::string& text) {
  if (!text.empty()) {
    append("<X>", text);
    if (logPath.empty()) fputs(pendingLines.back().c_str(), stderr);
    flush();
  }
  exit(1);
}

void Logger::flush() {
  if (logPath.empty() || pendingLines.empty()) return;
  FILE* f = fopen(logPath.c_str(), "ab");
  if (f != nullptr) {
    for (const std::string& line : pendingLines) fwrite(line.data(), 1, line.size(), f);
    fclose(f);
  }
  pendingLines.clear();
}
