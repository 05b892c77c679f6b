// Log: the process-wide message log (edition 5.2 only).
//
// Lines go nowhere, to the log file, to standard output or to both, as
// LOGGING_FLAG (0..3) says. The log file is opened, truncating, at the first
// line meant for it and at most once per process: after a failed open or
// after close() file lines are dropped. Texts are cut to the buffer sizes
// (512 characters for the file name, 1,024 for a message).
//
// Not guarded; one thread. Neither program calls it.
#ifndef KAVRA_COMMON_LOG_H_
#define KAVRA_COMMON_LOG_H_

#include <stdio.h>

class Log {
 public:
  enum { FILE_NAME_SIZE = 512, MESSAGE_SIZE = 1024, TEMP_LINE_SIZE = 498 };

  static int LOGGING_FLAG;  // 0 none, 1 file, 2 standard output, 3 both
  static const char* logFileName;
  static char logFileNameBuf[FILE_NAME_SIZE + 1];
  static char messageBuf[MESSAGE_SIZE + 1];
  static bool logOpened;
  static FILE* logfp;

  static void setLogFileName(const char* name);

  // One line: prefix (may be NULL) and text; a NULL text logs as empty.
  static void log(const char* prefix, const char* text);

  // The text forms copy `text` into messageBuf first; the bare forms log
  // what messageBuf holds, so a caller may format into it.
  static void logError(const char* text);
  static void logError();
  static void logWarning(const char* text);
  static void logWarning();
  static void logDebug(const char* text);
  static void logDebug();
  static void logInformation(const char* text);
  static void logInformation();

  // Closes the log file if open, then removes "temp.log".
  static void close();
  static void removeTempLog();
  // Logs the lines of "temp.log" without a prefix, in pieces of at most
  // 498 characters, each with the line end it had.
  static void appendTempLog();

 private:
  static void setMessage(const char* text);
};

#endif  // KAVRA_COMMON_LOG_H_
