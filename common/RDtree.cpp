#include "common/RDtree.h"

#include <stdint.h>

#include "common/file_replace.h"
#include "common/fileio.h"
#include "common/kavra_assert.h"

const float RDtree::DEFAULT_RADIUS = 100.0f;
RDtree::RDsearch* const RDtree::EMPTY =
    reinterpret_cast<RDtree::RDsearch*>(~static_cast<uintptr_t>(0));

// ---------------------------------------------------------------------------
// Records

RDtree::RDnode::RDnode(void* pattern, void* client)
    : pattern(pattern),
      client(client),
      firstChild(NULL),
      lastChild(NULL),
      nextSibling(NULL),
      prevSibling(NULL),
      distance(0.0f) {}

RDtree::RDnode::RDnode() : RDnode(NULL, NULL) {}

RDtree::RDsearch::RDsearch()
    : node(NULL),
      distance(0.0f),
      next(NULL),
      bound(0.0f),
      state(UNEVALUATED),
      children(NULL),
      nextSibling(NULL),
      prevSibling(NULL) {}

RDtree::SrchCtl::SrchCtl()
    : results(NULL),
      maxFind(0),
      maxSearch(0),
      srchStk(NULL),
      srchStkIdx(-1),
      srchStkMax(0),
      srchWorkIdx(0),
      srchWorkUsed(0) {}

// Returned search entries are freed by the caller one by one, usually right
// after the search that made them. A per-thread free list turns that
// new/delete pair into two pointer moves. The list is trivially
// destructible so that it stays usable during thread and process teardown;
// a closer object drains it when the thread ends and sends later frees
// straight to the system.
namespace {

struct FreeEntry {
  FreeEntry* next;
};

struct EntryPool {
  FreeEntry* head;
  int count;
  bool closed;
};

const int kEntryPoolMax = 256;

thread_local EntryPool entryPool = {NULL, 0, false};

struct EntryPoolCloser {
  ~EntryPoolCloser() {
    while (entryPool.head != NULL) {
      FreeEntry* next = entryPool.head->next;
      ::operator delete(entryPool.head);
      entryPool.head = next;
    }
    entryPool.count = 0;
    entryPool.closed = true;
  }
};

thread_local EntryPoolCloser entryPoolCloser;

void* takePooledEntry(size_t size) {
  if (size != sizeof(RDtree::RDsearch) || entryPool.head == NULL) return NULL;
  FreeEntry* e = entryPool.head;
  entryPool.head = e->next;
  entryPool.count--;
  return e;
}

}  // namespace

void* RDtree::RDsearch::operator new(size_t size) {
  void* p = takePooledEntry(size);
  return p != NULL ? p : ::operator new(size);
}

void* RDtree::RDsearch::operator new(size_t size,
                                     const std::nothrow_t&) noexcept {
  void* p = takePooledEntry(size);
  return p != NULL ? p : ::operator new(size, std::nothrow);
}

void RDtree::RDsearch::operator delete(void* p) noexcept {
  if (p == NULL) return;
  static_assert(sizeof(RDsearch) >= sizeof(FreeEntry), "entry too small");
  if (entryPool.closed || entryPool.count >= kEntryPoolMax) {
    ::operator delete(p);
    return;
  }
  (void)&entryPoolCloser;  // registers the drain at thread exit
  FreeEntry* e = static_cast<FreeEntry*>(p);
  e->next = entryPool.head;
  entryPool.head = e;
  entryPool.count++;
}

// ---------------------------------------------------------------------------
// Construction

RDtree::RDtree(DistanceFunc distance, DeleteFunc deletePattern)
    : RDtree(DEFAULT_RADIUS, distance, deletePattern) {}

RDtree::RDtree(float radius, DistanceFunc distance, DeleteFunc deletePattern)
    : radius(radius),
      root(NULL),
      distanceFunc(distance),
      deleteFunc(deletePattern),
      srchStkSize(SEARCH_STACK_STEP) {}

RDtree::~RDtree() {
  deleteSubtree(root);
  root = NULL;
  delete[] srchCtl_.srchStk;
  for (size_t i = 0; i < srchCtl_.srchWork.size(); i++) {
    delete[] srchCtl_.srchWork[i];
  }
}

