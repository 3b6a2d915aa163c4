/*
 * Tests the TyList family: TyList, TyComparableList, TySortableList, TyStack, and the writable
 * TyIterator and TyReadOnlyIterator that walk them. makeList fills a list of any of these types by
 * appending, and contents reads a list back through a read-only iterator into a std::vector that
 * gtest can compare and print. A list counts the iterators attached to it and refuses to clear,
 * reassign, remove elements or be destroyed while any are alive, so the tests close iterators in
 * inner scopes before changing the list. The death tests check that each kind of misuse ends the
 * process with exit code 255 and a known message line.
 */
#include "base/Error.h"
#include "base/Geometry.h"
#include "base/TyList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

// Appending in the given order makes the first value the head and the last the tail; the list type
// is a parameter so comparable and sortable lists can be built the same way.
template <typename List> List makeList(std::initializer_list<int> values) {
    List list;
    for (int v : values) list.append(v);
    return list;
}

// The read-only iterator lives only inside this function, so the list is free to change again once
// the vector is returned.
template <typename T> std::vector<T> contents(const TyList<T>& list) {
    std::vector<T> out;
    for (TyReadOnlyIterator<T> it(list); it.isValid(); ++it) out.push_back(*it);
    return out;
}

using V = std::vector<int>;

// Appending 2 and 3 and then prepending 1 gives 1, 2, 3; operator[] returns a writable reference,
// since assigning 20 to index 1 changes the list.
TEST(TyList, AddsAndReadsAtBothEnds) {
    TyList<int> list;
    EXPECT_TRUE(list.isEmpty());
    list.append(2);
    list.append(3);
    list.prepend(1);
    EXPECT_EQ(list.size(), 3);
    EXPECT_FALSE(list.isEmpty());
    EXPECT_EQ(list.head(), 1);
    EXPECT_EQ(list.tail(), 3);
    EXPECT_EQ(list[1], 2);
    list[1] = 20;
    EXPECT_EQ(contents(list), (V{1, 20, 3}));

    // Removing the head and the tail of {1, 20, 3} leaves {20}.
    list.remove_head();
    list.remove_tail();
    EXPECT_EQ(contents(list), (V{20}));
    list.remove_tail();
    EXPECT_TRUE(list.isEmpty());
    // Removing from an empty list does nothing.
    list.remove_head();
    list.remove_tail();
    EXPECT_EQ(list.size(), 0);
    // After the list is emptied, one append must set both ends again, so the single element is
    // both head and tail.
    list.append(7);
    EXPECT_EQ(list.head(), 7);
    EXPECT_EQ(list.tail(), 7);
}

// The copy is independent: appending 4 to b leaves a at 1, 2, 3.
TEST(TyList, CopiesAssignsAndClears) {
    TyList<int> a = makeList<TyList<int>>({1, 2, 3});
    TyList<int> b(a);
    b.append(4);
    EXPECT_EQ(contents(a), (V{1, 2, 3}));
    EXPECT_EQ(contents(b), (V{1, 2, 3, 4}));

    a = b;
    EXPECT_EQ(contents(a), (V{1, 2, 3, 4}));
    // Self-assignment must keep the elements rather than clearing them first.
    a = a;
    EXPECT_EQ(contents(a), (V{1, 2, 3, 4}));

    // Assigning a single value replaces the whole list with a one-element list.
    a = 9;
    EXPECT_EQ(contents(a), (V{9}));
    // Assigning one of its own elements keeps that value.
    b = b[2];
    EXPECT_EQ(contents(b), (V{3}));

    // Appending a list to itself copies only the elements it had before the call: {9, 3} becomes
    // {9, 3, 9, 3} and not a longer or endless list.
    a.append(b);
    a.append(a);
    EXPECT_EQ(contents(a), (V{9, 3, 9, 3}));

    a.clear();
    EXPECT_TRUE(a.isEmpty());
    a.append(5);
    EXPECT_EQ(contents(a), (V{5}));
}

