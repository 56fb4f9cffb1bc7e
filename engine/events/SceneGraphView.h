#pragma once
// What the event dispatcher needs to know of the nodes scene-graph listeners belong to, and all
// it may know: the events layer lies below the scene graph, so it never looks inside a node. The
// scene graph implements this and hands it to the dispatcher it makes (SceneServices).
#include <functional>
#include <unordered_map>
#include <vector>

namespace rv {

class Node;

class SceneGraphView {
public:
    virtual ~SceneGraphView() = default;
    // Whether `node` is part of a running scene; listeners of one that is not are skipped.
    virtual bool isRunning(const Node* node) const = 0;
    // Gives every node in the trees of `nodes` a number in draw order: a later number is drawn
    // later, in front.
    virtual void numberInDrawOrder(const std::vector<Node*>& nodes,
                                   std::unordered_map<const Node*, long>& order) const = 0;
    virtual void forEachChild(Node* node, const std::function<void(Node*)>& fn) const = 0;
};

}  // namespace rv