void RDtree::deleteSubtree(RDnode* node) {
  // Splices each node's children into the sibling chain in front of its
  // next sibling, so the whole forest is freed in one pass without
  // recursion, however deep it is.
  while (node != NULL) {
    if (node->firstChild != NULL) {
      node->lastChild->nextSibling = node->nextSibling;
      node->nextSibling = node->firstChild;
    }
    RDnode* next = node->nextSibling;
    if (node->pattern != NULL && deleteFunc != NULL) deleteFunc(node->pattern);
    delete node;
    node = next;
  }
}

// ---------------------------------------------------------------------------
// Placement

namespace {

void appendChild(RDtree::RDnode* parent, RDtree::RDnode* child) {
  child->nextSibling = NULL;
  child->prevSibling = parent->lastChild;
  if (parent->lastChild != NULL) {
    parent->lastChild->nextSibling = child;
  } else {
    parent->firstChild = child;
  }
  parent->lastChild = child;
}

void unlinkChild(RDtree::RDnode* parent, RDtree::RDnode* child) {
  if (child->prevSibling != NULL) {
    child->prevSibling->nextSibling = child->nextSibling;
  } else {
    parent->firstChild = child->nextSibling;
  }
  if (child->nextSibling != NULL) {
    child->nextSibling->prevSibling = child->prevSibling;
  } else {
    parent->lastChild = child->prevSibling;
  }
  child->nextSibling = NULL;
  child->prevSibling = NULL;
}

bool isChildOf(RDtree::RDnode* parent, RDtree::RDnode* node) {
  for (RDtree::RDnode* c = parent->firstChild; c != NULL; c = c->nextSibling) {
    if (c == node) return true;
  }
  return false;
}

// node and its descendants, breadth-first.
void collectBreadthFirst(RDtree::RDnode* node,
                         std::vector<RDtree::RDnode*>* out) {
  out->push_back(node);
  for (size_t i = out->size() - 1; i < out->size(); i++) {
    for (RDtree::RDnode* c = (*out)[i]->firstChild; c != NULL;
         c = c->nextSibling) {
      out->push_back(c);
    }
  }
}

// The descendants of node (not node itself), depth-first preorder.
void collectDepthFirst(RDtree::RDnode* node,
                       std::vector<RDtree::RDnode*>* out) {
  std::vector<RDtree::RDnode*> resume;  // next sibling of each open level
  RDtree::RDnode* c = node->firstChild;
  for (;;) {
    if (c == NULL) {
      if (resume.empty()) return;
      c = resume.back();
      resume.pop_back();
      continue;
    }
    out->push_back(c);
    if (c->firstChild != NULL) {
      resume.push_back(c->nextSibling);
      c = c->firstChild;
    } else {
      c = c->nextSibling;
    }
  }
}

}  // namespace

void RDtree::insert(void* pattern, void* client) {
  RDnode* node = new (std::nothrow) RDnode(pattern, client);
  KAVRA_ASSERT(node != NULL);
  if (node == NULL) {  // past the assertion: the tree owns pattern, drop it
    if (pattern != NULL && deleteFunc != NULL) deleteFunc(pattern);
    return;
  }
  insert(root, node);
}

void RDtree::insert(RDnode* start, RDnode* node) {
  node->firstChild = NULL;
  node->lastChild = NULL;
  node->nextSibling = NULL;
  node->prevSibling = NULL;
  node->distance = 0.0f;
  if (start == NULL) {
    root = node;
    return;
  }

  // Descend into the first child whose reach covers the new pattern.
  RDnode* p = start;
  float d = distanceFunc(p->pattern, node->pattern);
  RDnode* c = p->firstChild;
  while (c != NULL) {
    float dc = distanceFunc(c->pattern, node->pattern);
    float reach = c->distance * radius;
    if (reach >= dc) {
      p = c;
      d = dc;
      c = p->firstChild;
    } else {
      c = c->nextSibling;
    }
  }
  node->distance = d;
  appendChild(p, node);

  // Earlier siblings that fall within the new node's reach move below it,
  // together with their subtrees.
  float reach = node->distance * radius;
  RDnode* s = p->firstChild;
  while (s != node) {
    if (distanceFunc(s->pattern, node->pattern) <= reach) {
      unlinkChild(p, s);
      std::vector<RDnode*> moved;
      collectBreadthFirst(s, &moved);
      for (size_t i = 0; i < moved.size(); i++) insert(p, moved[i]);
      if (!isChildOf(p, node)) return;
      s = p->firstChild;
    } else {
      s = s->nextSibling;
    }
  }
}