// select builds a new list of the elements the predicate accepts, in their original order, and
// leaves the source list unchanged.
TEST(TyList, SelectKeepsMatchingElementsInOrder) {
    auto list = makeList<TyList<int>>({5, 2, 8, 1, 6});
    TyList<int> even = list.select([](const int& v) { return v % 2 == 0; });
    EXPECT_EQ(contents(even), (V{2, 8, 6}));
    EXPECT_EQ(contents(list), (V{5, 2, 8, 1, 6}));
    EXPECT_TRUE(list.select([](const int&) { return false; }).isEmpty());
}

// append stores a copy of the record, so changing p after the first append leaves element 0 at {1,
// 2}.
TEST(TyList, HoldsRecordsByValue) {
    TyList<Point> outline;
    Point p{1, 2};
    outline.append(p);
    p.x = 10;
    outline.append(p);
    EXPECT_EQ(outline[0], (Point{1, 2}));
    EXPECT_EQ(outline[1], (Point{10, 2}));
}

// The walk multiplies each element by 10 in place; after the end the iterator converts to false,
// reset returns it to the head, which then reads 10, and *it gives a writable reference.
TEST(TyIterator, WalksReplacesAndResets) {
    auto list = makeList<TyList<int>>({1, 2, 3});
    TyIterator<int> it(list);
    std::vector<int> seen;
    for (; it.isValid(); ++it) {
        seen.push_back(*it);
        it.replace_current_with(*it * 10);
    }
    EXPECT_EQ(seen, (V{1, 2, 3}));
    EXPECT_FALSE(it);
    it.reset();
    EXPECT_EQ(it.current(), 10);
    *it = 11;
    EXPECT_EQ(list.head(), 11);

    TyList<int> empty;
    TyIterator<int> none(empty);
    EXPECT_FALSE(none.isValid());
}

// remove_current leaves the iterator on the gap, and ++ then moves to the element after the
// removed one, so every element is visited once: 1, 3 and 5 go, 2 and 4 stay.
TEST(TyIterator, RemoveCurrentContinuesWithTheFollowingElement) {
    auto list = makeList<TyList<int>>({1, 2, 3, 4, 5});
    TyIterator<int> it(list);
    std::vector<int> kept;
    while (it.isValid()) {
        if (*it % 2 == 1)
            it.remove_current();
        else
            kept.push_back(*it);
        ++it;
    }
    EXPECT_EQ(kept, (V{2, 4}));
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.head(), 2);
    EXPECT_EQ(list.tail(), 4);

    // Removing the last element leaves the iterator invalid after ++.
    it.reset();
    // From {2, 4}: reset stands on 2, ++ moves to 4, and removing 4 leaves the iterator valid on
    // the gap; the next ++ makes it invalid, and 2 becomes the tail.
    ++it;
    it.remove_current();
    EXPECT_TRUE(it.isValid());
    ++it;
    EXPECT_FALSE(it.isValid());
    EXPECT_EQ(list.tail(), 2);
}

// Removing 2 from {1, 2, 3} leaves a gap between 1 and 3; 20 goes before the gap and 25 after it,
// so ++ reaches 25 and then 3.
TEST(TyIterator, InsertsIntoTheGapOfARemovedElement) {
    auto list = makeList<TyList<int>>({1, 2, 3});
    {
        TyIterator<int> it(list);
        ++it;
        it.remove_current();
        it.insert_before_current(20);
        it.insert_after_current(25);
        ++it;
        EXPECT_EQ(*it, 25);
        ++it;
        EXPECT_EQ(*it, 3);
    }
    EXPECT_EQ(contents(list), (V{1, 20, 25, 3}));

    // At the ends the gap is the new head or tail.
    {
        // Removing the head 1 and inserting 0 before the gap makes 0 the new head; removing the
        // tail 3 and inserting 4 after its gap makes 4 the new tail.
        TyIterator<int> it(list);
        it.remove_current();
        it.insert_before_current(0);
        for (it.reset(); *it != 3; ++it) {
        }
        it.remove_current();
        it.insert_after_current(4);
        ++it;
        EXPECT_EQ(*it, 4);
        ++it;
        EXPECT_FALSE(it.isValid());
    }
    EXPECT_EQ(contents(list), (V{0, 20, 25, 4}));
    EXPECT_EQ(list.head(), 0);
    EXPECT_EQ(list.tail(), 4);

    // Removing the only element, then inserting, gives a one-element list.
    TyList<int> single;
    single.append(1);
    {
        // Removing the only element empties the list, but the iterator keeps its gap, and
        // inserting into it gives a one-element list.
        TyIterator<int> it(single);
        it.remove_current();
        EXPECT_TRUE(single.isEmpty());
        it.insert_before_current(2);
    }
    EXPECT_EQ(contents(single), (V{2}));
}

