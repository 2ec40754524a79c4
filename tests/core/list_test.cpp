/*
 * Exercises an intrusive doubly linked list, whose links live in the items themselves, and a
 * holder that owns one object. Since an item carries one set of links per list type, inserting it
 * elsewhere moves it, and deleting it takes it out of its list. Most list tests make a change and
 * then pass the list to values(), which checks the links while it collects the contents.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/holder.h"
#include "core/list.h"

namespace {
struct Node : OvListItem<Node> {
    explicit Node(int v) : value(v) {}
    int value;
};

// Walks forward and compares each back link with the node just visited, so a half-updated link
// fails here even when the forward order is right. The count is kept separately by the list and
// must agree with the walk.
std::vector<int> values(const OvList<Node>& list) {
    std::vector<int> out;
    const Node* previous = nullptr;
    for (Node* n = list.getFirst(); n; n = n->getNext()) {
        EXPECT_EQ(n->getPrev(), previous) << "back link of " << n->value;
        EXPECT_EQ(n->getList(), &list);
        out.push_back(n->value);
        previous = n;
    }
    EXPECT_EQ(out.size(), list.getCount());
    return out;
}
}  // namespace

TEST(List, InsertFirstAndLastOrders) {
    Node a(1), b(2), c(3);
    OvList<Node> list;
    list.insertFirst(&a);
    list.insertFirst(&b);
    list.insertLast(&c);
    EXPECT_EQ(values(list), (std::vector<int>{2, 1, 3}));
}

TEST(List, InsertingMovesBetweenListsAndWithinOne) {
    Node a(1), b(2), c(3);
    OvList<Node> left, right;
    left.insertLast(&a);
    left.insertLast(&b);
    left.insertLast(&c);
    right.insertFirst(&b);
    EXPECT_EQ(values(left), (std::vector<int>{1, 3}));
    EXPECT_EQ(values(right), (std::vector<int>{2}));
    left.insertFirst(&c);  // already a member: moved, not duplicated
    EXPECT_EQ(values(left), (std::vector<int>{3, 1}));
}

TEST(List, InsertAtEdges) {
    struct Case {
        std::vector<int> before;
        unsigned index;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{}, 0, {9}},
        {{1, 2}, 0, {9, 1, 2}},
        {{1, 2}, 1, {1, 9, 2}},
        {{1, 2}, 2, {1, 2, 9}},
        {{1, 2}, 7, {1, 2, 9}},
    };
    for (const Case& c : cases) {
        // A deque keeps its elements in place as it grows at the end. A vector could move them and
        // leave the list pointing at old addresses.
        std::deque<Node> nodes;
        OvList<Node> list;
        for (int v : c.before) list.insertLast(&nodes.emplace_back(v));
        Node extra(9);
        list.insertAt(&extra, c.index);
        EXPECT_EQ(values(list), c.after) << "index " << c.index;
        // Everything is unlinked by hand, so the list is empty when it is destroyed, which happens
        // before the deque declared ahead of it.
        extra.unlink();
        for (Node& n : nodes) n.unlink();
    }
}

TEST(List, UnlinkAndDestructionKeepTheListConsistent) {
    OvList<Node> list;
    for (int v = 1; v <= 4; ++v) list.insertLast(new Node(v));
    Node* second = list.getFirst()->getNext();
    delete second;                         // middle
    EXPECT_EQ(values(list), (std::vector<int>{1, 3, 4}));
    delete list.getFirst();                // head
    EXPECT_EQ(values(list), (std::vector<int>{3, 4}));
    delete list.getFirst()->getNext();     // last
    EXPECT_EQ(values(list), (std::vector<int>{3}));

    Node loose(7);
    // unlink() returns the list the item was in, or null for one that was in none. It does not
    // delete, so the node taken out below still has to be freed.
    EXPECT_EQ(loose.unlink(), nullptr);
    Node* last = list.getFirst();
    EXPECT_EQ(last->unlink(), &list);
    delete last;
    EXPECT_EQ(list.getCount(), 0u);
    EXPECT_EQ(list.getFirst(), nullptr);
}

TEST(List, DestroyAllDeletesThroughVirtualDestructors) {
    // Static, because the member functions of a local struct cannot use the test's automatic
    // variables.
    static int destroyed = 0;
    struct Base : OvListItem<Base> {
        virtual ~Base() = default;
    };
    // Only the derived destructor counts, and the list knows its items as Base, so a count of 2
    // proves the virtual call.
    struct Derived : Base {
        ~Derived() override { ++destroyed; }
    };
    OvList<Base> list;
    list.insertFirst(new Derived);
    list.insertFirst(new Derived);
    list.destroyAll();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(list.getCount(), 0u);
}

TEST(Holder, DeletesOnResetAssignAndDestruction) {
    static int destroyed = 0;
    struct Thing {
        virtual ~Thing() { ++destroyed; }
    };
    {
        OvHolder<Thing> holder(new Thing);
        // Assigning deletes the object held before, giving 1. reset() gives 2, and the third
        // object goes with the scope, giving 3.
        holder = new Thing;
        EXPECT_EQ(destroyed, 1);
        holder.reset();
        EXPECT_EQ(destroyed, 2);
        EXPECT_FALSE(holder);
        holder = new Thing;
    }
    EXPECT_EQ(destroyed, 3);
}