void RDtree::remove(void* pattern) {
  if (root == NULL) return;

  RDnode* parent = NULL;
  RDnode* target = NULL;
  if (distanceFunc(root->pattern, pattern) <= 0.0f) {
    target = root;
  } else {
    RDnode* p = root;
    while (target == NULL) {
      RDnode* c = p->firstChild;
      float dc = 0.0f;
      for (; c != NULL; c = c->nextSibling) {
        dc = distanceFunc(c->pattern, pattern);
        float reach = c->distance * radius;
        if (reach >= dc) break;
      }
      if (c == NULL) return;
      if (dc <= 0.0f) {
        target = c;
        parent = p;
      } else {
        p = c;
      }
    }
  }

  std::vector<RDnode*> orphans;
  collectDepthFirst(target, &orphans);
  if (parent == NULL) {
    root = NULL;
  } else {
    unlinkChild(parent, target);
  }
  for (size_t i = 0; i < orphans.size(); i++) {
    insert(parent != NULL ? parent : root, orphans[i]);
  }

  if (target->pattern != NULL && deleteFunc != NULL) {
    deleteFunc(target->pattern);
  }
  delete target;
}

// ---------------------------------------------------------------------------
// Search

RDtree::RDsearch* RDtree::search(void* pattern, int maxFind, int maxSearch) {
  if (root == NULL) return NULL;

  SrchCtl& srchCtl = srchCtl_;
  srchCtl.results = NULL;
  srchCtl.maxFind = maxFind;
  srchCtl.maxSearch = maxSearch;
  if (srchStkSize < 1) srchStkSize = SEARCH_STACK_STEP;
  if (srchCtl.srchStk == NULL || srchCtl.srchStkMax != srchStkSize) {
    delete[] srchCtl.srchStk;
    srchCtl.srchStkMax = 0;
    srchCtl.srchStk = new (std::nothrow) SrchStkEntry[srchStkSize];
    KAVRA_ASSERT(srchCtl.srchStk != NULL);
    if (srchCtl.srchStk == NULL) return NULL;
    srchCtl.srchStkMax = srchStkSize;
  }
  srchCtl.srchStkIdx = 0;
  if (srchCtl.srchWork.empty()) {
    srchCtl.srchWork.push_back(new (std::nothrow)
                                   RDsearch[SEARCH_BLOCK_ENTRIES]);
    KAVRA_ASSERT(srchCtl.srchWork[0] != NULL);
    if (srchCtl.srchWork[0] == NULL) {
      srchCtl.srchWork.clear();
      return NULL;
    }
  }
  srchCtl.srchWorkIdx = 0;
  srchCtl.srchWorkUsed = 0;

  RDnode query(pattern, NULL);
  search(&srchCtl, &query);

  RDsearch* first = NULL;
  RDsearch** tail = &first;
  for (RDsearch* r = srchCtl.results; r != NULL; r = r->next) {
    RDsearch* sw2 = new (std::nothrow) RDsearch();
    KAVRA_ASSERT(sw2 != NULL);
    if (sw2 == NULL) break;
    sw2->node = r->node;
    sw2->distance = r->distance;
    *tail = sw2;
    tail = &sw2->next;
  }
  srchCtl.results = NULL;
  return first;
}

RDtree::RDsearch* RDtree::getSrchWork(SrchCtl* srchCtl) {
  if (srchCtl->srchWorkUsed == SEARCH_BLOCK_ENTRIES) {
    srchCtl->srchWorkIdx++;
    srchCtl->srchWorkUsed = 0;
    if (srchCtl->srchWorkIdx == static_cast<int>(srchCtl->srchWork.size())) {
      srchCtl->srchWork.push_back(new (std::nothrow)
                                      RDsearch[SEARCH_BLOCK_ENTRIES]);
      KAVRA_ASSERT(srchCtl->srchWork[srchCtl->srchWorkIdx] != NULL);
      if (srchCtl->srchWork[srchCtl->srchWorkIdx] == NULL) {
        srchCtl->srchWork.pop_back();
        srchCtl->srchWorkIdx--;
        srchCtl->srchWorkUsed = SEARCH_BLOCK_ENTRIES;
        return NULL;
      }
    }
  }
  // Blocks are kept from search to search, so each entry is cleared as it
  // is handed out.
  RDsearch* e = &srchCtl->srchWork[srchCtl->srchWorkIdx][srchCtl->srchWorkUsed++];
  *e = RDsearch();
  return e;
}