// Inserting beside a live element does not move the iterator: it stays on 1, and later on 2.
TEST(TyIterator, InsertsBesideTheCurrentElement) {
    auto list = makeList<TyList<int>>({1, 2});
    {
        TyIterator<int> it(list);
        it.insert_before_current(0);
        EXPECT_EQ(*it, 1);
        ++it;
        it.insert_after_current(3);
        EXPECT_EQ(*it, 2);
    }
    EXPECT_EQ(contents(list), (V{0, 1, 2, 3}));
    EXPECT_EQ(list.head(), 0);
    EXPECT_EQ(list.tail(), 3);
}

// A copy keeps the original's position, even on a gap, so ++copy reaches 3; with two live
// iterators replacing is allowed, although removing is not.
TEST(TyIterator, CopiesKeepPositionAndCount) {
    auto list = makeList<TyList<int>>({1, 2, 3});
    {
        TyIterator<int> it(list);
        ++it;
        it.remove_current();
        TyIterator<int> copy(it);
        ++copy;
        EXPECT_EQ(*copy, 3);
        // Two live iterators: replacing is still allowed.
        copy.replace_current_with(30);
        TyIterator<int> other(list);
        other = copy;
        EXPECT_EQ(*other, 30);
    }
    // All iterators gone: the list can be changed again.
    list.clear();
    EXPECT_TRUE(list.isEmpty());
}

// Stepping back from 3 gives 2 and then 1, and one more step before the head leaves the iterator
// invalid.
TEST(TyReadOnlyIterator, MovesBothWays) {
    const auto list = makeList<TyList<int>>({1, 2, 3});
    TyReadOnlyIterator<int> it(list);
    ++it;
    ++it;
    EXPECT_EQ(*it, 3);
    --it;
    EXPECT_EQ(*it, 2);
    --it;
    --it;
    EXPECT_FALSE(it.isValid());
}

// Each iterator is destroyed at its closing brace, so the changes that follow are allowed: {1, 2,
// 3, 2} loses its last 2, then every 1, then its head 2, is reassigned to {5}, and loses that
// tail.
TEST(TyList, ChangesSucceedOnceIteratorsAreGone) {
    auto list = makeList<TyComparableList<int>>({1, 2, 3, 2});
    { TyReadOnlyIterator<int> it(list); }
    { TyIterator<int> it(list); }
    list -= 2;
    list.clear(1);
    list.remove_head();
    list = 5;
    list.remove_tail();
    EXPECT_TRUE(list.isEmpty());
}

// A list of values that are all present is contained; {3, 4} is not, because 4 is absent, and the
// empty list is contained in any list.
TEST(TyComparableList, CountsAndContains) {
    auto list = makeList<TyComparableList<int>>({1, 2, 1, 3});
    EXPECT_EQ(list.count(1), 2);
    EXPECT_EQ(list.count(4), 0);
    EXPECT_TRUE(list.contains(3));
    EXPECT_FALSE(list.contains(4));
    EXPECT_TRUE(list.contains(makeList<TyComparableList<int>>({3, 1})));
    EXPECT_FALSE(list.contains(makeList<TyComparableList<int>>({3, 4})));
    EXPECT_TRUE(list.contains(TyComparableList<int>()));
}

// Equality needs the same length and the same elements in the same order.
TEST(TyComparableList, Equality) {
    auto a = makeList<TyComparableList<int>>({1, 2, 3});
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a == makeList<TyComparableList<int>>({1, 2, 3}));
    EXPECT_FALSE(a == makeList<TyComparableList<int>>({1, 3, 2}));
    EXPECT_FALSE(a == makeList<TyComparableList<int>>({1, 2}));
    EXPECT_TRUE(TyComparableList<int>() == TyComparableList<int>());
}

