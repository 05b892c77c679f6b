// The drive phase's propagation: every seed, in the network's order,
// followed step by step with one record of need changes per depth on a
// stack.
//
// The steps a neuron passes motive on by are, in the order the propagation
// takes them: a mediator's cause, response and effect, each with its drive
// weight (worked out once per phase); a receptor's sub-mode receptors with
// factor 1; then the mediators the neuron notifies, each with its effective
// enabling weight. A step is taken when its weight exceeds the threshold,
// with factor weight times 1 - DRIVE_ATTENUATION. Every floating-point
// operation is the one driving the records neuron by neuron does, in the
// same order, so the motives are the records' motives.
//
// The walk reads the steps in one of two ways, written once each:
// - on the records themselves, as the propagation reaches them; what a
//   phase marks on a neuron (the need reduction it holds in the current
//   seed, the last seed that reached it, whether it is on the path, whether
//   its goal values are subsumed) sits in the neuron's private part,
//   stamped with the phase, so that a phase costs a pass over the neurons
//   that marks them and finds the seeds, what the propagation reaches, and
//   a pass that sets the motives;
// - from a graph made for the phase: one node per neuron with its goal
//   values and marks, and its steps in one array, in the order above. A
//   phase that followed many steps per neuron the cycle before takes the
//   graph, which the propagation reads in far fewer cache lines; the graph
//   is given back at the end of the phase.
// A graph phase that followed very many steps walks its seeds on the
// threads of the process's pool (network/worker_pool.h): each thread keeps
// its marks apart, and the motives are folded in seed order afterwards, so
// they are the same bits as on one thread.
//
// Steps to a neuron outside the network's lists (only a caller writing
// links directly makes one) are left out.
//
// Goal values of another size than the number of needs (only a caller
// writing a neuron's goals directly makes them) are added as the need vector
// adds them: edition 5.2 ends the process with its size assertion, edition
// 5.0 adds over the shorter set.
#ifndef KAVRA_NETWORK_DRIVE_WALK_H_
#define KAVRA_NETWORK_DRIVE_WALK_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "network/kavra.h"

class Kavra::DriveWalk {
 public:
  // The whole phase: every neuron's motive and motiveValid are set. `way`
  // other than DRIVE_CHOSEN walks that way whatever the phase before did
  // (the threads only when the pool has more than one).
  void run(Kavra& net, const ValueSet& needs, DriveWay way);

  // Records of need changes held, one per propagation depth reached.
  size_t depthRecords() const;

 private:
  // A node of the phase's graph: the neuron, what the walk marks and folds
  // (the need reduction held in the current seed, the motive folded so far,
  // the seed that last reached it, the path mark), and its steps [begin,
  // end): a mediator's cause and response, [causeEnd, notify) its effect, or
  // a receptor's sub-mode receptors, then from `notify` on the mediators it
  // notifies. From the effect side a mediator takes [begin, causeEnd) and
  // [notify, end).
  struct Node {
    Neuron* neuron;
    double held;
    double motive;
    uint32_t begin;
    uint32_t causeEnd;
    uint32_t notify;
    uint32_t end;
    uint32_t seed;
    uint8_t type;      // NEURON_TYPE
    uint8_t subsumed;  // 1 no, 2 yes
    bool onPath;
    bool motiveValid;
  };
  struct Step {
    uint32_t target;
    bool toCause;  // into the target from its effect side
    double factor;
  };
  // What one seat of a parallel walk marks and folds, per node: the need
  // reduction held in the current seed, the largest need reduction accepted
  // (not a number for none), the seed that last reached the node, the seeds
  // that reached it, whether it is on the path; and the seat's stack of
  // records. A phase makes one lane per seat.
  struct Lane {
    struct Mark {  // one node's, together so that a visit reads one line
      double held;
      double best;
      uint32_t seed;
      uint32_t reached;
      bool onPath;
    };
    std::vector<Mark> marks;  // by node
    std::vector<double> records;
    void prepare(size_t nodes);
  };
  class RecordView;
  template <bool kParallel>
  class GraphView;
  template <int kNeeds, typename View>
  class Walk;

