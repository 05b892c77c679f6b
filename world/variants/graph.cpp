// Graphviz (dot) graph of a network, in the world program's edition.
//
// Receptors, motors and mediators are nodes in three clusters, named by
// their addresses; each mediator is joined to its cause, response and
// effect. Firing neurons get a double outline, neurons with a goal value a
// grey fill. With detail the labels also show centroids, responses, levels,
// goal values and enablements.
#include <stdio.h>

#include <algorithm>
#include <vector>

#include "common/file_replace.h"
#include "network/kavra.h"

namespace {

// The goal value shown for a neuron: the sum over all needs.
double goalValue(Kavra::Neuron* n) { return n->goals.values.sum(); }

void writeNode(Kavra* kavra, Kavra::Neuron* n, bool detail, bool withMotive,
               FILE* fp) {
  const double goal = goalValue(n);
  fprintf(fp, "\t\"%p\" [label=\"ID=%llu", static_cast<void*>(n),
          static_cast<unsigned long long>(n->id));
  if (n->isReceptor()) {
    Kavra::Receptor* r = static_cast<Kavra::Receptor*>(n);
    if (detail) {
      fprintf(fp, "\\nCentroid:");
      const size_t count = std::min(
          r->centroid.size(), static_cast<size_t>(std::max(kavra->numSensors, 0)));
      for (size_t i = 0; i < count; i++) fprintf(fp, " %f", r->centroid[i]);
      if (goal > 0.0) fprintf(fp, "\\nGoal value=%f", goal);
    }
    fprintf(fp, "\",shape=triangle");
  } else if (n->isMotor()) {
    Kavra::Motor* m = static_cast<Kavra::Motor*>(n);
    if (detail) {
      fprintf(fp, "\\nResponse=%d", m->response);
      if (goal > 0.0) fprintf(fp, "\\nGoal value=%f", goal);
      if (withMotive) fprintf(fp, "\\nMotive=%f", m->motive);
    }
    fprintf(fp, "\",shape=triangle,orientation=180");
  } else {
    Kavra::Mediator* m = static_cast<Kavra::Mediator*>(n);
    if (detail) {
      fprintf(fp, "\\nLevel=%d\\n", m->level);
      if (goal > 0.0) fprintf(fp, "Goal value=%f\\n", goal);
      fprintf(fp, "Enablement=%f", m->getEnablement());
    }
    fprintf(fp, "\",shape=diamond");
  }
  fprintf(fp, n->firingStrength > 0.0 ? ",peripheries=2" : ",peripheries=1");
  if (goal > 0.0) fprintf(fp, ",style=filled,color=lightgray");
  fprintf(fp, "];\n");
}

// Edges of a mediator. A part that is missing (a damaged network file can
// leave one null) has no edge.
void writeCauseEdge(Kavra::Mediator* m, bool detail, FILE* fp) {
  if (m->cause == NULL) return;
  fprintf(fp, "\t\"%p\" -> \"%p\" [", static_cast<void*>(m->cause),
          static_cast<void*>(m));
  if (detail) fprintf(fp, "label=\"cause\",");
  fprintf(fp, "style=solid,arrowhead=dot,arrowtail=inv];\n");
}

void writeResponseEdge(Kavra::Mediator* m, bool detail, FILE* fp) {
  if (m->response == NULL) return;
  fprintf(fp, "\t\"%p\" -> \"%p\" [", static_cast<void*>(m->response),
          static_cast<void*>(m));
  if (detail) fprintf(fp, "label=\"response\",");
  fprintf(fp, "style=solid,arrowhead=dot,arrowtail=inv];\n");
}

void writeEffectEdge(Kavra::Mediator* m, bool detail, FILE* fp) {
  if (m->effect == NULL) return;
  fprintf(fp, "\t\"%p\" -> \"%p\" [", static_cast<void*>(m),
          static_cast<void*>(m->effect));
  if (detail) fprintf(fp, "label=\"effect\",");
  fprintf(fp, "style=solid,arrowtail=odot];\n");
}

void writeCluster(int index, const char* label, FILE* fp) {
  fprintf(fp, "\tsubgraph cluster_%d {\n", index);
  fprintf(fp, "\tlabel=\"%s\";\n", label);
}

// Writes neuron `id` and, for a mediator, the parts it rests on. `path`
// holds the mediators being written above this one: a part already on it
// (possible only in a damaged network) is not entered again, so the
// recursion ends.
void writeNeuronGraph(Kavra* kavra, uint64_t id, bool detail,
                      std::vector<Kavra::Neuron*>* path, FILE* fp) {
  for (size_t i = 0; i < kavra->receptors.size(); i++) {
    if (kavra->receptors[i]->id == id) {
      writeNode(kavra, kavra->receptors[i], detail, false, fp);
    }
  }
  for (size_t i = 0; i < kavra->motors.size(); i++) {
    if (kavra->motors[i]->id == id) {
      writeNode(kavra, kavra->motors[i], detail, true, fp);
    }
  }
  std::vector<Kavra::Mediator*> matches;
  for (Kavra::Mediator* m : kavra->mediators) {
    if (m->id == id) {
      writeNode(kavra, m, detail, false, fp);
      matches.push_back(m);
    }
  }
  for (Kavra::Mediator* m : matches) {
    path->push_back(m);
    auto enter = [&](Kavra::Neuron* part) {
      if (part == NULL) return;
      if (std::find(path->begin(), path->end(), part) != path->end()) return;
      writeNeuronGraph(kavra, part->id, detail, path, fp);
    };
    enter(m->cause);
    writeCauseEdge(m, detail, fp);
    if (m->response != NULL) {
      enter(m->response);
      writeResponseEdge(m, detail, fp);
    }
    enter(m->effect);
    writeEffectEdge(m, detail, fp);
    path->pop_back();
  }
}

}  // namespace

bool Kavra::dumpNetworkGraph(const char* title, const char* filename) {
  if (filename == NULL) {
    dumpNetworkGraph(title, false, stdout);
    return true;
  }
  return writeInPlace(filename, "w", [this, title](FILE* fp) {
    dumpNetworkGraph(title, false, fp);
    return true;
  });
}

void Kavra::dumpNetworkGraph(const char* title, bool detail, FILE* fp) {
  fprintf(fp, "digraph Kavra {\n");
  fprintf(fp, "\tgraph [size=\"8.5,11\",fontsize=24];\n");
  writeCluster(0, "Receptors", fp);
  for (size_t i = 0; i < receptors.size(); i++) {
    writeNode(this, receptors[i], detail, false, fp);
  }
  fprintf(fp, "\t};\n");
  writeCluster(1, "Motors", fp);
  for (size_t i = 0; i < motors.size(); i++) {
    writeNode(this, motors[i], detail, false, fp);
  }
  fprintf(fp, "\t};\n");
  writeCluster(2, "Mediators", fp);
  for (Mediator* m : mediators) writeNode(this, m, detail, false, fp);
  fprintf(fp, "\t};\n");
  for (Mediator* m : mediators) {
    writeCauseEdge(m, detail, fp);
    if (m->response != NULL) writeResponseEdge(m, detail, fp);
    writeEffectEdge(m, detail, fp);
  }
  fprintf(fp, "\tlabel = \"%s\";\n", title != NULL ? title : "Network graph");
  fprintf(fp, "}\n");
  fflush(fp);
}

void Kavra::dumpNeuronGraph(uint64_t id, bool detail, FILE* fp) {
  std::vector<Neuron*> path;
  writeNeuronGraph(this, id, detail, &path, fp);
  fflush(fp);
}
