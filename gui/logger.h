// Logger: the widget toolkit's buffered text log.
//
// Lines are "<+>" (information), "<!>" (error) or "<X>" (fatal) + text + "\n",
// kept in `pendingLines` and appended to `logPath` in batches: information
// lines when ten are pending, error and fatal lines at once together with
// every line queued before them. Without a log path (the world program never
// sets one) nothing is written to a file; error and fatal lines are then also
// shown on standard error, and only the latest kMaxPendingLines lines are kept.
//
// Static members only; one thread.
#ifndef KAVRA_GUI_LOGGER_H_
#define KAVRA_GUI_LOGGER_H_

#include <stddef.h>

#include <string>
#include <vector>

class Logger {
 public:
  static constexpr size_t kMaxPendingLines = 1000;

  static std::string logPath;                    // empty: no file set
  static std::vector<std::string> pendingLines;  // complete lines not yet written

  // Sets the log file (NULL: "Log.txt") and creates or truncates it.
  static void initialize(const char* path);
  static void writeInfoLog(const std::string& text);
  static void writeImmediateInfoLog(const std::string& text);
  // Always false, so that loaders can `return Logger::writeErrorLog(...)`.
  static bool writeErrorLog(const std::string& text);
  // Logs a non-empty text, then ends the process with status 1.
  [[noreturn]] static void writeFatalErrorLog(const std::string& text);
  // Appends the pending lines to the log file and forgets them; without a
  // log path or with nothing pending it does nothing.
  static void flush();

 private:
  static void append(const char* prefix, const std::string& text);
};

#endif  // KAVRA_GUI_LOGGER_H_
