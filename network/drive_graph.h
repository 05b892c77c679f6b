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
// A network whose neurons hold goal values of another size than its number
// of needs is not taken (run() returns false); the records then drive it.
#ifndef KAVRA_NETWORK_DRIVE_GRAPH_H_
#define KAVRA_NETWORK_DRIVE_GRAPH_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "network/kavra.h"

class Kavra::DriveGraph {
 public:
  // The whole phase: every neuron's motive and motiveValid are set. False,
  // with nothing changed, for a network the graph does not take.
  bool run(Kavra& net, const ValueSet& needs);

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

  // Takes the network's neurons; false for goal values of another size.
  bool build(Kavra& net, const ValueSet& needs);
  void addSteps(Neuron* n, double pass);
  void addStep(const Neuron* target, bool toCause, double factor);
  bool weighPlainly(Neuron* n, double pass);
  void weighAsRecords(Neuron* n, double pass);

  std::vector<Node> nodes_;
  std::vector<Neuron*> neurons_;  // of nodes_, in order
  std::vector<Step> steps_;
  uint32_t added_ = 0;  // steps_ filled while building
  std::vector<double> goals_;   // numNeeds per node
  std::vector<double> records_;  // per depth: numNeeds changes, the weight
  DriveWeights weights_;             // scratch of addSteps
  std::vector<double> entryWeights_;  // scratch of addSteps
  int numNeeds_ = 0;
};

// The drive weights of n as its initDrive sets them, into `weights`, and,
// when given, the weight of each of its notify entries in list order.
void driveWeightsOf(Kavra::Neuron* n, Kavra::DriveWeights* weights,
                    std::vector<double>* entryWeights);

#endif  // KAVRA_NETWORK_DRIVE_GRAPH_H_
