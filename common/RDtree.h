// RDtree: a search tree over opaque patterns that answers k-nearest queries.
//
// The owner supplies the distance between two patterns and, optionally, a
// function that frees a pattern. Every node records its distance to its
// parent; a new pattern descends into a node only when it lies within that
// distance times the radius factor, and the same product gives the lower
// bounds that let a search skip whole subtrees. The distance need not be a
// metric: bounds are computed the same way whatever it is.
//
// Patterns handed to insert() belong to the tree and are freed through the
// delete function when their node leaves the tree. Clients are stored with
// the patterns and never read or freed by the tree.
//
// Not thread-safe: a search writes srchStkSize and reuses the tree's own
// work storage, so one tree serves one search at a time.
#ifndef KAVRA_COMMON_RDTREE_H_
#define KAVRA_COMMON_RDTREE_H_

#include <stddef.h>
#include <stdio.h>

#include <new>
#include <vector>

class RDtree {
 public:
  // Owner functions. The tree always passes the pattern of a node already in
  // the tree first and the pattern being inserted, removed or looked for
  // second.
  typedef float (*DistanceFunc)(void* treePattern, void* otherPattern);
  typedef void (*DeleteFunc)(void* pattern);

  // Persistence and print functions; a reader consumes exactly what the
  // matching writer wrote.
  typedef void (*SavePatternFunc)(void* pattern, FILE* fp);
  typedef void (*SaveClientFunc)(void* client, FILE* fp);
  typedef void* (*LoadPatternFunc)(FILE* fp);
  typedef void* (*LoadClientFunc)(FILE* fp);
  typedef void* (*LoadPatternObjFunc)(void* object, FILE* fp);
  typedef void* (*LoadClientObjFunc)(void* object, FILE* fp);
  typedef void (*PrintPatternFunc)(void* pattern, FILE* fp);

  static const float DEFAULT_RADIUS;  // 100.0

  // One stored pattern. Children form an ordered, doubly linked list.
  class RDnode {
   public:
    void* pattern;
    void* client;
    RDnode* firstChild;
    RDnode* lastChild;
    RDnode* nextSibling;
    RDnode* prevSibling;
    float distance;  // from the parent's pattern, measured at placement

    RDnode(void* pattern, void* client);
    RDnode();
  };

  enum { UNEVALUATED = 0, EVALUATED = 1, EXPANDED = 2, CLOSED = 3 };

  // An entry of a search. The entries returned by search() have node,
  // distance and next set; the caller frees each one with delete.
  class RDsearch {
   public:
    RDnode* node;
    float distance;  // from the node's pattern to the query
    RDsearch* next;  // toward nearer entries
    float bound;     // lower bound for any pattern of the node's subtree
    int state;
    RDsearch* children;
    RDsearch* nextSibling;
    RDsearch* prevSibling;

    RDsearch();

    // Returned entries are recycled through a small per-thread free list,
    // so a search loop does not reach the system allocator.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
  };

  // Sentinel of the search stack: a scan stopped with child entries left
  // unscanned. Never points at an entry.
  static RDsearch* const EMPTY;

  struct SrchStkEntry {
    RDsearch* entry;   // the entry of this level
    RDsearch* best;    // open child entry with the smallest bound, or null
    RDsearch* second;  // the next smallest, null, or EMPTY
  };

  enum { SEARCH_STACK_STEP = 32, SEARCH_BLOCK_ENTRIES = 128 };

  // Control record of one search. The tree keeps one between searches so
  // that its stack and work blocks are allocated once, not per search.
  struct SrchCtl {
    RDsearch* results;  // by decreasing distance: the farthest held first
    int maxFind;
    int maxSearch;  // cap on distance evaluations; negative means none
    SrchStkEntry* srchStk;
    int srchStkIdx;
    int srchStkMax;
    std::vector<RDsearch*> srchWork;  // blocks of SEARCH_BLOCK_ENTRIES
    int srchWorkIdx;
    int srchWorkUsed;

    SrchCtl();
  };

  float radius;
  RDnode* root;
  DistanceFunc distanceFunc;
  DeleteFunc deleteFunc;  // may be null: patterns are then never freed
  int srchStkSize;        // stack entries of the next search; only grows

  RDtree(DistanceFunc distance, DeleteFunc deletePattern);
  RDtree(float radius, DistanceFunc distance, DeleteFunc deletePattern);
  ~RDtree();

  RDtree(const RDtree&) = delete;
  RDtree& operator=(const RDtree&) = delete;

  // Stores the pair; the tree owns pattern from now on.
  void insert(void* pattern, void* client);

  // Removes the node whose pattern is at distance 0 from pattern, if the
  // single descent from the root finds one.
  void remove(void* pattern);

  // At most maxFind stored patterns nearest to pattern, farthest first,
  // after at most maxSearch distance evaluations (negative: no cap).
  // Null when nothing is found. The caller frees each entry with delete.
  RDsearch* search(void* pattern, int maxFind, int maxSearch);

  // Frees node, everything below it and everything reachable from it
  // through nextSibling, calling the delete function on each non-null
  // pattern first.
  void deleteSubtree(RDnode* node);

  // Writes the tree: nodes in depth-first preorder, each followed by its
  // child count. saveClient may be null.
  void save(FILE* fp, SavePatternFunc savePattern, SaveClientFunc saveClient);
  bool save(const char* path, SavePatternFunc savePattern,
            SaveClientFunc saveClient);

  // Replaces the tree by the one read and frees the old one. A flag of 0
  // reads an empty tree. A file that is truncated or damaged (a flag other
  // than 0 or 1, a negative child count, fewer records than counted, a
  // pattern reader that gives null) gives false and leaves the tree as it
  // was; whatever was read is freed. loadClient may be null: nodes then get
  // null clients.
  bool load(FILE* fp, LoadPatternFunc loadPattern, LoadClientFunc loadClient);
  bool load(FILE* fp, void* object, LoadPatternObjFunc loadPattern,
            LoadClientObjFunc loadClient);
  // Path forms: false when the file cannot be opened or is not a tree.
  bool load(const char* path, LoadPatternFunc loadPattern,
            LoadClientFunc loadClient);
  bool load(const char* path, void* object, LoadPatternObjFunc loadPattern,
            LoadClientObjFunc loadClient);

  // Indented tags for inspection. A null path prints to standard output.
  void print(PrintPatternFunc printPattern, FILE* fp);
  bool print(const char* path, PrintPatternFunc printPattern);

 private:
  friend class RDtreeTestPeer;
  struct Readers;
  class Walk;  // the steps of one search

  void insert(RDnode* start, RDnode* node);
  void search(SrchCtl* srchCtl, RDnode* query);
  void foundPatt(SrchCtl* srchCtl, RDsearch* entry, int* found,
                 RDsearch** farthest);
  RDsearch* getSrchWork(SrchCtl* srchCtl);
  void evaluate(SrchCtl* srchCtl, RDsearch* entry, RDnode* query, int* found,
                RDsearch** farthest);

  void saveChildren(FILE* fp, RDnode* node, SavePatternFunc savePattern,
                    SaveClientFunc saveClient);
  static bool readRecord(RDnode* node, FILE* fp, const Readers& readers);
  bool loadTree(FILE* fp, const Readers& readers);
  bool loadChildren(FILE* fp, RDnode* node, const Readers& readers);
  void printNode(FILE* fp, RDnode* node, int depth,
                 PrintPatternFunc printPattern);

  SrchCtl srchCtl_;  // reused by every search
};

#endif  // KAVRA_COMMON_RDTREE_H_
