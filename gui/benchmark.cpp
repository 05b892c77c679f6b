/*
 * Accumulates frame counts and measured time on top of the FPSCounter window, freezes the rates
 * once the duration is reached, and writes them out as text attributes. Settings may come from an
 * XML element or the setters, and both clamp the duration the same way.
 */
#include "gui/benchmark.h"

#include <fstream>

#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

// The lowest rate starts high and the highest at 0, so a first rate below 1000000 replaces both.
Benchmark::Benchmark(const std::string& path)
    : IOXMLObject("Benchmark"),
      logFilePath(path),
      framesCount(0),
      measuredTime(0),
      averageFPS(0),
      duration(10),
      minFPS(1000000),
      maxFPS(0),
      enabled(true) {}

void Benchmark::markFrameEnd() {
  // measureFrame runs even when disabled, which keeps the window and fps going; the factor 0 only
  // keeps that time out of measuredTime.
  if (startTick != 0) measuredTime += measureFrame() * (enabled ? 1.0f : 0.0f);
  framesCount += 1;
  if (measuredTime >= duration || !enabled) return;
  // fps stays 0 until a window fills, so no rate is recorded before then; 120 frames in 2 s then
  // average 60.
  if (fps == 0 || measuredTime == 0) return;
  averageFPS = framesCount / measuredTime;
  if (fps < minFPS) minFPS = fps;
  if (fps > maxFPS) maxFPS = fps;
}

void Benchmark::setLogFilePath(const std::string& path) {
  if (!path.empty()) logFilePath = path;
}

void Benchmark::setDuration(float seconds) {
  // 0.2 becomes 1 and 5000 becomes 3600.
  duration = seconds < 1 ? 1 : seconds > 3600 ? 3600 : seconds;
}

bool Benchmark::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "Benchmark")) return Logger::writeErrorLog("NULL Benchmark node");
  const char* path = readTextAttribute(element, "logFilePath");
  if (path != nullptr) logFilePath = path;
  if (readTextAttribute(element, "duration") != nullptr)
    setDuration(readFloatAttribute(element, "duration", duration));
  enabled = readBoolAttribute(element, "enabled", enabled);
  return true;
}

bool Benchmark::exportToStream(std::ostream& out) {
  out << "<BMResults  framesCount = \"" << framesCount << "\"\n"
      << "            elapsedTime = \"" << measuredTime << "\"\n"
      << "            duration    = \"" << duration << "\"\n"
      << "            averageFPS  = \"" << averageFPS << "\"\n"
      << "            minFPS      = \"" << minFPS << "\"\n"
      << "            maxFPS      = \"" << maxFPS << "\"/>\n";
  return !out.fail();
}

bool Benchmark::exportToFile(const std::string& path) {
  // A path given here is kept and serves later exports called with an empty one.
  if (!path.empty()) logFilePath = path;
  if (logFilePath.empty()) return Logger::writeErrorLog("Cannot export Benchmark results -> NULL log file path");
  std::ofstream out(logFilePath.c_str(), std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out) return Logger::writeErrorLog("Cannot export Benchmark results -> cannot open " + logFilePath);
  bool written = exportToStream(out);
  // Closing flushes the buffer, so a late write error shows up only in the fail() check after it.
  out.close();
  return written && !out.fail();
}
