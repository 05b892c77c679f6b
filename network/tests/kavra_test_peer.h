// KavraTestPeer: what the tests reach of a network's private part, in both
// editions.
#ifndef KAVRA_NETWORK_TESTS_KAVRA_TEST_PEER_H_
#define KAVRA_NETWORK_TESTS_KAVRA_TEST_PEER_H_

#include <stddef.h>
#include <string.h>

#include "network/kavra.h"

class KavraTestPeer {
 public:
  // The ways the drive walk can take (DRIVE_ON_THREADS runs on one thread
  // when the pool has no other).
  typedef Kavra::DriveWay DriveWay;
  static constexpr DriveWay kOnRecords = Kavra::DRIVE_ON_RECORDS;
  static constexpr DriveWay kOnGraph = Kavra::DRIVE_ON_GRAPH;
  static constexpr DriveWay kOnThreads = Kavra::DRIVE_ON_THREADS;

  // The drive phase, walked that way.
  static void driveBy(Kavra& net, DriveWay way) { net.driveBy(way); }

  // Records of need changes the drive phase keeps for reuse.
  static size_t driveWorkRecords(const Kavra& net) {
    return net.driveWorkRecords();
  }

  // Brings the selection table up to the network, then gives the first
  // mediator whose memo is not what getEffectiveUtility and
  // hasParentInstinct say, bit for bit; null when every memo holds.
  static Kavra::Mediator* firstWrongSelectMemo(Kavra& net) {
    net.syncSelection();
    for (Kavra::Mediator* m : net.mediators) {
      Kavra::Selectable* e = net.selectableOf(m);
      if (e == NULL || !e->memoised) return m;
      double plain = m->getEffectiveUtility();
      if (memcmp(&plain, &e->utility, sizeof plain) != 0 ||
          e->parentInstinct != m->hasParentInstinct()) {
        return m;
      }
    }
    return NULL;
  }
};

#endif  // KAVRA_NETWORK_TESTS_KAVRA_TEST_PEER_H_
