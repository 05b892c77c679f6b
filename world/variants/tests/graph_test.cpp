// The Graphviz graph of a network in the world program's edition: the exact
// statements of nodes and edges, the neuron graph's recursion, and dot's
// acceptance of the output.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/tests/temp_dir.h"
#include "network/kavra.h"
#include "world/variants/tests/common/temp_text.h"

namespace {

// The node name of a neuron: its address as "%p" writes it.
std::string name(const void* p) {
  // How "%p" looks depends on the C library, so the expected names use the same conversion instead
  // of a fixed form. The quotes matter to dot, since a bare name such as 0x55d0 is not a valid
  // identifier there.
  char buf[64];
  snprintf(buf, sizeof buf, "%p", p);
  return std::string("\"") + buf + "\"";
}

std::string id(const Kavra::Neuron* n) {
  return std::to_string(static_cast<unsigned long long>(n->id));
}

std::string networkGraph(Kavra* k, const char* title, bool detail) {
  TempText file;
  k->dumpNetworkGraph(title, detail, file.fp);
  return file.text();
}

std::string neuronGraph(Kavra* k, uint64_t neuronId, bool detail) {
  TempText file;
  k->dumpNeuronGraph(neuronId, detail, file.fp);
  return file.text();
}

const char kEmptyGraph[] =
    "digraph Kavra {\n"
    "\tgraph [size=\"8.5,11\",fontsize=24];\n"
    "\tsubgraph cluster_0 {\n"
    "\tlabel=\"Receptors\";\n"
    "\t};\n"
    "\tsubgraph cluster_1 {\n"
    "\tlabel=\"Motors\";\n"
    "\t};\n"
    "\tsubgraph cluster_2 {\n"
    "\tlabel=\"Mediators\";\n"
    "\t};\n"
    "\tlabel = \"Network graph\";\n"
    "}\n";

TEST(NetworkGraph, EmptyNetworkHasThreeEmptyClusters) {
  Kavra k;
  EXPECT_EQ(kEmptyGraph, networkGraph(&k, nullptr, true));
  std::string titled = kEmptyGraph;
  // 13 is the length of "Network graph", the title used when none is given. Only the title may
  // differ from the empty graph, whatever the detail flag.
  titled.replace(titled.find("Network graph"), 13, "Jozz 2: brain");
  EXPECT_EQ(titled, networkGraph(&k, "Jozz 2: brain", false));
}

// A small hand-made net: two sensors, four responses, two needs, two
// receptors, and two level-0 mediators under one level-1 mediator.
class GraphTest : public testing::Test {
 protected:
  // The parts must exist before the mediators that join them, so the receptors come first and the
  // level-1 mediator last. NetworkGraphOrder relies on this order of creation. low2 has no
  // response on purpose, to cover a mediator with only two edges.
  GraphTest() : k(2, 4, 2, 7) {
    std::vector<Kavra::SENSOR> a = {0.5f, 1.0f}, b = {0.0f, 0.25f};
    ra = k.newReceptor(a, 0);
    rb = k.newReceptor(b, 0);
    low1 = mediator(0, ra, k.motors[1], rb, 0.5);
    low2 = mediator(0, rb, nullptr, ra, 0.125);
    high = mediator(1, low1, k.motors[2], low2, 0.5);
  }

  // newMediator takes only the enablement, so the level is set by hand. A null response is
  // skipped, which leaves the mediator without a response edge.
  Kavra::Mediator* mediator(int level, Kavra::Neuron* cause, Kavra::Motor* response,
                            Kavra::Neuron* effect, double enablement) {
    Kavra::Mediator* m = k.newMediator(enablement);
    m->level = level;
    m->addEvent(Kavra::CAUSE_EVENT, cause);
    if (response != nullptr) m->addEvent(Kavra::RESPONSE_EVENT, response);
    m->addEvent(Kavra::EFFECT_EVENT, effect);
    return m;
  }