void RDtree::foundPatt(SrchCtl* srchCtl, RDsearch* entry, int* found,
                       RDsearch** farthest) {
  RDsearch* first = srchCtl->results;
  if (first == NULL || entry->distance >= first->distance) {
    if (*found < srchCtl->maxFind) {
      entry->next = first;
      srchCtl->results = entry;
      (*found)++;
    }
  } else {
    // In front of the first held entry that is not farther, so that among
    // equal distances the entries found earlier stay at the near end.
    RDsearch* p = first;
    while (p->next != NULL && p->next->distance > entry->distance) p = p->next;
    entry->next = p->next;
    p->next = entry;
    if (*found < srchCtl->maxFind) {
      (*found)++;
    } else {
      srchCtl->results = first->next;
    }
  }
  if (*found == srchCtl->maxFind) *farthest = srchCtl->results;
}

void RDtree::evaluate(SrchCtl* srchCtl, RDsearch* entry, RDnode* query,
                      int* found, RDsearch** farthest) {
  entry->distance = distanceFunc(entry->node->pattern, query->pattern);
  entry->state = EVALUATED;
  foundPatt(srchCtl, entry, found, farthest);
}

// Best-first walk with an explicit stack: level j of the stack follows the
// open child entry of level j - 1 with the smallest bound. A level whose
// children are exhausted closes and makes the level below rescan. Each step
// returns false when the search must stop where it is: the evaluation cap
// is reached, or work storage cannot be had.
class RDtree::Walk {
 public:
  Walk(RDtree* tree, SrchCtl* ctl, RDnode* query)
      : tree_(tree), ctl_(ctl), query_(query) {}

  // Evaluates the root as the entry of level 0.
  bool start() {
    RDsearch* e0 = tree_->getSrchWork(ctl_);
    if (e0 == NULL) return false;
    e0->node = tree_->root;
    SrchStkEntry* base = &ctl_->srchStk[ctl_->srchStkIdx];
    base->entry = e0;
    base->best = NULL;
    base->second = NULL;
    evaluate(e0);
    return ctl_->maxSearch != 1;
  }

  // One pass from the top of the stack down.
  bool pass() {
    for (int j = ctl_->srchStkIdx; j >= 0; j--) {
      SrchStkEntry* t = &ctl_->srchStk[j];
      RDsearch* e = t->entry;
      bool scan;
      if (e->state == EVALUATED) {
        if (!expand(t)) return false;
        scan = true;
      } else {
        scan = mustRescan(*t);
      }
      if (scan && !scanChildren(t, j)) return false;

      if (t->best != NULL) {
        // A level's entry bound is read only by the level below, after that
        // level has set it again from its own best, so setting this level's
        // entry alone is the same as setting every level down to 0. When this
        // level neither scanned nor changed its bound, every level below
        // sees exactly what it saw in the last pass and would change
        // nothing, so the pass ends here: a pass costs the levels that
        // change, not the depth of the stack.
        bool unchanged = !scan && e->bound == t->best->bound;
        e->bound = t->best->bound;
        if (unchanged) break;
      } else {
        closeLevel(j);
      }
    }
    return true;
  }

  // A new top level that follows the best entry of the level below. The
  // stack grows by SEARCH_STACK_STEP entries when it is full.
  bool pushLevel() {
    ctl_->srchStkIdx++;
    if (ctl_->srchStkIdx == ctl_->srchStkMax && !growStack()) return false;
    SrchStkEntry* pushed = &ctl_->srchStk[ctl_->srchStkIdx];
    pushed->entry = ctl_->srchStk[ctl_->srchStkIdx - 1].best;
    pushed->best = NULL;
    pushed->second = NULL;
    return true;
  }

 private:
  void evaluate(RDsearch* e) {
    tree_->evaluate(ctl_, e, query_, &found_, &farthest_);
    count_++;
  }

  // Gives the level's entry one unevaluated entry per child node.
  bool expand(SrchStkEntry* t) {
    RDsearch* e = t->entry;
    RDsearch* prev = NULL;
    for (RDnode* c = e->node->firstChild; c != NULL; c = c->nextSibling) {
      RDsearch* ce = tree_->getSrchWork(ctl_);
      if (ce == NULL) return false;
      ce->node = c;
      ce->state = UNEVALUATED;
      ce->prevSibling = prev;
      if (prev != NULL) {
        prev->nextSibling = ce;
      } else {
        e->children = ce;
      }
      prev = ce;
    }
    t->best = NULL;
    t->second = NULL;
    e->state = EXPANDED;
    return true;
  }

