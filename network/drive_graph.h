// The drive phase's propagation over a contiguous graph.
//
// The graph holds, for every neuron, a node with its goal values and its
// outgoing steps in exactly the order the propagation takes them, each with
// its factor (drive weight times 1 - DRIVE_ATTENUATION, or 1.0 to a
// sub-mode receptor) worked out once; steps whose weight is at or below the
// threshold are left out. The walk then follows the steps with one record
// of need changes per depth. Every floating-point operation is the one the
// records would do, in the same order, so the motives are those of driving
// the records neuron by neuron.
//
// The graph is kept from phase to phase. Each phase walks the network's
// neurons in order (the order of the seeds), copies their goal values and
// makes a node's steps again only where what they are made from changed: a
// mediator's enablement, its shares and its effective enablement, the
// effective enabling weight of a mediator the node is the effect of, a
// receptor's sub-mode links, the notify lists of the parts of a mediator
// made or deleted. Nodes of neurons that are gone are given back. A change
// of the attenuation or of the number of needs makes the graph anew.
//
// The graph takes every network. Goal values of another size than the
// number of needs (only a caller writing a neuron's goals directly makes
// them) are added as the need vector adds them: edition 5.2 ends the process
// with its size assertion, edition 5.0 adds over the shorter set.
#ifndef KAVRA_NETWORK_DRIVE_GRAPH_H_
#define KAVRA_NETWORK_DRIVE_GRAPH_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "network/kavra.h"

class Kavra::DriveGraph {
 public:
  // The whole phase: every neuron's motive and motiveValid are set.
  void run(Kavra& net, const ValueSet& needs);

  // Records of need changes held, one per propagation depth reached.
  size_t depthRecords() const;
  // Nodes whose steps the last phase made (all of them when it made the
  // graph anew), and nodes the graph holds.
  size_t stepsMade() const { return made_; }
  size_t nodes() const { return order_.size(); }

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
  // What a node's steps were made from. For a mediator: its effective
  // enablement, base enablement, response and effect shares and effective
  // enabling weight, and the nodes of its parts (cause, response, effect;
  // still known after the mediator is gone). `room`: steps that fit at the
  // node's begin.
  struct Source {
    double effective;
    double base;
    double responseShare;
    double effectShare;
    double enablingWeight;
    uint32_t partSlots[3];
    uint32_t room;
  };
  // What one seat of a parallel walk marks and folds, per slot: the need
  // reduction held in the current seed, the seed that last reached the
  // node, whether it is on the path, the largest need reduction it accepted
  // (not a number for none), the seeds that reached it; and its stack of
  // records. A phase makes one lane per seat.
  struct Lane {
    struct Mark {  // one node's, together so that a visit reads one line
      double held;
      double best;
      uint32_t seed;
      uint32_t reached;
      bool onPath;
    };
    std::vector<Mark> marks;  // by slot
    std::vector<double> records;
    void prepare(size_t slots);
  };
  template <int kNeeds, bool kParallel>
  class Walk;

  // A phase that looked at fewer steps walks on one thread: below this the
  // threads' start costs more than they gain.
  static constexpr size_t kParallelWork = 200000;

  static constexpr uint32_t kNoSlot = UINT32_MAX;

  // Makes the graph anew, or patches it where the network changed.
  void update(Kavra& net, const ValueSet& needs);
  // Drops every node (the neurons' slots then name nothing).
  void reset();
  // The node of n, made when n has none.
  uint32_t slotOf(Neuron* n, bool* made);
  // Notes what a mediator's steps come from; marks what changed.
  void noteMediator(Mediator* m, uint32_t slot, bool fresh);
  // A receptor's sub-mode links are still the steps of its node.
  bool subModesHold(const Receptor* r, uint32_t slot) const;
  void markDirty(uint32_t slot);
  // Gives back the nodes of neurons that are gone.
  void dropGone();
  // Makes the steps of every node marked, then packs the steps when holes
  // take more than half of them.
  void makeDirtySteps();
  void packSteps();
  // The steps of n, each with its drive weight times `pass_`, into
  // `scratch_` (with the node's section ends); then into its room.
  void makeSteps(uint32_t slot);
  void addParentSteps(Neuron* n, double rest);
  void addStep(const Neuron* target, bool toCause, double factor);
  // Walks every seed and sets the motives.
  void walk(Kavra& net, const ValueSet& needs);
  template <int kNeeds>
  void walkOn(const double* needs, int threads);
  // The seeds walked on `threads` threads, each with a lane, as the seats
  // take them; the seat of the first seed notes what it left each node
  // before it goes on. A node's motive is then
  // the need reduction the first seed left it when that is not a number,
  // else the largest of it, of every lane's largest and, when some seed
  // missed the node, of the reduction of no change: what folding the seeds
  // one by one gives, since a need reduction is never -0 and equal ones
  // have the same bits.
  template <int kNeeds>
  void walkInParallel(const double* needs, int threads);

  std::vector<Node> nodes_;       // by slot
  std::vector<Neuron*> neurons_;  // by slot; null for a slot given back
  std::vector<Source> sources_;   // by slot
  std::vector<uint32_t> seen_;    // by slot: the last phase that found it
  std::vector<uint32_t> free_;    // slots given back
  std::vector<uint32_t> order_;   // live slots, in the network's order
  std::vector<uint32_t> dirty_;   // slots whose steps must be made
  std::vector<uint8_t> marked_;   // by slot: in dirty_
  std::vector<Step> steps_;
  size_t holes_ = 0;              // steps no node uses
  std::vector<Step> scratch_;     // the steps of one node being made
  uint32_t scratchCauseEnd_ = 0;
  uint32_t scratchNotify_ = 0;
  std::vector<double> goals_;   // numNeeds per slot
  std::vector<double> records_;  // per depth: numNeeds changes, the weight
  uint32_t phase_ = 0;
  int numNeeds_ = -1;
  double pass_ = 0.0;  // 1 - DRIVE_ATTENUATION
  size_t made_ = 0;
  size_t lastWork_ = 0;          // steps the last phase looked at
  std::vector<uint32_t> seeds_;  // of a parallel phase, in order
  std::vector<double> first_;    // by slot: what the first seed left
  // Some neuron's goal values are not one per need: the walk then adds
  // each neuron's goal values from the neuron itself.
  bool ragged_ = false;
};

#endif  // KAVRA_NETWORK_DRIVE_GRAPH_H_