  // Cause and response edges run from the part into the mediator, while the effect edge runs from
  // the mediator out to its effect. Detail adds nothing but the label.
  static std::string causeEdge(const void* from, const void* to, bool detail) {
    return "\t" + name(from) + " -> " + name(to) + " [" + (detail ? "label=\"cause\"," : "") +
           "style=solid,arrowhead=dot,arrowtail=inv];\n";
  }
  static std::string responseEdge(const void* from, const void* to, bool detail) {
    return "\t" + name(from) + " -> " + name(to) + " [" +
           (detail ? "label=\"response\"," : "") + "style=solid,arrowhead=dot,arrowtail=inv];\n";
  }
  static std::string effectEdge(const void* from, const void* to, bool detail) {
    return "\t" + name(from) + " -> " + name(to) + " [" + (detail ? "label=\"effect\"," : "") +
           "style=solid,arrowtail=odot];\n";
  }

  Kavra k;
  Kavra::Receptor* ra;
  Kavra::Receptor* rb;
  Kavra::Mediator* low1;
  Kavra::Mediator* low2;
  Kavra::Mediator* high;
};

TEST_F(GraphTest, NodeStatements) {
  // Firing motor of response 3 without goal value, with detail.
  k.motors[3]->firingStrength = 1.0;
  // Mediator of level 1 with goal value 0.25 (over both needs), enablement 0.5.
  high->goals.values.set(0, 0.125);
  high->goals.values.set(1, 0.125);
  // Receptor with goal value, shown with detail.
  rb->goals.values.set(1, 0.75);

  const std::string detailed = networkGraph(&k, nullptr, true);
  // The firing strength of 1.0 gives the double outline, peripheries=2. With no goal value, the
  // label has no goal line and the node has no fill.
  const std::string motor3 = "\t" + name(k.motors[3]) + " [label=\"ID=" + id(k.motors[3]) +
                             "\\nResponse=3\",shape=triangle,orientation=180,peripheries=2];\n";
  // The goal value is the sum over both needs, 0.125 + 0.125 = 0.25, and any such value also
  // brings the gray fill.
  const std::string mediator = "\t" + name(high) + " [label=\"ID=" + id(high) +
                               "\\nLevel=1\\nGoal value=0.250000\\nEnablement=0.500000\","
                               "shape=diamond,peripheries=1,style=filled,color=lightgray];\n";
  const std::string receptorA = "\t" + name(ra) + " [label=\"ID=" + id(ra) +
                                "\\nCentroid: 0.500000 1.000000\",shape=triangle,peripheries=1];\n";
  const std::string receptorB = "\t" + name(rb) + " [label=\"ID=" + id(rb) +
                                "\\nCentroid: 0.000000 0.250000\\nGoal value=0.750000\","
                                "shape=triangle,peripheries=1,style=filled,color=lightgray];\n";
  EXPECT_NE(std::string::npos, detailed.find(motor3)) << detailed;
  EXPECT_NE(std::string::npos, detailed.find(mediator)) << detailed;
  EXPECT_NE(std::string::npos, detailed.find(receptorA)) << detailed;
  EXPECT_NE(std::string::npos, detailed.find(receptorB)) << detailed;

  // Without detail the label is the identifier alone; the fill stays.
  const std::string plain = networkGraph(&k, nullptr, false);
  EXPECT_NE(std::string::npos,
            plain.find("\t" + name(ra) + " [label=\"ID=" + id(ra) +
                       "\",shape=triangle,peripheries=1];\n"));
  EXPECT_NE(std::string::npos,
            plain.find("\t" + name(high) + " [label=\"ID=" + id(high) +
                       "\",shape=diamond,peripheries=1,style=filled,color=lightgray];\n"));
}

TEST_F(GraphTest, NetworkGraphOrder) {
  const std::string g = networkGraph(&k, "t", false);
  // Names also occur in edges, so the search includes the leading tab and the label that opens a
  // node statement. Without detail no edge has a label.
  auto node = [&](const Kavra::Neuron* n) { return g.find("\t" + name(n) + " [label="); };
  const size_t c0 = g.find("cluster_0"), c1 = g.find("cluster_1"), c2 = g.find("cluster_2");
  ASSERT_NE(std::string::npos, c2);
  EXPECT_LT(c0, node(ra));
  EXPECT_LT(node(ra), node(rb));
  EXPECT_LT(node(rb), c1);
  // Motors 0 and 3 belong to no mediator but must still stand in the motor cluster.
  for (int i = 0; i < 4; i++) {
    EXPECT_LT(c1, node(k.motors[i]));
    EXPECT_GT(c2, node(k.motors[i]));
  }
  EXPECT_LT(c2, node(low1));
  EXPECT_LT(node(low1), node(low2));
  EXPECT_LT(node(low2), node(high));

  // After the clusters: each mediator's cause, response and effect edges.
  const std::string edges = causeEdge(ra, low1, false) + responseEdge(k.motors[1], low1, false) +
                            effectEdge(low1, rb, false) + causeEdge(rb, low2, false) +
                            effectEdge(low2, ra, false) + causeEdge(low1, high, false) +
                            responseEdge(k.motors[2], high, false) +
                            effectEdge(high, low2, false) + "\tlabel = \"t\";\n}\n";
  // Guards the subtraction in the next check: with a shorter graph the unsigned difference would
  // wrap, and substr would throw.
  ASSERT_GE(g.size(), edges.size());
  EXPECT_EQ(edges, g.substr(g.size() - edges.size())) << g;
  // These four characters close the last cluster, so nothing stands between it and the first edge.
  EXPECT_EQ("\t};\n", g.substr(g.size() - edges.size() - 4, 4));
}

TEST_F(GraphTest, NeuronGraphWritesEachPartBeforeItsEdge) {
  k.motors[1]->motive = 0.5;
  auto node = [&](Kavra* net, Kavra::Neuron* n) {
    TempText f;
    net->dumpNeuronGraph(n->id, true, f.fp);
    return f.text();
  };
  const std::string lowTree1 = node(&k, low1);
  // A level-0 mediator: its node, then cause receptor, cause edge, motor
  // (with its motive), response edge, effect receptor, effect edge.
  const std::string motor1 = "\t" + name(k.motors[1]) + " [label=\"ID=" + id(k.motors[1]) +
                             "\\nResponse=1\\nMotive=0.500000\","
                             "shape=triangle,orientation=180,peripheries=1];\n";
  // The mediator's own node line is cut off, since only the order of its parts and edges is
  // compared here. A receptor has no parts, so its neuron graph is just its node.
  EXPECT_EQ(lowTree1.substr(lowTree1.find('\n') + 1),
            neuronGraph(&k, ra->id, true) + causeEdge(ra, low1, true) + motor1 +
                responseEdge(k.motors[1], low1, true) + neuronGraph(&k, rb->id, true) +
                effectEdge(low1, rb, true));

  // The level-1 mediator writes each level-0 subtree before its own edge.
  const std::string top = neuronGraph(&k, high->id, true);
  const std::string own = top.substr(0, top.find('\n') + 1);
  const std::string motor2 = neuronGraph(&k, k.motors[2]->id, true);
  // Each subtree is written in full, so the receptors ra and rb, shared by low1 and low2, appear
  // again under low2. The expected text therefore joins complete neuron graphs instead of removing
  // repeats.
  EXPECT_EQ(own + lowTree1 + causeEdge(low1, high, true) + motor2 +
                responseEdge(k.motors[2], high, true) + neuronGraph(&k, low2->id, true) +
                effectEdge(high, low2, true),
            top);
  // The neuron graph shows a motive even when it is zero, unlike a goal value, which is left out.
  EXPECT_NE(std::string::npos, motor2.find("\\nMotive=0.000000\""));

  // An identifier that no neuron has writes nothing.
  EXPECT_EQ("", neuronGraph(&k, 999999, true));
}

TEST_F(GraphTest, NeuronGraphEndsOnACycle) {
  // A damaged net whose mediator is its own effect: written once, with its
  // edges, instead of recursing without end.
  Kavra::Mediator* loop = mediator(0, ra, nullptr, ra, 0.5);
  loop->effect = loop;
  // Detail has to be off for the count below: with it, the edge into loop would read as its name
  // followed by a label, just like a node statement.
  const std::string g = neuronGraph(&k, loop->id, false);
  EXPECT_EQ(1u, [&] {
    size_t count = 0;
    for (size_t at = g.find(name(loop) + " [label"); at != std::string::npos;
         at = g.find(name(loop) + " [label", at + 1)) {
      count++;
    }
    return count;
  }());
  EXPECT_NE(std::string::npos, g.find(effectEdge(loop, loop, false)));
  loop->effect = ra;  // as the notify lists have it, for a clean teardown
}

TEST_F(GraphTest, MissingPartsHaveNoEdge) {
  low2->cause = nullptr;
  const std::string g = networkGraph(&k, nullptr, false);
  // "(nil)" is how glibc prints a null pointer with "%p", so finding it would mean that a node or
  // edge was written for the absent cause.
  EXPECT_EQ(std::string::npos, g.find("(nil)"));
  EXPECT_EQ(std::string::npos, g.find(causeEdge(rb, low2, false)));
  EXPECT_NE(std::string::npos, g.find(effectEdge(low2, ra, false)));
  EXPECT_EQ("", neuronGraph(&k, 999999, false));
  EXPECT_EQ(std::string::npos, neuronGraph(&k, low2->id, false).find("(nil)"));
  low2->cause = rb;  // as the notify lists have it, for a clean teardown
}

TEST_F(GraphTest, FileFormWritesWithoutDetail) {
  TempDir dir;
  const std::string path = dir.file("net.dot");
  // This form takes a path and no detail flag, so its text is compared with a graph made without
  // detail.
  ASSERT_TRUE(k.dumpNetworkGraph("file", path.c_str()));
  FILE* f = fopen(path.c_str(), "r");
  ASSERT_NE(nullptr, f);
  std::string text;
  int c;
  while ((c = getc(f)) != EOF) text.push_back(static_cast<char>(c));
  fclose(f);
  EXPECT_EQ(networkGraph(&k, "file", false), text);

  const std::string missing = dir.file("none/net.dot");
  // The directory "none" does not exist, so the file cannot be opened.
  EXPECT_FALSE(k.dumpNetworkGraph("file", missing.c_str()));
  // On Linux this device can be opened but refuses data with a disk-full error. As output is
  // buffered, the error may surface only at a flush or close, and the result must still be false.
  EXPECT_FALSE(k.dumpNetworkGraph("file", "/dev/full")) << "a graph that was lost";

  testing::internal::CaptureStdout();
  // The cast gives the null the type of a path. A null path sends the graph to standard output,
  // where the capture picks it up.
  EXPECT_TRUE(k.dumpNetworkGraph(nullptr, static_cast<const char*>(nullptr)));
  EXPECT_EQ(networkGraph(&k, nullptr, false), testing::internal::GetCapturedStdout());
}

// dot must accept the graph, with and without detail.
bool dotRenders(const std::string& graph) {
  char path[] = "/tmp/kavra_graph_XXXXXX.dot";
  // mkstemps fills in the X characters in place, so path must be a writable array. The 4 is the
  // length of the ".dot" suffix that it leaves alone.
  const int fd = mkstemps(path, 4);
  if (fd < 0) return false;
  FILE* f = fdopen(fd, "w");
  fwrite(graph.data(), 1, graph.size(), f);
  fclose(f);
  // The image is thrown away, and error output is joined to the pipe so that warnings are
  // collected too. They fail the test even when dot exits with 0.
  const std::string cmd = std::string("dot -Tpng -o /dev/null ") + path + " 2>&1";
  FILE* out = popen(cmd.c_str(), "r");
  std::string messages;
  int c;
  while (out != nullptr && (c = getc(out)) != EOF) messages.push_back(static_cast<char>(c));
  // The output is read to its end before pclose waits, so dot cannot block on a full pipe. The
  // file is removed only afterwards, because dot reads it while running.
  const int status = out != nullptr ? pclose(out) : -1;
  unlink(path);
  EXPECT_EQ("", messages);
  return status == 0;
}

TEST_F(GraphTest, DotRendersTheGraph) {
  if (system("dot -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "Graphviz dot not installed";
  // A goal value and a firing motor put a filled node and a double outline into the graphs given
  // to dot.
  high->goals.values.set(0, 0.5);
  k.motors[0]->firingStrength = 1.0;
  EXPECT_TRUE(dotRenders(networkGraph(&k, "Jozz brain", true)));
  EXPECT_TRUE(dotRenders(networkGraph(&k, nullptr, false)));
  // A neuron graph is only a run of statements, so it needs the digraph wrapper to be complete
  // input for dot.
  EXPECT_TRUE(dotRenders("digraph Kavra {\n" + neuronGraph(&k, high->id, true) + "}\n"));
}

// A network that has learned mediators of several levels by cycling.
TEST(LearnedGraph, DotRendersALearnedNetwork) {
  if (system("dot -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "Graphviz dot not installed";
  Kavra k(3, 3, 1, 11);
  std::vector<Kavra::SENSOR> goal = {2, 0, 1};
  k.addGoal(0, goal, 0, NULL_RESPONSE, 0.5);
  std::vector<Kavra::SENSOR> s(3);
  for (int t = 0; t < 30; t++) {  // a few dozen mediators: dot stays quick
    // The first two sensors repeat every six steps: t = 4 gives 1 and 1. The third follows the
    // last response, so what the network does changes what it senses next.
    s[0] = static_cast<float>(t % 3);
    s[1] = static_cast<float>((t / 3) % 2);
    s[2] = static_cast<float>(k.response) / 2;
    // Raises the need at t = 0, 7, 14, 21 and 28.
    if (t % 7 == 0) k.setNeed(0, 1.0);
    k.cycle(s);
  }
  Kavra::Mediator* top = nullptr;
  for (Kavra::Mediator* m : k.mediators) {
    if (top == nullptr || m->level > top->level) top = m;
  }
  ASSERT_NE(nullptr, top);
  // At least one mediator must rest on another, or the neuron graph below would not recurse
  // through mediators.
  ASSERT_GE(top->level, 1);

  const std::string g = networkGraph(&k, "learned", true);
  // One node statement per neuron and two or three edges per mediator.
  size_t nodes = 0, edges = 0;
  // The pattern starts at the closing quote of the node name and includes "ID=", so labelled edges
  // such as "cause" are not counted as nodes.
  const std::string node = "\" [label=\"ID=";
  for (size_t at = g.find(node); at != std::string::npos; at = g.find(node, at + 1)) nodes++;
  for (size_t at = g.find(" -> "); at != std::string::npos; at = g.find(" -> ", at + 1)) edges++;
  EXPECT_EQ(k.receptors.size() + k.motors.size() + k.mediators.size(), nodes);
  size_t expectedEdges = 0;
  // A cause and an effect edge are expected for each mediator, and a third only when it has a
  // response.
  for (Kavra::Mediator* m : k.mediators) expectedEdges += m->response != nullptr ? 3 : 2;
  EXPECT_EQ(expectedEdges, edges);

  EXPECT_TRUE(dotRenders(g));
  EXPECT_TRUE(dotRenders("digraph Kavra {\n" + neuronGraph(&k, top->id, true) + "}\n"));
}

}  // namespace
