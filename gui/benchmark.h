// Benchmark: an FPSCounter that measures for a set duration and writes its
// results as a "<BMResults" element.
//
// Settings come from a "Benchmark" element: logFilePath, duration (kept
// within 1..3600 s) and enabled. While enabled and before the duration is
// reached, every end mark after the first full one-second window updates the
// average, lowest and highest rates; frames are counted in any case.
// Neither program creates one: it is offered for timing a GUI's frames.
#ifndef KAVRA_GUI_BENCHMARK_H_
#define KAVRA_GUI_BENCHMARK_H_

#include <ostream>
#include <string>

#include "gui/fps_counter.h"
#include "gui/xml_object.h"

class Benchmark : public FPSCounter, public IOXMLObject {
 public:
  explicit Benchmark(const std::string& logFilePath = "");

  void markFrameEnd() override;

  bool loadFromElement(const TiXmlElement* element) override;
  // Writes the results element to `path` (or the current log file path),
  // creating or truncating the file.
  bool exportToFile(const std::string& path) override;
  // The results element.
  bool exportToStream(std::ostream& out) override;

  void setLogFilePath(const std::string& path);  // empty keeps the current one
  const std::string& getLogFilePath() const { return logFilePath; }
  void setDuration(float seconds);
  void setEnabled(bool on) { enabled = on; }
  bool isEnabled() const { return enabled; }
  bool isRunning() const { return duration > measuredTime; }

  float getFramesCount() const { return framesCount; }
  float getElapsedTime() const { return measuredTime; }
  float getAverageFPS() const { return averageFPS; }
  float getDuration() const { return duration; }
  float getMinFPS() const { return minFPS; }
  float getMaxFPS() const { return maxFPS; }

 private:
  std::string logFilePath;
  float framesCount;
  float measuredTime;  // seconds measured while enabled
  float averageFPS;
  float duration;
  float minFPS;
  float maxFPS;
  bool enabled;
};

#endif  // KAVRA_GUI_BENCHMARK_H_
