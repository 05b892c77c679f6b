// The drive phase's propagation over a contiguous graph.
//
// Once per drive phase the graph takes from the network what the
// propagation needs: for every neuron (receptors, motors, mediators, in
// that order) a node with its goal values, and its outgoing steps in exactly
// the order the propagation takes them, each with its factor (drive weight
// times 1 - DRIVE_ATTENUATION, or 1.0 to a sub-mode receptor) worked out
// once; steps whose weight is at or below the threshold are left out. The
// walk then follows the steps with one record of need changes per depth.
// Every floating-point operation is the one the records would do, in the
// same order, so the motives are those of driving the records neuron by
// neuron.
//
// The graph takes every network. Goal values of another size than the
// number of needs (only a caller writing a neuron's goals directly makes
// them) are added as the need vector adds them: edition 5.2 ends the process
// with its size assertion, edition 5.0 adds over the shorter set.
#ifndef KAVRA_NETWORK_DRIVE_GRAPH_H_
#define KAVRA_NETWORK_DRIVE_GRAPH_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "network/kavra.h"

class Kavra::DriveGraph {
 public:
  // The whole phase: every neuron's motive and motiveValid are set.
  void run(Kavra& net, const ValueSet& needs);

  // Records of need changes held, one per propagation depth reached.
  size_t depthRecords() const;

 private:
  // What the walk reads and writes at every visit.
  struct Node {
    double held;    // need reduction of the record accepted in this seed
    double motive;  // folded as the records fold it
    // Steps [begin, end): the parts of a mediator (cause, response, effect)
    // or the sub-mode receptors of a receptor, then from `notify` on the
    // mediators it notifies. From the effect side a mediator takes
    // [begin, causeEnd) and [notify, end).
    uint32_t begin;
    uint32_t causeEnd;
    uint32_t notify;
    uint32_t end;
    uint32_t seed;  // the last seed that reached it
    uint8_t type;   // NEURON_TYPE
    uint8_t subsumed;  // 0 not known yet, 1 no, 2 yes
    bool onPath;
    bool motiveValid;
  };
  struct Step {
    uint32_t target;
    bool toCause;  // into the target from its effect side
    double factor;
  };
  template <int kNeeds>
  class Walk;

  // Takes the network's neurons.
  void build(Kavra& net, const ValueSet& needs);
  // The steps of n, each with its drive weight times `pass`.
  void addSteps(Neuron* n, double pass);
  void addParentSteps(Neuron* n, double rest, double pass);
  void addStep(const Neuron* target, bool toCause, double factor);

  std::vector<Node> nodes_;
  std::vector<Neuron*> neurons_;  // of nodes_, in order
  std::vector<Step> steps_;
  uint32_t added_ = 0;  // steps_ filled while building
  std::vector<double> goals_;   // numNeeds per node
  std::vector<double> records_;  // per depth: numNeeds changes, the weight
  int numNeeds_ = 0;
  // Some neuron's goal values are not one per need: the walk then adds
  // each neuron's goal values from the neuron itself.
  bool ragged_ = false;
};

#endif  // KAVRA_NETWORK_DRIVE_GRAPH_H_
