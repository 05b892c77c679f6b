// Tagged text dump of a network, for people to read: the parameters and
// derived tables, the sensor modes, counts and seed, the homeostats, the
// event clock and every receptor, motor and mediator. Nothing reads it back.
#include <cstdio>

#include "common/file_replace.h"
#include "network/homeostat.h"
#include "network/kavra.h"

namespace {

const char* boolText(bool b) { return b ? "true" : "false"; }

// Four spaces for each depth; depth 0 writes nothing.
void indent(FILE* fp, int depth) {
  for (int i = 0; i < depth; i++) fputs("    ", fp);
}

// One element per entry and no separator, so an empty set prints nothing. %f keeps six decimals:
// 0.0000004 shows as 0.000000.
void printValues(const ValueSet& set, FILE* fp) {
  for (double v : set.values) fprintf(fp, "<value>%f</value>", v);
}

// The goals element without its line end.
void printGoals(const Kavra::Neuron& n, FILE* fp) {
  fputs("<goals>", fp);
  printValues(n.goals.values, fp);
  // GoalValue::update divides its step by this count after raising it by one, so the count tells
  // how far the next update can still move the values printed before it.
  if constexpr (edition::kLearnsGoalValues) {
    fprintf(fp, "<updateCount>%llu</updateCount>",
            static_cast<unsigned long long>(n.goals.updateCount));
  }
  fputs("</goals>", fp);
}

// One parameter line, the value as its type prints.
void printParm(const char* name, double value, FILE* fp) {
  fprintf(fp, "<parameter>%s</parameter><value>%f</value>\n", name, value);
}

// The types in KAVRA_PARAMETERS decide which overloads are called; the attribute prevents a
// warning when this one has no caller.
[[maybe_unused]] void printParm(const char* name, float value, FILE* fp) {
  printParm(name, static_cast<double>(value), fp);
}

void printParm(const char* name, int value, FILE* fp) {
  fprintf(fp, "<parameter>%s</parameter><value>%d</value>\n", name, value);
}

// Without this overload a bool argument would be promoted to int and print as 1 or 0 instead of
// true or false.
[[maybe_unused]] void printParm(const char* name, bool value, FILE* fp) {
  fprintf(fp, "<parameter>%s</parameter><value>%s</value>\n", name,
          boolText(value));
}

}  // namespace

// The brief flag reaches only the mediators; all other sections print the same in both forms. The
// stream stays open and belongs to the caller.
void Kavra::print(bool brief, FILE* fp) {
  fputs("<network>\n", fp);
  fprintf(fp, "<format>%d</format>\n", edition::kNetworkFileFormat);
  printParms(fp);
  fprintf(fp, "<numSensors>%d</numSensors>\n", numSensors);

  fputs("<sensorModes>", fp);
  for (size_t i = 0; i < sensorModes.size(); i++) {
    const SensorMode* mode = sensorModes[i];
    // A mode is identified by its index in sensorModes. No element encloses a single mode, so each
    // mode tag marks where the next one starts.
    fprintf(fp, "<mode>%d</mode><mask>", static_cast<int>(i));
    for (bool flag : mode->mask) fputs(flag ? "1" : "0", fp);
    fprintf(fp, "</mask><resolution>%f</resolution><subsets>",
            mode->resolution);
    for (int s : mode->subsets) fprintf(fp, "%d", s);
    fputs("</subsets><supersets>", fp);
    for (int s : mode->supersets) fprintf(fp, "%d", s);
    fputs("</supersets>", fp);
  }
  fputs("</sensorModes>\n", fp);

  fprintf(fp, "<numResponses>%d</numResponses>\n", numResponses);
  fprintf(fp, "<numNeeds>%d</numNeeds>\n", numNeeds);
  // Variadic arguments are not converted to the type the format names, so the integers here are
  // cast to match %lu or %llu exactly, whatever type the platform gives them.
  fprintf(fp, "<randomSeed>%lu</randomSeed>\n",
          static_cast<unsigned long>(randomSeed));

  fputs("<needs>\n", fp);
  for (Homeostat* h : homeostats) {
    h->print(fp);
    fputs("\n", fp);
  }
  fputs("</needs>\n", fp);

  fprintf(fp, "<%s>%llu</%s>\n", edition::kEventClockTag,
          static_cast<unsigned long long>(eventClock), edition::kEventClockTag);

  fputs("<receptors>\n", fp);
  for (Receptor* r : receptors) {
    // Receptor::print and Motor::print leave out the line end, because a mediator also embeds
    // their output; the caller adds it.
    r->print(fp);
    fputs("\n", fp);
  }
  fputs("</receptors>\n", fp);

  fputs("<motors>\n", fp);
  for (Motor* m : motors) {
    m->print(fp);
    fputs("\n", fp);
  }
  fputs("</motors>\n", fp);

  fputs("<mediators>\n", fp);
  // Mediator::print ends its own lines, so none is added here. In full form a mediator that is a
  // part of another is printed again inside it.
  for (Mediator* m : mediators) m->print(brief, 0, fp);
  fputs("</mediators>\n", fp);

  fputs("</network>\n", fp);
  // The stream is not closed here, so the flush is what pushes out text still buffered.
  fflush(fp);
}