  // The best child is gone, may have become worse than the second, or
  // unscanned children are left behind a best of bound above 0.
  static bool mustRescan(const SrchStkEntry& t) {
    return t.best == NULL || (t.best->bound > 0.0f && t.second == EMPTY) ||
           (t.second != NULL && t.second != EMPTY &&
            t.second->bound < t.best->bound);
  }

  // Evaluates the level's unevaluated children, closes those that cannot
  // hold a nearer pattern, and finds the two open ones of smallest bound.
  // A best of bound 0 cannot be bettered: the scan stops there.
  bool scanChildren(SrchStkEntry* t, int j) {
    RDsearch* e = t->entry;
    RDsearch* best = NULL;
    RDsearch* second = NULL;
    RDsearch* c = e->children;
    while (c != NULL) {
      if (best != NULL && best->bound == 0.0f) {
        second = c->nextSibling != NULL ? EMPTY : NULL;
        break;
      }
      RDsearch* next = c->nextSibling;
      if (c->state == UNEVALUATED) {
        evaluate(c);
        float bound = c->distance - c->node->distance * tree_->radius;
        c->bound = bound < 0.0f ? 0.0f : bound;
        if (ctl_->maxSearch >= 0 && count_ >= ctl_->maxSearch) return false;
      }
      if (c->state == CLOSED ||
          (farthest_ != NULL && c->bound >= farthest_->distance)) {
        close(e, c);
      } else if (best == NULL) {
        best = c;
        second = NULL;
      } else if (c->bound < best->bound) {
        second = best;
        best = c;
      } else if (second == NULL || c->bound < second->bound) {
        second = c;
      }
      c = next;
    }
    if (best != t->best) ctl_->srchStkIdx = j;
    t->best = best;
    t->second = second;
    return true;
  }

  // Takes child c out of the open children of e.
  static void close(RDsearch* e, RDsearch* c) {
    c->state = CLOSED;
    if (c->prevSibling != NULL) {
      c->prevSibling->nextSibling = c->nextSibling;
    } else {
      e->children = c->nextSibling;
    }
    if (c->nextSibling != NULL) c->nextSibling->prevSibling = c->prevSibling;
  }

  // Level j has no open child left: it closes, and the level below must
  // choose again.
  void closeLevel(int j) {
    ctl_->srchStk[j].entry->state = CLOSED;
    ctl_->srchStkIdx = j - 1;
    if (j > 0) ctl_->srchStk[j - 1].best = NULL;
  }

  bool growStack() {
    SrchStkEntry* old = ctl_->srchStk;
    int newMax = tree_->srchStkSize + SEARCH_STACK_STEP;
    ctl_->srchStk = new (std::nothrow) SrchStkEntry[newMax];
    KAVRA_ASSERT_AS(ctl_->srchStk != NULL, "srchCtl->srchStk != __null");
    if (ctl_->srchStk == NULL) {
      ctl_->srchStk = old;
      return false;
    }
    for (int i = 0; i < ctl_->srchStkMax; i++) ctl_->srchStk[i] = old[i];
    delete[] old;
    tree_->srchStkSize = newMax;
    ctl_->srchStkMax = newMax;
    return true;
  }

  RDtree* tree_;
  SrchCtl* ctl_;
  RDnode* query_;
  int found_ = 0;
  RDsearch* farthest_ = NULL;  // set once the result list is full
  int count_ = 0;              // distance evaluations
};

void RDtree::search(SrchCtl* srchCtl, RDnode* query) {
  if (srchCtl->maxSearch == 0 || root == NULL) return;
  Walk walk(this, srchCtl, query);
  if (!walk.start()) return;
  while (srchCtl->srchStkIdx >= 0) {
    if (!walk.pass()) return;
    if (srchCtl->srchStkIdx < 0) break;
    if (!walk.pushLevel()) return;
  }
}

// ---------------------------------------------------------------------------
// Persistence

