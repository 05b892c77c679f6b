/*
 * Routes each message line to a file, to standard output, to both or nowhere. The named levels put
 * their text into the shared messageBuf through setMessage and then call their bare form, which
 * passes the buffer to log with a prefix. log opens the file on first need, and logOpened
 * remembers that the one attempt was made. A file name must therefore be set before the first line
 * that goes to the file.
 */
#include "common/log.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {
const char kTempLog[] = "temp.log";

// Copies at most `size` characters of `src` and always terminates.
void copyBounded(char* dst, const char* src, size_t size) {
  if (src == NULL) src = "";
  // At most size characters are copied and the terminator follows them, so dst needs size + 1
  // bytes, as both static buffers have.
  size_t n = strnlen(src, size);
  memcpy(dst, src, n);
  dst[n] = '\0';
}
}  // namespace

int Log::LOGGING_FLAG = 2;
const char* Log::logFileName = "default.log";
char Log::logFileNameBuf[Log::FILE_NAME_SIZE + 1];
char Log::messageBuf[Log::MESSAGE_SIZE + 1];
bool Log::logOpened = false;
FILE* Log::logfp = NULL;

void Log::setLogFileName(const char* name) {
  if (name == NULL) return;
  copyBounded(logFileNameBuf, name, FILE_NAME_SIZE);
  logFileName = logFileNameBuf;
}

void Log::log(const char* prefix, const char* text) {
  if (text == NULL) text = "";
  if (LOGGING_FLAG == 1 || LOGGING_FLAG == 3) {
    if (!logOpened) {
      // Set before the open, so a failure is reported once and not retried on every line.
      logOpened = true;
      logfp = fopen(logFileName, "w");
      if (logfp == NULL) fprintf(stderr, "Cannot open log file: %s\n", logFileName);
    }
    if (logfp != NULL) {
      if (prefix != NULL) {
        fprintf(logfp, "%s%s\n", prefix, text);
      } else {
        fprintf(logfp, "%s\n", text);
      }
      // Flushing each line keeps it in the file even if the process later aborts.
      fflush(logfp);
    }
  }
  if (LOGGING_FLAG == 2 || LOGGING_FLAG == 3) {
    if (prefix != NULL) {
      fprintf(stdout, "%s%s\n", prefix, text);
    } else {
      fprintf(stdout, "%s\n", text);
    }
    fflush(stdout);
  }
}

void Log::setMessage(const char* text) { copyBounded(messageBuf, text, MESSAGE_SIZE); }

void Log::logError(const char* text) {
  setMessage(text);
  logError();
}
void Log::logError() { log("ERROR: ", messageBuf); }

void Log::logWarning(const char* text) {
  setMessage(text);
  logWarning();
}
void Log::logWarning() { log("WARNING: ", messageBuf); }

void Log::logDebug(const char* text) {
  setMessage(text);
  logDebug();
}
void Log::logDebug() { log("DEBUG: ", messageBuf); }

void Log::logInformation(const char* text) {
  setMessage(text);
  logInformation();
}
void Log::logInformation() { log(NULL, messageBuf); }

void Log::close() {
  if (logOpened && logfp != NULL) {
    fclose(logfp);
    // logOpened stays true, so a later line cannot reopen the file and truncate what was logged.
    logfp = NULL;
  }
  removeTempLog();
}

void Log::removeTempLog() { remove(kTempLog); }

void Log::appendTempLog() {
  FILE* fp = fopen(kTempLog, "r");
  if (fp == NULL) return;
  // The whole file is read before anything is logged, so a log that writes
  // into "temp.log" itself cannot feed this loop forever.
  std::vector<std::string> pieces;
  char buf[TEMP_LINE_SIZE + 1];
  while (fgets(buf, sizeof(buf), fp) != NULL) pieces.push_back(buf);
  fclose(fp);
  // Pieces go straight to log, so messageBuf keeps its content.
  for (size_t i = 0; i < pieces.size(); i++) log(NULL, pieces[i].c_str());
}
