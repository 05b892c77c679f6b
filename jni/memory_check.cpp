/*
 * Turns counts into estimated bytes and compares them with the machine's total memory, not with
 * what is free.
 */
#include "jni/memory_check.h"

#include <unistd.h>

#include <limits>

#include "network/homeostat.h"
#include "network/kavra.h"

namespace kavra_jni {

namespace {

// What the neuron index adds for each neuron: a node holding the key and
// the pointer, and a bucket.
const double kIndexEntryBytes = 48.0;

// When the memory size is unknown the limit is infinite, so any finite estimate passes.
bool fits(double bytes) { return bytes <= physicalMemory(); }

}  // namespace

double physicalMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 on failure; two failures multiplied would look like 1 byte of memory.
  if (pages <= 0 || pageSize <= 0) {
    return std::numeric_limits<double>::infinity();
  }
  return static_cast<double>(pages) * static_cast<double>(pageSize);
}

bool netFits(int64_t numSensors, int64_t numResponses, int64_t numNeeds) {
  double sensors = static_cast<double>(numSensors) * sizeof(Kavra::SENSOR);
  // The last term grows as responses times needs: 1000 responses and 10 needs add 80000 bytes of
  // doubles.
  double perMotor = sizeof(Kavra::Motor) + sizeof(Kavra::Motor*) +
                    sizeof(double) + kIndexEntryBytes +
                    static_cast<double>(numNeeds) * sizeof(double);
  double perHomeostat = sizeof(Homeostat) + sizeof(Homeostat*);
  return fits(sensors + static_cast<double>(numResponses) * perMotor +
              static_cast<double>(numNeeds) * perHomeostat);
}

bool intervalRowsFit(int64_t rows, int64_t count) {
  // 16 bytes an interval, so 10 rows of 100 need 16000.
  double perInterval = sizeof(uint64_t) + sizeof(double);
  return fits(static_cast<double>(rows) * static_cast<double>(count) *
              perInterval);
}

}  // namespace kavra_jni