TEST(TyComparableList, RemovesByValue) {
    // -= removes only the occurrence nearest the tail.
    auto list = makeList<TyComparableList<int>>({1, 2, 1, 3});
    list -= 1;
    EXPECT_EQ(contents(list), (V{1, 2, 3}));
    list -= 7;
    EXPECT_EQ(contents(list), (V{1, 2, 3}));

    // clear(value) removes every occurrence; clear(all.head()) passes a reference to an element of
    // the list itself and still removes every 2.
    auto all = makeList<TyComparableList<int>>({1, 2, 1, 3, 1});
    all.clear(1);
    EXPECT_EQ(contents(all), (V{2, 3}));
    all.clear(all.head());
    EXPECT_EQ(contents(all), (V{3}));

    // Each value of the argument removes one occurrence nearest the tail: {1, 2, 1, 3, 2, 1} loses
    // its last 1, then another 1, then its last 2, giving {1, 2, 3}; clear with a list removes
    // every occurrence of each of its values.
    auto many = makeList<TyComparableList<int>>({1, 2, 1, 3, 2, 1});
    many -= makeList<TyComparableList<int>>({1, 1, 2});
    EXPECT_EQ(contents(many), (V{1, 2, 3}));
    many.clear(makeList<TyComparableList<int>>({3, 1}));
    EXPECT_EQ(contents(many), (V{2}));

    // Subtracting a list from itself or clearing it with itself empties it, although the argument
    // shrinks during the call.
    auto self = makeList<TyComparableList<int>>({4, 4, 5});
    self -= self;
    EXPECT_TRUE(self.isEmpty());
    self = 6;
    self.clear(self);
    EXPECT_TRUE(self.isEmpty());
}

// Of {3, 1, 4, 1, 4, 2}, min refers to the 1 at index 1 and max to the 4 at index 2, the first of
// the equal extremes.
TEST(TySortableList, MinAndMaxReturnTheFirstExtreme) {
    auto list = makeList<TySortableList<int>>({3, 1, 4, 1, 4, 2});
    EXPECT_EQ(&list.min(), &list[1]);
    EXPECT_EQ(&list.max(), &list[2]);
}

// Besides small edge cases, sorted and reversed runs of 500 and 2000 values from -25 to 24 drawn
// from a fixed seed, so failures repeat.
TEST(TySortableList, SortsInPlaceWithoutMovingNodes) {
    std::mt19937 rng(7);
    std::vector<V> cases = {{},           {5},          {2, 1},          {1, 2},
                            {3, 3, 3, 3}, {5, 1, 4, 2}, {2, 2, 1, 1, 2}, {9, 8, 7, 6, 5, 4, 3}};
    V sorted, reversed, shuffled;
    for (int i = 0; i < 500; ++i) sorted.push_back(i);
    reversed.assign(sorted.rbegin(), sorted.rend());
    for (int i = 0; i < 2000; ++i) shuffled.push_back(static_cast<int>(rng() % 50) - 25);
    cases.push_back(sorted);
    cases.push_back(reversed);
    cases.push_back(shuffled);

    for (const V& values : cases) {
        TySortableList<int> list;
        for (int v : values) list.append(v);
        std::vector<int*> slots;
        for (int i = 0; i < list.size(); ++i) slots.push_back(&list[i]);

        // sort moves values between nodes and does not relink them, so each index keeps the
        // address taken before sorting.
        list.sort();

        V expected = values;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(contents(list), expected) << "size " << values.size();
        for (int i = 0; i < list.size(); ++i) ASSERT_EQ(&list[i], slots[i]);
    }
}