namespace {

void writeRecord(RDtree::RDnode* node, FILE* fp,
                 RDtree::SavePatternFunc savePattern,
                 RDtree::SaveClientFunc saveClient) {
  savePattern(node->pattern, fp);
  if (saveClient != NULL) saveClient(node->client, fp);
  float distance = node->distance;
  myfwriteFloat(&distance, fp);
}

void writeChildCount(RDtree::RDnode* node, FILE* fp) {
  int32_t n = 0;
  for (RDtree::RDnode* c = node->firstChild; c != NULL; c = c->nextSibling) n++;
  myfwriteInt(&n, fp);
}

}  // namespace

void RDtree::save(FILE* fp, SavePatternFunc savePattern,
                  SaveClientFunc saveClient) {
  int32_t flag = root != NULL ? 1 : 0;
  myfwriteInt(&flag, fp);
  if (root == NULL) return;
  writeRecord(root, fp, savePattern, saveClient);
  saveChildren(fp, root, savePattern, saveClient);
}

void RDtree::saveChildren(FILE* fp, RDnode* node, SavePatternFunc savePattern,
                          SaveClientFunc saveClient) {
  // Preorder without recursion: resume holds, per open level, the sibling
  // to continue with once the current subtree is written.
  writeChildCount(node, fp);
  std::vector<RDnode*> resume;
  RDnode* c = node->firstChild;
  for (;;) {
    if (c == NULL) {
      if (resume.empty()) return;
      c = resume.back();
      resume.pop_back();
      continue;
    }
    writeRecord(c, fp, savePattern, saveClient);
    writeChildCount(c, fp);
    if (c->firstChild != NULL) {
      resume.push_back(c->nextSibling);
      c = c->firstChild;
    } else {
      c = c->nextSibling;
    }
  }
}

// The reader functions of one load, with or without owner object.
struct RDtree::Readers {
  void* object;
  LoadPatternFunc pattern;
  LoadClientFunc client;
  LoadPatternObjFunc patternObj;
  LoadClientObjFunc clientObj;

  bool hasClient() const { return client != NULL || clientObj != NULL; }

  void* readPattern(FILE* fp) const {
    if (patternObj != NULL) return patternObj(object, fp);
    if (pattern != NULL) return pattern(fp);
    return NULL;
  }

  void* readClient(FILE* fp) const {
    if (clientObj != NULL) return clientObj(object, fp);
    if (client != NULL) return client(fp);
    return NULL;
  }
};

// Fills a node that is already linked into the tree being loaded, so that
// whatever it received is freed with that tree if a later read fails.
bool RDtree::readRecord(RDnode* node, FILE* fp, const Readers& readers) {
  node->pattern = readers.readPattern(fp);
  if (node->pattern == NULL || ferror(fp)) return false;
  if (readers.hasClient()) {
    node->client = readers.readClient(fp);
    if (ferror(fp)) return false;
  }
  float distance = 0.0f;
  if (myfreadFloat(&distance, fp) != 1) return false;
  node->distance = distance;
  return true;
}

namespace {

// A child count as stored; negative counts are never written.
bool readChildCount(FILE* fp, int32_t* n) {
  *n = 0;
  return myfreadInt(n, fp) == 1 && *n >= 0;
}

}  // namespace

bool RDtree::loadChildren(FILE* fp, RDnode* node, const Readers& readers) {
  struct Level {
    RDnode* node;
    int32_t left;  // children still to read
  };
  // Nodes are made one at a time as their records arrive and the stack
  // grows with the depth actually read, so a stored count never sizes an
  // allocation: an absurd count simply runs into the end of the file.
  int32_t n = 0;
  if (!readChildCount(fp, &n)) return false;
  std::vector<Level> levels;
  levels.push_back(Level{node, n});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.left == 0) {
      levels.pop_back();
      continue;
    }
    level.left--;
    RDnode* parent = level.node;
    RDnode* p = new (std::nothrow) RDnode();
    KAVRA_ASSERT(p != NULL);
    if (p == NULL) return false;
    appendChild(parent, p);
    if (!readRecord(p, fp, readers)) return false;
    if (!readChildCount(fp, &n)) return false;
    levels.push_back(Level{p, n});
  }
  return true;
}