  // A phase takes the graph when the phase before followed at least this
  // many steps per neuron, and the threads when it followed at least
  // kParallelWork steps: below that their start costs more than they gain.
  static constexpr size_t kGraphStepsPerNeuron = 8;
  static constexpr size_t kParallelWork = 200000;

  // The steps of neuron n, the rules of the weights, each written once:
  // fn(target, toCause, factor) for each step. A mediator's weights are
  // those of the phase stamped `phase` (worked out then if they are not).
  // causeSteps: its cause and response; effectStep: its effect;
  // subModeSteps: a receptor's sub-mode receptors; parentSteps: the
  // mediators n notifies, with `rest` 1 - n's effective enablement for a
  // mediator, 1 for a receptor.
  template <typename Fn>
  static void causeSteps(Mediator* m, uint32_t phase, double pass, Fn fn);
  template <typename Fn>
  static void effectStep(Mediator* m, uint32_t phase, double pass, Fn fn);
  template <typename Fn>
  static void subModeSteps(Receptor* r, Fn fn);
  template <typename Fn>
  static void parentSteps(Neuron* n, double rest, double pass, Fn fn);
  // Works out m's drive weights toward its cause, response and effect for
  // the phase stamped `phase`.
  static void weighParts(Mediator* m, uint32_t phase);

  // A new stamp: no neuron holds marks of this phase yet.
  void startPhase(Kavra& net);
  template <int kNeeds>
  void walkOn(Kavra& net, const double* needs, bool graph, int threads);
  // Marks every neuron of the network for the phase and lists the seeds.
  template <int kNeeds>
  void markRecords(Kavra& net, Walk<kNeeds, RecordView>& walk);
  // Makes the phase's graph, a node per neuron in the network's order;
  // false when a neuron's goal values are not one per need (the phase then
  // walks the records).
  bool makeGraph(Kavra& net);
  void releaseGraph();
  // The graph's seeds walked on `threads` threads, each with a lane, as the
  // seats take them; the seat of the first seed notes what it left each
  // node before it goes on. A node's motive is then the need reduction the
  // first seed left it when that is not a number, else the largest of it,
  // of every lane's largest and, when some seed missed the node, of the
  // reduction of no change: what folding the seeds one by one gives, since
  // a need reduction is never -0 and equal ones have the same bits.
  // Returns the reduction of no change.
  template <int kNeeds>
  double walkInParallel(const double* needs, int threads);
  // The nodes' motives and seeds into the records.
  void takeMotives();
  // Every neuron's motive from its marks (with the reduction of no change,
  // `idle`, for the seeds that missed it), divided by the normaliser and
  // clamped.
  void finishMotives(Kavra& net, uint32_t seeds, double idle);

  uint32_t phase_ = 0;            // the current phase's stamp
  int numNeeds_ = 0;
  double pass_ = 0.0;             // 1 - DRIVE_ATTENUATION
  size_t lastWork_ = 0;           // steps the last phase followed
  std::vector<double> records_;   // per depth: numNeeds changes, the weight
  // A record phase's seeds, in order.
  std::vector<Neuron*> seedNeurons_;
  // The phase's graph (none between phases): the nodes, the network's order
  // of them (a neuron listed twice, as only a damaged net lists one, is
  // there twice), the steps, the goal values (numNeeds per node); the
  // seeds, in order, and what the first seed left each node.
  std::vector<Node> nodes_;
  std::vector<uint32_t> order_;
  std::vector<Step> steps_;
  std::vector<double> goals_;
  std::vector<uint32_t> seeds_;
  std::vector<double> first_;
};

#endif  // KAVRA_NETWORK_DRIVE_WALK_H_