// The element count decides first: {9, 9} is less than {0, 0, 0}; at equal length the first
// differing element decides, as 2 against 3 in {1, 2, 3} and {1, 3, 0}; equal lists are not less.
TEST(TySortableList, OrdersByCountThenElements) {
    using L = TySortableList<int>;
    auto a = makeList<L>({9, 9});
    EXPECT_TRUE(a < makeList<L>({0, 0, 0}));
    EXPECT_FALSE(makeList<L>({0, 0, 0}) < a);
    EXPECT_TRUE(makeList<L>({1, 2, 3}) < makeList<L>({1, 3, 0}));
    EXPECT_FALSE(makeList<L>({1, 3, 0}) < makeList<L>({1, 2, 3}));
    EXPECT_FALSE(makeList<L>({1, 2}) < makeList<L>({1, 2}));
    EXPECT_FALSE(a < a);
}

// push and pop work at the head, so the last point pushed comes out first.
TEST(TyStack, PushesAndPopsAtTheHead) {
    TyStack<Point> stack;
    EXPECT_TRUE(stack.isEmpty());
    stack.push({1, 1});
    stack.push({2, 2});
    EXPECT_EQ(stack.head(), (Point{2, 2}));
    EXPECT_EQ(stack.pop(), (Point{2, 2}));
    EXPECT_EQ(stack.pop(), (Point{1, 1}));
    EXPECT_TRUE(stack.isEmpty());
}

// An element whose copy runs out of memory.
struct Greedy {
    Greedy() = default;
    // Throwing from the copy constructor makes the copy inside append fail, which the death test
    // expects to end the program with the allocation message.
    Greedy(const Greedy&) { throw OutOfMemoryError(1 << 20); }
};

// Pairs the message the program must print with the action that should end it.
struct Misuse {
    const char* expected;
    std::function<void()> run;
};

// EXPECT_EXIT runs each action in a child process; it must exit with 255 and its stderr must hold
// the message followed by a line break, so the message has to end a line.
void testMisuse(const std::vector<Misuse>& cases) {
    for (const Misuse& m : cases)
        EXPECT_EXIT(m.run(), ExitedWithCode(255), HasSubstr(std::string(m.expected) + "\n"))
            << m.expected;
}

// Every case attaches an iterator, read-only or writable, before a refused change; the
// TySortableList case prints the TyComparableList message.
TEST(TyListDeathTest, ListChangesWithLiveIteratorsEndTheProgram) {
    testMisuse({
        {"TyList: ~TyList() - cannot destroy, iterators present",
         [] {
             auto* list = new TyList<int>;
             TyIterator<int> it(*list);
             delete list;
         }},
        {"TyList: clear() - cannot clear, iterators present",
         [] {
             TyList<int> list;
             TyReadOnlyIterator<int> it(list);
             list.clear();
         }},
        {"TyList: operator=() - cannot reassign, iterators present",
         [] {
             TyList<int> list, other;
             TyIterator<int> it(list);
             list = other;
         }},
        {"TyList: operator=() - cannot reassign, iterators present",
         [] {
             TyList<int> list;
             TyReadOnlyIterator<int> it(list);
             list = 3;
         }},
        {"TyList: remove_head() - cannot remove element, iterators present",
         [] {
             TyList<int> list;
             TyIterator<int> it(list);
             list.remove_head();
         }},
        {"TyList: remove_tail() - cannot remove element, iterators present",
         [] {
             auto list = makeList<TyList<int>>({1});
             TyReadOnlyIterator<int> it(list);
             list.remove_tail();
         }},
        {"TyComparableList: clear() - cannot remove elements, iterators present",
         [] {
             auto list = makeList<TyComparableList<int>>({1});
             TyIterator<int> it(list);
             list.clear(1);
         }},
        {"TyComparableList: clear() - cannot remove elements, iterators present",
         [] {
             TyComparableList<int> list, other;
             TyReadOnlyIterator<int> it(list);
             list.clear(other);
         }},
        {"TyComparableList: operator-=() - cannot remove elements, iterators present",
         [] {
             TySortableList<int> list;
             TyIterator<int> it(list);
             list -= 1;
         }},
        {"TyComparableList: operator-=() - cannot remove elements, iterators present",
         [] {
             TyComparableList<int> list, other;
             TyReadOnlyIterator<int> it(list);
             list -= other;
         }},
        {"TyStack: pop() - stack empty",
         [] {
             TyStack<int> stack;
             stack.pop();
         }},
    });
}