void Kavra::print(FILE* fp) { print(false, fp); }

void Kavra::printBrief(FILE* fp) { print(true, fp); }

// A null filename sends the dump to stdout; either way it is the full form.
bool Kavra::print(const char* filename) {
  if (filename == NULL) {
    print(false, stdout);
    return true;
  }
  // A dump that could not be written completely is reported as a failure.
  return writeInPlace(filename, "w", [this](FILE* fp) {
    print(false, fp);
    return true;
  });
}

void Kavra::printParms(FILE* fp) {
  fputs("<parameters>\n", fp);
// #name yields the parameter's identifier as text, while the bare name reads the member, whose
// type picks the printParm overload. A parameter added to KAVRA_PARAMETERS thus appears here by
// itself if an overload accepts its type.
#define KAVRA_PRINT_PARAMETER(type, name, value) printParm(#name, name, fp);
  KAVRA_PARAMETERS(KAVRA_PRINT_PARAMETER)
#undef KAVRA_PRINT_PARAMETER

  fputs("<effect_event_intervals>\n", fp);
  for (size_t level = 0; level < effectEventIntervals.size(); level++) {
    fprintf(fp, "<intervals><level>%d</level>", static_cast<int>(level));
    // The times stand in timerIndex order, the index by which intervalOf looks up an enabling's
    // wait limit.
    for (auto interval : effectEventIntervals[level])
      fprintf(fp, "<time>%llu</time>",
              static_cast<unsigned long long>(interval));
    fputs("</intervals>\n", fp);
  }
  fputs("</effect_event_intervals>\n", fp);

  fputs("<effect_event_interval_weights>\n", fp);
  for (size_t level = 0; level < effectEventIntervalWeights.size(); level++) {
    fprintf(fp, "<weights><level>%d</level>", static_cast<int>(level));
    // causeFiring uses a weight's position as the timerIndex, so the n-th weight belongs to the
    // n-th time of the same level above. A share of 0.4 with weights 0.75 and 0.25 makes enablings
    // of 0.3 and 0.1.
    for (double weight : effectEventIntervalWeights[level])
      fprintf(fp, "<weight>%f</weight>", weight);
    fputs("</weights>\n", fp);
  }
  fputs("</effect_event_interval_weights>\n", fp);

  fputs("<maximum_learning_effect_event_intervals>\n", fp);
  // Levels 0 to MAX_MEDIATOR_LEVEL, bounded by the table itself.
  for (int level = 0;
       level <= MAX_MEDIATOR_LEVEL &&
       level < static_cast<int>(maxLearningEffectEventIntervals.size());
       level++) {
    fprintf(fp, "<interval><level>%d</level><time>%llu</time></interval>\n",
            level,
            static_cast<unsigned long long>(
                maxLearningEffectEventIntervals[level]));
  }
  fputs("</maximum_learning_effect_event_intervals>\n", fp);

  fputs("</parameters>\n", fp);
  fflush(fp);
}

void Kavra::Receptor::print(FILE* fp) {
  fprintf(fp, "<receptor><id>%llu</id><sensorMode>%d</sensorMode><centroid>",
          static_cast<unsigned long long>(id), sensorMode);
  for (float v : centroid) fprintf(fp, "<value>%f</value>", v);
  fputs("</centroid>", fp);
  printGoals(*this, fp);
  fprintf(fp, "<instinct>%s</instinct></receptor>", boolText(instinct));
}