bool RDtree::loadTree(FILE* fp, const Readers& readers) {
  if (fp == NULL) return false;
  int32_t flag = 0;
  if (myfreadInt(&flag, fp) != 1) return false;
  if (flag == 0) {
    deleteSubtree(root);
    root = NULL;
    return true;
  }
  if (flag != 1) return false;

  // Build the new tree beside the current one and swap it in only when the
  // whole of it has been read.
  RDnode* loaded = NULL;
  {
    // Named after what it becomes, so a failed allocation reports
    // "root != __null".
    RDnode* root = new (std::nothrow) RDnode();
    KAVRA_ASSERT(root != NULL);
    loaded = root;
  }
  if (loaded == NULL) return false;
  bool ok = readRecord(loaded, fp, readers);
  if (ok) ok = loadChildren(fp, loaded, readers);
  if (!ok) {
    deleteSubtree(loaded);
    return false;
  }
  deleteSubtree(root);
  root = loaded;
  return true;
}

bool RDtree::load(FILE* fp, LoadPatternFunc loadPattern,
                  LoadClientFunc loadClient) {
  Readers readers = {NULL, loadPattern, loadClient, NULL, NULL};
  return loadTree(fp, readers);
}

bool RDtree::load(FILE* fp, void* object, LoadPatternObjFunc loadPattern,
                  LoadClientObjFunc loadClient) {
  Readers readers = {object, NULL, NULL, loadPattern, loadClient};
  return loadTree(fp, readers);
}


bool RDtree::save(const char* path, SavePatternFunc savePattern,
                  SaveClientFunc saveClient) {
  if (path == NULL) return false;
  FILE* fp = openRecordFileWrite(path);
  if (fp == NULL) return false;
  save(fp, savePattern, saveClient);
  bool written = ferror(fp) == 0;
  return closeRecordFile(fp) == 0 && written;
}

bool RDtree::load(const char* path, LoadPatternFunc loadPattern,
                  LoadClientFunc loadClient) {
  if (path == NULL) return false;
  FILE* fp = openRecordFileRead(path);
  if (fp == NULL) return false;
  bool ok = load(fp, loadPattern, loadClient);
  closeRecordFile(fp);
  return ok;
}

bool RDtree::load(const char* path, void* object,
                  LoadPatternObjFunc loadPattern, LoadClientObjFunc loadClient) {
  if (path == NULL) return false;
  FILE* fp = openRecordFileRead(path);
  if (fp == NULL) return false;
  bool ok = load(fp, object, loadPattern, loadClient);
  closeRecordFile(fp);
  return ok;
}

// ---------------------------------------------------------------------------
// Print

namespace {

void indent(FILE* fp, int depth) {
  for (int i = 0; i < depth; i++) fputs("  ", fp);
}

void printOpen(FILE* fp, RDtree::RDnode* node, int depth,
               RDtree::PrintPatternFunc printPattern) {
  indent(fp, depth);
  fputs("<node>\n", fp);
  indent(fp, depth);
  fputs("  <pattern>", fp);
  if (printPattern != NULL) printPattern(node->pattern, fp);
  fputs("</pattern>\n", fp);
  indent(fp, depth);
  fprintf(fp, "  <distance>%f</distance>\n", node->distance);
  indent(fp, depth);
  fputs("  <children>\n", fp);
}

void printClose(FILE* fp, int depth) {
  indent(fp, depth);
  fputs("  </children>\n", fp);
  indent(fp, depth);
  fputs("</node>\n", fp);
}

}  // namespace

void RDtree::print(PrintPatternFunc printPattern, FILE* fp) {
  fputs("<RDtree>\n", fp);
  printNode(fp, root, 0, printPattern);
  fputs("</RDtree>\n", fp);
}

void RDtree::printNode(FILE* fp, RDnode* node, int depth,
                       PrintPatternFunc printPattern) {
  if (node == NULL) return;
  // open holds the nodes whose children are being printed.
  std::vector<RDnode*> open;
  printOpen(fp, node, depth, printPattern);
  open.push_back(node);
  RDnode* next = node->firstChild;
  while (!open.empty()) {
    if (next != NULL) {
      printOpen(fp, next, depth + static_cast<int>(open.size()), printPattern);
      open.push_back(next);
      next = next->firstChild;
      continue;
    }
    RDnode* done = open.back();
    open.pop_back();
    printClose(fp, depth + static_cast<int>(open.size()));
    if (!open.empty()) next = done->nextSibling;
  }
}

bool RDtree::print(const char* path, PrintPatternFunc printPattern) {
  if (path == NULL) {
    print(printPattern, stdout);
    return true;
  }
  return writeInPlace(path, "w", [this, printPattern](FILE* fp) {
    print(printPattern, fp);
    return true;
  });
}