// Indices -1 and 2 both lie outside 0 to 1, the valid range for a two-element list.
TEST(TyListDeathTest, BadAccessEndsTheProgram) {
    testMisuse({
        {"TyList: operator[] - invalid index",
         [] {
             makeList<TyList<int>>({1, 2})[-1];
         }},
        {"TyList: operator[] - invalid index",
         [] {
             makeList<TyList<int>>({1, 2})[2];
         }},
        {"TyList: head() - list is empty", [] { TyList<int>().head(); }},
        {"TyList: tail() - list is empty", [] { TyList<int>().tail(); }},
        {"TySortableList: min() - empty list", [] { TySortableList<int>().min(); }},
        {"TySortableList: max() - empty list", [] { TySortableList<int>().max(); }},
        {"Error allocating memory.",
         [] {
             TyList<Greedy> list;
             list.append(Greedy());
         }},
    });
}

// Covers two states without a current element, past the end and just after removal; inserting is
// refused past the end, although after a removal it fills the gap.
TEST(TyListDeathTest, IteratorMisuseEndsTheProgram) {
    // Runs f on an iterator that stands past the end of a one-element list.
    auto atEnd = [](std::function<void(TyIterator<int>&)> f) {
        // f is captured by value, so the returned action still holds it when the death test runs
        // it later.
        return [f] {
            auto list = makeList<TyList<int>>({1});
            TyIterator<int> it(list);
            ++it;
            f(it);
        };
    };
    // Runs f on an iterator that has just removed an element.
    auto removed = [](std::function<void(TyIterator<int>&)> f) {
        return [f] {
            auto list = makeList<TyList<int>>({1, 2});
            TyIterator<int> it(list);
            it.remove_current();
            f(it);
        };
    };
    testMisuse({
        {"TyIterator: operator*() - no current element", atEnd([](auto& it) { *it; })},
        {"TyIterator: operator*() - no current element", removed([](auto& it) { *it; })},
        {"TyIterator: current() - no current element", atEnd([](auto& it) { it.current(); })},
        {"TyIterator: operator++() - no next element", atEnd([](auto& it) { ++it; })},
        {"TyIterator: remove_current() - no current element",
         atEnd([](auto& it) { it.remove_current(); })},
        {"TyIterator: remove_current() - current element has already been removed",
         removed([](auto& it) { it.remove_current(); })},
        {"TyIterator: replace_current_with() - no current element",
         atEnd([](auto& it) { it.replace_current_with(3); })},
        {"TyIterator: replace_current_with() - current element has been deleted",
         removed([](auto& it) { it.replace_current_with(3); })},
        {"TyIterator: insert_after_current() - no current element",
         atEnd([](auto& it) { it.insert_after_current(3); })},
        {"TyIterator: insert_before_current() - no current element",
         atEnd([](auto& it) { it.insert_before_current(3); })},
        {"TyIterator: remove_current() - cannot remove element, more than one iterator",
         [] {
             // Removing is refused while any other iterator exists, whether a read-only iterator
             // or a copy of the same one.
             auto list = makeList<TyList<int>>({1, 2});
             TyIterator<int> it(list);
             TyReadOnlyIterator<int> reader(list);
             it.remove_current();
         }},
        {"TyIterator: remove_current() - cannot remove element, more than one iterator",
         [] {
             auto list = makeList<TyList<int>>({1, 2});
             TyIterator<int> it(list);
             TyIterator<int> copy(it);
             copy.remove_current();
         }},
        {"TyReadOnlyIterator: operator*() - no current element",
         [] {
             // A read-only iterator on an empty list starts invalid, so reading, stepping forward
             // and stepping back all fail.
             TyList<int> list;
             TyReadOnlyIterator<int> it(list);
             *it;
         }},
        {"TyReadOnlyIterator: operator++() - no next element",
         [] {
             TyList<int> list;
             TyReadOnlyIterator<int> it(list);
             ++it;
         }},
        {"TyReadOnlyIterator: operator--() - no previous element",
         [] {
             TyList<int> list;
             TyReadOnlyIterator<int> it(list);
             --it;
         }},
    });
}

} // namespace
