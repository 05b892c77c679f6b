// The named parameters of a network created from Java.
//
// A creation reads names and their values as text, in any order: the counts
// and seed are collected, network parameters are written into the new
// network as they are met (its derived tables rebuilt whenever one of their
// inputs is set), and sensor modes are collected to be added once the net is
// built. Text that does not read as a number gives 0; trailing characters
// are ignored. Table sizes outside what the network can build, or whose
// tables would not fit the machine's memory, are refused, and so are real
// parameters that are not finite numbers once read (a network file holds
// none, so every network made can be saved and loaded back).
#ifndef KAVRA_JNI_PARAMETER_TABLE_H_
#define KAVRA_JNI_PARAMETER_TABLE_H_

#include <vector>

#include "network/kavra.h"

namespace kavra_jni {

// What a creation collects before the net is built.
struct NamedCreation {
  int numSensors = 0;
  int numResponses = 0;
  int numNeeds = 0;
  RANDOM seed = 4517;
  std::vector<std::vector<bool> > masks;   // one per "SENSOR_MODE"
  std::vector<Kavra::SENSOR> resolutions;  // parallel to masks
};

// True when `name` is one of the keys below other than "SENSOR_MODE".
bool isParameterKey(const char* name);

// Applies a key other than "SENSOR_MODE" to the creation or the network.
// False, with nothing changed, when the value is a table size the network
// cannot be built from or whose tables do not fit in memory, or a real
// parameter that is NaN or infinite (after rounding to float for the
// single-precision ones). A name that is no key changes nothing (true).
bool applyParameter(const char* name, const char* value, Kavra* kavra,
                     NamedCreation* creation);

// Reads a "SENSOR_MODE" value entry by entry: every entry but the last is a
// mask entry, true exactly when its text reads as the int 1; the last is the
// resolution. A value without entries keeps the previous mode's resolution.
class SensorModeText {
 public:
  explicit SensorModeText(const NamedCreation& creation);

  void entry(const char* text, bool last);
  // Appends the mode to the creation's modes.
  void addTo(NamedCreation* creation) const;

 private:
  std::vector<bool> mask_;
  Kavra::SENSOR resolution_;
};

// Asserts "numSensors > 0", "numResponses >= 0" and "numNeeds > 0", in this
// order.
void assertCounts(const NamedCreation& creation);

// Builds the net of `kavra` from the creation and adds its sensor modes.
// Asserts the counts as assertCounts does; false, with nothing built, for
// counts whose net would not fit the machine's memory or a mode whose mask
// is not one entry per sensor. Memory that runs out while building throws.
bool buildNet(Kavra* kavra, const NamedCreation& creation);

}  // namespace kavra_jni

#endif  // KAVRA_JNI_PARAMETER_TABLE_H_