void Kavra::Motor::print(FILE* fp) {
  fprintf(fp, "<motor><id>%llu</id><response>%d</response>",
          static_cast<unsigned long long>(id), response);
  printGoals(*this, fp);
  fputs("</motor>", fp);
}

namespace {

// A cause or effect inside a mediator element at depth d: nested in full
// mode, by identifier in brief mode.
void printPart(Kavra::Neuron* part, bool brief, int depth, FILE* fp) {
  // A missing part leaves the surrounding cause or effect element empty.
  if (part == NULL) return;
  // The type tag decides which cast is valid; a neuron that is neither mediator nor receptor
  // prints nothing.
  if (part->type == MEDIATOR) {
    Kavra::Mediator* m = static_cast<Kavra::Mediator*>(part);
    if (brief) {
      indent(fp, depth);
      fprintf(fp, "<mediator><id>%llu</id></mediator>\n",
              static_cast<unsigned long long>(m->id));
    } else {
      // No indent call is needed, since Mediator::print indents each of its lines; Receptor::print
      // does not. The recursion ends at receptors or null parts, which requires that no mediator
      // contains itself.
      m->print(false, depth, fp);
    }
  } else if (part->type == RECEPTOR) {
    Kavra::Receptor* r = static_cast<Kavra::Receptor*>(part);
    indent(fp, depth);
    if (brief) {
      fprintf(fp, "<receptor><id>%llu</id></receptor>\n",
              static_cast<unsigned long long>(r->id));
    } else {
      r->print(fp);
      fputs("\n", fp);
    }
  }
}

}  // namespace

// The tags stand at the given depth, the fields two spaces further in and the parts one depth
// further: at depth 1 that is 4, 6 and 8 spaces.
void Kavra::Mediator::print(bool brief, int depth, FILE* fp) {
  indent(fp, depth);
  fputs("<mediator>\n", fp);
  indent(fp, depth);
  fprintf(fp, "  <id>%llu</id>\n", static_cast<unsigned long long>(id));
  indent(fp, depth);
  fprintf(fp, "  <level>%d</level>\n", level);
  indent(fp, depth);
  fprintf(fp, "  <creationTime>%llu</creationTime>\n",
          static_cast<unsigned long long>(creationTime));
  indent(fp, depth);
  fprintf(fp, "  <instinct>%s</instinct>\n", boolText(instinct));
  indent(fp, depth);
  // The sum includes what waits in enablings: a base of 0.5 with 0.2 in response and 0.1 in effect
  // enablings prints 0.800000.
  fprintf(fp, "  <enablement>%f</enablement>\n", getEnablement());
  indent(fp, depth);
  fprintf(fp, "  <utility>%f</utility>\n", utility);
  indent(fp, depth);
  fprintf(fp, "  <utilityWeight>%f</utilityWeight>\n", utilityWeight);
  indent(fp, depth);
  fputs("  ", fp);
  printGoals(*this, fp);
  fputs("\n", fp);

  indent(fp, depth);
  fputs("  <cause>\n", fp);
  printPart(cause, brief, depth + 1, fp);
  indent(fp, depth);
  fputs("  </cause>\n", fp);

  // Unlike cause and effect, whose elements are written even when empty, the response element is
  // left out altogether when there is none.
  if (response != NULL) {
    indent(fp, depth);
    fputs("  <response>\n", fp);
    // Motor::print writes no indentation, so this one serves both branches.
    indent(fp, depth + 1);
    if (brief) {
      fprintf(fp, "<motor><id>%llu</id></motor>\n",
              static_cast<unsigned long long>(response->id));
    } else {
      response->print(fp);
      fputs("\n", fp);
    }
    indent(fp, depth);
    fputs("  </response>\n", fp);
  }

  indent(fp, depth);
  fputs("  <effect>\n", fp);
  printPart(effect, brief, depth + 1, fp);
  indent(fp, depth);
  fputs("  </effect>\n", fp);

  indent(fp, depth);
  fputs("</mediator>\n", fp);
}

void Kavra::Mediator::print(FILE* fp) { print(false, 0, fp); }

void Kavra::Mediator::printBrief(FILE* fp) { print(true, 0, fp); }
